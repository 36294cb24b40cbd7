// Pseudo-legal move generation in a fixed order: a square scan (h1..a8 for white,
// a8..h1 for black), per-piece rays over Casillas, castling in both rule sets.
// Writes only the caller's list and IndiceMovimiento (Salir on impossible codes).
#include "board/attack.h"
#include "board/movelist.h"

// A white piece may enter codes above 6 (empty or black), a black piece codes below 8.
template <bool Blanco> static inline bool Entrable(int32_t codigo) {
  return Blanco ? codigo > ReyBlanco : codigo < PeonNegro;
}

// Pawn of the side to move on s: en passant, captures, push, double step; promotions
// on the last rank. A pawn already on its own last rank (bad FEN) generates nothing.
template <bool Blanco> static inline void GenerarPeon(int s, int modo, TipoMovimiento *&fin) {
  const TipoTablero &t = TableroGlobal;
  const int32_t *c = t.Casillas;
  const int32_t *color = t.ColorCasilla;
  const int32_t col = color[s];
  if (Blanco) {
    if (s <= 7) return;
    // 1. En passant (at most one side applies).
    if (t.AlPaso != 0) {
      if (t.AlPaso == s + 1 && color[s - 7] == col) AnadirAlPaso(s, s - 7, fin);
      else if (t.AlPaso == s - 1 && color[s - 9] == col) AnadirAlPaso(s, s - 9, fin);
    }
    bool corona = s <= 15;
    // 2., 3. Captures to s - 7, then s - 9.
    if (color[s - 7] == col && c[s - 7] >= PeonNegro) {
      if (corona) AnadirCoronacion(s, s - 7, modo, fin); else AnadirNormal(s, s - 7, modo, fin);
    }
    if (s >= 9 && color[s - 9] == col && c[s - 9] >= PeonNegro) {
      if (corona) AnadirCoronacion(s, s - 9, modo, fin); else AnadirNormal(s, s - 9, modo, fin);
    }
    // 4., 5. Push and double step.
    if (c[s - 8] == Vacia) {
      if (corona) AnadirCoronacion(s, s - 8, modo, fin); else AnadirNormal(s, s - 8, modo, fin);
      if (s >= 48 && c[s - 16] == Vacia) AnadirPeonDoble(s, s - 16, modo, fin);
    }
  } else {
    if (s >= 56) return;
    if (t.AlPaso != 0) {
      if (t.AlPaso == s - 1 && color[s + 7] == col) AnadirAlPaso(s, s + 7, fin);
      else if (t.AlPaso == s + 1 && color[s + 9] == col) AnadirAlPaso(s, s + 9, fin);
    }
    bool corona = s >= 48;
    if (color[s + 7] == col && c[s + 7] <= ReyBlanco) {
      if (corona) AnadirCoronacion(s, s + 7, modo, fin); else AnadirNormal(s, s + 7, modo, fin);
    }
    if (s <= 54 && color[s + 9] == col && c[s + 9] <= ReyBlanco) {
      if (corona) AnadirCoronacion(s, s + 9, modo, fin); else AnadirNormal(s, s + 9, modo, fin);
    }
    if (c[s + 8] == Vacia) {
      if (corona) AnadirCoronacion(s, s + 8, modo, fin); else AnadirNormal(s, s + 8, modo, fin);
      if (s <= 15 && c[s + 16] == Vacia) AnadirPeonDoble(s, s + 16, modo, fin);
    }
  }
}

// Knight on s: +10, -6, +6, -10, +17, +15, -15, -17, each landing on the other colour.
template <bool Blanco> static inline void GenerarCaballo(int s, int modo, TipoMovimiento *&fin) {
  const int32_t *c = TableroGlobal.Casillas;
  const int32_t *color = TableroGlobal.ColorCasilla;
  const int32_t col = color[s];
  static constexpr int saltos[8] = {10, -6, 6, -10, 17, 15, -15, -17};
  for (int i = 0; i < 8; i++) {
    int t = s + saltos[i];
    if (static_cast<unsigned>(t) < 64 && color[t] != col && Entrable<Blanco>(c[t]))
      AnadirNormal(s, t, modo, fin);
  }
}

