// Pseudo-legal move generation into lists: castling in both rule sets, and the entry
// points over the generators of movegen.h. Writes only the caller's list (Salir on
// impossible codes).
#include <cstdint>

#include "board/movegen.h"

// True when the rights value r holds the short (bit 1) or long (bit 2) right;
// -1 (has castled) holds none.
static inline bool TieneDerecho(int32_t r, int32_t bit) { return r > 0 && (r & bit); }

// Standard castling for the king on s: e1/e8 with the rook in its corner, the squares
// between empty, and the king's square and the one it crosses not attacked by the side
// not to move.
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
template <bool Blanco> __attribute__((noinline)) TipoMovimiento *GenerarEnroques(int s, TipoMovimiento *fin) {
  if (TipoJuego.Ajedrez960 == 1) Enroque960<Blanco>(s, 1, fin);
  else EnroqueNormal<Blanco>(s, 1, fin);
  return fin;
}
template TipoMovimiento *GenerarEnroques<true>(int s, TipoMovimiento *fin);
template TipoMovimiento *GenerarEnroques<false>(int s, TipoMovimiento *fin);

// Scan for one colour into a list; returns the new end.
template <bool Blanco, bool SoloCapturas> static inline TipoMovimiento *GenerarLista(TipoMovimiento *fin) {
  SalidaLista salida{fin};
  GenerarBando<Blanco, SoloCapturas>(salida);
  return salida.fin;
}

// Fills lista with the pseudo-legal moves of the side to move (mode 2: captures only)
// and returns their number; legality is settled when each move is made.
int GenerarMovimientos(int modo, TipoMovimiento *lista) {
  TipoMovimiento *fin = lista;
  const int turno = TableroGlobal.Turno;
  if (turno == 1) fin = modo == 2 ? GenerarLista<true, true>(fin) : GenerarLista<true, false>(fin);
  else if (turno == 0) fin = modo == 2 ? GenerarLista<false, true>(fin) : GenerarLista<false, false>(fin);
  else Salir = 1;
  return static_cast<int>(fin - lista);
}

// All moves of a side known at compile time (GenerarMovimientos(1, ...) for that side).
template <bool Blanco> int GenerarMovimientosBando(TipoMovimiento *lista) {
  return static_cast<int>(GenerarLista<Blanco, false>(lista) - lista);
}
template int GenerarMovimientosBando<true>(TipoMovimiento *lista);
template int GenerarMovimientosBando<false>(TipoMovimiento *lista);
