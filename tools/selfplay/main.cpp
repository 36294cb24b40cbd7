// orbenil-selfplay: the engine plays itself (two processes over pipes) at a fast clock;
// every move is checked legal with the engine's own board code and no clock may run out.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "eval/eval.h"
#include "support/engine_process.h"
#include "support/game_board.h"

namespace {

// Short opening lines so that the games differ from the first moves.
const char *const Aperturas[] = {
  "",
  "e2e4 e7e5 g1f3 b8c6 f1b5",
  "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6",
  "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3",
  "c2c4 e7e5 b1c3 g8f6 g2g3",
  "e2e4 e7e6 d2d4 d7d5 e4e5 c7c5",
  "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7 e2e4 d7d6",
  "e2e4 c7c6 d2d4 d7d5 e4d5 c6d5",
  "g1f3 d7d5 g2g3 g8f6 f1g2 c7c6 e1g1",
  "e2e4 e7e5 f2f4 e5f4",
};

bool SinMaterial() {
  for (int i = 0; i < 5; i++) {
    if (i == 1 || i == 2) continue;  // a lone minor piece cannot mate
    if (Blancas.Cuenta[i] || Negras.Cuenta[i]) return false;
  }
  return Blancas.Caballos + Blancas.Alfiles <= 1 && Negras.Caballos + Negras.Alfiles <= 1;
}

struct Resultado { int blancas = 0, negras = 0, tablas = 0, fallos = 0; };

std::string Palabra(const std::string &linea, const std::string &clave) {
  size_t p = linea.find(clave + " ");
  if (p == std::string::npos) return "";
  p += clave.size() + 1;
  size_t fin = linea.find(' ', p);
  return linea.substr(p, fin == std::string::npos ? std::string::npos : fin - p);
}

// Plays one game; returns a short description and updates the totals.
void Partida(const std::string &motor, int numero, int tiempo, int incremento, int maxPly,
             Resultado &total) {
  EngineProcess jugadores[2] = {EngineProcess("", {}, motor), EngineProcess("", {}, motor)};
  for (EngineProcess &e : jugadores) {
    e.Send("uci");
    if (e.ReadUntil("uciok", 10000).empty()) {
      std::printf("game %d: engine does not answer uci\n", numero);
      total.fallos++;
      return;
    }
    e.Send("ucinewgame");
    e.Sync();
  }
  PrepararInicial();
  std::string movimientos;
  std::istringstream apertura(Aperturas[numero % (sizeof Aperturas / sizeof Aperturas[0])]);
  for (std::string p; apertura >> p;) {
    if (!JugarTexto(p)) {
      std::printf("game %d: opening move %s not legal\n", numero, p.c_str());
      total.fallos++;
      return;
    }
    movimientos += " " + p;
  }
  long reloj[2] = {tiempo, tiempo};  // [1] white, [0] black, as Turno
  std::map<uint32_t, int> vistas;
  vistas[TableroGlobal.Clave]++;
  std::string final = "draw by move limit";
  int resultado = 0;  // +1 white wins, -1 black wins, 0 draw
  for (int ply = 0; ply < maxPly; ply++) {
    const int lado = TableroGlobal.Turno == 1 ? 1 : 0;
    std::vector<int32_t> legales = JugadasLegales();
    if (legales.empty()) {
      if (Jaque(TableroGlobal.Turno)) {
        resultado = lado == 1 ? -1 : 1;
        final = "checkmate";
      } else {
        final = "stalemate";
      }
      break;
    }
    if (TableroGlobal.Regla50 >= 100) { final = "fifty-move rule"; break; }
    if (vistas[TableroGlobal.Clave] >= 3) { final = "threefold repetition"; break; }
    if (SinMaterial()) { final = "insufficient material"; break; }
    EngineProcess &e = jugadores[lado];
    e.Send("position startpos" + (movimientos.empty() ? "" : " moves" + movimientos));
    char go[128];
    std::snprintf(go, sizeof go, "go wtime %ld btime %ld winc %d binc %d", reloj[1], reloj[0],
                  incremento, incremento);
    auto inicio = std::chrono::steady_clock::now();
    e.Send(go);
    auto lineas = e.ReadUntil("bestmove", static_cast<int>(reloj[lado]) + 5000);
    long usado = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - inicio).count());
    if (lineas.empty()) {
      std::printf("game %d ply %d: no bestmove within the clock\n", numero, ply);
      total.fallos++;
      return;
    }
    std::string jugada = Palabra(lineas.back(), "bestmove");
    reloj[lado] -= usado;
    if (reloj[lado] < 0) {
      std::printf("game %d ply %d: %s overran its clock by %ld ms\n", numero, ply,
                  lado ? "white" : "black", -reloj[lado]);
      total.fallos++;
      return;
    }
    reloj[lado] += incremento;
    if (!JugarTexto(jugada)) {
      std::printf("game %d ply %d: illegal move \"%s\" after%s\n", numero, ply, jugada.c_str(),
                  movimientos.c_str());
      total.fallos++;
      return;
    }
    movimientos += " " + jugada;
    vistas[TableroGlobal.Clave]++;
  }
  for (EngineProcess &e : jugadores) {
    e.Send("quit");
    if (e.Wait(5000) != 0) {
      std::printf("game %d: engine did not exit cleanly\n", numero);
      total.fallos++;
    }
  }
  if (resultado > 0) total.blancas++;
  else if (resultado < 0) total.negras++;
  else total.tablas++;
  std::printf("game %d: %s (%s), clocks left white %ld ms black %ld ms\n", numero,
              resultado > 0 ? "1-0" : resultado < 0 ? "0-1" : "1/2-1/2", final.c_str(), reloj[1],
              reloj[0]);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: orbenil-selfplay ENGINE [games [ms [inc [max plies]]]]\n");
    return 2;
  }
  const std::string motor = argv[1];
  const int partidas = argc > 2 ? std::atoi(argv[2]) : 4;
  const int tiempo = argc > 3 ? std::atoi(argv[3]) : 2000;
  const int incremento = argc > 4 ? std::atoi(argv[4]) : 20;
  const int maxPly = argc > 5 ? std::atoi(argv[5]) : 200;
  Resultado total;
  for (int i = 0; i < partidas; i++) Partida(motor, i, tiempo, incremento, maxPly, total);
  std::printf("games %d: white %d, black %d, draws %d, failures %d\n", partidas, total.blancas,
              total.negras, total.tablas, total.fallos);
  return total.fallos == 0 ? 0 : 1;
}
