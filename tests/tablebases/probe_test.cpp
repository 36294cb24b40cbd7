// The tablebase loaders and probes inside the engine: exact library arguments read back from
// a recording stand-in library, and real answers from the Gaviota tables and our bitbases.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/fixture.h"
#include "mock/mock_estado.h"
#include "support/engine_process.h"
#include "tablebases/tablebases.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Every test starts with a clean record and the default library names, and closes what it
// opened.
class Tablas : public ::testing::Test {
 protected:
  void SetUp() override {
    gtb_ = GTB_NOMBRE;
    gtbSistema_ = GTB_NOMBRE_SISTEMA;
    egbb_ = EGBB_NOMBRE;
    std::memset(&TablaDeFinales, 0, sizeof TablaDeFinales);
    TablaDeFinales.Cache = 16;
    TablaDeFinales.Limite = 5;
  }
  void TearDown() override {
    Descargar_gaviota_dll();
    Descargar_egbb_dll();
    GTB_NOMBRE = gtb_;
    GTB_NOMBRE_SISTEMA = gtbSistema_;
    EGBB_NOMBRE = egbb_;
    std::memset(&TablaDeFinales, 0, sizeof TablaDeFinales);
  }
  // Opens the stand-in as the Gaviota library and returns its recorded state, cleared.
  EstadoMock *GaviotaDePrueba(const char *libreria = TB_MOCK) {
    GTB_NOMBRE = libreria;
    GTB_NOMBRE_SISTEMA = "/nonexistent/libgaviotatb.so.1";
    TablaDeFinales.GaviotaCargada = Cargar_gaviota_dll();
    return Estado(TB_hmod);
  }
  EstadoMock *ScorpioDePrueba(const char *libreria = TB_MOCK) {
    EGBB_NOMBRE = libreria;
    TablaDeFinales.ScorpioCargada = Cargar_egbb_dll();
    return Estado(EGBB_hmod);
  }
  static EstadoMock *Estado(void *h) {
    if (!h) return nullptr;
    auto *e = (EstadoMock *)dlsym(h, "mock_estado");
    if (e) std::memset(e, 0, sizeof *e);
    return e;
  }
  static void PonerRuta(const char *ruta) {
    std::memset(TablaDeFinales.Ruta, 0, sizeof TablaDeFinales.Ruta);
    std::strcpy(TablaDeFinales.Ruta, ruta);
    TablaDeFinales.RutaCambiada = 1;
  }

 private:
  const char *gtb_, *gtbSistema_, *egbb_;
};

std::vector<unsigned> Casillas(const unsigned *l) {
  std::vector<unsigned> v;
  for (int i = 0; i < 17; i++) {
    v.push_back(l[i]);
    if (l[i] == 64) break;
  }
  return v;
}
std::vector<unsigned> Piezas(const unsigned char *l) {
  std::vector<unsigned> v;
  for (int i = 0; i < 17; i++) {
    v.push_back(l[i]);
    if (l[i] == 0) break;
  }
  return v;
}

// --- Gaviota: the arguments of a probe.

struct CasoGaviota {
  const char *fen;
  unsigned lado, alPaso, enroques;
  std::vector<unsigned> casillasBlancas, piezasBlancas, casillasNegras, piezasNegras;
};

