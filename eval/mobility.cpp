// Mobility of knights, bishops, rooks and queens, rook placement, and the king-zone
// records of the enemy side (AtaquesRey, AtacantesRey, PesoAtaqueRey, Jaque*).
#include "eval/eval.h"

#include <cstdint>

enum { TIPO_CABALLO = 1, TIPO_ALFIL = 2, TIPO_TORRE = 3, TIPO_DAMA = 4 };

// The walk of one piece: its square count and whether it already joined the attackers.
struct TipoRecorrido {
  int Cuenta;
  int Atacante;
  int ReyPropio;        // own king code: never counted
  int ReyEnemigo;       // enemy king square
  const int8_t *Zona;   // distance of every square to the enemy king, capped at 2
  TipoBando *Enemigo;   // receives the king-zone records
};

// King distance max(|file difference|, |rank difference|), capped at 2 (outside the zone).
struct TipoDistancias {
  int8_t d[64][64];
};
static constexpr TipoDistancias CrearDistancias() {
  TipoDistancias t{};
  for (int a = 0; a < 64; a++)
    for (int b = 0; b < 64; b++) {
      int df = (a & 7) - (b & 7), dr = (a >> 3) - (b >> 3);
      if (df < 0) df = -df;
      if (dr < 0) dr = -dr;
      const int d = df > dr ? df : dr;
      t.d[a][b] = static_cast<int8_t>(d < 2 ? d : 2);
    }
  return t;
}
static constexpr TipoDistancias Distancias = CrearDistancias();

// Records the visit of square t: mobility, then the enemy king zone (distance 0 or 1).
template <int Tipo>
static inline void Visitar(int t, TipoRecorrido *r) {
  if (TableroGlobal.Casillas[t] != r->ReyPropio) r->Cuenta++;
  const int d = r->Zona[t];
  if (d > 1) return;
  TipoBando *e = r->Enemigo;
  e->AtaquesRey++;
  const bool enRey = d == 0;
  if (enRey) {
    if constexpr (Tipo == TIPO_CABALLO) e->JaqueCaballo = 1;
    if constexpr (Tipo == TIPO_ALFIL) e->JaqueAlfil = 1;
    if constexpr (Tipo == TIPO_TORRE) e->JaqueTorre = 1;
    if constexpr (Tipo == TIPO_DAMA) e->JaqueDama = 1;
  }
  // Sliders join the attackers only through a zone square next to the king; a knight
  // also through the king square itself.
  if (!r->Atacante && (!enRey || Tipo == TIPO_CABALLO)) {
    r->Atacante = 1;
    e->AtacantesRey++;
    SUMA(&e->PesoAtaqueRey, &SEGURIDAD_REY_ATAQUE_PIEZAS[Tipo]);
  }
}

// Starts the walk of a piece of the colour.
static inline TipoRecorrido Empezar(int color) {
  TipoRecorrido r;
  r.Cuenta = 0;
  r.Atacante = 0;
  r.ReyPropio = color ? ReyBlanco : ReyNegro;
  r.ReyEnemigo = color ? TableroGlobal.CasillaReyNegro : TableroGlobal.CasillaReyBlanco;
  r.Enemigo = color ? &Negras : &Blancas;
  r.Zona = Distancias.d[r.ReyEnemigo];
  return r;
}

// Squares along each ray and the knight's targets, nearest first, stopping at the board's
// edge. Ray directions: 0..3 the diagonal steps -9, 9, -7, 7; 4..7 the lines 1, -1, 8, -8.
struct TipoGeometria {
  int8_t Rayo[64][8][7];
  int8_t LargoRayo[64][8];
  int8_t Salto[64][8];     // knight targets in the order -17, -15, -10, -6, 6, 10, 15, 17
  int8_t NumeroSaltos[64];
};
static constexpr TipoGeometria CrearGeometria() {
  TipoGeometria g{};
  const int df[8] = {-1, 1, 1, -1, 1, -1, 0, 0};
  const int dr[8] = {-1, 1, -1, 1, 0, 0, 1, -1};
  const int sf[8] = {-1, 1, -2, 2, -2, 2, -1, 1};
  const int sr[8] = {-2, -2, -1, -1, 1, 1, 2, 2};
  for (int s = 0; s < 64; s++) {
    for (int d = 0; d < 8; d++) {
      int f = (s & 7) + df[d], r = (s >> 3) + dr[d], n = 0;
      for (; f >= 0 && f < 8 && r >= 0 && r < 8; f += df[d], r += dr[d])
        g.Rayo[s][d][n++] = static_cast<int8_t>(r * 8 + f);
      g.LargoRayo[s][d] = static_cast<int8_t>(n);
    }
    int n = 0;
    for (int i = 0; i < 8; i++) {
      const int f = (s & 7) + sf[i], r = (s >> 3) + sr[i];
      if (f >= 0 && f < 8 && r >= 0 && r < 8) g.Salto[s][n++] = static_cast<int8_t>(r * 8 + f);
    }
    g.NumeroSaltos[s] = static_cast<int8_t>(n);
  }
  return g;
}
static constexpr TipoGeometria Geometria = CrearGeometria();
enum { D_NO = 0, D_SE = 1, D_NE = 2, D_SO = 3, D_E = 4, D_O = 5, D_S = 6, D_N = 7 };

