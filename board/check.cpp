// Debug checks of the position: the whole board (piece counts, king squares, rights, maps
// and the key), the squares a move touched, and the assertion failure. Writes no field for
// good: Clave is recomputed and put back.
#include <cstdio>
#include <cstdlib>

#include "board/board.h"

// Prints the failed assertion and ends the program; ASSERT calls it in checked builds.
void FalloAsercion(const char *expresion, const char *archivo, int linea) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n", archivo, linea, expresion);
  std::abort();
}

// 1 when the counts of Blancas/Negras, both king squares, the maps and Clave agree with Casillas;
// asserted after set-up, around make/unmake and on entry to the search and the evaluation.
int TableroCorrecto() {
  const TipoTablero &t = TableroGlobal;
  // 1. Every square holds a code 1..13; the maps and counts are rebuilt in one pass.
  uint64_t mapas[16] = {0};
  for (int s = 0; s < 64; s++) {
    const int c = t.Casillas[s];
    if (c < PeonBlanco || c > ReyNegro) return 0;
    mapas[c] |= BitCasilla(s);
  }
  for (int c = 0; c < 16; c++)
    if (t.Mapas[c] != mapas[c]) return 0;
  for (int i = 0; i < 5; i++) {
    if (Blancas.Cuenta[i] != __builtin_popcountll(mapas[PeonBlanco + i])) return 0;
    if (Negras.Cuenta[i] != __builtin_popcountll(mapas[PeonNegro + i])) return 0;
  }
  // 2. A king present once stands where its field says.
  if (__builtin_popcountll(mapas[ReyBlanco]) == 1 && t.Casillas[t.CasillaReyBlanco] != ReyBlanco) return 0;
  if (__builtin_popcountll(mapas[ReyNegro]) == 1 && t.Casillas[t.CasillaReyNegro] != ReyNegro) return 0;
  // 3. Rights run from -1 (castled) to 4, the cap of repeated FEN letters, which holds none.
  if (t.EnroqueBlancas < -1 || t.EnroqueBlancas > 4 || t.EnroqueNegras < -1 || t.EnroqueNegras > 4) return 0;
  if (t.AlPaso < 0 || t.AlPaso > 63) return 0;
  // 4. The key. The side term toggles with every move since set-up, so either parity is
  // consistent.
  const uint32_t guardada = t.Clave;
  ObtenerKey();
  const uint32_t calculada = TableroGlobal.Clave;
  TableroGlobal.Clave = guardada;
  return guardada == calculada || guardada == (calculada ^ zobrist_Tablero[ZOBRIST_TURNO]);
}

// 1 when each square of casillas holds a code 1..13 whose map has it, the maps of the
// codes 1..13 share no square and cover the board, and a king present once stands where
// its field says: the check of the squares a move touched, cheap enough for perft's every
// leaf.
int CasillasCorrectas(uint64_t casillas) {
  const TipoTablero &t = TableroGlobal;
  uint64_t todas = 0, suma = 0;
  for (int c = PeonBlanco; c <= ReyNegro; c++) {
    todas |= t.Mapas[c];
    suma += static_cast<uint64_t>(__builtin_popcountll(t.Mapas[c]));
  }
  if (todas != ~uint64_t{0} || suma != 64) return 0;
  if (__builtin_popcountll(t.Mapas[ReyBlanco]) == 1 && t.Casillas[t.CasillaReyBlanco] != ReyBlanco) return 0;
  if (__builtin_popcountll(t.Mapas[ReyNegro]) == 1 && t.Casillas[t.CasillaReyNegro] != ReyNegro) return 0;
  for (; casillas; casillas &= casillas - 1) {
    const int s = __builtin_ctzll(casillas);
    const int c = t.Casillas[s];
    if (c < PeonBlanco || c > ReyNegro || !((t.Mapas[c] >> s) & 1)) return 0;
  }
  return 1;
}
