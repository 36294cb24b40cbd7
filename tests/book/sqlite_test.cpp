// The SQLite library loaded at run time, OwnBook switching, the book options, and the
// book's handles released after every operation.
#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "board/board.h"
#include "book/book.h"
#include "book/book_fixture.h"
#include "eval/eval.h"
#include "search/search.h"
#include "shell/shell.h"

// Checks the engine's use of SQLite from two sides. Some tests run it as a child process through
// MotorLibro, send it text commands and compare the lines it prints. The LibroEnProceso tests call
// the book functions inside this process and inspect the shared global LibroSql. Their lookups
// need a position set first; BuscarJugadaLibro then leaves its answer in LibroSql.JugadaLibro. The
// helpers match printed lines by their beginning and count descriptors that still point to
// Book.db.
static bool Contiene(const std::vector<std::string> &lineas, const std::string &prefijo) {
  return std::any_of(lineas.begin(), lineas.end(),
                     [&](const std::string &l) { return l.rfind(prefijo, 0) == 0; });
}

TEST(LibreriaSqlite, FixedPathIsTheMultiarchDirectoryOfThisBuild) {
  std::string arquitectura = ORBENIL_LIBRARY_ARCHITECTURE;
  if (arquitectura.empty()) GTEST_SKIP() << "no multiarch directory on this system";
  // The name must be this absolute path exactly, so a bare library name left to the loader's
  // search would fail here.
  EXPECT_EQ(std::string(SQLITE_NOMBRE), "/usr/lib/" + arquitectura + "/libsqlite3.so.0");
  EXPECT_EQ(access(SQLITE_NOMBRE, R_OK), 0) << SQLITE_NOMBRE;
}

TEST(LibreriaSqlite, TheEngineDoesNotLinkSqliteButOpensItAtRunTime) {
  // The single quotes make the shell take the path as one word even when it holds blanks.
  FILE *p = popen("readelf -d '" ORBENIL_BINARY "'", "r");
  ASSERT_NE(p, nullptr);
  std::string necesarias;
  char linea[512];
  while (std::fgets(linea, sizeof linea, p))
    if (std::strstr(linea, "(NEEDED)")) necesarias += linea;
  // pclose gives the exit status of the shell, which is nonzero when readelf cannot be run. It has
  // to be checked before the text, which would then be empty.
  int estado = pclose(p);
  if (estado != 0) GTEST_SKIP() << "readelf is not available";
  // libc.so must be listed. This shows that the dynamic section was really read, without which the
  // absence of sqlite below would prove nothing.
  EXPECT_NE(necesarias.find("libc.so"), std::string::npos) << necesarias;
  EXPECT_EQ(necesarias.find("sqlite"), std::string::npos) << necesarias;
  // Yet a running engine has it mapped.
  MotorLibro motor(CrearLibro({"e2e4 e7e5"}));
  // The kernel keeps this file only while the process lives, so motor must still be in scope when
  // it is read.
  std::ifstream mapas("/proc/" + std::to_string(motor.Pid()) + "/maps");
  std::string texto((std::istreambuf_iterator<char>(mapas)), std::istreambuf_iterator<char>());
  EXPECT_NE(texto.find("libsqlite3.so"), std::string::npos);
}

TEST(LibreriaSqlite, WithoutTheLibraryTheEngineSaysSoOnceAndPlaysWithoutBook) {
  std::string dir = CrearLibro({"e2e4 e7e5"});
  MotorLibro motor(dir, ORBENIL_NOSQLITE_BINARY);
  const std::string aviso = "/nonexistent/orbenil-test/libsqlite3.so.0 not found. Unable to use Book.";
  // Whole lines are counted, so a second copy of the notice fails the test just as a missing one
  // does.
  EXPECT_EQ(std::count(motor.Arranque.begin(), motor.Arranque.end(), aviso), 1);
  // This build asks only its fixed path, not the system's library search.
  EXPECT_EQ(std::count(motor.Arranque.begin(), motor.Arranque.end(),
                       "info string looked in /nonexistent/orbenil-test/libsqlite3.so.0"), 1);
  motor.Send("uci");
  auto lineas = motor.ReadUntil("uciok");
  ASSERT_FALSE(lineas.empty());
  EXPECT_FALSE(Contiene(lineas, "Unable to use Book"));
  EXPECT_FALSE(Contiene(lineas, "option name OwnBook"));
  // Hash is listed whether or not there is a book, so finding it shows that the missing OwnBook is
  // not due to an empty or cut option list.
  EXPECT_TRUE(Contiene(lineas, "option name Hash"));
  // Both are refused, and said so.
  motor.Send("setoption name OwnBook value true");
  motor.Send("book");
  // Both answers are collected in one go and compared as a whole: their order must be that of the
  // commands, and no further line may appear.
  EXPECT_EQ(Sincronizar(motor),
            (std::vector<std::string>{"info string OwnBook needs the SQLite library, which is not loaded: no book is used",
                                      "info string book needs the SQLite library, which is not loaded"}));
  // Starts as true so that the false expected below can only come from PedirJugada.
  bool deLibro = true;
  std::string jugada = PedirJugada(motor, "position startpos", deLibro);
  EXPECT_FALSE(deLibro);
  // A move from the starting position is two squares, as in e2e4; a fifth character would be a
  // promotion, which is impossible on the first move.
  EXPECT_EQ(jugada.size(), 4u);
  motor.Send("quit");
  EXPECT_EQ(motor.Wait(), 0);
}

