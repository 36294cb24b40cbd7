// Start-up and shutdown of every subsystem in their fixed order, and the dispatch of one
// whole line. Writes Salir and the library flags of LibroSql and TablaDeFinales.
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

// Brings every subsystem up; called once by main before the command loop.
void IniciarMotor() {
  Salir = 0;
  Iniciar_AlphaBeta();
  IniciarConfiguracion();
  CargarEvaluacion();
  LibroSql.SqliteCargada = Cargar_sqlite_dll();
  TablaDeFinales.ScorpioCargada = Cargar_egbb_dll();
  TablaDeFinales.GaviotaCargada = Cargar_gaviota_dll();
  TablaDeFinales.SyzygyCargada = Cargar_syzygy_dll();
  UciNewGame();
}

// Ends the helper threads, frees the table and closes the libraries; called once after
// the command loop.
void TerminarMotor() {
  CrearHilos(1);
  LiberarMemoria();
  Descargar_syzygy_dll();
  Descargar_gaviota_dll();
  Descargar_egbb_dll();
  Descargar_sqlite_dll();
}

// Dispatches one line of any length, as read by LeerComandos.
void DespacharLinea(const std::string &entrada) {
  std::vector<char> linea(entrada.size() + 1 > TAMANO_LINEA ? entrada.size() + 1 : TAMANO_LINEA, '\0');
  std::memcpy(linea.data(), entrada.data(), entrada.size());
  UciEntrada(linea.data());
}
