// orbenil-soak: a single engine process plays many fast games against itself from varied
// opening lines, with random option changes, isready and stop around its searches. Every
// move is checked legal on this process's board, every search must answer, and the engine's
// resident memory must end within a few MB of what it was after the first 20 games.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/board.h"
#include "eval/eval.h"
#include "support/engine_process.h"
#include "support/game_board.h"

namespace {

bool SinMaterial() {
  const TipoBando &b = Blancas, &n = Negras;
  if (b.Peones || n.Peones || b.Torres || n.Torres || b.Damas || n.Damas) return false;
  return b.Caballos + b.Alfiles <= 1 && n.Caballos + n.Alfiles <= 1;
}

// Resident set size of a process in kB (VmRSS), 0 when unknown.
long Residente(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string l; std::getline(f, l);)
    if (l.rfind("VmRSS:", 0) == 0) return std::atol(l.c_str() + 6);
  return 0;
}

// The uci column of the openings file (tab-separated, "uci" header, "#" comments).
std::vector<std::string> Aperturas(const std::string &ruta) {
  std::vector<std::string> lineas;
  std::ifstream f(ruta);
  for (std::string l; std::getline(f, l);) {
    if (l.empty() || l[0] == '#') continue;
    const size_t tab = l.rfind('\t');
    if (tab == std::string::npos || l.compare(tab + 1, std::string::npos, "uci") == 0) continue;
    lineas.push_back(l.substr(tab + 1));
  }
  return lineas;
}

std::string Palabra(const std::string &linea, const std::string &clave) {
  size_t p = linea.find(clave + " ");
  if (p == std::string::npos) return "";
  p += clave.size() + 1;
  const size_t fin = linea.find(' ', p);
  return linea.substr(p, fin == std::string::npos ? std::string::npos : fin - p);
}

// Games before the first memory measurement: tables, caches and the allocator settle.
constexpr int CALENTAMIENTO = 20;

struct Totales {
  int partidas = 0, jugadas = 0, busquedas = 0, detenidas = 0, listos = 0, opciones = 0, fallos = 0;
};

// One random option change, as a GUI's user might make between moves.
std::string OpcionAlAzar(std::mt19937 &azar, const std::string &rutaTablas) {
  switch (azar() % 9) {
    case 0: return "setoption name Hash value " + std::to_string(8 << (azar() % 3));
    case 1: return std::string("setoption name OwnBook value ") + (azar() % 2 ? "true" : "false");
    case 2: return "setoption name OwnBookLimit value " + std::to_string(static_cast<int>(azar() % 12));
    case 3: return "setoption name PreventTimeout value " + std::to_string(static_cast<int>(azar() % 600) - 50);
    case 4: return std::string("setoption name EndGamesTableBases value ") + (azar() % 2 ? "Gaviota" : "None");
    case 5: return "setoption name EndGamesTableBasesPath value " + rutaTablas;
    case 6: return "setoption name EndGamesTableBasesCache value " + std::to_string(static_cast<int>(azar() % 40));
    case 7: return "setoption name EndGamesTableBasesLimit value " + std::to_string(static_cast<int>(azar() % 8));
    default: return "setoption name UCI_Chess960CastlingSign value UCI";
  }
}

