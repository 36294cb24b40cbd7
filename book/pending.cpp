// Placeholders for book entry points that other folders call before the book lands.
// Each is removed as its real definition is written; the file goes with the last one.
#include "book/book.h"

TipoLibro LibroSql;
int  Cargar_sqlite_dll() { return 0; }
int  Descargar_sqlite_dll() { return 1; }
int  ComprobarAccesoLibro() { return 0; }
void CerrarBaseDeDatos() {}
void ListaJugadas(const char *, int) {}
int  BuscarJugadaLibro(char *) { return 0; }
void ObtenerJugadaLibro(char *) {}
void VerificarLibroApertura() {}
