// Where the engine finds the files it opens at run time (Book.db and the tablebase
// libraries): the working directory first, then the folder of the executable. No state.
#pragma once

#include <cstddef>

// The path to open for a file named relative to the working directory ("Book.db",
// "./libegbb_x86.so"): the name itself when it exists there, else the same file in the
// executable's folder when it exists there, else the name itself (so that a failure
// names it as given). A name with a folder of its own is returned as it is.
const char *RutaArchivoMotor(const char *nombre, char *ruta, size_t capacidad);
