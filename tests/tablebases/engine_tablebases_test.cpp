// The tablebase options driven through the real engine over pipes: start-up messages, the
// "isready" refresh, searches that probe the real Gaviota tables and our bitbases, and
// libraries that are missing or incomplete.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {

const std::string GTB4 = "/usr/share/gaviotatb/gtb4";

std::vector<std::string> SinLineasVacias(const std::vector<std::string> &v) {
  std::vector<std::string> r;
  for (const auto &l : v)
    if (!l.empty()) r.push_back(l);
  return r;
}

void Opcion(EngineProcess &e, const std::string &nombre, const std::string &valor) {
  e.Send("setoption name " + nombre + " value " + valor);
}

// The current default of the EndGamesTableBases option, as "uci" shows it.
std::string TipoMostrado(EngineProcess &e) {
  e.Send("uci");
  std::string tipo;
  for (const auto &l : e.ReadUntil("uciok")) {
    const std::string p = "option name EndGamesTableBases type combo default ";
    if (l.compare(0, p.size(), p) == 0) tipo = l.substr(p.size(), l.find(' ', p.size()) - p.size());
  }
  return tipo;
}

struct Resultado {
  long tbhits = -1;
  int cp = 0;
  bool puntuado = false;
  std::string mejor;
};

// Runs "go depth N" on the FEN and reads the last info line and the best move.
Resultado Buscar(EngineProcess &e, const std::string &fen, int profundidad) {
  e.Send("position fen " + fen);
  e.Send("go depth " + std::to_string(profundidad));
  Resultado r;
  for (const auto &l : e.ReadUntil("bestmove", 30000)) {
    std::istringstream in(l);
    std::string w;
    in >> w;
    if (w == "bestmove") {
      in >> r.mejor;
      continue;
    }
    if (w != "info" || l.find(" depth ") == std::string::npos) continue;
    while (in >> w) {
      if (w == "tbhits") in >> r.tbhits;
      if (w == "score") {
        std::string tipo;
        in >> tipo >> r.cp;
        r.puntuado = tipo == "cp";
      }
    }
  }
  return r;
}

TEST(EngineTablebases, GaviotaStartsWithTheRealFilesAndFailsOnAnEmptyFolder) {
  EngineProcess e(ORBENIL_BINARY_DIR);
  EXPECT_EQ(SinLineasVacias(e.Sync()), std::vector<std::string>{}) << "nothing selected yet";
  Opcion(e, "EndGamesTableBases", "Gaviota");
  Opcion(e, "EndGamesTableBasesPath", GTB4);
  EXPECT_EQ(e.Sync(), (std::vector<std::string>{"Gaviota initialized: Ok", "Gaviota state cache: Ok"}));
  EXPECT_EQ(TipoMostrado(e), "Gaviota");
  // Later refreshes report the state again; the cache is left alone.
  EXPECT_EQ(e.Sync(), std::vector<std::string>{"Gaviota initialized: Ok"});
  EXPECT_EQ(e.Sync(), std::vector<std::string>{"Gaviota initialized: Ok"});
  // A new cache size rebuilds the cache.
  Opcion(e, "EndGamesTableBasesCache", "32");
  EXPECT_EQ(e.Sync(), (std::vector<std::string>{"Gaviota initialized: Ok", "Gaviota state cache: Ok"}));

  std::string vacia = MakeTempDir("gtb_empty_engine");
  Opcion(e, "EndGamesTableBasesPath", vacia);
  EXPECT_EQ(e.Sync(), std::vector<std::string>{"Gaviota initialized: Failed"});
  Opcion(e, "EndGamesTableBasesPath", GTB4);
  EXPECT_EQ(e.Sync(), std::vector<std::string>{"Gaviota initialized: Ok"});
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
}

