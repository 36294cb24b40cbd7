// Every go answered exactly once, seen through the real engine over pipes: the forms that
// wait for "stop", the forms that end by themselves, short movetimes and pondering.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/engine_process.h"

namespace {

// No bestmove for a while, and none before a readyok: the search holds its answer.
void SinRespuesta(EngineProcess &motor, const std::string &go, int ms) {
  EXPECT_TRUE(motor.ReadUntil("bestmove", ms).empty()) << go << " answered by itself";
  for (const std::string &l : motor.Sync()) EXPECT_NE(l.rfind("bestmove", 0), 0u) << go;
}

// Exactly one bestmove follows: none more before the next readyok.
std::string UnaRespuesta(EngineProcess &motor, const std::string &go, int ms = 10000) {
  std::vector<std::string> lineas = motor.ReadUntil("bestmove", ms);
  EXPECT_FALSE(lineas.empty()) << go << ": no bestmove";
  for (const std::string &l : motor.Sync()) EXPECT_NE(l.rfind("bestmove", 0), 0u) << go << ": second " << l;
  return lineas.empty() ? "" : lineas.back();
}

struct FormaGo {
  const char *posicion;
  const char *go;
  int espera;  // 1: holds its bestmove until "stop"
};

void PrintTo(const FormaGo &f, std::ostream *os) { *os << f.posicion << " / " << f.go; }

class CadaGo : public testing::TestWithParam<FormaGo> {};

TEST_P(CadaGo, UnaSolaRespuesta) {
  const FormaGo &f = GetParam();
  EngineProcess motor;
  motor.Sync();
  motor.Send(f.posicion);
  motor.Send(f.go);
  if (f.espera) {
    SinRespuesta(motor, f.go, 400);
    auto inicio = Reloj::now();
    motor.Send("stop");
    std::string mejor = UnaRespuesta(motor, f.go);
    EXPECT_LT(MsDesde(inicio), 5000) << f.go;
    EXPECT_NE(mejor, "bestmove 0000") << f.go;
  } else {
    std::string mejor = UnaRespuesta(motor, f.go);
    EXPECT_NE(mejor, "bestmove 0000") << f.go;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Go, CadaGo,
    testing::Values(
        FormaGo{"position startpos", "go", 1},
        FormaGo{"position startpos", "go btime 3000", 1},
        FormaGo{"position startpos", "go movestogo 5", 1},
        FormaGo{"position startpos", "go winc 1000 binc 1000", 1},
        FormaGo{"position startpos", "go searchmoves e2e4", 1},
        FormaGo{"position startpos", "go ponder", 1},
        FormaGo{"position startpos", "go infinite movetime 40", 1},
        FormaGo{"position startpos", "go infinite movetime 100", 1},
        FormaGo{"position startpos", "go infinite wtime 300 btime 300", 1},
        FormaGo{"position startpos", "go infinite depth 2", 1},
        FormaGo{"position startpos", "go infinite nodes 2000", 1},
        FormaGo{"position startpos", "go wtime 1000", 0},
        FormaGo{"position startpos moves e2e4", "go btime 3000", 0},
        FormaGo{"position startpos moves e2e4", "go wtime 1000 btime 600 movestogo 5", 0},
        FormaGo{"position startpos", "go movetime 50", 0},
        FormaGo{"position startpos", "go depth 3", 0},
        FormaGo{"position startpos", "go nodes 3000", 0}));

TEST(GoAnswers, SearchmovesWithoutLimitPlaysTheListedMove) {
  EngineProcess motor;
  motor.Send("go searchmoves h2h3");
  SinRespuesta(motor, "go searchmoves h2h3", 300);
  motor.Send("stop");
  EXPECT_EQ(UnaRespuesta(motor, "searchmoves").substr(0, 13), "bestmove h2h3");
}

// A mated or stalemated root answers the null move, and holds it as every other search
// does: until "stop" under infinite, until "ponderhit" or "stop" under ponder; a go that
// ends by itself answers at once.
struct RaizSinJugadas {
  const char *posicion;
  const char *go;
  const char *fin;  // what ends the hold ("" when the go answers at once)
};

void PrintTo(const RaizSinJugadas &r, std::ostream *os) { *os << r.posicion << " / " << r.go << " / " << r.fin; }

class SinJugadas : public testing::TestWithParam<RaizSinJugadas> {};

TEST_P(SinJugadas, ElMovimientoNuloEsperaComoCualquierOtro) {
  const RaizSinJugadas &r = GetParam();
  EngineProcess motor;
  motor.Sync();
  motor.Send(r.posicion);
  motor.Send(r.go);
  if (*r.fin) {
    SinRespuesta(motor, r.go, 400);
    motor.Send(r.fin);
  }
  EXPECT_EQ(UnaRespuesta(motor, r.go), "bestmove 0000");
}

const char kMate[] = "position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1";
const char kAhogado[] = "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";

INSTANTIATE_TEST_SUITE_P(
    Raiz, SinJugadas,
    testing::Values(RaizSinJugadas{kMate, "go infinite", "stop"}, RaizSinJugadas{kAhogado, "go infinite", "stop"},
                    RaizSinJugadas{kMate, "go", "stop"},
                    RaizSinJugadas{kMate, "go ponder wtime 1000 btime 1000", "ponderhit"},
                    RaizSinJugadas{kAhogado, "go ponder depth 5", "ponderhit"},
                    RaizSinJugadas{kMate, "go ponder", "stop"},
                    RaizSinJugadas{kMate, "go depth 5", ""}, RaizSinJugadas{kAhogado, "go movetime 500", ""},
                    RaizSinJugadas{kAhogado, "go mate 2", ""}));

// Held after the hit when the go was infinite too.
TEST(GoAnswers, MatedRootUnderPonderInfiniteWaitsForStopAfterTheHit) {
  EngineProcess motor;
  motor.Send(kMate);
  motor.Send("go ponder infinite");
  SinRespuesta(motor, "go ponder infinite", 300);
  motor.Send("ponderhit");
  SinRespuesta(motor, "ponderhit", 300);
  motor.Send("stop");
  EXPECT_EQ(UnaRespuesta(motor, "stop"), "bestmove 0000");
}

// What a clock move may take beyond its budget on a loaded machine: the hard limit is
// looked at every 1024 nodes, and the engine may wait for a core.
constexpr int kHolgura = 150;

// movetime 60 with the margin of 50: the margin takes at most half, so the move lasts 30 ms.
// No load makes a move end early, so every try must last the 30 ms. Load can make one end
// late (the engine or this test waiting for a CPU past the slack): the late side is judged
// on the quickest of up to five tries.
TEST(GoAnswers, ShortMovetimeKeepsHalfItsTime) {
  EngineProcess motor;
  long long menor = -1;
  for (int intento = 0; intento < 5 && (menor < 0 || menor > 30 + kHolgura); intento++) {
    motor.Sync();
    auto inicio = Reloj::now();
    motor.Send("go movetime 60");
    std::vector<std::string> lineas = motor.ReadUntil("bestmove", 10000);
    long long ms = MsDesde(inicio);
    ASSERT_GE(lineas.size(), 2u);
    // The engine's clock counts whole milliseconds from a start that may fall just before a
    // tick, so its 30 ms can be 29 ms and a little more of real time.
    EXPECT_GE(ms, 29) << "try " << intento;
    if (menor < 0 || ms < menor) menor = ms;
  }
  EXPECT_LE(menor, 30 + kHolgura) << "the quickest of five tries";
}

// Clock moves through the real engine: none ends before its target (the time manager
// never stops a search earlier) nor later than its hard limit plus the slack.
TEST(GoAnswers, ClockMovesEndBetweenTargetAndHardLimit) {
  struct Caso { const char *go; int objetivo, maximo; };
  const Caso casos[] = {
      {"go wtime 10000 btime 10000 movestogo 0", 179, 597},  // no movestogo, not one move
      {"go wtime 1000 btime 1000 movestogo 1", 475, 475},    // half of the clock, not all of it
      {"go wtime 300 btime 300 winc 100 binc 100", 49, 125},
  };
  EngineProcess motor;
  motor.Send("position startpos moves d2d4 g8f6 c2c4 e7e6 b1c3 f8b4 e2e3 e8g8 f1d3 d7d5");
  for (const Caso &c : casos) {
    motor.Sync();
    auto inicio = Reloj::now();
    motor.Send(c.go);
    std::vector<std::string> lineas = motor.ReadUntil("bestmove", 10000);
    long long ms = MsDesde(inicio);
    ASSERT_FALSE(lineas.empty()) << c.go;
    // The engine counts whole milliseconds from a start that may fall just before a tick.
    EXPECT_GE(ms, c.objetivo - 1) << c.go;
    EXPECT_LE(ms, c.maximo + kHolgura) << c.go;
  }
}

TEST(Ponder, PonderhitPlaysWithinTheClock) {
  EngineProcess motor;
  motor.Send("position startpos moves e2e4 e7e5");
  motor.Sync();  // started and idle: it reads the go at once
  motor.Send("go ponder wtime 2000 btime 2000");
  SinRespuesta(motor, "go ponder", 700);
  auto hit = Reloj::now();
  motor.Send("ponderhit");
  std::vector<std::string> lineas = motor.ReadUntil("bestmove", 10000);
  ASSERT_FALSE(lineas.empty());
  EXPECT_LE(MsDesde(hit), 117 + kHolgura);  // the hard limit of 2000 ms: 3/50 of 1950
  EXPECT_NE(lineas.back(), "bestmove 0000");
  // The info lines count the pondering (held 700 ms), not only the time since the hit
  // (at most the clock's hard limit, about 120 ms here).
  ASSERT_GE(lineas.size(), 2u);
  EXPECT_GE(Campo(lineas[lineas.size() - 2], "time"), 500) << lineas[lineas.size() - 2];
  for (const std::string &l : motor.Sync()) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
  // A ponderhit outside a search does nothing.
  motor.Send("ponderhit");
  for (const std::string &l : motor.Sync()) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
}

// After "ponderhit" the clock of the go counts from the hit: the move lasts at least its
// target and at most its hard limit. wtime 20000 and the margin of 50: target 0.9 / 50 and
// hard limit 3 / 50 of 19950 ms, 359 and 1197 ms. Load only delays the answer, so the early
// side holds on any machine; the late side has a generous slack.
TEST(Ponder, PonderhitWaitsForTheTargetOfTheClock) {
  EngineProcess motor;
  motor.Send("position startpos moves e2e4 e7e5");
  motor.Sync();
  motor.Send("go ponder wtime 20000 btime 20000");
  SinRespuesta(motor, "go ponder", 300);
  auto hit = Reloj::now();
  motor.Send("ponderhit");
  std::vector<std::string> lineas = motor.ReadUntil("bestmove", 30000);
  const long long ms = MsDesde(hit);
  ASSERT_FALSE(lineas.empty());
  EXPECT_GE(ms, 359 - 1) << "answered before the target of the clock";
  EXPECT_LE(ms, 1197 + 1000) << "answered after the hard limit of the clock";
  EXPECT_NE(lineas.back(), "bestmove 0000");
}

TEST(Ponder, StopAnswersAtOnce) {
  EngineProcess motor;
  motor.Send("go ponder movetime 100");
  SinRespuesta(motor, "go ponder movetime 100", 500);
  auto inicio = Reloj::now();
  motor.Send("stop");
  std::string mejor = UnaRespuesta(motor, "go ponder");
  EXPECT_LT(MsDesde(inicio), 3000);
  EXPECT_NE(mejor, "bestmove 0000");
}

// A ponder search that has ended by itself (a mate repeated at once) holds its move until
// the hit, then answers without searching on.
TEST(Ponder, HitAfterTheSearchEndedAnswers) {
  EngineProcess motor;
  motor.Send("position fen 5K2/8/2qk4/2nPp3/3r4/6B1/B7/3R4 w - e6 0 1");
  motor.Send("go ponder wtime 60000 btime 60000");
  SinRespuesta(motor, "go ponder (mate)", 600);
  auto inicio = Reloj::now();
  motor.Send("ponderhit");
  std::string mejor = UnaRespuesta(motor, "ponderhit");
  EXPECT_LT(MsDesde(inicio), 3000);
  EXPECT_EQ(mejor.substr(0, 13), "bestmove d5e6");
}

// A ponderhit that comes when the go's own depth or node limit is already passed answers
// at once: the limits are tested inside the iteration, where the clock is. The hit is sent
// right after an iteration of a second or more has ended, so the next one is long.
struct LimitePasado {
  const char *go;
  const char *limite;
};

void PrintTo(const LimitePasado &l, std::ostream *os) { *os << l.go; }

class PonderhitTrasElLimite : public testing::TestWithParam<LimitePasado> {};

TEST_P(PonderhitTrasElLimite, ContestaEnSeguida) {
  EngineProcess motor;
  motor.Send("position startpos moves e2e4 e7e5");
  motor.Sync();
  motor.Send(GetParam().go);
  // Pondering passes the limit long before a full second.
  std::string linea;
  long long tiempo = 0;
  auto inicio = Reloj::now();
  while (tiempo < 1000 && MsDesde(inicio) < 30000 && motor.ReadLine(linea, 30000)) {
    ASSERT_NE(linea.rfind("bestmove", 0), 0u) << GetParam().go << " answered before the hit";
    if (linea.rfind("info depth ", 0) == 0 && linea.find(" score ") != std::string::npos) tiempo = Campo(linea, "time");
  }
  ASSERT_GE(tiempo, 1000) << "no iteration ended past a second";
  auto hit = Reloj::now();
  motor.Send("ponderhit");
  std::vector<std::string> lineas = motor.ReadUntil("bestmove", 30000);
  const long long ms = MsDesde(hit);
  ASSERT_FALSE(lineas.empty());
  EXPECT_LT(ms, 400) << GetParam().go << ": the search went on past its " << GetParam().limite;
  EXPECT_NE(lineas.back(), "bestmove 0000");
  for (const std::string &l : motor.Sync()) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
}

INSTANTIATE_TEST_SUITE_P(Ponder, PonderhitTrasElLimite,
                         testing::Values(LimitePasado{"go ponder depth 3", "depth"},
                                         LimitePasado{"go ponder nodes 20000", "node limit"},
                                         LimitePasado{"go ponder depth 5 nodes 100000000", "depth"}));

// An infinite ponder stays until stop after the hit.
TEST(Ponder, InfinitePonderWaitsForStopAfterTheHit) {
  EngineProcess motor;
  motor.Send("go ponder infinite");
  SinRespuesta(motor, "go ponder infinite", 300);
  motor.Send("ponderhit");
  SinRespuesta(motor, "ponderhit of go ponder infinite", 300);
  motor.Send("stop");
  UnaRespuesta(motor, "stop");
}

}  // namespace