TEST_F(Tablas, GaviotaProbeArgumentsFollowTheBoard) {
  const CasoGaviota casos[] = {
      // a1 is scanned before e1; long castling only is bit 4.
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 0, 64, 4, {0, 4, 64}, {4, 6, 0}, {60, 64}, {6, 0}},
      // After e2e4 the capture square passed is e3 (20), black to move.
      {"4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", 1, 20, 0, {28, 4, 64}, {1, 6, 0}, {60, 64}, {6, 0}},
      // After ...d7d5 white captures on d6 (43).
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, 43, 0, {36, 4, 64}, {1, 6, 0}, {60, 35, 64}, {6, 1, 0}},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 0, 64, 15, {0, 4, 7, 64}, {4, 6, 4, 0}, {56, 60, 63, 64}, {4, 6, 4, 0}},
      {"r3k2r/8/8/8/8/8/8/R3K2R b Kk - 0 1", 1, 64, 10, {0, 4, 7, 64}, {4, 6, 4, 0}, {56, 60, 63, 64}, {4, 6, 4, 0}},
      {"r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", 0, 64, 3, {0, 4, 7, 64}, {4, 6, 4, 0}, {56, 60, 63, 64}, {4, 6, 4, 0}},
      // Scan order a8..h1 within each colour; every piece code.
      {"1n2k2q/2b5/8/8/8/8/PB6/R2QK1N1 b - - 0 1", 1, 64, 0, {8, 9, 0, 3, 4, 6, 64}, {1, 3, 4, 5, 6, 2, 0},
       {57, 60, 63, 50, 64}, {2, 6, 5, 3, 0}},
  };
  EstadoMock *m = GaviotaDePrueba();
  ASSERT_EQ(TablaDeFinales.GaviotaCargada, 1);
  ASSERT_NE(m, nullptr);
  for (const auto &c : casos) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(Cargar(c.fen));
    m->encontradaBlanda = 1;
    m->info = 0;
    int valor = 99;
    EXPECT_EQ(Probar_gaviota(&valor), 1);
    EXPECT_EQ(m->lado, c.lado);
    EXPECT_EQ(m->alPaso, c.alPaso);
    EXPECT_EQ(m->enroques, c.enroques);
    EXPECT_EQ(Casillas(m->casillasBlancas), c.casillasBlancas);
    EXPECT_EQ(Piezas(m->piezasBlancas), c.piezasBlancas);
    EXPECT_EQ(Casillas(m->casillasNegras), c.casillasNegras);
    EXPECT_EQ(Piezas(m->piezasNegras), c.piezasNegras);
  }
}

TEST_F(Tablas, GaviotaResultCodesBecomeTheSideToMovesOutcome) {
  struct {
    unsigned info;
    const char *fen;
    int resultado, valor;
  } casos[] = {
      {0, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 1, 0},  {1, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 1, 1},
      {2, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 1, -1}, {1, "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 1, -1},
      {2, "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 1, 1},  {3, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 0, 77},
      {7, "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 0, 77},
  };
  EstadoMock *m = GaviotaDePrueba();
  ASSERT_NE(m, nullptr);
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.fen) + " info " + std::to_string(c.info));
    ASSERT_TRUE(Cargar(c.fen));
    m->encontradaDura = 1;  // the cache misses, the files answer
    m->info = c.info;
    int valor = 77;
    EXPECT_EQ(Probar_gaviota(&valor), c.resultado);
    EXPECT_EQ(valor, c.valor);
  }
  // Found nowhere: no answer. Found in the cache: the files are not read.
  m->encontradaDura = 0;
  m->sondasDuras = m->sondasBlandas = 0;
  int valor = 77;
  EXPECT_EQ(Probar_gaviota(&valor), 0);
  EXPECT_EQ(m->sondasBlandas, 1);
  EXPECT_EQ(m->sondasDuras, 1);
  m->encontradaBlanda = 1;
  m->info = 0;
  EXPECT_EQ(Probar_gaviota(&valor), 1);
  EXPECT_EQ(m->sondasDuras, 1);
}

