// The Syzygy glue in this process against the real 3- and 4-man tables, with Debian's fathom
// as the oracle: what a path loads, the WDL probe and its conditions, the root ranking.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/syzygy_oracle.h"
#include "support/syzygy_positions.h"
#include "tablebases/tablebases.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// The library opened once per test process; every test loads the path it needs and
// starts from the default options.
class Syzygy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TablaDeFinales.SyzygyCargada = Cargar_syzygy_dll(); }
  void SetUp() override {
    ASSERT_EQ(TablaDeFinales.SyzygyCargada, 1) << "libfathom1 is not installed";
    OpcionesSyzygy.ProfundidadSondeo = 1;
    OpcionesSyzygy.Regla50 = 1;
    OpcionesSyzygy.LimiteSondeo = 7;
  }
  // Loads the path and returns the line the loader printed.
  static std::string Cargar(const std::string &ruta) {
    CaptureStdout();
    CargarSyzygy(ruta.c_str());
    return GetCapturedStdout();
  }
  // The WDL probe of a FEN at remaining depth 10; kFathomSinRespuesta on a miss.
  static int Sondear(const std::string &fen, int profundidad = 10) {
    EXPECT_TRUE(PrepararPosicion(fen, 0)) << fen;
    int v = 0;
    if (!SyzygyPosible() || !Probar_syzygy(profundidad, &v)) return kFathomSinRespuesta;
    return v;
  }
};

// A folder holding copies of the named tables (both files of each).
std::string CarpetaCon(const std::string &tag, const std::vector<std::string> &tablas) {
  const std::string d = MakeTempDir(tag);
  for (const std::string &t : tablas)
    for (const char *ext : {".rtbw", ".rtbz"}) {
      std::ifstream de(TABLAS_SYZYGY + "/" + t + ext, std::ios::binary);
      std::ofstream a(d + "/" + t + ext, std::ios::binary);
      a << de.rdbuf();
    }
  return d;
}

const std::string KQK = "8/8/8/4k3/8/8/8/3QK3 w - - 0 1";      // 3 men, won
const std::string KRKB = "8/8/8/4k3/8/2b5/8/R3K3 w - - 0 1";    // 4 men, drawn

TEST_F(Syzygy, APathLoadsTheTablesOfEachFolderAndNothingElse) {
  const std::string tres = CarpetaCon("sz3", {"KQvK", "KRvK", "KBvK", "KNvK", "KPvK"});
  const std::string cuatro = CarpetaCon("sz4", {"KRvKB"});
  const std::string espacios = MakeTempDir("sz esp") + "/a folder";
  mkdir(espacios.c_str(), 0755);
  {
    std::ifstream de(TABLAS_SYZYGY + "/KQvK.rtbw", std::ios::binary);
    std::ofstream a(espacios + "/KQvK.rtbw", std::ios::binary);
    a << de.rdbuf();
  }
  struct Caso {
    std::string ruta, linea;
    int kqk, krkb;  // the probes' answers afterwards
  };
  const int no = kFathomSinRespuesta;
  const Caso casos[] = {
      {TABLAS_SYZYGY, "Found 35 Syzygy tablebases (up to 4 men)", 2, 0},
      {tres, "Found 5 Syzygy tablebases (up to 3 men)", 2, no},
      {tres + ":" + cuatro, "Found 6 Syzygy tablebases (up to 4 men)", 2, 0},
      {"/nonexistent:" + cuatro, "Found 1 Syzygy tablebases (up to 4 men)", no, 0},
      {espacios, "Found 1 Syzygy tablebases (up to 3 men)", 2, no},
      {MakeTempDir("szvacia"), "Found 0 Syzygy tablebases (up to 0 men)", no, no},
      {"/nonexistent/syzygy", "Found 0 Syzygy tablebases (up to 0 men)", no, no},
      {TABLAS_SYZYGY + "/KQvK.rtbw", "Found 0 Syzygy tablebases (up to 0 men)", no, no},
      {"/" + std::string(10000, 'd'), "Found 0 Syzygy tablebases (up to 0 men)", no, no},
      {"", "Found 0 Syzygy tablebases (up to 0 men)", no, no},
      {"<empty>", "Found 0 Syzygy tablebases (up to 0 men)", no, no},
  };
  for (const Caso &c : casos) {
    // Each path replaces the tables of the one before it.
    Cargar(TABLAS_SYZYGY);
    EXPECT_EQ(Cargar(c.ruta), "info string " + c.linea + "\n") << c.ruta.substr(0, 80);
    EXPECT_EQ(Sondear(KQK), c.kqk) << c.ruta.substr(0, 80);
    EXPECT_EQ(Sondear(KRKB), c.krkb) << c.ruta.substr(0, 80);
  }
  EXPECT_STREQ(RutaTablasSyzygy(), "");
}

