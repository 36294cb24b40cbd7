// The Scorpio bitbases: opening the library, loading the bitbases and probing the board.
// Writes TablaDeFinales (its Scorpio fields) and the EGBB_ globals.
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "board/board.h"
#include "shell/files.h"
#include "tablebases/tablebases.h"

const char *EGBB_NOMBRE = "./libegbb_x86.so";
void *EGBB_hmod = nullptr;
EGBB_LOAD_FN EGBB_load_egbb = nullptr;
EGBB_PROBE_FN EGBB_probe_egbb = nullptr;

static const int _NOTFOUND = 99999;

// 1 once "load_egbb_xmen" has answered nonzero for the library now open. Disponible alone
// cannot tell: Gaviota writes its availability bits there too, and a switch from Gaviota
// to Scorpio would otherwise find it nonzero and never load the bitbases.
static int BitbasesCargadas = 0;

// Men the probe arrays hold: the library's piece list has room for 9 and its terminator.
static const int MAX_HOMBRES_EGBB = 9;
static const int MAX_FIGURAS_LISTA = 5;   // queens, rooks, bishops or knights of one colour
static const int MAX_PEONES_LISTA = 10;

// Opens the bitbase library and resolves both entry points; 1 on full success.
// A handle left open by an earlier incomplete attempt is closed first.
int Cargar_egbb_dll() {
  if (EGBB_hmod) dlclose(EGBB_hmod);
  BitbasesCargadas = 0;
  EGBB_load_egbb = nullptr;
  EGBB_probe_egbb = nullptr;
  char ruta[4096];
  EGBB_hmod = dlopen(RutaArchivoMotor(EGBB_NOMBRE, ruta, sizeof ruta), RTLD_LAZY);
  if (!EGBB_hmod) {
    const char *motivo = dlerror();
    printf("%s not found. Unable to use BitBases end table.\n", EGBB_NOMBRE);
    fflush(stdout);
    ExplicarArchivoMotor(EGBB_NOMBRE, nullptr, motivo);
    TablaDeFinales.Tipo = 0;
    return 0;
  }
  EGBB_probe_egbb = (EGBB_PROBE_FN)dlsym(EGBB_hmod, "probe_egbb_xmen");
  if (!EGBB_probe_egbb) return 0;
  EGBB_load_egbb = (EGBB_LOAD_FN)dlsym(EGBB_hmod, "load_egbb_xmen");
  return EGBB_load_egbb ? 1 : 0;
}

// Loads the bitbases from Ruta; called by "isready" while Scorpio is the kind in use.
// Once loaded, they are loaded again only after the path changed.
void CargarEgbb() {
  if (TablaDeFinales.ScorpioCargada != 1 || !EGBB_load_egbb || !RutaTablasPedida("Scorpio bitbases")) return;
  if (BitbasesCargadas) {
    if (TablaDeFinales.RutaCambiada != 1) return;
    TablaDeFinales.RutaCambiada = 0;
  }
  TablaDeFinales.Disponible = EGBB_load_egbb(TablaDeFinales.Ruta, TablaDeFinales.Cache * 1048576, 2);
  BitbasesCargadas = TablaDeFinales.Disponible != 0;
}

// Closes the bitbase library at shutdown; returns 1.
int Descargar_egbb_dll() {
  if (EGBB_hmod) {
    dlclose(EGBB_hmod);
    EGBB_hmod = nullptr;
    EGBB_load_egbb = nullptr;
    EGBB_probe_egbb = nullptr;
    TablaDeFinales.ScorpioCargada = 0;
  }
  BitbasesCargadas = 0;
  return 1;
}

// Probes the current board; 1 when the bitbases know it, with their value (its sign: the
// side to move wins, draws, loses) in *valor. A board beyond the arrays' capacity (more than
// 9 men, more than 5 pieces of one kind or 10 pawns of one colour, not one king each) is
// answered as not found without asking the library.
int Probar_egbb(int *valor) {
  // Lists by kind: 0 white king, 1 black king, then queens, rooks, bishops, knights and
  // pawns, white before black, each in board scan order.
  static const int CODIGO_LISTA[12] = {1, 7, 2, 8, 3, 9, 4, 10, 5, 11, 6, 12};
  int lista[12][MAX_PEONES_LISTA];
  int cuenta[12] = {0};
  int hombres = 0;
  if (!EGBB_probe_egbb) return 0;
  for (int s = 0; s < 64; s++) {
    int pieza = TableroGlobal.Casillas[s];
    int k;
    switch (pieza) {
      case ReyBlanco:     k = 0;  break;
      case ReyNegro:      k = 1;  break;
      case DamaBlanca:    k = 2;  break;
      case DamaNegra:     k = 3;  break;
      case TorreBlanca:   k = 4;  break;
      case TorreNegra:    k = 5;  break;
      case AlfilBlanco:   k = 6;  break;
      case AlfilNegro:    k = 7;  break;
      case CaballoBlanco: k = 8;  break;
      case CaballoNegro:  k = 9;  break;
      case PeonBlanco:    k = 10; break;
      case PeonNegro:     k = 11; break;
      default: continue;
    }
    int capacidad = k < 2 ? 1 : (k < 10 ? MAX_FIGURAS_LISTA : MAX_PEONES_LISTA);
    if (cuenta[k] == capacidad || ++hombres > MAX_HOMBRES_EGBB) return 0;
    lista[k][cuenta[k]++] = s ^ 56;
  }
  if (cuenta[0] != 1 || cuenta[1] != 1) return 0;

  int piezas[MAX_HOMBRES_EGBB + 1];
  int casillas[64];
  int n = 0;
  for (int k = 0; k < 12; k++)
    for (int i = 0; i < cuenta[k]; i++) {
      piezas[n] = CODIGO_LISTA[k];
      casillas[n++] = lista[k][i];
    }
  piezas[n] = 0;
  casillas[n] = 0;

  int v;
  {
    std::unique_lock<std::mutex> sondeo(CerrojoSondeo, std::defer_lock);
    if (!TomarSondeo(sondeo)) return 0;
    v = EGBB_probe_egbb(TableroGlobal.Turno == 1 ? 0 : 1, piezas, casillas);
  }
  *valor = v;
  return v != _NOTFOUND ? 1 : 0;
}
