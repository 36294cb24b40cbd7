// The in-process engine the fuzz targets drive: start-up, its input pipe and output file,
// per-input reset, move legality on TableroGlobal, and the small SQLite book.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "book/book.h"
#include "eval/eval.h"
#include "fuzz/fuzz.h"
#include "search/search.h"
#include "shell/control.h"
#include "shell/movetext.h"
#include "shell/shell.h"
#include "tablebases/tablebases.h"

// Runs the engine inside the fuzzing process and lets the targets feed it, read it back and judge
// its moves. IniciarMotorFuzz must come first, since it redirects descriptors 0 and 1 before the
// engine starts. CapturarSalida has to follow it, or the start-up could point descriptor 1 at
// /dev/null again. After that, EscribirEntrada fills the pipe, commands run, and LeerSalida takes
// what they printed. The move checks make and undo moves on the shared TableroGlobal.
static int escrituraEntrada = -1;   // writing end of the pipe on descriptor 0
static int salidaCapturada = 0;     // 1 when descriptor 1 is the scratch file


[[noreturn]] void FalloFuzz(const char *motivo, const std::string &detalle) {
  std::fprintf(stderr, "FUZZ FINDING: %s\n%s\n", motivo, detalle.c_str());
  std::fflush(stderr);
  std::abort();
}

void IniciarMotorFuzz() {
  // 1. A working directory of our own: the engine looks for Book.db and libraries there.
  char plantilla[] = "/tmp/orbenil-fuzz-XXXXXX";
  if (mkdtemp(plantilla) == nullptr || chdir(plantilla) != 0) FalloFuzz("mkdtemp", plantilla);

  // 2. Standard input: a pipe that stays open, so polling sees "no data" and never EOF.
  int tubo[2];
  if (pipe(tubo) != 0) FalloFuzz("pipe", "");
  // Room for 1,048,576 bytes: the harness writes before it lets the engine read, so a write into a
  // full pipe would wait for a reader that never gets its turn.
  fcntl(tubo[1], F_SETPIPE_SZ, 1 << 20);
  dup2(tubo[0], 0);
  close(tubo[0]);
  escrituraEntrada = tubo[1];

  // 3. Output to /dev/null unless asked for.
  if (std::getenv("ORBENIL_FUZZ_SALIDA") == nullptr) {
    int nulo = open("/dev/null", O_WRONLY);
    std::fflush(stdout);
    dup2(nulo, 1);
    close(nulo);
  }

  // 4. Start-up in the program's order.
  IniciarMotor();
  RestablecerMotor();
}

void RestablecerMotor() {
  Salir = 0;
  // The FEN target skips its illegal-move check when this flag is set, so a leftover 1 would
  // weaken the check for later inputs.
  TipoJuego.JugadaIlegal = 0;   // a new process would start without it
  static const char *const opciones[] = {
      "setoption name OwnBook value false",
      "setoption name OwnBookLimit value 8",
      "setoption name PreventTimeout value 50",
      "setoption name EndGamesTableBases value None",
      "setoption name EndGamesTableBasesPath value ",
      "setoption name EndGamesTableBasesLimit value 5",
      "setoption name EndGamesTableBasesCache value 16",
      "setoption name UCI_Chess960 value false",
      "setoption name UCI_Chess960CastlingSign value UCI",
      "setoption name MultiPV value 1",
      "setoption name Ponder value false",
      "setoption name Threads value 1",
      "setoption name SyzygyProbeDepth value 1",
      "setoption name Syzygy50MoveRule value true",
      "setoption name SyzygyProbeLimit value 7",
  };
  for (const char *o : opciones) DespacharLinea(o);
  if (RutaTablasSyzygy()[0] != 0) DespacharLinea("setoption name SyzygyPath value <empty>");
  if (TT_Opciones.Megas != 2) DespacharLinea("setoption name Hash value 2");
  DespacharLinea("ucinewgame");
  Salir = 0;
}

void EscribirEntrada(const std::string &texto) {
  size_t hecho = 0;
  while (hecho < texto.size()) {
    // write may take fewer bytes than asked, so the loop resumes at hecho; treating 0 as failure
    // keeps it from spinning.
    ssize_t n = write(escrituraEntrada, texto.data() + hecho, texto.size() - hecho);
    if (n <= 0) FalloFuzz("write to the engine's input", "");
    hecho += static_cast<size_t>(n);
  }
}

void CapturarSalida() {
  std::fflush(stdout);
  FILE *f = std::tmpfile();
  if (f == nullptr) FalloFuzz("tmpfile", "");
  // Descriptor 1 now shares the scratch file's offset and read-write mode, so LeerSalida can
  // measure and read the output through it.
  dup2(fileno(f), 1);
  salidaCapturada = 1;
}

std::string LeerSalida() {
  std::fflush(stdout);
  std::string texto;
  if (!salidaCapturada) return texto;
  // The offset equals the bytes printed since the last call: after 20 bytes fin is 20, and pread
  // fetches them from position 0 without moving the offset.
  off_t fin = lseek(1, 0, SEEK_CUR);
  texto.resize(static_cast<size_t>(fin));
  if (fin > 0 && pread(1, &texto[0], texto.size(), 0) != fin) FalloFuzz("pread", "");
  if (ftruncate(1, 0) != 0) FalloFuzz("ftruncate", "");
  // ftruncate leaves the offset alone; without this seek the next output would start at the old
  // position, behind a gap of zero bytes.
  lseek(1, 0, SEEK_SET);
  return texto;
}

