// MultiPV: the root moves each line may search, the lines of an iteration searched one
// after another, their order, their info lines, and the line a limited strength plays.
// Owns LineasPV, MovimientosExcluidos, NumeroExcluidos and the lines; writes vp_terminada_root.
#include "search/search.h"

int LineasPV = 1;
POR_HILO int32_t MovimientosExcluidos[MAX_LINEAS_PV];
POR_HILO int NumeroExcluidos = 0;

// One line of a MultiPV iteration: its score, its seldepth and its PV.
struct TipoLineaPV {
  int Puntos;
  int SelDepth;
  int32_t Vp[64];
};
static TipoLineaPV lineasNuevas[MAX_LINEAS_PV];      // of the iteration in progress
static TipoLineaPV lineasTerminadas[MAX_LINEAS_PV];  // of the last finished iteration
static int numeroNuevas = 0, numeroTerminadas = 0;

// 1 when the root searches this move: one of the searchmoves when they were given, and
// not the first move of an earlier line of this MultiPV iteration.
int JugadaRaizBuscada(int32_t jugada) {
  for (int k = 0; k < NumeroExcluidos; k++) {
    if (MovimientosExcluidos[k] == jugada) return 0;
  }
  if (NumeroMovimientosRaiz == 0) return 1;
  for (int k = 0; k < NumeroMovimientosRaiz; k++) {
    if (MovimientosRaiz[k] == jugada) return 1;
  }
  return 0;
}

// Returns the number of legal root moves that the root searches, counted up to tope.
int JugadasRaiz(int tope) {
  TipoMovimiento lista[MAX_JUGADAS + 1];
  int n = GenerarMovimientos(1, lista);
  int legales = 0;
  for (int i = 0; i < n && legales < tope; i++) {
    int32_t jugada = lista[i].Jugada;
    if (HacerMovimiento(jugada, 1) == 1 && JugadaRaizBuscada(jugada)) legales++;
    DeshacerMovimiento();
  }
  return legales;
}

// Returns the lines a search of the current root searches (as many as asked for, at most
// one per legal root move, at least 1) and forgets the last search's lines; called by
// Buscar before its first iteration.
int LineasRaiz() {
  numeroTerminadas = 0;
  const int buscadas = LineasBusqueda(LineasPV);
  int lineas = buscadas > 1 ? JugadasRaiz(buscadas < MAX_LINEAS_PV ? buscadas : MAX_LINEAS_PV) : 1;
  return lineas < 1 ? 1 : lineas;
}

// Searches one MultiPV iteration: line 1 through the aspiration window, each later line
// with the full window and without the earlier lines' first moves. The lines are then
// sorted best first; line 1's PV is left in vp_terminada_root and its score returned.
// A stop after a finished iteration returns at once; a stop in the first iteration keeps
// the lines searched so far. Either way Detener stays set.
int BuscarLineas(int numero, int profundidad, int enJaque, int previo) {
  int detenida = 0;
  numeroNuevas = 0;
  for (int i = 0; i < numero; i++) {
    NumeroExcluidos = i;
    int puntos;
    if (i == 0) {
      puntos = AspirationWindows(profundidad, enJaque, previo);
    } else {
      vp_terminada_root[0] = 0;
      puntos = AlphaBeta(profundidad, -VALOR_MATE, VALOR_MATE, enJaque, 0);
    }
    if (TipoJuego.Detener == 1) {
      if (vp_terminada[0] != 0) {
        NumeroExcluidos = 0;
        return puntos;
      }
      detenida = 1;
    }
    if (i == 0 || vp_terminada_root[0] != 0) {
      TipoLineaPV &linea = lineasNuevas[numeroNuevas++];
      linea.Puntos = puntos;
      linea.SelDepth = selDepth;
      CopiarVp(linea.Vp, vp_terminada_root);
      MovimientosExcluidos[i] = vp_terminada_root[0];
    }
    if (detenida) break;
  }
  NumeroExcluidos = 0;
  // Insertion sort, stable: equal scores keep the order they were found in.
  for (int i = 1; i < numeroNuevas; i++) {
    TipoLineaPV linea = lineasNuevas[i];
    int j = i;
    for (; j > 0 && lineasNuevas[j - 1].Puntos < linea.Puntos; j--) lineasNuevas[j] = lineasNuevas[j - 1];
    lineasNuevas[j] = linea;
  }
  CopiarVp(vp_terminada_root, lineasNuevas[0].Vp);
  return lineasNuevas[0].Puntos;
}

// The lines of the iteration just searched become the finished ones; called by Buscar
// when it keeps that iteration.
void TerminarLineas() {
  for (int i = 0; i < numeroNuevas; i++) lineasTerminadas[i] = lineasNuevas[i];
  numeroTerminadas = numeroNuevas;
}

// Prints the finished lines, each with its number (none when one line is shown); a
// limited search may search more lines than it shows.
void ImprimirLineas(int profundidad) {
  const int mostradas = LineasPV < numeroTerminadas ? LineasPV : numeroTerminadas;
  for (int i = 0; i < mostradas; i++) {
    const TipoLineaPV &linea = lineasTerminadas[i];
    ImprimirLineaVp(profundidad, linea.SelDepth, LineasPV > 1 ? i + 1 : 0, linea.Puntos, linea.Vp);
  }
}

// At limited strength, plays one of the finished lines, drawn by score; called at the
// end of the search.
void ElegirJugadaLimitada() {
  if (EloLimitado == 0 || numeroTerminadas < 2) return;
  int puntos[MAX_LINEAS_PV];
  for (int i = 0; i < numeroTerminadas; i++) puntos[i] = lineasTerminadas[i].Puntos;
  const int32_t *vp = lineasTerminadas[ElegirLineaFuerza(puntos, numeroTerminadas)].Vp;
  TipoJuego.MejorJugada = vp[0];
  TipoJuego.JugadaPonder = vp[0] != 0 ? vp[1] : 0;
}
