// Making and unmaking moves and null moves: squares, kings, rights, en passant, clock,
// piece counts and the incremental key. Writes TableroGlobal and the counts of Blancas/Negras.
#include <cstring>

#include "board/attack.h"

namespace {

inline uint32_t Z(int codigo, int s) { return zobrist_Tablero[codigo * 64 + s]; }
inline uint32_t TerminoBlancas(int derechos) { return zobrist_Tablero[510 - derechos]; }
inline uint32_t TerminoNegras(int derechos) { return zobrist_Tablero[449 + derechos]; }

// Count of a piece code (1..5 white, 8..12 black) raised or lowered by delta;
// any other code (a king, an empty square) is an internal error.
inline void CambiarCuenta(int codigo, int delta) {
  if (codigo >= PeonBlanco && codigo <= DamaBlanca) Blancas.Cuenta[codigo - 1] += delta;
  else if (codigo >= PeonNegro && codigo <= DamaNegra) Negras.Cuenta[codigo - 8] += delta;
  else Salir = 1;
}

// A promotion piece must be a knight, bishop, rook or queen of either colour.
inline bool EsPiezaCoronacion(int codigo) {
  return (codigo >= CaballoBlanco && codigo <= DamaBlanca) || (codigo >= CaballoNegro && codigo <= DamaNegra);
}

// HistorialClaves bound. Nothing else limits NumeroClaves (game moves, the FEN clock
// and the search line all add keys), so when the array is full the oldest half is
// dropped and the newest keys move down in order. The repetition test looks back at
// most Regla50 <= 100 entries from NumeroClaves, and the search root is entry
// NumeroClaves - Ply, so the kept 400 keys hold everything it can read.
constexpr int CLAVES_CONSERVADAS = MAX_CLAVES / 2;

inline void GuardarClave(uint32_t clave) {
  TipoTablero &t = TableroGlobal;
  if (t.NumeroClaves >= MAX_CLAVES) {
    std::memmove(t.HistorialClaves, t.HistorialClaves + (t.NumeroClaves - CLAVES_CONSERVADAS),
                 CLAVES_CONSERVADAS * sizeof t.HistorialClaves[0]);
    t.NumeroClaves = CLAVES_CONSERVADAS;
  }
  t.HistorialClaves[t.NumeroClaves++] = clave;
}

// Rights r of one side after its rook leaves square o: the short or long right of that
// rook goes; 0 and -1 stay.
inline int32_t DerechosTrasTorre(int32_t r, int o, int corta, int larga) {
  if (r <= 0) return r;
  if (o == corta) r &= ~1;
  if (o == larga) r &= ~2;
  return r;
}

}  // namespace

// King-square and castling-right changes of an ordinary move by the piece on its origin.
static inline void CambiarRey(int32_t jugada) {
  TipoTablero &t = TableroGlobal;
  const int o = Origen(jugada), d = Destino(jugada);
  int32_t r;
  switch (t.Casillas[o]) {
    case ReyBlanco:
      t.CasillaReyBlanco = d;
      if (t.EnroqueBlancas > 0) {
        t.Clave ^= TerminoBlancas(t.EnroqueBlancas) ^ TerminoBlancas(0);
        t.EnroqueBlancas = 0;
      }
      break;
    case ReyNegro:
      t.CasillaReyNegro = d;
      if (t.EnroqueNegras > 0) {
        t.Clave ^= TerminoNegras(t.EnroqueNegras) ^ TerminoNegras(0);
        t.EnroqueNegras = 0;
      }
      break;
    case TorreBlanca:
      r = DerechosTrasTorre(t.EnroqueBlancas, o, t.TorreCortaBlancas, t.TorreLargaBlancas);
      if (r != t.EnroqueBlancas) {
        t.Clave ^= TerminoBlancas(t.EnroqueBlancas) ^ TerminoBlancas(r);
        t.EnroqueBlancas = r;
      }
      break;
    case TorreNegra:
      r = DerechosTrasTorre(t.EnroqueNegras, o, t.TorreCortaNegras, t.TorreLargaNegras);
      if (r != t.EnroqueNegras) {
        t.Clave ^= TerminoNegras(t.EnroqueNegras) ^ TerminoNegras(r);
        t.EnroqueNegras = r;
      }
      break;
    default:
      break;
  }
}

