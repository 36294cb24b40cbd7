// Square maps of the position: one 64-bit map per piece code, rebuilt from Casillas.
// Writes TableroGlobal.Mapas.
#include <cstring>

#include "board/board.h"

// Sets every map from Casillas; a code outside 1..13 (never stored by set-up) is left out.
void SincronizarMapas() {
  TipoTablero &t = TableroGlobal;
  std::memset(t.Mapas, 0, sizeof t.Mapas);
  for (int s = 0; s < 64; s++) {
    const int c = t.Casillas[s];
    if (c >= PeonBlanco && c <= ReyNegro) t.Mapas[c] |= BitCasilla(s);
  }
}
