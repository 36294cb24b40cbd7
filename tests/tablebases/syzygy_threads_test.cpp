// The Syzygy tables with four search threads, every one probing: the best moves keep the
// tables' results (fathom judges the position after each, as Stockfish writes it) and the
// info lines count the hits. Also run against the ThreadSanitizer-built engine.
#include <gtest/gtest.h>

#include <string>

#include "support/syzygy_oracle.h"

namespace {

TEST(SyzygyThreads, FourThreadsProbeAndKeepTheResults) {
  EngineProcess e(ORBENIL_BINARY_DIR);
  e.Send("setoption name Threads value 4");
  e.Send("setoption name SyzygyPath value " + TABLAS_SYZYGY);
  ASSERT_EQ(e.Sync(60000), std::vector<std::string>{"info string Found 35 Syzygy tablebases (up to 4 men)"});
  ArbitroStockfish sf;
  // Roots in the tables: wins that take long, draws, losses, a pawn race.
  const std::string raices[] = {
      "8/8/7R/5k2/8/8/8/K7 w - - 0 1",       "3r4/8/3K4/6k1/8/8/Q7/8 w - - 0 1",
      "8/8/8/7K/3N1k1B/8/8/8 w - - 0 1",     "7k/8/8/8/5K2/8/7b/2R5 w - - 0 1",
      "8/8/8/4k3/8/2b5/8/R3K3 w - - 0 1",    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
      "8/Q7/8/8/5r2/7k/2K5/8 b - - 0 1",     "8/3k4/8/2pP4/8/8/8/4K3 w - c6 0 1",
      "8/8/8/4k3/8/8/8/R3K3 b - - 0 1",      "8/5k2/8/8/8/2K5/1P6/8 b - - 0 1",
  };
  for (const std::string &fen : raices) {
    const int raiz = ValorFathom(fen);
    ASSERT_NE(raiz, kFathomSinRespuesta) << fen;
    e.Send("ucinewgame");
    const BusquedaMotor b = BuscarMotor(e, fen, "go depth 10", 120000);
    ASSERT_FALSE(b.puntos.empty()) << fen;
    EXPECT_TRUE(PuntosDeResultado(b.puntos.back(), raiz)) << fen << ": " << b.lineas.back();
    EXPECT_GT(b.tbhits, 0) << fen;
    const std::string tras = sf.FenTras(fen, b.mejor);
    ASSERT_FALSE(tras.empty()) << fen << ": illegal " << b.mejor;
    EXPECT_EQ(-ValorFathom(tras), raiz) << fen << " then " << b.mejor;
  }
  // Roots of 5 and 6 men, whose lines trade down into the tables: the helpers probe too.
  for (const std::string fen : {"8/8/4k3/3r4/8/3RK3/3P4/8 w - - 0 1",
                                "8/5k2/3p4/8/2N2b2/2K5/3P4/8 b - - 0 1"}) {
    const BusquedaMotor b = BuscarMotor(e, fen, "go depth 12", 120000);
    ASSERT_FALSE(b.puntos.empty()) << fen;
    EXPECT_GT(b.tbhits, 0) << fen;
    EXPECT_FALSE(sf.FenTras(fen, b.mejor).empty()) << fen << ": illegal " << b.mejor;
  }
  e.Send("quit");
  EXPECT_EQ(e.Wait(30000), 0);
}

}  // namespace
