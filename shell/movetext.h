// Move text and word utilities shared by every folder; no state.
#pragma once

#include <cstdint>

// Writes six bytes: from, to, optional lower-case promotion letter, zero fill. Returns buffer.
char *MovimientoCoordenadas(int desde, int hasta, int coronacion, char *buffer);
// Prints the coordinate text without line feed or flush.
void ImprimirMovimientoCoordenadas(int desde, int hasta, int coronacion);
// Text of a move for pv/bestmove lines: "O-O"/"O-O-O" for castling when
// UCI_Chess960 and the castling sign are both on, coordinates otherwise (>= 6 bytes).
char *TextoJugada(int32_t jugada, char *buffer);
// The generated move of the current position that the text names, or 0: coordinates
// (promotion letter in either case), in Chess960 also "O-O" and "O-O-O". Sets Ply to 0.
int32_t JugadaDeTexto(const char *texto);
// Makes the move the text names (position command, book check); sets *encontrada when
// it was made legally. An illegal one is taken back, reported and marks JugadaIlegal.
void Movimiento(const char *texto, int *encontrada, int ultima);
// Moves the first space-separated word of texto into palabra (capacity bytes).
void SplitString(char *texto, char *palabra, int capacidad);
// Offset of buscado in texto at or after inicio, or -1.
int IndexOfShift(const char *texto, const char *buscado, int inicio);
// Backslashes to "/", and with flag 1 a final "/" (an empty path stays empty).
void VerificarDir(char *ruta, int flag);
// Decimal integer at the start of texto (leading blanks and a sign allowed, text after
// the digits ignored, no digits = 0), held to the 32-bit signed range.
int32_t ConvertirEntero(const char *texto);
// Exchange value of a piece code: 100, 325, 325, 500, 1000, 10000; 0 otherwise
// (inline: the exchange evaluation and the move loops read it for every capture).
inline int ValorPieza(int codigo) {
  static constexpr int valores[14] = {0, 100, 325, 325, 500, 1000, 10000,
                                      0, 100, 325, 325, 500, 1000, 10000};
  return (codigo >= 0 && codigo < 14) ? valores[codigo] : 0;
}
