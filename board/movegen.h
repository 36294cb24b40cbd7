// Board-private: pseudo-legal move generation in a fixed order, a square scan (h1..a8 for
// white, a8..h1 for black) with knight, king and slider moves from the square maps.
// The generators hand each move word to an output (a move list, or perft's leaf level,
// which plays each move as it comes), with what they know of it as a CLASE_ class.
// They read the board and the state gathered in TipoMapasBando; an output may make
// and take back a move while the generation runs, as long as it puts back the pieces,
// the maps, the castling rights and the king squares before it returns.
#pragma once

#include "board/attack.h"
#include "board/movelist.h"

// The maps and state every piece generator of one side reads, gathered once per
// generation from the board t: the other side's pieces, the empty squares, the en-passant
// pawn, and the squares of t, which the generators read through this pointer.
struct TipoMapasBando {
  uint64_t Enemigas;
  uint64_t Vacias;
  int32_t AlPaso;
  const int32_t *Casillas;
};
template <bool Blanco> static inline TipoMapasBando MapasBando(const TipoTablero &t = TableroGlobal) {
  const uint64_t *m = t.Mapas + (Blanco ? PeonNegro : PeonBlanco);
  return TipoMapasBando{m[0] | m[1] | m[2] | m[3] | m[4] | m[5], t.Mapas[Vacia], t.AlPaso, t.Casillas};
}

// The output that appends every move to a list.
struct SalidaLista {
  TipoMovimiento *fin;
  template <int Clase> void Ordinaria(int32_t jugada, int32_t, int, int) { (fin++)->Jugada = jugada; }
  void Especial(int32_t jugada) { (fin++)->Jugada = jugada; }
};

// Castling moves of the king on s (white when Blanco), by the rules in force, written
// from fin on; returns the new end. At most two.
template <bool Blanco> TipoMovimiento *GenerarEnroques(int s, TipoMovimiento *fin);

// Pawn of the side to move on s: en passant, captures, push, double step; promotions
// on the last rank. A pawn already on its own last rank (bad FEN) generates nothing.
template <bool Blanco, bool SoloCapturas, class S>
static inline __attribute__((always_inline)) void GenerarPeon(int s, const TipoMapasBando &mb, S &salida) {
  constexpr int modo = SoloCapturas ? 2 : 1;
  constexpr int adelante = Blanco ? -8 : 8;
  constexpr int32_t peon = Blanco ? PeonBlanco : PeonNegro;
  constexpr int clase = CLASE_CONOCIDA | CLASE_PEON;
  const int32_t *c = mb.Casillas;
  const int32_t *color = TableroGlobal.ColorCasilla;
  const int32_t col = color[s];
  if (Blanco ? s <= 7 : s >= 56) return;
  const int32_t base = peon << 14 | s;
  auto especial = [&salida](int32_t jugada) { salida.Especial(jugada); };
  // 1. En passant (at most one side applies).
  const int alPaso = mb.AlPaso;
  // A FEN may name an en-passant square with no pawn behind it: only an enemy pawn there
  // can be taken (anything else would be removed as if it were one).
  if (alPaso != 0 && c[alPaso] == (Blanco ? PeonNegro : PeonBlanco)) {
    const int e1 = Blanco ? s - 7 : s + 7, e2 = Blanco ? s - 9 : s + 9;
    if (alPaso == (Blanco ? s + 1 : s - 1)) {
      if (color[e1] == col) salida.Especial(PalabraAlPaso(peon, s, e1));
    } else if (alPaso == (Blanco ? s - 1 : s + 1)) {
      if (color[e2] == col) salida.Especial(PalabraAlPaso(peon, s, e2));
    }
  }
  const bool corona = Blanco ? s <= 15 : s >= 48;
  // 2., 3. Captures to s - 7, then s - 9 (black: s + 7, then s + 9): the enemy pieces
  // on the squares a pawn of this side on s attacks (a square off the board wraps,
  // modulo 64, onto none of them).
  const uint64_t capturas = GeometriaTablero.Peon[Blanco ? 0 : 1][s] & mb.Enemigas;
  if (capturas) {
    int d = Blanco ? s - 7 : s + 7;
    if ((capturas >> (d & 63)) & 1) {
      if (corona) Coronaciones(s, d, modo, especial);
      else salida.template Ordinaria<clase | CLASE_CAPTURA>(PalabraJugada(base, d, c[d]), peon, s, d);
    }
    d = Blanco ? s - 9 : s + 9;
    if ((capturas >> (d & 63)) & 1) {
      if (corona) Coronaciones(s, d, modo, especial);
      else salida.template Ordinaria<clase | CLASE_CAPTURA>(PalabraJugada(base, d, c[d]), peon, s, d);
    }
  }
  // 4., 5. Push and double step.
  const int d = s + adelante;
  if ((mb.Vacias >> d) & 1) {
    if (corona) {
      Coronaciones(s, d, modo, especial);
    } else if (!SoloCapturas) {
      salida.template Ordinaria<clase | CLASE_QUIETA>(PalabraJugada(base, d, Vacia), peon, s, d);
      if ((Blanco ? s >= 48 : s <= 15) && ((mb.Vacias >> (d + adelante)) & 1))
        salida.template Ordinaria<clase | CLASE_QUIETA | CLASE_DOBLE>(PalabraPeonDoble(base, d + adelante), peon, s,
                                                                     d + adelante);
    }
  }
}

