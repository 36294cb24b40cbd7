// orbenil-selfplay: two engine configurations play each other over pipes at a clock, each
// opening twice with colours swapped; every move is checked legal with the engine's own board
// code, and a side that overruns its clock (no margin) loses the game on time.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "eval/eval.h"
#include "search/search.h"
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

// How many lines the openings file adds, and the plies each may have.
const int LINEAS_FICHERO = 100;
const int PLIES_MINIMOS = 4, PLIES_MAXIMOS = 8;

// The built-in lines, then LINEAS_FICHERO lines of the openings list (tab-separated, moves in
// the last field): among the lines of 4 to 8 plies whose first four plies no earlier line
// shares, evenly spaced ones, so that they spread over the whole list and differ early.
std::vector<std::string> LeerAperturas(const std::string &fichero) {
  std::vector<std::string> lineas(std::begin(Aperturas), std::end(Aperturas));
  std::ifstream in(fichero);
  std::vector<std::string> candidatas;
  std::set<std::string> prefijos;
  for (std::string l; std::getline(in, l);) {
    if (l.empty() || l[0] == '#') continue;
    std::string jugadas = l.substr(l.rfind('\t') + 1);
    std::istringstream palabras(jugadas);
    std::vector<std::string> p;
    for (std::string w; palabras >> w;) p.push_back(w);
    if (static_cast<int>(p.size()) < PLIES_MINIMOS || static_cast<int>(p.size()) > PLIES_MAXIMOS ||
        p[0].size() != 4)
      continue;
    if (!prefijos.insert(p[0] + p[1] + p[2] + p[3]).second) continue;
    candidatas.push_back(jugadas);
  }
  const size_t n = candidatas.size();
  const size_t tomar = std::min<size_t>(n, LINEAS_FICHERO);
  for (size_t i = 0; i < tomar; i++) lineas.push_back(candidatas[i * n / tomar]);
  return lineas;
}

// Start positions as FENs, one a line ("#" starts a comment), each an opening "fen FEN".
std::vector<std::string> LeerFens(const std::string &fichero) {
  std::vector<std::string> lineas;
  std::ifstream in(fichero);
  for (std::string l; std::getline(in, l);) {
    if (l.empty() || l[0] == '#') continue;
    lineas.push_back("fen " + l);
  }
  return lineas;
}

bool SinMaterial() {
  for (int i = 0; i < 5; i++) {
    if (i == 1 || i == 2) continue;  // a lone minor piece cannot mate
    if (Blancas.Cuenta[i] || Negras.Cuenta[i]) return false;
  }
  return Blancas.Caballos + Blancas.Alfiles <= 1 && Negras.Caballos + Negras.Alfiles <= 1;
}

std::string Palabra(const std::string &linea, const std::string &clave) {
  size_t p = linea.find(clave + " ");
  if (p == std::string::npos) return "";
  p += clave.size() + 1;
  size_t fin = linea.find(' ', p);
  return linea.substr(p, fin == std::string::npos ? std::string::npos : fin - p);
}

// --- Score records for the win/draw/loss model (--wdl-data): one line per searched move,
// "score material ply result", the score in centipawns for the side to move as the
// engine's last info line gave it, the material of both sides (pawn 1, knight and bishop 3,
// rook 5, queen 9) and the ply before the move, and the game's result for that side.
struct RegistroWdl {
  int puntos, material, ply, bando;  // bando: 1 white to move, 0 black
};

// The centipawn score of the last info line with one (line 1 of a MultiPV search); false
// when the engine printed none or scored a mate.
bool PuntosUltimaInfo(const std::vector<std::string> &lineas, int &puntos) {
  for (auto l = lineas.rbegin(); l != lineas.rend(); ++l) {
    if (l->rfind("info ", 0) != 0 || l->find(" score ") == std::string::npos) continue;
    const std::string multipv = Palabra(*l, "multipv");
    if (!multipv.empty() && multipv != "1") continue;
    const std::string cp = Palabra(*l, "cp");
    if (cp.empty()) return false;
    puntos = std::atoi(cp.c_str());
    return true;
  }
  return false;
}

