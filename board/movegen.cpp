// Pseudo-legal move generation in a fixed order: a square scan (h1..a8 for white,
// a8..h1 for black), knight, king and slider moves from the square maps, castling in both rule sets.
// Writes only the caller's list and IndiceMovimiento (Salir on impossible codes).
#include <cstdint>

#include "board/attack.h"
#include "board/movegen.h"
#include "board/movelist.h"

// The maps every piece generator of one side reads: the other side's pieces and the
// empty squares, gathered once per generation.
struct TipoMapasBando {
  uint64_t Enemigas;
  uint64_t Vacias;
};
template <bool Blanco> static inline TipoMapasBando MapasBando() {
  const uint64_t *m = TableroGlobal.Mapas + (Blanco ? PeonNegro : PeonBlanco);
  return TipoMapasBando{m[0] | m[1] | m[2] | m[3] | m[4] | m[5], TableroGlobal.Mapas[Vacia]};
}

// Pawn of the side to move on s: en passant, captures, push, double step; promotions
// on the last rank. A pawn already on its own last rank (bad FEN) generates nothing.
template <bool Blanco, bool SoloCapturas>
static inline __attribute__((always_inline)) void GenerarPeon(int s, const TipoMapasBando &mb, TipoMovimiento *&fin) {
  constexpr int modo = SoloCapturas ? 2 : 1;
  constexpr int adelante = Blanco ? -8 : 8;
  const TipoTablero &t = TableroGlobal;
  const int32_t *c = t.Casillas;
  const int32_t *color = t.ColorCasilla;
  const int32_t col = color[s];
  if (Blanco ? s <= 7 : s >= 56) return;
  const int32_t base = (Blanco ? PeonBlanco : PeonNegro) << 14 | s;
  // 1. En passant (at most one side applies).
  const int alPaso = t.AlPaso;
  // A FEN may name an en-passant square with no pawn behind it: only an enemy pawn there
  // can be taken (anything else would be removed as if it were one).
  if (alPaso != 0 && c[alPaso] == (Blanco ? PeonNegro : PeonBlanco)) {
    const int e1 = Blanco ? s - 7 : s + 7, e2 = Blanco ? s - 9 : s + 9;
    if (alPaso == (Blanco ? s + 1 : s - 1)) {
      if (color[e1] == col) AnadirAlPaso(s, e1, fin);
    } else if (alPaso == (Blanco ? s - 1 : s + 1)) {
      if (color[e2] == col) AnadirAlPaso(s, e2, fin);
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
      if (corona) AnadirCoronacion(s, d, modo, fin); else AnadirJugada<SoloCapturas>(base, d, c[d], fin);
    }
    d = Blanco ? s - 9 : s + 9;
    if ((capturas >> (d & 63)) & 1) {
      if (corona) AnadirCoronacion(s, d, modo, fin); else AnadirJugada<SoloCapturas>(base, d, c[d], fin);
    }
  }
  // 4., 5. Push and double step.
  const int d = s + adelante;
  if ((mb.Vacias >> d) & 1) {
    if (corona) {
      AnadirCoronacion(s, d, modo, fin);
    } else if (!SoloCapturas) {
      AnadirJugada<false>(base, d, Vacia, fin);
      if ((Blanco ? s >= 48 : s <= 15) && ((mb.Vacias >> (d + adelante)) & 1)) {
        fin->Jugada = 0xbfc0000 | (d + adelante) << 7 | base;
        fin++;
      }
    }
  }
}

// Knight on s: +10, -6, +6, -10, +17, +15, -15, -17, each one its geometry map holds
// (a jump off the board wraps, modulo 64, onto no knight square of s).
template <bool Blanco, bool SoloCapturas>
static inline void GenerarCaballo(int s, const TipoMapasBando &mb, TipoMovimiento *&fin) {
  const int32_t *c = TableroGlobal.Casillas;
  const uint64_t destinos = GeometriaTablero.Caballo[s] & (SoloCapturas ? mb.Enemigas : mb.Enemigas | mb.Vacias);
  const int32_t base = c[s] << 14 | s;
  static constexpr int saltos[8] = {10, -6, 6, -10, 17, 15, -15, -17};
#pragma GCC unroll 8
  for (int i = 0; i < 8; i++) {
    const int t = s + saltos[i];
    if ((destinos >> (t & 63)) & 1) AnadirJugada<SoloCapturas>(base, t, c[t], fin);
  }
}

