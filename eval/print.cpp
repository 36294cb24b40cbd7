// The "eval" command: the term groups of the current position per side, the phase,
// the complexity correction and the final score. Writes only the evaluation's fields.
#include "eval/eval.h"

#include <cstdarg>
#include <cstdio>

// Prints one formatted line and flushes it.
static void Linea(const char *formato, ...) {
  va_list args;
  va_start(args, formato);
  vprintf(formato, args);
  va_end(args);
  putchar('\n');
  fflush(stdout);
}

// One row: white pair, black pair, and white minus black.
static void Fila(const char *nombre, const Puntuacion &blanca, const Puntuacion &negra) {
  Linea("%-22s %6d %6d   %6d %6d   %6d %6d", nombre, blanca.Medio, blanca.Final,
        negra.Medio, negra.Final, blanca.Medio - negra.Medio, blanca.Final - negra.Final);
}

// Prints the evaluation table of the current position; its final line is Evaluar().
void ImprimirEvaluacion() {
  TipoDesglose d[2];
  TipoResumen r;
  EvaluarDesglose(d, &r);

  Linea("%-22s %13s   %13s   %13s", "Term", "White", "Black", "White-Black");
  Linea("%-22s %6s %6s   %6s %6s   %6s %6s", "", "mg", "eg", "mg", "eg", "mg", "eg");
  Fila("Material and squares", d[1].Material, d[0].Material);
  Fila("Pawns", d[1].Peones, d[0].Peones);
  Fila("Mobility and placement", d[1].Piezas, d[0].Piezas);
  Fila("King safety", d[1].Rey, d[0].Rey);
  Fila("Bishop pair", d[1].Pareja, d[0].Pareja);
  Fila("Total", Blancas.Puntos, Negras.Puntos);
  Linea("Phase: %d of 24", r.Fase);
  Linea("Complexity: end game %d -> %d", r.Diferencia.Final, r.Corregida.Final);
  if (r.Tablas) {
    Linea("Drawn by material: score 0, no tempo");
    Linea("Final score (white's view): 0");
    Linea("Final score (side to move): 0");
    return;
  }
  Linea("Tapered (white's view, no tempo): %d", r.Afilado);
  const int blanca = TableroGlobal.Turno ? r.Puntos : -r.Puntos;
  Linea("Final score (white's view): %d", blanca);
  Linea("Final score (side to move): %d (%s to move, tempo %d included)", r.Puntos,
        TableroGlobal.Turno ? "white" : "black", Tempo);
}
