// Evaluation: the static score of the position for the side to move.
#pragma once

#include "board/board.h"

void CargarEvaluacion();           // builds the piece-square lookup; once at start-up
int  Evaluar();                    // static score for the side to move, tempo included
int  EvaluarTablas();              // 1 when the material left cannot win for either side
void LimpiarPuntuacion(int borrarPiezas);  // clears the working fields (and counts)
void ImprimirEvaluacion();         // the "eval" command: term table of the current position
