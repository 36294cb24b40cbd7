// The Syzygy options driven through the real engine over pipes, judged by fathom and
// Stockfish: what a path reports, faulty folders and files, the scores and best moves of
// table positions, MultiPV and searchmoves within the kept moves, Gaviota beside Syzygy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/syzygy_oracle.h"
#include "support/syzygy_positions.h"

namespace {

void Opcion(EngineProcess &e, const std::string &nombre, const std::string &valor) {
  e.Send("setoption name " + nombre + " value " + valor);
}

// Sets SyzygyPath and returns the lines it printed (read up to "readyok").
std::vector<std::string> Ruta(EngineProcess &e, const std::string &ruta) {
  Opcion(e, "SyzygyPath", ruta);
  return e.Sync();
}

// A folder with the named files: a copy of a real table cut to a length, or text.
std::string Carpeta(const std::string &tag) { return MakeTempDir(tag); }
void CopiaCortada(const std::string &tabla, const std::string &carpeta, long largo) {
  std::ifstream de(TABLAS_SYZYGY + "/" + tabla, std::ios::binary);
  std::string datos((std::istreambuf_iterator<char>(de)), std::istreambuf_iterator<char>());
  if (largo >= 0) datos.resize(static_cast<size_t>(largo));
  std::ofstream(carpeta + "/" + tabla, std::ios::binary) << datos;
}
long Largo(const std::string &tabla) {
  struct stat d;
  return stat((TABLAS_SYZYGY + "/" + tabla).c_str(), &d) == 0 ? static_cast<long>(d.st_size) : -1;
}

const std::string KPK_TABLAS = "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1";   // drawn
const std::string KPK_GANADA = "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1";  // won

// What each folder reports, and that the engine then plays on with the result the tables
// give, or with its own search when they give none (never a table score it did not read).
TEST(EngineSyzygy, FoldersAndFilesGoodAndBad) {
  const std::string vacia = Carpeta("szv");
  const std::string texto = Carpeta("szt");
  std::ofstream(texto + "/KRvK.rtbw") << "not a table\n";
  const std::string basura = Carpeta("szb");  // 144 bytes: a length the library accepts
  std::ofstream(basura + "/KRvK.rtbw") << std::string(144, 'x');
  const std::string cortada = Carpeta("szc");  // cut at a length the library refuses
  CopiaCortada("KPvK.rtbw", cortada, Largo("KPvK.rtbw") / 2);
  CopiaCortada("KRvK.rtbw", cortada, -1);
  CopiaCortada("KRvK.rtbz", cortada, -1);
  const std::string fifo = Carpeta("szf");  // a FIFO would block whoever opens it
  CopiaCortada("KQvK.rtbw", fifo, -1);
  ASSERT_EQ(mkfifo((fifo + "/KRvK.rtbw").c_str(), 0644), 0);
  const std::string espacios = Carpeta("sz e") + "/my tables";
  mkdir(espacios.c_str(), 0755);
  CopiaCortada("KRvK.rtbw", espacios, -1);
  CopiaCortada("KRvK.rtbz", espacios, -1);
  struct Caso {
    std::string ruta;
    std::vector<std::string> lineas;
    bool krk;  // KRvK answered by the tables
  };
  const Caso casos[] = {
      {"/nonexistent/syzygy", {"info string Found 0 Syzygy tablebases (up to 0 men)"}, false},
      {TABLAS_SYZYGY + "/KRvK.rtbw", {"info string Found 0 Syzygy tablebases (up to 0 men)"}, false},
      {vacia, {"info string Found 0 Syzygy tablebases (up to 0 men)"}, false},
      {"/" + std::string(10000, 'p'), {"info string Found 0 Syzygy tablebases (up to 0 men)"}, false},
      // The library reports a file of a length no table has, and leaves it out.
      {texto, {"info string Incomplete tablebase file KRvK..rtbw",
               "info string Found 0 Syzygy tablebases (up to 0 men)"}, false},
      {cortada, {"info string Incomplete tablebase file KPvK..rtbw",
                 "info string Found 1 Syzygy tablebases (up to 3 men)"}, true},
      // A file of a table's length but not a table is found, and every probe of it misses.
      {basura, {"info string Found 1 Syzygy tablebases (up to 3 men)"}, false},
      {espacios, {"info string Found 1 Syzygy tablebases (up to 3 men)"}, true},
      {fifo, {"info string " + fifo + "/KRvK.rtbw is not a regular file: no Syzygy tables loaded",
              "info string Found 0 Syzygy tablebases (up to 0 men)"}, false},
      {TABLAS_SYZYGY, {"info string Found 35 Syzygy tablebases (up to 4 men)"}, true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.ruta.substr(0, 60));
    EngineProcess e(ORBENIL_BINARY_DIR);
    EXPECT_EQ(Ruta(e, c.ruta), c.lineas);
    const BusquedaMotor b = BuscarMotor(e, "8/8/8/4k3/8/8/8/R3K3 w - - 0 1", "go depth 8");
    ASSERT_FALSE(b.puntos.empty());
    EXPECT_EQ(b.mejor.empty(), false);
    const BusquedaMotor::Puntos &p = b.puntos.back();
    EXPECT_EQ(PuntosDeResultado(p, 2), c.krk) << b.lineas.back();
    if (!c.krk) {
      EXPECT_FALSE(p.mate || (p.valor > 29000 && p.valor < 31000)) << b.lineas.back();
    }
    EXPECT_EQ(b.tbhits >= 0, c.lineas.back().find("Found 0") == std::string::npos)
        << "tbhits shown while tables are loaded";
    e.Send("quit");
    EXPECT_EQ(e.Wait(), 0);
  }
}

// A table cut to a length the library takes (16 more than a multiple of 64) makes it read
// past the file. Cut to a tenth, the library recurses without end on what it reads there:
// the probe fails, the engine says so once and plays on without the tables. Cut to a half,
// its probes fail or answer; no answer contradicts the real tables.
TEST(EngineSyzygy, ATableCutShortAtALengthTheLibraryTakes) {
  const std::string fens[] = {"8/8/k7/r7/8/8/K7/4Q3 w - - 0 1", "3r4/8/3K4/6k1/8/8/Q7/8 w - - 0 1",
                              "8/Q7/8/8/5r2/7k/2K5/8 b - - 0 1", "8/8/8/8/2r2K2/4Q3/k7/8 w - - 0 1"};
  for (const int decimas : {1, 5}) {
    SCOPED_TRACE(decimas);
    const std::string cortada = Carpeta("szcorta");
    for (const std::string t : {"KQvKR.rtbw", "KQvKR.rtbz"})
      CopiaCortada(t, cortada, (Largo(t) * decimas / 10) / 64 * 64 + 16);
    // A probe left by a fault leaves what the library allocated for that table: the leak
    // check of a sanitizer build is off for this engine.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    EngineProcess e(ORBENIL_BINARY_DIR);
    unsetenv("ASAN_OPTIONS");
    EXPECT_EQ(Ruta(e, cortada), std::vector<std::string>{"info string Found 1 Syzygy tablebases (up to 4 men)"});
    int avisos = 0;
    for (const std::string &fen : fens) {
      e.Send("position fen " + fen);
      e.Send("go depth 8");
      const int real = ValorFathom(fen);
      std::string mejor;
      for (const std::string &l : e.ReadUntil("bestmove")) {
        avisos += l.rfind("info string Syzygy probe failed", 0) == 0;
        if (l.rfind("bestmove ", 0) == 0) mejor = l;
        const size_t p = l.find(" score cp ");
        if (p == std::string::npos) continue;
        const int cp = std::stoi(l.substr(p + 10));
        if (cp > 29936 || cp < -29936) {
          EXPECT_TRUE(PuntosDeResultado({false, cp}, real)) << fen << ": " << l;
        }
      }
      EXPECT_FALSE(mejor.empty()) << fen;
    }
    EXPECT_EQ(avisos, decimas == 1 ? 1 : 0);
    e.Send("quit");
    EXPECT_EQ(e.Wait(), 0) << "no crash";
  }
}

// The drawn pawn ending reports the draw score at every depth (without tables the search
// gives white an edge), the won one a table win.
TEST(EngineSyzygy, KpkScoresByTheTablesAtEveryDepth) {
  EngineProcess e(ORBENIL_BINARY_DIR);
  BusquedaMotor sin = BuscarMotor(e, KPK_TABLAS, "go depth 12");
  ASSERT_FALSE(sin.puntos.empty());
  EXPECT_GT(sin.puntos.back().valor, 2) << "without tables";
  EXPECT_EQ(sin.tbhits, -1);
  Ruta(e, TABLAS_SYZYGY);
  for (const auto &caso : {std::make_pair(KPK_TABLAS, 0), std::make_pair(KPK_GANADA, 2)}) {
    e.Send("ucinewgame");
    const BusquedaMotor b = BuscarMotor(e, caso.first, "go depth 16");
    ASSERT_EQ(b.puntos.size(), 16u) << caso.first;
    for (size_t i = 0; i < b.puntos.size(); i++)
      EXPECT_TRUE(PuntosDeResultado(b.puntos[i], caso.second)) << b.lineas[i];
    EXPECT_GT(b.tbhits, 0);
  }
  // SyzygyPath <empty> frees the tables: the evaluation's score again.
  EXPECT_EQ(Ruta(e, "<empty>"), std::vector<std::string>{"info string Found 0 Syzygy tablebases (up to 0 men)"});
  e.Send("ucinewgame");
  EXPECT_GT(BuscarMotor(e, KPK_TABLAS, "go depth 12").puntos.back().valor, 2);
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
}

// Over random positions of 3 and 4 men (some with a late half-move clock), the best move
// keeps the root's result: after it fathom finds the side to move lost where the root was
// won, drawn where it was drawn; and the score is the result's. Stockfish plays the move.
TEST(EngineSyzygy, TheBestMoveKeepsTheTableResult) {
  EngineProcess e(ORBENIL_BINARY_DIR);
  Ruta(e, TABLAS_SYZYGY);
  ArbitroStockfish sf;
  std::mt19937 rng(2024);
  int vistos[5] = {0};
  for (int i = 0; i < 300; i++) {
    const int reloj = i % 6 == 5 ? 60 + static_cast<int>(rng() % 35) : 0;
    const std::string fen = PosicionPocosHombres(rng, reloj);
    const int raiz = ValorFathom(fen);
    ASSERT_NE(raiz, kFathomSinRespuesta) << fen;
    if (sf.Jugadas(fen).empty()) continue;  // mated or stalemated: nothing to keep
    e.Send("ucinewgame");
    const BusquedaMotor b = BuscarMotor(e, fen, "go depth 6");
    ASSERT_FALSE(b.puntos.empty()) << fen;
    EXPECT_TRUE(PuntosDeResultado(b.puntos.back(), raiz)) << fen << ": " << b.lineas.back();
    const std::string tras = sf.FenTras(fen, b.mejor);
    ASSERT_FALSE(tras.empty()) << fen << ": illegal " << b.mejor;
    EXPECT_EQ(-ValorFathom(tras), raiz) << fen << " then " << b.mejor;
    vistos[raiz + 2]++;
  }
  EXPECT_GT(vistos[0], 20);
  EXPECT_GT(vistos[2], 20);
  EXPECT_GT(vistos[4], 20);
  EXPECT_GT(vistos[1] + vistos[3], 0) << "a cursed win or blessed loss among them";
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
}

// Only the rook promotion wins (the queen stalemates): the move the tables rank, with the
// DTZ files and with the WDL files alone.
TEST(EngineSyzygy, TheUnderpromotionThatWins) {
  const std::string soloWdl = Carpeta("szpw");
  for (const std::string t : {"KQvK", "KRvK", "KBvK", "KNvK", "KPvK"}) CopiaCortada(t + ".rtbw", soloWdl, -1);
  for (const std::string &ruta : {TABLAS_SYZYGY, soloWdl}) {
    EngineProcess e(ORBENIL_BINARY_DIR);
    Ruta(e, ruta);
    const BusquedaMotor b = BuscarMotor(e, "8/1P6/k7/8/K7/8/8/8 w - - 0 1", "go depth 8");
    EXPECT_EQ(b.mejor, "b7b8r") << ruta;
    ASSERT_FALSE(b.puntos.empty());
    EXPECT_TRUE(PuntosDeResultado(b.puntos.back(), 2)) << b.lineas.back();
    e.Send("quit");
    EXPECT_EQ(e.Wait(), 0);
  }
}

// MultiPV shows only the moves that keep the win; searchmoves picks the best among its own.
TEST(EngineSyzygy, MultiPvAndSearchmovesWorkWithinTheKeptMoves) {
  EngineProcess e(ORBENIL_BINARY_DIR);
  Ruta(e, TABLAS_SYZYGY);
  const std::string fen = "8/k1P5/8/1K6/8/8/8/8 w - - 0 1";  // wins: Kc6 and c8=R only
  Opcion(e, "MultiPV", "5");
  const BusquedaMotor b = BuscarMotor(e, fen, "go depth 6");
  std::set<std::string> primeras;
  for (const std::string &l : b.lineas)
    if (Campo(l, "depth") == 6) {
      const size_t p = l.find(" pv ") + 4;
      primeras.insert(l.substr(p, l.find(' ', p) - p));
    }
  EXPECT_EQ(primeras, (std::set<std::string>{"b5c6", "c7c8r"}));
  Opcion(e, "MultiPV", "1");
  // Among c8=Q (stalemate) and two king steps that lose the pawn, the best draw.
  const BusquedaMotor s = BuscarMotor(e, fen, "go depth 6 searchmoves c7c8q b5a5 b5b4");
  const int despues = -ValorFathom(ArbitroStockfish().FenTras(fen, s.mejor));
  EXPECT_EQ(despues, 0) << s.mejor;
  EXPECT_TRUE(PuntosDeResultado(s.puntos.back(), 0)) << s.lineas.back();
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
}

// A win that the fifty-move rule turns into a draw (the clock at 80, 27 plies to go) counts
// as +2 with Syzygy50MoveRule on and as a win with it off.
TEST(EngineSyzygy, TheFiftyMoveRuleOption) {
  const std::string fen = "8/8/8/4k3/8/8/8/R3K3 w - - 80 1";
  ASSERT_EQ(ValorFathom(fen), 1);
  EngineProcess e(ORBENIL_BINARY_DIR);
  Ruta(e, TABLAS_SYZYGY);
  BusquedaMotor b = BuscarMotor(e, fen, "go depth 6");
  EXPECT_TRUE(PuntosDeResultado(b.puntos.back(), 1)) << b.lineas.back();
  Opcion(e, "Syzygy50MoveRule", "false");
  e.Send("ucinewgame");
  b = BuscarMotor(e, fen, "go depth 6");
  EXPECT_TRUE(PuntosDeResultado(b.puntos.back(), 2)) << b.lineas.back();
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
}

// Gaviota and Syzygy in one process: both libraries export tb_init and call their own
// through it (Gaviota's restart, the Syzygy library's free). Each must reach its own.
TEST(EngineSyzygy, GaviotaAndSyzygyTogether) {
  const std::string gtb4 = "/usr/share/gaviotatb/gtb4";
  EngineProcess e(ORBENIL_BINARY_DIR);
  Opcion(e, "EndGamesTableBases", "Gaviota");
  Opcion(e, "EndGamesTableBasesPath", gtb4);
  EXPECT_EQ(e.Sync(), (std::vector<std::string>{"Gaviota initialized: Ok", "Gaviota state cache: Ok"}));
  // Every isready refreshes Gaviota once it is chosen.
  const std::vector<std::string> ok = {"info string Found 35 Syzygy tablebases (up to 4 men)", "Gaviota initialized: Ok"};
  EXPECT_EQ(Ruta(e, TABLAS_SYZYGY), ok);
  // Gaviota restarts on a new path; the Syzygy tables are replaced, then freed.
  Opcion(e, "EndGamesTableBasesPath", MakeTempDir("gtb_vacia"));
  EXPECT_EQ(e.Sync(), std::vector<std::string>{"Gaviota initialized: Failed"});
  Opcion(e, "EndGamesTableBasesPath", gtb4);
  EXPECT_EQ(e.Sync(), std::vector<std::string>{"Gaviota initialized: Ok"});
  EXPECT_EQ(Ruta(e, TABLAS_SYZYGY), ok);
  // Both answer: Syzygy at nodes with a fresh clock, Gaviota where Syzygy cannot.
  for (const auto &caso : {std::make_pair(KPK_TABLAS, 0), std::make_pair(KPK_GANADA, 2),
                           std::make_pair(std::string("8/8/8/4k3/8/8/8/R3K3 b - - 0 1"), -2)}) {
    const BusquedaMotor b = BuscarMotor(e, caso.first, "go depth 10");
    EXPECT_TRUE(PuntosDeResultado(b.puntos.back(), caso.second)) << b.lineas.back();
    EXPECT_GT(b.tbhits, 0);
  }
  EXPECT_EQ(Ruta(e, "<empty>"), (std::vector<std::string>{"info string Found 0 Syzygy tablebases (up to 0 men)",
                                                          "Gaviota initialized: Ok"}));
  Opcion(e, "EndGamesTableBasesPath", MakeTempDir("gtb_vacia2"));
  EXPECT_EQ(e.Sync(), std::vector<std::string>{"Gaviota initialized: Failed"});
  Ruta(e, TABLAS_SYZYGY);
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0) << "both libraries closed cleanly";
}

// The bench leaves the tables out, so its node total is the signature with them set too;
// afterwards they are in use again.
TEST(EngineSyzygy, TheBenchSearchesWithoutTheTables) {
  std::ifstream sig(std::string(ORBENIL_TEST_DIR) + "/bench.sig");
  std::string firma;
  sig >> firma;
  ASSERT_FALSE(firma.empty());
  EngineProcess e(ORBENIL_BINARY_DIR);
  Ruta(e, TABLAS_SYZYGY);
  e.Send("bench");
  std::string nodos;
  for (const std::string &l : e.ReadUntil("Nodes/second", 600000)) {
    EXPECT_EQ(l.find("tbhits"), std::string::npos) << l;
    if (l.rfind("Nodes searched: ", 0) == 0) nodos = l.substr(16);
  }
  EXPECT_EQ(nodos, firma);
  const BusquedaMotor b = BuscarMotor(e, KPK_TABLAS, "go depth 8");
  EXPECT_TRUE(PuntosDeResultado(b.puntos.back(), 0)) << b.lineas.back();
  e.Send("quit");
  EXPECT_EQ(e.Wait(), 0);
}

}  // namespace
