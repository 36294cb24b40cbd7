// Random legal positions of 3 and 4 men set up on this process's board, and the FEN of the
// board, for the Syzygy tests.
#pragma once

#include <random>
#include <string>

#include "support/game_board.h"
#include "support/random_positions.h"

// The FEN of the board set up in this process (no castling rights: the positions of these
// tests have none).
inline std::string FenTablero() {
  static const char LETRAS[16] = {'.', 'P', 'N', 'B', 'R', 'Q', 'K', '.',
                                  'p', 'n', 'b', 'r', 'q', 'k', '.', '.'};
  std::string casillas;
  for (int s = 0; s < 64; s++) casillas += LETRAS[TableroGlobal.Casillas[s] & 15];
  std::string fen = CampoTablero(casillas) + (TableroGlobal.Turno == 1 ? " w - " : " b - ");
  if (TableroGlobal.AlPaso != 0) {
    const int s = TableroGlobal.Turno == 1 ? TableroGlobal.AlPaso - 8 : TableroGlobal.AlPaso + 8;
    fen += static_cast<char>('a' + (s & 7));
    fen += static_cast<char>('0' + 8 - (s >> 3));
  } else {
    fen += "-";
  }
  return fen + " " + std::to_string(TableroGlobal.Regla50) + " 1";
}

// A random legal placement of the two kings and one or two more men (so 3 or 4 in all),
// pawns on ranks 2 to 7, the side not to move not in check; halfmove is the clock written.
inline std::string PosicionPocosHombres(std::mt19937 &rng, int halfmove = 0) {
  static const char PIEZAS[] = "QRBNPqrbnp";
  for (;;) {
    std::string casillas(64, '.');
    ReyesAzar(rng, &casillas[0]);
    const int extra = 1 + static_cast<int>(rng() % 2);
    for (int i = 0; i < extra; i++) {
      const char c = PIEZAS[rng() % 10];
      int s;
      do s = static_cast<int>(rng() % 64);
      while (casillas[s] != '.' || ((c == 'P' || c == 'p') && (s < 8 || s >= 56)));
      casillas[s] = c;
    }
    const int turno = static_cast<int>(rng() % 2);
    const std::string fen = CampoTablero(casillas) + (turno ? " w - - " : " b - - ") +
                            std::to_string(halfmove) + " 1";
    if (!PrepararPosicion(fen, 0) || Jaque(turno ? 0 : 1)) continue;
    return fen;
  }
}

