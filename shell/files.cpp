// The lookup of the engine's own files in the working directory and beside the
// executable (read from /proc/self/exe). Writes nothing global.
#include "shell/files.h"

#include <unistd.h>

#include <cstring>

const char *RutaArchivoMotor(const char *nombre, char *ruta, size_t capacidad) {
  if (access(nombre, F_OK) == 0) return nombre;
  const char *base = std::strncmp(nombre, "./", 2) == 0 ? nombre + 2 : nombre;
  if (std::strchr(base, '/') != nullptr || capacidad == 0) return nombre;
  char ejecutable[4096];
  ssize_t n = readlink("/proc/self/exe", ejecutable, sizeof ejecutable - 1);
  if (n <= 0) return nombre;
  ejecutable[n] = '\0';
  char *barra = std::strrchr(ejecutable, '/');
  if (barra == nullptr) return nombre;
  barra[1] = '\0';
  if (std::strlen(ejecutable) + std::strlen(base) + 1 > capacidad) return nombre;
  std::strcpy(ruta, ejecutable);
  std::strcat(ruta, base);
  return access(ruta, F_OK) == 0 ? ruta : nombre;
}
