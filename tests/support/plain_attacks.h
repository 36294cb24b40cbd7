// The attack test written out plainly for the reference code of the tests: outward from
// the square, step by step over a copy of Casillas, with square colours for the edges.
#pragma once

#include "board/board.h"

// 1 when a piece of the side (1 white) attacks s on the board c with square colours color.
inline bool AtacadaPlana(const int32_t *c, const int32_t *color, int s, int blancas) {
  auto dentro = [](int p) { return p >= 0 && p < 64; };
  const int d = blancas ? 0 : 7;
  const int peon = PeonBlanco + d, caballo = CaballoBlanco + d, alfil = AlfilBlanco + d;
  const int torre = TorreBlanca + d, dama = DamaBlanca + d, rey = ReyBlanco + d;
  // A white pawn attacking s stands on s + 7 or s + 9, a black one on s - 7 or s - 9.
  for (int o : {7, 9}) {
    const int p = blancas ? s + o : s - o;
    if (dentro(p) && color[p] == color[s] && c[p] == peon) return true;
  }
  for (int o : {-17, -15, -10, -6, 6, 10, 15, 17})
    if (dentro(s + o) && color[s + o] != color[s] && c[s + o] == caballo) return true;
  // Diagonal steps keep the square colour, orthogonal ones change it.
  for (int o : {-9, -7, 7, 9}) {
    if (dentro(s + o) && color[s + o] == color[s] && c[s + o] == rey) return true;
    for (int p = s + o; dentro(p) && color[p] == color[s]; p += o) {
      if (c[p] == alfil || c[p] == dama) return true;
      if (c[p] != Vacia) break;
    }
  }
  for (int o : {-8, -1, 1, 8}) {
    if (dentro(s + o) && color[s + o] != color[s] && c[s + o] == rey) return true;
    for (int q = s, p = s + o; dentro(p) && color[p] != color[q]; q = p, p += o) {
      if (c[p] == torre || c[p] == dama) return true;
      if (c[p] != Vacia) break;
    }
  }
  return false;
}
