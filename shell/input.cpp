// Standard input: one byte buffer over read(2), used by the command loop and by the
// search's polling, and the queue of lines that arrive during a search. Writes Salir, Detener.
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
// Lines read during a search that are run, in order, once its bestmove is printed.
static std::deque<std::string> cola;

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

// Takes one whole line out of the buffer; "\n", "\r\n" and a lone "\r" end a line. At end
// of input the unterminated rest is a line too. Returns 0 when no whole line is there yet.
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
  return 1;
}

// 1 when the buffer holds a whole line (or end of input was seen).
static int LineaEnBuffer() {
  if (finEntrada) return 1;
  size_t desde = (saltarSaltoLinea && !datos.empty() && datos[0] == '\n') ? 1 : 0;
  return datos.find_first_of("\r\n", desde) != std::string::npos;
}

// Returns the next command line, queued lines first; 0, with Salir set, at end of input.
int LeerComandos(std::string &linea) {
  if (!cola.empty()) {
    linea.swap(cola.front());
    cola.pop_front();
    return 1;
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
  if (LineaEnBuffer()) return 1;
  fd_set lectura;
  FD_ZERO(&lectura);
  FD_SET(0, &lectura);
  struct timeval espera = {0, 0};
  if (select(1, &lectura, nullptr, nullptr, &espera) <= 0) return 0;
  return FD_ISSET(0, &lectura) ? 1 : 0;
}

// Handles every whole line in the buffer while a search runs.
static void AtenderLineas() {
  std::string linea;
  while (ExtraerLinea(linea)) {
    if (linea == "stop") {
      TipoJuego.Detener = 1;
    } else if (linea == "ponderhit") {
      PonderHit();
    } else if (linea.compare(0, 7, "isready") == 0) {
      // No tablebase reload here: the search may be probing them.
      std::puts("readyok");
      std::fflush(stdout);
    } else if (linea.compare(0, 4, "quit") == 0) {
      TipoJuego.Detener = 1;
      Salir = 1;
      return;
    } else if (!linea.empty()) {
      cola.push_back(linea);
    }
  }
  // End of input: nobody is left to send "stop", so it counts as "stop" then "quit".
  if (finEntrada) {
    TipoJuego.Detener = 1;
    Salir = 1;
  }
}

// Reads and handles the lines that arrived during a search; called by ComprobarTiempo.
void LeerEntradaBusqueda() {
  // Called only after EntradaStdIn said so, so this read does not block.
  if (!LineaEnBuffer()) LeerBloque();
  AtenderLineas();
}

// Waits, handling input, until the search is stopped; an infinite search that has ended
// by itself calls it so that its bestmove comes only after "stop" or "quit".
void EsperarDetener() {
  while (!TipoJuego.Detener && !Salir) {
    if (!LineaEnBuffer()) LeerBloque();
    AtenderLineas();
  }
}

// Returns how many lines wait to be run after the search.
int LineasEnCola() { return static_cast<int>(cola.size()); }
