// King safety: pawn shelter and storm on the king's three files (from the scan's pawn maps)
// and the king-zone attacks recorded by the piece terms. Writes the king owner's Puntos.
#include "eval/eval.h"

// Relative rank index (from color's side) of the pawn of the map nearest color's back rank
// on the file, among indices 1 to 6; 7 when there is none there. White's back rank holds
// the highest squares, black's the lowest.
static inline int PeonMasCercano(int columna, int color, uint64_t mapa) {
  constexpr uint64_t kFilasInteriores = 0x00ffffffffffff00ULL;  // indices 1 to 6
  const uint64_t peones = mapa & (kColumnaA << columna) & kFilasInteriores;
  if (!peones) return 7;
  return color ? 7 - ((63 - __builtin_clzll(peones)) >> 3) : __builtin_ctzll(peones) >> 3;
}

// Returns the relative rank index of color's rearmost own pawn on the file in the last
// scan's maps, 7 if none.
int ProteccionPeonesReyShelter(int columna, int color) {
  return PeonMasCercano(columna, color, MapaPeones[color]);
}

// Returns the relative rank index (from color's side) of the enemy pawn on the file
// nearest color's back rank, 7 if none.
int ProteccionPeonesReyStorm(int columna, int color) {
  return PeonMasCercano(columna, color, MapaPeones[color ^ 1]);
}

// Returns the shelter and storm sum of color's king on files primera..primera + 2 given
// the pawn maps (peones[1] white, [0] black): a half-open file (no own pawn, an enemy
// one) and each enemy pawn by its distance.
int ProteccionPeonesRey(int primera, int color, const uint64_t peones[2]) {
  int acc = 0;
  for (int columna = primera; columna < primera + 3; columna++) {
    const int s = PeonMasCercano(columna, color, peones[color]);
    const int t = PeonMasCercano(columna, color, peones[color ^ 1]);
    if (s == 7 && t != 7) acc += COLUMNA_SEMI_ABIERTA_SHELTER[columna];
    acc += COLUMNA_STORM[t];
  }
  return acc;
}

// Scores the king of Color into its own Puntos. The shelter step truncates the whole
// running Medio, so it must come after every term but the bishop pair.
template <int Color> static inline void SeguridadRey() {
  constexpr int color = Color;
  TipoBando *propio = color ? &Blancas : &Negras;
  const TipoBando *enemigo = color ? &Negras : &Blancas;

  // 1.-2. Pawns on the king's file and its neighbours (a, b, c or f, g, h at the edge),
  // found with the pawn terms of the scan.
  const int acc = ProteccionRey[color];

  // 3. Four fifths of acc in the middle game, truncating the running total toward zero.
  if (acc != 0) {
    propio->Puntos.Medio = (5 * propio->Puntos.Medio + 4 * acc) / 5;
    propio->Puntos.Final += acc;
  }

  // 4. Gate: two attackers without an own queen, one with a queen, none with two.
  if (propio->AtacantesRey <= 1 - propio->Damas) return;

  // 5.-7. Danger: squared in the middle game, linear in the end game.
  const int sinDama = enemigo->Damas == 0 ? 1 : 0;
  const Puntuacion *zona = &SEGURIDAD_REY_ATAQUES_ZONA;
  int medio = propio->PesoAtaqueRey.Medio + zona->Medio * propio->AtaquesRey +
              SEGURIDAD_REY_CABALLO_JAQUE.Medio * propio->JaqueCaballo +
              SEGURIDAD_REY_ALFIL_JAQUE.Medio * propio->JaqueAlfil +
              SEGURIDAD_REY_TORRE_JAQUE.Medio * propio->JaqueTorre +
              SEGURIDAD_REY_DAMA_JAQUE.Medio * propio->JaqueDama +
              SEGURIDAD_REY_DAMA_ENEMIGA.Medio * sinDama;
  int final = propio->PesoAtaqueRey.Final + zona->Final * propio->AtaquesRey +
              SEGURIDAD_REY_CABALLO_JAQUE.Final * propio->JaqueCaballo +
              SEGURIDAD_REY_ALFIL_JAQUE.Final * propio->JaqueAlfil +
              SEGURIDAD_REY_TORRE_JAQUE.Final * propio->JaqueTorre +
              SEGURIDAD_REY_DAMA_JAQUE.Final * propio->JaqueDama +
              SEGURIDAD_REY_DAMA_ENEMIGA.Final * sinDama;
  if (medio > 0) propio->Puntos.Medio -= medio * medio / 720;
  if (final > 0) propio->Puntos.Final -= final / 20;
}

// Scores the king of color into its own Puntos; called after the scan, white first.
void EvaluarSeguridadRey(int color) {
  if (color) SeguridadRey<1>();
  else       SeguridadRey<0>();
}

// Scores both kings, white first; called by Evaluar after the scan.
void EvaluarSeguridadReyes() {
  SeguridadRey<1>();
  SeguridadRey<0>();
}
