// Quiescence search on small positions whose outcome is plain.
#include <gtest/gtest.h>

#include <cstring>

#include "core_position.h"
#include "eval/eval.h"

namespace {

// A position on the board, fresh table and history, no clock, no stop.
class Quiescencia : public ::testing::Test {
 protected:
  void Poner(const char *fen) {
    Salir = 0;
    CrearTransposicion(2);
    HistoricoIniciar();
    TipoJuego.Detener = 0;
    TipoJuego.ModoTiempo = 0;
    TipoJuego.Nodos = 1;  // away from the 1024-node input poll
    PonerPosicion(fen);
    std::memcpy(casillas_, TableroGlobal.Casillas, sizeof casillas_);
    clave_ = TableroGlobal.Clave;
  }
  // Nodes counted by the last search (the root counts one).
  uint64_t Nodos() const { return TipoJuego.Nodos - 1; }
  void TearDown() override {
    EXPECT_EQ(std::memcmp(casillas_, TableroGlobal.Casillas, sizeof casillas_), 0);
    EXPECT_EQ(clave_, TableroGlobal.Clave);
    EXPECT_EQ(TableroGlobal.Ply, 0);
    CrearTransposicion(16);
  }
  int casillas_[64];
  uint32_t clave_ = 0;
};

TEST_F(Quiescencia, HangingQueenIsWon) {
  Poner("4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1");
  const int parado = Evaluar();
  const int s = AlphaBetaQs(-VALOR_MATE, VALOR_MATE);
  EXPECT_GT(s, parado + 600);
  EXPECT_GT(s, 300);
}

TEST_F(Quiescencia, DefendedPawnNotTakenByQueen) {
  Poner("4k3/8/4p3/3p4/8/8/3Q4/4K3 w - - 0 1");
  const int parado = Evaluar();
  EXPECT_EQ(AlphaBetaQs(-VALOR_MATE, VALOR_MATE), parado);
  EXPECT_EQ(Nodos(), 1u);  // the losing capture was never searched
}

// A static evaluation from the table is the stand-pat value; when it is a mated score the
// exchange test is off and the losing queen capture is searched too.
TEST_F(Quiescencia, MatedStandPatPrunesNothing) {
  Poner("4k3/8/4p3/3p4/8/8/3Q4/4K3 w - - 0 1");
  AlmacenarPosicion(0, 0, -31950, 0, 0);  // no bound: only the evaluation is used
  const int s = AlphaBetaQs(-VALOR_MATE, VALOR_MATE);
  EXPECT_GT(Nodos(), 1u);
  EXPECT_GT(s, -31950);  // losing the queen still beats the mated stand pat
}

TEST_F(Quiescencia, PawnTakesDefendedQueenWithoutExchangeTest) {
  Poner("4k3/8/4p3/3q4/4P3/8/8/4K3 w - - 0 1");
  const int parado = Evaluar();
  EXPECT_GT(AlphaBetaQs(-VALOR_MATE, VALOR_MATE), parado + 500);
  EXPECT_GT(Nodos(), 1u);
}

TEST_F(Quiescencia, OnlyCheckingCapturesGiveStandPat) {
  Poner("4k3/8/8/4p3/8/8/8/4R1K1 w - - 0 1");
  const int parado = Evaluar();
  EXPECT_EQ(AlphaBetaQs(-VALOR_MATE, VALOR_MATE), parado);
  EXPECT_EQ(Nodos(), 1u);
}

TEST_F(Quiescencia, EnPassantIsNeverPruned) {
  Poner("4k3/2p5/8/3pP3/8/8/8/4K3 w - d6 0 1");
  AlphaBetaQs(-VALOR_MATE, VALOR_MATE);
  EXPECT_GT(Nodos(), 1u);
}

TEST_F(Quiescencia, StandPatAtBetaGeneratesNothing) {
  Poner("4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1");
  const int parado = Evaluar();
  EXPECT_EQ(AlphaBetaQs(parado - 2, parado), parado);
  EXPECT_EQ(Nodos(), 1u);
}

TEST_F(Quiescencia, TableEntryOfDepthZeroCuts) {
  Poner("4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1");
  AlmacenarPosicion(0, 400, SIN_VALOR, COTA_INFERIOR, 0);
  EXPECT_EQ(AlphaBetaQs(-100, 100), 400);
  EXPECT_EQ(Nodos(), 1u);
  // The same entry does not cut a window it does not bound; nothing is stored here.
  const uint32_t usadas = TT_Ocupadas;
  EXPECT_GT(AlphaBetaQs(-100, 500), 300);
  EXPECT_EQ(TT_Ocupadas, usadas);
}

TEST_F(Quiescencia, RepetitionAndMaterialDraws) {
  Poner("4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1");
  TipoTablero &t = TableroGlobal;
  t.NumeroClaves = 4;
  t.Regla50 = 4;
  t.HistorialClaves[2] = t.Clave;
  t.Ply = 3;
  TipoJuego.Nodos = 0;  // counted to 1: bit 1 clear, +1
  EXPECT_EQ(AlphaBetaQs(-VALOR_MATE, VALOR_MATE), 1);
  TipoJuego.Nodos = 1;  // counted to 2: bit 1 set, -1
  EXPECT_EQ(AlphaBetaQs(-VALOR_MATE, VALOR_MATE), -1);
  t.Ply = 0;
  t.NumeroClaves = 0;

  PonerPosicion("8/8/4k3/8/8/3K4/8/8 w - - 0 1");
  std::memcpy(casillas_, t.Casillas, sizeof casillas_);
  clave_ = t.Clave;
  TipoJuego.Nodos = 4;
  EXPECT_EQ(AlphaBetaQs(-VALOR_MATE, VALOR_MATE), 1);
}

TEST_F(Quiescencia, StopReturnsZero) {
  Poner("4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1");
  TipoJuego.Detener = 1;
  EXPECT_EQ(AlphaBetaQs(-VALOR_MATE, VALOR_MATE), 0);
  TipoJuego.Detener = 0;
}

}  // namespace
