// The tablebase settings record, shared by the Scorpio and the Gaviota side, and the
// check of its path. Owns TablaDeFinales.
#include <cstring>

#include "tablebases/tablebases.h"

TipoTablaDeFinales TablaDeFinales;

// 1 when Ruta holds a usable directory: not empty and terminated within its 256 bytes.
int RutaTablasValida() {
  return TablaDeFinales.Ruta[0] != 0 &&
         std::memchr(TablaDeFinales.Ruta, 0, sizeof(TablaDeFinales.Ruta)) != nullptr;
}