// Ray D of the geometry from s, outward: the empty squares up to the nearest piece, then
// that piece when it is the other side's.
template <bool Blanco, bool SoloCapturas, int D>
static inline __attribute__((always_inline)) void GenerarRayo(int s, int32_t base, const TipoMapasBando &mb, TipoMovimiento *&fin) {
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
    for (int t = s + paso; t != tope; t += paso) AnadirJugada<false>(base, t, Vacia, fin);
  if (piezas && ((mb.Enemigas >> tope) & 1)) AnadirJugada<SoloCapturas>(base, tope, TableroGlobal.Casillas[tope], fin);
}

// Bishop rays +9, +7, -7, -9 from s.
template <bool Blanco, bool SoloCapturas>
static inline void GenerarAlfil(int s, const TipoMapasBando &mb, TipoMovimiento *&fin) {
  const int32_t base = TableroGlobal.Casillas[s] << 14 | s;
  GenerarRayo<Blanco, SoloCapturas, 1>(s, base, mb, fin);
  GenerarRayo<Blanco, SoloCapturas, 3>(s, base, mb, fin);
  GenerarRayo<Blanco, SoloCapturas, 2>(s, base, mb, fin);
  GenerarRayo<Blanco, SoloCapturas, 0>(s, base, mb, fin);
}

// Rook rays +8, -8, then -1 to the a file and +1 to the h file of the rank of s.
template <bool Blanco, bool SoloCapturas>
static inline void GenerarTorre(int s, const TipoMapasBando &mb, TipoMovimiento *&fin) {
  const int32_t base = TableroGlobal.Casillas[s] << 14 | s;
  GenerarRayo<Blanco, SoloCapturas, 6>(s, base, mb, fin);
  GenerarRayo<Blanco, SoloCapturas, 7>(s, base, mb, fin);
  GenerarRayo<Blanco, SoloCapturas, 5>(s, base, mb, fin);
  GenerarRayo<Blanco, SoloCapturas, 4>(s, base, mb, fin);
}

// True when the rights value r holds the short (bit 1) or long (bit 2) right;
// -1 (has castled) holds none.
static inline bool TieneDerecho(int32_t r, int32_t bit) { return r > 0 && (r & bit); }

// Standard castling for the king on s: e1/e8 with the rook in its corner, the squares
// between empty, and the king's square and the one it crosses not attacked (by the side
// not to move: the attack test of Jaque2, called directly for the colour).
template <bool Blanco> static inline void EnroqueNormal(int s, int modo, TipoMovimiento *&fin) {
  const TipoTablero &t = TableroGlobal;
  const int32_t *c = t.Casillas;
  const int base = Blanco ? 56 : 0;  // a1 or a8
  const int32_t torre = Blanco ? TorreBlanca : TorreNegra;
  const int32_t derechos = Blanco ? t.EnroqueBlancas : t.EnroqueNegras;
  if (s != base + 4) return;
  int reyAtacado = -1;  // the king's own square is tested at most once for both sides
  if (TieneDerecho(derechos, 1) && c[base + 7] == torre && c[base + 5] == Vacia && c[base + 6] == Vacia &&
      !(reyAtacado = CasillaAtacada<!Blanco>(base + 4)) && !CasillaAtacada<!Blanco>(base + 5))
    AnadirEnroque(s, base + 6, modo, fin);
  if (TieneDerecho(derechos, 2) && c[base] == torre && c[base + 3] == Vacia && c[base + 2] == Vacia &&
      c[base + 1] == Vacia) {
    if (reyAtacado < 0) reyAtacado = CasillaAtacada<!Blanco>(base + 4);
    if (!reyAtacado && !CasillaAtacada<!Blanco>(base + 3)) AnadirEnroque(s, base + 2, modo, fin);
  }
}

