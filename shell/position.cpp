// Position set-up: "ucinewgame", the position command, move texts, the full-move number.
// Writes TableroGlobal (through the board), JugadaIlegal and TipoJuego's clock, FueraDeLibro.
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "book/book.h"
#include "eval/eval.h"
#include "search/search.h"
#include "shell/control.h"
#include "shell/movetext.h"
#include "shell/shell.h"

static const char FEN_INICIAL[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0";

// The full-move number, which the board does not keep: that of the position command's
// FEN (1 for the start position) and the side to move there, and the moves played since.
static int jugadaInicial = 1;
static int turnoInicial = 1;
static int mediasJugadas = 0;

// Full-move number of a FEN text: its sixth word, 1 when absent or below 1.
static int JugadaDeFen(const char *fen) {
  const char *p = fen;
  for (int campo = 0; campo < 5 && *p; campo++) {
    p = std::strchr(p, ' ');
    if (p == nullptr) return 1;
    p++;
  }
  const int32_t n = ConvertirEntero(p);
  return n < 1 ? 1 : n;
}

// Returns the full-move number of the current position; for the "d" command.
int NumeroJugada() { return jugadaInicial + (mediasJugadas + (turnoInicial == 0 ? 1 : 0)) / 2; }

// The start position as a position command with the startpos keyword and no moves.
static void PosicionInicial() {
  char texto[sizeof FEN_INICIAL];
  std::memcpy(texto, FEN_INICIAL, sizeof FEN_INICIAL);
  Position_Fen_Startpos(texto);
}

// Resets the game, search and clock state and sets up the start position; "ucinewgame".
void UciNewGame() {
  LibroSql.FueraDeLibro = 0;
  TableroGlobal.Turno = 1;
  TableroGlobal.Regla50 = 0;
  TableroGlobal.NumeroClaves = 0;
  A_Inicio(1);
  TipoJuego.TiempoObjetivo = 0.0f;
  TipoJuego.TiempoLimite = 0.0f;
  TipoJuego.TiempoMaximo = 0.0f;
  TipoJuego.ModoTiempo = 0;
  TipoJuego.Infinito = 0;
  TipoJuego.Inestabilidad = 0;
  TipoJuego.TiempoUsado = 0;
  TipoJuego.HoraInicio = 0;
  TipoJuego.ProfundidadMaxima = 32;
  // A new game forgets an illegal move of the last one, so its "go" is answered again.
  TipoJuego.JugadaIlegal = 0;
  PosicionInicial();
}

// Sets up the start position or a FEN and plays the listed moves; the position command.
void Position_Fen_Startpos(char *texto) {
  char palabra[256];
  // Every position command starts afresh: only its own moves can make "go" refuse, and
  // the book is asked about its own move text alone (none when it has no moves).
  TipoJuego.JugadaIlegal = 0;
  std::memset(LibroSql.Jugadas, 0, sizeof LibroSql.Jugadas);
  LimpiarPuntuacion(1);
  SplitString(texto, palabra, 256);
  if (std::strcmp(palabra, "fen") == 0) {
    // Words that would make the FEN longer than 254 characters are dropped.
    char fen[256] = {0};
    size_t largo = 0;
    for (;;) {
      SplitString(texto, palabra, 256);
      if (palabra[0] == '\0' || std::strcmp(palabra, "moves") == 0) break;
      size_t n = std::strlen(palabra);
      if (largo + n <= 253) {
        std::memcpy(fen + largo, palabra, n);
        fen[largo + n] = ' ';
        largo += n + 1;
        fen[largo] = '\0';
      }
    }
    const int jugadaFen = JugadaDeFen(fen);
    if (!CargarPosicion(fen, LibroSql.Variante)) {
      std::puts("FEN format incorrect.");
      std::fflush(stdout);
      PosicionInicial();
      return;
    }
    if (TipoJuego.Ajedrez960 == 0) LibroSql.FueraDeLibro = 1;
    jugadaInicial = jugadaFen;
  } else {
    SplitString(texto, palabra, 256);
    char fen[sizeof FEN_INICIAL];
    std::memcpy(fen, FEN_INICIAL, sizeof FEN_INICIAL);
    if (!CargarPosicion(fen, LibroSql.Variante)) {
      Salir = 1;
      return;
    }
    LibroSql.FueraDeLibro = 0;
    jugadaInicial = 1;
  }
  turnoInicial = TableroGlobal.Turno;
  mediasJugadas = 0;
  if (std::strcmp(palabra, "moves") != 0) return;
  if (texto[0] != '\0' && LibroSql.SqliteCargada == 1 && LibroSql.UsarLibro == 1) {
    const char *jugadas = texto[0] == ' ' ? texto + 1 : texto;
    ListaJugadas(jugadas, static_cast<int>(std::strlen(jugadas)));
  }
  // The list is played only as far as its moves are legal: a move played after a bad one
  // would be answered for the wrong side. Every move is tested for leaving its king in
  // check; at the first that names no move or is illegal, the rest is dropped and "go"
  // answers the null move until the next position command.
  while (texto[0] != '\0') {
    SplitString(texto, palabra, 256);
    if (palabra[0] == '\0') break;
    int hecha = 0;
    Movimiento(palabra, &hecha, 1);
    if (hecha) {
      mediasJugadas++;
      continue;
    }
    if (!TipoJuego.JugadaIlegal) {
      // Movimiento reports only a move it found; a text that names none is reported here.
      std::printf("Illegal move: %s\n", palabra);
      std::fflush(stdout);
      TipoJuego.JugadaIlegal = 1;
    }
    break;
  }
}

