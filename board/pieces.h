// Board-private, reached through board.h: the piece primitives that every maker and
// unmaker writes the squares with.
#pragma once

#include "board/board.h"

#define SIEMPRE_EN_LINEA inline __attribute__((always_inline))

// What a generator knows of an ordinary move (no castling, en passant or promotion) when
// it hands the move on, as bits of a compile-time class. A maker given a class folds
// its tests away; CLASE_LIBRE (0) knows nothing and tests everything. With
// CLASE_CONOCIDA the piece bits are exact: a class without CLASE_PEON is no pawn move,
// one without CLASE_REY and CLASE_TORRE moves neither king nor rook.
constexpr int CLASE_LIBRE = 0;
constexpr int CLASE_QUIETA = 1;    // the destination is empty
constexpr int CLASE_CAPTURA = 2;   // the destination holds a piece of the other side
constexpr int CLASE_CONOCIDA = 4;  // the bits below hold
constexpr int CLASE_PEON = 8;      // a pawn moves
constexpr int CLASE_DOBLE = 16;    // a pawn's double step
constexpr int CLASE_REY = 32;      // the king moves
constexpr int CLASE_TORRE = 64;    // a rook or a queen moves (its own word tells which)

// Key term of the piece code on square s.
static inline uint32_t Z(int codigo, int s) { return zobrist_Tablero[codigo * 64 + s]; }

// Count of a piece code (1..5 white, 8..12 black) raised or lowered by delta;
// any other code (a king, an empty square) is an internal error.
static inline void CambiarCuenta(int codigo, int delta) {
  if (codigo >= PeonBlanco && codigo <= DamaBlanca) Blancas.Cuenta[codigo - 1] += delta;
  else if (codigo >= PeonNegro && codigo <= DamaNegra) Negras.Cuenta[codigo - 8] += delta;
  else Salir = 1;
}

// A promotion piece must be a knight, bishop, rook or queen of either colour.
static inline bool EsPiezaCoronacion(int codigo) {
  return (codigo >= CaballoBlanco && codigo <= DamaBlanca) || (codigo >= CaballoNegro && codigo <= DamaNegra);
}

// Side to move of a node as a template argument: 1 white, 0 black, -1 read at run time.
// A known side (perft's loops) lets the colour tests fold away; moves must then be the
// generator's own for that side in the current position, so that the word's piece and
// captured fields are what stands on its squares.
constexpr int BANDO_LIBRE = -1;

// The piece cap taken on d leaves its count; returns its key term. A king, or a code that
// is no piece, is an internal error (Salir) and leaves count and key alone. Bando: the
// mover's side, when known, so that only the other side's codes are tested.
template <int Bando = BANDO_LIBRE> static SIEMPRE_EN_LINEA uint32_t SacarCapturada(int cap, int d) {
  if (Bando != 1 && cap >= PeonBlanco && cap <= DamaBlanca) {
    Blancas.Cuenta[cap - 1]--;
    return Z(cap, d);
  }
  if (Bando != 0 && cap >= PeonNegro && cap <= DamaNegra) {
    Negras.Cuenta[cap - 8]--;
    return Z(cap, d);
  }
  Salir = 1;
  return 0;
}

// The count of the piece cap, taken by side Bando, back when the capture is undone.
template <int Bando = BANDO_LIBRE> static SIEMPRE_EN_LINEA void DevolverCapturada(int cap) {
  if (Bando == 1 && cap >= PeonNegro && cap <= DamaNegra) Negras.Cuenta[cap - 8]++;
  else if (Bando == 0 && cap >= PeonBlanco && cap <= DamaBlanca) Blancas.Cuenta[cap - 1]++;
  else CambiarCuenta(cap, +1);
}

// Whether an ordinary move of class Clase (see CLASE_LIBRE) onto the code q captures.
template <int Clase> static SIEMPRE_EN_LINEA bool Captura(int q) {
  return (Clase & CLASE_QUIETA) ? false : (Clase & CLASE_CAPTURA) ? true : q != Vacia;
}

// --- Piece primitives. Every maker and unmaker (the ordinary, castling, en passant and
// promotion ones and perft's leaves) changes the squares through these alone: a piece
// put on an empty square, taken off one, moved onto a square (empty or holding a piece it
// takes) and moved back. Each keeps Casillas and the maps of the squares it touches;
// Partes says what else it keeps.
constexpr int PIEZA_CLAVE = 1;    // the piece terms of the key, in the key k handed in
constexpr int PIEZA_CUENTA = 2;   // the piece counts (of a put or taken-off king: Salir)
constexpr int PIEZA_TODO = PIEZA_CLAVE | PIEZA_CUENTA;