// Bishop rays +9, +7, -7, -9 from s, staying on the colour of s.
template <bool Blanco> static inline void GenerarAlfil(int s, int modo, TipoMovimiento *&fin) {
  const int32_t *c = TableroGlobal.Casillas;
  const int32_t *color = TableroGlobal.ColorCasilla;
  const int32_t col = color[s];
  static constexpr int rayos[4] = {9, 7, -7, -9};
  for (int i = 0; i < 4; i++) {
    int d = rayos[i];
    for (int t = s + d; static_cast<unsigned>(t) < 64 && color[t] == col; t += d) {
      int32_t p = c[t];
      if (!Entrable<Blanco>(p)) break;
      AnadirNormal(s, t, modo, fin);
      if (p != Vacia) break;
    }
  }
}

// One straight ray step: adds the move unless the square holds an own piece;
// false when the ray ends here.
template <bool Blanco> static inline bool PasoRecto(int s, int t, int modo, TipoMovimiento *&fin) {
  int32_t p = TableroGlobal.Casillas[t];
  if (!Entrable<Blanco>(p)) return false;
  AnadirNormal(s, t, modo, fin);
  return p == Vacia;
}

// Rook rays +8, -8, then -1 to the a file and +1 to the h file of the rank of s.
template <bool Blanco> static inline void GenerarTorre(int s, int modo, TipoMovimiento *&fin) {
  for (int t = s + 8; t < 64 && PasoRecto<Blanco>(s, t, modo, fin); t += 8) {}
  for (int t = s - 8; t >= 0 && PasoRecto<Blanco>(s, t, modo, fin); t -= 8) {}
  for (int t = s - 1, a = s & ~7; t >= a && PasoRecto<Blanco>(s, t, modo, fin); t--) {}
  for (int t = s + 1, h = s | 7; t <= h && PasoRecto<Blanco>(s, t, modo, fin); t++) {}
}

// True when the rights value r holds the short (bit 1) or long (bit 2) right;
// -1 (has castled) holds none.
static inline bool TieneDerecho(int32_t r, int32_t bit) { return r > 0 && (r & bit); }

