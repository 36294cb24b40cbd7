// Searches on several threads, through the real engine over pipes: every form of go
// answers once with a legal move, the limits hold for the sum over the threads, and the
// options and commands between searches (Hash, Clear Hash, Threads, ucinewgame) keep it
// answering. The ThreadSanitizer build runs this same file against its own engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/engine_process.h"

namespace {

// The word after "key " in a line ("" when absent).
std::string Palabra(const std::string &linea, const std::string &clave) {
  std::istringstream in(linea);
  std::string w;
  while (in >> w) {
    if (w == clave && in >> w) return w;
  }
  return "";
}

// The last info line with a score before the bestmove (or "").
std::string UltimaInfo(const std::vector<std::string> &lineas) {
  for (auto it = lineas.rbegin(); it != lineas.rend(); ++it)
    if (it->rfind("info depth ", 0) == 0 && it->find(" score ") != std::string::npos) return *it;
  return "";
}

const char kKiwipete[] = "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const char kMedioJuego[] =
    "position startpos moves d2d4 g8f6 c2c4 e7e6 b1c3 f8b4 e2e3 e8g8 f1d3 d7d5 g1f3 c7c5 e1g1 b8c6";
const char kChess960[] = "position fen bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9";

// An engine with the given thread count, started in the build folder (beside the bitbase
// library) and with its start-up notes read.
struct Motor : EngineProcess {
  explicit Motor(int hilos) : EngineProcess(ORBENIL_BINARY_DIR) {
    Send("setoption name Threads value " + std::to_string(hilos));
    Sync();
  }
};

// The bestmove line answered to the position, checked: the move is legal there, and so is
// its ponder move after it. "" when no bestmove came.
std::string RespuestaLegal(Motor &m, const std::string &posicion, const std::vector<std::string> &lineas,
                           const std::string &que) {
  if (lineas.empty() || lineas.back().rfind("bestmove ", 0) != 0) {
    ADD_FAILURE() << que << ": no bestmove";
    return "";
  }
  const std::string &linea = lineas.back();
  const std::string mejor = Palabra(linea, "bestmove"), ponder = Palabra(linea, "ponder");
  m.Send(posicion);
  std::set<std::string> raiz = RootMoves(m);
  EXPECT_TRUE(raiz.count(mejor)) << que << ": " << linea << " is not legal";
  if (!ponder.empty() && raiz.count(mejor)) {
    m.Send(posicion + (posicion.find(" moves ") == std::string::npos ? " moves " : " ") + mejor);
    EXPECT_TRUE(RootMoves(m).count(ponder)) << que << ": ponder move of " << linea << " is not legal";
    m.Send(posicion);
  }
  // Exactly one answer: none more before the next readyok.
  for (const std::string &l : m.Sync()) EXPECT_NE(l.rfind("bestmove", 0), 0u) << que << ": second " << l;
  return linea;
}

// A search that must hold its answer: no bestmove for a while, then one soon after stop.
std::string HastaStop(Motor &m, const std::string &posicion, const std::string &go, int retenerMs = 400) {
  EXPECT_TRUE(m.ReadUntil("bestmove", retenerMs).empty()) << go << " answered before stop";
  auto inicio = Reloj::now();
  m.Send("stop");
  std::vector<std::string> lineas = m.ReadUntil("bestmove", 5000);
  EXPECT_LT(MsDesde(inicio), 5000) << go << ": stop not answered in time";
  return RespuestaLegal(m, posicion, lineas, go);
}

struct Busqueda {
  const char *nombre;
  int hilos;
  const char *posicion;
  std::vector<std::string> opciones;  // setoption lines before the go
  const char *go;
  bool esperaStop;           // holds its bestmove until stop
  int minMs, maxMs;          // real time from go to bestmove, when it ends by itself
  int profundidad;           // the last info line's depth, or 0
  long long nodosMinimos;    // the last info line counts at least these nodes
  std::vector<std::string> permitidas;  // the bestmove is one of these, when given
};

void PrintTo(const Busqueda &b, std::ostream *os) { *os << b.nombre; }

class VariosHilos : public testing::TestWithParam<Busqueda> {};

TEST_P(VariosHilos, UnaRespuestaLegalDentroDeSusLimites) {
  const Busqueda &b = GetParam();
  Motor m(b.hilos);
  for (const std::string &o : b.opciones) m.Send(o);
  m.Send(b.posicion);
  m.Sync();
  auto inicio = Reloj::now();
  m.Send(b.go);
  std::string mejor;
  if (b.esperaStop) {
    mejor = HastaStop(m, b.posicion, b.go);
  } else {
    std::vector<std::string> lineas = m.ReadUntil("bestmove", b.maxMs);
    long long ms = MsDesde(inicio);
    EXPECT_GE(ms, b.minMs) << b.go << " ended early";
    mejor = RespuestaLegal(m, b.posicion, lineas, b.go);
    const std::string info = UltimaInfo(lineas);
    if (b.profundidad > 0) {
      EXPECT_EQ(Campo(info, "depth"), b.profundidad) << info;
      // No info line goes past the depth limit.
      for (const std::string &l : lineas) {
        if (l.rfind("info depth ", 0) == 0) {
          EXPECT_LE(Campo(l, "depth"), b.profundidad) << l;
        }
      }
    }
    if (b.nodosMinimos > 0) {
      EXPECT_GE(Campo(info, "nodes"), b.nodosMinimos) << info;
    }
  }
  if (!b.permitidas.empty() && !mejor.empty()) {
    EXPECT_NE(std::find(b.permitidas.begin(), b.permitidas.end(), Palabra(mejor, "bestmove")), b.permitidas.end())
        << mejor;
  }
  m.Send("quit");
  EXPECT_EQ(m.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Go, VariosHilos,
    testing::Values(
        Busqueda{"Infinite", 4, "position startpos", {}, "go infinite", true, 0, 0, 0, 0, {}},
        Busqueda{"BareGo", 4, kMedioJuego, {}, "go", true, 0, 0, 0, 0, {}},
        Busqueda{"Ponder", 4, "position startpos moves e2e4 e7e5", {}, "go ponder wtime 2000 btime 2000", true,
                 0, 0, 0, 0, {}},
        Busqueda{"SearchmovesUntilStop", 4, "position startpos", {}, "go searchmoves h2h3 a2a3", true, 0, 0, 0, 0,
                 {"h2h3", "a2a3"}},
        Busqueda{"Depth", 4, kKiwipete, {}, "go depth 10", false, 0, 120000, 10, 0, {}},
        Busqueda{"DepthSearchmoves", 4, kMedioJuego, {}, "go depth 8 searchmoves a2a3 h2h3", false, 0, 120000, 8, 0,
                 {"a2a3", "h2h3"}},
        Busqueda{"DepthChess960", 4, kChess960, {"setoption name UCI_Chess960 value true"}, "go depth 9", false, 0,
                 120000, 9, 0, {}},
        Busqueda{"DepthMoreThreadsThanCores", 24, kMedioJuego, {}, "go depth 8", false, 0, 120000, 8, 0, {}},
        // movetime 500 less the 50 ms margin; the clock may start just before a tick.
        Busqueda{"Movetime", 4, kMedioJuego, {}, "go movetime 500", false, 449, 5000, 0, 0, {}},
        // The hard limit is 207 ms; four threads on a loaded 2-core machine get some slack.
        Busqueda{"Clock", 4, kMedioJuego, {}, "go wtime 3000 btime 3000 winc 20 binc 20", false, 0, 207 + 250, 0,
                 0, {}},
        // The limit counts the nodes of every thread; the first iteration always completes.
        Busqueda{"Nodes", 4, kKiwipete, {}, "go nodes 300000", false, 0, 60000, 0, 300000, {}},
        Busqueda{"NodesEightThreads", 8, "position startpos", {}, "go nodes 100000", false, 0, 60000, 0, 100000,
                 {}},
        // Mate in one (Qxf7); the mate limit stops every thread.
        Busqueda{"Mate", 4, "position fen r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
                 {}, "go mate 1", false, 0, 20000, 0, 0, {"h5f7"}}),
    [](const testing::TestParamInfo<Busqueda> &i) { return std::string(i.param.nombre); });

TEST(Threads, OptionLineAndValuesOutOfRange) {
  EngineProcess m(ORBENIL_BINARY_DIR);
  m.Send("uci");
  std::vector<std::string> lineas = m.ReadUntil("uciok");
  EXPECT_NE(std::find(lineas.begin(), lineas.end(), "option name Threads type spin default 1 min 1 max 128"),
            lineas.end());
  // Whatever the value, the engine keeps answering with a legal move; each new count
  // comes after searches on other counts and right before a go.
  for (const char *v : {"0", "-3", "129", "100000", "two", "1", "128", "3", "1", "128", "2", "64", "128", "3"}) {
    m.Send(std::string("setoption name Threads value ") + v);
    m.Send("position startpos");
    m.Send("go depth 6");
    std::vector<std::string> r = m.ReadUntil("bestmove", 30000);
    ASSERT_FALSE(r.empty()) << "Threads " << v << ": no bestmove";
    m.Send("position startpos");
    EXPECT_TRUE(RootMoves(m).count(Palabra(r.back(), "bestmove"))) << "Threads " << v << ": " << r.back();
  }
  m.Send("quit");
  EXPECT_EQ(m.Wait(), 0);
}

TEST(Threads, PonderhitThenAnswersWithinTheClock) {
  Motor m(4);
  const std::string posicion = "position startpos moves e2e4 e7e5";
  m.Send(posicion);
  m.Sync();
  m.Send("go ponder wtime 2000 btime 2000");
  EXPECT_TRUE(m.ReadUntil("bestmove", 600).empty()) << "go ponder answered by itself";
  auto hit = Reloj::now();
  m.Send("ponderhit");
  std::vector<std::string> lineas = m.ReadUntil("bestmove", 10000);
  EXPECT_LE(MsDesde(hit), 117 + 250);  // the hard limit of 2000 ms: 3/50 of 1950
  RespuestaLegal(m, posicion, lineas, "ponderhit");
  // An infinite ponder still waits for stop after the hit.
  m.Send("go ponder infinite");
  EXPECT_TRUE(m.ReadUntil("bestmove", 300).empty());
  m.Send("ponderhit");
  HastaStop(m, posicion, "go ponder infinite, ponderhit", 300);
  m.Send("quit");
  EXPECT_EQ(m.Wait(), 0);
}

TEST(Threads, MultiPvThreeGivesThreeLinesAtEveryDepth) {
  Motor m(4);
  m.Send("setoption name MultiPV value 3");
  m.Send(kMedioJuego);
  m.Send("go depth 9");
  std::vector<std::string> lineas = m.ReadUntil("bestmove", 120000);
  RespuestaLegal(m, kMedioJuego, lineas, "MultiPV 3");
  m.Send(kMedioJuego);
  const std::set<std::string> raiz = RootMoves(m);
  // depth -> the first move of each of its lines 1, 2, 3
  std::vector<std::vector<std::string>> porProfundidad(10);
  for (const std::string &l : lineas) {
    if (l.rfind("info depth ", 0) != 0 || l.find(" pv ") == std::string::npos) continue;
    long long d = Campo(l, "depth"), k = Campo(l, "multipv");
    ASSERT_TRUE(d >= 1 && d <= 9) << l;
    ASSERT_EQ(k, static_cast<long long>(porProfundidad[d].size() % 3) + 1) << "lines out of order: " << l;
    EXPECT_TRUE(raiz.count(Palabra(l, "pv"))) << l;
    porProfundidad[d].push_back(Palabra(l, "pv"));
  }
  for (int d = 1; d <= 9; d++) {
    ASSERT_EQ(porProfundidad[d].size(), 3u) << "depth " << d;
    std::set<std::string> distintas(porProfundidad[d].begin(), porProfundidad[d].end());
    EXPECT_EQ(distintas.size(), 3u) << "depth " << d << ": the same root move twice";
  }
  m.Send("quit");
  EXPECT_EQ(m.Wait(), 0);
}

// Commands between four-thread searches, sent in the same write as the stop that ends a
// search, while the helpers may still be winding down.
TEST(Threads, TablesAndGamesChangedBetweenSearches) {
  struct Paso {
    std::string comandos;  // sent after "stop"
    std::string posicion;  // the game they leave
  };
  const Paso pasos[] = {
      {"setoption name Hash value 64\n", kMedioJuego},
      {"setoption name Clear Hash\n", kMedioJuego},
      {"ucinewgame\n" + std::string(kKiwipete) + "\n", kKiwipete},
      {"setoption name Hash value 2\nsetoption name Clear Hash\n", kKiwipete},
      {"setoption name Hash value 16\nucinewgame\n", "position startpos"},
  };
  Motor m(4);
  std::string posicion = kMedioJuego;
  m.Send(posicion);
  for (const Paso &p : pasos) {
    SCOPED_TRACE(p.comandos);
    m.Send("go infinite");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m.Write("stop\n" + p.comandos + "go depth 8\n");
    std::vector<std::string> parada = m.ReadUntil("bestmove", 5000);
    std::vector<std::string> siguiente = m.ReadUntil("bestmove", 120000);
    RespuestaLegal(m, posicion, parada, "go infinite, stop");
    posicion = p.posicion;
    RespuestaLegal(m, posicion, siguiente, "go depth 8");
  }
  m.Send("quit");
  EXPECT_EQ(m.Wait(), 0);
}

// The new count is sent in the same write as the stop of a running search and the next
// go: the helpers it starts must wait for that go, not run the search that has ended.
TEST(Threads, ThreadCountChangedBetweenSearches) {
  Motor m(4);
  m.Send(kMedioJuego);
  for (int hilos : {1, 8, 2, 64, 4, 1, 3}) {
    SCOPED_TRACE("then Threads " + std::to_string(hilos));
    m.Send("go infinite");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m.Write("stop\nsetoption name Threads value " + std::to_string(hilos) + "\ngo depth 8\n");
    std::vector<std::string> parada = m.ReadUntil("bestmove", 5000);
    std::vector<std::string> siguiente = m.ReadUntil("bestmove", 120000);
    RespuestaLegal(m, kMedioJuego, parada, "go infinite, stop");
    RespuestaLegal(m, kMedioJuego, siguiente, "go depth 8");
    m.Send("go movetime 200");
    RespuestaLegal(m, kMedioJuego, m.ReadUntil("bestmove", 5000), "go movetime 200");
  }
  m.Send("quit");
  EXPECT_EQ(m.Wait(), 0);
}

// quit or the end of input during a four-thread search ends the program at once, with
// status 0, after the search's bestmove.
TEST(Threads, QuitAndEndOfInputDuringASearchEndTheProgram) {
  for (bool fin : {false, true}) {
    SCOPED_TRACE(fin ? "end of input" : "quit");
    Motor m(4);
    m.Send(kMedioJuego);
    m.Send("go infinite");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto inicio = Reloj::now();
    if (fin) {
      m.CloseInput();
    } else {
      m.Send("quit");
    }
    EXPECT_FALSE(m.ReadUntil("bestmove", 5000).empty());
    EXPECT_EQ(m.Wait(5000), 0);
    EXPECT_LT(MsDesde(inicio), 5000);
  }
}

TEST(Threads, BenchKeepsItsSignature) {
  std::ifstream firma(std::string(ORBENIL_TEST_DIR) + "/bench.sig");
  std::string esperada;
  ASSERT_TRUE(firma >> esperada);
  Motor m(4);
  m.Send("bench");
  std::vector<std::string> lineas = m.ReadUntil("Nodes searched:", 280000);
  ASSERT_FALSE(lineas.empty()) << "no bench total";
  EXPECT_EQ(lineas.back(), "Nodes searched: " + esperada);
  // Still four threads afterwards.
  m.Sync();
  m.Send(kKiwipete);
  m.Send("go depth 8");
  RespuestaLegal(m, kKiwipete, m.ReadUntil("bestmove", 120000), "go depth 8 after bench");
  m.Send("quit");
  EXPECT_EQ(m.Wait(), 0);
}

// Tablebase probes from several threads: the real Gaviota tables and our bitbases.
class TablasConHilos : public testing::TestWithParam<const char *> {};

TEST_P(TablasConHilos, ProbeAndFindTheWin) {
  Motor m(4);
  m.Send(std::string("setoption name EndGamesTableBases value ") + GetParam());
  m.Send("setoption name EndGamesTableBasesPath value /usr/share/gaviotatb/gtb4");
  m.Sync();
  struct Caso {
    const char *fen;
    int signo;  // of the score for the side to move
  };
  for (const Caso &c : {Caso{"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 1}, Caso{"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", -1}}) {
    SCOPED_TRACE(c.fen);
    const std::string posicion = std::string("position fen ") + c.fen;
    m.Send(posicion);
    m.Send("go depth 12");
    std::vector<std::string> lineas = m.ReadUntil("bestmove", 120000);
    RespuestaLegal(m, posicion, lineas, "go depth 12");
    const std::string info = UltimaInfo(lineas);
    const std::string tipo = Palabra(info, "score");
    const std::string numero = Palabra(info, tipo);
    const long long valor = numero.empty() ? 0 : std::stoll(numero);
    EXPECT_GT((tipo == "mate" ? valor * 10000 : valor) * c.signo, 100) << info;
    // Stopped in the middle as well. The hits are counted on this longer search: a depth 12
    // search ends within a few milliseconds, before any helper has published its counters,
    // and the main thread takes a library that a helper is probing as a miss.
    m.Send("go infinite");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    m.Send("stop");
    const std::vector<std::string> infinita = m.ReadUntil("bestmove", 5000);
    RespuestaLegal(m, posicion, infinita, "go infinite");
    EXPECT_GT(Campo(UltimaInfo(infinita), "tbhits"), 0) << UltimaInfo(infinita);
  }
  m.Send("quit");
  EXPECT_EQ(m.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TablasConHilos, testing::Values("Gaviota", "Scorpio"));

}  // namespace
