// Syzygy tables through the packaged probing library, opened at run time: loading the tables
// of SyzygyPath, WDL probes of the board and the ranking of the root moves. Owns
// OpcionesSyzygy and ValorRaizSyzygy; writes TablaDeFinales.SyzygyCargada.
#include <dlfcn.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <tbprobe.h>

#include "board/board.h"
#include "tablebases/tablebases.h"

const char *SYZYGY_NOMBRE = "libfathom.so.1";
TipoSyzygy OpcionesSyzygy = {1, 1, 7, 0, 0};
int ValorRaizSyzygy = SIN_RAIZ_SYZYGY;

// The library is opened with its symbols kept local: it exports tb_init, and so does the
// Gaviota library, each calling its own through the PLT (tb_free calls tb_init, tb_restart
// calls tb_init). Linked into the engine or opened with global symbols, either library's
// call would be bound to the other's function. The signatures come from tbprobe.h.
static void *SZ_hmod = nullptr;
static decltype(&tb_init) SZinit = nullptr;
static decltype(&tb_free) SZfree = nullptr;
static decltype(&tb_probe_wdl_impl) SZprobe_wdl = nullptr;
static decltype(&tb_probe_root_impl) SZprobe_root = nullptr;
static decltype(&tb_probe_root_wdl) SZprobe_root_wdl = nullptr;
static unsigned *SZlargest = nullptr;  // the library's TB_LARGEST

static std::string RutaSyzygy;         // SyzygyPath as set; empty = no tables
static int SyzygyIniciada = 0;         // 1 once tb_init ran: its arrays stay until tb_free

// 1 once a probe faulted inside the library (a damaged file): no call is made into it
// until the tables are loaded again. Written under CerrojoSondeo, read by every thread.
static std::atomic<int> SyzygyFallida{0};
static int FalloAvisado = 0;           // main thread: the fault has been reported

// Opens the probing library and resolves its entry points; 1 when all are there. Called
// once at start-up; a missing library is reported when SyzygyPath is set.
int Cargar_syzygy_dll() {
  SZ_hmod = dlopen(SYZYGY_NOMBRE, RTLD_LAZY | RTLD_LOCAL);
  if (!SZ_hmod) return 0;
  SZinit = reinterpret_cast<decltype(SZinit)>(dlsym(SZ_hmod, "tb_init"));
  SZfree = reinterpret_cast<decltype(SZfree)>(dlsym(SZ_hmod, "tb_free"));
  SZprobe_wdl = reinterpret_cast<decltype(SZprobe_wdl)>(dlsym(SZ_hmod, "tb_probe_wdl_impl"));
  SZprobe_root = reinterpret_cast<decltype(SZprobe_root)>(dlsym(SZ_hmod, "tb_probe_root_impl"));
  SZprobe_root_wdl = reinterpret_cast<decltype(SZprobe_root_wdl)>(dlsym(SZ_hmod, "tb_probe_root_wdl"));
  SZlargest = static_cast<unsigned *>(dlsym(SZ_hmod, "TB_LARGEST"));
  if (SZinit && SZfree && SZprobe_wdl && SZprobe_root && SZprobe_root_wdl && SZlargest) return 1;
  Descargar_syzygy_dll();
  return 0;
}

// Frees the tables and closes the library; 1. Called at shutdown.
int Descargar_syzygy_dll() {
  if (SZ_hmod) {
    if (SZfree && SyzygyIniciada) SZfree();
    dlclose(SZ_hmod);
  }
  SZ_hmod = nullptr;
  SZinit = nullptr;
  SZfree = nullptr;
  SZprobe_wdl = nullptr;
  SZprobe_root = nullptr;
  SZprobe_root_wdl = nullptr;
  SZlargest = nullptr;
  SyzygyIniciada = 0;
  OpcionesSyzygy.Hombres = 0;
  ActualizarLimiteSyzygy();
  TablaDeFinales.SyzygyCargada = 0;
  return 1;
}