// Over random positions of 3 and 4 men, with the half-move clock at 0, the probe gives what
// fathom reads, under the fifty-move rule and without it.
TEST_F(Syzygy, WdlProbeAgreesWithFathom) {
  Cargar(TABLAS_SYZYGY);
  std::mt19937 rng(23);
  int resultados[5] = {0};
  for (int i = 0; i < 300; i++) {
    const std::string fen = PosicionPocosHombres(rng);
    const int esperado = ValorFathom(fen);
    ASSERT_NE(esperado, kFathomSinRespuesta) << fen;
    OpcionesSyzygy.Regla50 = 1;
    EXPECT_EQ(Sondear(fen), esperado) << fen;
    OpcionesSyzygy.Regla50 = 0;
    EXPECT_EQ(Sondear(fen), esperado == 1 ? 2 : esperado == -1 ? -2 : esperado) << fen;
    resultados[esperado + 2]++;
  }
  // The sample holds wins, draws and losses.
  EXPECT_GT(resultados[0], 20);
  EXPECT_GT(resultados[2], 20);
  EXPECT_GT(resultados[4], 20);
}

TEST_F(Syzygy, EnPassantAndPromotionBoardsAgreeWithFathom) {
  Cargar(TABLAS_SYZYGY);
  // After a double step the capture en passant decides: with it black wins, on the same
  // board without the en-passant square it draws (fathom reads both).
  const std::string fens[] = {
      "8/8/8/8/1pPk4/8/8/K7 b - c3 0 1", "8/8/8/8/1pPk4/8/8/K7 b - - 0 1",
      "2K5/8/7k/8/2Pp4/8/8/8 b - c3 0 1", "2K5/8/7k/8/2Pp4/8/8/8 b - - 0 1",
      "8/8/4K1k1/8/5Pp1/8/8/8 b - f3 0 1", "8/8/4K1k1/8/5Pp1/8/8/8 b - - 0 1",
      "8/1P6/k7/8/K7/8/8/8 w - - 0 1",
  };
  for (const std::string &fen : fens) {
    const int esperado = ValorFathom(fen);
    ASSERT_NE(esperado, kFathomSinRespuesta) << fen;
    EXPECT_EQ(Sondear(fen), esperado) << fen;
  }
}

// The search probes below the root at a half-move clock of 0, without castling rights, up to
// min(SyzygyProbeLimit, largest table) men, the largest ones only at SyzygyProbeDepth or more.
TEST_F(Syzygy, TheProbeRuleOfTheSearch) {
  Cargar(TABLAS_SYZYGY);
  struct Caso {
    std::string fen;
    int profundidad, profundidadSondeo, limite;
    bool sondea;
  };
  const Caso casos[] = {
      {KRKB, 1, 1, 7, true},
      {KRKB, 4, 5, 7, false},                       // 4 men = the largest tables: depth counts
      {KRKB, 5, 5, 7, true},
      {KQK, 1, 50, 7, true},                        // fewer men than the largest table
      {KRKB, 10, 1, 3, false},                      // above SyzygyProbeLimit
      {KQK, 10, 1, 3, true},
      {KQK, 10, 1, 0, false},
      {"8/8/8/4k3/8/8/8/3QK3 w - - 1 1", 10, 1, 7, false},   // half-move clock 1
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 10, 1, 7, false},   // a castling right
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 10, 1, 7, true},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 10, 1, 7, false},
      // A pawn where no game puts one, on the first or last rank: the tables hold no such board.
      {"8/8/8/4k3/8/8/8/P3K3 w - - 0 1", 10, 1, 7, false},
      {"4k2p/8/8/8/8/8/8/4K3 w - - 0 1", 10, 1, 7, false},
  };
  for (const Caso &c : casos) {
    OpcionesSyzygy.ProfundidadSondeo = c.profundidadSondeo;
    OpcionesSyzygy.LimiteSondeo = c.limite;
    ActualizarLimiteSyzygy();
    EXPECT_EQ(Sondear(c.fen, c.profundidad) != kFathomSinRespuesta, c.sondea)
        << c.fen << " depth " << c.profundidad << " probe depth " << c.profundidadSondeo
        << " limit " << c.limite;
  }
}

