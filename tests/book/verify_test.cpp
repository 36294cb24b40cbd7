// The "book" command over real Book.db files: correct tables, each kind of faulty line,
// a missing table and a missing file, standard and Chess960.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book_fixture.h"

// Runs the engine as a child process on small books built for each case, sends the book command
// and compares the full report. Standard rows are driven by a table of cases, each giving the
// book's lines and the expected output, while odd rows, broken files and Chess960 have tests of
// their own. In each test the book must exist before MotorLibro starts, and Sincronizar gathers
// what the command printed. Reports are mostly compared as whole vectors, so an extra, missing or
// reordered line fails.
struct CasoVerificacion {
  const char *nombre;
  std::vector<std::string> lineas;
  std::vector<std::string> salida;  // everything after "Analyzing opening book..."
};

class VerificarEstandar : public ::testing::TestWithParam<CasoVerificacion> {};

TEST_P(VerificarEstandar, ReportsTheFirstLineThatCannotBePlayed) {
  const CasoVerificacion &c = GetParam();
  MotorLibro motor(CrearLibro(c.lineas));
  motor.Send("book");
  auto lineas = Sincronizar(motor);
  // Stops the test before lineas[0] and begin() + 1, which are invalid on an empty vector.
  ASSERT_FALSE(lineas.empty());
  EXPECT_EQ(lineas[0], "Analyzing opening book...");
  EXPECT_EQ(std::vector<std::string>(lineas.begin() + 1, lineas.end()), c.salida);
  // The engine goes on working after a faulty line.
  motor.Send("position startpos moves e2e4");
  motor.Send("go depth 1");
  // A search from a new position must still end in a bestmove, which shows that the failed line
  // left the engine usable.
  EXPECT_FALSE(motor.ReadUntil("bestmove").empty());
}

// The table expects e2e5 as the failing move, so everything before it has to be playable, and the
// whole must be longer than 100 characters.
static std::string Largo120() { return BaileCaballos(24) + " e2e5"; }