// Keeps the search's probe limit at min(SyzygyProbeLimit, largest table loaded).
void ActualizarLimiteSyzygy() {
  const int limite = OpcionesSyzygy.LimiteSondeo;
  OpcionesSyzygy.Limite = OpcionesSyzygy.Hombres < limite ? OpcionesSyzygy.Hombres : limite;
}

// --- Faults inside the library. A table file of a length the library accepts but cut
// short makes it read past the file (SIGBUS inside the mapping, SIGSEGV beyond it) or
// recurse without end on what it reads (SIGSEGV at the end of the stack). While a thread is
// in a library call, such a signal returns it from the call as a failed probe; the handler
// runs on a stack of its own, so that it can also run when the thread's stack is used up.
static POR_HILO sigjmp_buf *SaltoFallo = nullptr;
static POR_HILO char PilaFallo[1 << 16];
static POR_HILO int PilaFalloPuesta = 0;
static struct sigaction AnteriorSegv, AnteriorBus;
static int GuardiaPuesta = 0;

// Gives the calling thread its signal stack, unless it has one (the sanitizers set one up).
static void PonerPilaFallo() {
  if (PilaFalloPuesta) return;
  PilaFalloPuesta = 1;
  stack_t actual;
  if (sigaltstack(nullptr, &actual) == 0 && !(actual.ss_flags & SS_DISABLE)) return;
  stack_t pila = {};
  pila.ss_sp = PilaFallo;
  pila.ss_size = sizeof PilaFallo;
  sigaltstack(&pila, nullptr);
}

static void ManejarFallo(int senal, siginfo_t *, void *) {
  if (SaltoFallo) siglongjmp(*SaltoFallo, 1);
  // Not a library call: the handler found before is put back, and the faulting
  // instruction, run again, reaches it.
  sigaction(senal, senal == SIGBUS ? &AnteriorBus : &AnteriorSegv, nullptr);
}

static void PonerGuardia() {
  if (GuardiaPuesta) return;
  struct sigaction accion = {};
  accion.sa_sigaction = ManejarFallo;
  // SA_NODEFER: the jump out of the handler leaves the signal unblocked, so the jump
  // point needs no saved mask (no system call per probe).
  accion.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
  sigemptyset(&accion.sa_mask);
  sigaction(SIGSEGV, &accion, &AnteriorSegv);
  sigaction(SIGBUS, &accion, &AnteriorBus);
  GuardiaPuesta = 1;
}

// Runs one library call; 1 when it returned, 0 when it faulted (SyzygyFallida is then
// set). The caller holds CerrojoSondeo.
template <typename F>
static int LlamadaProtegida(F llamada) {
  PonerPilaFallo();
  sigjmp_buf salto;
  if (sigsetjmp(salto, 0) != 0) {
    SaltoFallo = nullptr;
    SyzygyFallida.store(1, std::memory_order_relaxed);
    return 0;
  }
  SaltoFallo = &salto;
  llamada();
  SaltoFallo = nullptr;
  return 1;
}

// Reports a fault once, on the main thread, when it next asks the tables.
static void AvisarFallo() {
  if (!SyzygyFallida.load(std::memory_order_relaxed) || FalloAvisado) return;
  FalloAvisado = 1;
  std::puts("info string Syzygy probe failed (damaged table file); Syzygy tables off until SyzygyPath is set again");
  std::fflush(stdout);
}

