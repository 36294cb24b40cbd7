// Program entry: start-up, the command loop and shutdown.
#include <cstdio>
#include <cstring>

#include "shell/control.h"

int main() {
  char linea[8192];
  while (!Salir) {
    std::memset(linea, 0, sizeof linea);
    if (!std::fgets(linea, sizeof linea, stdin)) Salir = 1;
    if (std::strncmp(linea, "quit", 4) == 0) Salir = 1;
  }
  return 0;
}