// Standard castling for the king on s: e1/e8 with the rook in its corner, the squares
// between empty, and the king's square and the one it crosses not attacked.
template <bool Blanco> static inline void EnroqueNormal(int s, int modo, TipoMovimiento *&fin) {
  const TipoTablero &t = TableroGlobal;
  const int32_t *c = t.Casillas;
  const int base = Blanco ? 56 : 0;  // a1 or a8
  const int32_t torre = Blanco ? TorreBlanca : TorreNegra;
  const int32_t derechos = Blanco ? t.EnroqueBlancas : t.EnroqueNegras;
  if (s != base + 4) return;
  if (TieneDerecho(derechos, 1) && c[base + 7] == torre && c[base + 5] == Vacia &&
      c[base + 6] == Vacia && !Jaque2(base + 4) && !Jaque2(base + 5))
    AnadirEnroque(s, base + 6, modo, fin);
  if (TieneDerecho(derechos, 2) && c[base] == torre && c[base + 3] == Vacia &&
      c[base + 2] == Vacia && c[base + 1] == Vacia && !Jaque2(base + 4) && !Jaque2(base + 3))
    AnadirEnroque(s, base + 2, modo, fin);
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
      if (c[cc] == Vacia && c[d] == Vacia && !Jaque2(b) && !Jaque2(cc)) AnadirEnroque(k, larga, modo, fin);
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

// King on s: castling first (short, then long), then +8, -8, +1, -1, +9, -9, +7, -7.
// Whether a destination is attacked is left to the legality test.
template <bool Blanco> static inline void GenerarRey(int s, int modo, TipoMovimiento *&fin) {
  const int32_t *c = TableroGlobal.Casillas;
  const int32_t *color = TableroGlobal.ColorCasilla;
  const int32_t col = color[s];
  if (modo != 2) {
    if (TipoJuego.Ajedrez960 == 1) Enroque960<Blanco>(s, modo, fin);
    else EnroqueNormal<Blanco>(s, modo, fin);
  }
  if (s < 56 && Entrable<Blanco>(c[s + 8])) AnadirNormal(s, s + 8, modo, fin);
  if (s > 7 && Entrable<Blanco>(c[s - 8])) AnadirNormal(s, s - 8, modo, fin);
  if (s < 63 && color[s + 1] != col && Entrable<Blanco>(c[s + 1])) AnadirNormal(s, s + 1, modo, fin);
  if (s > 0 && color[s - 1] != col && Entrable<Blanco>(c[s - 1])) AnadirNormal(s, s - 1, modo, fin);
  if (s < 55 && color[s + 9] == col && Entrable<Blanco>(c[s + 9])) AnadirNormal(s, s + 9, modo, fin);
  if (s > 8 && color[s - 9] == col && Entrable<Blanco>(c[s - 9])) AnadirNormal(s, s - 9, modo, fin);
  if (s < 57 && color[s + 7] == col && Entrable<Blanco>(c[s + 7])) AnadirNormal(s, s + 7, modo, fin);
  if (s > 6 && color[s - 7] == col && Entrable<Blanco>(c[s - 7])) AnadirNormal(s, s - 7, modo, fin);
}

// Scan for one colour: white from h1 (63) down to a8, black from a8 up to h1.
template <bool Blanco> static inline void GenerarBando(int modo, TipoMovimiento *&fin) {
  const int32_t *c = TableroGlobal.Casillas;
  for (int i = 0; i < 64; i++) {
    int s = Blanco ? 63 - i : i;
    int32_t p = c[s];
    if (Blanco ? p > ReyBlanco : p <= Vacia) continue;
    switch (Blanco ? p : p - 7) {
      case PeonBlanco:    GenerarPeon<Blanco>(s, modo, fin); break;
      case CaballoBlanco: GenerarCaballo<Blanco>(s, modo, fin); break;
      case AlfilBlanco:   GenerarAlfil<Blanco>(s, modo, fin); break;
      case TorreBlanca:   GenerarTorre<Blanco>(s, modo, fin); break;
      case DamaBlanca:    GenerarTorre<Blanco>(s, modo, fin); GenerarAlfil<Blanco>(s, modo, fin); break;
      case ReyBlanco:     GenerarRey<Blanco>(s, modo, fin); break;
      default:            Salir = 1; break;  // a code no piece has
    }
  }
}

// Fills lista with the pseudo-legal moves of the side to move (mode 2: captures only)
// and returns their number; legality is settled when each move is made.
int GenerarMovimientos(int modo, TipoMovimiento *lista) {
  TipoMovimiento *fin = lista;
  if (TableroGlobal.Turno == 1) GenerarBando<true>(modo, fin);
  else if (TableroGlobal.Turno == 0) GenerarBando<false>(modo, fin);
  else Salir = 1;
  IndiceMovimiento = static_cast<int>(fin - lista);
  return IndiceMovimiento;
}

// Runs one piece generator of the side to move, appending at IndiceMovimiento.
template <void (*GenBlanco)(int, int, TipoMovimiento *&), void (*GenNegro)(int, int, TipoMovimiento *&)>
static void GenerarPieza(int s, int modo, TipoMovimiento *lista) {
  TipoMovimiento *fin = lista + IndiceMovimiento;
  if (TableroGlobal.Turno == 1) GenBlanco(s, modo, fin);
  else if (TableroGlobal.Turno == 0) GenNegro(s, modo, fin);
  else Salir = 1;
  IndiceMovimiento = static_cast<int>(fin - lista);
}

// Appends the moves of the pawn on s for the side to move.
void ObtenerMovimientoPeon(int s, int modo, TipoMovimiento *lista) {
  GenerarPieza<GenerarPeon<true>, GenerarPeon<false>>(s, modo, lista);
}

// Appends the moves of the knight on s for the side to move.
void ObtenerMovimientoCaballo(int s, int modo, TipoMovimiento *lista) {
  GenerarPieza<GenerarCaballo<true>, GenerarCaballo<false>>(s, modo, lista);
}

// Appends the diagonal moves from s (bishop, or the queen's second half).
void ObtenerMovimientoAlfil(int s, int modo, TipoMovimiento *lista) {
  GenerarPieza<GenerarAlfil<true>, GenerarAlfil<false>>(s, modo, lista);
}

// Appends the straight moves from s (rook, or the queen's first half).
void ObtenerMovimientoTorre(int s, int modo, TipoMovimiento *lista) {
  GenerarPieza<GenerarTorre<true>, GenerarTorre<false>>(s, modo, lista);
}

// Appends the castling moves and the steps of the king on s.
void ObtenerMovimientoRey(int s, int modo, TipoMovimiento *lista) {
  GenerarPieza<GenerarRey<true>, GenerarRey<false>>(s, modo, lista);
}