// --- Counting the tables. The library does not say how many it found: the same names
// it looks for, in the same order of folders, with its own test of a table file (opens,
// and its length is 16 more than a multiple of 64).
static void NombresTablas(std::vector<std::string> &nombres) {
  static const char P[] = "QRBNP";
  auto anadir = [&](std::initializer_list<int> blancas, std::initializer_list<int> negras) {
    std::string n = "K";
    for (int i : blancas) n += P[i];
    n += "vK";
    for (int i : negras) n += P[i];
    nombres.push_back(n);
  };
  for (int i = 0; i < 5; i++) anadir({i}, {});
  for (int i = 0; i < 5; i++)
    for (int j = i; j < 5; j++) anadir({i}, {j});
  for (int i = 0; i < 5; i++)
    for (int j = i; j < 5; j++) anadir({i, j}, {});
  for (int i = 0; i < 5; i++)
    for (int j = i; j < 5; j++)
      for (int k = 0; k < 5; k++) anadir({i, j}, {k});
  for (int i = 0; i < 5; i++)
    for (int j = i; j < 5; j++)
      for (int k = j; k < 5; k++) anadir({i, j, k}, {});
  for (int i = 0; i < 5; i++)
    for (int j = i; j < 5; j++)
      for (int k = i; k < 5; k++)
        for (int l = (i == k) ? j : k; l < 5; l++) anadir({i, j}, {k, l});
  for (int i = 0; i < 5; i++)
    for (int j = i; j < 5; j++)
      for (int k = j; k < 5; k++)
        for (int l = 0; l < 5; l++) anadir({i, j, k}, {l});
  for (int i = 0; i < 5; i++)
    for (int j = i; j < 5; j++)
      for (int k = j; k < 5; k++)
        for (int l = k; l < 5; l++) anadir({i, j, k, l}, {});
  for (int i = 0; i < 5; i++)
    for (int j = i; j < 5; j++)
      for (int k = j; k < 5; k++)
        for (int l = k; l < 5; l++)
          for (int m = l; m < 5; m++) anadir({i, j, k, l, m}, {});
  for (int i = 0; i < 5; i++)
    for (int j = i; j < 5; j++)
      for (int k = j; k < 5; k++)
        for (int l = k; l < 5; l++)
          for (int m = 0; m < 5; m++) anadir({i, j, k, l}, {m});
  for (int i = 0; i < 5; i++)
    for (int j = i; j < 5; j++)
      for (int k = j; k < 5; k++)
        for (int l = 0; l < 5; l++)
          for (int m = l; m < 5; m++) anadir({i, j, k}, {l, m});
}

// The number of WDL tables the library finds in the folders of ruta (":"-separated). A
// FIFO or a device named like a table file (which the library would open, and a FIFO would
// block it) is named in *especial, and nothing is counted.
static int ContarTablas(const std::string &ruta, std::string *especial) {
  std::vector<std::string> carpetas;
  for (size_t a = 0; a <= ruta.size();) {
    size_t b = ruta.find(':', a);
    if (b == std::string::npos) b = ruta.size();
    if (b > a) carpetas.push_back(ruta.substr(a, b - a));
    a = b + 1;
  }
  std::vector<std::string> nombres;
  NombresTablas(nombres);
  int n = 0;
  for (const std::string &nombre : nombres) {
    int contada = 0;
    for (const std::string &carpeta : carpetas) {
      for (const char *sufijo : {".rtbw", ".rtbz", ".rtbm"}) {
        const std::string archivo = carpeta + "/" + nombre + sufijo;
        struct stat datos;
        if (stat(archivo.c_str(), &datos) != 0) continue;
        if (S_ISFIFO(datos.st_mode) || S_ISCHR(datos.st_mode) || S_ISBLK(datos.st_mode) ||
            S_ISSOCK(datos.st_mode)) {
          *especial = archivo;
          return 0;
        }
        // The library takes the first folder that has the WDL file, and then its length.
        if (sufijo[4] == 'w' && !contada) {
          contada = 1;
          n += (datos.st_size & 63) == 16;
        }
      }
    }
  }
  return n;
}