TEST_F(Tablas, GaviotaBoardsBeyondItsListsAreNotFoundWithoutAsking) {
  EstadoMock *m = GaviotaDePrueba();
  ASSERT_NE(m, nullptr);
  m->encontradaBlanda = 1;
  struct {
    const char *fen;
    int llamada;
  } casos[] = {
      {"QQQQQQQQ/QQQQQQQ1/8/8/8/8/8/K6k w - - 0 1", 1},  // 16 white men: the lists are full
      {"QQQQQQQQ/QQQQQQQ1/8/8/8/8/8/K6k w - - 0 1", 0},  // 17, with the queen put on h7 below
      {"qqqqqqqq/qqqqqqq1/8/8/8/8/8/K6k w - - 0 1", 0},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(Cargar(c.fen));
    // FEN reading refuses a 17th man of a colour, so the board gets it square by square.
    if (c.llamada == 0) {
      TableroGlobal.Casillas[15] = c.fen[0] == 'Q' ? DamaBlanca : DamaNegra;
      SincronizarMapas();
    }
    m->sondasBlandas = 0;
    int valor = 0;
    EXPECT_EQ(Probar_gaviota(&valor), c.llamada);
    EXPECT_EQ(m->sondasBlandas, c.llamada);
  }
}

// --- Gaviota: starting, restarting, the cache and shutdown.

TEST_F(Tablas, GaviotaStartsOnceRestartsOnPathChangeAndNeverReleasesAListTwice) {
  EstadoMock *m = GaviotaDePrueba();
  ASSERT_NE(m, nullptr);
  m->disponible = 3;

  CargarGaviotaTB();  // empty path: nothing happens
  EXPECT_EQ(m->inits, 0);

  PonerRuta("/some/where/");
  CaptureStdout();
  CargarGaviotaTB();
  EXPECT_EQ(GetCapturedStdout(), "Gaviota initialized: Ok\nGaviota state cache: Ok\n");
  EXPECT_EQ(m->inits, 1);
  EXPECT_EQ(m->esquema, 4);
  EXPECT_EQ(m->verbosidad, 0);
  EXPECT_STREQ(m->ultimaRuta, "/some/where/");
  EXPECT_EQ(TablaDeFinales.Disponible, 3);
  EXPECT_EQ(m->cacheBytes, 16u * 1048576u);
  EXPECT_EQ(TablaDeFinales.RutaCambiada, 1) << "the first start leaves the flag";

  // The flag still set: one restart with the same path, then quiet refreshes.
  CaptureStdout();
  CargarGaviotaTB();
  EXPECT_EQ(GetCapturedStdout(), "Gaviota initialized: Ok\n");
  EXPECT_EQ(m->restarts, 1);
  EXPECT_EQ(TablaDeFinales.RutaCambiada, 0);
  for (int i = 0; i < 5; i++) {
    CaptureStdout();
    CargarGaviotaTB();
    EXPECT_EQ(GetCapturedStdout(), "Gaviota initialized: Ok\n");
  }
  EXPECT_EQ(m->inits, 1);
  EXPECT_EQ(m->restarts, 1);
  EXPECT_EQ(m->cacheInits, 1);

  // A new cache size rebuilds the cache; a new path restarts with it.
  TablaDeFinales.Cache = 64;
  TablaDeFinales.CacheCambiada = 1;
  PonerRuta("/else/where/");
  CaptureStdout();
  CargarGaviotaTB();
  EXPECT_EQ(GetCapturedStdout(), "Gaviota initialized: Ok\nGaviota state cache: Ok\n");
  EXPECT_EQ(m->restarts, 2);
  EXPECT_STREQ(m->ultimaRuta, "/else/where/");
  EXPECT_EQ(m->cacheBytes, 64u * 1048576u);
  EXPECT_EQ(m->listasCreadas, 3);
  EXPECT_EQ(m->listasVivas, 1);

  // Shutdown: cache, tablebases, then the one list still held.
  EXPECT_EQ(Descargar_gaviota_dll(), 1);
  EXPECT_EQ(TB_hmod, nullptr);
  EXPECT_EQ(TBprobe_soft, nullptr);
  EXPECT_EQ(TablaDeFinales.GaviotaCargada, 0);
  EXPECT_EQ(TablaDeFinales.RutasGaviota, nullptr);
}