// Ordinary move, capture or double step. Capturing a rook on its castling square leaves
// the captured side's rights alone: the castling generator then finds no rook there.
static inline void MoverNormal(int32_t jugada) {
  TipoTablero &t = TableroGlobal;
  const int o = Origen(jugada), d = Destino(jugada), cap = Capturada(jugada);
  CambiarRey(jugada);
  const int p = t.Casillas[o];
  t.Clave ^= Z(p, o) ^ Z(p, d);
  if (cap != Ninguna) {
    if ((cap >= PeonBlanco && cap <= DamaBlanca) || (cap >= PeonNegro && cap <= DamaNegra)) {
      t.Clave ^= Z(cap, d);
      CambiarCuenta(cap, -1);
    } else {
      Salir = 1;  // a king (or no piece) captured
    }
  }
  t.Casillas[d] = p;
  t.Casillas[o] = Vacia;
}

// King-square and castling-right changes of an ordinary move by the piece on its origin.
void HacerMovimientoRey(int32_t jugada) { CambiarRey(jugada); }

// Ordinary move, capture or double step (the normal maker of HacerMovimiento).
void HacerMovimientoNormal(int32_t jugada) { MoverNormal(jugada); }

// En-passant capture of the pawn on AlPaso (the pawn that made the double step).
static void CapturarAlPaso(int32_t jugada, int alPaso) {
  TipoTablero &t = TableroGlobal;
  const int o = Origen(jugada), d = Destino(jugada);
  const int p = t.Casillas[o];
  const int capturado = t.Casillas[alPaso];
  t.Casillas[alPaso] = Vacia;
  if (Pieza(jugada) <= ReyBlanco) Negras.Peones--; else Blancas.Peones--;
  t.Clave ^= Z(p, o) ^ Z(p, d);
  if (capturado >= 0 && capturado < 14) t.Clave ^= Z(capturado, alPaso);
  t.Casillas[d] = p;
  t.Casillas[o] = Vacia;
  t.AlPaso = 0;
}

// En-passant maker for the pawn standing on AlPaso when the move is made.
void HacerMovimientoAlPaso(int32_t jugada) { CapturarAlPaso(jugada, TableroGlobal.AlPaso); }

// Promotion, with or without capture: the pawn leaves, the new piece appears on Destino.
void HacerMovimientoCoronacion(int32_t jugada) {
  TipoTablero &t = TableroGlobal;
  const int o = Origen(jugada), d = Destino(jugada), cap = Capturada(jugada), r = Coronacion(jugada);
  const int p = t.Casillas[o];
  if (Pieza(jugada) <= ReyBlanco) Blancas.Peones--; else Negras.Peones--;
  if (cap != Ninguna) CambiarCuenta(cap, -1);
  if (EsPiezaCoronacion(r)) CambiarCuenta(r, +1); else Salir = 1;
  t.Clave ^= Z(p, o);
  if (cap != Ninguna && cap >= 0 && cap < 14) t.Clave ^= Z(cap, d);
  if (r >= 0 && r < 14) t.Clave ^= Z(r, d);
  t.Casillas[d] = r;
  t.Casillas[o] = Vacia;
}

