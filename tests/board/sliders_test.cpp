// The bishop and rook attack lookup against a square-by-square walk, for every occupancy
// of every square's relevant squares, with the other squares all empty or all occupied.
#include <gtest/gtest.h>

#include "board/board.h"

namespace {

// Squares reached from s along the steps (df, dr) over ocupadas, blockers included.
uint64_t Caminar(int s, const int (*pasos)[2], uint64_t ocupadas) {
  uint64_t a = 0;
  for (int d = 0; d < 4; d++) {
    for (int f = (s & 7) + pasos[d][0], r = (s >> 3) + pasos[d][1]; f >= 0 && f < 8 && r >= 0 && r < 8;
         f += pasos[d][0], r += pasos[d][1]) {
      a |= uint64_t{1} << (r * 8 + f);
      if (ocupadas & (uint64_t{1} << (r * 8 + f))) break;
    }
  }
  return a;
}

const int kDiagonales[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
const int kRectas[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

TEST(AtaquesDeslizantes, EveryOccupancyGivesTheWalkedSetAndItsSize) {
  for (int tipo = 0; tipo < 2; tipo++) {
    for (int s = 0; s < 64; s++) {
      const uint64_t mascara = tipo ? Magias.Torre[s].Mascara : Magias.Alfil[s].Mascara;
      ASSERT_EQ(mascara & (uint64_t{1} << s), 0u);
      for (uint64_t fuera : {uint64_t{0}, ~mascara & ~(uint64_t{1} << s)}) {
        int fallos = 0;
        uint64_t sub = 0;
        do {
          const uint64_t ocupadas = sub | fuera;
          const int i = tipo ? IndiceTorre(s, ocupadas) : IndiceAlfil(s, ocupadas);
          const uint64_t esperado = Caminar(s, tipo ? kRectas : kDiagonales, ocupadas);
          if (AtaquesDeslizantes[i] != esperado ||
              CuentasDeslizantes[i] != __builtin_popcountll(esperado))
            fallos++;
          sub = (sub - mascara) & mascara;
        } while (sub);
        EXPECT_EQ(fallos, 0) << (tipo ? "rook" : "bishop") << " on square " << s
                             << (fuera ? ", other squares occupied" : "");
      }
    }
  }
}

}  // namespace