TEST_F(Tablas, GaviotaShutdownReleasesEverythingOnce) {
  EstadoMock *m = GaviotaDePrueba();
  ASSERT_NE(m, nullptr);
  m->disponible = 1;
  PonerRuta("/a/");
  CaptureStdout();
  CargarGaviotaTB();
  CargarGaviotaTB();
  GetCapturedStdout();
  // Keep the library loaded past the engine's dlclose to read its final counts.
  void *h = dlopen(TB_MOCK, RTLD_NOW);
  ASSERT_NE(h, nullptr);
  Descargar_gaviota_dll();
  EXPECT_EQ(Descargar_gaviota_dll(), 1) << "a second shutdown does nothing";
  EXPECT_EQ(m->cacheDones, 1);
  EXPECT_EQ(m->dones, 1);
  EXPECT_EQ(m->listasVivas, 0);
  EXPECT_EQ(m->liberacionesMalas, 0);
  dlclose(h);
}

TEST_F(Tablas, GaviotaReportsFailuresOfTheFilesAndOfTheCache) {
  EstadoMock *m = GaviotaDePrueba();
  ASSERT_NE(m, nullptr);
  m->disponible = 0;
  m->cacheFalla = 1;
  PonerRuta("/empty/");
  CaptureStdout();
  CargarGaviotaTB();
  EXPECT_EQ(GetCapturedStdout(), "Gaviota initialized: Failed\nGaviota state cache: Failed\n");
  // The cache stays off, so every refresh tries it again.
  CaptureStdout();
  CargarGaviotaTB();
  EXPECT_EQ(GetCapturedStdout(), "Gaviota initialized: Failed\nGaviota state cache: Failed\n");
}

TEST_F(Tablas, GaviotaLibraryMissingOrIncomplete) {
  // Neither the engine's file nor the system library: one message, kind back to none.
  GTB_NOMBRE = "/nonexistent/libgtb_x86.so";
  GTB_NOMBRE_SISTEMA = "/nonexistent/libgaviotatb.so.1";
  TablaDeFinales.Tipo = 2;
  CaptureStdout();
  EXPECT_EQ(Cargar_gaviota_dll(), 0);
  EXPECT_EQ(GetCapturedStdout(),
            "/nonexistent/libgtb_x86.so not found. Unable to use Gaviota end table.\n"
            "info string looked in /nonexistent/libgtb_x86.so and /nonexistent/libgaviotatb.so.1 in the system's "
            "library folders\n");
  EXPECT_EQ(TablaDeFinales.Tipo, 0);
  EXPECT_EQ(Descargar_gaviota_dll(), 1);

  // The last entry point missing: silent failure, handle kept, nothing started.
  CaptureStdout();
  EstadoMock *m = GaviotaDePrueba(TB_MOCK_INCOMPLETA);
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(TablaDeFinales.GaviotaCargada, 0);
  EXPECT_NE(TB_hmod, nullptr);
  ASSERT_NE(m, nullptr);
  PonerRuta("/a/");
  CargarGaviotaTB();
  EXPECT_EQ(m->inits, 0);
  // Asked again (the kind chosen once more): still incomplete, still no crash.
  EXPECT_EQ(Cargar_gaviota_dll(), 0);
  void *h = dlopen(TB_MOCK_INCOMPLETA, RTLD_NOW);
  EXPECT_EQ(Descargar_gaviota_dll(), 1);
  EXPECT_EQ(TB_hmod, nullptr);
  EXPECT_EQ(m->cacheDones + m->dones, 0) << "only the handle is closed";
  dlclose(h);
  EXPECT_EQ(dlopen(TB_MOCK_INCOMPLETA, RTLD_NOW | RTLD_NOLOAD), nullptr) << "library still loaded";

  // The engine's file absent: the system library is used.
  GTB_NOMBRE = "/nonexistent/libgtb_x86.so";
  GTB_NOMBRE_SISTEMA = "libgaviotatb.so.1";
  CaptureStdout();
  EXPECT_EQ(Cargar_gaviota_dll(), 1);
  EXPECT_EQ(GetCapturedStdout(), "");
}