// The root keeps exactly the legal moves whose result (as fathom reads the position after
// each, with the clock the move leaves) is the best of all, also within a searchmoves list,
// with the DTZ tables and with the WDL tables alone. Of a win it keeps every winning move
// whose zeroing move comes a ply or more before the fifty-move limit, and when none does,
// the winning moves nearest to their zeroing move.
TEST_F(Syzygy, RootRankingKeepsTheMovesOfTheBestResult) {
  // The WDL files of every table, without their DTZ files.
  const std::string soloWdl = MakeTempDir("szwdl");
  Cargar(TABLAS_SYZYGY);
  {
    const std::string orden = "cp '" + TABLAS_SYZYGY + "'/*.rtbw '" + soloWdl + "'/";
    ASSERT_EQ(std::system(orden.c_str()), 0);
  }
  // First two wins at a late clock: a rook ending whose fastest moves zero at the last
  // certain ply, and a bishop and knight mate where six moves zero within 9 plies (certain)
  // and four in 10 (the fifty-move limit itself: left out).
  const std::pair<std::string, int> fijas[] = {{"8/8/8/4k3/8/8/8/R3K3 w - - 72 1", 72},
                                               {"8/4B2k/5K2/5N2/8/8/8/8 w - - 90 48", 90}};
  std::mt19937 rng(2323);
  int conRaiz = 0;
  for (int i = -2; i < 90; i++) {
    const bool wdl = i >= 0 && i % 3 == 2;
    // Some clocks late enough to make wins and losses cursed and blessed (the WDL files
    // alone cannot count the clock).
    const int reloj = i < 0 ? fijas[i + 2].second : i % 5 == 4 && !wdl ? 70 + static_cast<int>(rng() % 25) : 0;
    OpcionesSyzygy.Regla50 = i < 0 ? 1 : i % 2;
    Cargar(wdl ? soloWdl : TABLAS_SYZYGY);
    const std::string fen = i < 0 ? fijas[i + 2].first : PosicionPocosHombres(rng, reloj);
    ASSERT_TRUE(PrepararPosicion(fen, 0));
    // The oracle: each legal move's result for the mover, from fathom after the move.
    std::vector<int32_t> legales = JugadasLegales();
    if (legales.empty()) continue;
    std::vector<int> valores, distancias;
    for (int32_t m : legales) {
      HacerMovimiento(m, 1);
      TableroGlobal.Ply = 0;
      int dtz = -1;
      int v = -ValorFathom(FenTablero(), TABLAS_SYZYGY, &dtz);
      // Plies from the root to the zeroing move: 1 for a capture, a pawn move or a mate.
      distancias.push_back(TableroGlobal.Regla50 == 0 ? 1 : dtz + 1);
      ASSERT_TRUE(PrepararPosicion(fen, 0));
      // The fifty-move rule off: cursed and blessed results count in full.
      if (!OpcionesSyzygy.Regla50) v = v == 1 ? 2 : v == -1 ? -2 : v;
      valores.push_back(v);
    }
    // A searchmoves list of every other legal move, now and then.
    std::vector<int32_t> lista;
    if (i % 4 == 1 && legales.size() > 2)
      for (size_t k = 0; k < legales.size(); k += 2) lista.push_back(legales[k]);
    int mejor = -3;
    std::set<int32_t> esperadas;
    for (size_t k = 0; k < legales.size(); k++) {
      if (!lista.empty() && std::find(lista.begin(), lista.end(), legales[k]) == lista.end()) continue;
      if (valores[k] > mejor) { mejor = valores[k]; esperadas.clear(); }
      if (valores[k] == mejor) esperadas.insert(legales[k]);
    }
    if (mejor == 2 && !wdl) {
      std::set<int32_t> ciertas, cercanas;
      int menor = 1 << 30;
      for (size_t k = 0; k < legales.size(); k++)
        if (esperadas.count(legales[k])) menor = std::min(menor, distancias[k]);
      for (size_t k = 0; k < legales.size(); k++) {
        if (!esperadas.count(legales[k])) continue;
        if (distancias[k] + reloj <= 99) ciertas.insert(legales[k]);
        if (distancias[k] == menor) cercanas.insert(legales[k]);
      }
      esperadas = ciertas.empty() ? cercanas : ciertas;
    }
    int32_t raiz[MAX_JUGADAS];
    int numero = static_cast<int>(lista.size());
    std::copy(lista.begin(), lista.end(), raiz);
    ASSERT_TRUE(PrepararPosicion(fen, 0));
    const int valor = FiltrarRaizSyzygy(raiz, &numero);
    ASSERT_NE(valor, SIN_RAIZ_SYZYGY) << fen << (wdl ? " (WDL only)" : "");
    conRaiz++;
    EXPECT_EQ(valor, mejor) << fen << (wdl ? " (WDL only)" : "");
    EXPECT_EQ(ValorRaizSyzygy, valor);
    EXPECT_EQ(std::set<int32_t>(raiz, raiz + numero), esperadas) << fen << (wdl ? " (WDL only)" : "");
  }
  EXPECT_GT(conRaiz, 80);
}

// Roots the tables do not rank leave the list as it was.
TEST_F(Syzygy, RootsBeyondTheTablesAreNotRanked) {
  Cargar(TABLAS_SYZYGY);
  for (const std::string fen : {"8/8/8/4k3/8/2b5/2n5/R3K3 w - - 0 1",   // 5 men
                                "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",     // castling right
                                "8/8/8/4k3/8/8/8/P3K3 w - - 0 1"}) {  // pawn on the first rank
    ASSERT_TRUE(PrepararPosicion(fen, 0));
    int32_t raiz[MAX_JUGADAS] = {0};
    int numero = 0;
    EXPECT_EQ(FiltrarRaizSyzygy(raiz, &numero), SIN_RAIZ_SYZYGY) << fen;
    EXPECT_EQ(numero, 0);
  }
  Cargar("");
  ASSERT_TRUE(PrepararPosicion(KQK, 0));
  int32_t raiz[MAX_JUGADAS] = {0};
  int numero = 0;
  EXPECT_EQ(FiltrarRaizSyzygy(raiz, &numero), SIN_RAIZ_SYZYGY);
}

}  // namespace
