// The add operations of the move list: one move word per slot at IndiceMovimiento.
// Writes IndiceMovimiento and the Jugada field of the caller's list.
#include "board/movelist.h"

int IndiceMovimiento = 0;

// The list has at least 256 slots (every legal position fits); the bound is not tested.

// Appends an ordinary move or capture; in mode 2 only a capture. Called by the generators.
void AddMoveRey(int desde, int hasta, int modo, TipoMovimiento *lista) {
  TipoMovimiento *fin = lista + IndiceMovimiento;
  AnadirNormal(desde, hasta, modo, fin);
  IndiceMovimiento = static_cast<int>(fin - lista);
}

// Appends the four promotions (Q, R, B, N); in mode 2 only capturing ones.
void AddMoveCoronacion(int desde, int hasta, int modo, TipoMovimiento *lista) {
  TipoMovimiento *fin = lista + IndiceMovimiento;
  AnadirCoronacion(desde, hasta, modo, fin);
  IndiceMovimiento = static_cast<int>(fin - lista);
}

// Appends an en-passant capture to the empty square hasta, in every mode.
void AddMoveCapturaAlPaso(int desde, int hasta, TipoMovimiento *lista) {
  TipoMovimiento *fin = lista + IndiceMovimiento;
  AnadirAlPaso(desde, hasta, fin);
  IndiceMovimiento = static_cast<int>(fin - lista);
}

// Appends a pawn double step unless mode is 2.
void AddMovePosicionFichaAlPaso(int desde, int hasta, int modo, TipoMovimiento *lista) {
  TipoMovimiento *fin = lista + IndiceMovimiento;
  AnadirPeonDoble(desde, hasta, modo, fin);
  IndiceMovimiento = static_cast<int>(fin - lista);
}

// Appends a castling move unless mode is 2.
void AddMoveEnroque(int desde, int hasta, int modo, TipoMovimiento *lista) {
  TipoMovimiento *fin = lista + IndiceMovimiento;
  AnadirEnroque(desde, hasta, modo, fin);
  IndiceMovimiento = static_cast<int>(fin - lista);
}