TEST_F(Tablas, LoadersNeverReadPastAnUnterminatedPath) {
  EstadoMock *g = GaviotaDePrueba();
  EstadoMock *s = ScorpioDePrueba();
  ASSERT_TRUE(g && s);
  std::memset(TablaDeFinales.Ruta, 'x', sizeof TablaDeFinales.Ruta);
  TablaDeFinales.RutaCambiada = 1;
  CaptureStdout();
  CargarGaviotaTB();
  CargarEgbb();
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(g->inits, 0);
  EXPECT_EQ(s->cargas, 0);
  // 255 characters and the terminator is still a path.
  TablaDeFinales.Ruta[255] = 0;
  CargarEgbb();
  EXPECT_EQ(s->cargas, 1);
  EXPECT_EQ(std::strlen(s->rutaEgbb), 255u);
}

// --- Scorpio: loading and the arguments of a probe.

TEST_F(Tablas, ScorpioProbeArgumentsFollowTheBoard) {
  struct {
    const char *fen;
    int lado;
    std::vector<int> piezas, casillas;
  } casos[] = {
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 0, {1, 7, 3, 0}, {4, 60, 0, 0}},
      {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 1, {1, 7, 3, 0}, {4, 60, 0, 0}},
      // Two white knights in scan order (the one nearer rank 8 first), then the pawn.
      {"4k3/8/2N5/8/8/8/7p/N3K3 w - - 0 1", 0, {1, 7, 5, 5, 12, 0}, {4, 60, 42, 0, 15, 0}},
      // Kings, queens, rooks, bishops, knights, pawns; white before black in each.
      {"1n2k2q/2b5/8/8/8/8/1B6/R2QK1N1 b - - 0 1", 1, {1, 7, 2, 8, 3, 4, 10, 5, 11, 0},
       {4, 60, 3, 63, 0, 9, 50, 6, 57, 0}},
  };
  EstadoMock *m = ScorpioDePrueba();
  ASSERT_EQ(TablaDeFinales.ScorpioCargada, 1);
  ASSERT_NE(m, nullptr);
  for (const auto &c : casos) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(Cargar(c.fen));
    m->valorEgbb = -5;
    int valor = 0;
    EXPECT_EQ(Probar_egbb(&valor), 1);
    EXPECT_EQ(valor, -5);
    EXPECT_EQ(m->ladoEgbb, c.lado);
    EXPECT_EQ(std::vector<int>(m->piezasEgbb, m->piezasEgbb + c.piezas.size()), c.piezas);
    EXPECT_EQ(std::vector<int>(m->casillasEgbb, m->casillasEgbb + c.casillas.size()), c.casillas);
  }
  m->valorEgbb = 99999;
  int valor = 0;
  EXPECT_EQ(Probar_egbb(&valor), 0);
}

TEST_F(Tablas, ScorpioBoardsBeyondTheArraysAreNotFoundWithoutAsking) {
  EstadoMock *m = ScorpioDePrueba();
  ASSERT_NE(m, nullptr);
  m->valorEgbb = 0;
  struct {
    const char *fen;
    int llamada;
  } casos[] = {
      {"4k3/pppp4/8/8/8/8/PPP5/4K3 w - - 0 1", 1},  // nine men: the most the arrays hold
      {"4k3/pppp4/8/8/8/8/PPPP4/4K3 w - - 0 1", 0}, // ten men
      {"4k3/8/8/8/8/8/8/NNNNNNK1 w - - 0 1", 0},     // six knights of one colour
      {"4k3/8/8/8/8/8/8/NNNNN1K1 w - - 0 1", 1},     // five
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(Cargar(c.fen));
    m->sondasEgbb = 0;
    int valor = 0;
    EXPECT_EQ(Probar_egbb(&valor), c.llamada);
    EXPECT_EQ(m->sondasEgbb, c.llamada);
  }
}

