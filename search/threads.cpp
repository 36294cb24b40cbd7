// The helper threads of the search and their pool, started by the Threads option.
// Owns HiloAuxiliar and the helpers' published counters; writes the helpers' own records.
#include <linux/futex.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "search/search.h"
#include "tablebases/tablebases.h"

POR_HILO int HiloAuxiliar = 0;
int HilosSimularFallo = 0;
std::atomic<int> HilosSimularDemora{0};

namespace {

// A helper's state, moved by the main thread and the helper in turn:
//   LIBRE --main--> ASIGNADO --helper--> BUSCANDO --helper--> LIBRE
//   ASIGNADO --main--> LIBRE (taken back before the helper woke)   LIBRE --main--> SALIR
// The main thread writes a helper's root only while it is LIBRE, so a helper still busy
// with an earlier search (not yet scheduled to see its stop) never holds the main thread
// up: the next search goes on without it. Helpers sleep on this word (a futex).
enum : int { LIBRE = 0, ASIGNADO = 1, BUSCANDO = 2, SALIR = 3 };

// One helper: its state, its root and the counters it publishes.
struct TipoAuxiliar {
  std::thread Hilo;
  std::atomic<int> Estado{LIBRE};
  std::atomic<uint64_t> Nodos{0};
  std::atomic<uint32_t> Ocupadas{0};
  std::atomic<uint32_t> Aciertos{0};
  bool EnBusqueda = false;        // main thread only: it searches the main thread's current search
  // The root, written by the main thread while Estado is LIBRE, read by the helper once it
  // has taken the search.
  TipoTablero Tablero;
  TipoBando Blancas, Negras;
  TipoControl Juego;
  int NumeroRaiz = 0;
  int32_t Raiz[MAX_JUGADAS];
};
static_assert(sizeof(std::atomic<int>) == sizeof(int), "a futex word is an int");

// The pool. It is never destroyed: a program that ends without CrearHilos(1) (a test
// process) must not run the destructors of joinable threads.
std::vector<std::unique_ptr<TipoAuxiliar>> &auxiliares = *new std::vector<std::unique_ptr<TipoAuxiliar>>;

int enPausa = 0;                        // 1 while the bench runs: no helper starts
POR_HILO TipoAuxiliar *propio = nullptr;

// Depths a helper leaves out, so that the helpers spread over the next iterations
// ahead of the main thread: helper i skips blocks of kSaltos[k] depths, shifted by
// kFases[k], with k = (i - 1) mod 20.
constexpr int kSaltos[20] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr int kFases[20] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7};

