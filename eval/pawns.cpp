// Pawn structure: doubled, isolated, backward and passed pawns, one pawn at a time.
// Writes the owner's Puntos and flank counters in Blancas or Negras.
#include "eval/eval.h"

// 1 when square t is on the board and holds the piece code.
static inline int Hay(int t, int codigo) {
  return t >= 0 && t < 64 && TableroGlobal.Casillas[t] == codigo;
}

// 1 when the piece code stands on file f (which must exist), on any rank.
static inline int EnColumna(int f, int codigo) {
  const int32_t *casillas = TableroGlobal.Casillas;
  for (int t = f; t < 64; t += 8)
    if (casillas[t] == codigo) return 1;
  return 0;
}

// 1 when the code stands on t or further along the direction paso (same file).
static inline int EnRayo(int t, int paso, int codigo) {
  const int32_t *casillas = TableroGlobal.Casillas;
  for (; t >= 0 && t < 64; t += paso)
    if (casillas[t] == codigo) return 1;
  return 0;
}

// Scores the pawn of colour color on casilla into its owner's Puntos; called by the scan.
// The board is read directly: the pawn-file counts are incomplete during the scan.
// Squares are range-checked because a FEN may place pawns on the first or last rank.
void EvaluarPeones(int casilla, int color) {
  TipoBando *propio = color ? &Blancas : &Negras;
  const int32_t *casillas = TableroGlobal.Casillas;
  const int propioPeon = color ? PeonBlanco : PeonNegro;
  const int enemigoPeon = color ? PeonNegro : PeonBlanco;
  const int f = casilla & 7;
  const int q = color ? 7 - (casilla >> 3) : casilla >> 3;
  const int avance = color ? -8 : 8;
  const bool izquierda = f > 0, derecha = f < 7;
  // Diagonal neighbours in the pawn's own direction (left = file f - 1 for both colours).
  const int delanteIzq = casilla + avance - 1, delanteDer = casilla + avance + 1;
  const int detrasIzq = casilla - avance - 1, detrasDer = casilla - avance + 1;

  // 1. File ahead: the first pawn met decides doubled or passed candidate.
  bool doblado = false, candidato = true;
  for (int t = casilla + avance; t >= 0 && t < 64; t += avance) {
    const int c = casillas[t];
    if (c == propioPeon) { doblado = true; candidato = false; break; }
    if (c == enemigoPeon) { candidato = false; break; }
  }

  // 2. Flank.
  if (f >= 4) propio->PeonesFlancoRey++;
  else        propio->PeonesFlancoDama++;

  // 3. Passed: no enemy pawn ahead on the neighbouring files.
  bool pasado = candidato;
  if (pasado && izquierda && EnRayo(delanteIzq, avance, enemigoPeon)) pasado = false;
  if (pasado && derecha && EnRayo(delanteDer, avance, enemigoPeon)) pasado = false;

  // 4. Isolated: no own pawn on either neighbouring file.
  const bool aislado = !(izquierda && EnColumna(f - 1, propioPeon)) &&
                       !(derecha && EnColumna(f + 1, propioPeon));

  if (aislado) {
    // 5. Isolated pawns get no backward test.
    if (doblado) SUMA(&propio->Puntos, &PENALIZACION_PEON_DOBLE[f]);
    SUMA(&propio->Puntos, &PEON_AISLADO[f]);
  } else {
    // 6. Defended, or backward when a neighbour has advanced one rank beyond it.
    const bool defendido = (izquierda && Hay(detrasIzq, propioPeon)) ||
                           (derecha && Hay(detrasDer, propioPeon));
    if (doblado) SUMA(&propio->Puntos, &PENALIZACION_PEON_DOBLE[f]);
    if (!defendido && ((izquierda && Hay(delanteIzq, propioPeon)) ||
                       (derecha && Hay(delanteDer, propioPeon))))
      SUMA(&propio->Puntos, &PEON_RETRASADO[f]);
  }

  // 7. Passed bonus by relative rank, whatever else applied.
  if (pasado) SUMA(&propio->Puntos, &PEON_PASADO[q]);
}
