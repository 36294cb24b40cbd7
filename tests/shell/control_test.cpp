// The clock budgets: TiempoInicio for every clock shape, TiempoActualizar's growth and
// instability factor, and the hard limit of TerminarTiempoLimite.
#include <gtest/gtest.h>

#include "shell/control.h"

// Two pacing shapes show in the rows. With no movestogo, 10000 ms less the margin of 50 gives 9950
// / 25 = 398 as the limit, 0.45 of it (179.1) as the target and 1.5 times it (597) as the maximum.
// With movestogo 40 and increment 100, 800 / 40 = 20 per move gives 0.67 x 20 + 100 = 113.4, 20 +
// 100 = 120 and 2 x 20 + 100 = 140.
TEST(TiempoInicio, BudgetTable) {
  struct Case { int margin, movestogo, time, inc; float target, limit, maximum; };
  // The share per move is a whole number: 800 / 3 counts as 266, so the limit is 366 and the
  // target 0.67 x 266 + 100 = 278.22.
  const Case cases[] = {
      {50, 0, 600, 0, 9.9f, 22.0f, 33.0f},
      {50, 40, 850, 100, 113.4f, 120.0f, 140.0f},
      {50, 3, 850, 100, 278.22f, 366.0f, 400.0f},   // 632 ms would leave 218 of 850
      {50, 0, 550, 10, 13.5f, 30.0f, 45.0f},
      {0, 1, 1000, 500, 500.0f, 500.0f, 500.0f},     // every budget capped at half the clock
      {50, 0, 20, 0, -30.0f, -30.0f, -30.0f},       // clock below the margin: negative budgets
      {500, 0, 300000, 2000, 6291.0f, 13980.0f, 20970.0f},
      {50, 50, 10000, 0, 133.33f, 199.0f, 398.0f},
      {50, 1000000, 10000, 0, 133.33f, 199.0f, 398.0f},  // a huge movestogo counts as 50
      {50, 0, 10000, 0, 179.1f, 398.0f, 597.0f},
  };
  for (const auto &c : cases) {
    TipoControl juego = {};
    juego.MargenTiempo = c.margin;
    // Starts nonzero so that the last check proves TiempoInicio resets it, rather than finding the
    // zero of a fresh record.
    juego.Inestabilidad = 3;
    TiempoInicio(&juego, c.movestogo, c.time, c.inc);
    SCOPED_TRACE(testing::Message() << c.time << "/" << c.inc << "/" << c.movestogo);
    EXPECT_FLOAT_EQ(juego.TiempoObjetivo, c.target);
    EXPECT_FLOAT_EQ(juego.TiempoLimite, c.limit);
    EXPECT_FLOAT_EQ(juego.TiempoMaximo, c.maximum);
    EXPECT_EQ(juego.Inestabilidad, 0);
  }
}

// Low clocks, margin 50: no budget passes half of what the margin leaves, so every move
// keeps a reserve of at least that half (plus the margin and the increment) on the clock.
TEST(TiempoInicio, LowClocksKeepAReserve) {
  struct Case { int time, inc, movestogo; float target, limit, maximum; };
  // The increment is added before the cap. At 300 ms with increment 100 and no movestogo, 250 / 25
  // + 100 = 110 is the limit; 1.5 x 110 = 165 would be the maximum, but half of 250 cuts it to
  // 125.
  const Case cases[] = {
      {50, 0, 0, 0, 0, 0}, {100, 0, 0, 0.9f, 2, 3}, {200, 0, 0, 2.7f, 6, 9},
      {300, 0, 0, 4.5f, 10, 15}, {500, 0, 0, 8.1f, 18, 27}, {1000, 0, 0, 17.1f, 38, 57},
      {50, 0, 1, 0, 0, 0}, {100, 0, 1, 25, 25, 25}, {200, 0, 1, 75, 75, 75},
      {300, 0, 1, 125, 125, 125}, {500, 0, 1, 225, 225, 225}, {1000, 0, 1, 475, 475, 475},
      {50, 0, 2, 0, 0, 0}, {100, 0, 2, 16.75f, 25, 25}, {200, 0, 2, 50.25f, 75, 75},
      {300, 0, 2, 83.75f, 125, 125}, {500, 0, 2, 150.75f, 225, 225}, {1000, 0, 2, 318.25f, 475, 475},
      {50, 0, 5, 0, 0, 0}, {100, 0, 5, 6.7f, 10, 20}, {200, 0, 5, 20.1f, 30, 60},
      {300, 0, 5, 33.5f, 50, 100}, {500, 0, 5, 60.3f, 90, 180}, {1000, 0, 5, 127.3f, 190, 380},
      {50, 100, 0, 0, 0, 0}, {100, 100, 0, 25, 25, 25}, {200, 100, 0, 47.7f, 75, 75},
      {300, 100, 0, 49.5f, 110, 125}, {500, 100, 0, 53.1f, 118, 177}, {1000, 100, 0, 62.1f, 138, 207},
      {50, 100, 1, 0, 0, 0}, {100, 100, 1, 25, 25, 25}, {200, 100, 1, 75, 75, 75},
      {300, 100, 1, 125, 125, 125}, {500, 100, 1, 225, 225, 225}, {1000, 100, 1, 475, 475, 475},
      {50, 100, 2, 0, 0, 0}, {100, 100, 2, 25, 25, 25}, {200, 100, 2, 75, 75, 75},
      {300, 100, 2, 125, 125, 125}, {500, 100, 2, 225, 225, 225}, {1000, 100, 2, 418.25f, 475, 475},
      {50, 100, 5, 0, 0, 0}, {100, 100, 5, 25, 25, 25}, {200, 100, 5, 75, 75, 75},
      {300, 100, 5, 125, 125, 125}, {500, 100, 5, 160.3f, 190, 225}, {1000, 100, 5, 227.3f, 290, 475},
  };
  for (const auto &c : cases) {
    TipoControl juego = {};
    juego.MargenTiempo = 50;
    TiempoInicio(&juego, c.movestogo, c.time, c.inc);
    SCOPED_TRACE(testing::Message() << "wtime " << c.time << " inc " << c.inc << " movestogo " << c.movestogo);
    EXPECT_FLOAT_EQ(juego.TiempoObjetivo, c.target);
    EXPECT_FLOAT_EQ(juego.TiempoLimite, c.limit);
    EXPECT_FLOAT_EQ(juego.TiempoMaximo, c.maximum);
    // The reserve rule itself: the hard limit leaves the margin and half the rest.
    const float reserva = 0.5f * static_cast<float>(c.time - 50);
    EXPECT_LE(juego.TiempoMaximo, reserva);
    // When the cap bites hard all three budgets meet, as in 25, 25, 25 for 100 ms with increment
    // 100, so these compare with "at most", not "less than".
    EXPECT_LE(juego.TiempoObjetivo, juego.TiempoMaximo);
    EXPECT_LE(juego.TiempoLimite, juego.TiempoMaximo);
  }
}