// Open descriptors of a process that name a file called Book.db.
static int DescriptoresLibro(const std::string &proc) {
  // Works on the links in a /proc fd directory. The result is -1 when the directory cannot be
  // opened, so a caller that expects 0 fails instead of passing by accident.
  int n = 0;
  DIR *d = opendir(proc.c_str());
  if (!d) return -1;
  while (dirent *e = readdir(d)) {
    // readlink writes no terminating zero. The zeroed buffer and the size reduced by one keep
    // destino a valid string for strstr.
    char destino[4096] = {0};
    std::string enlace = proc + "/" + e->d_name;
    // Entries that are not links, such as "." and "..", make readlink return -1 and are not
    // counted.
    if (readlink(enlace.c_str(), destino, sizeof destino - 1) > 0 && std::strstr(destino, "Book.db")) n++;
  }
  closedir(d);
  return n;
}

TEST(OwnBook, SwitchedOnOnlyWhenBookDbOpens) {
  std::string sinLibro = MakeTempDir("nobook");
  // The engine looks for Book.db in its working directory and beside its own binary. A copy in a
  // directory of its own keeps a book next to the real binary from being found.
  std::string motorSolo = LoneEngineCopy("lone");
  MotorLibro motor(sinLibro, motorSolo);
  motor.Send("setoption name OwnBook value true");
  EXPECT_EQ(Sincronizar(motor),
            (std::vector<std::string>{"Book.db not found. Unable to use Book.",
                                      "info string looked in " + RutaReal(sinLibro) + "/Book.db and " +
                                          RutaReal(motorSolo.substr(0, motorSolo.rfind('/'))) + "/Book.db"}));
  motor.Send("uci");
  // The "default" shown by uci is the current value, so false here means that the refused command
  // left the option off.
  EXPECT_TRUE(Contiene(motor.ReadUntil("uciok"), "option name OwnBook type check default false"));

  std::string dir = CrearLibro({"e2e4 e7e5"});
  MotorLibro conLibro(dir);
  conLibro.Send("setoption name OwnBook value true");
  // Switching on successfully prints nothing; silence is the sign that the book opened.
  EXPECT_TRUE(Sincronizar(conLibro).empty());
  conLibro.Send("uci");
  EXPECT_TRUE(Contiene(conLibro.ReadUntil("uciok"), "option name OwnBook type check default true"));
  // Starts as false, the opposite of what is expected, so that the result must have been set by
  // PedirJugada.
  bool deLibro = false;
  EXPECT_EQ(PedirJugada(conLibro, "position startpos", deLibro), "e2e4");
  EXPECT_TRUE(deLibro);
  conLibro.Send("book");
  EXPECT_EQ(Sincronizar(conLibro).back(), "Opening book correct.");
  // No connection stays open after checking, querying or verifying.
  EXPECT_EQ(DescriptoresLibro("/proc/" + std::to_string(conLibro.Pid()) + "/fd"), 0);
}

// One setoption line and the value the next "uci" shows for the option.
struct CasoOpcion {
  const char *orden;
  // Compared as a prefix, so the limits after "min" are left out. The word "min" itself ends the
  // number: "default 2 min" cannot match a value of 20.
  const char *lineaEsperada;
};

class OpcionesLibro : public ::testing::TestWithParam<CasoOpcion> {};

TEST_P(OpcionesLibro, MapsTheValueAsTheOptionRuleSays) {
  std::string dir = CrearLibro({"e2e4 e7e5"});
  MotorLibro motor(dir);
  motor.Send(GetParam().orden);
  motor.Send("uci");
  auto lineas = motor.ReadUntil("uciok");
  EXPECT_TRUE(Contiene(lineas, GetParam().lineaEsperada)) << GetParam().orden;
}