// Puts the piece p on the empty square s.
template <int Partes> static SIEMPRE_EN_LINEA void PonerPieza(int p, int s, uint32_t &k) {
  TipoTablero &t = TableroGlobal;
  const uint64_t b = BitCasilla(s);
  t.Mapas[Vacia] ^= b;
  t.Mapas[p] ^= b;
  t.Casillas[s] = p;
  if (Partes & PIEZA_CLAVE) k ^= Z(p, s);
  if (Partes & PIEZA_CUENTA) CambiarCuenta(p, +1);
}

// Takes the piece p off the square s, which it leaves empty.
template <int Partes> static SIEMPRE_EN_LINEA void QuitarPieza(int p, int s, uint32_t &k) {
  TipoTablero &t = TableroGlobal;
  const uint64_t b = BitCasilla(s);
  t.Mapas[p] ^= b;
  t.Mapas[Vacia] ^= b;
  t.Casillas[s] = Vacia;
  if (Partes & PIEZA_CLAVE) k ^= Z(p, s);
  if (Partes & PIEZA_CUENTA) CambiarCuenta(p, -1);
}

// The same without a key (Partes without PIEZA_CLAVE).
template <int Partes> static SIEMPRE_EN_LINEA void PonerPieza(int p, int s) {
  static_assert(!(Partes & PIEZA_CLAVE), "a key term needs a key");
  uint32_t k = 0;
  PonerPieza<Partes>(p, s, k);
}
template <int Partes> static SIEMPRE_EN_LINEA void QuitarPieza(int p, int s) {
  static_assert(!(Partes & PIEZA_CLAVE), "a key term needs a key");
  uint32_t k = 0;
  QuitarPieza<Partes>(p, s, k);
}

// Maps of the piece p going from o to d onto the code q there (or back: the same
// changes undo them); a quiet class (q empty) changes two maps, any other three.
// t, here and in the movers below and in makemove.h: the board, TableroGlobal, which
// perft's leaf loop passes as the pointer it holds.
template <int Clase>
static SIEMPRE_EN_LINEA void MoverMapas(int p, int q, int o, int d, TipoTablero &t = TableroGlobal) {
  uint64_t *m = t.Mapas;
  if (Clase & CLASE_QUIETA) {
    const uint64_t od = BitCasilla(o) | BitCasilla(d);
    m[p] ^= od;
    m[Vacia] ^= od;
  } else {
    const uint64_t bo = BitCasilla(o), bd = BitCasilla(d);
    m[p] ^= bo | bd;
    m[q] ^= bd;
    m[Vacia] ^= bo;
  }
}

// Moves the piece p (of side Bando) from o onto d, where q stands (Vacia: empty), and
// leaves o empty; a piece q is taken by SacarCapturada, which keeps its count and key
// term (Partes must then keep both or neither). Clase: what the caller knows of the move
// (see CLASE_LIBRE); a known class must agree with q.
template <int Partes, int Bando = BANDO_LIBRE, int Clase = CLASE_LIBRE>
static SIEMPRE_EN_LINEA void MoverPieza(int p, int o, int d, int q, uint32_t &k, TipoTablero &t = TableroGlobal) {
  static_assert(Partes == 0 || Partes == PIEZA_TODO, "a taken piece keeps count and key together");
  int32_t *c = t.Casillas;
  MoverMapas<Clase>(p, q, o, d, t);
  c[d] = p;
  c[o] = Vacia;
  if (Partes & PIEZA_CLAVE) {
    k ^= Z(p, o) ^ Z(p, d);
    if (Captura<Clase>(q)) k ^= SacarCapturada<Bando>(q, d);
  }
}

// Moves the piece p (of side Bando) back from d to o and puts q (Vacia: nothing) back on
// d, undoing MoverPieza; Partes keeps at most the taken piece's count.
template <int Partes, int Bando = BANDO_LIBRE, int Clase = CLASE_LIBRE>
static SIEMPRE_EN_LINEA void DevolverPieza(int p, int o, int d, int q, TipoTablero &t = TableroGlobal) {
  static_assert(!(Partes & PIEZA_CLAVE), "an undo takes its key from the undo entry");
  int32_t *c = t.Casillas;
  MoverMapas<Clase>(p, q, o, d, t);
  c[o] = p;
  c[d] = q;
  if ((Partes & PIEZA_CUENTA) && Captura<Clase>(q)) DevolverCapturada<Bando>(q);
}
