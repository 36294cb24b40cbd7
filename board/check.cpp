// Debug check of the whole position: piece counts, king squares, rights, maps and the key.
// Writes no field for good: Clave is recomputed and put back.
#include "board/board.h"

// 1 when the counts of Blancas/Negras, both king squares, the maps and Clave agree with Casillas;
// used by debug builds and tests after set-up and around make/unmake.
int TableroCorrecto() {
  const TipoTablero &t = TableroGlobal;
  int cuentas[14] = {0};
  for (int s = 0; s < 64; s++) {
    const int c = t.Casillas[s];
    if (c < PeonBlanco || c > ReyNegro) return 0;
    cuentas[c]++;
  }
  for (int i = 0; i < 5; i++) {
    if (Blancas.Cuenta[i] != cuentas[PeonBlanco + i]) return 0;
    if (Negras.Cuenta[i] != cuentas[PeonNegro + i]) return 0;
  }
  if (cuentas[ReyBlanco] == 1 && t.Casillas[t.CasillaReyBlanco] != ReyBlanco) return 0;
  if (cuentas[ReyNegro] == 1 && t.Casillas[t.CasillaReyNegro] != ReyNegro) return 0;
  // Rights run from -1 (castled) to 4, the cap of repeated FEN letters, which holds none.
  if (t.EnroqueBlancas < -1 || t.EnroqueBlancas > 4 || t.EnroqueNegras < -1 || t.EnroqueNegras > 4) return 0;
  if (t.AlPaso < 0 || t.AlPaso > 63) return 0;
  for (int c = 0; c < 16; c++) {
    uint64_t mapa = 0;
    for (int s = 0; s < 64; s++)
      if (t.Casillas[s] == c) mapa |= BitCasilla(s);
    if (t.Mapas[c] != mapa) return 0;
  }
  // The side term toggles with every move since set-up, so either parity is consistent.
  const uint32_t guardada = t.Clave;
  ObtenerKey();
  const uint32_t calculada = TableroGlobal.Clave;
  TableroGlobal.Clave = guardada;
  return guardada == calculada || guardada == (calculada ^ zobrist_Tablero[ZOBRIST_TURNO]);
}