// Castling: king and rook to their castled squares, the mover's rights to -1.
void HacerMovimientoEnroque(int32_t jugada) {
  TipoTablero &t = TableroGlobal;
  const int o = Origen(jugada), d = Destino(jugada);
  bool blanco;
  int torreDesde, torreHasta, reyHasta;
  if (TipoJuego.Ajedrez960 == 1) {
    const int rey = t.Casillas[o];
    if (rey != ReyBlanco && rey != ReyNegro) return;
    blanco = rey == ReyBlanco;
    const int base = blanco ? 56 : 0;
    const bool corto = o < d;
    torreDesde = corto ? (blanco ? t.TorreCortaBlancas : t.TorreCortaNegras)
                       : (blanco ? t.TorreLargaBlancas : t.TorreLargaNegras);
    torreHasta = base + (corto ? 5 : 3);
    reyHasta = base + (corto ? 6 : 2);
    if (t.Casillas[d] != (blanco ? TorreBlanca : TorreNegra)) {
      TipoJuego.Detener = 1;  // no castling rook: internal error, made all the same
      Salir = 1;
    }
  } else {
    blanco = Pieza(jugada) <= ReyBlanco;
    const int base = blanco ? 56 : 0;
    if (d == base + 6) { torreDesde = base + 7; torreHasta = base + 5; }
    else if (d == base + 2) { torreDesde = base; torreHasta = base + 3; }
    else { Salir = 1; return; }
    reyHasta = d;
  }
  const int rey = blanco ? ReyBlanco : ReyNegro;
  const int torre = blanco ? TorreBlanca : TorreNegra;
  t.Clave ^= Z(rey, o) ^ Z(torre, torreDesde) ^ Z(rey, reyHasta) ^ Z(torre, torreHasta);
  if (blanco) {
    t.Clave ^= TerminoBlancas(t.EnroqueBlancas) ^ TerminoBlancas(-1);
    t.EnroqueBlancas = -1;
    t.CasillaReyBlanco = reyHasta;
  } else {
    t.Clave ^= TerminoNegras(t.EnroqueNegras) ^ TerminoNegras(-1);
    t.EnroqueNegras = -1;
    t.CasillaReyNegro = reyHasta;
  }
  // Empty both origins before placing, so a king or rook already on the other's (or its
  // own) destination comes out right in Chess960.
  t.Casillas[torreDesde] = Vacia;
  t.Casillas[o] = Vacia;
  t.Casillas[torreHasta] = torre;
  t.Casillas[reyHasta] = rey;
}

// Steps 1 to 9 of making a move: everything but the legality test.
static inline void Mover(int32_t jugada) {
  TipoTablero &t = TableroGlobal;
  // 1., 2. Undo entry and the key before the move.
  TipoDeshacer &e = t.Deshacer[t.Ply];
  e.Clave = t.Clave;
  e.Jugada = jugada;
  e.CasillaReyBlanco = t.CasillaReyBlanco;
  e.CasillaReyNegro = t.CasillaReyNegro;
  e.EnroqueBlancas = t.EnroqueBlancas;
  e.EnroqueNegras = t.EnroqueNegras;
  e.AlPaso = t.AlPaso;
  e.Regla50 = t.Regla50;
  GuardarClave(t.Clave);

  // 3. En-passant term: the old one goes, a double step brings its own.
  const int alPaso = t.AlPaso;
  if (alPaso != 0) t.Clave ^= zobrist_Tablero[alPaso];
  const bool doble = (jugada & FlagPeonDoble) != 0;
  if (doble) {
    t.AlPaso = Destino(jugada);
    t.Clave ^= zobrist_Tablero[t.AlPaso];
  }

  // 4. Half-move clock.
  const int pieza = Pieza(jugada);
  if (pieza == PeonBlanco || pieza == PeonNegro || Capturada(jugada) != Ninguna) t.Regla50 = 0;
  else t.Regla50++;

  // 5. The maker for the kind of move.
  if (jugada & FlagEnroque) HacerMovimientoEnroque(jugada);
  else if ((jugada & FlagAlPaso) && !doble && alPaso != 0) CapturarAlPaso(jugada, alPaso);
  else if (Coronacion(jugada) != Ninguna) HacerMovimientoCoronacion(jugada);
  else MoverNormal(jugada);

  // 6. - 9.
  if (!doble) t.AlPaso = 0;
  t.Clave ^= zobrist_Tablero[ZOBRIST_TURNO];
  if (t.Ply <= MAX_PLY - 2) t.Ply++;
  t.Turno = 1 - t.Turno;

}

