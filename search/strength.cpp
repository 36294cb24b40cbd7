// Play at a chosen rating: the node budget of a limited search and the choice among its
// root lines. Owns EloLimitado and SemillaFuerza.
#include <cmath>

#include "search/search.h"

int EloLimitado = 0;
// A fixed start: a session's choices follow from its commands, so they can be replayed.
uint64_t SemillaFuerza = 0x9E3779B97F4A7C15ULL;

// The node budget is NODOS_MINIMO at ELO_MINIMO and doubles every ELO_POR_DOBLE points.
static constexpr double NODOS_MINIMO = 4790.0;
static constexpr double ELO_POR_DOBLE = 125.0;
// The choice among the root lines is a draw weighted by exp(-loss / T), the loss being the
// line's score below the best one; T falls linearly from TEMPERATURA_MINIMO_ELO centipawns
// at ELO_MINIMO to 0 at ELO_MAXIMO, where the best line is always played.
static constexpr double TEMPERATURA_MINIMO_ELO = 12.0;

int LineasBusqueda(int pedidas) {
  return EloLimitado != 0 && pedidas < LINEAS_FUERZA ? LINEAS_FUERZA : pedidas;
}

uint64_t PresupuestoFuerza() {
  if (EloLimitado == 0) return 0;
  return static_cast<uint64_t>(
      std::llround(NODOS_MINIMO * std::exp2((EloLimitado - ELO_MINIMO) / ELO_POR_DOBLE)));
}

int FuerzaAgotada(uint64_t nodos) {
  const uint64_t presupuesto = PresupuestoFuerza();
  return presupuesto != 0 && nodos >= presupuesto ? 1 : 0;
}

double TemperaturaFuerza() {
  if (EloLimitado == 0) return 0.0;
  return TEMPERATURA_MINIMO_ELO * (ELO_MAXIMO - EloLimitado) / (ELO_MAXIMO - ELO_MINIMO);
}

// The next number of the generator (xorshift64*); its state is never 0.
static uint64_t Aleatorio() {
  SemillaFuerza ^= SemillaFuerza >> 12;
  SemillaFuerza ^= SemillaFuerza << 25;
  SemillaFuerza ^= SemillaFuerza >> 27;
  return SemillaFuerza * 0x2545F4914F6CDD1DULL;
}

int ElegirLineaFuerza(const int *puntos, int n) {
  const double t = TemperaturaFuerza();
  if (n <= 1 || t <= 0.0) return 0;
  double peso[MAX_LINEAS_PV];
  double total = 0.0;
  for (int i = 0; i < n; i++) {
    peso[i] = std::exp(static_cast<double>(puntos[i] - puntos[0]) / t);
    total += peso[i];
  }
  // A uniform number in [0, total), from the top 53 bits.
  double x = static_cast<double>(Aleatorio() >> 11) / 9007199254740992.0 * total;
  for (int i = 0; i < n; i++) {
    if (x < peso[i]) return i;
    x -= peso[i];
  }
  return n - 1;
}
