// The lookup of the engine's own files in the working directory and beside the
// executable (read from /proc/self/exe), and the note on why one could not be used.
// Writes nothing global.
#include "shell/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// The name without a leading "./", or null when it names a folder of its own.
static const char *NombreSinCarpeta(const char *nombre) {
  const char *base = std::strncmp(nombre, "./", 2) == 0 ? nombre + 2 : nombre;
  return std::strchr(base, '/') != nullptr ? nullptr : base;
}

// The folder into ruta followed by "/" and base; false when it does not fit.
static bool Unir(const char *carpeta, const char *base, char *ruta, size_t capacidad) {
  size_t n = std::strlen(carpeta);
  bool barra = n > 0 && carpeta[n - 1] == '/';
  if (n + (barra ? 0 : 1) + std::strlen(base) + 1 > capacidad) return false;
  std::snprintf(ruta, capacidad, "%s%s%s", carpeta, barra ? "" : "/", base);
  return true;
}

// The executable's folder, without its final "/"; false when it cannot be read.
static bool CarpetaMotor(char *carpeta, size_t capacidad) {
  ssize_t n = readlink("/proc/self/exe", carpeta, capacidad - 1);
  if (n <= 0) return false;
  carpeta[n] = '\0';
  char *barra = std::strrchr(carpeta, '/');
  if (barra == nullptr) return false;
  *barra = '\0';
  if (carpeta[0] == '\0') std::strcpy(carpeta, "/");
  return true;
}

const char *RutaArchivoMotor(const char *nombre, char *ruta, size_t capacidad) {
  if (access(nombre, F_OK) == 0) return nombre;
  const char *base = NombreSinCarpeta(nombre);
  char carpeta[4096];
  if (base == nullptr || capacidad == 0 || !CarpetaMotor(carpeta, sizeof carpeta)) return nombre;
  if (!Unir(carpeta, base, ruta, capacidad)) return nombre;
  return access(ruta, F_OK) == 0 ? ruta : nombre;
}

int ArchivoRegular(const char *ruta) {
  struct stat datos;
  return stat(ruta, &datos) == 0 && S_ISREG(datos.st_mode) ? 1 : 0;
}

// What a path that is there but is no regular file is, for the note.
static const char *ClaseArchivo(mode_t modo) {
  if (S_ISFIFO(modo)) return "a FIFO";
  if (S_ISCHR(modo)) return "a character device";
  if (S_ISBLK(modo)) return "a block device";
  if (S_ISDIR(modo)) return "a folder";
  if (S_ISSOCK(modo)) return "a socket";
  return "not a regular file";
}

void ExplicarArchivoMotor(const char *nombre, const char *sistema, const char *error) {
  // 1. The places of the lookup, as absolute paths: the working directory's file, then
  // the executable's when that folder is another one. A name with a folder is one place.
  char lugares[2][4096 + 256];
  int n = 0;
  const char *base = NombreSinCarpeta(nombre);
  char actual[4096], carpeta[4096];
  bool conActual = base != nullptr && getcwd(actual, sizeof actual) != nullptr;
  if (!conActual || !Unir(actual, base, lugares[0], sizeof lugares[0]))
    std::snprintf(lugares[0], sizeof lugares[0], "%s", nombre);
  n = 1;
  if (base != nullptr && CarpetaMotor(carpeta, sizeof carpeta) && !(conActual && std::strcmp(actual, carpeta) == 0) &&
      Unir(carpeta, base, lugares[1], sizeof lugares[1]))
    n = 2;

  // 2. The file the lookup found, when there is one: what is wrong with it.
  char ruta[4096];
  const char *usado = RutaArchivoMotor(nombre, ruta, sizeof ruta);
  const char *mostrado = usado == ruta ? ruta : lugares[0];
  struct stat datos;
  if (stat(usado, &datos) == 0) {
    int fd = -1;
    if (!S_ISREG(datos.st_mode)) {
      std::printf("info string %s is %s, not opened\n", mostrado, ClaseArchivo(datos.st_mode));
    } else if ((fd = open(usado, O_RDONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
      std::printf("info string %s is unreadable: %s\n", mostrado, std::strerror(errno));
    } else if (error != nullptr && error[0] != '\0') {
      std::printf("info string %s could not be loaded: %s\n", mostrado, error);
    } else {
      std::printf("info string %s could not be opened\n", mostrado);
    }
    if (fd >= 0) close(fd);
    std::fflush(stdout);
    return;
  }

  // 3. Nothing there: every place looked in.
  std::printf("info string looked in %s", lugares[0]);
  if (n == 2) std::printf("%s%s", sistema ? ", " : " and ", lugares[1]);
  if (sistema) std::printf(" and %s in the system's library folders", sistema);
  std::printf("\n");
  std::fflush(stdout);
}
