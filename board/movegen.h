// Board-private: the move generator for a side to move known at compile time, for
// callers that already branch on the side (perft's loops).
#pragma once

#include "board/board.h"

// GenerarMovimientos(1, lista) for a position with white (Blanco) or black to move.
template <bool Blanco> int GenerarMovimientosBando(TipoMovimiento *lista);
