// The tablebase settings record, shared by the Scorpio and the Gaviota side, and the
// check of its path. Owns TablaDeFinales, AciertosTablas, CerrojoSondeo and SondeoConEspera.
#include <cstdio>
#include <cstring>

#include "tablebases/tablebases.h"

TipoTablaDeFinales TablaDeFinales;
POR_HILO uint32_t AciertosTablas = 0;

// Search threads probe at once; a library beside the engine may be any build, so its probe
// calls are taken one at a time.
std::mutex CerrojoSondeo;
POR_HILO int SondeoConEspera = 0;

bool TomarSondeo(std::unique_lock<std::mutex> &sondeo) {
  if (SondeoConEspera) {
    sondeo.lock();
    return true;
  }
  return sondeo.try_lock();
}

// 1 when Ruta holds a usable directory: not empty and terminated within its 256 bytes.
int RutaTablasValida() {
  return TablaDeFinales.Ruta[0] != 0 &&
         std::memchr(TablaDeFinales.Ruta, 0, sizeof(TablaDeFinales.Ruta)) != nullptr;
}

// 1 when Ruta holds a usable directory. An empty one is said on an info line naming the
// tables, since the kind in use would otherwise probe tables that were never loaded;
// called by the loaders at "isready".
int RutaTablasPedida(const char *tablas) {
  if (RutaTablasValida()) return 1;
  if (TablaDeFinales.Ruta[0] == 0) {
    std::printf("info string %s need a folder: set EndGamesTableBasesPath\n", tablas);
    std::fflush(stdout);
  }
  return 0;
}
