// Program entry: start-up in its fixed order, the command loop and shutdown.
// "orbenil bench" runs the bench after start-up and exits.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "book/book.h"
#include "eval/eval.h"
#include "search/search.h"
#include "shell/control.h"
#include "shell/shell.h"
#include "tablebases/tablebases.h"

// The dispatcher reads fixed offsets up to the longest setoption prefix; the line buffer
// is zero-filled to at least this size, and grows for longer lines, which arrive whole.
static constexpr size_t TAMANO_LINEA = 8192;

int main(int argc, char **argv) {
  // Each line reaches a GUI at once, even from a printer that forgets to flush.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  Salir = 0;
  Iniciar_AlphaBeta();
  Inicializar_See();
  IniciarConfiguracion();
  CargarEvaluacion();
  LibroSql.SqliteCargada = Cargar_sqlite_dll();
  TablaDeFinales.ScorpioCargada = Cargar_egbb_dll();
  TablaDeFinales.GaviotaCargada = Cargar_gaviota_dll();
  UciNewGame();

  if (argc > 1 && std::strcmp(argv[1], "bench") == 0) {
    Benchmark();
  } else {
    std::string entrada;
    std::vector<char> linea;
    while (!Salir) {
      LeerComandos(entrada);
      linea.assign(entrada.size() + 1 > TAMANO_LINEA ? entrada.size() + 1 : TAMANO_LINEA, '\0');
      std::memcpy(linea.data(), entrada.data(), entrada.size());
      UciEntrada(linea.data());
    }
  }

  LiberarMemoria();
  Descargar_gaviota_dll();
  Descargar_egbb_dll();
  Descargar_sqlite_dll();
  return 0;
}
