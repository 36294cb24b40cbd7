// The helper threads of the search and their pool, started by the Threads option.
// Owns HiloAuxiliar and the helpers' published counters; writes the helpers' own records.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "search/search.h"
#include "tablebases/tablebases.h"

POR_HILO int HiloAuxiliar = 0;
int HilosSimularFallo = 0;

namespace {

// One helper and the counters it publishes for the main thread's info lines and limits.
struct TipoAuxiliar {
  std::thread Hilo;
  std::atomic<uint64_t> Nodos{0};
  std::atomic<uint32_t> Ocupadas{0};
  std::atomic<uint32_t> Aciertos{0};
};

// The pool. It is never destroyed: a program that ends without CrearHilos(1) (a test
// process) must not run the destructors of joinable threads or of a condition variable
// that helpers wait on.
struct TipoPool {
  std::vector<std::unique_ptr<TipoAuxiliar>> auxiliares;  // written by the main thread only
  std::mutex cerrojo;                  // guards the fields below down to the root records
  std::condition_variable aviso;       // helpers wait on it for a search or the end
  std::condition_variable terminados;  // the main thread waits on it for the helpers
  uint64_t numeroBusqueda = 0;         // grows by one for every search the helpers run
  int activos = 0;                     // helpers still in the current search
  bool salirHilos = false;
  // The root the helpers copy; written under cerrojo before numeroBusqueda grows.
  TipoTablero tableroRaiz;
  TipoBando blancasRaiz, negrasRaiz;
  TipoControl juegoRaiz;
};
TipoPool &pool = *new TipoPool;
auto &auxiliares = pool.auxiliares;

std::atomic<int> detenerAuxiliares{0};  // 1: every helper ends its search
int enPausa = 0;                        // 1 while the bench runs: no helper starts
POR_HILO TipoAuxiliar *propio = nullptr;

// Depths a helper leaves out, so that the helpers spread over the next iterations
// ahead of the main thread: helper i skips blocks of kSaltos[k] depths, shifted by
// kFases[k], with k = (i - 1) mod 20.
constexpr int kSaltos[20] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr int kFases[20] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7};

void Publicar() {
  propio->Nodos.store(TipoJuego.Nodos, std::memory_order_relaxed);
  propio->Ocupadas.store(TT_Ocupadas, std::memory_order_relaxed);
  propio->Aciertos.store(AciertosTablas, std::memory_order_relaxed);
}

// A helper's life: wait for a search, copy the root, search it, report, until the end.
// vista is the number of the last search when the helper was made: it waits for the next.
void Bucle(int indice, TipoAuxiliar *a, uint64_t vista) {
  HiloAuxiliar = indice;
  propio = a;
  std::unique_lock<std::mutex> l(pool.cerrojo);
  for (;;) {
    pool.aviso.wait(l, [&] { return pool.salirHilos || pool.numeroBusqueda != vista; });
    if (pool.salirHilos) return;
    vista = pool.numeroBusqueda;
    TableroGlobal = pool.tableroRaiz;
    Blancas = pool.blancasRaiz;
    Negras = pool.negrasRaiz;
    TipoJuego = pool.juegoRaiz;
    l.unlock();
    ReiniciarHilo();
    BuscarAuxiliar();
    Publicar();
    ReiniciarHilo();
    l.lock();
    if (--pool.activos == 0) pool.terminados.notify_all();
  }
}

// Ends and joins every helper; they are all idle between searches.
void TerminarAuxiliares() {
  {
    std::lock_guard<std::mutex> g(pool.cerrojo);
    pool.salirHilos = true;
  }
  pool.aviso.notify_all();
  for (auto &a : auxiliares) a->Hilo.join();
  auxiliares.clear();
  pool.salirHilos = false;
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
  for (int i = 1; i < n; i++) {
    auxiliares.push_back(std::make_unique<TipoAuxiliar>());
    TipoAuxiliar *a = auxiliares.back().get();
    try {
      if (HilosSimularFallo > 0 && i >= HilosSimularFallo)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      a->Hilo = std::thread(Bucle, i, a, pool.numeroBusqueda);
    } catch (const std::system_error &) {
      auxiliares.pop_back();
      break;
    }
  }
}

// Returns the number of search threads, the main thread included.
int NumeroHilos() { return static_cast<int>(auxiliares.size()) + 1; }

// Called by the main thread at the start of a search: every helper starts on a copy of
// the current position and control record. Does nothing without helpers or in the bench.
void ArrancarAuxiliares() {
  if (auxiliares.empty() || enPausa) return;
  {
    std::lock_guard<std::mutex> g(pool.cerrojo);
    pool.tableroRaiz = TableroGlobal;
    pool.blancasRaiz = Blancas;
    pool.negrasRaiz = Negras;
    pool.juegoRaiz = TipoJuego;
    detenerAuxiliares.store(0, std::memory_order_relaxed);
    pool.activos = static_cast<int>(auxiliares.size());
    pool.numeroBusqueda++;
  }
  pool.aviso.notify_all();
}

// Called by the main thread when its search ends: every helper stops within 1024 nodes.
void DetenerAuxiliares() { detenerAuxiliares.store(1, std::memory_order_relaxed); }

// Called by the main thread after its search: returns once every helper has stopped, so
// that the table and the root records are the main thread's again.
void PararAuxiliares() {
  if (auxiliares.empty()) return;
  DetenerAuxiliares();
  std::unique_lock<std::mutex> l(pool.cerrojo);
  pool.terminados.wait(l, [] { return pool.activos == 0; });
}

// The helpers that have not yet ended the current search; 0 between searches.
int AuxiliaresBuscando() {
  std::lock_guard<std::mutex> g(pool.cerrojo);
  return pool.activos;
}

// 1 keeps the helpers out of the searches that follow (the bench), 0 lets them in again.
void PausarAuxiliares(int pausa) { enPausa = pausa; }

// A helper's share of ComprobarTiempoCompleto, every 1024 nodes: publish its counters
// and take the main thread's stop.
void ComprobarAuxiliar() {
  Publicar();
  if (detenerAuxiliares.load(std::memory_order_relaxed)) TipoJuego.Detener = 1;
}

// The helpers' published counters of the current search, summed; 0 without helpers.
template <typename T>
static T Sumar(std::atomic<T> TipoAuxiliar::*contador) {
  T n = 0;
  for (const auto &a : auxiliares) n += ((*a).*contador).load(std::memory_order_relaxed);
  return n;
}
uint64_t NodosAuxiliares() { return Sumar(&TipoAuxiliar::Nodos); }
uint32_t OcupadasAuxiliares() { return Sumar(&TipoAuxiliar::Ocupadas); }
uint32_t AciertosAuxiliares() { return Sumar(&TipoAuxiliar::Aciertos); }

// Clears the published counters; by the main thread's per-search reset, helpers idle.
void VaciarContadoresAuxiliares() {
  for (auto &a : auxiliares) {
    a->Nodos.store(0, std::memory_order_relaxed);
    a->Ocupadas.store(0, std::memory_order_relaxed);
    a->Aciertos.store(0, std::memory_order_relaxed);
  }
}

// 1 when helper i leaves iteration depth d to the others.
int SaltarProfundidad(int i, int d) {
  const int k = (i - 1) % 20;
  return ((d + kFases[k]) / kSaltos[k]) % 2;
}
