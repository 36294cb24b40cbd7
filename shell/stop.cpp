// The stop of a search, shared by every search thread, and the hold of a search that
// ended by itself. Owns the stop word, RetenerMejorJugada and BusquedaEnEspera; writes
// TipoJuego.Detener and TipoJuego.Busqueda.
#include <atomic>
#include <cstdint>

#include "shell/control.h"

int RetenerMejorJugada = 0;
int BusquedaEnEspera = 0;

namespace {

// Bits 3 and up: the number of the current search; bits 0..2: the reason it was stopped,
// PARADA_NINGUNA while it runs. Only the main thread moves the number on, so a helper
// still busy with an earlier search sees another number and stops, whatever the new
// search does with its own reason.
constexpr int BITS_MOTIVO = 3;
constexpr uint32_t MASCARA_MOTIVO = (1u << BITS_MOTIVO) - 1;
std::atomic<uint32_t> palabra{0};

uint32_t Libre(uint32_t busqueda) { return busqueda << BITS_MOTIVO; }

}  // namespace

// Gives the next search a number of its own and clears the caller's copy; called by the
// main thread when a search starts, by the reset after it and before a command that
// changes what the helpers read. Every helper still searching then stops.
void LimpiarParada() {
  // The number wraps within its bits, so that it always reads back as it was stored.
  const uint32_t numero =
      ((palabra.load(std::memory_order_relaxed) >> BITS_MOTIVO) + 1) & (UINT32_MAX >> BITS_MOTIVO);
  palabra.store(Libre(numero), std::memory_order_relaxed);
  TipoJuego.Busqueda = numero;
  TipoJuego.Detener = 0;
}

// Stops the caller's search: its own copy at once, the other threads at their next check.
// The first reason raised for a search stays; a helper on an earlier search changes nothing.
void LevantarParada(int motivo) {
  TipoJuego.Detener = 1;
  uint32_t libre = Libre(TipoJuego.Busqueda);
  palabra.compare_exchange_strong(libre, libre | static_cast<uint32_t>(motivo), std::memory_order_relaxed);
}

// Returns 1 once the caller's search was stopped by any thread, or a later search began.
int ParadaLevantada() {
  return palabra.load(std::memory_order_relaxed) != Libre(TipoJuego.Busqueda);
}

// Returns the reason the caller's search was stopped: PARADA_NINGUNA while it runs, and
// PARADA_FIN once the main thread has moved on to another search.
int MotivoParada() {
  const uint32_t p = palabra.load(std::memory_order_relaxed);
  if ((p >> BITS_MOTIVO) != TipoJuego.Busqueda) return PARADA_FIN;
  return static_cast<int>(p & MASCARA_MOTIVO);
}

// Called by the main thread once its search and the helpers' are stopped: a held search
// (infinite, ponder) that ended by itself, on a repeated mate score, the depth bound or a
// root without moves, keeps its result until "stop" or "quit" (or a "ponderhit" that ends
// the hold). A search stopped from outside, or a program about to end, answers at once.
void RetenerResultado() {
  if (!RetenerMejorJugada || MotivoParada() != PARADA_FIN || Salir != 0) return;
  TipoJuego.Detener = 0;
  BusquedaEnEspera = 1;
  EsperarDetener();
  BusquedaEnEspera = 0;
}
