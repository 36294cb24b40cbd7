// Standard input: one byte buffer over read(2), used by the command loop and by the
// search's polling, and the queue of lines read but not yet run. Writes Salir and raises the stop.
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "shell/control.h"
#include "shell/shell.h"

// Bytes read from descriptor 0 and not yet handed out as lines. Everything is read
// through here, never through stdio, so that "select says nothing is waiting" and
// "nothing is waiting in our buffer" are checked together (EntradaStdIn).
static std::string datos;
static int finEntrada = 0;       // read returned 0 (end of input) or failed
static int saltarSaltoLinea = 0; // the last line ended with '\r': a '\n' right after it is its part
// Lines read but not yet run, in input order. The first `vistas` of them have been looked
// at by the running search and wait for it to end; the rest it has not looked at yet
// (they followed the queued "go" that started it). A line handed to the loop ends the
// search's view: the next search looks at every line still queued afresh.
static std::deque<std::string> cola;
static size_t vistas = 0;
// 1 once "quit" or end of input was met during a search: the lines queued before it run,
// each search among them stopped at once, and then the program ends.
static int finPendiente = 0;

int EntradaPausada = 0;

// Reads what descriptor 0 has (blocking when nothing has arrived yet) into the buffer.
static void LeerBloque() {
  char bloque[65536];
  for (;;) {
    ssize_t n = read(0, bloque, sizeof bloque);
    if (n > 0) {
      datos.append(bloque, static_cast<size_t>(n));
      return;
    }
    if (n < 0 && errno == EINTR) continue;
    finEntrada = 1;
    return;
  }
}

// Blanks and tabs around and between the words become single spaces between them, so
// that every rule sees a command by its first word however the sender spaced it.
static void NormalizarLinea(std::string &linea) {
  std::string limpia;
  limpia.reserve(linea.size());
  int hueco = 0;
  for (char c : linea) {
    if (c == ' ' || c == '\t') {
      hueco = 1;
      continue;
    }
    if (hueco && !limpia.empty()) limpia.push_back(' ');
    hueco = 0;
    limpia.push_back(c);
  }
  linea.swap(limpia);
}

// Takes one whole line out of the buffer, normalised; "\n", "\r\n" and a lone "\r" end a
// line. At end of input the unterminated rest is a line too. 0 when no whole line is there.
static int ExtraerLinea(std::string &linea) {
  if (saltarSaltoLinea && !datos.empty()) {
    if (datos[0] == '\n') datos.erase(0, 1);
    saltarSaltoLinea = 0;
  }
  size_t fin = datos.find_first_of("\r\n");
  if (fin == std::string::npos) {
    if (!finEntrada || datos.empty()) return 0;
    linea.swap(datos);
    datos.clear();
    NormalizarLinea(linea);
    return 1;
  }
  linea.assign(datos, 0, fin);
  size_t consumidos = fin + 1;
  if (datos[fin] == '\r') {
    if (fin + 1 < datos.size()) {
      if (datos[fin + 1] == '\n') consumidos++;
    } else {
      saltarSaltoLinea = 1;
    }
  }
  datos.erase(0, consumidos);
  NormalizarLinea(linea);
  return 1;
}

// 1 when the buffer holds a whole line (or end of input was seen).
static int LineaEnBuffer() {
  if (finEntrada) return 1;
  size_t desde = (saltarSaltoLinea && !datos.empty() && datos[0] == '\n') ? 1 : 0;
  return datos.find_first_of("\r\n", desde) != std::string::npos;
}

// 1 when the running search has something to look at without reading descriptor 0.
static int AlgoQueVer() {
  return finPendiente || vistas < cola.size() || LineaEnBuffer();
}

// Returns the next command line, queued lines first; 0, with Salir set, at end of input
// or, after a "quit" met during a search, once the lines queued before it have run.
int LeerComandos(std::string &linea) {
  vistas = 0;
  if (!cola.empty()) {
    linea.swap(cola.front());
    cola.pop_front();
    return 1;
  }
  if (finPendiente) {
    linea.clear();
    Salir = 1;
    return 0;
  }
  for (;;) {
    if (ExtraerLinea(linea)) return 1;
    if (finEntrada) {
      linea.clear();
      Salir = 1;
      return 0;
    }
    LeerBloque();
  }
}