// Appends a game's records to the file in one write, so that games played at once do not
// mix their lines; resultado is +1 when white won, -1 when black won, 0 for a draw.
void GuardarRegistrosWdl(const std::string &fichero, const std::vector<RegistroWdl> &registros,
                         int resultado) {
  std::string texto;
  for (const RegistroWdl &r : registros) {
    const int paraElBando = r.bando == 1 ? resultado : -resultado;
    texto += std::to_string(r.puntos) + " " + std::to_string(r.material) + " " +
             std::to_string(r.ply) + " " + std::to_string(paraElBando) + "\n";
  }
  const int fd = open(fichero.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  size_t hecho = 0;
  while (hecho < texto.size()) {
    ssize_t n = write(fd, texto.data() + hecho, texto.size() - hecho);
    if (n <= 0) break;
    hecho += static_cast<size_t>(n);
  }
  close(fd);
}

// The file the records go to; empty when none are kept.
std::string FicheroWdl;

// One side of the match: its binary and the options it gets after "uci", as name and value.
struct Configuracion {
  std::string motor;
  std::vector<std::pair<std::string, std::string>> opciones;
};

// How a game ended for the totals: a result from A's point of view, or the fault that
// stopped it (a played game whose engine then does not quit cleanly keeps its result).
enum Fallo { NINGUNO = 0, EXCESO_TIEMPO = 1, ILEGAL = 2, OTRO = 3 };
struct Desenlace {
  int puntosA = 0;  // half points of A: 2 win, 1 draw, 0 loss
  int blancas = 0;  // +1 white won, -1 black won, 0 draw
  Fallo fallo = NINGUNO;
  bool jugada = false;  // the game reached its end and has a result
  int perdioTiempo = -1;                  // the side that lost on time: 0 A, 1 B; -1 none
  long relojMinimo[2] = {-1, -1};         // lowest clock of A [0] and B [1] after a move, ms
};

// --- Clock keeping: an overrun is a loss on time for the side that overran.

// Notes the clock a side kept after its move: the lowest of the game per side (A 0, B 1).
void AnotarReloj(Desenlace &d, int ladoAB, long restante) {
  if (d.relojMinimo[ladoAB] < 0 || restante < d.relojMinimo[ladoAB]) d.relojMinimo[ladoAB] = restante;
}

// Ends game `numero` as a loss on time for the side of colour `color` (1 white, 0 black)
// and appends its result line.
void PerderPorTiempo(Desenlace &d, int color, bool blancoEsA, int numero, std::string &texto) {
  d.fallo = EXCESO_TIEMPO;
  d.jugada = true;
  d.blancas = color == 1 ? -1 : 1;
  d.perdioTiempo = (color == 1) == blancoEsA ? 0 : 1;
  d.puntosA = d.perdioTiempo == 0 ? 0 : 2;
  char buf[160];
  std::snprintf(buf, sizeof buf, "game %d: %s (%s lost on time), A plays %s\n", numero,
                color == 1 ? "0-1" : "1-0", color == 1 ? "white" : "black",
                blancoEsA ? "white" : "black");
  texto += buf;
}

// The losses on time and the lowest clock after a move of each side over the run.
struct TotalesTiempo {
  int perdidas[2] = {0, 0};
  long minimo[2] = {-1, -1};
};

void SumarTiempos(TotalesTiempo &t, int perdio, const long minimo[2]) {
  if (perdio == 0 || perdio == 1) t.perdidas[perdio]++;
  for (int k = 0; k < 2; k++)
    if (minimo[k] >= 0 && (t.minimo[k] < 0 || minimo[k] < t.minimo[k])) t.minimo[k] = minimo[k];
}

void ImprimirTiempos(const TotalesTiempo &t, const std::string &motorA, const std::string &motorB) {
  std::printf("losses on time: A %d (%s), B %d (%s)\n", t.perdidas[0], motorA.c_str(), t.perdidas[1],
              motorB.c_str());
  std::printf("lowest clock after a move: A %ld ms, B %ld ms\n", t.minimo[0], t.minimo[1]);
}

// Starts one engine, checks that it lists every option it is given, sets them, starts a new
// game; false (with a message) when it does not answer or lacks an option.
bool PrepararMotor(EngineProcess &e, const Configuracion &c, int numero, std::string &texto) {
  e.Send("uci");
  std::vector<std::string> lineas = e.ReadUntil("uciok", 10000);
  if (lineas.empty()) {
    texto += "game " + std::to_string(numero) + ": engine does not answer uci\n";
    return false;
  }
  for (const auto &o : c.opciones) {
    bool listada = false;
    for (const std::string &l : lineas)
      if (l.rfind("option name " + o.first + " type ", 0) == 0) listada = true;
    if (!listada) {
      texto += "game " + std::to_string(numero) + ": the engine has no option " + o.first + "\n";
      return false;
    }
    e.Send("setoption name " + o.first + " value " + o.second);
  }
  e.Send("ucinewgame");
  e.Send("isready");
  if (e.ReadUntil("readyok", 30000).empty()) {
    texto += "game " + std::to_string(numero) + ": engine does not answer isready\n";
    return false;
  }
  return true;
}

// Plays game `numero`: the opening numero / 2, A white when numero is even. Appends its
// report lines to texto.
Desenlace Partida(const Configuracion lado[2], const std::string &apertura, int numero,
                  int tiempo, int incremento, int maxPly, std::string &texto) {
  Desenlace d;
  char buf[512];
  const int blancoEsA = numero % 2 == 0;
  // jugadores[1] plays white, [0] black, as Turno.
  EngineProcess jugadores[2] = {EngineProcess("", {}, lado[blancoEsA ? 1 : 0].motor),
                                EngineProcess("", {}, lado[blancoEsA ? 0 : 1].motor)};
  if (!PrepararMotor(jugadores[1], lado[blancoEsA ? 0 : 1], numero, texto) ||
      !PrepararMotor(jugadores[0], lado[blancoEsA ? 1 : 0], numero, texto)) {
    d.fallo = OTRO;
    return d;
  }
  // An opening is moves from the start position, or "fen FEN".
  std::string posicion = "position startpos";
  std::string jugadasApertura = apertura;
  if (apertura.rfind("fen ", 0) == 0) {
    posicion = "position " + apertura;
    jugadasApertura.clear();
    if (!PrepararPosicion(apertura.substr(4))) {
      texto += "game " + std::to_string(numero) + ": FEN not accepted: " + apertura.substr(4) + "\n";
      d.fallo = OTRO;
      return d;
    }
  } else {
    PrepararInicial();
  }
  std::string movimientos;
  std::istringstream palabras(jugadasApertura);
  for (std::string p; palabras >> p;) {
    if (!JugarTexto(p)) {
      std::snprintf(buf, sizeof buf, "game %d: opening move %s not legal\n", numero, p.c_str());
      texto += buf;
      d.fallo = OTRO;
      return d;
    }
    movimientos += " " + p;
  }
  const int pliesApertura = TableroGlobal.NumeroClaves;
  long reloj[2] = {tiempo, tiempo};  // [1] white, [0] black, as Turno
  std::map<uint32_t, int> vistas;
  vistas[TableroGlobal.Clave]++;
  std::string final = "draw by move limit";
  int resultado = 0;  // +1 white wins, -1 black wins, 0 draw
  std::vector<RegistroWdl> registros;
  for (int ply = 0; ply < maxPly; ply++) {
    const int color = TableroGlobal.Turno == 1 ? 1 : 0;
    std::vector<int32_t> legales = JugadasLegales();
    if (legales.empty()) {
      if (Jaque(TableroGlobal.Turno)) {
        resultado = color == 1 ? -1 : 1;
        final = "checkmate";
      } else {
        final = "stalemate";
      }
      break;
    }
    if (TableroGlobal.Regla50 >= 100) { final = "fifty-move rule"; break; }
    if (vistas[TableroGlobal.Clave] >= 3) { final = "threefold repetition"; break; }
    if (SinMaterial()) { final = "insufficient material"; break; }
    EngineProcess &e = jugadores[color];
    e.Send(posicion + (movimientos.empty() ? "" : " moves" + movimientos));
    char go[128];
    std::snprintf(go, sizeof go, "go wtime %ld btime %ld winc %d binc %d", reloj[1], reloj[0],
                  incremento, incremento);
    auto inicio = std::chrono::steady_clock::now();
    e.Send(go);
    // Waiting 5 s past the clock tells a late answer from a missing one.
    auto lineas = e.ReadUntil("bestmove", static_cast<int>(reloj[color]) + 5000);
    long usado = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - inicio).count());
    const char *quien = color ? "white" : "black";
    if (lineas.empty()) {
      std::snprintf(buf, sizeof buf, "game %d ply %d: %s gave no bestmove within its clock\n",
                    numero, ply, quien);
      texto += buf;
      PerderPorTiempo(d, color, blancoEsA, numero, texto);
      return d;
    }
    std::string jugada = Palabra(lineas.back(), "bestmove");
    reloj[color] -= usado;
    if (reloj[color] < 0) {
      std::snprintf(buf, sizeof buf,
                    "game %d ply %d: %s overran its clock by %ld ms (had %ld ms, inc %d ms)\n",
                    numero, ply, quien, -reloj[color], reloj[color] + usado, incremento);
      texto += buf;
      PerderPorTiempo(d, color, blancoEsA, numero, texto);
      return d;
    }
    AnotarReloj(d, (color == 1) == static_cast<bool>(blancoEsA) ? 0 : 1, reloj[color]);
    reloj[color] += incremento;
    int puntos = 0;
    if (!FicheroWdl.empty() && PuntosUltimaInfo(lineas, puntos))
      registros.push_back({puntos, MaterialWdl(), pliesApertura + ply, color});
    if (!JugarTexto(jugada)) {
      texto += "game " + std::to_string(numero) + " ply " + std::to_string(ply) +
               ": illegal move \"" + jugada + "\" after" + movimientos + "\n";
      d.fallo = ILEGAL;
      return d;
    }
    movimientos += " " + jugada;
    vistas[TableroGlobal.Clave]++;
  }
  for (EngineProcess &e : jugadores) {
    e.Send("quit");
    if (e.Wait(5000) != 0) {
      std::snprintf(buf, sizeof buf, "game %d: engine did not exit cleanly\n", numero);
      texto += buf;
      d.fallo = OTRO;
    }
  }
  d.jugada = true;
  d.blancas = resultado;
  // A game cut at the move limit has no result to learn from.
  if (!FicheroWdl.empty() && final != "draw by move limit")
    GuardarRegistrosWdl(FicheroWdl, registros, resultado);
  const int resultadoA = blancoEsA ? resultado : -resultado;
  d.puntosA = resultadoA + 1;
  std::snprintf(buf, sizeof buf,
                "game %d: %s (%s), A plays %s, clocks left white %ld ms black %ld ms\n", numero,
                resultado > 0 ? "1-0" : resultado < 0 ? "0-1" : "1/2-1/2", final.c_str(),
                blancoEsA ? "white" : "black", reloj[1], reloj[0]);
  texto += buf;
  return d;
}