// A fast search of one of the kinds a GUI sends; some are stopped from outside.
std::string GoAlAzar(std::mt19937 &azar, bool &detener) {
  detener = false;
  switch (azar() % 6) {
    case 0: return "go depth " + std::to_string(1 + static_cast<int>(azar() % 3));
    case 1: return "go movetime " + std::to_string(5 + static_cast<int>(azar() % 10));
    case 2: return "go wtime 700 btime 700 winc 5 binc 5";
    case 3: return "go nodes " + std::to_string(500 + static_cast<int>(azar() % 5000));
    case 4: detener = true; return "go infinite";
    default: detener = true; return "go depth 30";
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: orbenil-soak ENGINE OPENINGS.tsv [games [seed [tablebase dir [max MB growth]]]]\n");
    return 2;
  }
  const std::string motor = argv[1];
  const std::vector<std::string> aperturas = Aperturas(argv[2]);
  const int partidas = argc > 3 ? std::atoi(argv[3]) : 200;
  const unsigned semilla = argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 1;
  const std::string rutaTablas = argc > 5 ? argv[5] : "/usr/share/gaviotatb/gtb4";
  const long crecimientoMaximo = (argc > 6 ? std::atol(argv[6]) : 4) * 1024;
  if (aperturas.empty()) {
    std::fprintf(stderr, "no opening lines in %s\n", argv[2]);
    return 2;
  }
  std::mt19937 azar(semilla);
  Totales t;
  EngineProcess e("", {}, motor);
  e.Send("uci");
  if (e.ReadUntil("uciok", 30000).empty()) {
    std::printf("the engine does not answer uci\n");
    return 1;
  }
  long residenteInicial = 0, residenteFinal = 0;
  const auto comienzo = std::chrono::steady_clock::now();

  for (int g = 0; g < partidas && t.fallos == 0; g++) {
    e.Send("ucinewgame");
    PrepararInicial();
    std::string movimientos;
    std::istringstream apertura(aperturas[(static_cast<size_t>(g) * 7919u + semilla) % aperturas.size()]);
    for (std::string p; apertura >> p;) {
      if (!JugarTexto(p)) break;  // a line that does not parse ends the opening there
      movimientos += " " + p;
    }
    std::map<uint32_t, int> vistas;
    vistas[TableroGlobal.Clave]++;
    for (int ply = 0; ply < 120; ply++) {
      if (JugadasLegales().empty() || TableroGlobal.Regla50 >= 100 || vistas[TableroGlobal.Clave] >= 3 ||
          SinMaterial())
        break;
      // Between moves: now and then an option, an isready, a stray stop.
      const unsigned suerte = azar() % 10;
      if (suerte == 0) {
        e.Send(OpcionAlAzar(azar, rutaTablas));
        t.opciones++;
      } else if (suerte == 1) {
        e.Send("stop");
      }
      if (suerte <= 2) {
        if (e.Sync(30000).empty() && !e.Running()) {
          std::printf("game %d ply %d: no readyok\n", g, ply);
          t.fallos++;
          break;
        }
        t.listos++;
      }
      bool detener = false;
      const std::string go = GoAlAzar(azar, detener);
      e.Send("position startpos" + (movimientos.empty() ? "" : " moves" + movimientos));
      e.Send(go);
      std::vector<std::string> lineas;
      if (detener) {
        std::this_thread::sleep_for(std::chrono::milliseconds(azar() % 15));
        if (azar() % 2) {
          // The search may end before isready is read: its bestmove then comes first.
          e.Send("isready");
          lineas = e.ReadUntil("readyok", 30000);
          if (lineas.empty()) {
            std::printf("game %d ply %d: no readyok during \"%s\"\n", g, ply, go.c_str());
            t.fallos++;
            break;
          }
          t.listos++;
          lineas.pop_back();
          while (!lineas.empty() && lineas.back().rfind("bestmove", 0) != 0) lineas.pop_back();
        }
        e.Send("stop");
        t.detenidas++;
      }
      if (lineas.empty()) lineas = e.ReadUntil("bestmove", 60000);
      t.busquedas++;
      if (lineas.empty()) {
        std::printf("game %d ply %d: no bestmove for \"%s\" after%s\n", g, ply, go.c_str(), movimientos.c_str());
        t.fallos++;
        break;
      }
      const std::string jugada = Palabra(lineas.back(), "bestmove");
      if (!JugarTexto(jugada)) {
        std::printf("game %d ply %d: illegal bestmove \"%s\" for \"%s\" after%s\n", g, ply, jugada.c_str(),
                    go.c_str(), movimientos.c_str());
        t.fallos++;
        break;
      }
      movimientos += " " + jugada;
      vistas[TableroGlobal.Clave]++;
      t.jugadas++;
    }
    t.partidas++;
    if (g + 1 == CALENTAMIENTO || (g + 1) % 25 == 0 || g + 1 == partidas) {
      // The same sizes at every measurement: the hash table, the tablebase cache and the
      // book are then not what differs.
      e.Send("setoption name Hash value 16");
      e.Send("setoption name EndGamesTableBasesCache value 16");
      e.Send("setoption name OwnBook value false");
      e.Send("go depth 1");
      e.ReadUntil("bestmove", 60000);
      e.Sync(30000);
      const long rss = Residente(e.Pid());
      if (g + 1 == CALENTAMIENTO) residenteInicial = rss;
      residenteFinal = rss;
      std::printf("after game %d: %d moves, resident %ld kB\n", g + 1, t.jugadas, rss);
      std::fflush(stdout);
    }
  }
  e.Send("quit");
  const int salida = e.Wait(30000);
  const long crecimiento = residenteFinal - residenteInicial;
  if (crecimiento > crecimientoMaximo) {
    std::printf("resident memory grew by %ld kB (more than %ld kB)\n", crecimiento, crecimientoMaximo);
    t.fallos++;
  }
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - comienzo).count();
  std::printf("games %d, moves %d, searches %d (%d stopped from outside), isready %d, option changes %d, "
              "resident %ld kB after game %d and %ld kB at the end, %.0f s, exit status %d, failures %d\n",
              t.partidas, t.jugadas, t.busquedas, t.detenidas, t.listos, t.opciones, residenteInicial,
              CALENTAMIENTO, residenteFinal, segundos, salida, t.fallos);
  return t.fallos == 0 && salida == 0 ? 0 : 1;
}