// Only the exact word true switches OwnBook on, so True gives false, while a tab before the value
// and a blank after it are accepted. For OwnBookLimit, 5 and 10 are kept, 0 and -3 become 2, and
// 11 becomes 8 rather than 10.
INSTANTIATE_TEST_SUITE_P(
    Tabla, OpcionesLibro,
    ::testing::Values(
        CasoOpcion{"setoption name OwnBook value true", "option name OwnBook type check default true"},
        CasoOpcion{"setoption name OwnBook value false", "option name OwnBook type check default false"},
        CasoOpcion{"setoption name OwnBook value True", "option name OwnBook type check default false"},
        CasoOpcion{"setoption name OwnBook value\ttrue ", "option name OwnBook type check default true"},
        CasoOpcion{"setoption name OwnBookLimit value 11", "option name OwnBookLimit type spin default 8 min"},
        CasoOpcion{"setoption name OwnBookLimit value 0", "option name OwnBookLimit type spin default 2 min"},
        CasoOpcion{"setoption name OwnBookLimit value -3", "option name OwnBookLimit type spin default 2 min"},
        CasoOpcion{"setoption name OwnBookLimit value 5", "option name OwnBookLimit type spin default 5 min"},
        CasoOpcion{"setoption name OwnBookLimit value 10", "option name OwnBookLimit type spin default 10 min"},
        CasoOpcion{"setoption name UCI_Chess960 value true", "option name UCI_Chess960 type check default true"}),
    [](const ::testing::TestParamInfo<CasoOpcion> &i) {
      std::string nombre;
      // Drops the 15 characters of "setoption name " and replaces what GoogleTest does not allow
      // in a test name. The minus becomes m, so "OwnBookLimit value -3" at index 6 gives
      // OwnBookLimit_value_m3_6.
      for (char c : std::string(i.param.orden).substr(15))
        nombre += std::isalnum(static_cast<unsigned char>(c)) ? c : (c == '-' ? 'm' : '_');
      // The index keeps names unique even if two commands become the same text.
      return nombre + "_" + std::to_string(i.index);
    });

TEST(OpcionesLibro, Chess960SwitchesTheBookTable) {
  std::string dir = CrearLibro({"e2e4 e7e5"});
  MotorLibro motor(dir);
  const struct {
    const char *orden;
    const char *aviso;  // the option's own line before the check, or ""
    const char *cabecera;
  } casos[] = {{"setoption name UCI_Chess960 value true", "", "Analyzing opening book Chess960..."},
               {"setoption name UCI_Chess960 value false", "", "Analyzing opening book..."},
               {"setoption name UCI_Chess960 value yes",
                "info string UCI_Chess960 value yes is not true or false: false is kept",
                "Analyzing opening book..."}};
  // One engine runs through the cases in order. The last one depends on this: "yes" keeps the
  // false set by the case before it.
  for (const auto &c : casos) {
    motor.Send(c.orden);
    motor.Send("book");
    auto lineas = Sincronizar(motor);
    // The header is the first line, or the second when the option prints a notice. With no notice
    // expected, an unexpected one would take the header's place and fail the comparison.
    const size_t primera = *c.aviso ? 1 : 0;
    ASSERT_GT(lineas.size(), primera);
    if (primera) {
      EXPECT_EQ(lineas[0], c.aviso);
    }
    EXPECT_EQ(lineas[primera], c.cabecera) << c.orden;
  }
}

// The engine's start-up, in this process, with the working directory moved to dir.
class LibroEnProceso : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs. The directory is changed
  // before start-up, and the library must be loaded before a test does a lookup.
  void SetUp() override {
    char actual[4096];
    ASSERT_NE(getcwd(actual, sizeof actual), nullptr);
    previo_ = actual;
    dir_ = CrearLibro({"e2e4 e7e5 g1f3", "e2e4 c7c5 g1f3", "d2d4 d7d5"});
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    Salir = 0;
    Iniciar_AlphaBeta();
    IniciarConfiguracion();
    CargarEvaluacion();
    LibroSql.SqliteCargada = Cargar_sqlite_dll();
    ASSERT_EQ(LibroSql.SqliteCargada, 1);
    UciNewGame();
    LibroSql.UsarLibro = 1;
  }
  void TearDown() override {
    Descargar_sqlite_dll();
    LiberarMemoria();
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    EXPECT_EQ(chdir(previo_.c_str()), 0);
  }
  std::string previo_, dir_;
};

