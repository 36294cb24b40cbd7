// Move ordering: the score bands and best-first selection with losing captures sent last.
#include <gtest/gtest.h>

#include <vector>

#include "core_position.h"

namespace {

int32_t Palabra(int desde, int hasta, int pieza, int capturada = Ninguna, int coronacion = Ninguna,
                int32_t flags = 0) {
  return flags | (coronacion << 22) | (capturada << 18) | (pieza << 14) | (hasta << 7) | desde;
}

class Orden : public ::testing::Test {
 protected:
  void SetUp() override {
    HistoricoIniciar();
    for (auto &d : TableroGlobal.Deshacer) d.Jugada = 0;
    TableroGlobal.Ply = 3;
  }
};

TEST_F(Orden, ScoreBands) {
  const int32_t killer = Palabra(1, 2, CaballoBlanco);
  const int32_t killerMate = Palabra(3, 4, AlfilBlanco);
  const int32_t refutacion = Palabra(5, 6, TorreBlanca);
  const int32_t killerYRefutacion = Palabra(7, 8, TorreBlanca);
  const int32_t hash = Palabra(9, 10, DamaBlanca);
  const int32_t otra = Palabra(11, 12, DamaBlanca);
  Historico_Killer[3][0] = killer;
  Historico_Killer[3][1] = hash;  // a killer that is also the hash move
  Historico_Killer[4][0] = otra;  // another ply's killer does not count here
  Historico_Killer_Mate[3][0] = killerMate;
  Historico_Killer[3][1] = killerYRefutacion;
  Historico_Killer_Mate[3][1] = hash;
  const int32_t previa = Palabra(50, 40, PeonNegro);
  TableroGlobal.Deshacer[2].Jugada = previa;
  HistoricoRefutacion[1][50][40] = refutacion;
  Historico[1][2] = 30;
  Historico[11][12] = -10;
  Max_Historico = 60;
  Min_Historico = -20;

  const struct { int32_t jugada; int orden; } casos[] = {
      {hash, 4000000},
      {killerMate, 2000000},
      {killer, 1000000 + 51},
      {killerYRefutacion, 1000000},
      {refutacion, 500000},
      {otra, -51},
      {Palabra(52, 43, PeonBlanco, DamaNegra), 3000000 + 319},       // pawn takes queen
      {Palabra(60, 52, ReyBlanco, PeonNegro), 3000000 + 58},         // king takes pawn
      {Palabra(42, 25, CaballoBlanco, TorreNegra), 3000000 + 254},   // knight takes rook
      {Palabra(9, 1, PeonBlanco, Ninguna, DamaBlanca), 3500000 + 63},
      {Palabra(9, 1, PeonBlanco, Ninguna, CaballoBlanco), 3000000 + 63},
      {Palabra(9, 0, PeonBlanco, TorreNegra, DamaBlanca), 3500000 + 63},  // capture-promotion
      {Palabra(49, 57, PeonNegro, Ninguna, DamaNegra), 3500000 + 63},
      {Palabra(28, 19, PeonBlanco, Ninguna, Ninguna, FlagAlPaso), 3000000 + 63},
      {Palabra(19, 28, AlfilNegro, PeonBlanco), 3000000 + 64 - 3},
  };
  const int n = sizeof casos / sizeof casos[0];
  TipoMovimiento lista[n + 1];
  for (int i = 0; i < n; i++) lista[i] = {casos[i].jugada, 12345};
  lista[n] = {0, 0};
  OrdenarMovimientosTodos(n, hash, lista);
  for (int i = 0; i < n; i++) EXPECT_EQ(lista[i].Orden, casos[i].orden) << "case " << i;
  EXPECT_EQ(lista[n].Orden, -4000000);
  EXPECT_EQ(lista[0].Jugada, hash);  // scoring moves nothing

  // No hash move (0 matches nothing): the hash move scores by its own kind.
  OrdenarMovimientosTodos(n, 0, lista);
  EXPECT_EQ(lista[0].Orden, 2000000);
  // A killer that is also the refutation scores as a killer; the old refutation is quiet.
  HistoricoRefutacion[1][50][40] = killerYRefutacion;
  OrdenarMovimientosTodos(n, hash, lista);
  EXPECT_EQ(lista[3].Orden, 1000000);
  EXPECT_EQ(lista[4].Orden, 0);
}

TEST_F(Orden, EmptyListGetsOnlyTheEndMarker) {
  TipoMovimiento lista[1] = {{0, 7}};
  OrdenarMovimientosTodos(0, 0, lista);
  EXPECT_EQ(lista[0].Orden, -4000000);
}

// The knight capture wins material and comes first; the rook and queen captures of
// defended pawns are negated and go behind the quiet moves, the queen's (smaller MVV/LVA)
// first among them.
TEST_F(Orden, LosingCapturesGoLastInReverseOrder) {
  PonerPosicion("4k3/8/2p1p3/1p1p3n/6P1/8/3Q4/1R2K3 w - - 0 1");
  TableroGlobal.Ply = 3;
  const char *movimientos[] = {"d2d5", "e1f1", "b1b5", "g4h5", "d2d3"};
  TipoMovimiento lista[6];
  for (int i = 0; i < 5; i++) lista[i] = {PalabraDe(movimientos[i]), 0};
  OrdenarMovimientosTodos(5, 0, lista);
  EXPECT_EQ(lista[0].Orden, 3000059);
  EXPECT_EQ(lista[2].Orden, 3000060);
  EXPECT_EQ(lista[3].Orden, 3000127);

  for (int pos = 0; pos < 5; pos++) {
    OrdenaMovimiento(pos, 5, lista);
    const int s = lista[pos].Orden;
    if (s >= 3000001 && s <= 3999999) {
      EXPECT_GE(See(lista[pos].Jugada, TableroGlobal.Turno), 0);
    }
  }
  EXPECT_EQ(lista[0].Jugada, PalabraDe("g4h5"));
  EXPECT_TRUE(MovimientoTranquilo(lista[1].Jugada));
  EXPECT_TRUE(MovimientoTranquilo(lista[2].Jugada));
  EXPECT_EQ(lista[3].Jugada, PalabraDe("d2d5"));
  EXPECT_EQ(lista[3].Orden, -3000059);
  EXPECT_EQ(lista[4].Jugada, PalabraDe("b1b5"));
  EXPECT_EQ(lista[4].Orden, -3000060);
  EXPECT_EQ(lista[5].Orden, -4000000);
}

// A queen promotion comes before every capture; an under-promotion ties with a pawn
// taking a pawn and the earlier slot wins.
TEST_F(Orden, PromotionsAndTies) {
  PonerPosicion("4k3/1P6/8/3p4/4P3/8/8/4K3 w - - 0 1");
  TableroGlobal.Ply = 3;
  const char *movimientos[] = {"b7b8n", "e4d5", "b7b8q"};
  TipoMovimiento lista[4];
  for (int i = 0; i < 3; i++) lista[i] = {PalabraDe(movimientos[i]), 0};
  OrdenarMovimientosTodos(3, 0, lista);
  EXPECT_EQ(lista[0].Orden, lista[1].Orden);
  for (int pos = 0; pos < 3; pos++) OrdenaMovimiento(pos, 3, lista);
  EXPECT_EQ(lista[0].Jugada, PalabraDe("b7b8q"));
  EXPECT_EQ(lista[1].Jugada, PalabraDe("e4d5"));  // slot 1 before the knight promotion now in slot 2
  EXPECT_EQ(lista[2].Jugada, PalabraDe("b7b8n"));
  EXPECT_EQ(lista[2].Orden, 3000063);          // exchange value 0: not negated
}

// The exchange verdict read from the ordering score agrees with the exchange evaluation,
// with the move not made and made, for every move the selection brings to the front, in
// positions of random games (full lists and capture lists, with and without a hash move).
TEST_F(Orden, ExchangeVerdictFromTheScoreAgreesWithSee) {
  const char *inicios[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "1r2r1k1/2q2ppp/p1b5/1p1Bp3/4Q3/1P3N2/P4PPP/2RR2K1 b - - 0 1",
      "3r3r/2P2n2/k7/8/8/8/8/3R2K1 w - - 0 1",
  };
  uint32_t azar = 2024;
  int perdedoras = 0, probadas = 0;
  for (const char *fen : inicios) {
    for (int partida = 0; partida < 4; partida++) {
      PonerPosicion(fen);
      for (int ply = 0; ply < 40; ply++) {
        const std::vector<int32_t> legales = JugadasLegales();
        if (legales.empty()) break;
        for (int modo = 1; modo <= 2; modo++) {
          TipoMovimiento lista[MAX_JUGADAS + 1];
          const int n = GenerarMovimientos(modo, lista);
          OrdenarMovimientosTodos(n, ply % 3 == 0 ? legales[0] : 0, lista);
          for (int pos = 0; pos < n; pos++) {
            OrdenaMovimiento(pos, n, lista);
            const int32_t m = lista[pos].Jugada;
            const int turno = TableroGlobal.Turno;
            const int perdedora = See(m, turno) < 0;
            ASSERT_EQ(CambioPerdedor(lista[pos].Orden, m, turno), perdedora) << fen << " " << TextoCoordenadas(m);
            if (HacerMovimiento(m, 1) == 1 && !(m & (FlagAlPaso | FlagEnroque))) {
              ASSERT_EQ(See(m, TableroGlobal.Turno) < 0, perdedora) << fen << " made " << TextoCoordenadas(m);
            }
            DeshacerMovimiento();
            perdedoras += perdedora;
            probadas++;
          }
        }
        azar = azar * 1103515245u + 12345u;
        JugarTexto(TextoCoordenadas(legales[(azar >> 16) % legales.size()]));
      }
    }
  }
  EXPECT_GT(perdedoras, 50);  // losing exchanges were among the moves compared
  EXPECT_GT(probadas, 3000);
}

}  // namespace
