// The engine's own files found from another working directory: Book.db and the bitbase
// library beside the executable, the working directory's Book.db first, and nothing
// reported missing at start-up.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "book/book_fixture.h"

namespace {

// The tbhits of the last info line of "go depth N" on the FEN, or -1 without the field.
long TbHits(EngineProcess &motor, const std::string &fen, int profundidad) {
  motor.Send("position fen " + fen);
  motor.Send("go depth " + std::to_string(profundidad));
  long hits = -1;
  for (const std::string &l : motor.ReadUntil("bestmove", 30000)) {
    size_t at = l.find(" tbhits ");
    if (l.rfind("info depth", 0) == 0 && at != std::string::npos) hits = std::stol(l.substr(at + 8));
  }
  return hits;
}

TEST(FilesBesideTheEngine, FoundFromAnEmptyWorkingDirectory) {
  MotorLibro motor(MakeTempDir("elsewhere"));
  // The bitbase library beside the engine is found: no start-up note about it.
  for (const std::string &l : motor.Arranque) EXPECT_EQ(l.find("libegbb_x86.so"), std::string::npos) << l;
  // The default book beside the engine answers the start position without a search.
  ActivarLibro(motor);
  bool deLibro = false;
  std::string jugada = PedirJugada(motor, "position startpos", deLibro);
  EXPECT_TRUE(deLibro) << jugada;
  // The bitbases work too: chosen twice (load, then use) and probed by a search.
  motor.Send("setoption name EndGamesTableBases value Scorpio");
  motor.Send("setoption name EndGamesTableBases value Scorpio");
  motor.Send("setoption name EndGamesTableBasesPath value /usr/share/gaviotatb/gtb4");
  EXPECT_TRUE(Sincronizar(motor).empty());
  EXPECT_GT(TbHits(motor, "4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", 8), 0);
}

TEST(FilesBesideTheEngine, WorkingDirectoryBookComesFirst) {
  // Knights dancing are in this book only, not in the default one beside the engine.
  std::string dir = CrearLibro({BaileCaballos(6)});
  MotorLibro motor(dir);
  ActivarLibro(motor);
  bool deLibro = false;
  std::string jugada = PedirJugada(motor, "position startpos moves g1f3 g8f6 f3g1 f6g8", deLibro);
  EXPECT_TRUE(deLibro);
  EXPECT_EQ(jugada, "g1f3");
}

// A folder name that a URI must escape still opens the book beside the engine.
TEST(FilesBesideTheEngine, EngineInAFolderWithUriCharacters) {
  std::string lone = LoneEngineCopy("uri");
  std::string carpeta = lone.substr(0, lone.rfind('/'));
  std::string rara = carpeta + "/a b%c#d?e";
  ASSERT_EQ(mkdir(rara.c_str(), 0755), 0);
  std::string motorRaro = rara + "/orbenil";
  ASSERT_EQ(rename(lone.c_str(), motorRaro.c_str()), 0);
  std::string libro = CrearLibro({BaileCaballos(6)});
  ASSERT_EQ(rename((libro + "/Book.db").c_str(), (rara + "/Book.db").c_str()), 0);
  MotorLibro motor(MakeTempDir("elsewhere"), motorRaro);
  ActivarLibro(motor);
  bool deLibro = false;
  std::string jugada = PedirJugada(motor, "position startpos moves g1f3 g8f6 f3g1 f6g8", deLibro);
  EXPECT_TRUE(deLibro);
  EXPECT_EQ(jugada, "g1f3");
}

}  // namespace
