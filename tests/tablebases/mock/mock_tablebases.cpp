// Stand-in for the Gaviota and Scorpio libraries that records every call the engine makes,
// so that tests can read back the exact arguments. Built twice: complete, and (with
// SIN_ULTIMA_ENTRADA) without the last entry point each engine loader resolves.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "mock_estado.h"

// C linkage keeps the plain names that dlsym looks up, and default visibility exports them even
// when the build hides symbols.
#define EXPORTAR extern "C" __attribute__((visibility("default")))

// Only a declaration, because extern "C" without braces acts like extern; the next line defines
// the object, zeroed at load.
EXPORTAR EstadoMock mock_estado;
EstadoMock mock_estado;

// Copies all 17 entries without stopping at the terminator (64 for squares, 0 for pieces), so the
// caller's array must be full length: 16 men plus the terminator.
static void CopiarLista(unsigned *destino, const unsigned *origen) {
  for (int i = 0; i < 17; i++) destino[i] = origen[i];
}
static void CopiarPiezas(unsigned char *destino, const unsigned char *origen) {
  for (int i = 0; i < 17; i++) destino[i] = origen[i];
}

EXPORTAR char *tb_init(int verbosidad, int esquema, const char **rutas) {
  mock_estado.inits++;
  mock_estado.iniciada = 1;
  mock_estado.verbosidad = verbosidad;
  mock_estado.esquema = esquema;
  // strncpy pads with zeros, so a short path leaves no tail of a longer one. At most 511
  // characters are written, and the last byte stays zero from the cleared record. A null or empty
  // list keeps the previous path.
  if (rutas && rutas[0]) std::strncpy(mock_estado.ultimaRuta, rutas[0], sizeof mock_estado.ultimaRuta - 1);
  return nullptr;
}
EXPORTAR char *tb_restart(int verbosidad, int esquema, const char **rutas) {
  mock_estado.restarts++;
  mock_estado.iniciada = 1;
  mock_estado.verbosidad = verbosidad;
  mock_estado.esquema = esquema;
  if (rutas && rutas[0]) std::strncpy(mock_estado.ultimaRuta, rutas[0], sizeof mock_estado.ultimaRuta - 1);
  return nullptr;
}
EXPORTAR void tb_done(void) {
  mock_estado.dones++;
  mock_estado.iniciada = 0;
}

// Shared by both probes. The info code is written whether or not the probe will report a hit; the
// callers ignore the 0 returned here and answer from their own encontrada field.
static int Sonda(unsigned lado, unsigned alPaso, unsigned enroques, const unsigned *cb, const unsigned *cn,
                 const unsigned char *pb, const unsigned char *pn, unsigned *info) {
  mock_estado.lado = lado;
  mock_estado.alPaso = alPaso;
  mock_estado.enroques = enroques;
  CopiarLista(mock_estado.casillasBlancas, cb);
  CopiarLista(mock_estado.casillasNegras, cn);
  CopiarPiezas(mock_estado.piezasBlancas, pb);
  CopiarPiezas(mock_estado.piezasNegras, pn);
  *info = mock_estado.info;
  return 0;
}
EXPORTAR int tb_probe_hard(unsigned lado, unsigned alPaso, unsigned enroques, const unsigned *cb,
                           const unsigned *cn, const unsigned char *pb, const unsigned char *pn,
                           unsigned *info, unsigned *plies) {
  mock_estado.sondasDuras++;
  Sonda(lado, alPaso, enroques, cb, cn, pb, pn, info);
  *plies = 0;
  return mock_estado.encontradaDura;
}
EXPORTAR int tb_probe_soft(unsigned lado, unsigned alPaso, unsigned enroques, const unsigned *cb,
                           const unsigned *cn, const unsigned char *pb, const unsigned char *pn,
                           unsigned *info, unsigned *plies) {
  mock_estado.sondasBlandas++;
  Sonda(lado, alPaso, enroques, cb, cn, pb, pn, info);
  *plies = 0;
  return mock_estado.encontradaBlanda;
}
EXPORTAR int tb_is_initialized(void) { return mock_estado.iniciada; }
// The availability a test sets shows only between a start and tb_done.
EXPORTAR unsigned tb_availability(void) { return mock_estado.iniciada ? mock_estado.disponible : 0; }
EXPORTAR int tbcache_init(size_t bytes, int fraccion) {
  (void)fraccion;
  mock_estado.cacheInits++;
  mock_estado.cacheBytes = bytes;
  // With cacheFalla set, the attempt is still counted and its size recorded, but the cache stays
  // off and 0 is returned.
  mock_estado.cacheOn = !mock_estado.cacheFalla;
  return mock_estado.cacheOn;
}
EXPORTAR void tbcache_done(void) {
  mock_estado.cacheDones++;
  mock_estado.cacheOn = 0;
}
EXPORTAR int tbcache_is_on(void) { return mock_estado.cacheOn; }

