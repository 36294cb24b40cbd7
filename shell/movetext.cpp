// Move text, the castling sign rule, the move a text names and the word utilities of the
// command parser. Writes no globals (but Ply, which move generation reads), except that
// Movimiento makes the move on the board and marks an illegal one in TipoJuego.
#include "shell/movetext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "shell/control.h"

// Writes the coordinate text of a move into six bytes of the buffer and returns it.
char *MovimientoCoordenadas(int desde, int hasta, int coronacion, char *buffer) {
  buffer[0] = static_cast<char>('a' + (desde & 7));
  buffer[1] = static_cast<char>('8' - (desde >> 3));
  buffer[2] = static_cast<char>('a' + (hasta & 7));
  buffer[3] = static_cast<char>('8' - (hasta >> 3));
  char letra = 0;
  switch (coronacion) {
    case CaballoBlanco: case CaballoNegro: letra = 'n'; break;
    case AlfilBlanco:   case AlfilNegro:   letra = 'b'; break;
    case TorreBlanca:   case TorreNegra:   letra = 'r'; break;
    case DamaBlanca:    case DamaNegra:    letra = 'q'; break;
    default: break;
  }
  buffer[4] = letra;
  buffer[5] = 0;
  return buffer;
}

// Prints the coordinate text of a move, without line feed or flush.
void ImprimirMovimientoCoordenadas(int desde, int hasta, int coronacion) {
  char texto[6] = {0};
  printf("%s", MovimientoCoordenadas(desde, hasta, coronacion, texto));
}

// Writes a move for the pv and bestmove lines, with the Chess960 castling sign rule.
char *TextoJugada(int32_t jugada, char *buffer) {
  if (TipoJuego.Ajedrez960 == 1 && TipoJuego.SignoEnroque == 1 && (jugada & FlagEnroque)) {
    std::memset(buffer, 0, 6);
    std::strcpy(buffer, Origen(jugada) < Destino(jugada) ? "O-O" : "O-O-O");
    return buffer;
  }
  return MovimientoCoordenadas(Origen(jugada), Destino(jugada), Coronacion(jugada), buffer);
}

// 1 when the generated move is the one the text names; the promotion letter is read in
// either case (e7e8Q is e7e8q).
static int Coincide(int32_t jugada, const char *texto, const char *enroque) {
  char propio[6];
  MovimientoCoordenadas(Origen(jugada), Destino(jugada), Coronacion(jugada), propio);
  if (enroque) return (jugada & FlagEnroque) && std::strcmp(propio, enroque) == 0;
  if (std::strncmp(propio, texto, 4) != 0) return 0;
  char letra = texto[4] >= 'A' && texto[4] <= 'Z' ? static_cast<char>(texto[4] - 'A' + 'a') : texto[4];
  return letra == propio[4] && (letra == '\0' || texto[5] == '\0');
}

// First generated move, in generation order, that the text names; 0 when none does.
// In Chess960 "O-O" and "O-O-O" name the castling move written king square to rook square.
static int32_t BuscarJugada(const char *texto, const TipoMovimiento *lista, int n) {
  char enroque[6] = {0};
  const char *esperado = nullptr;
  if (TipoJuego.Ajedrez960 == 1) {
    int corto = std::strcmp(texto, "O-O") == 0;
    int largo = std::strcmp(texto, "O-O-O") == 0;
    if (corto || largo) {
      int blancas = TableroGlobal.Turno == 1;
      int rey = blancas ? TableroGlobal.CasillaReyBlanco : TableroGlobal.CasillaReyNegro;
      int torre = corto ? (blancas ? TableroGlobal.TorreCortaBlancas : TableroGlobal.TorreCortaNegras)
                        : (blancas ? TableroGlobal.TorreLargaBlancas : TableroGlobal.TorreLargaNegras);
      esperado = MovimientoCoordenadas(rey, torre, Ninguna, enroque);
    }
  }
  for (int i = 0; i < n; i++) {
    if (Coincide(lista[i].Jugada, texto, esperado)) return lista[i].Jugada;
  }
  return 0;
}

// Returns the generated move of the current position that the text names, or 0; every
// reader of move texts (position moves, searchmoves, the book) finds its move here.
int32_t JugadaDeTexto(const char *texto) {
  TableroGlobal.Ply = 0;
  ListaMovimientos lista;
  int n = GenerarMovimientos(1, lista);
  return n > 0 ? BuscarJugada(texto, lista, n) : 0;
}

// Moves the first space-separated word of the text into palabra; the text keeps the rest.
void SplitString(char *texto, char *palabra, int capacidad) {
  int i = 0;
  while (texto[i] == ' ') i++;
  // The counter starts at the skipped spaces, so leading blanks eat into the capacity.
  int contador = i;
  int n = 0;
  bool cortada = false;
  while (texto[i] != '\0' && texto[i] != ' ') {
    contador++;
    if (contador >= capacidad) {
      cortada = true;
      i++;  // the character at the cut is dropped
      break;
    }
    palabra[n++] = texto[i++];
  }
  palabra[n] = '\0';
  if (!cortada) {
    while (texto[i] == ' ') i++;
  }
  std::memmove(texto, texto + i, std::strlen(texto + i) + 1);
}

// Returns the offset of buscado in texto at or after inicio, or -1.
int IndexOfShift(const char *texto, const char *buscado, int inicio) {
  if (inicio < 0) inicio = 0;
  int largo = static_cast<int>(std::strlen(texto));
  int largoBuscado = static_cast<int>(std::strlen(buscado));
  if (largo < (inicio > largoBuscado ? inicio : largoBuscado)) return -1;
  const char *p = std::strstr(texto + inicio, buscado);
  return p ? static_cast<int>(p - texto) : -1;
}

// Turns backslashes into "/" and, with flag 1, ends a non-empty path with "/".
void VerificarDir(char *ruta, int flag) {
  size_t largo = std::strlen(ruta);
  for (size_t i = 0; i < largo; i++) {
    if (ruta[i] == '\\') ruta[i] = '/';
  }
  // An empty path stays empty: it is what keeps the tablebase loaders from starting.
  if (flag == 1 && largo > 0 && ruta[largo - 1] != '/') {
    ruta[largo] = '/';
    ruta[largo + 1] = '\0';
  }
}

// Returns the decimal integer that starts the text, held to 32 bits; 0 without digits.
int32_t ConvertirEntero(const char *texto) {
  long long v = std::strtoll(texto, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Makes the move the text names, setting *encontrada when it was made legally. With
// ultima 1 a move that leaves the king in check is taken back, reported and marks
// JugadaIlegal; a text that names no move changes nothing and prints nothing.
void Movimiento(const char *texto, int *encontrada, int ultima) {
  int32_t jugada = JugadaDeTexto(texto);
  if (jugada == 0) return;
  // A FEN whose side not to move is in check, or an earlier move made without the test
  // (ultima 0), lets a move take the king, which the board treats as fatal: refuse it.
  if (Capturada(jugada) == ReyBlanco || Capturada(jugada) == ReyNegro) {
    std::printf("Illegal move: %s\n", texto);
    TipoJuego.JugadaIlegal = 1;
    std::fflush(stdout);
    return;
  }
  if (HacerMovimiento(jugada, ultima) == 0) {
    DeshacerMovimiento();
    std::printf("Illegal move: %s\n", texto);
    TipoJuego.JugadaIlegal = 1;
    std::fflush(stdout);
  } else {
    *encontrada = 1;
  }
}