// Knight on s: +10, -6, +6, -10, +17, +15, -15, -17, each one its geometry map holds
// (a jump off the board wraps, modulo 64, onto no knight square of s).
template <bool Blanco, bool SoloCapturas, class S>
static inline void GenerarCaballo(int s, const TipoMapasBando &mb, S &salida) {
  const int32_t *c = TableroGlobal.Casillas;
  const uint64_t destinos = GeometriaTablero.Caballo[s] & (SoloCapturas ? mb.Enemigas : mb.Enemigas | mb.Vacias);
  if (SoloCapturas && !destinos) return;
  const int32_t pieza = c[s], base = pieza << 14 | s;
  static constexpr int saltos[8] = {10, -6, 6, -10, 17, 15, -15, -17};
#pragma GCC unroll 8
  for (int i = 0; i < 8; i++) {
    const int t = s + saltos[i];
    if ((destinos >> (t & 63)) & 1)
      salida.template Ordinaria<CLASE_CONOCIDA>(PalabraJugada(base, t, c[t]), pieza, s, t);
  }
}

// Ray D of the geometry from s, outward: the empty squares up to the nearest piece, then
// that piece when it is the other side's. Clase: what the moves are besides quiet or
// capturing; base = pieza << 14 | s.
template <bool Blanco, bool SoloCapturas, int D, int Clase, class S>
static inline __attribute__((always_inline)) void GenerarRayo(int s, int32_t pieza, int32_t base,
                                                              const TipoMapasBando &mb, S &salida) {
  constexpr int pasos[8] = {-9, 9, -7, 7, 1, -1, 8, -8};
  constexpr int paso = pasos[D];
  constexpr bool haciaArriba = (0x5a >> D) & 1;
  const uint64_t rayo = GeometriaTablero.Rayo[s][D];
  if (rayo == 0) return;
  const uint64_t piezas = rayo & ~mb.Vacias;
  // The nearest piece, or one step past the ray's last square when it holds none.
  int tope;
  if (piezas) tope = haciaArriba ? __builtin_ctzll(piezas) : 63 - __builtin_clzll(piezas);
  else tope = (haciaArriba ? 63 - __builtin_clzll(rayo) : __builtin_ctzll(rayo)) + paso;
  if (!SoloCapturas)
    for (int t = s + paso; t != tope; t += paso)
      salida.template Ordinaria<Clase | CLASE_QUIETA>(PalabraJugada(base, t, Vacia), pieza, s, t);
  if (piezas && ((mb.Enemigas >> tope) & 1))
    salida.template Ordinaria<Clase | CLASE_CAPTURA>(PalabraJugada(base, tope, TableroGlobal.Casillas[tope]), pieza, s,
                                                     tope);
}

// Captures only: the capture at the end of each ray D of the slider on s, in the order of
// the rays, from its attack set x (the enemy pieces it reaches), which holds at most one
// square of each ray.
template <int D, int Clase, class S>
static inline __attribute__((always_inline)) void CapturaEnRayo(int s, int32_t pieza, int32_t base, uint64_t x,
                                                                const TipoMapasBando &mb, S &salida) {
  const uint64_t y = x & GeometriaTablero.Rayo[s][D];
  if (!y) return;
  const int t = __builtin_ctzll(y);
  salida.template Ordinaria<Clase | CLASE_CAPTURA>(PalabraJugada(base, t, mb.Casillas[t]), pieza, s, t);
}