// Loads the tables of the folders in ruta (":"-separated; empty or "<empty>" frees them),
// replacing those loaded before, and reports what was found. Called by the SyzygyPath
// option, between searches.
void CargarSyzygy(const char *ruta) {
  RutaSyzygy = std::strcmp(ruta, "<empty>") == 0 ? "" : ruta;
  int tablas = 0;
  if (TablaDeFinales.SyzygyCargada != 1) {
    std::printf("info string %s not found. Unable to use Syzygy tablebases.\n", SYZYGY_NOMBRE);
    OpcionesSyzygy.Hombres = 0;
  } else {
    std::string especial;
    tablas = RutaSyzygy.empty() ? 0 : ContarTablas(RutaSyzygy, &especial);
    if (!especial.empty()) {
      std::printf("info string %s is not a regular file: no Syzygy tables loaded\n", especial.c_str());
      RutaSyzygy.clear();
    }
    std::lock_guard<std::mutex> sondeo(CerrojoSondeo);
    SZinit(RutaSyzygy.c_str());
    SyzygyIniciada = 1;
    // An empty path frees the tables but leaves the library's TB_LARGEST as it was.
    OpcionesSyzygy.Hombres = RutaSyzygy.empty() ? 0 : static_cast<int32_t>(*SZlargest);
    if (OpcionesSyzygy.Hombres == 0) tablas = 0;
    SyzygyFallida.store(0, std::memory_order_relaxed);
    FalloAvisado = 0;
    if (OpcionesSyzygy.Hombres > 0) PonerGuardia();
  }
  ActualizarLimiteSyzygy();
  std::printf("info string Found %d Syzygy tablebases (up to %d men)\n", tablas, OpcionesSyzygy.Hombres);
  std::fflush(stdout);
}

// SyzygyPath as set last; "" when none.
const char *RutaTablasSyzygy() { return RutaSyzygy.c_str(); }

// --- The board as the library takes it: square maps with a1 = bit 0 (the board's maps
// have a8 = bit 0, so a map's bytes, one per rank, run the other way).
struct TipoPosicionSyzygy {
  uint64_t Blancas, Negras, Reyes, Damas, Torres, Alfiles, Caballos, Peones;
  unsigned AlPaso;   // the square a pawn capturing en passant moves to, 0 = none
  unsigned Regla50;  // half-move clock, held at 100 (beyond it the library's byte would wrap)
  bool Turno;        // true = white to move
};

static TipoPosicionSyzygy PosicionSyzygy() {
  const uint64_t *m = TableroGlobal.Mapas;
  auto v = [](uint64_t x) { return __builtin_bswap64(x); };
  TipoPosicionSyzygy p;
  p.Blancas = v(m[PeonBlanco] | m[CaballoBlanco] | m[AlfilBlanco] | m[TorreBlanca] | m[DamaBlanca] | m[ReyBlanco]);
  p.Negras = v(m[PeonNegro] | m[CaballoNegro] | m[AlfilNegro] | m[TorreNegra] | m[DamaNegra] | m[ReyNegro]);
  p.Reyes = v(m[ReyBlanco] | m[ReyNegro]);
  p.Damas = v(m[DamaBlanca] | m[DamaNegra]);
  p.Torres = v(m[TorreBlanca] | m[TorreNegra]);
  p.Alfiles = v(m[AlfilBlanco] | m[AlfilNegro]);
  p.Caballos = v(m[CaballoBlanco] | m[CaballoNegro]);
  p.Peones = v(m[PeonBlanco] | m[PeonNegro]);
  p.Turno = TableroGlobal.Turno == 1;
  p.Regla50 = static_cast<unsigned>(TableroGlobal.Regla50 < 100 ? TableroGlobal.Regla50 : 100);
  p.AlPaso = 0;
  if (TableroGlobal.AlPaso != 0)
    p.AlPaso = static_cast<unsigned>((p.Turno ? TableroGlobal.AlPaso - 8 : TableroGlobal.AlPaso + 8) ^ 56);
  return p;
}

static int HombresTablero() {
  int hombres = 2;
  for (int i = 0; i < 5; i++) hombres += Blancas.Cuenta[i] + Negras.Cuenta[i];
  return hombres;
}

static int ConEnroques() { return TableroGlobal.EnroqueBlancas > 0 || TableroGlobal.EnroqueNegras > 0; }

