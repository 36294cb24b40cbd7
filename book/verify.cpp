// The "book" command: every line of the book table in use replayed on the engine's own
// board. Writes the board (through position set-up), JugadaLibro, FueraDeLibro and Salir.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/board.h"
#include "book/book.h"
#include "shell/control.h"
#include "shell/movetext.h"

static const char FEN_ESTANDAR[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0";

// 1 when the arrangement is eight piece letters, the only text let into a FEN command.
static int ArreglosValido(const char *a) {
  if (std::strlen(a) != 8) return 0;
  for (int i = 0; i < 8; i++)
    if (!std::strchr("KQRBNkqrbn", a[i])) return 0;
  return 1;
}

// The FEN of a Chess960 start arrangement, castling rights from its rook files.
static void FenAjedrez960(const char *a, char *fen, size_t capacidad) {
  char minusculas[9] = {0};
  char columnas[2] = {0, 0};
  int torres = 0;
  for (int i = 0; i < 8; i++) {
    minusculas[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i])));
    if (minusculas[i] == 'r' && torres < 2) columnas[torres++] = static_cast<char>('a' + i);
  }
  char derechos[5] = {0};
  for (int i = 0; i < torres; i++) {
    derechos[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(columnas[i])));
    derechos[torres + i] = columnas[i];
  }
  if (torres == 0) derechos[0] = '-';
  std::snprintf(fen, capacidad, "%s/pppppppp/8/8/8/8/PPPPPPPP/%s w %s - 0 1", minusculas, a, derechos);
}

// Plays one move text with the position command's matcher; 1 when it was made legally.
static int JugarMovimiento(const char *texto) {
  std::memset(LibroSql.JugadaLibro, 0, sizeof LibroSql.JugadaLibro);
  std::strncpy(LibroSql.JugadaLibro, texto, 4);
  int hecha = 0;
  Movimiento(LibroSql.JugadaLibro, &hecha, 1);
  return hecha;
}

// Replays one line from its start position; 1 when every move plays. On failure
// JugadaLibro holds the move that failed, or the one before a move over four characters.
static int ComprobarLinea(const char *partida, const char *arreglo, int estandar) {
  // 1. The start position: the standard one, or the Chess960 arrangement of the row.
  char fen[256] = {0};
  if (estandar) {
    std::memcpy(fen, FEN_ESTANDAR, sizeof FEN_ESTANDAR);
  } else {
    if (!ArreglosValido(arreglo)) return 0;
    FenAjedrez960(arreglo, fen, sizeof fen);
  }
  // As the position command sets up a FEN without moves: the book is left for a
  // Chess960 position only in standard chess, and no illegal move is pending.
  TipoJuego.JugadaIlegal = 0;
  if (!CargarPosicion(fen, LibroSql.Variante)) return 0;
  LibroSql.FueraDeLibro = !estandar && TipoJuego.Ajedrez960 == 0;
  // 2. The moves, each ended by a blank (one is appended to the line). The line must
  // start with a move: an empty line (or NULL) or a leading blank gives the book nothing
  // to play.
  std::string texto = std::string(partida) + " ";
  size_t pos = 0;
  for (;;) {
    size_t fin = texto.find(' ', pos);
    size_t largo = fin - pos;
    if (largo == 0) return pos > 0;  // two blanks in a row end a line after its first move
    if (largo > 4) return 0;         // a promotion or other text the book cannot return
    std::string jugada = texto.substr(pos, largo);
    if (!JugarMovimiento(jugada.c_str())) return 0;
    pos = fin + 1;
    if (pos >= texto.size()) return 1;
  }
}

// Prints the four-line report of a failing line or a failed step, then closes the book.
static void InformarError(int estandar, const char *copia, int resultado) {
  std::puts(estandar ? "Opening book error." : "Opening book error. Chess960.");
  std::fflush(stdout);
  std::printf("Incorrect opening in: %s\n", copia);
  std::fflush(stdout);
  std::printf("Move: %s\n", LibroSql.JugadaLibro);
  std::fflush(stdout);
  std::printf("Error code: %d\n", resultado);
  std::fflush(stdout);
  CerrarBaseDeDatos();
}

// Checks every line of the table in use and reports the first one that cannot be played;
// the "book" command. Leaves the board at the last position reached.
void VerificarLibroApertura() {
  int estandar = LibroSql.Estandar == 1;
  // 1. Announce.
  std::puts(estandar ? "Analyzing opening book..." : "Analyzing opening book Chess960...");
  std::fflush(stdout);
  // 2. Open the book.
  if (!AbrirLibro()) {
    std::puts("Opening book error.");
    std::fflush(stdout);
    ExplicarFalloLibro();
    CerrarBaseDeDatos();
    LibroSql.FueraDeLibro = 1;
    return;
  }
  // 3. Every row in stored order; the SQL holds only a fixed table name.
  const char *tabla = NombreTablaLibro();
  char consulta[96] = {0};
  int preparada = SQLITE_ERROR_LIBRO;
  if (tabla) {
    std::snprintf(consulta, sizeof consulta, "SELECT Partida%s FROM %s", estandar ? "" : ", Variante", tabla);
    preparada = FuncionesSqlite.sqlite3_prepare_v2(LibroSql.BaseDeDatos, consulta, -1,
                                                   &LibroSql.Sentencia, nullptr);
  }
  if (preparada == SQLITE_ERROR_LIBRO) {
    std::puts("Corrupted opening book.");
    std::fflush(stdout);
    CerrarBaseDeDatos();
    return;
  }
  char copia[101] = {0};
  std::memset(LibroSql.JugadaLibro, 0, sizeof LibroSql.JugadaLibro);
  if (preparada != SQLITE_OK_LIBRO || !LibroSql.Sentencia) {
    // No usable statement (a file that is no database, say): reported with that code.
    InformarError(estandar, copia, preparada);
    return;
  }
  for (;;) {
    // 4. Next row, or the end of the table.
    int resultado = FuncionesSqlite.sqlite3_step(LibroSql.Sentencia);
    if (resultado == SQLITE_DONE_LIBRO) {
      std::puts(estandar ? "Opening book correct." : "Opening book correct. Chess960.");
      std::fflush(stdout);
      CerrarBaseDeDatos();
      return;
    }
    if (resultado != SQLITE_ROW_LIBRO) {
      InformarError(estandar, copia, resultado);
      return;
    }
    // 5. Replay the line; a line over 100 characters is reported without its text.
    const unsigned char *p = FuncionesSqlite.sqlite3_column_text(LibroSql.Sentencia, 0);
    const unsigned char *v = estandar ? nullptr : FuncionesSqlite.sqlite3_column_text(LibroSql.Sentencia, 1);
    const char *partida = p ? reinterpret_cast<const char *>(p) : "";
    const char *arreglo = v ? reinterpret_cast<const char *>(v) : "";
    std::memset(LibroSql.JugadaLibro, 0, sizeof LibroSql.JugadaLibro);
    std::memset(copia, 0, sizeof copia);
    if (std::strlen(partida) <= 100) std::strcpy(copia, partida);
    if (!ComprobarLinea(partida, arreglo, estandar)) {
      // 6. A failure inside the move maker must not end the engine.
      Salir = 0;
      InformarError(estandar, copia, SQLITE_ROW_LIBRO);
      return;
    }
  }
}