// Bishop rays +9, +7, -7, -9 from s (a bishop, or the queen's second half).
template <bool Blanco, bool SoloCapturas, class S>
static inline void GenerarAlfil(int s, const TipoMapasBando &mb, S &salida) {
  const int32_t pieza = TableroGlobal.Casillas[s], base = pieza << 14 | s;
  if (SoloCapturas) {
    const uint64_t x = AtaquesDeslizantes[IndiceAlfil(s, ~mb.Vacias)] & mb.Enemigas;
    if (!x) return;
    CapturaEnRayo<1, CLASE_CONOCIDA>(s, pieza, base, x, mb, salida);
    CapturaEnRayo<3, CLASE_CONOCIDA>(s, pieza, base, x, mb, salida);
    CapturaEnRayo<2, CLASE_CONOCIDA>(s, pieza, base, x, mb, salida);
    CapturaEnRayo<0, CLASE_CONOCIDA>(s, pieza, base, x, mb, salida);
    return;
  }
  GenerarRayo<Blanco, SoloCapturas, 1, CLASE_CONOCIDA>(s, pieza, base, mb, salida);
  GenerarRayo<Blanco, SoloCapturas, 3, CLASE_CONOCIDA>(s, pieza, base, mb, salida);
  GenerarRayo<Blanco, SoloCapturas, 2, CLASE_CONOCIDA>(s, pieza, base, mb, salida);
  GenerarRayo<Blanco, SoloCapturas, 0, CLASE_CONOCIDA>(s, pieza, base, mb, salida);
}

// Rook rays +8, -8, then -1 to the a file and +1 to the h file of the rank of s (a rook,
// or the queen's first half).
template <bool Blanco, bool SoloCapturas, class S>
static inline void GenerarTorre(int s, const TipoMapasBando &mb, S &salida) {
  constexpr int clase = CLASE_CONOCIDA | CLASE_TORRE;
  const int32_t pieza = TableroGlobal.Casillas[s], base = pieza << 14 | s;
  if (SoloCapturas) {
    const uint64_t x = AtaquesDeslizantes[IndiceTorre(s, ~mb.Vacias)] & mb.Enemigas;
    if (!x) return;
    CapturaEnRayo<6, clase>(s, pieza, base, x, mb, salida);
    CapturaEnRayo<7, clase>(s, pieza, base, x, mb, salida);
    CapturaEnRayo<5, clase>(s, pieza, base, x, mb, salida);
    CapturaEnRayo<4, clase>(s, pieza, base, x, mb, salida);
    return;
  }
  GenerarRayo<Blanco, SoloCapturas, 6, clase>(s, pieza, base, mb, salida);
  GenerarRayo<Blanco, SoloCapturas, 7, clase>(s, pieza, base, mb, salida);
  GenerarRayo<Blanco, SoloCapturas, 5, clase>(s, pieza, base, mb, salida);
  GenerarRayo<Blanco, SoloCapturas, 4, clase>(s, pieza, base, mb, salida);
}

// The castling moves of the king on s, all found before the first is handed on.
template <bool Blanco, class S> static inline void DarEnroques(int s, S &salida) {
  TipoMovimiento enroques[2];
  const TipoMovimiento *fin = GenerarEnroques<Blanco>(s, enroques);
  for (const TipoMovimiento *e = enroques; e != fin; e++) salida.Especial(e->Jugada);
}

// King on s: castling first (short, then long), then +8, -8, +1, -1, +9, -9, +7, -7.
// Whether a destination is attacked is left to the legality test.
template <bool Blanco, bool SoloCapturas, class S>
static inline void GenerarRey(int s, const TipoMapasBando &mb, S &salida) {
  const int32_t *c = TableroGlobal.Casillas;
  if (!SoloCapturas) DarEnroques<Blanco>(s, salida);
  const int32_t pieza = c[s], base = pieza << 14 | s;
  const uint64_t destinos = GeometriaTablero.Rey[s] & (SoloCapturas ? mb.Enemigas : mb.Enemigas | mb.Vacias);
  if (SoloCapturas && !destinos) return;
  static constexpr int pasos[8] = {8, -8, 1, -1, 9, -9, 7, -7};
  // A step off the board wraps, modulo 64, onto no king square of s.
#pragma GCC unroll 8
  for (int i = 0; i < 8; i++) {
    const int t = s + pasos[i];
    if ((destinos >> (t & 63)) & 1)
      salida.template Ordinaria<CLASE_CONOCIDA | CLASE_REY>(PalabraJugada(base, t, c[t]), pieza, s, t);
  }
}

