// The "d" command: the current board as a diagram, its FEN and its key, as engine users
// know it from other engines. Writes nothing.
#include <cstdio>

#include "board/board.h"
#include "shell/shell.h"

// Prints the board (rank 8 at the top, white pieces in capitals), the FEN with the game's
// full-move number and the position key in hexadecimal; the "d" command.
void ImprimirTablero() {
  static const char letras[] = " PNBRQK pnbrqk";
  static const char borde[] = " +---+---+---+---+---+---+---+---+";
  std::puts(borde);
  for (int fila = 0; fila < 8; fila++) {
    for (int columna = 0; columna < 8; columna++) {
      const int codigo = TableroGlobal.Casillas[fila * 8 + columna];
      std::printf(" | %c", codigo >= 0 && codigo <= ReyNegro ? letras[codigo] : '?');
    }
    std::printf(" | %d\n", 8 - fila);
    std::puts(borde);
  }
  std::puts("   a   b   c   d   e   f   g   h");
  std::puts("");
  char fen[128];
  std::printf("Fen: %s\n", EscribirFen(fen, NumeroJugada()));
  std::printf("Key: %08X\n", TableroGlobal.Clave);
  std::fflush(stdout);
}