// Plays a generated move; with comprobarLegal = 1 returns 0 when it leaves the mover's
// king attacked, else 1. The move stays made either way and is taken back with
// DeshacerMovimiento. No allocation, no board copy: the undo entry holds what changes.
int HacerMovimiento(int32_t jugada, int comprobarLegal) {
  Mover(jugada);
  if (comprobarLegal != 1) return 1;
  if (Pieza(jugada) <= ReyBlanco) return 1 - CasillaAtacada<false>(TableroGlobal.CasillaReyBlanco);
  return 1 - CasillaAtacada<true>(TableroGlobal.CasillaReyNegro);
}

// After a move that did not move the king, by a side whose king at k was not attacked:
// 1 when the king is attacked now. Only the vacated origin o can open a line to it (the
// destination was empty or held an enemy piece and is now filled by the mover's own),
// so only the ray from k through o is walked, with the same edge rules as the full test.
template <bool AtacanBlancas> static inline int AtaqueDescubierto(int k, int o) {
  typedef Atacantes<AtacanBlancas> A;
  const int32_t *c = TableroGlobal.Casillas;
  const int rk = k >> 3, fk = k & 7, ro = o >> 3, fo = o & 7;
  if (ro == rk) {
    const int d = fo > fk ? 1 : -1, fin = d > 0 ? (k | 7) : (k & ~7);
    for (int t = k + d; d > 0 ? t <= fin : t >= fin; t += d) {
      int32_t p = c[t];
      if (p == Vacia) continue;
      return p == A::Torre || p == A::Dama;
    }
    return 0;
  }
  if (fo == fk) {
    const int d = ro > rk ? 8 : -8;
    for (int t = k + d; static_cast<unsigned>(t) < 64; t += d) {
      int32_t p = c[t];
      if (p == Vacia) continue;
      return p == A::Torre || p == A::Dama;
    }
    return 0;
  }
  if (ro - rk != fo - fk && ro - rk != fk - fo) return 0;
  const int32_t *color = TableroGlobal.ColorCasilla;
  const int32_t col = color[k];
  const int d = (ro > rk ? 8 : -8) + (fo > fk ? 1 : -1);
  for (int t = k + d; static_cast<unsigned>(t) < 64 && color[t] == col; t += d) {
    int32_t p = c[t];
    if (p == Vacia) continue;
    return p == A::Alfil || p == A::Dama;
  }
  return 0;
}

// Plays a generated move and returns 1 when it is legal, exactly as HacerMovimiento(jugada, 1),
// given enJaque: 1 when the mover's king was attacked before the move (or when unknown).
// Out of check, an ordinary move other than the king's can only expose the king along the
// line through its origin, so one ray replaces the full attack test.
int HacerMovimientoLegal(int32_t jugada, int enJaque) {
  const TipoTablero &t = TableroGlobal;
  Mover(jugada);
  const int pieza = Pieza(jugada);
  const bool blanco = pieza <= ReyBlanco;
  const int rey = blanco ? t.CasillaReyBlanco : t.CasillaReyNegro;
  if (!enJaque && pieza != ReyBlanco && pieza != ReyNegro && Origen(jugada) != rey &&
      !(jugada & (FlagAlPaso | FlagEnroque))) {
    return 1 - (blanco ? AtaqueDescubierto<false>(rey, Origen(jugada)) : AtaqueDescubierto<true>(rey, Origen(jugada)));
  }
  return 1 - (blanco ? CasillaAtacada<false>(rey) : CasillaAtacada<true>(rey));
}