// Elo difference of a score fraction by the logistic model.
double Elo(double puntuacion) { return -400.0 * std::log10(1.0 / puntuacion - 1.0); }

// A game run in a child process of its own (the board code works on one global position):
// the child writes one line "fault points white played lost-on-time lowest-clock-A
// lowest-clock-B" and then the report lines.
struct Hijo { pid_t pid; int lectura; int numero; std::string salida; };

Hijo LanzarPartida(const Configuracion lado[2], const std::string &apertura, int numero,
                   int tiempo, int incremento, int maxPly) {
  int tubo[2];
  if (pipe(tubo) != 0) { std::perror("pipe"); std::exit(2); }
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid < 0) { std::perror("fork"); std::exit(2); }
  if (pid == 0) {
    close(tubo[0]);
    fcntl(tubo[1], F_SETFD, FD_CLOEXEC);  // the engines must not hold the result pipe open
    std::string texto;
    Desenlace d = Partida(lado, apertura, numero, tiempo, incremento, maxPly, texto);
    std::string todo = std::to_string(d.fallo) + " " + std::to_string(d.puntosA) + " " +
                       std::to_string(d.blancas) + " " + (d.jugada ? "1" : "0") + " " +
                       std::to_string(d.perdioTiempo) + " " + std::to_string(d.relojMinimo[0]) +
                       " " + std::to_string(d.relojMinimo[1]) + "\n" + texto;
    size_t hecho = 0;
    while (hecho < todo.size()) {
      ssize_t n = write(tubo[1], todo.data() + hecho, todo.size() - hecho);
      if (n <= 0) break;
      hecho += static_cast<size_t>(n);
    }
    close(tubo[1]);
    _exit(0);
  }
  close(tubo[1]);
  return Hijo{pid, tubo[0], numero, ""};
}