TEST_F(Tablas, ScorpioLoadsOnceAndAgainOnlyAfterThePathChanged) {
  EstadoMock *m = ScorpioDePrueba();
  ASSERT_NE(m, nullptr);
  CargarEgbb();
  EXPECT_EQ(m->cargas, 0) << "no path";
  PonerRuta("/bb/");
  TablaDeFinales.Cache = 32;
  CargarEgbb();
  EXPECT_EQ(m->cargas, 1);
  EXPECT_STREQ(m->rutaEgbb, "/bb/");
  EXPECT_EQ(m->cacheEgbb, 32 * 1048576);
  EXPECT_EQ(m->opcionEgbb, 2);
  EXPECT_EQ(TablaDeFinales.Disponible, 1);
  // The path flag is cleared only by a reload over loaded bitbases.
  CargarEgbb();
  EXPECT_EQ(m->cargas, 2);
  EXPECT_EQ(TablaDeFinales.RutaCambiada, 0);
  TablaDeFinales.CacheCambiada = 1;
  CargarEgbb();
  EXPECT_EQ(m->cargas, 2) << "a cache change alone does not reload";
  // Availability left by Gaviota counts as loaded.
  TablaDeFinales.Disponible = 5;
  CargarEgbb();
  EXPECT_EQ(m->cargas, 2);
  PonerRuta("/bb2/");
  CargarEgbb();
  EXPECT_EQ(m->cargas, 3);
}

TEST_F(Tablas, ScorpioLibraryMissingOrIncomplete) {
  EXPECT_EQ(Descargar_egbb_dll(), 1) << "never opened";
  EGBB_NOMBRE = "/nonexistent/libegbb_x86.so";
  TablaDeFinales.Tipo = 3;
  CaptureStdout();
  EXPECT_EQ(Cargar_egbb_dll(), 0);
  EXPECT_EQ(GetCapturedStdout(),
            "/nonexistent/libegbb_x86.so not found. Unable to use BitBases end table.\n"
            "info string looked in /nonexistent/libegbb_x86.so\n");
  EXPECT_EQ(TablaDeFinales.Tipo, 0);

  CaptureStdout();
  ScorpioDePrueba(TB_MOCK_INCOMPLETA);
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(TablaDeFinales.ScorpioCargada, 0);
  EXPECT_NE(EGBB_hmod, nullptr);
  PonerRuta("/bb/");
  CargarEgbb();
  EXPECT_EQ(TablaDeFinales.Disponible, 0);
  // Asked again (the kind chosen once more): the earlier handle is not left behind.
  EXPECT_EQ(Cargar_egbb_dll(), 0);
  EXPECT_EQ(Descargar_egbb_dll(), 1);
  EXPECT_EQ(EGBB_hmod, nullptr);
  EXPECT_EQ(dlopen(TB_MOCK_INCOMPLETA, RTLD_NOW | RTLD_NOLOAD), nullptr) << "library still loaded";
}

// --- Real answers: the Gaviota tables and our bitbases on the same known positions.

struct CasoReal {
  const char *fen;
  int valor;  // +1 the side to move wins, 0 draw, -1 it loses
};

const CasoReal CASOS_REALES[] = {
    // King on the sixth in front of its pawn wins, whoever moves.
    {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 1},
    {"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", -1},
    // The same with colours reversed.
    {"8/8/8/8/4p3/4k3/8/4K3 b - - 0 1", 1},
    {"8/8/8/8/4p3/4k3/8/4K3 w - - 0 1", -1},
    // Rook pawn with the defending king in the corner: drawn, whoever moves.
    {"k7/8/K7/P7/8/8/8/8 w - - 0 1", 0},
    {"k7/8/K7/P7/8/8/8/8 b - - 0 1", 0},
    // Stalemate: black king in front of a protected pawn on the seventh.
    {"4k3/4P3/4K3/8/8/8/8/8 b - - 0 1", 0},
    // Bare minor piece: drawn.
    {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 0},
    // Rook and queen endings win; the weaker side to move loses.
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 1},
    {"4k3/8/8/8/8/8/8/3QK3 b - - 0 1", -1},
    {"3qk3/8/8/8/8/8/8/4K3 w - - 0 1", -1},
};