TEST(EngineTablebases, ARefusedOrRepeatedPathKeepsThePendingChange) {
  EngineProcess e(ORBENIL_BINARY_DIR);
  Opcion(e, "EndGamesTableBases", "Gaviota");
  Opcion(e, "EndGamesTableBasesPath", MakeTempDir("gtb_empty_pending"));
  EXPECT_EQ(e.Sync(), (std::vector<std::string>{"Gaviota initialized: Failed", "Gaviota state cache: Ok"}));
  // The real folder waits for isready; an over-long path (refused, and said) must not
  // cancel it.
  Opcion(e, "EndGamesTableBasesPath", GTB4);
  Opcion(e, "EndGamesTableBasesPath", "/" + std::string(300, 'd'));
  EXPECT_EQ(e.Sync(), (std::vector<std::string>{"info string EndGamesTableBasesPath value is longer than 254 "
                                                "characters: " + GTB4 + "/ is kept",
                                                "Gaviota initialized: Ok"}));
  // Nor must the same folder sent twice, as a GUI that repeats its options does.
  Opcion(e, "EndGamesTableBasesPath", MakeTempDir("gtb_empty_pending2"));
  EXPECT_EQ(e.Sync(), std::vector<std::string>{"Gaviota initialized: Failed"});
  Opcion(e, "EndGamesTableBasesPath", GTB4 + "/");
  Opcion(e, "EndGamesTableBasesPath", GTB4 + "/");
  EXPECT_EQ(e.Sync(), std::vector<std::string>{"Gaviota initialized: Ok"});
  e.Send("uci");
  std::vector<std::string> opciones = e.ReadUntil("uciok");
  EXPECT_NE(std::find(opciones.begin(), opciones.end(),
                      "option name EndGamesTableBasesPath type string default " + GTB4 + "/"),
            opciones.end());
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
}

TEST(EngineTablebases, GaviotaWithAnEmptyFolderFromTheStart) {
  EngineProcess e(ORBENIL_BINARY_DIR);
  Opcion(e, "EndGamesTableBases", "Gaviota");
  Opcion(e, "EndGamesTableBasesPath", MakeTempDir("gtb_empty_start"));
  EXPECT_EQ(e.Sync(), (std::vector<std::string>{"Gaviota initialized: Failed", "Gaviota state cache: Ok"}));
  // The search still probes and plays.
  Resultado r = Buscar(e, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 4);
  EXPECT_FALSE(r.mejor.empty());
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
}

struct CasoBusqueda {
  const char *nombre, *fen;
  int signo;  // of the score expected for the side to move
};
const CasoBusqueda CASOS_BUSQUEDA[] = {
    {"KRK_WhiteWins", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 1},
    {"KPK_BlackLoses", "4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", -1},
};

// (kind, index in CASOS_BUSQUEDA)
class SearchWithTablebases : public ::testing::TestWithParam<std::tuple<const char *, int>> {};

TEST_P(SearchWithTablebases, ProbesAndReportsTheRightOutcome) {
  const std::string tipo = std::get<0>(GetParam());
  const CasoBusqueda &c = CASOS_BUSQUEDA[std::get<1>(GetParam())];
  EngineProcess e(ORBENIL_BINARY_DIR);
  Opcion(e, "EndGamesTableBases", tipo);
  Opcion(e, "EndGamesTableBasesPath", GTB4);
  e.Sync();
  ASSERT_EQ(TipoMostrado(e), tipo);
  Resultado r = Buscar(e, c.fen, 10);
  EXPECT_GT(r.tbhits, 0);
  ASSERT_TRUE(r.puntuado);
  EXPECT_GT(r.cp * c.signo, 100) << "score " << r.cp;
  EXPECT_FALSE(r.mejor.empty());
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
}

std::string NombreBusqueda(const ::testing::TestParamInfo<SearchWithTablebases::ParamType> &i) {
  return std::string(std::get<0>(i.param)) + "_" + CASOS_BUSQUEDA[std::get<1>(i.param)].nombre;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SearchWithTablebases,
                         ::testing::Combine(::testing::Values("Gaviota", "Scorpio"), ::testing::Values(0, 1)),
                         NombreBusqueda);

