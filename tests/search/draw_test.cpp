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
