// The go words and the limits they leave in TipoJuego, and the game state that the
// position command and ucinewgame leave, checked on the engine's own records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "book/book.h"
#include "eval/eval.h"
#include "search/search.h"
#include "shell/control.h"
#include "shell/shell.h"

// Start-up as the program does it, once for this test program.
class EngineState : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Salir = 0;
    Iniciar_AlphaBeta();
    IniciarConfiguracion();
    CargarEvaluacion();
    UciNewGame();
  }
  // Runs a command's argument text through a zero-padded buffer, as the loop hands it.
  static void Position(const std::string &args) {
    std::vector<char> text(args.begin(), args.end());
    text.resize(args.size() + 300, '\0');
    Position_Fen_Startpos(text.data());
  }
  static void Limits(const std::string &args) {
    std::vector<char> text(args.begin(), args.end());
    text.resize(args.size() + 300, '\0');
    LimitesBusqueda(text.data());
  }
};

struct GoCase {
  const char *words;
  int turn;           // side to move: 1 white, 0 black
  int mode;           // ModoTiempo (7 before the command)
  int maxDepth;       // ProfundidadMaxima
  int infinite, mate;
  int hold;           // RetenerMejorJugada: the bestmove waits for stop or quit
  float target, limit, maximum;  // budgets, checked when mode is 1 or 2
  uint64_t nodes;
  int rootMoves;
};

class GoWords : public EngineState, public testing::WithParamInterface<GoCase> {};

