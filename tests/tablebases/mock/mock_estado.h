// State of the stand-in tablebase library, shared by the library and the tests that read it.
#pragma once

#include <cstddef>

// Everything the tests read or set, reached with dlsym("mock_estado").
struct EstadoMock {
  // Gaviota probe: arguments of the last call, and the answer to give.
  unsigned lado, alPaso, enroques;
  unsigned casillasBlancas[17], casillasNegras[17];
  unsigned char piezasBlancas[17], piezasNegras[17];
  int sondasBlandas, sondasDuras;
  int encontradaBlanda, encontradaDura;  // results of tb_probe_soft / tb_probe_hard
  unsigned info;
  // Gaviota life cycle.
  int iniciada, inits, restarts, dones, esquema, verbosidad;
  unsigned disponible;
  int cacheOn, cacheInits, cacheDones, cacheFalla;
  size_t cacheBytes;
  int listasCreadas, listasLiberadas, liberacionesMalas, listasVivas;
  const char **vivas[64];
  char ultimaRuta[512];
  // Scorpio.
  int cargas, cacheEgbb, opcionEgbb, ladoEgbb, valorEgbb, sondasEgbb;
  int piezasEgbb[16], casillasEgbb[16];
  char rutaEgbb[512];
};

