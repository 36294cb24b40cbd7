// Where the engine finds the files it opens at run time (Book.db and the tablebase
// libraries): the working directory first, then the folder of the executable. No state.
#pragma once

#include <cstddef>

// The path to open for a file named relative to the working directory ("Book.db",
// "./libegbb_x86.so"): the name itself when it exists there, else the same file in the
// executable's folder when it exists there, else the name itself (so that a failure
// names it as given). A name with a folder of its own is returned as it is.
const char *RutaArchivoMotor(const char *nombre, char *ruta, size_t capacidad);

// 1 when the path names a regular file (links followed); 0 for a FIFO, a device, a
// folder or nothing at all, which a reader must not open (a FIFO blocks the open).
int ArchivoRegular(const char *ruta);

// Prints one "info string" line saying why the file named as for RutaArchivoMotor could
// not be used: what is wrong with the file found there (not a regular file, unreadable,
// or the loader's error text when not null), else every place looked in, followed by the
// system's own search for the name sistema when not null. Called after a failure's
// own message line.
void ExplicarArchivoMotor(const char *nombre, const char *sistema, const char *error);
