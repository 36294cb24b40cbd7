// Board-private: the attack test over the square maps, one instance per attacking colour,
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

// 1 when a piece of the attacking colour (white when Blanco) attacks square s: pawns,
// knights and the king by their maps, then each ray that holds one of the colour's sliders
// for it, which attacks when it is the ray's nearest piece.
template <bool Blanco> static inline int CasillaAtacada(int s) {
  typedef Atacantes<Blanco> A;
  const uint64_t *m = TableroGlobal.Mapas;
  const TipoGeometriaTablero &g = GeometriaTablero;
  if ((g.Peon[Blanco][s] & m[A::Peon]) | (g.Caballo[s] & m[A::Caballo]) | (g.Rey[s] & m[A::Rey])) return 1;
  const uint64_t diagonales = m[A::Alfil] | m[A::Dama], rectas = m[A::Torre] | m[A::Dama];
  if (!((g.Diagonales[s] & diagonales) | (g.Rectas[s] & rectas))) return 0;
  const uint64_t ocupadas = ~m[Vacia];
#pragma GCC unroll 8
  for (int d = 0; d < 8; d++) {
    const uint64_t deslizantes = d < 4 ? diagonales : rectas;
    if (!(g.Rayo[s][d] & deslizantes)) continue;
    if ((deslizantes >> PrimeraEnRayo(s, d, ocupadas)) & 1) return 1;
  }
  return 0;
}
