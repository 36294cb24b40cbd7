// Table wins that take long to convert, played out by the engine with the Syzygy tables
// against Stockfish without them: mate within the fifty-move rule in every game, every move
// legal by Stockfish's own move list, no position three times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "support/syzygy_oracle.h"

namespace {

struct Conversion {
  const char *nombre, *fen;
};

// Wins with a distance to the next zeroing move of more than 30 plies (fathom checks it).
const Conversion CONVERSIONES[] = {
    {"KRvK_1", "8/8/7R/5k2/8/8/8/K7 w - - 0 1"},     {"KRvK_2", "8/2R5/3k4/8/8/8/7K/8 w - - 0 1"},
    {"KRvK_3", "8/8/3R4/5k2/8/8/8/K7 w - - 0 1"},    {"KQvKR_1", "8/8/k7/r7/8/8/K7/4Q3 w - - 0 1"},
    {"KQvKR_2", "3r4/8/3K4/6k1/8/8/Q7/8 w - - 0 1"}, {"KQvKR_3", "8/Q7/8/8/5r2/7k/2K5/8 w - - 0 1"},
    {"KQvKR_4", "8/8/8/8/2r2K2/4Q3/k7/8 w - - 0 1"}, {"KBNvK_1", "8/8/8/7K/3N1k1B/8/8/8 w - - 0 1"},
    {"KBNvK_2", "3B4/5K2/8/1k6/8/8/8/1N6 w - - 0 1"}, {"KBNvK_3", "1K6/8/3k4/8/N7/8/5B2/8 w - - 0 1"},
    {"KRvKB_1", "7k/8/8/8/5K2/8/7b/2R5 w - - 0 1"},  {"KRvKB_2", "8/8/7k/8/2R1K3/8/7b/8 w - - 0 1"},
};

// The DTZ fathom reads for the FEN, or -1.
int Dtz(const std::string &fen) {
  const std::string orden = FATHOM + " --path='" + TABLAS_SYZYGY + "' '" + fen + "' 2>/dev/null";
  FILE *f = popen(orden.c_str(), "r");
  if (!f) return -1;
  char b[4096];
  int dtz = -1;
  while (fgets(b, sizeof b, f))
    if (std::sscanf(b, "[DTZ \"%d\"]", &dtz) == 1) break;
  pclose(f);
  return dtz;
}

class ConversionSyzygy : public ::testing::TestWithParam<Conversion> {};

TEST_P(ConversionSyzygy, MatesWithinTheFiftyMoveRule) {
  const std::string inicio = GetParam().fen;
  ASSERT_EQ(ValorFathom(inicio), 2);
  ASSERT_GT(Dtz(inicio), 30);
  EngineProcess motor(ORBENIL_BINARY_DIR);
  motor.Send("setoption name SyzygyPath value " + TABLAS_SYZYGY);
  ASSERT_EQ(motor.Sync(), std::vector<std::string>{"info string Found 35 Syzygy tablebases (up to 4 men)"});
  EngineProcess rival("", {}, STOCKFISH);
  rival.Send("uci");
  rival.ReadUntil("uciok");
  ArbitroStockfish arbitro;
  std::string jugadas, fen = inicio;
  std::map<std::string, int> vistas;
  for (int ply = 0;; ply++) {
    const std::vector<std::string> legales = arbitro.Jugadas(fen);
    if (legales.empty()) {
      EXPECT_TRUE(arbitro.EnJaque()) << "stalemate after" << jugadas;
      EXPECT_EQ(ply % 2, 1) << "the engine is mated after" << jugadas;
      return;
    }
    // Halfmove clock, fifth field of the FEN; the position without the clocks.
    size_t c = 0;
    for (int k = 0; k < 4; k++) c = fen.find(' ', c) + 1;
    ASSERT_LT(std::stoi(fen.substr(c)), 100) << "fifty moves without mate after" << jugadas;
    ASSERT_LT(++vistas[fen.substr(0, c)], 3) << "threefold repetition after" << jugadas;
    EngineProcess &juega = ply % 2 == 0 ? motor : rival;
    juega.Send("position fen " + inicio + (jugadas.empty() ? "" : " moves" + jugadas));
    juega.Send("go depth 10");
    const std::vector<std::string> salida = juega.ReadUntil("bestmove", 60000);
    ASSERT_FALSE(salida.empty()) << "no bestmove after" << jugadas;
    const std::string &l = salida.back();
    const std::string m = l.substr(9, l.find(' ', 9) - 9);
    ASSERT_NE(std::find(legales.begin(), legales.end(), m), legales.end())
        << "illegal " << m << " after" << jugadas;
    jugadas += " " + m;
    fen = arbitro.FenTras(inicio, jugadas);
    ASSERT_FALSE(fen.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(LongWins, ConversionSyzygy, ::testing::ValuesIn(CONVERSIONES),
                         [](const ::testing::TestParamInfo<Conversion> &i) { return std::string(i.param.nombre); });

}  // namespace