// One occupied square of the scan: the generator for its piece (codes of the colour
// to move only; any other code is one no piece has).
template <bool Blanco, bool SoloCapturas, class S>
static inline void GenerarCasilla(int s, int32_t p, const TipoMapasBando &mb, S &salida) {
  switch (Blanco ? p : p - 7) {
    case PeonBlanco:    GenerarPeon<Blanco, SoloCapturas>(s, mb, salida); break;
    case CaballoBlanco: GenerarCaballo<Blanco, SoloCapturas>(s, mb, salida); break;
    case AlfilBlanco:   GenerarAlfil<Blanco, SoloCapturas>(s, mb, salida); break;
    case TorreBlanca:   GenerarTorre<Blanco, SoloCapturas>(s, mb, salida); break;
    case DamaBlanca:
      GenerarTorre<Blanco, SoloCapturas>(s, mb, salida);
      GenerarAlfil<Blanco, SoloCapturas>(s, mb, salida);
      break;
    case ReyBlanco:     GenerarRey<Blanco, SoloCapturas>(s, mb, salida); break;
    default:            Salir = 1; break;
  }
}

// Squares holding a piece of the side to move, from the maps; the scan below visits
// exactly these squares, in its own order.
template <bool Blanco> static inline uint64_t CasillasDelBando() {
  const uint64_t *m = TableroGlobal.Mapas + (Blanco ? PeonBlanco : PeonNegro);
  return m[0] | m[1] | m[2] | m[3] | m[4] | m[5];
}

// Captures only: the squares of the side's pieces with an enemy piece in reach (every pawn
// when there is an en-passant square). The pieces left out would add no move.
template <bool Blanco> static inline uint64_t PiezasQueCapturan(const TipoMapasBando &mb) {
  typedef Atacantes<Blanco> A;
  constexpr uint64_t kSinColumnaA = ~0x0101010101010101ULL, kSinColumnaH = ~0x8080808080808080ULL;
  const uint64_t *mapas = TableroGlobal.Mapas;
  const TipoGeometriaTablero &g = GeometriaTablero;
  const uint64_t e = mb.Enemigas, ocupadas = ~mb.Vacias;
  // A white pawn on s takes on s - 9 (not from the a file) and s - 7 (not from the h file);
  // a black one on s + 7 (not from the a file) and s + 9 (not from the h file).
  const uint64_t peones = mapas[A::Peon];
  uint64_t r = mb.AlPaso != 0 ? peones
               : peones & (Blanco ? ((e << 9) & kSinColumnaA) | ((e << 7) & kSinColumnaH)
                                  : ((e >> 7) & kSinColumnaA) | ((e >> 9) & kSinColumnaH));
  for (uint64_t m = mapas[A::Caballo]; m; m &= m - 1) {
    const int s = __builtin_ctzll(m);
    if (g.Caballo[s] & e) r |= uint64_t{1} << s;
  }
  for (uint64_t m = mapas[A::Alfil] | mapas[A::Dama]; m; m &= m - 1) {
    const int s = __builtin_ctzll(m);
    if (AtaquesDeslizantes[IndiceAlfil(s, ocupadas)] & e) r |= uint64_t{1} << s;
  }
  for (uint64_t m = mapas[A::Torre] | mapas[A::Dama]; m; m &= m - 1) {
    const int s = __builtin_ctzll(m);
    if (AtaquesDeslizantes[IndiceTorre(s, ocupadas)] & e) r |= uint64_t{1} << s;
  }
  for (uint64_t m = mapas[A::Rey]; m; m &= m - 1) {
    const int s = __builtin_ctzll(m);
    if (g.Rey[s] & e) r |= uint64_t{1} << s;
  }
  return r;
}

