// Book move choice over real Book.db files: the line prefix matched exactly, only legal
// moves played, the random choice, the OwnBookLimit cut-off and the Chess960 table.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "board/board.h"
#include "book/book.h"
#include "book/book_fixture.h"

// A move of the side to move in the start position or after one white move.
static bool MueveBlancas(const std::string &m) { return m.size() >= 4 && (m[1] == '1' || m[1] == '2'); }
static bool MueveNegras(const std::string &m) { return m.size() >= 4 && (m[1] == '7' || m[1] == '8'); }

struct CasoConsulta {
  const char *posicion;
  const char *libro;  // the book's answer, or "" when the engine must search
  int lado;           // side that the searched answer must move: 1 white, 0 black, -1 unchecked,
                      // 2 none: the move list is refused and go answers the null move
};

class ConsultaEstandar : public ::testing::TestWithParam<CasoConsulta> {};

TEST_P(ConsultaEstandar, AnswersOnlyALegalContinuationOfTheExactMoves) {
  // Lines with a wrong continuation (e2e4 again) and a cut promotion must never be played.
  static const std::vector<std::string> lineas = {
      "e2e4 e7e5 g1f3 b8c6", "c2c4 e2e4", "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8q"};
  std::string dir = CrearLibro(lineas);
  MotorLibro motor(dir);
  ActivarLibro(motor);
  const CasoConsulta &c = GetParam();
  bool deLibro = false;
  std::string jugada = PedirJugada(motor, c.posicion, deLibro);
  if (c.libro[0]) {
    EXPECT_TRUE(deLibro) << c.posicion;
    EXPECT_EQ(jugada, c.libro) << c.posicion;
  } else {
    EXPECT_FALSE(deLibro) << c.posicion << " answered " << jugada;
    if (c.lado == 2) {
      EXPECT_EQ(jugada, "0000") << c.posicion;
    } else if (c.lado >= 0) {
      EXPECT_TRUE(c.lado == 0 ? MueveNegras(jugada) : MueveBlancas(jugada)) << c.posicion << " answered " << jugada;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, ConsultaEstandar,
    ::testing::Values(
        CasoConsulta{"position startpos moves e2e4 e7e5", "g1f3", 1},
        CasoConsulta{"position startpos moves e2e4", "e7e5", 0},
        // The line ends with the game's moves, or no line begins with them.
        CasoConsulta{"position startpos moves e2e4 e7e5 g1f3 b8c6", "", -1},
        CasoConsulta{"position startpos moves d2d4", "", 0},
        // Upper case is no move, nor a part of a move: the list is refused before the book
        // is asked. (Texts that are no moves reach the query in LibroEnProceso's tests.)
        CasoConsulta{"position startpos moves E2E4", "", 2},
        CasoConsulta{"position startpos moves e2e4 %", "", 2},
        CasoConsulta{"position startpos moves e2e4 e7e", "", 2},
        // The line continues with a move black cannot play.
        CasoConsulta{"position startpos moves c2c4", "", 0},
        // A promotion is stored with its letter; its first four characters name no move.
        CasoConsulta{"position startpos moves a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "", -1}),
    [](const ::testing::TestParamInfo<CasoConsulta> &i) {
      // The moves after "moves", letters and digits only, make the case name.
      std::string nombre = "Case" + std::to_string(i.index) + "_";
      std::string texto = i.param.posicion;
      size_t desde = texto.find("moves");
      for (char ch : texto.substr(desde == std::string::npos ? 0 : desde + 6))
        if (std::isalnum(static_cast<unsigned char>(ch))) nombre += ch;
      return nombre;
    });

// The book answers at once, so only a go that would end by itself asks it; a go that
// waits for stop (infinite, no limit, ponder), looks for a mate or names its root moves
// searches as without the book.
struct CasoGo {
  const char *go;
  int libro;          // 1: answered from the book
  int esperaStop;     // 1: the search goes on until "stop"
  const char *jugada; // the answer when it is fixed, or ""
};

class GoConLibro : public ::testing::TestWithParam<CasoGo> {};

TEST_P(GoConLibro, SoloUnGoQueTerminaSoloPreguntaAlLibro) {
  std::string dir = CrearLibro({"e2e4 e7e5", "d2d4 d7d5"});
  MotorLibro motor(dir);
  ActivarLibro(motor);
  const CasoGo &c = GetParam();
  motor.Send("position startpos");
  motor.Send(c.go);
  std::vector<std::string> lineas;
  if (c.esperaStop) {
    lineas = motor.ReadUntil("bestmove", 300);
    EXPECT_TRUE(lineas.empty()) << c.go << " answered before stop";
    motor.Send("stop");
  }
  if (lineas.empty()) lineas = motor.ReadUntil("bestmove", 20000);
  ASSERT_FALSE(lineas.empty()) << c.go;
  const std::string jugada = lineas.back().substr(9, 4);
  bool busco = false, dichoLibro = false;
  for (const std::string &l : lineas) {
    busco = busco || l.rfind("info depth ", 0) == 0;
    dichoLibro = dichoLibro || l == "info string book move " + jugada;
  }
  if (c.libro) {
    EXPECT_EQ(lineas.size(), 2u) << c.go;
    EXPECT_TRUE(dichoLibro) << c.go;
    EXPECT_TRUE(jugada == "e2e4" || jugada == "d2d4") << c.go << ": " << jugada;
  } else {
    EXPECT_TRUE(busco) << c.go << " answered " << lineas.back() << " without a search";
    EXPECT_FALSE(dichoLibro) << c.go;
  }
  if (*c.jugada) {
    EXPECT_EQ(jugada, c.jugada) << c.go;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, GoConLibro,
    ::testing::Values(CasoGo{"go depth 3", 1, 0, ""}, CasoGo{"go wtime 1000 btime 1000", 1, 0, ""},
                      CasoGo{"go movetime 200", 1, 0, ""}, CasoGo{"go nodes 5000", 1, 0, ""},
                      CasoGo{"go infinite", 0, 1, ""}, CasoGo{"go", 0, 1, ""}, CasoGo{"go btime 1000", 0, 1, ""},
                      CasoGo{"go mate 2", 0, 1, ""}, CasoGo{"go ponder depth 3", 0, 1, ""},
                      CasoGo{"go depth 3 searchmoves h2h3", 0, 0, "h2h3"},
                      CasoGo{"go searchmoves a2a3", 0, 1, "a2a3"}),
    [](const ::testing::TestParamInfo<CasoGo> &i) {
      std::string nombre;
      for (char ch : std::string(i.param.go)) nombre += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return nombre;
    });

TEST(ConsultaLibro, OutOfBookUntilTheNextStartPositionAndFenGamesStayOut) {
  std::string dir = CrearLibro({"e2e4 e7e5 g1f3 b8c6"});
  MotorLibro motor(dir);
  ActivarLibro(motor);
  bool deLibro = false;
  PedirJugada(motor, "position startpos moves d2d4", deLibro);
  EXPECT_FALSE(deLibro);
  EXPECT_EQ(PedirJugada(motor, "position startpos", deLibro), "e2e4");
  EXPECT_TRUE(deLibro);
  // A FEN in standard chess, even of the start position, is out of the book.
  PedirJugada(motor, "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", deLibro);
  EXPECT_FALSE(deLibro);
  EXPECT_EQ(PedirJugada(motor, "position startpos moves e2e4 e7e5", deLibro), "g1f3");
  EXPECT_TRUE(deLibro);
}

// The move text of a position command is the book's only view of the game: a later
// position command without moves, or a new game, leaves none of it behind.
TEST(ConsultaLibro, NoStaleMoveTextAfterAPositionWithoutMovesOrANewGame) {
  std::string dir = CrearLibro({"e2e4 e7e5 g1f3 b8c6"});
  MotorLibro motor(dir);
  ActivarLibro(motor);
  for (const char *despues : {"position startpos", "ucinewgame\nposition startpos", "ucinewgame"}) {
    motor.Send("position startpos moves e2e4");
    motor.Send(despues);
    motor.Send("go depth 1");
    std::vector<std::string> lineas = motor.ReadUntil("bestmove");
    ASSERT_FALSE(lineas.empty()) << despues;
    EXPECT_EQ(lineas, (std::vector<std::string>{"info string book move e2e4", "bestmove e2e4"})) << despues;
  }
}

// A book that cannot be read is reported once, not at every move of every game; once it
// reads again, a new failure is reported again.
TEST(ConsultaLibro, ABrokenBookIsReportedOncePerCause) {
  std::string dir = CrearLibro({"e2e4 e7e5 g1f3 b8c6"});
  MotorLibro motor(dir);
  ActivarLibro(motor);
  auto errores = [&motor](const std::vector<std::string> &posiciones) {
    int n = 0;
    for (const std::string &p : posiciones) {
      motor.Send(p);
      motor.Send("go depth 1");
      for (const auto &l : motor.ReadUntil("bestmove")) n += l == "Opening book error.";
    }
    return n;
  };
  const std::vector<std::string> partida = {"position startpos", "position startpos moves e2e4 e7e5",
                                            "ucinewgame\nposition startpos moves d2d4"};
  EjecutarSql(dir + "/Book.db", "ALTER TABLE Book RENAME TO Libro");
  EXPECT_EQ(errores(partida), 1);
  EXPECT_EQ(errores(partida), 0);
  EjecutarSql(dir + "/Book.db", "ALTER TABLE Libro RENAME TO Book");
  EXPECT_EQ(errores({"position startpos"}), 0);
  EjecutarSql(dir + "/Book.db", "ALTER TABLE Book RENAME TO Libro");
  EXPECT_EQ(errores(partida), 1);
}

TEST(ConsultaLibro, MatchesCaseSensitivelyWhateverTheColumnCollation) {
  std::string dir = MakeTempDir("nocase");
  EjecutarSql(dir + "/Book.db",
              "CREATE TABLE Book (Partida TEXT COLLATE NOCASE); CREATE INDEX i ON Book (Partida);"
              "INSERT INTO Book VALUES ('e2e4 e7e5 g1f3');");
  MotorLibro motor(dir);
  ActivarLibro(motor);
  bool deLibro = false;
  EXPECT_EQ(PedirJugada(motor, "position startpos moves e2e4", deLibro), "e7e5");
  EXPECT_TRUE(deLibro);
  std::string jugada = PedirJugada(motor, "position startpos moves E2E4", deLibro);
  EXPECT_FALSE(deLibro) << jugada;
}

TEST(ConsultaLibro, ChoosesAtRandomAmongEveryContinuation) {
  std::string dir = CrearLibro({"e2e4 e7e5", "d2d4 d7d5", "c2c4 e7e5", "g1f3 d7d5", "e2e4 c7c5"});
  MotorLibro motor(dir);
  ActivarLibro(motor);
  std::set<std::string> vistas, respuestas;
  bool deLibro = false;
  // Each of four first moves is missed in 80 draws with probability (3/4)^80 < 1e-9.
  for (int i = 0; i < 80; i++) {
    vistas.insert(PedirJugada(motor, "position startpos", deLibro));
    EXPECT_TRUE(deLibro);
    respuestas.insert(PedirJugada(motor, "position startpos moves e2e4", deLibro));
  }
  EXPECT_EQ(vistas, (std::set<std::string>{"e2e4", "d2d4", "c2c4", "g1f3"}));
  EXPECT_EQ(respuestas, (std::set<std::string>{"e7e5", "c7c5"}));
}

struct CasoLimite {
  int limite;   // OwnBookLimit
  int plies;    // moves of the game so far
  bool libro;   // still looked up
};

class LimiteLibro : public ::testing::TestWithParam<CasoLimite> {};

TEST_P(LimiteLibro, LooksUpAtMostTwiceTheLimitInPlies) {
  std::string dir = CrearLibro({BaileCaballos(20)});
  MotorLibro motor(dir);
  ActivarLibro(motor);
  const CasoLimite &c = GetParam();
  motor.Send("setoption name OwnBookLimit value " + std::to_string(c.limite));
  bool deLibro = false;
  std::string jugada = PedirJugada(motor, "position startpos moves " + BaileCaballos(c.plies), deLibro);
  EXPECT_EQ(deLibro, c.libro) << "limit " << c.limite << ", " << c.plies << " plies";
  if (c.libro) {
    std::string siguiente = BaileCaballos(c.plies + 1);
    EXPECT_EQ(jugada, siguiente.substr(siguiente.size() - 4));
  }
}

INSTANTIATE_TEST_SUITE_P(Tabla, LimiteLibro,
                         ::testing::Values(CasoLimite{8, 16, true}, CasoLimite{8, 17, false},
                                           CasoLimite{2, 4, true}, CasoLimite{2, 5, false},
                                           CasoLimite{10, 19, true}, CasoLimite{10, 20, false}),
                         [](const ::testing::TestParamInfo<CasoLimite> &i) {
                           return "Limit" + std::to_string(i.param.limite) + "Plies" + std::to_string(i.param.plies);
                         });

static const char *FEN_RNBQKBNR = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w AHah - 0 1";
static const char *FEN_BBQNNRKR = "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w FHfh - 0 1";

TEST(ConsultaChess960, UsesTheRowsOfTheStartArrangementAndRewritesCastling) {
  std::string dir = CrearLibro({"d2d4 d7d5"},
                               {{"RNBQKBNR", "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1h1 g8f6 d2d3 e8h8 c2c3"},
                                {"BBQNNRKR", "f2f4 f7f5 f1f3 f8f6 g1h1"}});
  MotorLibro motor(dir);
  ActivarLibro(motor);
  motor.Send("setoption name UCI_Chess960 value true");
  const struct {
    std::string posicion;
    const char *libro;
  } casos[] = {
      {std::string("position fen ") + FEN_RNBQKBNR, "e2e4"},
      {std::string("position fen ") + FEN_RNBQKBNR + " moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5", "e1h1"},
      {std::string("position fen ") + FEN_RNBQKBNR + " moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 O-O", "g8f6"},
      {std::string("position fen ") + FEN_RNBQKBNR + " moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1h1", "g8f6"},
      {std::string("position fen ") + FEN_RNBQKBNR + " moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 O-O g8f6 d2d3 O-O",
       "c2c3"},
      {std::string("position fen ") + FEN_BBQNNRKR, "f2f4"},
      {std::string("position fen ") + FEN_BBQNNRKR + " moves f2f4 f7f5 f1f3 f8f6", "g1h1"},
  };
  for (const auto &c : casos) {
    motor.Send("ucinewgame");
    bool deLibro = false;
    EXPECT_EQ(PedirJugada(motor, c.posicion, deLibro), c.libro) << c.posicion;
    EXPECT_TRUE(deLibro) << c.posicion;
  }
  // An arrangement without rows is out of the book; the standard table is not used.
  motor.Send("ucinewgame");
  bool deLibro = true;
  PedirJugada(motor, "position fen nrbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/NRBQKBNR w BHbh - 0 1", deLibro);
  EXPECT_FALSE(deLibro);
  // With the castling sign on, a book castling move is answered as O-O.
  motor.Send("setoption name UCI_Chess960CastlingSign value O-O/O-O-O");
  motor.Send("ucinewgame");
  EXPECT_EQ(PedirJugada(motor, std::string("position fen ") + FEN_RNBQKBNR + " moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5",
                        deLibro),
            "O-O");
  EXPECT_TRUE(deLibro);
}

// Castling tokens of a move text and the king-to-rook moves they become.
struct CasoEnroque {
  const char *variante;
  int torres[4];  // TorreLargaBlancas, TorreCortaBlancas, TorreLargaNegras, TorreCortaNegras
  const char *jugadas;
  const char *esperadas;
};

class EnroqueVariante : public ::testing::TestWithParam<CasoEnroque> {};

TEST_P(EnroqueVariante, RewritesEachTokenForTheSideToMove) {
  const CasoEnroque &c = GetParam();
  std::memset(LibroSql.Variante, 0, sizeof LibroSql.Variante);
  std::memcpy(LibroSql.Variante, c.variante, 8);
  TableroGlobal.TorreLargaBlancas = c.torres[0];
  TableroGlobal.TorreCortaBlancas = c.torres[1];
  TableroGlobal.TorreLargaNegras = c.torres[2];
  TableroGlobal.TorreCortaNegras = c.torres[3];
  std::memset(LibroSql.Jugadas, 0, sizeof LibroSql.Jugadas);
  std::strcpy(LibroSql.Jugadas, c.jugadas);
  Ajedrez960EnroqueVariante();
  EXPECT_STREQ(LibroSql.Jugadas, c.esperadas);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, EnroqueVariante,
    ::testing::Values(
        CasoEnroque{"RNBQKBNR", {56, 63, 0, 7}, "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 O-O",
                    "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1h1"},
        CasoEnroque{"RNBQKBNR", {56, 63, 0, 7}, "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 a2a3 O-O",
                    "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 a2a3 e8h8"},
        CasoEnroque{"RNBQKBNR", {56, 63, 0, 7}, "O-O-O", "e1a1"},
        CasoEnroque{"RNBQKBNR", {56, 63, 0, 7}, "O-O O-O-O", "e1h1 e8a8"},
        CasoEnroque{"BBQNNRKR", {61, 63, 5, 7}, "O-O", "g1h1"},
        CasoEnroque{"BBQNNRKR", {61, 63, 5, 7}, "f2f4 O-O-O", "f2f4 g8f8"}),
    [](const ::testing::TestParamInfo<CasoEnroque> &i) {
      return std::string(i.param.variante) + "_" + std::to_string(i.index);
    });

TEST(ListaJugadas, KeepsTheTextUntilTenTimesTheLimit) {
  const struct {
    int limite;
    int largo;
    bool fuera;
  } casos[] = {{8, 79, false}, {8, 80, true}, {8, 84, true}, {2, 19, false}, {2, 20, true}, {10, 99, false}};
  for (const auto &c : casos) {
    LibroSql.FueraDeLibro = 0;
    LibroSql.LimiteLibro = c.limite;
    std::string texto(static_cast<size_t>(c.largo), 'a');
    ListaJugadas(texto.c_str(), c.largo);
    EXPECT_EQ(LibroSql.FueraDeLibro, c.fuera ? 1 : 0) << c.limite << " " << c.largo;
    EXPECT_EQ(std::string(LibroSql.Jugadas), c.fuera ? "" : texto);
  }
  // Out of the book, the text is left alone.
  LibroSql.FueraDeLibro = 1;
  std::strcpy(LibroSql.Jugadas, "d2d4");
  ListaJugadas("e2e4", 4);
  EXPECT_STREQ(LibroSql.Jugadas, "d2d4");
  std::memset(LibroSql.Jugadas, 0, sizeof LibroSql.Jugadas);
  LibroSql.LimiteLibro = 8;
  LibroSql.FueraDeLibro = 0;
}