// Parses "Name=value" (the name may hold blanks); false when there is no '='.
bool LeerOpcion(const char *texto, std::vector<std::pair<std::string, std::string>> &opciones) {
  const char *igual = std::strchr(texto, '=');
  if (!igual || igual == texto) return false;
  opciones.emplace_back(std::string(texto, igual), std::string(igual + 1));
  return true;
}

std::string Describir(const Configuracion &c) {
  std::string s;
  for (const auto &o : c.opciones) s += (s.empty() ? "" : ", ") + o.first + "=" + o.second;
  return s.empty() ? "defaults" : s;
}

void Uso() {
  std::fprintf(stderr,
               "usage: orbenil-selfplay [options] ENGINE [games [ms [inc [max plies]]]]\n"
               "  --a NAME=VALUE    an option for side A (repeatable; e.g. --a Threads=4)\n"
               "  --b NAME=VALUE    an option for side B (repeatable)\n"
               "  --engine-b PATH   side B's binary (default: ENGINE)\n"
               "  -j K              K games at once (default 1)\n"
               "  --openings FILE   tab-separated opening lines, moves in the last field\n"
               "  --fens FILE       start positions instead, one FEN a line\n"
               "  --wdl-data FILE   append \"score material ply result\" of every searched move\n"
               "Game 2i and 2i+1 play opening i, A white in the first; defaults: 4 games,\n"
               "2000 ms + 20 ms, 200 plies.\n");
}

}  // namespace

