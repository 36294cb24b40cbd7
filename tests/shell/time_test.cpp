// The clock budgets: TiempoInicio for every clock shape, TiempoActualizar's growth and
// instability factor, and the hard limit of TerminarTiempoLimite.
#include <gtest/gtest.h>

#include "shell/control.h"

// Each test fills a fresh TipoControl by hand, calls one clock function on it and compares the
// budgets, the stop decision or the changed fields. Only the first test has TiempoInicio work out
// the budgets; the later ones set them directly and move the start time back through ClockAfter,
// so no test has to wait for time to pass.
TEST(TiempoInicio, BudgetTable) {
  struct Case { int margin, movestogo, time, inc; float target, limit, maximum; };
  // With no movestogo the rows fit shares of the clock less the margin: 600 - 50 = 550 gives 1.8%
  // = 9.9, 4% = 22 and 6% = 33. With movestogo 3, 800 / 3 is cut to 266, so the limit is 266 + 100
  // and the maximum 2 * 266 + 100.
  const Case cases[] = {
      {50, 0, 600, 0, 9.9f, 22.0f, 33.0f},
      {50, 40, 850, 100, 113.4f, 120.0f, 140.0f},
      {50, 3, 850, 100, 278.22f, 366.0f, 632.0f},
      {50, 0, 550, 10, 13.5f, 30.0f, 45.0f},
      {0, 1, 1000, 500, 1000.0f, 1000.0f, 1000.0f},  // every budget capped by the clock
      {50, 0, 20, 0, -30.0f, -30.0f, -30.0f},       // clock below the margin: negative budgets
      {500, 0, 300000, 2000, 6291.0f, 13980.0f, 20970.0f},
  };
  for (const auto &c : cases) {
    TipoControl juego = {};
    juego.MargenTiempo = c.margin;
    // Starts non-zero so that the last check proves the reset.
    juego.Inestabilidad = 3;
    TiempoInicio(&juego, c.movestogo, c.time, c.inc);
    SCOPED_TRACE(testing::Message() << c.time << "/" << c.inc << "/" << c.movestogo);
    EXPECT_FLOAT_EQ(juego.TiempoObjetivo, c.target);
    EXPECT_FLOAT_EQ(juego.TiempoLimite, c.limit);
    EXPECT_FLOAT_EQ(juego.TiempoMaximo, c.maximum);
    EXPECT_EQ(juego.Inestabilidad, 0);
  }
}

// A record in clock mode whose search started `elapsed` ms ago.
static TipoControl ClockAfter(uint32_t elapsed) {
  TipoControl juego = {};
  juego.ModoTiempo = 1;
  juego.TiempoObjetivo = 1000.0f;
  juego.TiempoLimite = 100000.0f;
  juego.HoraInicio = ObtenerTiempo() - elapsed;
  return juego;
}

TEST(TiempoActualizar, NeverStopsBeforeDepthFourOrOutsideClockMode) {
  for (int mode : {0, 1, 2}) {
    for (int depth = 1; depth <= 5; depth++) {
      TipoControl juego = ClockAfter(1000000);
      juego.ModoTiempo = mode;
      // The elapsed time is far past the target, so mode and depth alone decide.
      int expected = (mode == 1 && depth > 3) ? 1 : 0;
      EXPECT_EQ(TiempoActualizar(&juego, 0, 0, 7, 7, depth), expected) << mode << " " << depth;
      if (!expected) {
        EXPECT_FLOAT_EQ(juego.TiempoObjetivo, 1000.0f);
      }
    }
  }
}

TEST(TiempoActualizar, ScoreSwingsGrowTheTargetCumulatively) {
  struct Case { int score, previous, growths; };
  // Drops count sooner than rises: a fall of 11 grows the target once, while a rise needs 16.
  const Case cases[] = {{0, 0, 0}, {0, 11, 1}, {0, 21, 2}, {0, 41, 3}, {0, 10, 0},
                        {16, 0, 1}, {31, 0, 2}, {15, 0, 0}};
  for (const auto &c : cases) {
    TipoControl juego = ClockAfter(0);
    TiempoActualizar(&juego, c.score, c.previous, 7, 7, 5);
    float expected = 1000.0f;
    // Rounds to float at every step, as a float field does: 1000, 1050, 1102.5, 1157.625.
    for (int i = 0; i < c.growths; i++) expected = static_cast<float>(expected * 1.05);
    EXPECT_FLOAT_EQ(juego.TiempoObjetivo, expected) << c.score << " vs " << c.previous;
  }
  TipoControl juego = ClockAfter(0);
  TiempoActualizar(&juego, 0, 50, 7, 7, 5);
  TiempoActualizar(&juego, 0, 50, 7, 7, 6);
  EXPECT_NEAR(juego.TiempoObjetivo, 1000.0 * 1.05 * 1.05 * 1.05 * 1.05 * 1.05 * 1.05, 0.01);
}

TEST(TiempoActualizar, InstabilityFactorDecaysAfterAChange) {
  // Target 1000 ms: the decision flips where the elapsed time crosses factor x 1000.
  const double factors[] = {1.925, 1.74, 1.555, 1.37, 1.185, 1.0, 1.0};
  int instability = 0;
  for (int step = 0; step < 7; step++) {
    int best = step == 0 ? 8 : 7;  // the best move changes once, then holds
    // Both probes of a step start from the same instability, and only the later one's result is
    // carried on. At step 0 they are 1865 ms (go on) and 1985 ms (stop). The 60 ms gap leaves room
    // for real time passing, yet stays below the 185 ms between factors.
    for (int side : {-60, 60}) {
      TipoControl juego = ClockAfter(static_cast<uint32_t>(factors[step] * 1000 + side));
      juego.Inestabilidad = instability;
      EXPECT_EQ(TiempoActualizar(&juego, 0, 0, best, 7, 4), side > 0 ? 1 : 0)
          << "step " << step << " factor " << factors[step];
      if (side > 0) instability = juego.Inestabilidad;
    }
  }
  EXPECT_EQ(instability, 0);
}

TEST(TiempoActualizar, CappedByTheLimit) {
  // 600 ms is under the 1000 ms target, so only the lower limit can stop it.
  TipoControl juego = ClockAfter(600);
  juego.TiempoLimite = 500.0f;
  EXPECT_EQ(TiempoActualizar(&juego, 0, 0, 7, 7, 4), 1);
  juego = ClockAfter(400);
  juego.TiempoLimite = 500.0f;
  EXPECT_EQ(TiempoActualizar(&juego, 0, 0, 7, 7, 4), 0);
}

TEST(TerminarTiempoLimite, HardLimitFromTheSecondIterationInTimedModes) {
  struct Case { int mode, depth; float maximum; int stops; };
  const Case cases[] = {
      {1, 2, 100.0f, 1}, {2, 5, 100.0f, 1}, {1, 1, 100.0f, 0}, {0, 5, 100.0f, 0},
      {1, 2, 100000.0f, 0}, {2, 2, -5.0f, 1},
  };
  for (const auto &c : cases) {
    TipoControl juego = ClockAfter(500);
    juego.ModoTiempo = c.mode;
    juego.Profundidad = c.depth;
    juego.TiempoMaximo = c.maximum;
    EXPECT_EQ(TerminarTiempoLimite(&juego), c.stops) << c.mode << " " << c.depth;
    EXPECT_EQ(juego.Detener, c.stops);
  }
}
