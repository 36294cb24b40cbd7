// The engine's own files found from another working directory: Book.db and the bitbase
// library beside the executable, the working directory's Book.db first, nothing reported
// missing at start-up; and a file that cannot be used said on an info line: every place
// looked in, or what is wrong with the one found (a FIFO or a device refused unopened).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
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

// A Book.db the engine cannot use, in the working folder of an engine alone in its own.
enum class LibroInutil { Ausente, Fifo, Dispositivo, Carpeta, Ilegible };

struct CasoLibroInutil {
  const char *nombre;
  LibroInutil tipo;
  const char *nota;  // the info line after the working folder's "/Book.db"
};

void PrintTo(const CasoLibroInutil &c, std::ostream *os) { *os << c.nombre; }

class LibroQueNoSirve : public ::testing::TestWithParam<CasoLibroInutil> {
 protected:
  void SetUp() override {
    solo_ = LoneEngineCopy("lone");
    trabajo_ = MakeTempDir("badbook");
    std::string libro = trabajo_ + "/Book.db";
    switch (GetParam().tipo) {
      case LibroInutil::Ausente: break;
      case LibroInutil::Fifo: ASSERT_EQ(mkfifo(libro.c_str(), 0644), 0); break;
      case LibroInutil::Dispositivo: ASSERT_EQ(symlink("/dev/null", libro.c_str()), 0); break;
      case LibroInutil::Carpeta: ASSERT_EQ(mkdir(libro.c_str(), 0755), 0); break;
      case LibroInutil::Ilegible: {
        std::string dir = CrearLibro({"e2e4 e7e5"});
        ASSERT_EQ(rename((dir + "/Book.db").c_str(), libro.c_str()), 0);
        ASSERT_EQ(chmod(libro.c_str(), 0), 0);
        break;
      }
    }
  }
  // The engine; as root (who reads any file) it runs as nobody, in folders nobody may enter.
  std::unique_ptr<EngineProcess> Arrancar() {
    if (GetParam().tipo != LibroInutil::Ilegible || geteuid() != 0)
      return std::make_unique<EngineProcess>(trabajo_, std::vector<std::string>{}, solo_);
    std::string carpeta = solo_.substr(0, solo_.rfind('/'));
    EXPECT_EQ(chmod(carpeta.c_str(), 0755), 0);
    EXPECT_EQ(chmod(trabajo_.c_str(), 0755), 0);
    return std::make_unique<EngineProcess>(
        trabajo_, std::vector<std::string>{"--reuid=65534", "--regid=65534", "--clear-groups", solo_},
        "/usr/bin/setpriv");
  }
  std::string Nota() const {
    std::string nota = "info string " + RutaReal(trabajo_) + "/Book.db" + GetParam().nota;
    if (GetParam().tipo == LibroInutil::Ausente)
      nota = "info string looked in " + RutaReal(trabajo_) + "/Book.db and " +
             RutaReal(solo_.substr(0, solo_.rfind('/'))) + "/Book.db";
    return nota;
  }
  std::string solo_, trabajo_;
};

TEST_P(LibroQueNoSirve, OwnBookStaysOffWithTheReasonAndNothingBlocks) {
  std::unique_ptr<EngineProcess> motor = Arrancar();
  std::vector<std::string> arranque = Sincronizar(*motor);
  // The bitbase library is missing beside this copy: that note, and no other.
  ASSERT_EQ(arranque.size(), 2u);
  EXPECT_EQ(arranque[0], "./libegbb_x86.so not found. Unable to use BitBases end table.");
  motor->Send("setoption name OwnBook value true");
  EXPECT_EQ(Sincronizar(*motor), (std::vector<std::string>{"Book.db not found. Unable to use Book.", Nota()}));
  motor->Send("uci");
  auto lineas = motor->ReadUntil("uciok");
  EXPECT_NE(std::find(lineas.begin(), lineas.end(), "option name OwnBook type check default false"), lineas.end());
  // "book" reports its own error line and the same reason.
  motor->Send("book");
  EXPECT_EQ(Sincronizar(*motor),
            (std::vector<std::string>{"Analyzing opening book...", "Opening book error.", Nota()}));
  // The engine still plays, by searching.
  bool deLibro = true;
  EXPECT_EQ(PedirJugada(*motor, "position startpos", deLibro).size(), 4u);
  EXPECT_FALSE(deLibro);
  motor->Send("quit");
  EXPECT_EQ(motor->Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, LibroQueNoSirve,
    ::testing::Values(CasoLibroInutil{"Missing", LibroInutil::Ausente, ""},
                      CasoLibroInutil{"Fifo", LibroInutil::Fifo, " is a FIFO, not opened"},
                      CasoLibroInutil{"Device", LibroInutil::Dispositivo, " is a character device, not opened"},
                      CasoLibroInutil{"Folder", LibroInutil::Carpeta, " is a folder, not opened"},
                      CasoLibroInutil{"Unreadable", LibroInutil::Ilegible, " is unreadable: Permission denied"}),
    [](const ::testing::TestParamInfo<CasoLibroInutil> &i) { return std::string(i.param.nombre); });

// A book switched on and then replaced by a FIFO: the go that asks it is not blocked, says
// why the book is not loaded, and searches.
TEST(LibroQueNoSirve, ReplacedByAFifoAfterOwnBookWasSwitchedOn) {
  std::string dir = CrearLibro({"e2e4 e7e5"});
  MotorLibro motor(dir);
  ActivarLibro(motor);
  ASSERT_EQ(unlink((dir + "/Book.db").c_str()), 0);
  ASSERT_EQ(mkfifo((dir + "/Book.db").c_str(), 0644), 0);
  motor.Send("position startpos");
  motor.Send("go depth 1");
  auto lineas = motor.ReadUntil("bestmove");
  ASSERT_GE(lineas.size(), 3u) << "no answer: the open blocked";
  EXPECT_EQ(lineas[0], "Opening book not loaded.");
  EXPECT_EQ(lineas[1], "info string " + RutaReal(dir) + "/Book.db is a FIFO, not opened");
  EXPECT_EQ(lineas[2].rfind("info depth 1 ", 0), 0u) << lineas[2];
}

// The bitbase library beside the engine that the loader rejects: the loader's reason.
TEST(FilesBesideTheEngine, ALibraryThatDoesNotLoadGivesTheLoadersReason) {
  std::string solo = LoneEngineCopy("lone");
  std::string carpeta = RutaReal(solo.substr(0, solo.rfind('/')));
  std::ofstream(carpeta + "/libegbb_x86.so") << "not a library\n";
  MotorLibro motor(MakeTempDir("elsewhere"), solo);
  ASSERT_EQ(motor.Arranque.size(), 2u);
  EXPECT_EQ(motor.Arranque[0], "./libegbb_x86.so not found. Unable to use BitBases end table.");
  const std::string nota = "info string " + carpeta + "/libegbb_x86.so could not be loaded: ";
  EXPECT_EQ(motor.Arranque[1].substr(0, nota.size()), nota) << motor.Arranque[1];
}

}  // namespace
