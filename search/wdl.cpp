// Win, draw and loss odds of a score: the logistic model fitted to the engine's own games
// (tools/wdl/), and the decisive scores that need no model. Owns MostrarWdl.
#include <cmath>

#include "search/search.h"
#include "tablebases/tablebases.h"

int MostrarWdl = 0;

// The model: the side to move wins with probability 1 / (1 + exp((a - s) / b)) and loses
// with 1 / (1 + exp((a + s) / b)), s the score in centipawns; a (the score at which a win
// is as likely as not) and b (the spread) were fitted by tools/wdl/fit.py to self-play
// games in eight groups of the material on the board (both sides, in pawns; 78 at the
// start), given here at each group's mean material M_WDL and interpolated in between.
static constexpr int GRUPOS_WDL = 8;
static constexpr double M_WDL[GRUPOS_WDL] = {7.2, 15.2, 25.0, 35.3, 45.4, 55.6, 66.1, 75.8};
static constexpr double A_WDL[GRUPOS_WDL] = {575.7, 146.9, 95.8, 104.6, 86.1, 70.4, 72.5, 68.5};
static constexpr double B_WDL[GRUPOS_WDL] = {217.6, 94.2, 77.3, 106.4, 111.4, 133.0, 139.0, 164.7};

// a and b of the model at this material: linear between the groups, flat beyond them.
static void ParametrosWdl(int material, double *a, double *b) {
  if (material <= M_WDL[0]) {
    *a = A_WDL[0];
    *b = B_WDL[0];
    return;
  }
  for (int i = 1; i < GRUPOS_WDL; i++) {
    if (material <= M_WDL[i]) {
      const double f = (material - M_WDL[i - 1]) / (M_WDL[i] - M_WDL[i - 1]);
      *a = A_WDL[i - 1] + f * (A_WDL[i] - A_WDL[i - 1]);
      *b = B_WDL[i - 1] + f * (B_WDL[i] - B_WDL[i - 1]);
      return;
    }
  }
  *a = A_WDL[GRUPOS_WDL - 1];
  *b = B_WDL[GRUPOS_WDL - 1];
}

int MaterialWdl() {
  static const int valor[5] = {1, 3, 3, 5, 9};
  int total = 0;
  for (int i = 0; i < 5; i++) total += valor[i] * (Blancas.Cuenta[i] + Negras.Cuenta[i]);
  return total;
}

// The scores that are proven results rather than estimates: mates, and the Syzygy wins
// and losses found in the search (VALOR_TB - ply, above every evaluation), for either side.
int EsPuntuacionDecisiva(int puntos) {
  const int absoluto = puntos < 0 ? -puntos : puntos;
  const int tablas = absoluto >= VALOR_TB - PLY_MAXIMO - 1 && absoluto <= VALOR_TB;
  if (!EsPuntuacionMate(puntos) && !tablas) return 0;
  return puntos > 0 ? 1 : -1;
}

void ProbabilidadesLinea(int puntos, int *w, int *d, int *l) {
  // A root the Syzygy tables rank as a draw (cursed wins and blessed losses included) shows
  // their result unless the search found a mate.
  if (ValorRaizSyzygy != SIN_RAIZ_SYZYGY && ValorRaizSyzygy > -2 && ValorRaizSyzygy < 2 &&
      !EsPuntuacionMate(puntos)) {
    *w = 0;
    *d = 1000;
    *l = 0;
    return;
  }
  ProbabilidadesWdl(puntos, MaterialWdl(), w, d, l);
}

void ProbabilidadesWdl(int puntos, int material, int *w, int *d, int *l) {
  const int decisiva = EsPuntuacionDecisiva(puntos);
  if (decisiva != 0) {
    *w = decisiva > 0 ? 1000 : 0;
    *d = 0;
    *l = decisiva > 0 ? 0 : 1000;
    return;
  }
  double a, b;
  ParametrosWdl(material, &a, &b);
  // Scores past the evaluation's range add nothing and would only strain exp.
  const double s = puntos > 4000 ? 4000.0 : (puntos < -4000 ? -4000.0 : puntos);
  const double gana = 1.0 / (1.0 + std::exp((a - s) / b));
  const double pierde = 1.0 / (1.0 + std::exp((a + s) / b));
  *w = static_cast<int>(std::lround(1000.0 * gana));
  *l = static_cast<int>(std::lround(1000.0 * pierde));
  *d = 1000 - *w - *l;
}
