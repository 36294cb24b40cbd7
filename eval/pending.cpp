// Placeholders for evaluation entry points that other folders call before it lands.
// Each is removed as its real definition is written; the file goes with the last one.
#include "eval/eval.h"

#include <cstring>

void CargarEvaluacion() {}
int  Evaluar() { return 0; }
int  EvaluarTablas() { return 0; }
void LimpiarPuntuacion(int borrarPiezas) {
  if (borrarPiezas) {
    std::memset(Blancas.Cuenta, 0, sizeof Blancas.Cuenta);
    std::memset(Negras.Cuenta, 0, sizeof Negras.Cuenta);
  }
}
void ImprimirEvaluacion() {}
