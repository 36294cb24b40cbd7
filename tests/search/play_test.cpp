// The engine searching through the real binary: mates found with their distance, depth,
// movetime and infinite limits, stop, long games, draws, and roots without moves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "search/search.h"
#include "eval/eval.h"
#include "support/engine_process.h"
#include "support/game_board.h"

namespace {

// Standard input of this process replaced by a pipe for the life of the object, so that
// the search's input polling sees only what the test writes (and never end of input).
class EntradaDePrueba {
 public:
  EntradaDePrueba() {
    guardada_ = dup(0);
    if (pipe(tubo_) == 0) {
      dup2(tubo_[0], 0);
      close(tubo_[0]);
    }
  }
  ~EntradaDePrueba() {
    dup2(guardada_, 0);
    close(guardada_);
    close(tubo_[1]);
  }
  bool Escribir(const std::string &texto) {
    return write(tubo_[1], texto.data(), texto.size()) == static_cast<ssize_t>(texto.size());
  }

 private:
  int guardada_ = -1;
  int tubo_[2] = {-1, -1};
};

void IniciarMotor() {
  Salir = 0;
  Iniciar_AlphaBeta();
  CargarEvaluacion();
  CrearTransposicion(16);
  A_Inicio(1);
}

std::set<std::string> TextosLegales() {
  std::set<std::string> t;
  for (int32_t m : JugadasLegales()) t.insert(TextoCoordenadas(m));
  return t;
}

std::string Campo(const std::string &linea, const std::string &clave) {
  std::istringstream in(linea);
  std::string w;
  while (in >> w) {
    if (w == clave) {
      std::string v;
      in >> v;
      if (clave == "score") {
        std::string n;
        in >> n;
        return v + " " + n;
      }
      return v;
    }
  }
  return "";
}

std::string UltimaPuntuacion(const std::vector<std::string> &lineas) {
  std::string s;
  for (const std::string &l : lineas) {
    if (l.compare(0, 11, "info depth ") == 0 && l.find(" score ") != std::string::npos) {
      s = Campo(l, "score");
    }
  }
  return s;
}

std::string MejorJugada(const std::vector<std::string> &lineas) {
  if (lineas.empty()) return "";
  return Campo(lineas.back(), "bestmove");
}

struct Problema { const char *fen; int mate; const char *primera; };

// From the mate suite (matetrack, see data/suites/mates.epd): en passant mates, a castling
// mate, under-promotion, both colours to move. The search ends once the same mate score
// comes twice, so the depth bound is never reached.
const Problema Problemas[] = {
  {"5K2/8/2qk4/2nPp3/3r4/6B1/B7/3R4 w - e6", 1, "d5e6"},
  {"8/2N3p1/5b2/k1B2P2/pP4R1/8/K1nn4/8 b - b3", 1, "a4b3"},
  {"8/7B/2R5/4Nr1p/4kb1Q/8/1B6/4K2R w K -", 2, "e1g1"},
  {"2brrb2/8/p7/7Q/1p1kpPp1/1P1pN1K1/3P4/8 w - -", 2, "h5a5"},
  {"2k5/2N5/1PKP4/2P5/8/8/8/8 w - -", 3, "c7e6"},
  {"1r4k1/8/5PP1/K7/6NR/7B/1r6/7R w - -", 3, nullptr},
  {"2q5/4B2p/7n/4p1pk/P2n1b2/R3P2P/2r3P1/1Q3R1K b - -", 3, "c8h3"},
};

class Mates : public ::testing::TestWithParam<Problema> {};

TEST_P(Mates, EncontradoConSuDistancia) {
  const Problema &p = GetParam();
  EngineProcess motor;
  motor.Send("position fen " + std::string(p.fen));
  motor.Send("go depth 30");
  auto lineas = motor.ReadUntil("bestmove", 60000);
  ASSERT_FALSE(lineas.empty());
  EXPECT_EQ(UltimaPuntuacion(lineas), "mate " + std::to_string(p.mate));
  ASSERT_TRUE(PrepararPosicion(p.fen));
  std::string mejor = MejorJugada(lineas);
  EXPECT_TRUE(TextosLegales().count(mejor)) << mejor;
  if (p.primera) {
    EXPECT_EQ(mejor, p.primera);
  }
  motor.Send("quit");
  EXPECT_EQ(motor.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Suite, Mates, ::testing::ValuesIn(Problemas));

TEST(Juego, ProfundidadInformaCadaIteracion) {
  EngineProcess motor;
  motor.Send("position startpos moves e2e4 c7c5 g1f3");
  motor.Send("go depth 7");
  auto lineas = motor.ReadUntil("bestmove", 60000);
  ASSERT_FALSE(lineas.empty());
  std::vector<int> profundidades;
  for (const std::string &l : lineas) {
    if (l.compare(0, 11, "info depth ") == 0 && l.find(" pv ") != std::string::npos) {
      profundidades.push_back(std::stoi(Campo(l, "depth")));
      // The line's PV starts with legal moves and carries every field.
      EXPECT_NE(l.find(" seldepth "), std::string::npos);
      EXPECT_NE(l.find(" nodes "), std::string::npos);
      EXPECT_NE(l.find(" hashfull "), std::string::npos);
    }
  }
  EXPECT_EQ(profundidades, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  ASSERT_TRUE(PrepararPosicion("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
  ASSERT_TRUE(JugarTexto("e2e4") && JugarTexto("c7c5") && JugarTexto("g1f3"));
  std::string mejor = MejorJugada(lineas);
  EXPECT_TRUE(TextosLegales().count(mejor)) << mejor;
  // The ponder move, when given, is legal after the best move.
  std::string ponder = Campo(lineas.back(), "ponder");
  if (!ponder.empty()) {
    ASSERT_TRUE(JugarTexto(mejor));
    EXPECT_TRUE(TextosLegales().count(ponder)) << ponder;
  }
}

TEST(Juego, MismaBusquedaMismosNodos) {
  // Two runs of the same limits in fresh processes, and a rerun after ucinewgame.
  std::vector<std::string> resultados;
  for (int i = 0; i < 2; i++) {
    EngineProcess motor;
    for (int j = 0; j < 2; j++) {
      motor.Send("ucinewgame");
      motor.Send("position fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
      motor.Send("go depth 8");
      auto lineas = motor.ReadUntil("bestmove", 60000);
      ASSERT_FALSE(lineas.empty());
      std::string firma;
      for (const std::string &l : lineas) {
        if (l.compare(0, 11, "info depth ") == 0) firma += Campo(l, "nodes") + " " + Campo(l, "score") + "|";
      }
      resultados.push_back(firma + lineas.back());
    }
  }
  EXPECT_EQ(resultados[0], resultados[1]);
  EXPECT_EQ(resultados[0], resultados[2]);
  EXPECT_EQ(resultados[0], resultados[3]);
}

TEST(Juego, MovetimeTerminaATiempo) {
  EngineProcess motor;
  motor.Send("position startpos");
  motor.Sync();
  auto inicio = std::chrono::steady_clock::now();
  motor.Send("go movetime 200");
  auto lineas = motor.ReadUntil("bestmove", 10000);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - inicio).count();
  ASSERT_FALSE(lineas.empty());
  EXPECT_GE(ms, 100);
  EXPECT_LT(ms, 2000);
  ASSERT_TRUE(PrepararPosicion("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
  EXPECT_TRUE(TextosLegales().count(MejorJugada(lineas)));
}

TEST(Juego, StopEnInfinitoDaUnaJugada) {
  EngineProcess motor;
  motor.Send("position startpos moves d2d4 g8f6 c2c4");
  motor.Send("go infinite");
  // Nothing is printed as a bestmove while the search thinks.
  EXPECT_TRUE(motor.ReadUntil("bestmove", 700).empty());
  auto inicio = std::chrono::steady_clock::now();
  motor.Send("stop");
  auto lineas = motor.ReadUntil("bestmove", 5000);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - inicio).count();
  ASSERT_FALSE(lineas.empty());
  EXPECT_LT(ms, 3000);
  ASSERT_TRUE(PrepararPosicion("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
  ASSERT_TRUE(JugarTexto("d2d4") && JugarTexto("g8f6") && JugarTexto("c2c4"));
  EXPECT_TRUE(TextosLegales().count(MejorJugada(lineas)));
  // Exactly one bestmove: none follows before the next readyok.
  for (const std::string &l : motor.Sync()) EXPECT_NE(l.compare(0, 8, "bestmove"), 0) << l;
}

TEST(Juego, InfinitoEsperaAlStopTrasUnMate) {
  // The mate repeats at once, which ends a normal search; infinite keeps thinking.
  EngineProcess motor;
  motor.Send("position fen 5K2/8/2qk4/2nPp3/3r4/6B1/B7/3R4 w - e6 0 1");
  motor.Send("go infinite");
  EXPECT_TRUE(motor.ReadUntil("bestmove", 1000).empty());
  auto listo = motor.Sync();
  for (const std::string &l : listo) EXPECT_NE(l.compare(0, 8, "bestmove"), 0) << l;
  motor.Send("stop");
  auto lineas = motor.ReadUntil("bestmove", 5000);
  ASSERT_FALSE(lineas.empty());
  EXPECT_EQ(MejorJugada(lineas), "d5e6");
  // go mate still ends by itself once its mate is confirmed.
  motor.Send("go mate 1");
  lineas = motor.ReadUntil("bestmove", 10000);
  ASSERT_FALSE(lineas.empty());
  EXPECT_EQ(MejorJugada(lineas), "d5e6");
  EXPECT_EQ(UltimaPuntuacion(lineas), "mate 1");
}

TEST(Juego, RaizSinJugadas) {
  EngineProcess motor;
  // Checkmated (fool's mate) and stalemated roots answer the null move: at once when the go
  // ends by itself, after "stop" in infinite mode, as any infinite search does.
  const char *const finales[] = {
    "position startpos moves f2f3 e7e5 g2g4 d8h4",
    "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
  };
  for (const char *posicion : finales) {
    for (const char *go : {"go depth 6", "go infinite", "go wtime 1000 btime 1000"}) {
      motor.Send(posicion);
      motor.Send(go);
      if (std::string(go) == "go infinite") {
        EXPECT_TRUE(motor.ReadUntil("bestmove", 300).empty()) << posicion << " / " << go << " answered before stop";
        motor.Send("stop");
      }
      auto lineas = motor.ReadUntil("bestmove", 3000);
      ASSERT_FALSE(lineas.empty()) << posicion << " / " << go;
      EXPECT_EQ(lineas.back(), "bestmove 0000");
    }
  }
  motor.Send("quit");
  EXPECT_EQ(motor.Wait(), 0);
}

TEST(Juego, RaizEnJaque) {
  // The only legal move takes the checking queen; the king-versus-king ending is a draw.
  EngineProcess motor;
  motor.Send("position fen 4k3/8/8/8/8/8/4q3/4K3 w - - 0 1");
  motor.Send("go depth 4");
  auto lineas = motor.ReadUntil("bestmove", 10000);
  ASSERT_FALSE(lineas.empty());
  EXPECT_EQ(lineas.back(), "bestmove e1e2");
  std::string s = UltimaPuntuacion(lineas);
  EXPECT_TRUE(s == "cp 1" || s == "cp -1") << s;
}

TEST(Juego, BitbasesConsultadasCercaDeLasHojas) {
  // The bitbase library built next to the engine answers KQK; the PV nodes near the
  // leaves probe it and the info line counts the hits.
  EngineProcess motor(ORBENIL_BINARY_DIR);
  motor.Send("position fen 8/8/8/4k3/8/8/3QK3/8 w - - 0 1");
  motor.Send("go depth 8");
  auto lineas = motor.ReadUntil("bestmove", 20000);
  ASSERT_FALSE(lineas.empty());
  EXPECT_EQ(lineas[lineas.size() - 2].find("tbhits"), std::string::npos);
  motor.Send("setoption name EndGamesTableBases value Scorpio");
  motor.Send("setoption name EndGamesTableBasesPath value /tmp");
  motor.Sync();
  motor.Send("position fen 8/8/8/4k3/8/8/3QK3/8 w - - 0 1");
  motor.Send("go depth 8");
  lineas = motor.ReadUntil("bestmove", 20000);
  ASSERT_GE(lineas.size(), 2u);
  const std::string &ultima = lineas[lineas.size() - 2];
  std::string aciertos = Campo(ultima, "tbhits");
  ASSERT_FALSE(aciertos.empty()) << ultima;
  EXPECT_GT(std::stoll(aciertos), 0) << ultima;
}

TEST(Juego, PartidaDe300Jugadas) {
  // A deterministic 300-ply game played with the engine's own move generator.
  ASSERT_TRUE(PrepararPosicion("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
  std::string movimientos;
  unsigned semilla = 12345;
  for (int ply = 0; ply < 300; ply++) {
    std::vector<int32_t> legales = JugadasLegales();
    ASSERT_FALSE(legales.empty()) << "game ended at ply " << ply;
    // Prefer non-captures so that material stays on the board for 300 plies, and never
    // a move that leaves the opponent without a move.
    std::vector<int32_t> elegibles;
    for (int pasada = 0; pasada < 2 && elegibles.empty(); pasada++) {
      for (int32_t m : legales) {
        if (pasada == 0 && (EsCaptura(m) || EsCoronacion(m))) continue;
        HacerMovimiento(m, 1);
        bool sigue = !JugadasLegales().empty();
        DeshacerMovimiento();
        if (sigue) elegibles.push_back(m);
      }
    }
    ASSERT_FALSE(elegibles.empty()) << "no move keeps the game going at ply " << ply;
    semilla = semilla * 1103515245u + 12345u;
    int32_t m = elegibles[(semilla >> 16) % elegibles.size()];
    movimientos += " " + TextoCoordenadas(m);
    HacerMovimiento(m, 1);
    TableroGlobal.Ply = 0;
  }
  std::set<std::string> legalesFinal = TextosLegales();
  ASSERT_FALSE(legalesFinal.empty());
  EngineProcess motor;
  motor.Send("position startpos moves" + movimientos);
  motor.Send("go depth 6");
  auto lineas = motor.ReadUntil("bestmove", 60000);
  ASSERT_FALSE(lineas.empty());
  EXPECT_TRUE(legalesFinal.count(MejorJugada(lineas))) << MejorJugada(lineas);
}

TEST(Juego, TablasPorRepeticionYCincuentaJugadas) {
  EngineProcess motor;
  // Black is lost, but the knight's return makes the start position occur a third time.
  motor.Send("position fen 4k1n1/8/8/8/8/8/8/3QK1N1 w - - 0 1 moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1");
  motor.Send("go depth 6");
  auto lineas = motor.ReadUntil("bestmove", 30000);
  ASSERT_FALSE(lineas.empty());
  EXPECT_EQ(MejorJugada(lineas), "f6g8");
  std::string s = UltimaPuntuacion(lineas);
  EXPECT_TRUE(s == "cp 1" || s == "cp -1") << s;
  // Without the history the same position is lost for black.
  motor.Send("position fen 4k3/8/5n2/8/8/8/8/3QK1N1 b - - 7 4");
  motor.Send("go depth 6");
  lineas = motor.ReadUntil("bestmove", 30000);
  ASSERT_FALSE(lineas.empty());
  EXPECT_LT(std::stoi(UltimaPuntuacion(lineas).substr(3)), -300);
  // Any move of the rook side reaches the fifty-move limit: a draw, not a won ending.
  motor.Send("position fen 4k3/8/8/8/8/8/8/R3K3 w - - 99 80");
  motor.Send("go depth 6");
  lineas = motor.ReadUntil("bestmove", 30000);
  ASSERT_FALSE(lineas.empty());
  s = UltimaPuntuacion(lineas);
  EXPECT_TRUE(s == "cp 1" || s == "cp -1") << s;
  motor.Send("position fen 4k3/8/8/8/8/8/8/R3K3 w - - 0 80");
  motor.Send("go depth 6");
  lineas = motor.ReadUntil("bestmove", 30000);
  ASSERT_FALSE(lineas.empty());
  EXPECT_GT(std::stoi(UltimaPuntuacion(lineas).substr(3)), 300);
}

TEST(Parada, StopEnLaPrimeraIteracionTerminaTrasElla) {
  // In this process: standard input is a pipe holding "stop", and the node count is set
  // so that the first node below the root polls it, well inside iteration 1.
  IniciarMotor();
  const std::string fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  ASSERT_TRUE(PrepararPosicion(fen));
  std::string salida;
  {
    EntradaDePrueba entrada;
    ASSERT_TRUE(entrada.Escribir("stop\n"));
    TipoJuego.ModoTiempo = 0;
    TipoJuego.Infinito = 0;
    TipoJuego.Mate = 0;
    TipoJuego.ProfundidadMaxima = 7;
    TipoJuego.Nodos = 1022;  // the root's first child is node 1024
    testing::internal::CaptureStdout();
    Buscar(ObtenerTiempo());
    salida = testing::internal::GetCapturedStdout();
  }
  std::vector<std::string> lineas;
  std::istringstream in(salida);
  for (std::string l; std::getline(in, l);) lineas.push_back(l);
  ASSERT_EQ(lineas.size(), 2u) << salida;
  EXPECT_EQ(lineas[0].compare(0, 14, "info depth 1 s"), 0) << lineas[0];
  std::string mejor = MejorJugada(lineas);
  ASSERT_TRUE(PrepararPosicion(fen));
  EXPECT_TRUE(TextosLegales().count(mejor)) << salida;
  EXPECT_EQ(TipoJuego.Detener, 0);
}

// The search's clock runs from the time the go was read, which Buscar is given: a go read
// three seconds ago with two seconds to think searches one iteration and stops.
TEST(Raiz, ElRelojCuentaDesdeLaLecturaDelGo) {
  IniciarMotor();
  ASSERT_TRUE(PrepararPosicion("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"));
  EntradaDePrueba entrada;
  TipoJuego.ModoTiempo = 2;
  TipoJuego.TiempoObjetivo = TipoJuego.TiempoLimite = TipoJuego.TiempoMaximo = 2000.0f;
  TipoJuego.ProfundidadMaxima = 32;
  TipoJuego.Mate = 0;
  NumeroMovimientosRaiz = 0;
  testing::internal::CaptureStdout();
  Buscar(ObtenerTiempo() - 3000);
  const std::string salida = testing::internal::GetCapturedStdout();
  std::istringstream in(salida);
  std::vector<std::string> lineas;
  for (std::string l; std::getline(in, l);) lineas.push_back(l);
  ASSERT_EQ(lineas.size(), 2u) << salida;
  EXPECT_EQ(lineas[0].compare(0, 13, "info depth 1 "), 0) << lineas[0];
  EXPECT_GE(std::stoi(Campo(lineas[0], "time")), 3000) << lineas[0];
  EXPECT_EQ(lineas[1].compare(0, 9, "bestmove "), 0) << lineas[1];
  A_Inicio(1);
}

TEST(Raiz, CurrmoveSoloTrasCuatroSegundos) {
  IniciarMotor();
  const std::string fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  ASSERT_TRUE(PrepararPosicion(fen));
  std::set<std::string> legales = TextosLegales();
  EntradaDePrueba entrada;
  TipoJuego.Profundidad = 4;
  TipoJuego.HoraInicio = ObtenerTiempo() - 5000;
  testing::internal::CaptureStdout();
  AspirationWindows(4, 0, 0);
  std::string salida = testing::internal::GetCapturedStdout();
  std::istringstream in(salida);
  int numero = 0;
  for (std::string l; std::getline(in, l);) {
    // Re-searches of the root start the count again.
    std::string n = Campo(l, "currmovenumber");
    ASSERT_FALSE(n.empty()) << l;
    numero = std::stoi(n) == 1 ? 1 : numero + 1;
    EXPECT_EQ(std::stoi(n), numero) << l;
    EXPECT_EQ(l.compare(0, 22, "info depth 4 currmove "), 0) << l;
    EXPECT_TRUE(legales.count(Campo(l, "currmove"))) << l;
  }
  EXPECT_GE(numero, 3) << salida;
  // Within the first four seconds nothing is printed.
  A_Inicio(1);
  TipoJuego.HoraInicio = ObtenerTiempo();
  testing::internal::CaptureStdout();
  AspirationWindows(4, 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  A_Inicio(1);
}

TEST(Juego, SearchmovesYMuchasJugadasTranquilas) {
  EngineProcess motor;
  // Only the listed root moves are searched.
  motor.Send("position startpos");
  motor.Send("go depth 6 searchmoves a2a3 h2h3");
  auto lineas = motor.ReadUntil("bestmove", 30000);
  ASSERT_FALSE(lineas.empty());
  std::string mejor = MejorJugada(lineas);
  EXPECT_TRUE(mejor == "a2a3" || mejor == "h2h3") << mejor;
  // 218 legal moves, nearly all quiet: more than a node's quiet list holds.
  const std::string fen = "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1";
  ASSERT_TRUE(PrepararPosicion(fen));
  ASSERT_EQ(JugadasLegales().size(), 218u);
  motor.Send("position fen " + fen);
  motor.Send("go depth 5");
  lineas = motor.ReadUntil("bestmove", 60000);
  ASSERT_FALSE(lineas.empty());
  mejor = MejorJugada(lineas);
  ASSERT_TRUE(JugarTexto(mejor)) << mejor;
  // The reported mate in one is checked on the board: no reply, and in check.
  EXPECT_EQ(UltimaPuntuacion(lineas), "mate 1");
  EXPECT_TRUE(JugadasLegales().empty());
  EXPECT_EQ(Jaque(TableroGlobal.Turno), 1);
  motor.Send("quit");
  EXPECT_EQ(motor.Wait(), 0);
}

// go searchmoves with the one winning move (a quiet mate in one) listed last among quiet
// moves and many unlisted moves picked before it: late-move pruning counts only the
// listed moves, so the mate is searched at every depth.
TEST(Juego, SearchmovesLateMovePruningCountsOnlyListedMoves) {
  EngineProcess motor;
  motor.Send("position fen 6k1/5ppp/R7/8/8/8/6PP/1NBQ3K w - - 0 1");
  for (int profundidad = 1; profundidad <= 8; profundidad++) {
    motor.Send("go depth " + std::to_string(profundidad) + " searchmoves h2h3 g2g3 a6a8");
    const auto lineas = motor.ReadUntil("bestmove", 30000);
    ASSERT_FALSE(lineas.empty());
    EXPECT_EQ(MejorJugada(lineas), "a6a8") << "depth " << profundidad;
    EXPECT_EQ(UltimaPuntuacion(lineas), "mate 1") << "depth " << profundidad;
  }
  motor.Send("quit");
  EXPECT_EQ(motor.Wait(), 0);
}

}  // namespace
