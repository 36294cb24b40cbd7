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
  // One line that tells a user at a terminal which program is waiting for commands.
  std::printf("%s by the Orbenil developers\n", NOMBRE_MOTOR);
  std::fflush(stdout);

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
