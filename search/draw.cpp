// The mate-score test, the draw test (fifty-move rule, repetition, material) and the
// scores of Syzygy results.
// Writes no globals.
#include "eval/eval.h"
#include "search/search.h"

// Returns 1 for a mate score: beyond LIMITE_MATE but not the bare bound +-VALOR_MATE.
int EsPuntuacionMate(int puntos) {
  if (puntos > LIMITE_MATE && puntos != VALOR_MATE) return 1;
  if (puntos < -LIMITE_MATE && puntos != -VALOR_MATE) return 1;
  return 0;
}

// Returns 1 when the position is drawn by the fifty-move rule or by repetition; otherwise
// 0 when saltarMaterial is set, else the material-draw verdict of EvaluarTablas.
int EsTablaRepeticion(int saltarMaterial) {
  const TipoTablero &t = TableroGlobal;
  if (t.Regla50 > 99) return 1;

  // HistorialClaves[n - 1] is the position before the last move, so n - 2, n - 4, ...
  // are the earlier positions with this side to move; n - Ply is the search root.
  // Only the last Regla50 positions can repeat (a capture or pawn move lies between).
  const int n = t.NumeroClaves;
  const int limite = n - t.Regla50;
  const int raiz = n - t.Ply;
  // NumeroClaves never passes MAX_CLAVES (the make keeps the newest half when the array
  // is full), so n - 2 is a stored key.
  int visto = 0;
  for (int i = n - 2; i >= 0 && i >= limite; i -= 2) {
    if (t.HistorialClaves[i] != t.Clave) continue;
    if (i > raiz) return 1;   // repeated inside the search tree: draw at once
    if (visto) return 1;      // third occurrence counting the current one
    visto = 1;
  }
  return saltarMaterial ? 0 : EvaluarTablas();
}

// Returns the score of a Syzygy result (+2 win, +1 cursed win, 0 draw, -1 blessed loss,
// -2 loss) at this ply and writes its bound for the table: a win is a lower bound (a mate
// may still be found), a loss an upper bound, the rest exact.
int PuntuacionSyzygy(int valor, int ply, int *cota) {
  if (valor >= 2) {
    *cota = COTA_INFERIOR;
    return VALOR_TB - ply;
  }
  if (valor <= -2) {
    *cota = COTA_SUPERIOR;
    return ply - VALOR_TB;
  }
  *cota = COTA_EXACTA;
  return valor == 0 ? PuntuacionTablas() : 2 * valor;
}