TEST(EngineTablebases, KindsSwitchedBackAndForthWithIsreadyInBetween) {
  EngineProcess e(ORBENIL_BINARY_DIR);
  Opcion(e, "EndGamesTableBasesPath", GTB4);
  const char *tipos[] = {"Gaviota", "Scorpio", "None", "Gaviota", "Scorpio", "Scorpio", "None", "Gaviota"};
  for (const char *t : tipos) {
    SCOPED_TRACE(t);
    Opcion(e, "EndGamesTableBases", t);
    std::vector<std::string> salida = e.Sync();
    for (const auto &l : salida)
      EXPECT_TRUE(l.rfind("Gaviota ", 0) == 0) << l;
    EXPECT_EQ(TipoMostrado(e), t);
    Resultado r = Buscar(e, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 5);
    EXPECT_FALSE(r.mejor.empty());
    EXPECT_EQ(r.tbhits >= 0, std::string(t) != "None") << "tbhits shown only while a kind is in use";
  }
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
}

TEST(EngineTablebases, BitbasesLoadAfterASwitchFromGaviota) {
  // Gaviota leaves its availability bits behind; the bitbases must still load when the
  // kind then changes to Scorpio with the same path.
  EngineProcess e(ORBENIL_BINARY_DIR);
  Opcion(e, "EndGamesTableBasesPath", GTB4);
  Opcion(e, "EndGamesTableBases", "Gaviota");
  e.Sync();
  e.Sync();  // the second refresh restarts Gaviota and uses up the path change
  EXPECT_GT(Buscar(e, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 5).tbhits, 0);
  Opcion(e, "EndGamesTableBases", "Scorpio");
  e.Sync();
  ASSERT_EQ(TipoMostrado(e), "Scorpio");
  EXPECT_GT(Buscar(e, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 5).tbhits, 0);
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
}

TEST(EngineTablebases, LibrariesLackingAnEntryPointAreRefusedQuietly) {
  // Both library names lead to a library that lacks its last entry point.
  std::string dir = MakeTempDir("tb_incomplete");
  ASSERT_EQ(symlink(TB_MOCK_INCOMPLETA, (dir + "/libgtb_x86.so").c_str()), 0);
  ASSERT_EQ(symlink(TB_MOCK_INCOMPLETA, (dir + "/libegbb_x86.so").c_str()), 0);
  EngineProcess e(dir);
  EXPECT_EQ(SinLineasVacias(e.Sync()), std::vector<std::string>{}) << "no message at start";
  Opcion(e, "EndGamesTableBasesPath", GTB4);
  for (const char *t : {"Gaviota", "Scorpio", "Gaviota"}) {
    Opcion(e, "EndGamesTableBases", t);
    EXPECT_EQ(SinLineasVacias(e.Sync()), std::vector<std::string>{});
    EXPECT_EQ(TipoMostrado(e), "None");
  }
  Resultado r = Buscar(e, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 5);
  EXPECT_FALSE(r.mejor.empty());
  EXPECT_EQ(r.tbhits, -1);
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
  unlink((dir + "/libgtb_x86.so").c_str());
  unlink((dir + "/libegbb_x86.so").c_str());
  rmdir(dir.c_str());
}

TEST(EngineTablebases, MissingBitbaseLibraryIsReportedAtStartAndWhenChosen) {
  std::string trabajo = MakeTempDir("tb_missing"), solo = LoneEngineCopy("tb_lone");
  EngineProcess e(trabajo, {}, solo);
  // The message line, then the two places looked in: the working folder and the engine's.
  const std::vector<std::string> aviso = {
      "./libegbb_x86.so not found. Unable to use BitBases end table.",
      "info string looked in " + RutaReal(trabajo) + "/libegbb_x86.so and " +
          RutaReal(solo.substr(0, solo.rfind('/'))) + "/libegbb_x86.so"};
  EXPECT_EQ(SinLineasVacias(e.Sync()), aviso);
  Opcion(e, "EndGamesTableBases", "Scorpio");
  EXPECT_EQ(SinLineasVacias(e.Sync()), aviso);
  EXPECT_EQ(TipoMostrado(e), "None");
  // Gaviota still comes from the system library.
  Opcion(e, "EndGamesTableBasesPath", GTB4);
  Opcion(e, "EndGamesTableBases", "Gaviota");
  EXPECT_EQ(e.Sync(), (std::vector<std::string>{"Gaviota initialized: Ok", "Gaviota state cache: Ok"}));
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
}

