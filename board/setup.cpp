// Position set-up from a FEN, and the test of whether perft and the search can walk the
// position. Writes TableroGlobal and the counts of Blancas/Negras.
#include <cstring>

#include "board/board.h"

// Sets up the FEN's position completely; called by the position command, the bench and
// the tools, with the evaluation's reset beside it. Returns 1 when the FEN was read.
int CargarPosicion(char *fen, char *variante) {
  TipoTablero &t = TableroGlobal;
  // A diagonal step keeps the square colour, an orthogonal step or a knight jump changes
  // it; a step that wraps round the board edge breaks that rule.
  for (int s = 0; s < 64; s++) t.ColorCasilla[s] = ((s >> 3) + (s & 7)) % 2 == 0 ? 1 : 0;
  std::memset(Blancas.Cuenta, 0, sizeof Blancas.Cuenta);
  std::memset(Negras.Cuenta, 0, sizeof Negras.Cuenta);
  std::memset(t.HistorialClaves, 0, sizeof t.HistorialClaves);
  t.Regla50 = 0;
  t.NumeroClaves = 0;
  t.Ply = 0;
  if (!CargarFen(fen, variante)) return 0;
  ObtenerKey();
  return 1;
}

// Returns why the current position cannot be walked, or null; asked before "go" and
// perft. A king of the side not to move in check, or a second king of one colour, lets
// a move capture a king, which the board treats as fatal (Salir). Missing kings are
// walked: every check test then looks at the square the king field holds.
const char *PosicionNoBuscable() {
  int reyes[2] = {0, 0};
  for (int s = 0; s < 64; s++) {
    reyes[1] += TableroGlobal.Casillas[s] == ReyBlanco;
    reyes[0] += TableroGlobal.Casillas[s] == ReyNegro;
  }
  if (reyes[0] > 1 || reyes[1] > 1) return "Illegal position: more than one king of a colour.";
  const int otro = TableroGlobal.Turno == 1 ? 0 : 1;
  if (reyes[otro] == 1 && Jaque(otro)) return "Illegal position: the side not to move is in check.";
  return nullptr;
}
