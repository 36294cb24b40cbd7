// The perft suite of tests/board/perft.epd: published counts, first through the board
// directly, then through the engine binary over pipes as a GUI would send them.
#include <gtest/gtest.h>

#include "fixture.h"
#include "support/engine_process.h"

class SuitePerft : public ::testing::TestWithParam<LineaPerft> {};

TEST_P(SuitePerft, BoardCountsMatchPublished) {
  const LineaPerft &l = GetParam();
  ASSERT_EQ(Cargar(l.fen, l.chess960), 1) << l.fen;
  TipoTablero antes = TableroGlobal;
  for (auto [depth, expected] : l.cuentas) {
    EXPECT_EQ(ContarPerft(depth, nullptr), expected) << l.fen << " depth " << depth;
  }
  EXPECT_EQ(std::memcmp(antes.Casillas, TableroGlobal.Casillas, sizeof antes.Casillas), 0);
  // Perft's own makers (side-templated, castling from the node) must leave maps, counts
  // and king squares as they found them, not only the squares.
  EXPECT_EQ(std::memcmp(antes.Mapas, TableroGlobal.Mapas, sizeof antes.Mapas), 0);
  EXPECT_EQ(TableroCorrecto(), 1);
  EXPECT_EQ(antes.CasillaReyBlanco, TableroGlobal.CasillaReyBlanco);
  EXPECT_EQ(antes.CasillaReyNegro, TableroGlobal.CasillaReyNegro);
  EXPECT_EQ(antes.EnroqueBlancas, TableroGlobal.EnroqueBlancas);
  EXPECT_EQ(antes.EnroqueNegras, TableroGlobal.EnroqueNegras);
  EXPECT_EQ(antes.Clave, TableroGlobal.Clave);
  EXPECT_EQ(antes.Ply, TableroGlobal.Ply);
  EXPECT_EQ(Salir, 0);
}

TEST_P(SuitePerft, EngineBinaryPrintsPublishedTotal) {
  const LineaPerft &l = GetParam();
  EngineProcess engine;
  if (l.chess960) engine.Send("setoption name UCI_Chess960 value true");
  engine.Send("position fen " + l.fen);
  engine.Sync();
  // The deepest published count only: the shallower ones are covered by the direct test.
  auto [depth, expected] = l.cuentas.back();
  engine.Send("perft " + std::to_string(depth));
  std::string line;
  ASSERT_TRUE(engine.ReadLine(line, 60000)) << l.fen;
  EXPECT_EQ(line, std::to_string(expected)) << l.fen << " depth " << depth;
  engine.Send("quit");
  EXPECT_EQ(engine.Wait(), 0);
}

static std::string NombreLinea(const ::testing::TestParamInfo<LineaPerft> &info) {
  return (info.param.chess960 ? "Chess960_" : "Standard_") + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Epd, SuitePerft, ::testing::ValuesIn(LeerSuitePerft()), NombreLinea);

// The divide output: header, one line per legal root move in generation order, the
// totals block and the leaf kinds; on Kiwipete at depth 1 the kinds are non-zero.
TEST(PerftDiv, KiwipeteDepthOneBreakdown) {
  ASSERT_EQ(Cargar("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"), 1);
  TipoJuego.ProfundidadMaxima = 1;
  testing::internal::CaptureStdout();
  Perft(1);
  std::string out = testing::internal::GetCapturedStdout();
  std::istringstream in(out);
  std::vector<std::string> lines;
  for (std::string s; std::getline(in, s);) lines.push_back(s);
  ASSERT_EQ(lines.size(), 2u + 48u + 11u) << out;
  EXPECT_EQ(lines[0], "Divide");
  EXPECT_EQ(lines[1], std::string(40, '='));
  // White scans from h1: the rook's moves, then the king's castling before its steps.
  EXPECT_EQ(lines[2], "h1g1: 1");
  EXPECT_EQ(lines[3], "h1f1: 1");
  EXPECT_EQ(lines[4], "e1g1: 1");
  EXPECT_EQ(lines[5], "e1c1: 1");
  for (int i = 2; i < 50; i++) EXPECT_EQ(lines[i].substr(4), ": 1") << lines[i];
  EXPECT_EQ(lines[50], "");
  EXPECT_EQ(lines[51], std::string(40, '='));
  EXPECT_EQ(lines[52], "Nodes: 48");
  EXPECT_EQ(lines[53].rfind("Nps: ", 0), 0u);
  EXPECT_EQ(lines[54].rfind("Time(ms): ", 0), 0u);
  EXPECT_EQ(lines[55], "");
  EXPECT_EQ(lines[56], std::string(40, '='));
  EXPECT_EQ(lines[57], "Captures: 8");
  EXPECT_EQ(lines[58], "Captures Ep: 0");
  EXPECT_EQ(lines[59], "Promotions: 0");
  EXPECT_EQ(lines[60], "Castles: 2");
}

// Leaf kinds: an en-passant capture counts as capture and en passant; a capturing
// promotion counts as capture and promotion.
TEST(PerftDiv, LeafKindsMatchPublishedBreakdown) {
  struct Case { const char *fen; int depth; uint64_t nodes, captures, ep, castles, promotions; };
  // chessprogramming wiki "Perft Results": start position depth 4, Kiwipete depth 3,
  // position 3 depth 5, position 4 depth 3.
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281, 1576, 0, 0, 0},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862, 17102, 45, 3162, 0},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624, 52051, 1165, 0, 0},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467, 1021, 4, 0, 120},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(Cargar(c.fen), 1);
    ContadoresPerft k;
    EXPECT_EQ(ContarPerft(c.depth, &k), c.nodes) << c.fen;
    EXPECT_EQ(k.Capturas, c.captures) << c.fen;
    EXPECT_EQ(k.CapturasAlPaso, c.ep) << c.fen;
    EXPECT_EQ(k.Enroques, c.castles) << c.fen;
    EXPECT_EQ(k.Coronaciones, c.promotions) << c.fen;
  }
}

// A position without legal moves: "perft" prints 0, "perftdiv" zero counters and "Nps: 0".
TEST(PerftDiv, MatedRootGivesZero) {
  ASSERT_EQ(Cargar("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"), 1);
  TipoJuego.ProfundidadMaxima = 3;
  testing::internal::CaptureStdout();
  Perft(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "0\n");
  testing::internal::CaptureStdout();
  Perft(1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Nodes: 0\nNps: 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Captures: 0\nCaptures Ep: 0\nPromotions: 0\nCastles: 0\n"), std::string::npos) << out;
}
