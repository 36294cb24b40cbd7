// Program entry: start-up in its fixed order, the command loop and shutdown.
// "orbenil bench" runs the bench after start-up and exits.
#include <cstdio>
#include <cstring>
#include <string>

#include "search/search.h"
#include "shell/control.h"
#include "shell/shell.h"

int main(int argc, char **argv) {
  // Each line reaches a GUI at once, even from a printer that forgets to flush.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  IniciarMotor();
  if (argc > 1 && std::strcmp(argv[1], "bench") == 0) {
    Benchmark();
  } else {
    std::string entrada;
    while (!Salir) {
      LeerComandos(entrada);
      DespacharLinea(entrada);
    }
  }
  TerminarMotor();
  return CodigoSalida;
}
