// Board-private: the attack test over Casillas, one instance per attacking colour,
// inlined into make/unmake and the castling generator.
#pragma once

#include "board/board.h"

// Attacker codes of one colour: white pieces for Blanco = true, black otherwise.
template <bool Blanco> struct Atacantes {
  static constexpr int32_t Peon = Blanco ? PeonBlanco : PeonNegro;
  static constexpr int32_t Caballo = Blanco ? CaballoBlanco : CaballoNegro;
  static constexpr int32_t Alfil = Blanco ? AlfilBlanco : AlfilNegro;
  static constexpr int32_t Torre = Blanco ? TorreBlanca : TorreNegra;
  static constexpr int32_t Dama = Blanco ? DamaBlanca : DamaNegra;
  static constexpr int32_t Rey = Blanco ? ReyBlanco : ReyNegro;
};

// 1 when a piece of the attacking colour (white when Blanco) attacks square s.
// Edge wrap is caught by square colours: a diagonal step keeps the colour of s, an
// orthogonal one-square step or a knight jump changes it; a wrapped step breaks that.
template <bool Blanco> static inline int CasillaAtacada(int s) {
  typedef Atacantes<Blanco> A;
  const int32_t *c = TableroGlobal.Casillas;
  const int32_t *color = TableroGlobal.ColorCasilla;
  const int32_t col = color[s];

  // 1. Pawns: a black pawn on t attacks t + 7 and t + 9, a white one t - 7 and t - 9.
  if (Blanco) {
    if (s < 57 && c[s + 7] == A::Peon && color[s + 7] == col) return 1;
    if (s < 55 && c[s + 9] == A::Peon && color[s + 9] == col) return 1;
  } else {
    if (s > 6 && c[s - 7] == A::Peon && color[s - 7] == col) return 1;
    if (s > 8 && c[s - 9] == A::Peon && color[s - 9] == col) return 1;
  }

  // 2. Knights.
  static constexpr int saltos[8] = {10, -6, 6, -10, 17, 15, -15, -17};
#pragma GCC unroll 8
  for (int i = 0; i < 8; i++) {
    int t = s + saltos[i];
    if (static_cast<unsigned>(t) < 64 && c[t] == A::Caballo && color[t] != col) return 1;
  }

  // 3. Diagonal sliders: the walk stays on squares of the colour of s.
  static constexpr int diagonales[4] = {9, 7, -7, -9};
#pragma GCC unroll 4
  for (int i = 0; i < 4; i++) {
    int d = diagonales[i];
    for (int t = s + d; static_cast<unsigned>(t) < 64 && color[t] == col; t += d) {
      int32_t p = c[t];
      if (p == Vacia) continue;
      if (p == A::Alfil || p == A::Dama) return 1;
      break;
    }
  }

  // 4. Straight sliders: along the file, then along the rank within s & ~7 .. s | 7.
  for (int t = s + 8; t < 64; t += 8) {
    int32_t p = c[t];
    if (p == Vacia) continue;
    if (p == A::Torre || p == A::Dama) return 1;
    break;
  }
  for (int t = s - 8; t >= 0; t -= 8) {
    int32_t p = c[t];
    if (p == Vacia) continue;
    if (p == A::Torre || p == A::Dama) return 1;
    break;
  }
  for (int t = s - 1, fin = s & ~7; t >= fin; t--) {
    int32_t p = c[t];
    if (p == Vacia) continue;
    if (p == A::Torre || p == A::Dama) return 1;
    break;
  }
  for (int t = s + 1, fin = s | 7; t <= fin; t++) {
    int32_t p = c[t];
    if (p == Vacia) continue;
    if (p == A::Torre || p == A::Dama) return 1;
    break;
  }

  // 5. King.
  if (s < 56 && c[s + 8] == A::Rey) return 1;
  if (s > 7 && c[s - 8] == A::Rey) return 1;
  if (s < 63 && c[s + 1] == A::Rey && color[s + 1] != col) return 1;
  if (s > 0 && c[s - 1] == A::Rey && color[s - 1] != col) return 1;
  if (s < 57 && c[s + 7] == A::Rey && color[s + 7] == col) return 1;
  if (s > 6 && c[s - 7] == A::Rey && color[s - 7] == col) return 1;
  if (s < 55 && c[s + 9] == A::Rey && color[s + 9] == col) return 1;
  if (s > 8 && c[s - 9] == A::Rey && color[s - 9] == col) return 1;
  return 0;
}