// Chess960 castling for the king on k: the move goes to the rook's square; the king
// ends on g/c and the rook on f/d, so every square the king crosses must be free of
// attack and every square the two pieces pass must be empty or hold one of them.
template <bool Blanco> static inline void Enroque960(int k, int modo, TipoMovimiento *&fin) {
  const TipoTablero &t = TableroGlobal;
  const int32_t *c = t.Casillas;
  const int base = Blanco ? 56 : 0;
  const int g = base + 6, f = base + 5, d = base + 3, cc = base + 2, b = base + 1;
  const int32_t torre = Blanco ? TorreBlanca : TorreNegra;
  const int32_t derechos = Blanco ? t.EnroqueBlancas : t.EnroqueNegras;
  const int corta = Blanco ? t.TorreCortaBlancas : t.TorreCortaNegras;
  const int larga = Blanco ? t.TorreLargaBlancas : t.TorreLargaNegras;

  // King and rook stand on the back rank, the short rook right of the king, the long one
  // left of it. This keeps malformed set-ups (rights without a rook, whose square then
  // reads 0, or a king off its rank) from producing a castling move with no meaning.
  const bool enFila = k >= base && k <= base + 7;
  const bool cortaValida = enFila && corta > k && corta <= base + 7;
  const bool largaValida = enFila && larga < k && larga >= base;
  if (cortaValida && TieneDerecho(derechos, 1) && c[corta] == torre && k <= g) {
    bool ok = true;
    for (int i = k; i <= g && ok; i++) {
      if (i > k && c[i] != Vacia && i != corta) ok = false;
      else if (CasillaAtacada<!Blanco>(i)) ok = false;
    }
    if (ok && k == g && c[f] != Vacia) ok = false;
    if (ok) AnadirEnroque(k, corta, modo, fin);
  }
  if (largaValida && TieneDerecho(derechos, 2) && c[larga] == torre) {
    if (k == b) {
      if (c[cc] == Vacia && c[d] == Vacia && !CasillaAtacada<!Blanco>(b) && !CasillaAtacada<!Blanco>(cc))
        AnadirEnroque(k, larga, modo, fin);
    } else if (k >= cc) {
      bool ok = true;
      for (int j = k; j >= cc && ok; j--) {
        if (c[j] != Vacia && j != k && j != larga) ok = false;
        else if (CasillaAtacada<!Blanco>(j)) ok = false;
      }
      if (ok && larga <= d) {
        for (int j = larga; j <= d && ok; j++)
          if (c[j] != Vacia && j != k && j != larga) ok = false;
      }
      if (ok) AnadirEnroque(k, larga, modo, fin);
    }
  }
}

// Castling moves of the king on s, by the rules in force; kept out of line.
template <bool Blanco> static __attribute__((noinline)) TipoMovimiento *GenerarEnroques(int s, TipoMovimiento *fin) {
  if (TipoJuego.Ajedrez960 == 1) Enroque960<Blanco>(s, 1, fin);
  else EnroqueNormal<Blanco>(s, 1, fin);
  return fin;
}

// King on s: castling first (short, then long), then +8, -8, +1, -1, +9, -9, +7, -7.
// Whether a destination is attacked is left to the legality test.
template <bool Blanco, bool SoloCapturas>
static inline void GenerarRey(int s, const TipoMapasBando &mb, TipoMovimiento *&fin) {
  const int32_t *c = TableroGlobal.Casillas;
  if (!SoloCapturas) fin = GenerarEnroques<Blanco>(s, fin);
  const int32_t base = c[s] << 14 | s;
  const uint64_t destinos = GeometriaTablero.Rey[s] & (SoloCapturas ? mb.Enemigas : mb.Enemigas | mb.Vacias);
  static constexpr int pasos[8] = {8, -8, 1, -1, 9, -9, 7, -7};
  // A step off the board wraps, modulo 64, onto no king square of s.
#pragma GCC unroll 8
  for (int i = 0; i < 8; i++) {
    const int t = s + pasos[i];
    if ((destinos >> (t & 63)) & 1) AnadirJugada<SoloCapturas>(base, t, c[t], fin);
  }
}

// One occupied square of the scan: the generator for its piece (codes of the colour
// to move only; any other code is one no piece has).
template <bool Blanco, bool SoloCapturas>
static inline void GenerarCasilla(int s, int32_t p, const TipoMapasBando &mb, TipoMovimiento *&fin) {
  switch (Blanco ? p : p - 7) {
    case PeonBlanco:    GenerarPeon<Blanco, SoloCapturas>(s, mb, fin); break;
    case CaballoBlanco: GenerarCaballo<Blanco, SoloCapturas>(s, mb, fin); break;
    case AlfilBlanco:   GenerarAlfil<Blanco, SoloCapturas>(s, mb, fin); break;
    case TorreBlanca:   GenerarTorre<Blanco, SoloCapturas>(s, mb, fin); break;
    case DamaBlanca:
      GenerarTorre<Blanco, SoloCapturas>(s, mb, fin);
      GenerarAlfil<Blanco, SoloCapturas>(s, mb, fin);
      break;
    case ReyBlanco:     GenerarRey<Blanco, SoloCapturas>(s, mb, fin); break;
    default:            Salir = 1; break;
  }
}