// Scan for one colour: white from h1 (63) down to a8, black from a8 up to h1. The
// squares and the maps are gathered first, so the output's moves do not disturb the scan.
template <bool Blanco, bool SoloCapturas, class S>
static inline __attribute__((always_inline)) void GenerarBando(S &salida) {
  const int32_t *c = TableroGlobal.Casillas;
  const TipoMapasBando mb = MapasBando<Blanco>();
  uint64_t m = SoloCapturas ? PiezasQueCapturan<Blanco>(mb) : CasillasDelBando<Blanco>();
  while (m) {
    const int s = Blanco ? 63 ^ __builtin_clzll(m) : __builtin_ctzll(m);
    m &= ~(uint64_t{1} << s);
    GenerarCasilla<Blanco, SoloCapturas>(s, c[s], mb, salida);
  }
}

// Moves of the piece pieza (of the side to move) on s to the squares of destinos, which
// holds no square of its own side: the quiet ones, then the captures, each in square
// order. Clase: what the moves are besides quiet or capturing.
template <int Clase, class S>
static inline __attribute__((always_inline)) void GenerarDestinos(int s, int32_t pieza, uint64_t destinos,
                                                                  const TipoMapasBando &mb, S &salida) {
  const int32_t *c = mb.Casillas;
  const int32_t base = pieza << 14 | s;
  for (uint64_t q = destinos & mb.Vacias; q; q &= q - 1) {
    const int t = __builtin_ctzll(q);
    salida.template Ordinaria<Clase | CLASE_QUIETA>(PalabraJugada(base, t, Vacia), pieza, s, t);
  }
  for (uint64_t x = destinos & mb.Enemigas; x; x &= x - 1) {
    const int t = __builtin_ctzll(x);
    salida.template Ordinaria<Clase | CLASE_CAPTURA>(PalabraJugada(base, t, c[t]), pieza, s, t);
  }
}

// The same moves as GenerarBando<Blanco, false>, piece kind by piece kind (pawns,
// knights, bishops, rooks, queens, the king) and each piece's destinations from its
// attack set rather than in the scan's order, for an output to which the order means
// nothing (perft's leaf level): no dispatch on the piece of each square, no ray walks.
// t is the board, TableroGlobal, which a caller may pass as a pointer it holds.
template <bool Blanco, class S>
static inline __attribute__((always_inline)) void GenerarBandoPorPiezas(S &salida,
                                                                        const TipoTablero &t = TableroGlobal) {
  typedef Atacantes<Blanco> A;
  const uint64_t *mapas = t.Mapas;
  const TipoGeometriaTablero &g = GeometriaTablero;
  const TipoMapasBando mb = MapasBando<Blanco>(t);
  const uint64_t ocupadas = ~mb.Vacias;
  for (uint64_t m = mapas[A::Peon]; m; m &= m - 1) GenerarPeon<Blanco, false>(__builtin_ctzll(m), mb, salida);
  constexpr int conocida = CLASE_CONOCIDA;
  for (uint64_t m = mapas[A::Caballo]; m; m &= m - 1) {
    const int s = __builtin_ctzll(m);
    GenerarDestinos<conocida>(s, A::Caballo, g.Caballo[s], mb, salida);
  }
  for (uint64_t m = mapas[A::Alfil]; m; m &= m - 1) {
    const int s = __builtin_ctzll(m);
    GenerarDestinos<conocida>(s, A::Alfil, AtaquesDeslizantes[IndiceAlfil(s, ocupadas)], mb, salida);
  }
  for (uint64_t m = mapas[A::Torre]; m; m &= m - 1) {
    const int s = __builtin_ctzll(m);
    GenerarDestinos<conocida | CLASE_TORRE>(s, A::Torre, AtaquesDeslizantes[IndiceTorre(s, ocupadas)], mb, salida);
  }
  for (uint64_t m = mapas[A::Dama]; m; m &= m - 1) {
    const int s = __builtin_ctzll(m);
    const uint64_t destinos =
        AtaquesDeslizantes[IndiceTorre(s, ocupadas)] | AtaquesDeslizantes[IndiceAlfil(s, ocupadas)];
    GenerarDestinos<conocida>(s, A::Dama, destinos, mb, salida);
  }
  for (uint64_t m = mapas[A::Rey]; m; m &= m - 1) {
    const int s = __builtin_ctzll(m);
    DarEnroques<Blanco>(s, salida);
    GenerarDestinos<conocida | CLASE_REY>(s, A::Rey, g.Rey[s], mb, salida);
  }
}

// GenerarMovimientos(1, lista) for a position with white (Blanco) or black to move.
template <bool Blanco> int GenerarMovimientosBando(TipoMovimiento *lista);
