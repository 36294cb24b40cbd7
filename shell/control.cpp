// The search control record, the quit flag, the clock, the time budgets and the check
// the search makes at every node. Owns Salir, CodigoSalida, TipoJuego and TiempoPonderado.
#include "shell/control.h"

#include <sys/time.h>

#include "search/search.h"

std::atomic<int> Salir{0};
int CodigoSalida = 0;
POR_HILO TipoControl TipoJuego;
uint32_t TiempoPonderado = 0;

// Returns the wall-clock time in milliseconds, wrapping at 32 bits.
uint32_t ObtenerTiempo() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return static_cast<uint32_t>(tv.tv_sec) * 1000u + static_cast<uint32_t>(tv.tv_usec / 1000);
}

// Returns the milliseconds since HoraInicio.
uint32_t TiempoTrascurrido(TipoControl *juego) {
  return ObtenerTiempo() - juego->HoraInicio;
}

// Share of the clock left after the margin that no budget passes, so that a move never
// spends more than half of what it has and the reserve grows with the increment.
constexpr double PARTE_RELOJ = 0.5;
// Longer horizons count as this many moves: a huge movestogo still gives a budget.
constexpr int MOVESTOGO_MAXIMO = 50;

// The smaller of a budget (first rounded to float) and the cap.
static float MenorPresupuesto(double presupuesto, float tope) {
  float valor = static_cast<float>(presupuesto);
  return valor < tope ? valor : tope;
}

// Sets the three clock-mode budgets from the side's time and increment; called by "go".
// movestogo 0 (or less) means none was given.
void TiempoInicio(TipoControl *juego, int movestogo, int tiempo, int incremento) {
  juego->Inestabilidad = 0;
  int32_t restante = tiempo - juego->MargenTiempo;
  // A clock already below the margin keeps its negative budgets: one iteration, then stop.
  const float tope = restante > 0 ? static_cast<float>(PARTE_RELOJ * restante) : static_cast<float>(restante);
  if (movestogo > MOVESTOGO_MAXIMO) movestogo = MOVESTOGO_MAXIMO;
  if (movestogo > 0) {
    int32_t porJugada = restante / movestogo;
    juego->TiempoObjetivo = MenorPresupuesto(incremento + 0.67 * porJugada, tope);
    juego->TiempoLimite = MenorPresupuesto(static_cast<double>(porJugada) + incremento, tope);
    juego->TiempoMaximo = MenorPresupuesto(incremento + 2.0 * porJugada, tope);
  } else {
    double s = restante + 25.0 * incremento;
    juego->TiempoObjetivo = MenorPresupuesto(0.9 * s / 50, tope);
    juego->TiempoLimite = MenorPresupuesto(2 * s / 50, tope);
    juego->TiempoMaximo = MenorPresupuesto(3 * s / 50, tope);
  }
}

// 1 when no further iteration should start; called after each finished iteration.
int TiempoActualizar(TipoControl *juego, int puntos, int puntosPrevios,
                     int32_t mejor, int32_t mejorPrevia, int profundidad) {
  if (juego->ModoTiempo != 1 || profundidad <= 3) return 0;
  // 1. A falling or rising score buys time; the growth stays in TiempoObjetivo.
  float objetivo = juego->TiempoObjetivo;
  const bool crecer[5] = {puntos + 10 < puntosPrevios, puntos + 20 < puntosPrevios,
                          puntos + 40 < puntosPrevios, puntosPrevios + 15 < puntos,
                          puntosPrevios + 30 < puntos};
  for (bool c : crecer) {
    if (c) {
      objetivo = static_cast<float>(objetivo * 1.05);
      juego->TiempoObjetivo = objetivo;
    }
  }
  // 2. A changed best move stretches the target; the stretch decays while it holds.
  double factor;
  if (mejor == mejorPrevia) {
    juego->Inestabilidad = juego->Inestabilidad > 0 ? juego->Inestabilidad - 1 : 0;
    factor = 1 + 0.185 * juego->Inestabilidad;
  } else {
    juego->Inestabilidad = 5;
    factor = 1.925;
  }
  float tope = static_cast<float>(factor * objetivo);
  float limite = juego->TiempoLimite < tope ? juego->TiempoLimite : tope;
  return static_cast<double>(TiempoTrascurrido(juego)) > limite ? 1 : 0;
}

// 1 once the hard limit has passed; never in the first iteration.
int TerminarTiempoLimite(TipoControl *juego) {
  return juego->ModoTiempo > 0 && juego->Profundidad > 1 &&
         static_cast<double>(TiempoTrascurrido(juego)) >= juego->TiempoMaximo;
}

// The clock, node-limit and input checks of ComprobarTiempo (control.h), which calls it
// only when Nodos is a multiple of 1024, so gettimeofday and select stay off the
// ordinary nodes.
// A helper thread only publishes its counters and takes the stop of its search.
void ComprobarTiempoCompleto() {
  if (HiloAuxiliar != 0) {
    ComprobarAuxiliar();
    return;
  }
  // The main thread raises its own stops but for a helper's internal error.
  if (ParadaLevantada()) TipoJuego.Detener = 1;
  if (TerminarTiempoLimite(&TipoJuego)) LevantarParada(PARADA_LIMITE);
  // A node limit, like the clock, lets the first iteration complete; it counts the
  // nodes of every thread.
  if (LimiteNodos != 0 && TipoJuego.Profundidad > 1 &&
      TipoJuego.Nodos + NodosAuxiliares() >= LimiteNodos)
    LevantarParada(PARADA_LIMITE);
  // The depth bound is checked here too, not only before an iteration: "ponderhit" can
  // lower it below the iteration in progress (always past the first), which then ends.
  if (TipoJuego.Profundidad > 1 && TipoJuego.Profundidad >= TipoJuego.ProfundidadMaxima)
    LevantarParada(PARADA_LIMITE);
  if (EntradaPausada || !EntradaStdIn()) return;
  LeerEntradaBusqueda();
}