TEST_F(Tablas, RealGaviotaTablesAnswerKnownPositions) {
  // Opened as the engine does: "./libgtb_x86.so" is absent here, the system library is used.
  GTB_NOMBRE = "./libgtb_x86.so";
  TablaDeFinales.GaviotaCargada = Cargar_gaviota_dll();
  ASSERT_EQ(TablaDeFinales.GaviotaCargada, 1);
  PonerRuta("/usr/share/gaviotatb/gtb4/");
  CaptureStdout();
  CargarGaviotaTB();
  EXPECT_EQ(GetCapturedStdout(), "Gaviota initialized: Ok\nGaviota state cache: Ok\n");
  for (const auto &c : CASOS_REALES) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(Cargar(c.fen));
    int valor = 77;
    ASSERT_EQ(Probar_gaviota(&valor), 1);
    EXPECT_EQ(valor, c.valor);
  }
  // The tables hold no position with castling rights: the bits reach the library.
  ASSERT_TRUE(Cargar("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1"));
  int valor = 77;
  EXPECT_EQ(Probar_gaviota(&valor), 0);
  // Five men are not in the 3-man set.
  ASSERT_TRUE(Cargar("4k3/8/8/8/8/8/PP6/R3K3 w - - 0 1"));
  EXPECT_EQ(Probar_gaviota(&valor), 0);
}

TEST_F(Tablas, RealGaviotaWithAnEmptyFolderFails) {
  TablaDeFinales.GaviotaCargada = Cargar_gaviota_dll();
  ASSERT_EQ(TablaDeFinales.GaviotaCargada, 1);
  std::string vacia = MakeTempDir("gtb_empty") + "/";
  PonerRuta(vacia.c_str());
  CaptureStdout();
  CargarGaviotaTB();
  EXPECT_EQ(GetCapturedStdout(), "Gaviota initialized: Failed\nGaviota state cache: Ok\n");
  ASSERT_TRUE(Cargar("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"));
  int valor = 77;
  EXPECT_EQ(Probar_gaviota(&valor), 0);
  // Pointed at the real files, the restart finds them.
  PonerRuta("/usr/share/gaviotatb/gtb4/");
  CaptureStdout();
  CargarGaviotaTB();
  EXPECT_EQ(GetCapturedStdout(), "Gaviota initialized: Ok\n");
  EXPECT_EQ(Probar_gaviota(&valor), 1);
  EXPECT_EQ(valor, 1);
}

TEST_F(Tablas, OurBitbasesAnswerKnownPositions) {
  EGBB_NOMBRE = EGBB_LIBRERIA;
  TablaDeFinales.ScorpioCargada = Cargar_egbb_dll();
  ASSERT_EQ(TablaDeFinales.ScorpioCargada, 1);
  PonerRuta("/usr/share/gaviotatb/gtb4/");
  CargarEgbb();
  ASSERT_NE(TablaDeFinales.Disponible, 0);
  for (const auto &c : CASOS_REALES) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(Cargar(c.fen));
    int valor = 77;
    ASSERT_EQ(Probar_egbb(&valor), 1);
    EXPECT_EQ((valor > 0) - (valor < 0), c.valor);
  }
  ASSERT_TRUE(Cargar("4k3/8/8/8/8/8/PP6/R3K3 w - - 0 1"));
  int valor = 77;
  EXPECT_EQ(Probar_egbb(&valor), 0);
}

}  // namespace
