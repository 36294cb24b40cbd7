// Book move choice: the game's move text, the random line that continues it, the
// legality check of its next move, and the Chess960 castling rewrite.
// Writes FueraDeLibro, Jugadas, JugadaLibro and Consulta of LibroSql.
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "book/book.h"
#include "shell/movetext.h"

// SQLite's marker for a bound value that the library copies at once.
static void (*const VALOR_COPIADO)(void *) = reinterpret_cast<void (*)(void *)>(-1);

// Keeps the move text of a position command for the next query, or marks the game out of
// the book once it is 10 * LimiteLibro characters long (2 * LimiteLibro plies are kept).
void ListaJugadas(const char *texto, int longitud) {
  if (LibroSql.FueraDeLibro == 1) return;
  std::memset(LibroSql.Jugadas, 0, sizeof LibroSql.Jugadas);
  size_t largo = std::strlen(texto);
  if (largo >= static_cast<size_t>(10 * LibroSql.LimiteLibro) || largo >= sizeof LibroSql.Jugadas) {
    LibroSql.FueraDeLibro = 1;
    return;
  }
  if (longitud != 0) std::memcpy(LibroSql.Jugadas, texto, largo + 1);
}

// 1 when the four-character text is a legal move of the current position: it must name
// a generated move that does not leave the own king in check.
static int JugadaLegal(const char *texto) {
  int plyPrevio = TableroGlobal.Ply;
  int32_t m = JugadaDeTexto(texto);
  int legal = 0;
  if (m != 0) {
    legal = HacerMovimiento(m, 1);
    DeshacerMovimiento();
  }
  TableroGlobal.Ply = plyPrevio;
  return legal;
}

// Prepares the query for the move text and binds its values; SQLITE_OK_LIBRO when ready,
// else the result code that failed. The text and
// Variante are bound values; the SQL holds only a fixed table name. A line qualifies when
// it begins with the whole text followed by a blank: compared byte by byte (whatever the
// column's collation), those are the lines from text + " " up to text + "!", a range that
// an index on Partida serves.
static int PrepararConsulta(const char *jugadas) {
  const char *tabla = NombreTablaLibro();
  if (!tabla) return SQLITE_ERROR_LIBRO;
  int conMovimientos = jugadas[0] != '\0';
  int estandar = LibroSql.Estandar == 1;
  const char *columnas = (!estandar && conMovimientos) ? "Partida, Variante" : "Partida";
  const char *prefijo =
      "Partida COLLATE BINARY >= ?1 || ' ' AND Partida COLLATE BINARY < ?1 || '!'";
  char condicion[192] = {0};
  if (estandar && conMovimientos) {
    std::snprintf(condicion, sizeof condicion, " WHERE %s", prefijo);
  } else if (!estandar && conMovimientos) {
    std::snprintf(condicion, sizeof condicion, " WHERE %s AND Variante = ?2", prefijo);
  } else if (!estandar) {
    std::snprintf(condicion, sizeof condicion, " WHERE Variante = ?1");
  }
  std::snprintf(LibroSql.Consulta, sizeof LibroSql.Consulta,
                "SELECT %s FROM %s%s ORDER BY random() LIMIT 1", columnas, tabla, condicion);

  TipoFuncionesSqlite &f = FuncionesSqlite;
  int resultado = f.sqlite3_prepare_v2(LibroSql.BaseDeDatos, LibroSql.Consulta, -1,
                                       &LibroSql.Sentencia, nullptr);
  if (resultado != SQLITE_OK_LIBRO) return resultado;
  if (!LibroSql.Sentencia) return SQLITE_ERROR_LIBRO;
  int indice = 1;
  if (conMovimientos &&
      (resultado = f.sqlite3_bind_text(LibroSql.Sentencia, indice++, jugadas, -1,
                                       VALOR_COPIADO)) != SQLITE_OK_LIBRO)
    return resultado;
  if (!estandar) {
    // Variante is written without a terminator into a cleared 9-byte field.
    char variante[sizeof LibroSql.Variante + 1] = {0};
    std::memcpy(variante, LibroSql.Variante, sizeof LibroSql.Variante);
    if ((resultado = f.sqlite3_bind_text(LibroSql.Sentencia, indice, variante, -1,
                                         VALOR_COPIADO)) != SQLITE_OK_LIBRO)
      return resultado;
  }
  return SQLITE_OK_LIBRO;
}

// The result code of the last failure reported; SQLITE_OK_LIBRO once a query has worked.
static int errorInformado = SQLITE_OK_LIBRO;

// Reports a failed book query once per cause: the game leaves the book, but the next
// position command from the start position puts it back, and the same broken book would
// otherwise be reported at every move. A query that works makes the next failure news.
static void InformarErrorLibro(int resultado) {
  if (resultado == errorInformado) return;
  errorInformado = resultado;
  std::puts("Opening book error.");
  std::fflush(stdout);
  std::printf("Error code: %d\n", resultado);
  std::fflush(stdout);
}

// Ends a query: closes the book, sets the out-of-book mark, returns the result.
static int TerminarConsulta(int encontrada) {
  CerrarBaseDeDatos();
  LibroSql.FueraDeLibro = encontrada ? 0 : 1;
  return encontrada;
}

