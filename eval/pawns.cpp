// Pawn structure: doubled, isolated, backward and passed pawns, one pawn at a time, read
// from pawn maps. Writes the owner's Puntos and flank counters in Blancas or Negras.
#include "eval/eval.h"

uint64_t MapaPeones[2];

// Square masks of the pawn rules, by colour (1 white, 0 black) and square. "Ahead" is the
// pawn's own direction: toward square 0 for white, toward 63 for black.
struct TipoMascarasPeon {
  uint64_t Frente[2][64];        // same file, every square ahead
  uint64_t FrenteLados[2][64];   // neighbouring files, every square ahead
  uint64_t DiagonalDelante[2][64];  // the two squares one step ahead on the neighbouring files
  uint64_t DiagonalDetras[2][64];   // the two squares one step behind on the neighbouring files
  uint64_t Lados[8];             // both neighbouring files of a file, every rank
};
static constexpr TipoMascarasPeon CrearMascarasPeon() {
  TipoMascarasPeon m{};
  for (int f = 0; f < 8; f++)
    for (int t = 0; t < 64; t++)
      if ((t & 7) == f - 1 || (t & 7) == f + 1) m.Lados[f] |= uint64_t{1} << t;
  for (int color = 0; color < 2; color++) {
    const int avance = color ? -8 : 8;
    for (int s = 0; s < 64; s++) {
      const int f = s & 7;
      for (int t = s + avance; t >= 0 && t < 64; t += avance) {
        m.Frente[color][s] |= uint64_t{1} << t;
        if (f > 0) m.FrenteLados[color][s] |= uint64_t{1} << (t - 1);
        if (f < 7) m.FrenteLados[color][s] |= uint64_t{1} << (t + 1);
      }
      const int delante = s + avance, detras = s - avance;
      if (delante >= 0 && delante < 64) {
        if (f > 0) m.DiagonalDelante[color][s] |= uint64_t{1} << (delante - 1);
        if (f < 7) m.DiagonalDelante[color][s] |= uint64_t{1} << (delante + 1);
      }
      if (detras >= 0 && detras < 64) {
        if (f > 0) m.DiagonalDetras[color][s] |= uint64_t{1} << (detras - 1);
        if (f < 7) m.DiagonalDetras[color][s] |= uint64_t{1} << (detras + 1);
      }
    }
  }
  return m;
}
static constexpr TipoMascarasPeon Mascaras = CrearMascarasPeon();

// The terms of the pawn of colour color on casilla, given the pawn maps of its side
// (propios) and of the other (enemigos).
static inline void TerminoPeon(int casilla, int color, uint64_t propios, uint64_t enemigos) {
  TipoBando *propio = color ? &Blancas : &Negras;
  const int f = casilla & 7;
  const int q = color ? 7 - (casilla >> 3) : casilla >> 3;

  // 1. File ahead: the first pawn met decides doubled or passed candidate (white meets
  // the highest square below it first, black the lowest above it).
  bool doblado = false, candidato = true;
  const uint64_t frente = Mascaras.Frente[color][casilla] & (propios | enemigos);
  if (frente) {
    const int primero = color ? 63 - __builtin_clzll(frente) : __builtin_ctzll(frente);
    doblado = (propios >> primero) & 1;
    candidato = false;
  }

  // 2. Flank.
  if (f >= 4) propio->PeonesFlancoRey++;
  else        propio->PeonesFlancoDama++;

  // 3. Passed: no enemy pawn ahead on the neighbouring files.
  const bool pasado = candidato && !(enemigos & Mascaras.FrenteLados[color][casilla]);

  // 4. Isolated: no own pawn on either neighbouring file.
  const bool aislado = !(propios & Mascaras.Lados[f]);

  if (aislado) {
    // 5. Isolated pawns get no backward test.
    if (doblado) SUMA(&propio->Puntos, &PENALIZACION_PEON_DOBLE[f]);
    SUMA(&propio->Puntos, &PEON_AISLADO[f]);
  } else {
    // 6. Defended, or backward when a neighbour has advanced one rank beyond it.
    const bool defendido = propios & Mascaras.DiagonalDetras[color][casilla];
    if (doblado) SUMA(&propio->Puntos, &PENALIZACION_PEON_DOBLE[f]);
    if (!defendido && (propios & Mascaras.DiagonalDelante[color][casilla]))
      SUMA(&propio->Puntos, &PEON_RETRASADO[f]);
  }

  // 7. Passed bonus by relative rank, whatever else applied.
  if (pasado) SUMA(&propio->Puntos, &PEON_PASADO[q]);
}

// Scores the pawn of colour color on casilla into its owner's Puntos from the board as it
// stands (it need not follow a scan). Pawns may stand on the first or last rank.
void EvaluarPeones(int casilla, int color) {
  uint64_t blancos = 0, negros = 0;
  for (int t = 0; t < 64; t++) {
    if (TableroGlobal.Casillas[t] == PeonBlanco) blancos |= uint64_t{1} << t;
    if (TableroGlobal.Casillas[t] == PeonNegro) negros |= uint64_t{1} << t;
  }
  TerminoPeon(casilla, color, color ? blancos : negros, color ? negros : blancos);
}

// Scores every pawn of colour color from the maps in MapaPeones; called by the scan once
// both maps are complete.
void EvaluarPeonesMapa(int color) {
  const uint64_t propios = MapaPeones[color], enemigos = MapaPeones[color ^ 1];
  for (uint64_t p = propios; p; p &= p - 1) TerminoPeon(__builtin_ctzll(p), color, propios, enemigos);
}