// One ray of a slider: every square up to and including the first occupied one.
template <int Tipo>
static inline void Rayo(int casilla, int direccion, TipoRecorrido *r) {
  const int32_t *casillas = TableroGlobal.Casillas;
  const int8_t *rayo = Geometria.Rayo[casilla][direccion];
  const int largo = Geometria.LargoRayo[casilla][direccion];
  for (int i = 0; i < largo; i++) {
    const int t = rayo[i];
    Visitar<Tipo>(t, r);
    if (casillas[t] != Vacia) break;
  }
}

// Scores the knight on casilla: mobility over all eight jumps, empty or occupied.
void EvaluarCaballo(int casilla, int color) {
  TipoRecorrido r = Empezar(color);
  const int8_t *saltos = Geometria.Salto[casilla];
  for (int i = 0; i < Geometria.NumeroSaltos[casilla]; i++) Visitar<TIPO_CABALLO>(saltos[i], &r);
  SUMA(color ? &Blancas.Puntos : &Negras.Puntos, &CABALLO_MOVILIDAD[r.Cuenta]);
}

// Scores the bishop on casilla: mobility along its four rays.
void EvaluarAlFil(int casilla, int color) {
  TipoRecorrido r = Empezar(color);
  Rayo<TIPO_ALFIL>(casilla, D_NE, &r);
  Rayo<TIPO_ALFIL>(casilla, D_NO, &r);
  Rayo<TIPO_ALFIL>(casilla, D_SO, &r);
  Rayo<TIPO_ALFIL>(casilla, D_SE, &r);
  SUMA(color ? &Blancas.Puntos : &Negras.Puntos, &ALFIL_MOVILIDAD[r.Cuenta]);
}

// Scores the queen on casilla: one count and one attacker entry over all eight rays.
void EvaluarDama(int casilla, int color) {
  TipoRecorrido r = Empezar(color);
  Rayo<TIPO_DAMA>(casilla, D_NO, &r);
  Rayo<TIPO_DAMA>(casilla, D_SE, &r);
  Rayo<TIPO_DAMA>(casilla, D_NE, &r);
  Rayo<TIPO_DAMA>(casilla, D_SO, &r);
  Rayo<TIPO_DAMA>(casilla, D_E, &r);
  Rayo<TIPO_DAMA>(casilla, D_O, &r);
  Rayo<TIPO_DAMA>(casilla, D_S, &r);
  Rayo<TIPO_DAMA>(casilla, D_N, &r);
  SUMA(color ? &Blancas.Puntos : &Negras.Puntos, &DAMA_MOVILIDAD[r.Cuenta]);
}

// One rook: mobility, the seventh rank with the enemy king on the seventh or eighth,
// and an open or half-open file (needs the complete pawn-file counts).
static void EvaluarUnaTorre(int casilla, int color, TipoBando *propio) {
  TipoRecorrido r = Empezar(color);
  Rayo<TIPO_TORRE>(casilla, D_E, &r);
  Rayo<TIPO_TORRE>(casilla, D_O, &r);
  Rayo<TIPO_TORRE>(casilla, D_N, &r);
  Rayo<TIPO_TORRE>(casilla, D_S, &r);
  SUMA(&propio->Puntos, &TORRE_MOVILIDAD[r.Cuenta]);

  const int fila = color ? 7 - (casilla >> 3) : casilla >> 3;
  const int filaRey = color ? 7 - (r.ReyEnemigo >> 3) : r.ReyEnemigo >> 3;
  if (fila == 6 && filaRey >= 6) SUMA(&propio->Puntos, &TORRE_EN_SEPTIMA);

  const int f = casilla & 7;
  if (propio->PeonesColumna[f] == 0)
    SUMA(&propio->Puntos, r.Enemigo->PeonesColumna[f] == 0 ? &TORRE_ABIERTO : &TORRE_SEMI_ABIERTO);
}

// Scores every rook of the colour; called by Evaluar after the board scan, white first.
void EvaluarTorre(int color) {
  TipoBando *propio = color ? &Blancas : &Negras;
  if (propio->Torres <= 8) {
    for (int i = 0; i < propio->Torres; i++)
      EvaluarUnaTorre(propio->CasillasTorres[i], color, propio);
    return;
  }
  // More than eight rooks (promotions): the list holds only eight, so take every rook
  // from the board, in scan order, and score each one the same way.
  const int torre = color ? TorreBlanca : TorreNegra;
  for (int s = 0; s < 64; s++)
    if (TableroGlobal.Casillas[s] == torre) EvaluarUnaTorre(s, color, propio);
}