// A record in clock mode whose search started `elapsed` ms ago.
static TipoControl ClockAfter(uint32_t elapsed) {
  TipoControl juego = {};
  juego.ModoTiempo = 1;
  juego.TiempoObjetivo = 1000.0f;
  // Far above the target, so the limit doesn't decide a result unless a test lowers it.
  juego.TiempoLimite = 100000.0f;
  // Backdating the start avoids sleeping, but the real clock keeps running, so tests need some
  // slack around the moment a decision flips.
  juego.HoraInicio = ObtenerTiempo() - elapsed;
  return juego;
}

TEST(TiempoActualizar, NeverStopsBeforeDepthFourOrOutsideClockMode) {
  for (int mode : {0, 1, 2}) {
    for (int depth = 1; depth <= 5; depth++) {
      // 1000 seconds is past both budgets, which leaves mode and depth alone to decide.
      TipoControl juego = ClockAfter(1000000);
      juego.ModoTiempo = mode;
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
  // A falling score grows the target past drops of 10, 20 and 40, a rising one past gains of 15
  // and 30. The rows sit on both sides of the first step each way: 10 against 11, and 15 against
  // 16.
  const Case cases[] = {{0, 0, 0}, {0, 11, 1}, {0, 21, 2}, {0, 41, 3}, {0, 10, 0},
                        {16, 0, 1}, {31, 0, 2}, {15, 0, 0}};
  for (const auto &c : cases) {
    TipoControl juego = ClockAfter(0);
    TiempoActualizar(&juego, c.score, c.previous, 7, 7, 5);
    float expected = 1000.0f;
    // Growths compound, with a rounding to float after each: three give about 1157.63, not 1150.
    for (int i = 0; i < c.growths; i++) expected = static_cast<float>(expected * 1.05);
    EXPECT_FLOAT_EQ(juego.TiempoObjetivo, expected) << c.score << " vs " << c.previous;
  }
  // The grown target stays in the record between iterations, so two drops of 50 give six growths,
  // about 1340.1 ms.
  TipoControl juego = ClockAfter(0);
  TiempoActualizar(&juego, 0, 50, 7, 7, 5);
  TiempoActualizar(&juego, 0, 50, 7, 7, 6);
  EXPECT_NEAR(juego.TiempoObjetivo, 1000.0 * 1.05 * 1.05 * 1.05 * 1.05 * 1.05 * 1.05, 0.01);
}

// The factors fit 1 + 0.185 x n, with n going from 5 at the change down to 0, one less per
// iteration.
TEST(TiempoActualizar, InstabilityFactorDecaysAfterAChange) {
  // Target 1000 ms: the decision flips where the elapsed time crosses factor x 1000.
  const double factors[] = {1.925, 1.74, 1.555, 1.37, 1.185, 1.0, 1.0};
  int instability = 0;
  for (int step = 0; step < 7; step++) {
    int best = step == 0 ? 8 : 7;  // the best move changes once, then holds
    // 60 ms either side is well inside the 185 ms between neighbouring factors, so a decay one
    // step early or late fails here.
    for (int side : {-60, 60}) {
      TipoControl juego = ClockAfter(static_cast<uint32_t>(factors[step] * 1000 + side));
      juego.Inestabilidad = instability;
      EXPECT_EQ(TiempoActualizar(&juego, 0, 0, best, 7, 4), side > 0 ? 1 : 0)
          << "step " << step << " factor " << factors[step];
      // Both sides must start from the same instability; carrying it over after each call would
      // decay it twice per step.
      if (side > 0) instability = juego.Inestabilidad;
    }
  }
  EXPECT_EQ(instability, 0);
}

TEST(TiempoActualizar, CappedByTheLimit) {
  TipoControl juego = ClockAfter(600);
  // The limit is now below the 1000 ms target, so stopping at 600 ms can come only from the limit.
  juego.TiempoLimite = 500.0f;
  EXPECT_EQ(TiempoActualizar(&juego, 0, 0, 7, 7, 4), 1);
  juego = ClockAfter(400);
  juego.TiempoLimite = 500.0f;
  EXPECT_EQ(TiempoActualizar(&juego, 0, 0, 7, 7, 4), 0);
}

TEST(TerminarTiempoLimite, HardLimitFromTheSecondIterationInTimedModes) {
  struct Case { int mode, depth; float maximum; int stops; };
  // Mode 2 stops here although TiempoActualizar ignores it. A negative maximum, as TiempoInicio
  // gives for a clock below the margin, stops at once from depth 2.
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
  }
}