// Takes back the move recorded at Deshacer[Ply - 1]: pieces and counts from the move
// word, everything else from the undo entry.
void DeshacerMovimiento() {
  TipoTablero &t = TableroGlobal;
  const TipoDeshacer &e = t.Deshacer[t.Ply - 1];
  const int32_t jugada = e.Jugada;
  const int o = Origen(jugada), d = Destino(jugada), p = Pieza(jugada);
  const int cap = Capturada(jugada), r = Coronacion(jugada);
  const bool negro = p > ReyBlanco;
  int32_t *c = t.Casillas;

  // 1., 2. Pieces back to their squares.
  if (jugada & FlagEnroque) {
    const int base = negro ? 0 : 56;
    const int torre = negro ? TorreNegra : TorreBlanca;
    if (TipoJuego.Ajedrez960 == 1) {
      if (o >= d) {
        c[base + 2] = c[base + 3] = Vacia;
        c[o] = p;
        c[negro ? t.TorreLargaNegras : t.TorreLargaBlancas] = torre;
      } else {
        c[base + 6] = c[base + 5] = Vacia;
        c[o] = p;
        c[negro ? t.TorreCortaNegras : t.TorreCortaBlancas] = torre;
      }
    } else {
      if (d == base + 2) { c[base] = c[base + 3]; c[base + 3] = Vacia; }
      else if (d == base + 6) { c[base + 7] = c[base + 5]; c[base + 5] = Vacia; }
      else Salir = 1;
      c[o] = c[d];
      c[d] = Vacia;
    }
  } else {
    c[o] = c[d];
    c[d] = Vacia;
  }

  // 3. The captured piece (the en-passant pawn stands beside the destination).
  if ((jugada & FlagAlPaso) && e.AlPaso != 0) {
    if (negro) { c[e.AlPaso] = PeonBlanco; Blancas.Peones++; }
    else { c[e.AlPaso] = PeonNegro; Negras.Peones++; }
  } else if (cap != Ninguna) {
    c[d] = cap;
    CambiarCuenta(cap, +1);
  }

  // 4. A promotion turns back into the pawn.
  if (r != Ninguna) {
    c[o] = negro ? PeonNegro : PeonBlanco;
    if (negro) Negras.Peones++; else Blancas.Peones++;
    if (EsPiezaCoronacion(r)) CambiarCuenta(r, -1); else Salir = 1;
  }

  // 5. The rest from the undo entry.
  t.NumeroClaves--;
  t.Ply--;
  t.Turno = 1 - t.Turno;
  t.Clave = e.Clave;
  t.CasillaReyBlanco = e.CasillaReyBlanco;
  t.CasillaReyNegro = e.CasillaReyNegro;
  t.EnroqueBlancas = e.EnroqueBlancas;
  t.EnroqueNegras = e.EnroqueNegras;
  t.AlPaso = e.AlPaso;
  t.Regla50 = e.Regla50;
}

// Passes the turn (null-move pruning); the key after the pass goes into the history.
void HacerMovimientoNull() {
  TipoTablero &t = TableroGlobal;
  TipoDeshacer &e = t.Deshacer[t.Ply];
  e.Clave = t.Clave;
  e.Jugada = 0;
  e.CasillaReyBlanco = t.CasillaReyBlanco;
  e.CasillaReyNegro = t.CasillaReyNegro;
  e.EnroqueBlancas = t.EnroqueBlancas;
  e.EnroqueNegras = t.EnroqueNegras;
  e.AlPaso = t.AlPaso;
  e.Regla50 = t.Regla50;
  t.Clave ^= zobrist_Tablero[ZOBRIST_TURNO];
  if (t.AlPaso != 0) {
    t.Clave ^= zobrist_Tablero[t.AlPaso];
    t.AlPaso = 0;
  }
  t.Regla50++;
  t.Turno = 1 - t.Turno;
  // Ply stops at 63 as for a real move, so the undo stack is never written past its end.
  if (t.Ply <= MAX_PLY - 2) t.Ply++;
  GuardarClave(t.Clave);
}

// Takes back the pass made by HacerMovimientoNull.
void DeshacerMovimientoNull() {
  TipoTablero &t = TableroGlobal;
  t.NumeroClaves--;
  t.Turno = 1 - t.Turno;
  t.Ply--;
  const TipoDeshacer &e = t.Deshacer[t.Ply];
  t.Clave = e.Clave;
  t.CasillaReyBlanco = e.CasillaReyBlanco;
  t.CasillaReyNegro = e.CasillaReyNegro;
  t.EnroqueBlancas = e.EnroqueBlancas;
  t.EnroqueNegras = e.EnroqueNegras;
  t.AlPaso = e.AlPaso;
  t.Regla50 = e.Regla50;
}
