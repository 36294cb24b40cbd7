// Opening book: the SQLite library loaded at run time, book move choice, book check.
#pragma once

#include <cstdint>

// --- Book state. Written by the book code, the OwnBook/OwnBookLimit/UCI_Chess960
// option handlers and position set-up.
struct TipoLibro {
  void   *BaseDeDatos;        // connection handle; never open between book operations
  void   *Sentencia;          // statement of the current query; finalized on close
  int32_t FueraDeLibro;       // 1 = the book is not consulted for this game
  int32_t UsarLibro;          // option OwnBook
  int32_t LimiteLibro;        // option OwnBookLimit, full moves 2..10
  char    Jugadas[101];       // the game's moves as typed after "moves"
  char    JugadaLibro[5];     // the book move of the last query
  char    Consulta[256];      // SQL text of the current query
  char    Tabla[9];           // "Book" or "Chess960"
  char    Variante[9];        // white's back-rank letters of the current game
  int32_t Estandar;           // 1 = table "Book", 0 = table "Chess960"
  int32_t SqliteCargada;      // 1 = library loaded with every function resolved
};
extern TipoLibro LibroSql;

// --- The SQLite entry points, resolved with dlsym (sqlite.cpp). They live in a record
// rather than as globals of the library's own names, so that a program which also links
// SQLite (the book builder, the tests) never sees two definitions of one symbol.
struct TipoFuncionesSqlite {
  int (*sqlite3_open_v2)(const char *nombre, void **bd, int flags, const char *vfs);
  int (*sqlite3_prepare_v2)(void *bd, const char *sql, int largo, void **sentencia,
                            const char **resto);
  int (*sqlite3_step)(void *sentencia);
  const unsigned char *(*sqlite3_column_text)(void *sentencia, int columna);
  int (*sqlite3_reset)(void *sentencia);
  int (*sqlite3_close_v2)(void *bd);
  int (*sqlite3_bind_text)(void *sentencia, int indice, const char *valor, int largo,
                           void (*destructor)(void *));
  int (*sqlite3_finalize)(void *sentencia);
};
extern TipoFuncionesSqlite FuncionesSqlite;

// Library path: the build architecture's multiarch directory (fixed at compile time).
extern const char SQLITE_NOMBRE[];
// SQLite result codes the book relies on.
constexpr int SQLITE_OK_LIBRO = 0;
constexpr int SQLITE_ERROR_LIBRO = 1;
constexpr int SQLITE_ROW_LIBRO = 100;
constexpr int SQLITE_DONE_LIBRO = 101;

// --- Library and database access (sqlite.cpp)
int  Cargar_sqlite_dll();          // 1 when the library and every function are there
int  Descargar_sqlite_dll();       // closes the library; at shutdown
int  ComprobarAccesoLibro();       // 1 when Book.db opens
int  AbrirLibro();                 // opens Book.db read-only into BaseDeDatos; 1 = opened
void ExplicarFalloLibro();         // info line on why AbrirLibro failed (missing, FIFO, unreadable)
void CerrarBaseDeDatos();          // finalizes, closes, clears Jugadas; ends every operation
const char *NombreTablaLibro();    // "Book" or "Chess960" as Tabla names it; null otherwise

// --- Book move choice (select.cpp)
void ListaJugadas(const char *texto, int longitud);
int  BuscarJugadaLibro(char *jugadas);
void ObtenerJugadaLibro(char *destino);
void Ajedrez960EnroqueVariante();

// --- Book check, the "book" command (verify.cpp)
void VerificarLibroApertura();