// Sleeps while the word holds valor (returns at once when it no longer does).
void EsperarPalabra(std::atomic<int> &palabra, int valor) {
  syscall(SYS_futex, reinterpret_cast<int *>(&palabra), FUTEX_WAIT_PRIVATE, valor, nullptr, nullptr, 0);
}
// Wakes whoever sleeps on the word; called after the word was changed.
void DespertarPalabra(std::atomic<int> &palabra) {
  syscall(SYS_futex, reinterpret_cast<int *>(&palabra), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// The CPUs this process may run on.
int CpusDisponibles() {
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) return static_cast<int>(std::thread::hardware_concurrency());
  return CPU_COUNT(&cpus);
}

// More search threads than CPUs: each helper takes the lowest priority (nice 19, about 1/70
// of the main thread's share of a CPU), so that the main thread, which keeps the clock, is
// never queued behind its own helpers. A thread may always lower its own priority; it can
// never raise it again, and never needs to. The ThreadSanitizer build keeps every thread at
// one priority: its runtime's own locks would make the main thread wait for a helper that
// the system hardly runs.
void BajarPrioridad() {
#if !defined(__SANITIZE_THREAD__)
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

void Publicar() {
  propio->Nodos.store(TipoJuego.Nodos, std::memory_order_relaxed);
  propio->Ocupadas.store(TT_Ocupadas, std::memory_order_relaxed);
  propio->Aciertos.store(AciertosTablas, std::memory_order_relaxed);
}

// A helper's life: wait for a search, copy its root, search it, report, until the end.
void Bucle(int indice, TipoAuxiliar *a, bool prioridadBaja) {
  HiloAuxiliar = indice;
  propio = a;
  SondeoConEspera = 1;
  if (prioridadBaja) BajarPrioridad();
  for (;;) {
    int estado = a->Estado.load(std::memory_order_acquire);
    if (estado == SALIR) return;
    if (estado != ASIGNADO) {
      EsperarPalabra(a->Estado, estado);
      continue;
    }
    if (!a->Estado.compare_exchange_strong(estado, BUSCANDO, std::memory_order_acq_rel)) continue;
    TableroGlobal = a->Tablero;
    Blancas = a->Blancas;
    Negras = a->Negras;
    TipoJuego = a->Juego;
    NumeroMovimientosRaiz = a->NumeroRaiz;
    for (int k = 0; k < a->NumeroRaiz; k++) MovimientosRaiz[k] = a->Raiz[k];
    int demora = HilosSimularDemora.load();
    if (demora > 0 && HilosSimularDemora.compare_exchange_strong(demora, 0))
      std::this_thread::sleep_for(std::chrono::milliseconds(demora));
    ReiniciarHilo();
    BuscarAuxiliar();
    Publicar();
    a->Estado.store(LIBRE, std::memory_order_release);
    DespertarPalabra(a->Estado);
  }
}

// Ends and joins every helper.
void TerminarAuxiliares() {
  EsperarAuxiliares();
  for (auto &a : auxiliares) {
    a->Estado.store(SALIR, std::memory_order_release);
    DespertarPalabra(a->Estado);
  }
  for (auto &a : auxiliares) a->Hilo.join();
  auxiliares.clear();
}

}  // namespace

// Sets the number of search threads to n (1..128): the helpers beyond the main thread
// are ended and new ones started; called by the Threads option and at shutdown (1).
// When the system refuses a thread, the search runs on those already started.
void CrearHilos(int n) {
  if (n < 1) n = 1;
  if (n > MAX_HILOS) n = MAX_HILOS;
  if (static_cast<int>(auxiliares.size()) == n - 1) return;
  TerminarAuxiliares();
  const bool prioridadBaja = n > CpusDisponibles();
  for (int i = 1; i < n; i++) {
    auxiliares.push_back(std::make_unique<TipoAuxiliar>());
    TipoAuxiliar *a = auxiliares.back().get();
    try {
      if (HilosSimularFallo > 0 && i >= HilosSimularFallo)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      a->Hilo = std::thread(Bucle, i, a, prioridadBaja);
    } catch (const std::system_error &) {
      auxiliares.pop_back();
      break;
    }
  }
}

// Returns the number of search threads, the main thread included.
int NumeroHilos() { return static_cast<int>(auxiliares.size()) + 1; }

// Called by the main thread once its first iteration has given it a move: every idle
// helper starts on a copy of the current position, control record and root move list.
// A helper still ending an earlier search is left out of this one. Does nothing without
// helpers or in the bench.
void ArrancarAuxiliares() {
  if (auxiliares.empty() || enPausa) return;
  for (auto &p : auxiliares) {
    TipoAuxiliar &a = *p;
    a.EnBusqueda = false;
    int estado = a.Estado.load(std::memory_order_acquire);
    if (estado == ASIGNADO && a.Estado.compare_exchange_strong(estado, LIBRE, std::memory_order_acq_rel))
      estado = LIBRE;
    if (estado != LIBRE) continue;
    a.Tablero = TableroGlobal;
    a.Blancas = Blancas;
    a.Negras = Negras;
    a.Juego = TipoJuego;
    a.NumeroRaiz = NumeroMovimientosRaiz;
    for (int k = 0; k < NumeroMovimientosRaiz; k++) a.Raiz[k] = MovimientosRaiz[k];
    a.Nodos.store(0, std::memory_order_relaxed);
    a.Ocupadas.store(0, std::memory_order_relaxed);
    a.Aciertos.store(0, std::memory_order_relaxed);
    a.EnBusqueda = true;
    a.Estado.store(ASIGNADO, std::memory_order_release);
    DespertarPalabra(a.Estado);
  }
}

// Returns once no helper searches, every helper told to stop (by a new search number):
// the table, the tablebases and the options the helpers read are then the main thread's
// alone. Called before the commands that change them, never between one go and the next.
void EsperarAuxiliares() {
  LimpiarParada();
  for (auto &a : auxiliares) {
    for (;;) {
      int estado = a->Estado.load(std::memory_order_acquire);
      if (estado == ASIGNADO) {
        if (a->Estado.compare_exchange_strong(estado, LIBRE, std::memory_order_acq_rel)) break;
        continue;
      }
      if (estado != BUSCANDO) break;
      EsperarPalabra(a->Estado, BUSCANDO);
    }
  }
}

// The helpers that have taken or been given a search and not yet ended it.
int AuxiliaresBuscando() {
  int n = 0;
  for (const auto &a : auxiliares) {
    const int estado = a->Estado.load(std::memory_order_acquire);
    n += estado == ASIGNADO || estado == BUSCANDO;
  }
  return n;
}

// 1 keeps the helpers out of the searches that follow (the bench), 0 lets them in again.
void PausarAuxiliares(int pausa) { enPausa = pausa; }

// A helper's share of ComprobarTiempoCompleto, every 1024 nodes, and its check before
// each iteration: publish its counters and take the stop of its search.
void ComprobarAuxiliar() {
  Publicar();
  if (ParadaLevantada()) TipoJuego.Detener = 1;
}

// The counters published by the helpers of the current search, summed; 0 without helpers
// and between searches.
template <typename T>
static T Sumar(std::atomic<T> TipoAuxiliar::*contador) {
  T n = 0;
  for (const auto &a : auxiliares)
    if (a->EnBusqueda) n += ((*a).*contador).load(std::memory_order_relaxed);
  return n;
}
uint64_t NodosAuxiliares() { return Sumar(&TipoAuxiliar::Nodos); }
uint32_t OcupadasAuxiliares() { return Sumar(&TipoAuxiliar::Ocupadas); }
uint32_t AciertosAuxiliares() { return Sumar(&TipoAuxiliar::Aciertos); }

// Ends the counting of the search that has finished; by the main thread's per-search reset.
void VaciarContadoresAuxiliares() {
  for (auto &a : auxiliares) a->EnBusqueda = false;
}

// 1 when helper i leaves iteration depth d to the others.
int SaltarProfundidad(int i, int d) {
  const int k = (i - 1) % 20;
  return ((d + kFases[k]) / kSaltos[k]) % 2;
}
