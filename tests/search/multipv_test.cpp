// MultiPV: the root moves a line may search and the number of lines, on the board; then,
// through the real engine over pipes, the lines of each iteration, their order and moves,
// the single-line output, and a fresh search after the Clear Hash button.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core_position.h"
#include "support/engine_process.h"

namespace {

// The earlier lines' first moves are left out, and with searchmoves only the listed moves
// count; the line count follows the moves left, never below one.
TEST(RaizMultiPV, LinesSearchOnlyTheMovesLeftToThem) {
  PonerPosicion("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  NumeroMovimientosRaiz = 0;
  NumeroExcluidos = 0;
  EXPECT_EQ(JugadasRaiz(MAX_JUGADAS), 20);
  EXPECT_EQ(JugadasRaiz(5), 5);
  LineasPV = 4;
  EXPECT_EQ(LineasRaiz(), 4);
  MovimientosExcluidos[0] = PalabraDe("e2e4");
  MovimientosExcluidos[1] = PalabraDe("g1f3");
  NumeroExcluidos = 2;
  EXPECT_EQ(JugadaRaizBuscada(PalabraDe("e2e4")), 0);
  EXPECT_EQ(JugadaRaizBuscada(PalabraDe("g1f3")), 0);
  EXPECT_EQ(JugadaRaizBuscada(PalabraDe("d2d4")), 1);
  EXPECT_EQ(JugadasRaiz(MAX_JUGADAS), 18);
  const char *lista[3] = {"e2e4", "d2d4", "a2a3"};
  for (int k = 0; k < 3; k++) MovimientosRaiz[k] = PalabraDe(lista[k]);
  NumeroMovimientosRaiz = 3;
  EXPECT_EQ(JugadaRaizBuscada(PalabraDe("h2h3")), 0);
  EXPECT_EQ(JugadaRaizBuscada(PalabraDe("a2a3")), 1);
  EXPECT_EQ(JugadasRaiz(MAX_JUGADAS), 2);
  NumeroExcluidos = 0;
  EXPECT_EQ(LineasRaiz(), 3);
  NumeroMovimientosRaiz = 0;
  // Stalemate: no move at all, still one line.
  PonerPosicion("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  EXPECT_EQ(JugadasRaiz(MAX_JUGADAS), 0);
  EXPECT_EQ(LineasRaiz(), 1);
  LineasPV = 1;
}

const char *const kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// One info line taken apart.
struct Info {
  int depth = -1, multipv = 0, score = 0;
  std::string firstAfterSeldepth;  // the field right after "seldepth N"
  std::vector<std::string> pv;
};

Info Parse(const std::string &line) {
  Info info;
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  for (size_t i = 0; i + 1 < w.size(); i++) {
    if (w[i] == "depth" && info.depth < 0) info.depth = std::stoi(w[i + 1]);
    if (w[i] == "seldepth" && i + 2 < w.size()) info.firstAfterSeldepth = w[i + 2];
    if (w[i] == "multipv") info.multipv = std::stoi(w[i + 1]);
    if (w[i] == "cp") info.score = std::stoi(w[i + 1]);
    if (w[i] == "mate") info.score = std::stoi(w[i + 1]) > 0 ? 30000 : -30000;
    if (w[i] == "pv") info.pv.assign(w.begin() + static_cast<long>(i) + 1, w.end());
  }
  return info;
}

// The info lines of a search up to its bestmove, which is returned apart.
std::vector<Info> Search(EngineProcess &engine, const std::string &go, std::string *best) {
  engine.Send(go);
  std::vector<std::string> lines = engine.ReadUntil("bestmove", 60000);
  EXPECT_FALSE(lines.empty()) << go;
  std::vector<Info> infos;
  for (const auto &l : lines) {
    if (l.rfind("info depth", 0) == 0 && l.find(" pv") != std::string::npos) infos.push_back(Parse(l));
  }
  if (best) *best = lines.empty() ? "" : lines.back();
  return infos;
}

// Checks every iteration of a MultiPV search: k lines numbered 1..k right after seldepth,
// distinct legal first moves, best first; bestmove is line 1's move of the last iteration.
void CheckLines(const std::vector<Info> &infos, const std::string &best, size_t k,
                const std::set<std::string> &legal) {
  std::map<int, std::vector<Info>> byDepth;
  for (const Info &i : infos) byDepth[i.depth].push_back(i);
  ASSERT_FALSE(byDepth.empty());
  for (const auto &[depth, lines] : byDepth) {
    ASSERT_EQ(lines.size(), k) << "depth " << depth;
    std::set<std::string> first;
    for (size_t i = 0; i < k; i++) {
      EXPECT_EQ(lines[i].multipv, static_cast<int>(i + 1)) << "depth " << depth;
      EXPECT_EQ(lines[i].firstAfterSeldepth, "multipv") << "depth " << depth;
      ASSERT_FALSE(lines[i].pv.empty()) << "depth " << depth << " line " << i + 1;
      EXPECT_TRUE(legal.count(lines[i].pv[0])) << lines[i].pv[0];
      first.insert(lines[i].pv[0]);
      if (i > 0) {
        EXPECT_GE(lines[i - 1].score, lines[i].score) << "depth " << depth;
      }
    }
    EXPECT_EQ(first.size(), k) << "depth " << depth << ": a first move repeated";
  }
  const std::vector<Info> &last = byDepth.rbegin()->second;
  EXPECT_EQ(best.substr(0, 9 + last[0].pv[0].size()), "bestmove " + last[0].pv[0]);
}

struct MultiCase {
  const char *fen;  // nullptr: start position
  int k;
  const char *go;
  size_t lines;     // lines per iteration expected
};

void PrintTo(const MultiCase &c, std::ostream *os) {
  *os << (c.fen ? c.fen : "startpos") << " / MultiPV " << c.k << " / " << c.go;
}

class MultiPV : public testing::TestWithParam<MultiCase> {};

TEST_P(MultiPV, EachIterationShowsTheBestLines) {
  const MultiCase &c = GetParam();
  EngineProcess engine;
  engine.Send(c.fen ? std::string("position fen ") + c.fen : std::string("position startpos"));
  std::set<std::string> legal = RootMoves(engine);
  engine.Send("setoption name MultiPV value " + std::to_string(c.k));
  std::string best;
  std::vector<Info> infos = Search(engine, c.go, &best);
  CheckLines(infos, best, c.lines, legal);
  if (c.lines == legal.size()) {
    // One line per legal move: every move shows up in the last iteration.
    std::set<std::string> shown;
    for (size_t i = infos.size() - c.lines; i < infos.size(); i++) shown.insert(infos[i].pv[0]);
    EXPECT_EQ(shown, legal);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MultiPV,
    testing::Values(MultiCase{nullptr, 3, "go depth 8", 3},
                    MultiCase{kKiwipete, 5, "go depth 6", 5},
                    // More lines asked for than there are legal moves.
                    MultiCase{"7k/8/8/8/8/8/8/K7 w - - 0 1", 10, "go depth 4", 3},
                    MultiCase{"7k/8/8/8/8/8/8/K7 w - - 0 1", 64, "go depth 4", 3},
                    // With searchmoves the lines come from the listed moves only.
                    MultiCase{nullptr, 4, "go depth 5 searchmoves a2a3 b2b3 g1f3", 3},
                    // Mate found in line 1 ends the search as with one line.
                    MultiCase{"5K2/8/2qk4/2nPp3/3r4/6B1/B7/3R4 w - e6 0 1", 2, "go depth 12", 2}));

// The info lines without their clock fields (time, nps), which differ from run to run.
std::vector<std::string> WithoutClock(EngineProcess &engine, const std::string &go) {
  engine.Send(go);
  std::vector<std::string> out;
  for (std::string l : engine.ReadUntil("bestmove", 60000)) {
    if (l.rfind("info", 0) != 0 && l.rfind("bestmove", 0) != 0) continue;  // start-up notes
    for (const char *field : {" time ", " nps "}) {
      size_t at = l.find(field);
      if (at == std::string::npos) continue;
      size_t end = l.find(' ', at + std::string(field).size());
      l.erase(at, end - at);
    }
    out.push_back(l);
  }
  return out;
}

TEST(MultiPVOption, OneLineIsTheUsualOutput) {
  EngineProcess plain;
  std::vector<std::string> usual = WithoutClock(plain, "go depth 10");
  ASSERT_GE(usual.size(), 11u);
  for (const auto &l : usual) EXPECT_EQ(l.find("multipv"), std::string::npos) << l;
  // A search at 3 lines in between leaves no trace once the option is back at 1.
  EngineProcess switched;
  switched.Send("setoption name MultiPV value 3");
  switched.Send("setoption name Clear Hash");
  WithoutClock(switched, "go depth 4");
  switched.Send("setoption name MultiPV value 1");
  switched.Send("ucinewgame");
  EXPECT_EQ(WithoutClock(switched, "go depth 10"), usual);
}

TEST(MultiPVOption, StopKeepsTheLinesOfTheLastIteration) {
  EngineProcess engine;
  engine.Send("setoption name MultiPV value 4");
  engine.Send("go infinite");
  EXPECT_TRUE(engine.ReadUntil("bestmove", 500).empty());
  engine.Send("stop");
  std::vector<std::string> lines = engine.ReadUntil("bestmove", 10000);
  ASSERT_GE(lines.size(), 5u);
  // The last four info lines are one whole iteration, line 1 giving the bestmove.
  std::vector<Info> last;
  for (size_t i = lines.size() - 5; i + 1 < lines.size(); i++) last.push_back(Parse(lines[i]));
  for (int i = 0; i < 4; i++) EXPECT_EQ(last[i].multipv, i + 1) << lines[lines.size() - 5 + i];
  ASSERT_FALSE(last[0].pv.empty());
  EXPECT_EQ(lines.back().substr(0, 13), "bestmove " + last[0].pv[0]);
}

TEST(ClearHash, NextSearchIsAFreshOne) {
  const std::string position = "position startpos moves e2e4 c7c5";
  EngineProcess fresh;
  fresh.Send(position);
  std::vector<std::string> first = WithoutClock(fresh, "go depth 11");
  ASSERT_GE(first.size(), 12u);

  EngineProcess used;
  used.Send("go depth 9");
  used.ReadUntil("bestmove", 60000);
  used.Send(position);
  std::vector<std::string> warm = WithoutClock(used, "go depth 11");
  // The button keeps the position and the table's size; only its contents go.
  used.Send("setoption name Clear Hash");
  EXPECT_TRUE(used.Sync().empty());
  EXPECT_EQ(WithoutClock(used, "go depth 11"), first);
  // The warm search differed, or the comparison above proves nothing.
  EXPECT_NE(warm, first);
}

}  // namespace
