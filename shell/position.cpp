// Position set-up: "ucinewgame", the position command and matching move texts. Writes
// TableroGlobal (through the board), JugadaIlegal and the clock of TipoJuego, FueraDeLibro.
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
  TipoJuego.Detener = 0;
  TipoJuego.ProfundidadMaxima = 32;
  // A new game forgets an illegal move of the last one, so its "go" is answered again.
  TipoJuego.JugadaIlegal = 0;
  PosicionInicial();
}

// Sets up the start position or a FEN and plays the listed moves; the position command.
void Position_Fen_Startpos(char *texto) {
  char palabra[256];
  // Every position command starts afresh: only its own last move can make "go" refuse.
  TipoJuego.JugadaIlegal = 0;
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
    if (!CargarPosicion(fen, LibroSql.Variante)) {
      std::puts("FEN format incorrect.");
      std::fflush(stdout);
      PosicionInicial();
      return;
    }
    if (TipoJuego.Ajedrez960 == 0) LibroSql.FueraDeLibro = 1;
  } else {
    SplitString(texto, palabra, 256);
    char fen[sizeof FEN_INICIAL];
    std::memcpy(fen, FEN_INICIAL, sizeof FEN_INICIAL);
    if (!CargarPosicion(fen, LibroSql.Variante)) {
      Salir = 1;
      return;
    }
    LibroSql.FueraDeLibro = 0;
  }
  if (std::strcmp(palabra, "moves") != 0) return;
  if (texto[0] != '\0' && LibroSql.SqliteCargada == 1 && LibroSql.UsarLibro == 1) {
    const char *jugadas = texto[0] == ' ' ? texto + 1 : texto;
    ListaJugadas(jugadas, static_cast<int>(std::strlen(jugadas)));
  }
  int encontrada = 0;
  while (texto[0] != '\0') {
    SplitString(texto, palabra, 256);
    if (palabra[0] == '\0') break;
    Movimiento(palabra, &encontrada, texto[0] == '\0' ? 1 : 0);
    encontrada = 0;
  }
}

// 1 when the generated move is the one the text names.
static int Coincide(int32_t jugada, const char *texto, const char *enroque) {
  char propio[6];
  MovimientoCoordenadas(Origen(jugada), Destino(jugada), Coronacion(jugada), propio);
  if (enroque) return (jugada & FlagEnroque) && std::strcmp(propio, enroque) == 0;
  return std::strcmp(propio, texto) == 0;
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

// Returns the generated move of the current position that the text names, or 0.
int32_t JugadaDeTexto(const char *texto) {
  TableroGlobal.Ply = 0;
  ListaMovimientos lista;
  int n = GenerarMovimientos(1, lista);
  return n > 0 ? BuscarJugada(texto, lista, n) : 0;
}

// Makes the move the text names, setting *encontrada when it was made legally; a last
// move that leaves the king in check is reported and marks JugadaIlegal.
void Movimiento(const char *texto, int *encontrada, int ultima) {
  int32_t jugada = JugadaDeTexto(texto);
  if (jugada == 0) return;
  // After an earlier move that left its king in check (only the last one is tested), the
  // king could be taken, which the board treats as fatal: refuse that move instead.
  if (Capturada(jugada) == ReyBlanco || Capturada(jugada) == ReyNegro) {
    std::printf("Illegal move: %s\n", texto);
    std::fflush(stdout);
    return;
  }
  if (HacerMovimiento(jugada, ultima) == 0) {
    std::printf("Illegal move: %s\n", texto);
    TipoJuego.JugadaIlegal = 1;
    std::fflush(stdout);
  } else {
    *encontrada = 1;
  }
}
