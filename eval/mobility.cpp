// Mobility of knights, bishops, rooks and queens, rook placement, and the king-zone
// records of the enemy side (AtaquesRey, AtacantesRey, PesoAtaqueRey, Jaque*).
#include "eval/eval.h"

#include <cstdint>

enum { TIPO_CABALLO = 1, TIPO_ALFIL = 2, TIPO_TORRE = 3, TIPO_DAMA = 4 };

// Square sets (bit s = square s) of the piece terms, built at compile time: the rays from
// each square, nearest first, up to the board's edge; the knight jumps; the king zone
// (king distance 0 or 1). Ray directions: 0..3 the diagonal steps -9, 9, -7, 7; 4..7
// the lines 1, -1, 8, -8. Directions 1, 3, 4 and 6 run toward higher squares.
struct TipoGeometria {
  uint64_t Rayo[64][8];
  uint64_t Saltos[64];
  uint64_t Zona[64];
};
static constexpr TipoGeometria CrearGeometria() {
  TipoGeometria g{};
  const int df[8] = {-1, 1, 1, -1, 1, -1, 0, 0};
  const int dr[8] = {-1, 1, -1, 1, 0, 0, 1, -1};
  const int sf[8] = {-1, 1, -2, 2, -2, 2, -1, 1};
  const int sr[8] = {-2, -2, -1, -1, 1, 1, 2, 2};
  for (int s = 0; s < 64; s++) {
    const int f0 = s & 7, r0 = s >> 3;
    for (int d = 0; d < 8; d++)
      for (int f = f0 + df[d], r = r0 + dr[d]; f >= 0 && f < 8 && r >= 0 && r < 8; f += df[d], r += dr[d])
        g.Rayo[s][d] |= uint64_t{1} << (r * 8 + f);
    for (int i = 0; i < 8; i++) {
      const int f = f0 + sf[i], r = r0 + sr[i];
      if (f >= 0 && f < 8 && r >= 0 && r < 8) g.Saltos[s] |= uint64_t{1} << (r * 8 + f);
    }
    for (int t = 0; t < 64; t++) {
      const int a = (t & 7) - f0, b = (t >> 3) - r0;
      if (a >= -1 && a <= 1 && b >= -1 && b <= 1) g.Zona[s] |= uint64_t{1} << t;
    }
  }
  return g;
}
static constexpr TipoGeometria Geometria = CrearGeometria();

// The squares of ray d from s up to and including the first occupied one.
static inline uint64_t Rayo(int s, int d) {
  uint64_t rayo = Geometria.Rayo[s][d];
  const uint64_t bloqueo = rayo & MapaOcupadas;
  if (bloqueo) {
    const bool creciente = d == 1 || d == 3 || d == 4 || d == 6;
    const int primera = creciente ? __builtin_ctzll(bloqueo) : 63 - __builtin_clzll(bloqueo);
    rayo ^= Geometria.Rayo[primera][d];
  }
  return rayo;
}
static inline uint64_t Diagonales(int s) { return Rayo(s, 0) | Rayo(s, 1) | Rayo(s, 2) | Rayo(s, 3); }
static inline uint64_t Lineas(int s) { return Rayo(s, 4) | Rayo(s, 5) | Rayo(s, 6) | Rayo(s, 7); }

// Records the squares a piece of the colour reaches (empty or occupied, each once) in
// the enemy's king-zone fields and returns its mobility: the squares that do not hold
// an own king. Each zone square counts one attack, the king square sets the check flag
// of the kind; sliders join the attackers only through a zone square next to the king,
// a knight also through the king square itself.
template <int Tipo>
static inline int Registrar(uint64_t alcance, int color) {
  TipoBando *e = color ? &Negras : &Blancas;
  const int rey = color ? TableroGlobal.CasillaReyNegro : TableroGlobal.CasillaReyBlanco;
  const uint64_t zona = alcance & Geometria.Zona[rey];
  if (zona) {
    e->AtaquesRey += ContarCasillas(zona);
    const uint64_t casillaRey = uint64_t{1} << rey;
    if (zona & casillaRey) {
      if constexpr (Tipo == TIPO_CABALLO) e->JaqueCaballo = 1;
      if constexpr (Tipo == TIPO_ALFIL) e->JaqueAlfil = 1;
      if constexpr (Tipo == TIPO_TORRE) e->JaqueTorre = 1;
      if constexpr (Tipo == TIPO_DAMA) e->JaqueDama = 1;
    }
    if (Tipo == TIPO_CABALLO || (zona & ~casillaRey)) {
      e->AtacantesRey++;
      SUMA(&e->PesoAtaqueRey, &SEGURIDAD_REY_ATAQUE_PIEZAS[Tipo]);
    }
  }
  return ContarCasillas(alcance & ~MapaReyes[color]);
}

// Scores the knight on casilla: mobility over all eight jumps, empty or occupied.
void EvaluarCaballo(int casilla, int color) {
  const int cuenta = Registrar<TIPO_CABALLO>(Geometria.Saltos[casilla], color);
  SUMA(color ? &Blancas.Puntos : &Negras.Puntos, &CABALLO_MOVILIDAD[cuenta]);
}

// Scores the bishop on casilla: mobility along its four rays.
void EvaluarAlFil(int casilla, int color) {
  const int cuenta = Registrar<TIPO_ALFIL>(Diagonales(casilla), color);
  SUMA(color ? &Blancas.Puntos : &Negras.Puntos, &ALFIL_MOVILIDAD[cuenta]);
}

// Scores the queen on casilla: one count and one attacker entry over all eight rays.
void EvaluarDama(int casilla, int color) {
  const int cuenta = Registrar<TIPO_DAMA>(Diagonales(casilla) | Lineas(casilla), color);
  SUMA(color ? &Blancas.Puntos : &Negras.Puntos, &DAMA_MOVILIDAD[cuenta]);
}

// One rook: mobility, the seventh rank with the enemy king on the seventh or eighth,
// and an open or half-open file (needs the complete pawn-file counts).
static void EvaluarUnaTorre(int casilla, int color, TipoBando *propio) {
  const int cuenta = Registrar<TIPO_TORRE>(Lineas(casilla), color);
  SUMA(&propio->Puntos, &TORRE_MOVILIDAD[cuenta]);

  const int reyEnemigo = color ? TableroGlobal.CasillaReyNegro : TableroGlobal.CasillaReyBlanco;
  const int fila = color ? 7 - (casilla >> 3) : casilla >> 3;
  const int filaRey = color ? 7 - (reyEnemigo >> 3) : reyEnemigo >> 3;
  if (fila == 6 && filaRey >= 6) SUMA(&propio->Puntos, &TORRE_EN_SEPTIMA);

  const int f = casilla & 7;
  const TipoBando *enemigo = color ? &Negras : &Blancas;
  if (propio->PeonesColumna[f] == 0)
    SUMA(&propio->Puntos, enemigo->PeonesColumna[f] == 0 ? &TORRE_ABIERTO : &TORRE_SEMI_ABIERTO);
}

// Scores every rook of the colour, in square order (the board-scan order, which the rook
// list also keeps); called by Evaluar after the board scan, white first.
void EvaluarTorre(int color) {
  TipoBando *propio = color ? &Blancas : &Negras;
  for (uint64_t p = TableroGlobal.Mapas[color ? TorreBlanca : TorreNegra]; p; p &= p - 1)
    EvaluarUnaTorre(__builtin_ctzll(p), color, propio);
}
