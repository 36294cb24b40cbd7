// The search control record, the quit flag and the clock.
// Owns Salir and TipoJuego.
#include "shell/control.h"

#include <sys/time.h>

int Salir = 0;
TipoControl TipoJuego;

uint32_t ObtenerTiempo() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return static_cast<uint32_t>(tv.tv_sec) * 1000u + static_cast<uint32_t>(tv.tv_usec / 1000);
}

uint32_t TiempoTrascurrido(TipoControl *juego) {
  return ObtenerTiempo() - juego->HoraInicio;
}
