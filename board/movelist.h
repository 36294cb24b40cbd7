// Board-private: the move-word builders behind the add operations, inlined into the
// generators. Each writes the word at *fin and advances fin; Orden is left as it was.
#pragma once

#include "board/board.h"

// Captured-piece field of a destination code: 15 (Ninguna) for an empty square.
static inline int32_t CampoCapturada(int32_t codigo) {
  return codigo == Vacia ? Ninguna : codigo;
}

// Ordinary move or capture from the generators, which have read the destination code
// already: base = piece << 14 | from.
template <bool SoloCapturas>
static inline void AnadirJugada(int32_t base, int hasta, int32_t destino, TipoMovimiento *&fin) {
  if (SoloCapturas && destino == Vacia) return;
  fin->Jugada = MASCARA_CORONACION | CampoCapturada(destino) << 18 | hasta << 7 | base;
  fin++;
}

// Ordinary move or capture; in mode 2 nothing when the destination is empty.
static inline void AnadirNormal(int desde, int hasta, int modo, TipoMovimiento *&fin) {
  const int32_t *c = TableroGlobal.Casillas;
  int32_t destino = c[hasta];
  if (modo == 2 && destino == Vacia) return;
  fin->Jugada = MASCARA_CORONACION | CampoCapturada(destino) << 18 | c[desde] << 14 | hasta << 7 | desde;
  fin++;
}

// Four promotions, queen, rook, bishop, knight; quiet ones dropped in mode 2.
static inline void AnadirCoronacion(int desde, int hasta, int modo, TipoMovimiento *&fin) {
  const int32_t *c = TableroGlobal.Casillas;
  int32_t destino = c[hasta];
  if (modo == 2 && destino == Vacia) return;
  int32_t pieza = c[desde];
  int32_t base = CampoCapturada(destino) << 18 | pieza << 14 | hasta << 7 | desde;
  int32_t dama = pieza <= ReyBlanco ? DamaBlanca : DamaNegra;
  for (int i = 0; i < 4; i++) {
    fin->Jugada = base | (dama - i) << 22;
    fin++;
  }
}

// En-passant capture: always added, whatever the mode.
static inline void AnadirAlPaso(int desde, int hasta, TipoMovimiento *&fin) {
  fin->Jugada = 0x7fc0000 | TableroGlobal.Casillas[desde] << 14 | hasta << 7 | desde;
  fin++;
}

// Pawn double step; nothing in mode 2.
static inline void AnadirPeonDoble(int desde, int hasta, int modo, TipoMovimiento *&fin) {
  if (modo == 2) return;
  fin->Jugada = 0xbfc0000 | TableroGlobal.Casillas[desde] << 14 | hasta << 7 | desde;
  fin++;
}

// Castling (king square to king destination, or to the rook square in Chess960); not in mode 2.
static inline void AnadirEnroque(int desde, int hasta, int modo, TipoMovimiento *&fin) {
  if (modo == 2) return;
  fin->Jugada = 0x13fc0000 | TableroGlobal.Casillas[desde] << 14 | hasta << 7 | desde;
  fin++;
}