TEST(EngineTablebases, EmptyOrWrongPathsLeaveBothKindsPlaying) {
  struct {
    const char *ruta;
    std::vector<std::string> gaviota;  // isready output with Gaviota chosen first
    std::vector<std::string> scorpio;  // and then with Scorpio
  } casos[] = {
      // No path: nothing is started, and that is said.
      {"", {"info string Gaviota tablebases need a folder: set EndGamesTableBasesPath"},
       {"info string Scorpio bitbases need a folder: set EndGamesTableBasesPath"}},
      // Our bitbase library computes its tables, whatever the folder.
      {"/nonexistent/tablebases", {"Gaviota initialized: Failed", "Gaviota state cache: Ok"}, {}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.ruta);
    EngineProcess motor(ORBENIL_BINARY_DIR);
    Opcion(motor, "EndGamesTableBases", "Gaviota");
    Opcion(motor, "EndGamesTableBasesPath", c.ruta);
    EXPECT_EQ(motor.Sync(), c.gaviota);
    Resultado r = Buscar(motor, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 5);
    EXPECT_FALSE(r.mejor.empty());
    EXPECT_EQ(r.tbhits, 0) << "nothing to find";
    Opcion(motor, "EndGamesTableBases", "Scorpio");
    EXPECT_EQ(SinLineasVacias(motor.Sync()), c.scorpio);
    r = Buscar(motor, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 5);
    EXPECT_FALSE(r.mejor.empty());
    motor.Send("quit");
    EXPECT_EQ(motor.Wait(), 0);
  }
}

TEST(EngineTablebases, OverlongPathDoesNotBreakTheLoaders) {
  EngineProcess e(ORBENIL_BINARY_DIR);
  std::string largo = "/" + std::string(300, 'd');
  Opcion(e, "EndGamesTableBases", "Gaviota");
  Opcion(e, "EndGamesTableBasesPath", largo);
  // Refused, and said; the path stays empty, which is said too.
  EXPECT_EQ(e.Sync(), (std::vector<std::string>{
                          "info string EndGamesTableBasesPath value is longer than 254 characters: <empty> is kept",
                          "info string Gaviota tablebases need a folder: set EndGamesTableBasesPath"}));
  Opcion(e, "EndGamesTableBases", "Scorpio");
  e.Sync();
  Resultado r = Buscar(e, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 4);
  EXPECT_FALSE(r.mejor.empty());
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
}

// A library missing at start and put in place later is opened by the first choice of its
// kind, which becomes the kind in use at the next choice; the first choice says so.
TEST(EngineTablebases, ALibraryFoundLaterIsSaidToNeedASecondChoice) {
  const std::string dir = MakeTempDir("tb_later");
  EngineProcess e(dir, {}, LoneEngineCopy("tb_later_lone"));
  e.Sync();
  ASSERT_EQ(symlink((std::string(ORBENIL_BINARY_DIR) + "/libegbb_x86.so").c_str(), (dir + "/libegbb_x86.so").c_str()), 0);
  Opcion(e, "EndGamesTableBases", "Scorpio");
  EXPECT_EQ(SinLineasVacias(e.Sync()),
            std::vector<std::string>{"info string The Scorpio library is loaded now: None is kept until Scorpio is "
                                     "chosen again"});
  EXPECT_EQ(TipoMostrado(e), "None");
  Opcion(e, "EndGamesTableBasesPath", "/tmp");
  Opcion(e, "EndGamesTableBases", "Scorpio");
  EXPECT_EQ(SinLineasVacias(e.Sync()), std::vector<std::string>{});
  EXPECT_EQ(TipoMostrado(e), "Scorpio");
  EXPECT_GT(Buscar(e, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 5).tbhits, 0);
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
  unlink((dir + "/libegbb_x86.so").c_str());
}

}  // namespace
