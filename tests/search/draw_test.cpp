// Score scale and draw detection: the mate-score test, the fifty-move rule and
// repetitions inside and before the search tree.
#include <gtest/gtest.h>

#include "core_position.h"

namespace {

TEST(Puntuacion, MateScores) {
  const struct { int puntos, mate; } casos[] = {
      {31937, 1}, {-31937, 1}, {31999, 1}, {-31999, 1}, {31936, 0}, {-31936, 0},
      {32000, 0}, {-32000, 0}, {0, 0},     {1, 0},      {-1, 0},
  };
  for (const auto &c : casos) EXPECT_EQ(EsPuntuacionMate(c.puntos), c.mate) << c.puntos;
}

// Syzygy results: wins and losses in a band above every evaluation and below every mate
// score, held by the table's 16-bit field and shifted by no mate conversion; the draws
// beside zero, exact.
TEST(Puntuacion, SyzygyResults) {
  TipoJuego.Nodos = 0;
  const struct { int valor, ply, puntos, cota; } casos[] = {
      {2, 1, 29999, COTA_INFERIOR},  {2, 63, 29937, COTA_INFERIOR}, {-2, 1, -29999, COTA_SUPERIOR},
      {-2, 40, -29960, COTA_SUPERIOR}, {1, 7, 2, COTA_EXACTA},       {-1, 7, -2, COTA_EXACTA},
      {0, 7, 1, COTA_EXACTA},
  };
  for (const auto &c : casos) {
    int cota = 0;
    const int p = PuntuacionSyzygy(c.valor, c.ply, &cota);
    EXPECT_EQ(p, c.puntos) << c.valor << " at ply " << c.ply;
    EXPECT_EQ(cota, c.cota) << c.valor << " at ply " << c.ply;
    EXPECT_EQ(EsPuntuacionMate(p), 0) << p;
    EXPECT_LT(p < 0 ? -p : p, LIMITE_MATE - 1) << "stored without the mate conversion";
    EXPECT_EQ(static_cast<int16_t>(p), p);
  }
  // A draw is the draw score of the node, +1 or -1 by bit 1 of Nodos.
  TipoJuego.Nodos = 2;
  int cota = 0;
  EXPECT_EQ(PuntuacionSyzygy(0, 3, &cota), -1);
  TipoJuego.Nodos = 0;
}

// The evaluation never reaches the band: fifteen queens against a bare king stay far below it.
TEST(Puntuacion, EvaluationStaysBelowTheSyzygyBand) {
  for (const char *fen : {"QQQQQQQQ/QQQQQQQK/8/8/8/8/8/k7 b - - 0 1",
                          "qqqqqqqq/qqqqqqqk/8/8/8/8/8/K7 w - - 0 1"}) {
    PonerPosicion(fen);
    const int e = Evaluar();
    EXPECT_LT(e < 0 ? -e : e, VALOR_TB - 64) << fen;
  }
}

// Key history of n = 20 entries; every entry differs from the current key unless set.
class Repeticion : public ::testing::Test {
 protected:
  void SetUp() override {
    TipoTablero &t = TableroGlobal;
    t.NumeroClaves = 20;
    for (int i = 0; i < MAX_CLAVES; i++) t.HistorialClaves[i] = 0x1000u + i;
    t.Clave = 0xabcdefu;
    t.Regla50 = 20;
    t.Ply = 0;
  }
  static void Igual(int i) { TableroGlobal.HistorialClaves[i] = TableroGlobal.Clave; }
};

TEST_F(Repeticion, FiftyMoveRule) {
  TableroGlobal.Regla50 = 99;
  EXPECT_EQ(EsTablaRepeticion(1), 0);
  TableroGlobal.Regla50 = 100;
  EXPECT_EQ(EsTablaRepeticion(1), 1);
}

TEST_F(Repeticion, ClockZeroComparesNoKey) {
  Igual(18);
  TableroGlobal.Ply = 5;
  TableroGlobal.Regla50 = 0;
  EXPECT_EQ(EsTablaRepeticion(1), 0);
  TableroGlobal.Regla50 = 1;
  EXPECT_EQ(EsTablaRepeticion(1), 0);  // n - 2 lies beyond the last capture or pawn move
  TableroGlobal.Regla50 = 2;
  EXPECT_EQ(EsTablaRepeticion(1), 1);
}

TEST_F(Repeticion, InsideTheTreeOnce) {
  Igual(18);
  TableroGlobal.Ply = 3;
  EXPECT_EQ(EsTablaRepeticion(1), 1);
  TableroGlobal.Ply = 8;
  EXPECT_EQ(EsTablaRepeticion(1), 1);
}

TEST_F(Repeticion, BeforeTheRootThreeTimes) {
  Igual(18);
  const int plies[] = {0, 1, 2};  // n - 2 is the root itself at ply 2
  for (int ply : plies) {
    TableroGlobal.Ply = ply;
    EXPECT_EQ(EsTablaRepeticion(1), 0) << "ply " << ply;
  }
  Igual(10);
  for (int ply : plies) {
    TableroGlobal.Ply = ply;
    EXPECT_EQ(EsTablaRepeticion(1), 1) << "ply " << ply;
  }
}

TEST_F(Repeticion, OnlyPositionsWithTheSameSideToMove) {
  Igual(17);
  Igual(15);
  TableroGlobal.Ply = 8;
  EXPECT_EQ(EsTablaRepeticion(1), 0);
}

TEST_F(Repeticion, SecondMatchOutsideTheClockWindow) {
  Igual(18);
  Igual(8);
  TableroGlobal.Ply = 1;
  TableroGlobal.Regla50 = 11;
  EXPECT_EQ(EsTablaRepeticion(1), 0);
  TableroGlobal.Regla50 = 12;
  EXPECT_EQ(EsTablaRepeticion(1), 1);
}

TEST(RepeticionMaterial, MaterialDrawOnlyWhenAsked) {
  PonerPosicion("8/8/4k3/8/8/3K4/8/8 w - - 0 1");
  EXPECT_EQ(EsTablaRepeticion(0), 1);
  EXPECT_EQ(EsTablaRepeticion(1), 0);
  PonerPosicion("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  EXPECT_EQ(EsTablaRepeticion(0), 0);
}

}  // namespace
