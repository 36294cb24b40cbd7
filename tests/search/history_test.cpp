// History counters, killers, mate killers and refutations: updates and the scaled value.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "core_position.h"

namespace {

// Quiet move words; the piece code only matters for the refutation index.
int32_t Tranquila(int desde, int hasta, int pieza = CaballoBlanco) {
  return 0x3c00000 | (Ninguna << 18) | (pieza << 14) | (hasta << 7) | desde;
}

class Historia : public ::testing::Test {
 protected:
  void SetUp() override {
    HistoricoIniciar();
    TableroGlobal.Ply = 0;
    for (auto &d : TableroGlobal.Deshacer) d.Jugada = 0;
  }
};

TEST_F(Historia, KillersKeepTwoMostRecent) {
  const int32_t m1 = Tranquila(1, 2), m2 = Tranquila(3, 4);
  int32_t lista[1];
  lista[0] = m1;
  HistoricoActualizar(3, 5, m1, 0, lista, 1);
  lista[0] = m2;
  HistoricoActualizar(3, 5, m2, 0, lista, 1);
  EXPECT_EQ(Historico_Killer[5][0], m2);
  EXPECT_EQ(Historico_Killer[5][1], m1);
  HistoricoActualizar(3, 5, m2, 0, lista, 1);  // already first: unchanged
  EXPECT_EQ(Historico_Killer[5][0], m2);
  EXPECT_EQ(Historico_Killer[5][1], m1);
  lista[0] = m1;
  HistoricoActualizar(3, 5, m1, 0, lista, 1);  // second moves up
  EXPECT_EQ(Historico_Killer[5][0], m1);
  EXPECT_EQ(Historico_Killer[5][1], m2);
  EXPECT_EQ(Historico_Killer[4][0], 0);
  EXPECT_EQ(MovimientoKiller(5, m2), 1);
  EXPECT_EQ(MovimientoKiller(6, m2), 0);
}

TEST_F(Historia, MateCutoffFillsMateKillersOnly) {
  const int32_t m = Tranquila(10, 20);
  int32_t lista[1] = {m};
  HistoricoActualizar(4, 2, m, 1, lista, 1);
  EXPECT_EQ(Historico_Killer_Mate[2][0], m);
  EXPECT_EQ(Historico_Killer[2][0], 0);
  EXPECT_EQ(HistoricoEsMovimientoKillerMate(2, m), 1);
  EXPECT_EQ(HistoricoEsMovimientoKiller(2, m), 0);
  EXPECT_EQ(MovimientoKiller(2, m), 1);
}

TEST_F(Historia, CutoffRewardsTheMoveAndPunishesTheOthersTried) {
  const int32_t q1 = Tranquila(1, 2), q2 = Tranquila(3, 4), q3 = Tranquila(5, 6);
  const int32_t lista[3] = {q1, q2, q3};
  HistoricoActualizar(6, 1, q3, 0, lista, 3);
  EXPECT_EQ(Historico[1][2], -36);
  EXPECT_EQ(Historico[3][4], -36);
  EXPECT_EQ(Historico[5][6], 36);
  EXPECT_EQ(Max_Historico, 36);
  EXPECT_EQ(Min_Historico, -36);
  // A black move with the same squares shares the counter.
  EXPECT_EQ(HistoricoValor(Tranquila(5, 6, CaballoNegro)), 101);
}

TEST_F(Historia, ValueScaledToPlusMinus101) {
  Max_Historico = 400;
  Min_Historico = -400;
  const struct { int contador, valor; } casos[] = {
      {400, 101}, {200, 51}, {3, 1}, {0, 0}, {-3, -1}, {-400, -101}, {-200, -51},
  };
  for (const auto &c : casos) {
    Historico[8][16] = c.contador;
    EXPECT_EQ(HistoricoValor(Tranquila(8, 16)), c.valor) << c.contador;
  }
  Max_Historico = 0;
  Historico[8][16] = 5;
  EXPECT_EQ(HistoricoValor(Tranquila(8, 16)), 0);
}

// Counters of a long search whose product with 100 leaves 32 bits still scale exactly.
TEST_F(Historia, LargeCountersScaleWithoutOverflow) {
  Max_Historico = 2000000000;
  Min_Historico = -2000000000;
  Historico[0][1] = 1000000000;
  EXPECT_EQ(HistoricoValor(Tranquila(0, 1)), 51);
  Historico[0][1] = -2000000000;
  EXPECT_EQ(HistoricoValor(Tranquila(0, 1)), -101);
  // A counter at the top of the range stays there instead of wrapping negative.
  Historico[2][3] = INT_MAX - 10;
  const int32_t m = Tranquila(2, 3);
  HistoricoActualizar(10, 1, m, 0, &m, 1);
  EXPECT_EQ(Historico[2][3], INT_MAX);
  EXPECT_EQ(HistoricoValor(m), 101);
}

// The scaled value equals counter * 100 / extreme (truncated, then +1 or -1) for extremes
// from 1 to the top of the range, powers of two among them, and counters up to each.
TEST_F(Historia, ScaledValueIsTheExactQuotient) {
  const int extremos[] = {1, 2, 3, 7, 64, 100, 101, 1000, 65536, 99991, 1 << 20, 21474836, INT_MAX};
  for (int e : extremos) {
    Max_Historico = e;
    Min_Historico = -e;
    const int contadores[] = {1, 2, e / 3, e / 2, e - 1, e, INT_MAX / 100, INT_MAX / 100 + 1};
    for (int c : contadores) {
      if (c < 1 || c > e) continue;
      Historico[8][16] = c;
      const int64_t esperado = static_cast<int64_t>(c) * 100 / e;
      EXPECT_EQ(HistoricoValor(Tranquila(8, 16)), esperado + 1) << c << " / " << e;
      Historico[8][16] = -c;
      EXPECT_EQ(HistoricoValor(Tranquila(8, 16)), -esperado - 1) << -c << " / " << -e;
    }
  }
  // And for random extremes of every size with random counters up to them.
  std::mt19937 rng(63);
  for (int k = 0; k < 200000; k++) {
    const int e = 1 + static_cast<int>(rng() % (rng() % 2 ? 1000u : static_cast<unsigned>(INT_MAX)));
    const int c = 1 + static_cast<int>(rng() % static_cast<unsigned>(e));
    Max_Historico = e;
    Min_Historico = -e;
    Historico[8][16] = k % 2 ? c : -c;
    const int esperado = static_cast<int>(static_cast<int64_t>(c) * 100 / e) + 1;
    ASSERT_EQ(HistoricoValor(Tranquila(8, 16)), k % 2 ? esperado : -esperado) << c << " / " << e;
  }
}

// A node with more quiet moves than its list holds: the search puts the cut-off move in
// the last slot, and the update reads that list and nothing past it.
TEST_F(Historia, FullListAsTheSearchLeavesIt) {
  struct {
    int32_t lista[MAX_TRANQUILOS];
    int32_t despues[8];
  } nodo;
  int cuenta = 0;
  for (int i = 0; i < MAX_TRANQUILOS; i++) AnotarTranquilo(nodo.lista, &cuenta, Tranquila(i % 64, (i / 64) + 40));
  for (int i = 0; i < 8; i++) nodo.despues[i] = Tranquila(i, 42);
  const int32_t corte = Tranquila(63, 62);  // found the list full, so not recorded
  ASSERT_EQ(AnotarTranquilo(nodo.lista, &cuenta, corte), 0);
  CompletarTranquilos(nodo.lista, &cuenta, corte);
  HistoricoActualizar(2, 1, corte, 0, nodo.lista, cuenta);
  EXPECT_EQ(Historico[0][40], -4);
  EXPECT_EQ(Historico[62][41], -4);  // slot 126, the last one kept
  EXPECT_EQ(Historico[63][41], 0);   // slot 127 made room for the cut-off move
  EXPECT_EQ(Historico[0][42], 0);    // past the list
  EXPECT_EQ(Historico[63][62], 4);   // the cut-off move earns its bonus
}

TEST_F(Historia, RefutationOfThePreviousMove) {
  const int32_t previaBlanca = Tranquila(CasillaDe("g1"), CasillaDe("f3"), CaballoBlanco);
  const int32_t previaNegra = Tranquila(CasillaDe("g1"), CasillaDe("f3"), CaballoNegro);
  const int32_t respuesta = Tranquila(CasillaDe("e7"), CasillaDe("e5"), PeonNegro);
  TableroGlobal.Deshacer[2].Jugada = previaBlanca;
  HistoricoActualizar(3, 3, respuesta, 0, &respuesta, 1);
  EXPECT_EQ(HistoricoRefutacion[2][CasillaDe("g1")][CasillaDe("f3")], respuesta);

  // Read back where the same previous move (either colour) led to the node.
  TableroGlobal.Ply = 4;
  TableroGlobal.Deshacer[3].Jugada = previaNegra;
  EXPECT_EQ(HistoricoMovimientoRefutacion(), respuesta);
  // Replies to the root moves get none, nor does the root, nor a node after a null move.
  TableroGlobal.Ply = 1;
  TableroGlobal.Deshacer[0].Jugada = previaBlanca;
  EXPECT_EQ(HistoricoMovimientoRefutacion(), 0);
  TableroGlobal.Ply = 0;
  EXPECT_EQ(HistoricoMovimientoRefutacion(), 0);
  TableroGlobal.Ply = 4;
  TableroGlobal.Deshacer[3].Jugada = 0;
  EXPECT_EQ(HistoricoMovimientoRefutacion(), 0);
  // At ply 0 an update records no refutation.
  HistoricoIniciar();
  HistoricoActualizar(3, 0, respuesta, 0, &respuesta, 1);
  EXPECT_EQ(HistoricoRefutacion[2][CasillaDe("g1")][CasillaDe("f3")], 0);
}

TEST(Tranquilo, ByMoveKind) {
  PonerPosicion("r3k3/1P6/8/3pP3/8/8/8/R3K2R w KQ d6 0 1");
  EXPECT_EQ(MovimientoTranquilo(PalabraDe("e1g1")), 1);  // castling
  EXPECT_EQ(MovimientoTranquilo(PalabraDe("a1a7")), 1);
  EXPECT_EQ(MovimientoTranquilo(PalabraDe("a1a8")), 0);  // capture
  EXPECT_EQ(MovimientoTranquilo(PalabraDe("e5d6")), 0);  // en passant
  EXPECT_EQ(MovimientoTranquilo(PalabraDe("b7b8q")), 0); // promotion
}

}  // namespace