TEST_P(GoWords, LimitsInTheControlRecord) {
  const GoCase &c = GetParam();
  Position("startpos");
  TableroGlobal.Turno = c.turn;
  TipoJuego.MargenTiempo = 50;
  TipoJuego.ModoTiempo = 7;
  TipoJuego.Mate = 0;
  // Every go searches.
  Limits(c.words);
  EXPECT_EQ(TipoJuego.ModoTiempo, c.mode);
  EXPECT_EQ(TipoJuego.ProfundidadMaxima, c.maxDepth);
  EXPECT_EQ(TipoJuego.Infinito, c.infinite);
  EXPECT_EQ(TipoJuego.Mate, c.mate);
  EXPECT_EQ(RetenerMejorJugada, c.hold);
  if (c.mode == 1 || c.mode == 2) {
    EXPECT_FLOAT_EQ(TipoJuego.TiempoObjetivo, c.target);
    EXPECT_FLOAT_EQ(TipoJuego.TiempoLimite, c.limit);
    EXPECT_FLOAT_EQ(TipoJuego.TiempoMaximo, c.maximum);
  }
  EXPECT_EQ(LimiteNodos, c.nodes);
  EXPECT_EQ(NumeroMovimientosRaiz, c.rootMoves);
  TableroGlobal.Turno = 1;
  LimiteNodos = 0;
  NumeroMovimientosRaiz = 0;
  RetenerMejorJugada = 0;
  Ponderando = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Go, GoWords,
    testing::Values(
        // No limit for the side to move: searched as "go infinite", until stop.
        GoCase{"", 1, 0, 32, 0, 0, 1, 0, 0, 0, 0, 0},
        GoCase{"ponder", 1, 0, 32, 0, 0, 1, 0, 0, 0, 0, 0},
        GoCase{"wtime 1000", 0, 0, 32, 0, 0, 1, 0, 0, 0, 0, 0},
        GoCase{"movestogo 5", 1, 0, 32, 0, 0, 1, 0, 0, 0, 0, 0},
        GoCase{"winc 1000 binc 1000", 0, 0, 32, 0, 0, 1, 0, 0, 0, 0, 0},
        GoCase{"searchmoves e2e4 d2d4", 1, 0, 32, 0, 0, 1, 0, 0, 0, 0, 2},
        // The side to move's clock is a clock without the other side's.
        GoCase{"wtime 1000 winc 10", 1, 1, 32, 0, 0, 0, 21.6f, 48, 72, 0, 0},
        GoCase{"btime 3000", 0, 1, 32, 0, 0, 0, 53.1f, 118, 177, 0, 0},
        // wtime takes "btime" as its value: white's clock of 1 ms.
        GoCase{"wtime btime 600", 1, 1, 32, 0, 0, 0, -49, -49, -49, 0, 0},
        GoCase{"depth 1", 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0},
        GoCase{"depth 0", 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0},
        GoCase{"depth", 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0},
        GoCase{"depth 30", 1, 0, 31, 0, 0, 0, 0, 0, 0, 0, 0},
        GoCase{"depth 40", 1, 0, 32, 0, 0, 0, 0, 0, 0, 0, 0},
        GoCase{"depth 2147483647", 1, 0, 32, 0, 0, 0, 0, 0, 0, 0, 0},
        GoCase{"depth 3 depth 6", 1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
        GoCase{"wtime 600 btime 600", 1, 1, 32, 0, 0, 0, 9.9f, 22, 33, 0, 0},
        GoCase{"wtime 5 btime 850 winc 7 binc 100 movestogo 40", 0, 1, 32, 0, 0, 0,
               113.4f, 120, 140, 0, 0},
        GoCase{"btime 850 wtime 850 binc 100 winc 100 movestogo 3", 1, 1, 32, 0, 0, 0,
               278.22f, 366, 400, 0, 0},
        // movestogo 0 (or less) is no movestogo, not one move for the whole clock.
        GoCase{"wtime 10000 btime 10000 movestogo 0", 1, 1, 32, 0, 0, 0, 179.1f, 398, 597, 0, 0},
        GoCase{"wtime 10000 btime 10000 movestogo -3", 1, 1, 32, 0, 0, 0, 179.1f, 398, 597, 0, 0},
        GoCase{"wtime 10000 btime 10000 movestogo 1", 1, 1, 32, 0, 0, 0, 4975, 4975, 4975, 0, 0},
        // Zero times still count as given, with 1 ms each.
        GoCase{"wtime 0 btime 0", 1, 1, 32, 0, 0, 0, -49, -49, -49, 0, 0},
        // The margin takes at most half of a movetime.
        GoCase{"movetime 1000", 1, 2, 32, 0, 0, 0, 950, 950, 950, 0, 0},
        GoCase{"movetime 100", 1, 2, 32, 0, 0, 0, 50, 50, 50, 0, 0},
        GoCase{"movetime 60", 1, 2, 32, 0, 0, 0, 30, 30, 30, 0, 0},
        GoCase{"movetime 31", 1, 2, 32, 0, 0, 0, 16, 16, 16, 0, 0},
        GoCase{"movetime 0", 1, 2, 32, 0, 0, 0, 1, 1, 1, 0, 0},
        GoCase{"depth 5 movetime 1000", 1, 2, 32, 0, 0, 0, 950, 950, 950, 0, 0},
        // infinite is until stop, whatever limits come with it.
        GoCase{"infinite depth 3 movetime 400 wtime 600 btime 600", 1, 0, 32, 1, 0, 1,
               0, 0, 0, 0, 0},
        GoCase{"movetime 40 infinite nodes 500", 1, 0, 32, 1, 0, 1, 0, 0, 0, 0, 0},
        GoCase{"infinite", 1, 0, 32, 1, 0, 1, 0, 0, 0, 0, 0},
        GoCase{"infinite mate 2", 1, 0, 32, 1, 2, 1, 0, 0, 0, 0, 0},
        GoCase{"mate 3", 1, 0, 32, 1, 3, 0, 0, 0, 0, 0, 0},
        GoCase{"mate -2", 1, 0, 32, 1, 1, 0, 0, 0, 0, 0, 0},
        GoCase{"nodes 5000", 1, 0, 32, 0, 0, 0, 0, 0, 0, 5000, 0},
        GoCase{"nodes 0", 1, 0, 32, 0, 0, 0, 0, 0, 0, 1, 0},
        GoCase{"depth 3 nodes 100", 1, 0, 4, 0, 0, 0, 0, 0, 0, 100, 0},
        GoCase{"searchmoves e2e4 d2d4 g1f3 depth 2", 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 3},
        // A word that names no move is left out (and said); the list goes on after it.
        GoCase{"depth 2 searchmoves e2e4 e2e5 d2d4", 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 2},
        GoCase{"searchmoves e2e4 ponder d2d4", 1, 0, 32, 0, 0, 1, 0, 0, 0, 0, 1}));

// "go ponder" searches without limit; "ponderhit" puts the go's own limits in force.
TEST_F(EngineState, PonderKeepsTheLimitsForPonderhit) {
  Position("startpos");
  TipoJuego.MargenTiempo = 50;
  Limits("ponder wtime 600 btime 600 depth 4");
  EXPECT_EQ(Ponderando, 1);
  EXPECT_EQ(RetenerMejorJugada, 1);
  EXPECT_EQ(TipoJuego.ModoTiempo, 0);
  EXPECT_EQ(TipoJuego.ProfundidadMaxima, 32);
  TipoJuego.HoraInicio = ObtenerTiempo() - 500;
  PonderHit();
  EXPECT_EQ(Ponderando, 0);
  EXPECT_EQ(RetenerMejorJugada, 0);
  EXPECT_EQ(TipoJuego.ModoTiempo, 1);
  EXPECT_EQ(TipoJuego.ProfundidadMaxima, 32);
  EXPECT_FLOAT_EQ(TipoJuego.TiempoMaximo, 33);
  // The clock restarts at the hit; the pondered time is kept for the info line.
  EXPECT_LT(TiempoTrascurrido(&TipoJuego), 100u);
  EXPECT_GE(TiempoPonderado, 500u);
  PonderHit();  // a second hit changes nothing
  EXPECT_EQ(TipoJuego.ModoTiempo, 1);
  // An infinite ponder stays held after the hit.
  Limits("ponder infinite movetime 100");
  PonderHit();
  EXPECT_EQ(RetenerMejorJugada, 1);
  EXPECT_EQ(TipoJuego.ModoTiempo, 0);
  RetenerMejorJugada = 0;
  TiempoPonderado = 0;
}

// Move Overhead and PreventTimeout are one margin: the last one set is taken off the clock.
TEST_F(EngineState, MoveOverheadIsTheMarginOfTheClock) {
  struct Paso { const char *opcion; float maximo; };
  // wtime 5000, no increment: the hard limit is 3/50 of the clock less the margin.
  const Paso pasos[] = {
      {"setoption name Move Overhead value 1000", 240},
      {"setoption name PreventTimeout value 200", 288},
      {"setoption name Move Overhead value 9999", 0},  // held to 5000: the whole clock
      {"setoption name Move Overhead value 50", 297},
  };
  for (const Paso &p : pasos) {
    std::string linea = p.opcion;
    linea.resize(linea.size() + 300, '\0');
    ASSERT_EQ(EjecutarSetOption(&linea[0]), 1) << p.opcion;
    Position("startpos");
    Limits("wtime 5000 btime 5000");
    EXPECT_FLOAT_EQ(TipoJuego.TiempoMaximo, p.maximo) << p.opcion;
  }
  RetenerMejorJugada = 0;
}

TEST_F(EngineState, IllegalLastMoveFlagIsClearedByEveryNewPosition) {
  const std::string pinned = "fen 4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1 moves e2d3";
  testing::internal::CaptureStdout();
  Position(pinned);
  EXPECT_EQ(TipoJuego.JugadaIlegal, 1);
  Position("startpos");
  EXPECT_EQ(TipoJuego.JugadaIlegal, 0);
  Position(pinned);
  UciNewGame();
  EXPECT_EQ(TipoJuego.JugadaIlegal, 0);
  Position(pinned);
  Position("fen 8/8/8/8/8/8/8/8 w - - 0 1 moves");
  EXPECT_EQ(TipoJuego.JugadaIlegal, 0);
  Position(pinned);
  Position("fen x");  // rejected: the start position is set up instead
  EXPECT_EQ(TipoJuego.JugadaIlegal, 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Illegal move: e2d3\nIllegal move: e2d3\nIllegal move: e2d3\n"
                 "Illegal move: e2d3\nFEN format incorrect.\n");
}

TEST_F(EngineState, NewGameAndPositionState) {
  TipoJuego.ProfundidadMaxima = 5;
  TipoJuego.ModoTiempo = 2;
  TipoJuego.Detener = 1;
  TipoJuego.TiempoMaximo = 99.0f;
  UciNewGame();
  EXPECT_EQ(TipoJuego.ProfundidadMaxima, 32);
  EXPECT_EQ(TipoJuego.ModoTiempo, 0);
  EXPECT_EQ(TipoJuego.Detener, 0);
  EXPECT_FLOAT_EQ(TipoJuego.TiempoMaximo, 0.0f);
  EXPECT_EQ(TableroGlobal.Turno, 1);
  EXPECT_EQ(TableroGlobal.NumeroClaves, 0);
  EXPECT_EQ(TableroGlobal.ColorCasilla[0], 1);   // a8 light
  EXPECT_EQ(TableroGlobal.ColorCasilla[63], 1);  // h1 light
  EXPECT_EQ(TableroGlobal.ColorCasilla[56], 0);  // a1 dark

  Position("startpos moves e2e4 e7e5 g1f3");
  EXPECT_EQ(TableroGlobal.NumeroClaves, 3);
  EXPECT_EQ(TableroGlobal.Turno, 0);
  EXPECT_EQ(LibroSql.FueraDeLibro, 0);

  // A game from a FEN leaves the book in standard chess, not in Chess960.
  Position("fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  EXPECT_EQ(LibroSql.FueraDeLibro, 1);
  Position("startpos");
  EXPECT_EQ(LibroSql.FueraDeLibro, 0);
  TipoJuego.Ajedrez960 = 1;
  Position("fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  EXPECT_EQ(LibroSql.FueraDeLibro, 0);
  TipoJuego.Ajedrez960 = 0;
  UciNewGame();
}