// Squares holding a piece of the side to move, from the maps; the scan below visits
// exactly these squares, in its own order.
template <bool Blanco> static inline uint64_t CasillasDelBando() {
  const uint64_t *m = TableroGlobal.Mapas + (Blanco ? PeonBlanco : PeonNegro);
  return m[0] | m[1] | m[2] | m[3] | m[4] | m[5];
}

// Scan for one colour: white from h1 (63) down to a8, black from a8 up to h1.
template <bool Blanco, bool SoloCapturas> static inline TipoMovimiento *GenerarBando(TipoMovimiento *fin) {
  const int32_t *c = TableroGlobal.Casillas;
  uint64_t m = CasillasDelBando<Blanco>();
  const TipoMapasBando mb = MapasBando<Blanco>();
  while (m) {
    const int s = Blanco ? 63 ^ __builtin_clzll(m) : __builtin_ctzll(m);
    m &= ~(uint64_t{1} << s);
    GenerarCasilla<Blanco, SoloCapturas>(s, c[s], mb, fin);
  }
  return fin;
}

// Fills lista with the pseudo-legal moves of the side to move (mode 2: captures only)
// and returns their number; legality is settled when each move is made.
int GenerarMovimientos(int modo, TipoMovimiento *lista) {
  TipoMovimiento *fin = lista;
  const int turno = TableroGlobal.Turno;
  if (turno == 1) fin = modo == 2 ? GenerarBando<true, true>(fin) : GenerarBando<true, false>(fin);
  else if (turno == 0) fin = modo == 2 ? GenerarBando<false, true>(fin) : GenerarBando<false, false>(fin);
  else Salir = 1;
  IndiceMovimiento = static_cast<int>(fin - lista);
  return IndiceMovimiento;
}

// Runs one piece generator of the side to move, appending at IndiceMovimiento.
typedef void (*GeneradorPieza)(int, const TipoMapasBando &, TipoMovimiento *&);
template <GeneradorPieza BlancoTodas, GeneradorPieza BlancoCapturas, GeneradorPieza NegroTodas,
          GeneradorPieza NegroCapturas>
static void GenerarPieza(int s, int modo, TipoMovimiento *lista) {
  TipoMovimiento *fin = lista + IndiceMovimiento;
  if (TableroGlobal.Turno == 1) (modo == 2 ? BlancoCapturas : BlancoTodas)(s, MapasBando<true>(), fin);
  else if (TableroGlobal.Turno == 0) (modo == 2 ? NegroCapturas : NegroTodas)(s, MapasBando<false>(), fin);
  else Salir = 1;
  IndiceMovimiento = static_cast<int>(fin - lista);
}

#define GENERADORES(G) G<true, false>, G<true, true>, G<false, false>, G<false, true>

// Appends the moves of the pawn on s for the side to move.
void ObtenerMovimientoPeon(int s, int modo, TipoMovimiento *lista) {
  GenerarPieza<GENERADORES(GenerarPeon)>(s, modo, lista);
}

// Appends the moves of the knight on s for the side to move.
void ObtenerMovimientoCaballo(int s, int modo, TipoMovimiento *lista) {
  GenerarPieza<GENERADORES(GenerarCaballo)>(s, modo, lista);
}

// Appends the diagonal moves from s (bishop, or the queen's second half).
void ObtenerMovimientoAlfil(int s, int modo, TipoMovimiento *lista) {
  GenerarPieza<GENERADORES(GenerarAlfil)>(s, modo, lista);
}

// Appends the straight moves from s (rook, or the queen's first half).
void ObtenerMovimientoTorre(int s, int modo, TipoMovimiento *lista) {
  GenerarPieza<GENERADORES(GenerarTorre)>(s, modo, lista);
}

// Appends the castling moves and the steps of the king on s.
void ObtenerMovimientoRey(int s, int modo, TipoMovimiento *lista) {
  GenerarPieza<GENERADORES(GenerarRey)>(s, modo, lista);
}

// All moves of a side known at compile time (GenerarMovimientos(1, ...) for that side).
template <bool Blanco> int GenerarMovimientosBando(TipoMovimiento *lista) {
  IndiceMovimiento = static_cast<int>(GenerarBando<Blanco, false>(lista) - lista);
  return IndiceMovimiento;
}
template int GenerarMovimientosBando<true>(TipoMovimiento *lista);
template int GenerarMovimientosBando<false>(TipoMovimiento *lista);
