// Board-private: the move words of the generators and the castling add operation.
// An add operation writes the word at *fin and advances fin; Orden is left as it was.
#pragma once

#include "board/board.h"

// Captured-piece field of a destination code: 15 (Ninguna) for an empty square.
static inline int32_t CampoCapturada(int32_t codigo) {
  return codigo == Vacia ? Ninguna : codigo;
}

// Ordinary move or capture to hasta, whose code (read by the generator) is destino:
// base = piece << 14 | from.
static inline int32_t PalabraJugada(int32_t base, int hasta, int32_t destino) {
  return MASCARA_CORONACION | CampoCapturada(destino) << 18 | hasta << 7 | base;
}

// Pawn double step from base = pawn << 14 | from to hasta.
static inline int32_t PalabraPeonDoble(int32_t base, int hasta) { return 0xbfc0000 | hasta << 7 | base; }

// En-passant capture by the pawn pieza from desde to the empty square hasta.
static inline int32_t PalabraAlPaso(int32_t pieza, int desde, int hasta) {
  return 0x7fc0000 | pieza << 14 | hasta << 7 | desde;
}

// Castling by the king pieza (king square to king destination, or to the rook square
// in Chess960).
static inline int32_t PalabraEnroque(int32_t pieza, int desde, int hasta) {
  return 0x13fc0000 | pieza << 14 | hasta << 7 | desde;
}

// The four promotions from desde to hasta, queen, rook, bishop, knight, handed to
// anadir; quiet ones dropped in mode 2.
template <class F> static inline void Coronaciones(int desde, int hasta, int modo, F anadir) {
  const int32_t *c = TableroGlobal.Casillas;
  int32_t destino = c[hasta];
  if (modo == 2 && destino == Vacia) return;
  int32_t pieza = c[desde];
  int32_t base = CampoCapturada(destino) << 18 | pieza << 14 | hasta << 7 | desde;
  int32_t dama = pieza <= ReyBlanco ? DamaBlanca : DamaNegra;
  for (int i = 0; i < 4; i++) anadir(base | (dama - i) << 22);
}

// Castling; not in mode 2.
static inline void AnadirEnroque(int desde, int hasta, int modo, TipoMovimiento *&fin) {
  if (modo == 2) return;
  (fin++)->Jugada = PalabraEnroque(TableroGlobal.Casillas[desde], desde, hasta);
}