// Path lists: each list made is remembered while alive, so releasing one twice, or one
// never made, is counted in liberacionesMalas.
EXPORTAR const char **tbpaths_init(void) {
  // Two zeroed slots: one path and the null that ends the list.
  const char **lista = (const char **)std::calloc(2, sizeof(char *));
  mock_estado.listasCreadas++;
  // Up to 64 live lists are remembered. Clearing the record forgets them, so releasing an older
  // list afterwards counts as bad.
  for (int i = 0; i < 64; i++)
    if (!mock_estado.vivas[i]) {
      mock_estado.vivas[i] = lista;
      break;
    }
  mock_estado.listasVivas++;
  return lista;
}
EXPORTAR const char **tbpaths_add(const char **lista, const char *ruta) {
  if (lista) {
    // A new path replaces the old one instead of being appended. On a fresh list this frees null,
    // which is harmless.
    std::free((void *)lista[0]);
    lista[0] = strdup(ruta);
  }
  return lista;
}
#ifndef SIN_ULTIMA_ENTRADA
EXPORTAR const char **tbpaths_done(const char **lista) {
  // The pointer is looked up before it is dereferenced, so a stale or null one is only counted,
  // never freed.
  for (int i = 0; i < 64; i++)
    if (lista && mock_estado.vivas[i] == lista) {
      mock_estado.vivas[i] = nullptr;
      mock_estado.listasLiberadas++;
      mock_estado.listasVivas--;
      std::free((void *)lista[0]);
      std::free(lista);
      return nullptr;
    }
  mock_estado.liberacionesMalas++;
  return nullptr;
}
#endif

// Scorpio entry points: the probe is resolved first by the engine, the load second.
EXPORTAR int probe_egbb_xmen(int lado, int *piezas, int *casillas) {
  mock_estado.sondasEgbb++;
  mock_estado.ladoEgbb = lado;
  int n = 0;
  // Stops at the 0 piece or at index 15, and the entry there is copied after the loop. For pieces
  // {1, 7, 3, 0}, n ends at 3 and the 0 is stored too. Later entries keep values from earlier
  // probes.
  while (n < 15 && piezas[n] != 0) {
    mock_estado.piezasEgbb[n] = piezas[n];
    mock_estado.casillasEgbb[n] = casillas[n];
    n++;
  }
  mock_estado.piezasEgbb[n] = piezas[n];
  mock_estado.casillasEgbb[n] = casillas[n];
  return mock_estado.valorEgbb;
}
#ifndef SIN_ULTIMA_ENTRADA
EXPORTAR int load_egbb_xmen(char *ruta, int cache, int opcion) {
  mock_estado.cargas++;
  mock_estado.cacheEgbb = cache;
  mock_estado.opcionEgbb = opcion;
  std::strncpy(mock_estado.rutaEgbb, ruta, sizeof mock_estado.rutaEgbb - 1);
  return 1;
}
#endif
