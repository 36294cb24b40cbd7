// Search: score scale and draws, transposition table, history and killers, exchange
// evaluation, ordering, quiescence, principal variation search, iterative deepening, output.
#pragma once

#include <cstdint>

#include "board/board.h"

// --- Transposition table settings (tt.cpp). Megas is written by the Hash option.
struct TipoOpcionesTT {
  uint32_t Megas;             // table size in MB (option Hash)
};
extern TipoOpcionesTT TT_Opciones;

// --- Start-up, per-search reset and the driver
void Iniciar_AlphaBeta();          // lmr and lmp tables; once at start-up
void Inicializar_See();            // exchange evaluator; once at start-up
void CrearTransposicion(int megas);// (re)creates the table with megas MB
int  LimpiarTransposicion();       // empties every entry
void LiberarMemoria();             // frees the table at shutdown
void A_Inicio(int completo);       // per-search reset; 1 also clears the table
void Buscar();                     // whole search of the current position, prints bestmove
void Benchmark();                  // the "bench" command: fixed-depth searches, node signature