int main(int argc, char **argv) {
  Configuracion lado[2];  // [0] A, [1] B
  int paralelas = 1;
  std::string ficheroAperturas = ORBENIL_OPENINGS;
  std::string ficheroFens;
  std::string motorB;
  std::vector<std::string> posicionales;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    const bool conValor = i + 1 < argc;
    if ((a == "--a" || a == "--b") && conValor) {
      if (!LeerOpcion(argv[++i], lado[a == "--a" ? 0 : 1].opciones)) { Uso(); return 2; }
    } else if (a == "-j" && conValor) {
      paralelas = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--engine-b" && conValor) {
      motorB = argv[++i];
    } else if (a == "--openings" && conValor) {
      ficheroAperturas = argv[++i];
    } else if (a == "--fens" && conValor) {
      ficheroFens = argv[++i];
    } else if (a == "--wdl-data" && conValor) {
      FicheroWdl = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      Uso();
      return 2;
    } else {
      posicionales.push_back(a);
    }
  }
  if (posicionales.empty()) { Uso(); return 2; }
  lado[0].motor = posicionales[0];
  lado[1].motor = motorB.empty() ? posicionales[0] : motorB;
  auto numero = [&](size_t k, int defecto) {
    return posicionales.size() > k ? std::atoi(posicionales[k].c_str()) : defecto;
  };
  const int partidas = numero(1, 4), tiempo = numero(2, 2000), incremento = numero(3, 20),
            maxPly = numero(4, 200);
  const std::vector<std::string> aperturas =
      ficheroFens.empty() ? LeerAperturas(ficheroAperturas) : LeerFens(ficheroFens);
  if (aperturas.empty()) {
    std::fprintf(stderr, "no start positions in %s\n", ficheroFens.c_str());
    return 2;
  }
  std::printf("A: %s; B: %s; %d games at %d ms + %d ms, %d at once, %zu openings\n",
              Describir(lado[0]).c_str(), Describir(lado[1]).c_str(), partidas, tiempo,
              incremento, paralelas, aperturas.size());
  std::fflush(stdout);

  int blancas = 0, negras = 0, tablas = 0, victoriasA = 0, tablasA = 0, derrotasA = 0;
  int fallos[4] = {0, 0, 0, 0};
  TotalesTiempo tiempos;
  std::vector<Hijo> activos;
  int siguiente = 0;
  while (siguiente < partidas || !activos.empty()) {
    while (siguiente < partidas && static_cast<int>(activos.size()) < paralelas) {
      activos.push_back(LanzarPartida(lado, aperturas[(siguiente / 2) % aperturas.size()],
                                      siguiente, tiempo, incremento, maxPly));
      siguiente++;
    }
    // Read every child's output as it comes so that none blocks on a full pipe.
    std::vector<struct pollfd> p;
    for (const Hijo &h : activos) p.push_back({h.lectura, POLLIN, 0});
    if (poll(p.data(), p.size(), -1) < 0) continue;
    for (size_t k = 0; k < activos.size();) {
      Hijo &h = activos[k];
      if (!(p[k].revents & (POLLIN | POLLHUP | POLLERR))) { k++; continue; }
      char trozo[4096];
      ssize_t n = read(h.lectura, trozo, sizeof trozo);
      if (n > 0) { h.salida.append(trozo, static_cast<size_t>(n)); k++; continue; }
      close(h.lectura);
      int estado = 0;
      waitpid(h.pid, &estado, 0);
      int fallo = OTRO, puntosA = 0, resultado = 0, jugada = 0, perdio = -1;
      long minimo[2] = {-1, -1};
      const size_t nl = h.salida.find('\n');
      if (nl == std::string::npos ||
          std::sscanf(h.salida.c_str(), "%d %d %d %d %d %ld %ld", &fallo, &puntosA, &resultado, &jugada,
                      &perdio, &minimo[0], &minimo[1]) != 7) {
        std::printf("game %d: the game's process ended without a result\n", h.numero);
        fallo = OTRO;
      } else {
        std::fputs(h.salida.c_str() + nl + 1, stdout);
      }
      if (fallo != NINGUNO) fallos[fallo]++;
      SumarTiempos(tiempos, perdio, minimo);
      if (jugada) {
        if (resultado > 0) blancas++;
        else if (resultado < 0) negras++;
        else tablas++;
        if (puntosA == 2) victoriasA++;
        else if (puntosA == 1) tablasA++;
        else derrotasA++;
      }
      std::fflush(stdout);
      p.erase(p.begin() + static_cast<long>(k));
      activos.erase(activos.begin() + static_cast<long>(k));
    }
  }

  const int totalFallos = fallos[EXCESO_TIEMPO] + fallos[ILEGAL] + fallos[OTRO];
  std::printf("games %d: white %d, black %d, draws %d, failures %d\n", partidas, blancas, negras,
              tablas, totalFallos);
  std::printf("failures: clock overruns %d, illegal moves %d, other %d\n", fallos[EXCESO_TIEMPO],
              fallos[ILEGAL], fallos[OTRO]);
  ImprimirTiempos(tiempos, lado[0].motor, lado[1].motor);
  // 3. The score and its error bar: the per-game standard deviation of A's points gives the
  // standard error of the mean score; its 95 % interval (1.96 standard errors) is mapped
  // through the logistic Elo curve, and half its width is the error bar.
  const int n = victoriasA + tablasA + derrotasA;
  if (n > 0) {
    const double s = (victoriasA + 0.5 * tablasA) / n;
    const double var = (victoriasA * (1 - s) * (1 - s) + tablasA * (0.5 - s) * (0.5 - s) +
                        derrotasA * s * s) / n;
    const double margen = 1.959964 * std::sqrt(var / n);
    std::printf("A against B: wins %d, draws %d, losses %d, score %.1f %%", victoriasA, tablasA,
                derrotasA, 100.0 * s);
    if (s > 0 && s < 1) {
      const double bajo = std::max(s - margen, 1e-9), alto = std::min(s + margen, 1 - 1e-9);
      std::printf(", Elo %+.1f +/- %.1f (95 %%)\n", Elo(s) + 0.0, (Elo(alto) - Elo(bajo)) / 2);
    } else {
      std::printf(", Elo %s (no finite estimate at a %s score)\n", s > 0 ? "+inf" : "-inf",
                  s > 0 ? "full" : "zero");
    }
  }
  return totalFallos == 0 ? 0 : 1;
}
