// Opening book: the SQLite library loaded at run time, book move choice, book check.
#pragma once

#include <cstdint>

// --- Book state. Written by the book code, the OwnBook/OwnBookLimit/UCI_Chess960
// option handlers and position set-up.
struct TipoLibro {
  void   *BaseDeDatos;        // connection handle; never open between book operations
  void   *Sentencia;          // statement of the current query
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

int  Cargar_sqlite_dll();
int  Descargar_sqlite_dll();
int  ComprobarAccesoLibro();       // 1 when Book.db opens
void CerrarBaseDeDatos();
void ListaJugadas(const char *texto, int longitud);
int  BuscarJugadaLibro(char *jugadas);
void ObtenerJugadaLibro(char *destino);
void VerificarLibroApertura();     // the "book" command
