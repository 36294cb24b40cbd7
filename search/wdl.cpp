// Win, draw and loss odds of a score: the logistic model fitted to the engine's own games
// (tools/wdl/), and the decisive scores that need no model. Owns MostrarWdl.
#include <cmath>

#include "search/search.h"

int MostrarWdl = 0;

// The model: the side to move wins with probability 1 / (1 + exp((a - s) / b)) and loses
// with 1 / (1 + exp((a + s) / b)), s the score in centipawns; a (the score at which a win
// is as likely as not) and b (the spread) are quadratic in t = material / 78, the material
// of both sides in pawns (78 at the start). The coefficients come from tools/wdl/fit.py.
static constexpr double A_WDL[3] = {100.0, 100.0, 0.0};
static constexpr double B_WDL[3] = {60.0, 40.0, 0.0};

int MaterialWdl() {
  static const int valor[5] = {1, 3, 3, 5, 9};
  int total = 0;
  for (int i = 0; i < 5; i++) total += valor[i] * (Blancas.Cuenta[i] + Negras.Cuenta[i]);
  return total;
}

// The scores that are proven results rather than estimates: mates for either side.
int EsPuntuacionDecisiva(int puntos) {
  if (!EsPuntuacionMate(puntos)) return 0;
  return puntos > 0 ? 1 : -1;
}

void ProbabilidadesWdl(int puntos, int material, int *w, int *d, int *l) {
  const int decisiva = EsPuntuacionDecisiva(puntos);
  if (decisiva != 0) {
    *w = decisiva > 0 ? 1000 : 0;
    *d = 0;
    *l = decisiva > 0 ? 0 : 1000;
    return;
  }
  double t = material / 78.0;
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  const double a = A_WDL[0] + A_WDL[1] * t + A_WDL[2] * t * t;
  const double b = B_WDL[0] + B_WDL[1] * t + B_WDL[2] * t * t;
  // Scores past the evaluation's range add nothing and would only strain exp.
  const double s = puntos > 4000 ? 4000.0 : (puntos < -4000 ? -4000.0 : puntos);
  const double gana = 1.0 / (1.0 + std::exp((a - s) / b));
  const double pierde = 1.0 / (1.0 + std::exp((a + s) / b));
  *w = static_cast<int>(std::lround(1000.0 * gana));
  *l = static_cast<int>(std::lround(1000.0 * pierde));
  *d = 1000 - *w - *l;
}
