// The book builder orbenil-book run as a real program: PGN and move-line inputs round-
// tripped into a Book.db that the engine's "book" command accepts; the default book.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "book/book_fixture.h"

// Runs a program with the arguments; returns its exit status and fills its output.
static int EjecutarPrograma(const std::string &programa, const std::vector<std::string> &args,
                            std::string *salida = nullptr, std::string *errores = nullptr) {
  std::string dir = MakeTempDir("tool");
  std::string fuera = dir + "/stdout", error = dir + "/stderr";
  pid_t pid = fork();
  if (pid == 0) {
    // Output goes to files instead of pipes, so a child that prints a lot never blocks waiting for
    // a reader.
    int f1 = open(fuera.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int f2 = open(error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(f1, 1);
    dup2(f2, 2);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(programa.c_str()));
    for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    // execv finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    execv(programa.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves without running the exit handlers or flushing
    // the stream buffers that the child copied from the test process.
    _exit(127);
  }
  int estado = 0;
  // The files are read only after the child has ended, so their content is complete.
  waitpid(pid, &estado, 0);
  auto leer = [](const std::string &ruta) {
    std::ifstream f(ruta);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  };
  if (salida) *salida = leer(fuera);
  if (errores) *errores = leer(error);
  // A child killed by a signal gives -1, which matches none of the statuses the tests expect.
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// Runs orbenil-book with the arguments.
static int EjecutarConstructor(const std::vector<std::string> &args, std::string *salida = nullptr,
                               std::string *errores = nullptr) {
  return EjecutarPrograma(ORBENIL_BOOK_TOOL, args, salida, errores);
}

// Replaces an existing file. The stream closes on return, so the text is on file before a program
// is started to read it.
static void Escribir(const std::string &ruta, const std::string &texto) {
  std::ofstream f(ruta);
  f << texto;
}

// Six games, one per reading rule. A standard run keeps lines from the first and the promotion
// game, and a Chess960 run keeps only the second. The last three must leave nothing of their own:
// a king move from e1 to e3, a foreign variant, and a FEN that is no start position.
static const char *PGN = R"([Event "Standard game with comments, a variation and glyphs"]
[Result "1-0"]

1. e4 {best by test} e5 2. Nf3 (2. f4 exf4) Nc6 3. Bb5 a6 $1 4. Ba4 Nf6 5. O-O Be7
6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Nb8 10. d4 Nbd7 11. c4 c6 12. cxb5 axb5 1-0

[Event "Chess960 game"]
[Variant "Chess960"]
[SetUp "1"]
[FEN "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w FHfh - 0 1"]
[Result "*"]

1. f4 f5 2. Rf3 Rf6 3. O-O O-O 4. Ne3 Ne6 *

[Event "Promotion"]
[Result "1-0"]

1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. axb7 Nc6 5. bxa8=Q Qxa8 1-0

[Event "Illegal king move"]
[Result "*"]

1. e4 e5 2. Ke3 *

[Event "Another variant"]
[Variant "Atomic"]

1. e4 e5 *

[Event "Not from a start position"]
[FEN "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"]

1. e4 *
)";

// Builds twice into the same file, once per table, and reads both tables afterwards, so it also
// shows that the Chess960 run keeps the standard lines written before it.
TEST(ConstructorLibro, PgnWithChess960AndPromotionRoundTripsIntoACorrectBook) {
  std::string dir = MakeTempDir("builder");
  Escribir(dir + "/games.pgn", PGN);
  std::string salida;
  ASSERT_EQ(EjecutarConstructor({"-o", dir + "/Book.db", dir + "/games.pgn"}, &salida), 0);
  EXPECT_NE(salida.find("1 cut before a promotion"), std::string::npos) << salida;
  EXPECT_NE(salida.find("1 with an illegal move"), std::string::npos) << salida;
  ASSERT_EQ(EjecutarConstructor({"--chess960", "-o", dir + "/Book.db", dir + "/games.pgn"}), 0);

  // The first game has 24 plies and is cut at 20, after Nbd7. In the promotion game bxa8=Q is the
  // ninth ply, so eight remain.
  EXPECT_EQ(Filas(dir + "/Book.db", "SELECT Partida FROM Book ORDER BY Partida"),
            (std::vector<std::string>{
                "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6",
                "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 h2h3 c6b8 d2d4 b8d7"}));
  // Chess960 castling is written king square then rook square.
  EXPECT_EQ(Filas(dir + "/Book.db", "SELECT Partida, Variante FROM Chess960"),
            (std::vector<std::string>{"f2f4 f7f5 f1f3 f8f6 g1h1 g8h8 d1e3 d8e6|BBQNNRKR"}));

  // The index names matter beyond this test: AWriteThatFailsHalfwayLeavesTheOldTable provokes its
  // failure by occupying BookPartida.
  EXPECT_EQ(Filas(dir + "/Book.db", "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"),
            (std::vector<std::string>{"BookPartida", "Chess960Variante"}));

  MotorLibro motor(dir);
  motor.Send("book");
  EXPECT_EQ(Sincronizar(motor).back(), "Opening book correct.");
  // The same command checks the other table once this option is on, which the ending of its
  // verdict shows.
  motor.Send("setoption name UCI_Chess960 value true");
  motor.Send("book");
  EXPECT_EQ(Sincronizar(motor).back(), "Opening book correct. Chess960.");
}

// Covers the two ways of shortening a line: a fixed number of plies, and the number of games that
// must share a move sequence.
TEST(ConstructorLibro, PliesAndMinimumGamesCutTheLines) {
  std::string dir = MakeTempDir("builder");
  Escribir(dir + "/games.pgn", PGN);
  ASSERT_EQ(EjecutarConstructor({"--plies", "3", "-o", dir + "/Book.db", dir + "/games.pgn"}), 0);
  EXPECT_EQ(Filas(dir + "/Book.db", "SELECT Partida FROM Book ORDER BY Partida"),
            (std::vector<std::string>{"a2a4 b7b5 a4b5", "e2e4 e7e5 g1f3"}));

  // Mixes what a line file may hold: a remark, a header row, tab-separated columns with the moves
  // last, an illegal game (e1e3) and a bare Chess960 line that starts with its arrangement.
  Escribir(dir + "/lines.tsv",
           "# opening lines\neco\tname\tuci\nC20\tKing's Knight\te2e4 e7e5 g1f3\nC30\tKing's Gambit\te2e4 e7e5 f2f4\n"
           "B20\tSicilian\te2e4 c7c5\nD00\tQueen's Pawn\td2d4 d7d5\nA00\tFaulty\te2e4 e7e5 e1e3\n"
           "BBQNNRKR f2f4 f7f5 f1f3 f8f6 g1h1\n");
  // With a minimum of 2, C20 and C30 share "e2e4 e7e5"; B20 shrinks to "e2e4", which that line
  // already continues, and the lone d2d4 game vanishes. With 3, the two king's pawn games and the
  // Sicilian share "e2e4". The faulty game does not count, or "e2e4" would reach 4.
  const struct {
    const char *minimo;
    std::vector<std::string> lineas;
    int estado;
  } casos[] = {{"1", {"d2d4 d7d5", "e2e4 c7c5", "e2e4 e7e5 f2f4", "e2e4 e7e5 g1f3"}, 0},
               {"2", {"e2e4 e7e5"}, 0},
               {"3", {"e2e4"}, 0},
               // No line is shared by four games: no book, and the last one stays.
               {"4", {"e2e4"}, 3}};
  // The order of the cases matters: all write to one database, and the failing last case expects
  // the line left by the one before it.
  for (const auto &c : casos) {
    ASSERT_EQ(EjecutarConstructor({"--min-games", c.minimo, "-o", dir + "/Book.db", dir + "/lines.tsv"}), c.estado);
    EXPECT_EQ(Filas(dir + "/Book.db", "SELECT Partida FROM Book ORDER BY Partida"), c.lineas) << c.minimo;
  }
  ASSERT_EQ(EjecutarConstructor({"--chess960", "-o", dir + "/Book.db", dir + "/lines.tsv"}), 0);
  EXPECT_EQ(Filas(dir + "/Book.db", "SELECT Partida, Variante FROM Chess960"),
            (std::vector<std::string>{"f2f4 f7f5 f1f3 f8f6 g1h1|BBQNNRKR"}));
}

TEST(ConstructorLibro, RefusesBadArgumentsAndShowsProgressOnLongInputs) {
  std::string dir = MakeTempDir("builder");
  // Status 1 is for arguments out of range (21 plies, 0 games), and status 2 for an input that
  // cannot be read.
  EXPECT_EQ(EjecutarConstructor({"--plies", "21", dir + "/x.pgn"}), 1);
  EXPECT_EQ(EjecutarConstructor({"--min-games", "0", dir + "/x.pgn"}), 1);
  EXPECT_EQ(EjecutarConstructor({"-o", dir + "/Book.db", dir + "/missing.pgn"}), 2);
  std::string muchas;
  // Two lines repeated 10000 times each: enough input for the progress message on stderr, yet only
  // two rows in the table, because equal lines are stored once.
  for (int i = 0; i < 20000; i++) muchas += i % 2 ? "e2e4 e7e5\n" : "d2d4 d7d5\n";
  Escribir(dir + "/many.txt", muchas);
  std::string errores;
  ASSERT_EQ(EjecutarConstructor({"-o", dir + "/Book.db", dir + "/many.txt"}, nullptr, &errores), 0);
  EXPECT_NE(errores.find("20000 lines read"), std::string::npos) << errores;
  EXPECT_EQ(Filas(dir + "/Book.db", "SELECT count(*) FROM Book"), std::vector<std::string>{"2"});
}

// An input the builder cannot use, the exit status and the message it gives.
struct CasoEntradaInutil {
  // Becomes the last part of the test's name, so it must be unique and hold only letters and
  // digits.
  const char *nombre;
  std::vector<std::string> argumentos;  // "DIR" stands for the test's folder
  int estado;
  // Searched for inside stderr, so a message that goes on with a path can be given by its
  // beginning.
  const char *mensaje;
};

// GoogleTest finds this overload by the argument's type and prints the name in reports instead of
// the raw bytes of the struct.
void PrintTo(const CasoEntradaInutil &c, std::ostream *os) { *os << c.nombre; }

class EntradaInutil : public ::testing::TestWithParam<CasoEntradaInutil> {};

// The existing book (both tables, and an index) is byte for byte what it was, and a
// database that was not there is not created.
TEST_P(EntradaInutil, LeavesTheBookAsItWasAndFails) {
  std::string dir = MakeTempDir("unusable");
  Escribir(dir + "/fen.pgn", "[Event \"From a FEN\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n\n1. e4 *\n");
  Escribir(dir + "/lines.txt", "e2e4 e7e5\n");
  Escribir(dir + "/empty.txt", "");
  Escribir(dir + "/only960.txt", "BBQNNRKR f2f4 f7f5\n");
  Escribir(dir + "/illegal.txt", "e2e5 e7e5\n");
  // A folder with the ending of a game file, so that its name alone does not give it away.
  ASSERT_EQ(mkdir((dir + "/folder.pgn").c_str(), 0755), 0);
  ASSERT_EQ(EjecutarConstructor({"-o", dir + "/Book.db", dir + "/lines.txt"}), 0);
  // Works only because a standard run creates the Chess960 table too. The row gives the second
  // table content that could be lost.
  EjecutarSql(dir + "/Book.db", "INSERT INTO Chess960 VALUES ('f2f4', 'BBQNNRKR')");
  auto contenido = [&]() {
    std::ifstream f(dir + "/Book.db", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  };
  // Taken after the insert, so the comparison below covers everything written during the
  // preparation.
  const std::string antes = contenido();
  ASSERT_FALSE(antes.empty());

  // Each input is tried against a book that exists and against one that does not.
  for (const char *salida : {"Book.db", "New.db"}) {
    std::vector<std::string> args = {"-o", dir + "/" + salida};
    // Only a leading DIR is replaced: "DIR/fen.pgn" becomes the folder plus "/fen.pgn", while an
    // option such as "--chess960" passes unchanged.
    for (std::string a : GetParam().argumentos) args.push_back(a.rfind("DIR", 0) == 0 ? dir + a.substr(3) : a);
    std::string errores;
    EXPECT_EQ(EjecutarConstructor(args, nullptr, &errores), GetParam().estado) << salida;
    EXPECT_NE(errores.find(GetParam().mensaje), std::string::npos) << errores;
    EXPECT_NE(errores.find("left as it was"), std::string::npos) << errores;
  }
  // Comparing bytes also catches a rewrite that leaves the same rows, which the two queries below
  // would not notice.
  EXPECT_EQ(contenido(), antes);
  EXPECT_EQ(Filas(dir + "/Book.db", "SELECT Partida FROM Book"), std::vector<std::string>{"e2e4 e7e5"});
  EXPECT_EQ(Filas(dir + "/Book.db", "SELECT Variante FROM Chess960"), std::vector<std::string>{"BBQNNRKR"});
  EXPECT_NE(access((dir + "/New.db").c_str(), F_OK), 0) << "a database was created";
}

// Status 3 means the inputs were read but gave no line for the chosen table; status 2 means one
// could not be read, even when a good one came before it.
INSTANTIATE_TEST_SUITE_P(
    Tabla, EntradaInutil,
    ::testing::Values(
        CasoEntradaInutil{"NoGameFromTheStartPosition", {"DIR/fen.pgn"}, 3, "orbenil-book: the input gives no book line"},
        CasoEntradaInutil{"AnEmptyFile", {"DIR/empty.txt"}, 3, "orbenil-book: the input gives no book line"},
        CasoEntradaInutil{"OnlyIllegalLines", {"DIR/illegal.txt"}, 3, "orbenil-book: the input gives no book line"},
        CasoEntradaInutil{"NoStandardGame", {"DIR/only960.txt"}, 3, "orbenil-book: the input gives no book line"},
        CasoEntradaInutil{"NoChess960Game", {"--chess960", "DIR/lines.txt"}, 3,
                          "orbenil-book: the input gives no book line"},
        CasoEntradaInutil{"AMissingFile", {"DIR/missing.pgn"}, 2, "orbenil-book: cannot read "},
        CasoEntradaInutil{"AMissingFileAfterAGoodOne", {"DIR/lines.txt", "DIR/missing.pgn"}, 2,
                          "orbenil-book: cannot read "},
        CasoEntradaInutil{"AFolder", {"DIR/folder.pgn"}, 2, "orbenil-book: cannot read "}),
    [](const ::testing::TestParamInfo<CasoEntradaInutil> &i) { return std::string(i.param.nombre); });

// A write that fails after every line went into the new table (here the index's name is
// taken by another table's index): the old table stays, rows and all.
TEST(ConstructorLibro, AWriteThatFailsHalfwayLeavesTheOldTable) {
  std::string dir = MakeTempDir("halfway");
  Escribir(dir + "/old.txt", "d2d4 d7d5\n");
  Escribir(dir + "/new.txt", "e2e4 e7e5\nc2c4 e7e5\n");
  ASSERT_EQ(EjecutarConstructor({"-o", dir + "/Book.db", dir + "/old.txt"}), 0);
  // The drop has to come first, since an index name is unique in the whole database and could not
  // be given to Otra otherwise.
  EjecutarSql(dir + "/Book.db",
              "DROP INDEX BookPartida; CREATE TABLE Otra (x TEXT); CREATE INDEX BookPartida ON Otra (x)");
  std::string errores;
  EXPECT_EQ(EjecutarConstructor({"-o", dir + "/Book.db", dir + "/new.txt"}, nullptr, &errores), 2);
  EXPECT_NE(errores.find("BookPartida"), std::string::npos) << errores;
  EXPECT_NE(errores.find("left as it was"), std::string::npos) << errores;
  EXPECT_EQ(Filas(dir + "/Book.db", "SELECT Partida FROM Book"), std::vector<std::string>{"d2d4 d7d5"});
  // The exact list of tables also proves that the failed run left no half-built table behind.
  EXPECT_EQ(Filas(dir + "/Book.db", "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
            (std::vector<std::string>{"Book", "Chess960", "Otra"}));
}

TEST(LibroPorDefecto, TheBuiltBookIsCorrectAndAnswersFromTheStart) {
  auto filas = Filas(ORBENIL_DEFAULT_BOOK, "SELECT count(*), max(length(Partida)) FROM Book");
  ASSERT_EQ(filas.size(), 1u);
  // stoi stops at the "|" that Filas puts between columns, so this reads the count; the next line
  // reads the length after it.
  EXPECT_GT(std::stoi(filas[0]), 1000);
  // Twenty plies of four characters and 19 spaces between them make 99.
  EXPECT_LE(std::stoi(filas[0].substr(filas[0].find('|') + 1)), 99);
  MotorLibro motor(ORBENIL_BINARY_DIR);
  motor.Send("book");
  EXPECT_EQ(Sincronizar(motor).back(), "Opening book correct.");
  ActivarLibro(motor);
  bool deLibro = false;
  std::string jugada = PedirJugada(motor, "position startpos moves e2e4 e7e5", deLibro);
  EXPECT_TRUE(deLibro);
  // The comparison yields 1 or 0 as text, so "1" means that some stored line really continues with
  // the answered move.
  EXPECT_EQ(Filas(ORBENIL_DEFAULT_BOOK, "SELECT count(*) > 0 FROM Book WHERE Partida LIKE 'e2e4 e7e5 " + jugada + "%'"),
            std::vector<std::string>{"1"});
}

// The ECO file of the Debian package pgn-extract: 2014 real opening games in SAN. Its
// own converter to coordinate moves (pgn-extract -Wuci) is the reference for ours.
static const char *PGN_EXTRACT = "/usr/games/pgn-extract";
static const char *ECO_PGN = "/usr/share/pgn-extract/eco.pgn";

TEST(ConstructorLibro, AgreesWithAnotherSanReaderOnTheEcoFile) {
  if (access(PGN_EXTRACT, X_OK) != 0 || access(ECO_PGN, R_OK) != 0)
    GTEST_SKIP() << "package pgn-extract is not installed";
  std::string dir = MakeTempDir("eco");
  // The reference file must be complete before it is parsed; a failed conversion ends the test
  // here.
  ASSERT_EQ(EjecutarPrograma(PGN_EXTRACT, {"-Wuci", "--notags", "-o", dir + "/eco_uci.pgn", ECO_PGN}), 0);
  std::ifstream f(dir + "/eco_uci.pgn");
  std::set<std::string> esperadas;
  std::vector<std::string> partida;
  std::string token;
  int partidas = 0;
  // Splits on whitespace and gathers moves until a result token, which closes the game.
  while (f >> token) {
    if (token != "*" && token != "1-0" && token != "0-1" && token != "1/2-1/2") {
      if (token[0] != '[') partida.push_back(token);
      continue;
    }
    // Our rules: at most 20 plies, cut before a promotion.
    std::string linea;
    // A promotion such as b7a8q has five characters, so the size test ends the line just before
    // it.
    for (size_t i = 0; i < partida.size() && i < 20 && partida[i].size() == 4; i++)
      linea += (linea.empty() ? "" : " ") + partida[i];
    // The set removes games that share the same opening plies and keeps the lines sorted, which
    // the search for continuations needs.
    if (!linea.empty()) esperadas.insert(linea);
    partida.clear();
    partidas++;
  }
  ASSERT_EQ(partidas, 2014);
  // A line that another line continues is dropped.
  std::vector<std::string> orden(esperadas.begin(), esperadas.end()), guardadas;
  // In sorted order the continuations of a line follow it directly, so looking at the next entry
  // is enough: "e2e4" is dropped when "e2e4 c7c5" comes after it.
  for (size_t i = 0; i < orden.size(); i++)
    if (i + 1 == orden.size() || orden[i + 1].rfind(orden[i] + " ", 0) != 0) guardadas.push_back(orden[i]);

  std::string salida;
  ASSERT_EQ(EjecutarConstructor({"-o", dir + "/Book.db", ECO_PGN}, &salida), 0);
  EXPECT_NE(salida.find("2014 games or lines read, 2014 used"), std::string::npos) << salida;
  // SQLite's default text order compares bytes, as the set does, so both lists can be compared
  // element by element.
  EXPECT_EQ(Filas(dir + "/Book.db", "SELECT Partida FROM Book ORDER BY Partida"), guardadas);
}