// 1 for a board the tables cannot hold and the library must not be asked about: castling
// rights, or a pawn on the first or last rank (a FEN may place one there).
static int FueraDeLasTablas() {
  constexpr uint64_t BORDES = 0xff000000000000ffULL;  // ranks 8 and 1 of the board's maps
  return ConEnroques() || ((TableroGlobal.Mapas[PeonBlanco] | TableroGlobal.Mapas[PeonNegro]) & BORDES) != 0;
}

// A library result TB_LOSS..TB_WIN as the engine scores it: +2 win, 0 draw, -2 loss;
// with Syzygy50MoveRule on, a cursed win is +1 and a blessed loss -1 (draws by the
// fifty-move rule), with it off they count as a win and a loss.
static int ValorSyzygy(unsigned wdl) {
  switch (wdl) {
    case TB_WIN: return 2;
    case TB_CURSED_WIN: return OpcionesSyzygy.Regla50 ? 1 : 2;
    case TB_DRAW: return 0;
    case TB_BLESSED_LOSS: return OpcionesSyzygy.Regla50 ? -1 : -2;
    default: return -2;
  }
}

// Probes the board's WDL; 1 with *valor as ValorSyzygy says when the tables answer. The
// search calls it at nodes below the root whose half-move clock is 0 (SyzygyPosible): it
// probes boards of at most Limite men without castling rights (nor pawns on the edge
// ranks), the largest ones (as many men as the largest table) only at remaining depth
// SyzygyProbeDepth or more.
int Probar_syzygy(int profundidad, int *valor) {
  const int hombres = HombresTablero();
  if (hombres > OpcionesSyzygy.Limite) return 0;
  if (hombres >= OpcionesSyzygy.Hombres && profundidad < OpcionesSyzygy.ProfundidadSondeo) return 0;
  if (FueraDeLasTablas()) return 0;
  const TipoPosicionSyzygy p = PosicionSyzygy();
  unsigned r = TB_RESULT_FAILED;
  {
    // The packaged library takes no lock of its own: it maps a table on its first probe.
    std::unique_lock<std::mutex> sondeo(CerrojoSondeo, std::defer_lock);
    if (!TomarSondeo(sondeo)) return 0;
    if (SyzygyFallida.load(std::memory_order_relaxed)) return 0;
    LlamadaProtegida([&] {
      r = SZprobe_wdl(p.Blancas, p.Negras, p.Reyes, p.Damas, p.Torres, p.Alfiles, p.Caballos,
                      p.Peones, p.AlPaso, p.Turno);
    });
  }
  if (r == TB_RESULT_FAILED || r > TB_WIN) return 0;
  *valor = ValorSyzygy(r);
  return 1;
}

// The library's promotion code of a move word: 0 none, 1 queen, 2 rook, 3 bishop, 4 knight.
static unsigned CoronacionSyzygy(int32_t jugada) {
  if (!EsCoronacion(jugada)) return TB_PROMOTES_NONE;
  switch (Coronacion(jugada)) {
    case DamaBlanca: case DamaNegra: return TB_PROMOTES_QUEEN;
    case TorreBlanca: case TorreNegra: return TB_PROMOTES_ROOK;
    case AlfilBlanco: case AlfilNegro: return TB_PROMOTES_BISHOP;
    default: return TB_PROMOTES_KNIGHT;
  }
}

// A move as the library writes one (TbMove): to in bits 0..5, from in 6..11, the
// promotion in 12..14, squares with a1 = 0.
static unsigned MovimientoSyzygy(unsigned desde, unsigned hasta, unsigned corona) {
  return hasta | desde << 6 | corona << 12;
}

// For each root move, the index of the same move among the library's, or -1.
static std::vector<int> Emparejar(const std::vector<int32_t> &jugadas, const std::vector<unsigned> &suyas) {
  std::vector<int> indices;
  for (int32_t j : jugadas) {
    const unsigned m = MovimientoSyzygy(static_cast<unsigned>(Origen(j) ^ 56),
                                        static_cast<unsigned>(Destino(j) ^ 56), CoronacionSyzygy(j));
    const auto k = std::find(suyas.begin(), suyas.end(), m);
    indices.push_back(k == suyas.end() ? -1 : static_cast<int>(k - suyas.begin()));
  }
  return indices;
}