int TableroSensato() {
  int reyesBlancos = 0, reyesNegros = 0;
  for (int s = 0; s < 64; s++) {
    reyesBlancos += TableroGlobal.Casillas[s] == ReyBlanco;
    reyesNegros += TableroGlobal.Casillas[s] == ReyNegro;
  }
  if (reyesBlancos != 1 || reyesNegros != 1) return 0;
  if (TableroGlobal.Turno != 0 && TableroGlobal.Turno != 1) return 0;
  // Turno is 0 or 1 by now, so 1 - Turno is the other side: with White to move (1), Black's king
  // (0) is tested.
  return Jaque(1 - TableroGlobal.Turno) == 0;
}

// Calls hecho(move) for each legal move until it returns 1; returns 1 when one did.
template <typename F>
static int RecorrerLegales(F hecho) {
  ListaMovimientos lista;
  const int plyPrevio = TableroGlobal.Ply;
  const int n = GenerarMovimientos(1, lista);
  for (int i = 0; i < n; i++) {
    const int32_t m = lista[i].Jugada;
    const int legal = HacerMovimiento(m, 1);
    // Undone even when HacerMovimiento returned 0, because a rejected move is on the board too;
    // hecho then sees the original position.
    DeshacerMovimiento();
    TableroGlobal.Ply = plyPrevio;
    if (legal && hecho(m)) return 1;
  }
  return 0;
}

int JugadaLegal(const std::string &texto) {
  return RecorrerLegales([&](int32_t m) {
    // a holds plain coordinates and b the engine's own spelling, so either form matches; e7e8q
    // needs 5 characters and a terminator.
    char a[8] = {0}, b[8] = {0};
    MovimientoCoordenadas(Origen(m), Destino(m), Coronacion(m), a);
    TextoJugada(m, b);
    return texto == a || texto == b;
  });
}

int HayJugadaLegal() {
  return RecorrerLegales([](int32_t) { return 1; });
}

// "go\r\nstop" gives "go" with "\r\n" and "stop" with "\n". A blank line yields an entry with
// empty texto, while empty input yields no entries.
std::vector<LineaFuzz> PartirLineas(const uint8_t *datos, size_t tamano) {
  std::vector<LineaFuzz> lineas;
  size_t i = 0;
  while (i < tamano) {
    LineaFuzz l;
    while (i < tamano && datos[i] != '\n' && datos[i] != '\r') l.texto += static_cast<char>(datos[i++]);
    if (i == tamano) {
      l.fin = "\n";
    } else if (datos[i] == '\r' && i + 1 < tamano && datos[i + 1] == '\n') {
      l.fin = "\r\n";
      i += 2;
    } else {
      l.fin = std::string(1, static_cast<char>(datos[i++]));
    }
    lineas.push_back(l);
  }
  return lineas;
}

// --- SQLite through its run-time library, as the engine reaches it.
typedef int (*AbrirSqlite)(const char *, void **);
typedef int (*EjecutarSqlite)(void *, const char *, void *, void *, char **);
typedef int (*CerrarSqlite)(void *);

int CrearBaseSqlite(const std::string &ruta, const std::vector<std::string> &sentencias) {
  static void *biblioteca = dlopen("libsqlite3.so.0", RTLD_LAZY);
  if (biblioteca == nullptr) return 0;
  auto abrir = reinterpret_cast<AbrirSqlite>(dlsym(biblioteca, "sqlite3_open"));
  auto ejecutar = reinterpret_cast<EjecutarSqlite>(dlsym(biblioteca, "sqlite3_exec"));
  auto cerrar = reinterpret_cast<CerrarSqlite>(dlsym(biblioteca, "sqlite3_close"));
  if (abrir == nullptr || ejecutar == nullptr || cerrar == nullptr) return 0;
  // An old file would make CREATE TABLE fail on a table that already exists.
  unlink(ruta.c_str());
  void *base = nullptr;
  if (abrir(ruta.c_str(), &base) != 0) return 0;
  // One failed statement turns the result to 0, but the remaining ones still run.
  int correcto = 1;
  for (const std::string &s : sentencias)
    if (ejecutar(base, s.c_str(), nullptr, nullptr, nullptr) != 0) correcto = 0;
  cerrar(base);
  return correcto;
}

// The name is relative, so call this after IniciarMotorFuzz has changed directory; otherwise it
// replaces a Book.db wherever the process started. The fifth game ends with e7e8q although e7e5
// emptied e7, so the book also contains an unplayable move.
int CrearLibroFuzz() {
  return CrearBaseSqlite("Book.db", {
      "CREATE TABLE Book (Partida TEXT)",
      "CREATE TABLE Chess960 (Partida TEXT, Variante TEXT)",
      "INSERT INTO Book VALUES ('e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7')",
      "INSERT INTO Book VALUES ('e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6')",
      "INSERT INTO Book VALUES ('d2d4 d7d5 c2c4 e7e6 b1c3 g8f6 c1g5 f8e7')",
      "INSERT INTO Book VALUES ('g1f3 g8f6 c2c4 g7g6 b1c3 d7d5 c4d5 f6d5 e2e4')",
      "INSERT INTO Book VALUES ('e2e4 e7e5 f2f4 e5f4 g1f3 g7g5 h2h4 g5g4 f3e5 d7d6 e7e8q')",
      "INSERT INTO Chess960 VALUES ('e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1h1 e8h8', 'RNBQKBNR')",
      "INSERT INTO Chess960 VALUES ('d2d4 d7d5 c1f4 c8f5 e1a1', 'RNBQKBNR')",
      "INSERT INTO Chess960 VALUES ('f2f4 f7f5 g1f3 g8f6 f1h1 f8h8', 'BBQNNRKR')",
      "INSERT INTO Chess960 VALUES ('b2b3 b7b6', 'QNRBBKNR')",
  });
}