// 1 when a book line continues the game's moves with a legal move, stored in JugadaLibro.
// Called by the go command with Jugadas, which is rewritten in place and cleared on return.
int BuscarJugadaLibro(char *jugadas) {
  // 1. Nothing to ask while the game is out of the book or the book is off.
  if (LibroSql.FueraDeLibro == 1 || LibroSql.UsarLibro == 0) return 0;
  // 2. Open the book.
  if (!AbrirLibro()) {
    std::puts("Opening book not loaded.");
    std::fflush(stdout);
    ExplicarFalloLibro();
    return TerminarConsulta(0);
  }
  // 3.-4. Clear the working texts; Chess960 castling tokens become king-to-rook moves.
  std::memset(LibroSql.Consulta, 0, sizeof LibroSql.Consulta);
  std::memset(LibroSql.JugadaLibro, 0, sizeof LibroSql.JugadaLibro);
  if (LibroSql.Estandar == 0 && jugadas[0] != '\0' && std::strstr(jugadas, "O-O")) {
    if (jugadas != LibroSql.Jugadas) {
      std::strncpy(LibroSql.Jugadas, jugadas, sizeof LibroSql.Jugadas - 1);
      LibroSql.Jugadas[sizeof LibroSql.Jugadas - 1] = '\0';
    }
    Ajedrez960EnroqueVariante();
    jugadas = LibroSql.Jugadas;
  }
  // 5. Prepare and bind; a failure (a missing table, a file that is no database, a lock)
  // is reported and the search plays without the book.
  int error = PrepararConsulta(jugadas);
  if (error != SQLITE_OK_LIBRO) {
    InformarErrorLibro(error);
    return TerminarConsulta(0);
  }
  // 6.-7. At most one row; the line is read up to its first 100 characters.
  char linea[101] = {0};
  int resultado;
  while ((resultado = FuncionesSqlite.sqlite3_step(LibroSql.Sentencia)) == SQLITE_ROW_LIBRO) {
    const unsigned char *texto = FuncionesSqlite.sqlite3_column_text(LibroSql.Sentencia, 0);
    std::memset(linea, 0, sizeof linea);
    if (texto) std::strncpy(linea, reinterpret_cast<const char *>(texto), sizeof linea - 1);
  }
  if (resultado != SQLITE_DONE_LIBRO) {
    InformarErrorLibro(resultado);
    return TerminarConsulta(0);
  }
  errorInformado = SQLITE_OK_LIBRO;
  // 8. The next move: the four characters after the game's moves and their blank.
  size_t m = std::strlen(jugadas);
  const char *siguiente = m == 0 ? linea : (std::strlen(linea) > m ? linea + m + 1 : "");
  size_t largo = std::strlen(siguiente) < 4 ? std::strlen(siguiente) : 4;
  std::memcpy(LibroSql.JugadaLibro, siguiente, largo);
  LibroSql.JugadaLibro[largo] = '\0';
  // 9. Only a legal move of the current position is played; anything else (a move the
  // position command skipped, a cut promotion, a faulty line) leaves the search to it.
  if (LibroSql.JugadaLibro[0] == '\0' || !JugadaLegal(LibroSql.JugadaLibro)) {
    std::memset(LibroSql.JugadaLibro, 0, sizeof LibroSql.JugadaLibro);
    return TerminarConsulta(0);
  }
  return TerminarConsulta(1);
}

// Copies the four characters of the book move into destino (no terminator) while the
// game is in the book; otherwise clears the book move and the move text.
void ObtenerJugadaLibro(char *destino) {
  if (LibroSql.FueraDeLibro == 0 && LibroSql.UsarLibro == 1) {
    std::memcpy(destino, LibroSql.JugadaLibro, 4);
    return;
  }
  std::memset(LibroSql.JugadaLibro, 0, sizeof LibroSql.JugadaLibro);
  std::memset(LibroSql.Jugadas, 0, sizeof LibroSql.Jugadas);
}

// Rewrites each "O-O" and "O-O-O" of Jugadas as the king's square and its rook's square,
// the castling side read from the number of blanks before the token (even = white).
void Ajedrez960EnroqueVariante() {
  const char *rey = static_cast<const char *>(std::memchr(LibroSql.Variante, 'K', sizeof LibroSql.Variante));
  int columnaRey = rey ? static_cast<int>(rey - LibroSql.Variante) : 4;
  char salida[256] = {0};
  size_t escrito = 0;
  int blancos = 0;
  for (const char *p = LibroSql.Jugadas; *p && escrito < sizeof salida - 6;) {
    int largo = std::strncmp(p, "O-O-O", 5) == 0 ? 5 : (std::strncmp(p, "O-O", 3) == 0 ? 3 : 0);
    if (largo == 0) {
      if (*p == ' ') blancos++;
      salida[escrito++] = *p++;
      continue;
    }
    int blancas = blancos % 2 == 0;
    int casillaRey = (blancas ? 56 : 0) + columnaRey;
    int torre = largo == 3 ? (blancas ? TableroGlobal.TorreCortaBlancas : TableroGlobal.TorreCortaNegras)
                           : (blancas ? TableroGlobal.TorreLargaBlancas : TableroGlobal.TorreLargaNegras);
    char texto[6];
    MovimientoCoordenadas(casillaRey, torre, Ninguna, texto);
    std::memcpy(salida + escrito, texto, 4);
    escrito += 4;
    p += largo;
  }
  std::memset(LibroSql.Jugadas, 0, sizeof LibroSql.Jugadas);
  std::memcpy(LibroSql.Jugadas, salida, escrito < 100 ? escrito : 100);
}