// An empty table counts as correct. In "e2e4 e2e4" the second move falls to Black, who has no
// piece on e2, so it is the one reported. In the king case, d1h5 gives check along the diagonal to
// e8 and a7a6 does not answer it; this prints an additional "Illegal move" line before the report.
INSTANTIATE_TEST_SUITE_P(
    Tabla, VerificarEstandar,
    ::testing::Values(
        CasoVerificacion{"Empty", {}, {"Opening book correct."}},
        CasoVerificacion{"TwoLines", {"e2e4 e7e5", "d2d4 d7d5 c2c4"}, {"Opening book correct."}},
        CasoVerificacion{"MoveOfTheWrongSideInTheLastRow",
                         {"d2d4 d7d5", "e2e4 e2e4"},
                         {"Opening book error.", "Incorrect opening in: e2e4 e2e4", "Move: e2e4", "Error code: 100"}},
        CasoVerificacion{"FirstRowFailsAndTheRestIsNotRead",
                         {"e2e5", "e2e4 e2e4"},
                         {"Opening book error.", "Incorrect opening in: e2e5", "Move: e2e5", "Error code: 100"}},
        CasoVerificacion{"PromotionHasFiveCharacters",
                         {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8q"},
                         {"Opening book error.", "Incorrect opening in: a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8q",
                          "Move: b8c6", "Error code: 100"}},
        CasoVerificacion{"LeavesTheKingInCheck",
                         {"e2e4 f7f6 d1h5 a7a6"},
                         {"Illegal move: a7a6", "Opening book error.", "Incorrect opening in: e2e4 f7f6 d1h5 a7a6",
                          "Move: a7a6", "Error code: 100"}},
        // A row must start with a move: the first four characters are the book's first move.
        CasoVerificacion{"EmptyRow", {"e2e4 e7e5", ""},
                         {"Opening book error.", "Incorrect opening in: ", "Move: ", "Error code: 100"}},
        CasoVerificacion{"LeadingBlank", {" e2e4 e7e5"},
                         {"Opening book error.", "Incorrect opening in:  e2e4 e7e5", "Move: ", "Error code: 100"}},
        CasoVerificacion{"LineOver100CharactersIsShownEmpty",
                         {Largo120()},
                         {"Opening book error.", "Incorrect opening in: ", "Move: e2e5", "Error code: 100"}}),
    [](const ::testing::TestParamInfo<CasoVerificacion> &i) { return std::string(i.param.nombre); });

TEST(VerificarLibro, NullRowFails) {
  std::string dir = CrearLibro({"e2e4 e7e5"});
  // The NULL row comes between two good ones. It is reported with an empty line and an empty move,
  // as an empty text would be, and is not skipped to reach d2d4.
  EjecutarSql(dir + "/Book.db", "INSERT INTO Book VALUES (NULL); INSERT INTO Book VALUES ('d2d4')");
  MotorLibro motor(dir);
  motor.Send("book");
  EXPECT_EQ(Sincronizar(motor), (std::vector<std::string>{"Analyzing opening book...", "Opening book error.",
                                                          "Incorrect opening in: ", "Move: ", "Error code: 100"}));
}

TEST(VerificarLibro, MissingTableAndMissingFile) {
  // The false makes a Book.db without its table. That file opens but cannot be queried, and gets a
  // message different from the one for a file that is absent.
  MotorLibro sinTabla(CrearLibro({}, {}, false));
  sinTabla.Send("book");
  EXPECT_EQ(Sincronizar(sinTabla), (std::vector<std::string>{"Analyzing opening book...", "Corrupted opening book."}));

  // Neither the working directory nor the directory of the copied engine holds a book, and the
  // report has to name both, in that order.
  std::string trabajo = MakeTempDir("nobook"), solo = LoneEngineCopy("lone");
  MotorLibro sinArchivo(trabajo, solo);
  sinArchivo.Send("book");
  EXPECT_EQ(Sincronizar(sinArchivo),
            (std::vector<std::string>{"Analyzing opening book...", "Opening book error.",
                                      "info string looked in " + RutaReal(trabajo) + "/Book.db and " +
                                          RutaReal(solo.substr(0, solo.rfind('/'))) + "/Book.db"}));
}

TEST(VerificarLibro, FileThatIsNoDatabaseIsAnErrorNotCorrect) {
  std::string dir = MakeTempDir("notadb");
  FILE *f = std::fopen((dir + "/Book.db").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("e2e4 e7e5\nthis is no SQLite file, but long enough to have a header of one hundred bytes......\n", f);
  // Closing writes the buffered text to disk, which must happen before the engine opens the file.
  std::fclose(f);
  MotorLibro motor(dir);
  motor.Send("book");
  auto lineas = Sincronizar(motor);
  // Guarantees that lineas[1] exists. Only the second and last lines are fixed here; what stands
  // between them is left open.
  ASSERT_GE(lineas.size(), 2u);
  EXPECT_EQ(lineas[1], "Opening book error.");
  // 26 is SQLite's SQLITE_NOTADB. SQLite notices the wrong header when it first reads the file,
  // not necessarily on opening it, so the error has to be caught at that later step too.
  EXPECT_EQ(lineas.back(), "Error code: 26");
}

TEST(VerificarLibro, Chess960RowsStartFromTheirArrangement) {
  // Each row pairs the back-rank arrangement with the moves played from it. In BBQNNRKR the king
  // stands on g1 and a rook on h1, so g1h1 is castling, written as the king taking its own rook;
  // e1h1 is the same from RNBQKBNR.
  const struct {
    std::vector<std::pair<std::string, std::string>> filas;
    std::vector<std::string> salida;
  } casos[] = {
      {{{"BBQNNRKR", "f2f4 f7f5 f1f3 f8f6 g1h1 g8h8"}, {"RNBQKBNR", "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1h1"}},
       {"Opening book correct. Chess960."}},
      // Castling written as the king's two-square move is no Chess960 move.
      {{{"RNBQKBNR", "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1"}},
       {"Opening book error. Chess960.", "Incorrect opening in: e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1", "Move: e1g1",
        "Error code: 100"}},
      // The line is played from its own arrangement: b1c3 is no move there.
      {{{"NRBQKBNR", "b1c3"}},
       {"Opening book error. Chess960.", "Incorrect opening in: b1c3", "Move: b1c3", "Error code: 100"}},
      // An arrangement is never let into the position command as text.
      {{{"RNBQKBNR moves e2e4", "e7e5"}},
       {"Opening book error. Chess960.", "Incorrect opening in: e7e5", "Move: ", "Error code: 100"}},
  };
  for (const auto &c : casos) {
    // The standard table gets a line that cannot be played. If the command read that table in
    // Chess960 mode, the report would name e2e4 e2e4 and the comparison would fail.
    MotorLibro motor(CrearLibro({"e2e4 e2e4"}, c.filas));
    // Has to come before the book command, because the option decides which table is checked.
    motor.Send("setoption name UCI_Chess960 value true");
    motor.Send("book");
    auto lineas = Sincronizar(motor);
    ASSERT_FALSE(lineas.empty());
    EXPECT_EQ(lineas[0], "Analyzing opening book Chess960...");
    EXPECT_EQ(std::vector<std::string>(lineas.begin() + 1, lineas.end()), c.salida) << c.filas[0].second;
  }
}