// Returns 1 when a line waits in the buffer or descriptor 0 has data; never blocks.
int EntradaStdIn() {
  if (AlgoQueVer()) return 1;
  fd_set lectura;
  FD_ZERO(&lectura);
  FD_SET(0, &lectura);
  struct timeval espera = {0, 0};
  if (select(1, &lectura, nullptr, nullptr, &espera) <= 0) return 0;
  return FD_ISSET(0, &lectura) ? 1 : 0;
}

// 1 when the line's first word is the given word.
static int PrimeraPalabra(const std::string &linea, const char *palabra) {
  size_t n = std::strlen(palabra);
  return linea.compare(0, n, palabra) == 0 && (linea.size() == n || linea[n] == ' ');
}

// 1 when a "go" is among the lines the running search has put off: a "stop" or
// "ponderhit" after it belongs to that search, not to the running one.
static int GoEnEspera() {
  for (size_t i = 0; i < vistas; i++) {
    if (cola[i].compare(0, 2, "go") == 0) return 1;
  }
  return 0;
}

// Looks, in input order, at the lines the running search has not seen, until one of them
// stops it. The tests of "isready", "quit" and "go" are the dispatcher's own.
//   stop, ponderhit   act on this search unless a queued "go" comes first; then they wait
//   isready           answered at once when nothing is queued before it; else waits
//   quit              stops the search; the lines before it run, those after it never
//   empty line        dropped
//   anything else     waits, in order, until the search has ended
// End of input counts as "quit". Once the search is stopped the lines after stay unseen,
// so that nothing they print comes before its bestmove.
static void AtenderLineas() {
  while (!TipoJuego.Detener) {
    if (finPendiente) {
      LevantarParada(PARADA_ORDEN);
      return;
    }
    if (vistas == cola.size()) {
      std::string nueva;
      if (!ExtraerLinea(nueva)) {
        // End of input: nobody is left to send "stop", so it counts as "quit".
        if (!finEntrada) return;
        finPendiente = 1;
        continue;
      }
      cola.push_back(nueva);
    }
    const std::string &linea = cola[vistas];
    const int esperar = vistas > 0;
    if (PrimeraPalabra(linea, "stop") || PrimeraPalabra(linea, "ponderhit")) {
      if (GoEnEspera()) {
        vistas++;
        continue;
      }
      const int parar = linea[0] == 's';
      cola.erase(cola.begin() + static_cast<long>(vistas));
      if (parar) LevantarParada(PARADA_ORDEN);
      else PonderHit();
    } else if (linea.compare(0, 7, "isready") == 0 && !esperar) {
      // No tablebase reload here: the search may be probing them.
      cola.erase(cola.begin() + static_cast<long>(vistas));
      std::puts("readyok");
      std::fflush(stdout);
    } else if (linea.compare(0, 4, "quit") == 0) {
      cola.erase(cola.begin() + static_cast<long>(vistas), cola.end());
      finPendiente = 1;
    } else if (linea.empty()) {
      cola.erase(cola.begin() + static_cast<long>(vistas));
    } else {
      vistas++;
    }
  }
}

// Reads and handles the lines that arrived during a search; called by ComprobarTiempo.
void LeerEntradaBusqueda() {
  // Called only after EntradaStdIn said so, so this read does not block.
  if (!AlgoQueVer()) LeerBloque();
  AtenderLineas();
}

// Waits, handling input, until the search is stopped; an infinite search that has ended
// by itself calls it so that its bestmove comes only after "stop" or "quit".
void EsperarDetener() {
  while (!TipoJuego.Detener && !Salir) {
    if (!AlgoQueVer()) LeerBloque();
    AtenderLineas();
  }
}

// Returns how many lines wait to be run.
int LineasEnCola() { return static_cast<int>(cola.size()); }

// Forgets a "quit" met during a search; for a harness that runs many sessions in one process.
void ReiniciarFinPendiente() { finPendiente = 0; }