// Values of the root moves by the DTZ tables (each move's result with the half-move clock
// counted) and their distances in plies to the next zeroing move; 0 when the probe fails or
// leaves a move without a result.
static int ValorarRaizDtz(const TipoPosicionSyzygy &p, const std::vector<int32_t> &jugadas,
                          std::vector<int> &valores, std::vector<int> &distancias) {
  static unsigned resultados[TB_MAX_MOVES];
  unsigned r = TB_RESULT_FAILED;
  if (!LlamadaProtegida([&] {
        r = SZprobe_root(p.Blancas, p.Negras, p.Reyes, p.Damas, p.Torres, p.Alfiles, p.Caballos,
                         p.Peones, p.Regla50, p.AlPaso, p.Turno, resultados);
      }) ||
      r == TB_RESULT_FAILED)
    return 0;
  std::vector<unsigned> suyas;
  for (int k = 0; k < TB_MAX_MOVES && resultados[k] != TB_RESULT_FAILED; k++) {
    const unsigned x = resultados[k];
    suyas.push_back(MovimientoSyzygy(TB_GET_FROM(x), TB_GET_TO(x), TB_GET_PROMOTES(x)));
  }
  const std::vector<int> indices = Emparejar(jugadas, suyas);
  for (size_t i = 0; i < jugadas.size(); i++) {
    if (indices[i] < 0) return 0;
    const unsigned x = resultados[indices[i]];
    valores[i] = ValorSyzygy(TB_GET_WDL(x));
    distancias[i] = static_cast<int>(TB_GET_DTZ(x));
  }
  return 1;
}

// Values of the root moves by the WDL tables alone (when DTZ files are missing).
static int ValorarRaizWdl(const TipoPosicionSyzygy &p, const std::vector<int32_t> &jugadas,
                          std::vector<int> &valores) {
  static TbRootMoves raiz;
  int ok = 0;
  if (!LlamadaProtegida([&] {
        ok = SZprobe_root_wdl(p.Blancas, p.Negras, p.Reyes, p.Damas, p.Torres, p.Alfiles,
                              p.Caballos, p.Peones, p.Regla50, 0, p.AlPaso, p.Turno,
                              OpcionesSyzygy.Regla50 != 0, &raiz);
      }) ||
      !ok)
    return 0;
  std::vector<unsigned> suyas;
  for (unsigned k = 0; k < raiz.size && k < TB_MAX_MOVES; k++) {
    const TbMove m = raiz.moves[k].move;
    suyas.push_back(MovimientoSyzygy(TB_MOVE_FROM(m), TB_MOVE_TO(m), TB_MOVE_PROMOTES(m)));
  }
  const std::vector<int> indices = Emparejar(jugadas, suyas);
  for (size_t i = 0; i < jugadas.size(); i++) {
    if (indices[i] < 0) return 0;
    // Ranks: 1000 win, 899 cursed win, 0 draw, -899 blessed loss, -1000 loss; the library
    // folds the cursed ones into wins and losses when the rule is off.
    const int rango = raiz.moves[indices[i]].tbRank;
    valores[i] = rango >= 1000 ? 2 : rango > 0 ? 1 : rango == 0 ? 0 : rango > -1000 ? -1 : -2;
  }
  return 1;
}

// 1 when a position has occurred twice since the last capture or pawn move (the current one
// included): the game is going round, and a win must now make progress. The set-up counts
// the FEN's clock into the history with keys 0, positions it does not know.
static int PosicionRepetida() {
  const TipoTablero &t = TableroGlobal;
  const int n = t.NumeroClaves;
  const int desde = n - t.Regla50 > 0 ? n - t.Regla50 : 0;
  for (int i = n; i >= desde; i--) {
    const uint32_t clave = i == n ? t.Clave : t.HistorialClaves[i];
    if (clave == 0) continue;
    for (int j = i - 2; j >= desde; j -= 2)
      if (t.HistorialClaves[j] == clave) return 1;
  }
  return 0;
}