TEST_F(LibroEnProceso, AThousandLookupsLeaveNoHandleOpen) {
  int antes = DescriptoresLibro("/proc/self/fd");
  sqlite3_int64 memoria = sqlite3_memory_used();
  for (int i = 0; i < 1000; i++) {
    // The array is made anew in each round, so every round begins with the same writable text.
    // Nothing in the loop fills LibroSql.Jugadas directly; the lookup relies on the position call
    // for it.
    char posicion[] = "startpos moves e2e4";
    Position_Fen_Startpos(posicion);
    ASSERT_EQ(BuscarJugadaLibro(LibroSql.Jugadas), 1) << i;
    // Two of the three lines begin with e2e4, one going on with e7e5 and the other with c7c5, so
    // both replies are right. The d2d4 line must not be chosen.
    ASSERT_TRUE(std::strcmp(LibroSql.JugadaLibro, "e7e5") == 0 || std::strcmp(LibroSql.JugadaLibro, "c7c5") == 0);
    ASSERT_EQ(LibroSql.BaseDeDatos, nullptr);
    ASSERT_EQ(LibroSql.Sentencia, nullptr);
  }
  EXPECT_EQ(antes, 0);
  EXPECT_EQ(DescriptoresLibro("/proc/self/fd"), 0);
  // Every connection and statement gave its memory back to SQLite.
  EXPECT_EQ(sqlite3_memory_used(), memoria);
}

TEST_F(LibroEnProceso, EveryCharacterOfTheMoveTextIsAValueNeverAWildcardOrSql) {
  // The board is the one the real continuation would be played on, so that a pattern
  // that matched too much would find a legal move (g1f3) and answer it.
  struct Caso { const char *posicion; const char *jugadas; int encontrada; };
  // In a LIKE pattern, "_" stands for one character, "%" for any run, and ASCII case is ignored;
  // the quote would end a literal pasted into the SQL. Only the exact text of the first case may
  // find a line.
  const Caso casos[] = {
      {"startpos moves e2e4 e7e5", "e2e4 e7e5", 1},
      {"startpos moves e2e4 e7e5", "e2e4 e7e_", 0},
      {"startpos moves e2e4 e7e5", "e2e4 e7%", 0},
      {"startpos moves e2e4 e7e5", "E2E4 E7E5", 0},
      {"startpos moves e2e4 e7e5", "e2e4 e7e5' OR Partida LIKE '%", 0},
      {"startpos moves e2e4", "%", 0},
  };
  for (const Caso &c : casos) {
    char posicion[64];
    std::strcpy(posicion, c.posicion);
    Position_Fen_Startpos(posicion);
    // Must follow the position call, so that the searched text is the one under test and not the
    // moves just played.
    std::strcpy(LibroSql.Jugadas, c.jugadas);
    EXPECT_EQ(BuscarJugadaLibro(LibroSql.Jugadas), c.encontrada) << c.jugadas;
    if (c.encontrada) {
      EXPECT_STREQ(LibroSql.JugadaLibro, "g1f3");
    }
    // Cleared so that a lookup that found nothing cannot influence the next case.
    LibroSql.FueraDeLibro = 0;
  }
}

TEST_F(LibroEnProceso, ClosingWithoutHandlesOnlyClearsTheMoveText) {
  std::strcpy(LibroSql.Jugadas, "e2e4 e7e5");
  testing::internal::CaptureStdout();
  CerrarBaseDeDatos();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Compares the full size of the array, not just up to the first zero, so old moves left behind a
  // terminator would fail.
  EXPECT_EQ(std::string(LibroSql.Jugadas, sizeof LibroSql.Jugadas), std::string(sizeof LibroSql.Jugadas, '\0'));
}

TEST_F(LibroEnProceso, TheLookupReadsOnlyTheRangeOfItsLinesThroughAnIndex) {
  // The index is added before the lookup, so the query runs against the same schema that the plan
  // is asked for below.
  EjecutarSql(dir_ + "/Book.db", "CREATE INDEX BookPartida ON Book (Partida)");
  char posicion[] = "startpos moves e2e4";
  Position_Fen_Startpos(posicion);
  ASSERT_EQ(BuscarJugadaLibro(LibroSql.Jugadas), 1);
  std::string consulta = LibroSql.Consulta;
  // The query must keep its placeholder. EXPLAIN QUERY PLAN can then take the text as it is, with
  // no moves bound.
  ASSERT_NE(consulta.find("?1"), std::string::npos) << consulta;
  auto plan = Filas(dir_ + "/Book.db", "EXPLAIN QUERY PLAN " + consulta);
  std::string texto;
  for (const auto &p : plan) texto += p + "\n";
  // A search of the index (not a scan of the table or of the whole index).
  EXPECT_NE(texto.find("SEARCH"), std::string::npos) << texto;
  EXPECT_NE(texto.find("INDEX BookPartida"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("SCAN"), std::string::npos) << texto;
}