// At the root of a search: when the board has at most as many men as the largest table
// and no castling rights, ranks the legal root moves (those of the list when it is not
// empty) by the tables and leaves in the list only those that keep the best result: every
// winning move while the win is certain (the zeroing move comes at least a ply before the
// fifty-move limit, and no position has repeated since the last one), otherwise the winning
// moves nearest to it. Returns that result as ValorSyzygy gives it, also kept in
// ValorRaizSyzygy, or SIN_RAIZ_SYZYGY (list untouched) when the tables do not rank the
// root. Main thread only.
int FiltrarRaizSyzygy(int32_t *lista, int *numero) {
  ValorRaizSyzygy = SIN_RAIZ_SYZYGY;
  AvisarFallo();
  if (OpcionesSyzygy.Hombres == 0 || HombresTablero() > OpcionesSyzygy.Hombres || FueraDeLasTablas())
    return SIN_RAIZ_SYZYGY;
  std::vector<int32_t> jugadas;
  TipoMovimiento generadas[MAX_JUGADAS + 1];
  const int n = GenerarMovimientos(1, generadas);
  for (int i = 0; i < n; i++) {
    const int32_t m = generadas[i].Jugada;
    int elegida = *numero == 0;
    for (int k = 0; k < *numero && !elegida; k++) elegida = lista[k] == m;
    if (!elegida) continue;
    if (HacerMovimiento(m, 1) == 1) jugadas.push_back(m);
    DeshacerMovimiento();
  }
  if (jugadas.empty()) return SIN_RAIZ_SYZYGY;
  std::vector<int> valores(jugadas.size()), distancias(jugadas.size(), -1);
  const TipoPosicionSyzygy p = PosicionSyzygy();
  {
    std::unique_lock<std::mutex> sondeo(CerrojoSondeo, std::defer_lock);
    if (!TomarSondeo(sondeo)) return SIN_RAIZ_SYZYGY;
    if (SyzygyFallida.load(std::memory_order_relaxed)) return SIN_RAIZ_SYZYGY;
    // The DTZ tables first; with some of them missing, the WDL tables alone.
    int valoradas = ValorarRaizDtz(p, jugadas, valores, distancias);
    if (!valoradas) {
      std::fill(distancias.begin(), distancias.end(), -1);
      if (!SyzygyFallida.load(std::memory_order_relaxed)) valoradas = ValorarRaizWdl(p, jugadas, valores);
    }
    if (!valoradas) {
      AvisarFallo();
      return SIN_RAIZ_SYZYGY;
    }
  }
  AciertosTablas += static_cast<uint32_t>(jugadas.size());
  int mejor = -2;
  for (int v : valores) mejor = v > mejor ? v : mejor;
  // A winning move is certain when its zeroing move comes a ply inside the fifty-move limit
  // (DTZ values may be a ply off) and the game is not going round.
  const int repetida = mejor == 2 && PosicionRepetida();
  auto cierta = [&](size_t i) { return !repetida && distancias[i] + static_cast<int>(p.Regla50) <= 99; };
  int segura = 0, menor = 1 << 30;
  for (size_t i = 0; i < jugadas.size(); i++) {
    if (valores[i] != 2 || distancias[i] < 0) continue;
    if (cierta(i)) segura = 1;
    if (distancias[i] < menor) menor = distancias[i];
  }
  int k = 0;
  for (size_t i = 0; i < jugadas.size(); i++) {
    if (valores[i] != mejor) continue;
    if (mejor == 2 && distancias[i] >= 0 && (segura ? !cierta(i) : distancias[i] != menor)) continue;
    lista[k++] = jugadas[i];
  }
  *numero = k;
  ValorRaizSyzygy = mejor;
  return mejor;
}
