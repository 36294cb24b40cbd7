// Iterative deepening with aspiration windows (the main thread's and the helpers'), the
// late-move tables and the per-search reset. Owns lmr, lmp,
// NodosUltimaBusqueda, LineasPV and the MultiPV lines; writes the search fields of TipoJuego.
#include <cmath>
#include <cstring>

#include "search/search.h"
#include "tablebases/tablebases.h"

int lmr[64][64];
int lmp[18];
uint64_t NodosUltimaBusqueda = 0;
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

// Fills the late-move reduction and pruning tables; called once at start-up.
void Iniciar_AlphaBeta() {
  for (int d = 0; d < 64; d++) {
    for (int n = 0; n < 64; n++) {
      lmr[d][n] = 0;
      if (d == 0 || n == 0) continue;
      long double r = static_cast<long double>(std::log(static_cast<double>(d))) *
                          static_cast<long double>(std::log(static_cast<double>(n))) / 2.25L +
                      0.75L;
      int v = static_cast<int>(r);
      lmr[d][n] = v > 0 ? v : 0;
    }
  }
  lmp[0] = lmp[9] = 0;
  for (int i = 1; i <= 8; i++) {
    lmp[i] = static_cast<int>(2.0 * i * i / 4.5 + 2.5);
    lmp[9 + i] = static_cast<int>(4.0 * i * i / 4.5 + 4.0);
  }
}

// Resets the search state after every search (0) and at "ucinewgame" (1, which also
// empties the transposition table, once no helper searches). The best and ponder moves
// are kept. Runs in the main thread only.
void A_Inicio(int completo) {
  LimpiarParada();
  ReiniciarHilo();
  VaciarContadoresAuxiliares();
  if (completo == 1) {
    EsperarAuxiliares();
    LimpiarTransposicion();
  } else {
    int edad = TT_Opciones.Edad + 1;
    TT_Opciones.Edad = static_cast<int16_t>(edad > 127 ? 1 : edad);
  }
}

// Resets the calling thread's own search records: its copy of the stop (taken from the
// stop word), node, table-use and tablebase counters, the PV tables and the history tables.
void ReiniciarHilo() {
  TipoJuego.Detener = ParadaLevantada();
  TipoJuego.Nodos = 0;
  AciertosTablas = 0;
  TT_Ocupadas = 0;
  std::memset(vp_triangular, 0, sizeof vp_triangular);
  std::memset(vp_terminada_root, 0, sizeof vp_terminada_root);
  std::memset(vp_terminada, 0, sizeof vp_terminada);
  HistoricoIniciar();
}

// One widening step of the aspiration loop after the score fell outside (alpha, beta):
// a fail high raises beta (and lowers the search depth unless the score is decisive),
// a fail low moves beta to the midpoint, lowers alpha and restores the depth.
void AmpliarVentana(int puntos, int profundidad, int *alpha, int *beta, int *delta, int *d) {
  if (puntos >= *beta) {
    *beta = *beta + *delta < VALOR_MATE ? *beta + *delta : VALOR_MATE;
    if (puntos <= 16000 && puntos >= -16000) *d = *d - 1 > 1 ? *d - 1 : 1;
  } else {
    *beta = (*alpha + *beta) / 2;
    *alpha = *alpha - *delta > -VALOR_MATE ? *alpha - *delta : -VALOR_MATE;
    *d = profundidad;
  }
  *delta = static_cast<int>(*delta * 1.5);
}

// Searches the root at one iteration depth inside an aspiration window; returns the
// score, or whatever the root gave when the search was stopped.
int AspirationWindows(int profundidad, int enJaque, int previo) {
  int alpha = -VALOR_MATE;
  int beta = VALOR_MATE;
  if (profundidad > 6) {
    alpha = previo - 10 > -VALOR_MATE ? previo - 10 : -VALOR_MATE;
    beta = previo + 10 < VALOR_MATE ? previo + 10 : VALOR_MATE;
  }
  int delta = 10;
  int d = profundidad;
  for (;;) {
    int puntos = AlphaBeta(d, alpha, beta, enJaque, 0);
    if (TipoJuego.Detener == 1) return puntos;
    if (alpha < puntos && puntos < beta) return puntos;
    AmpliarVentana(puntos, profundidad, &alpha, &beta, &delta, &d);
  }
}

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

// The number of legal root moves that the root searches, counted up to tope.
static int JugadasRaiz(int tope) {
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

// Searches one MultiPV iteration: line 1 through the aspiration window, each later line
// with the full window and without the earlier lines' first moves. The lines are then
// sorted best first; line 1's PV is left in vp_terminada_root and its score returned.
// A stop after a finished iteration returns at once; a stop in the first iteration keeps
// the lines searched so far. Either way Detener stays set.
static int BuscarLineas(int numero, int profundidad, int enJaque, int previo) {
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

// The info lines of an iteration: one line, or every MultiPV line of the last finished
// iteration with its number.
static void ImprimirIteracion(int lineas, int profundidad, int puntos) {
  if (lineas == 1) {
    ImprimirVp(profundidad, puntos);
    return;
  }
  // A limited search may search more lines than it shows.
  const int mostradas = LineasPV < numeroTerminadas ? LineasPV : numeroTerminadas;
  for (int i = 0; i < mostradas; i++) {
    const TipoLineaPV &linea = lineasTerminadas[i];
    ImprimirLineaVp(profundidad, linea.SelDepth, LineasPV > 1 ? i + 1 : 0, linea.Puntos, linea.Vp);
  }
}

// At limited strength, plays one of the last finished iteration's lines, drawn by score.
static void ElegirJugadaLimitada() {
  if (EloLimitado == 0 || numeroTerminadas < 2) return;
  int puntos[MAX_LINEAS_PV];
  for (int i = 0; i < numeroTerminadas; i++) puntos[i] = lineasTerminadas[i].Puntos;
  const int32_t *vp = lineasTerminadas[ElegirLineaFuerza(puntos, numeroTerminadas)].Vp;
  TipoJuego.MejorJugada = vp[0];
  TipoJuego.JugadaPonder = vp[0] != 0 ? vp[1] : 0;
}

// Runs the whole search of the current position at depths 1, 2, ... below
// ProfundidadMaxima, prints the info lines and the bestmove line, then resets the
// search state; called by the go command (with the time its go was read) and the bench.
void Buscar(uint32_t horaInicio) {
  LimpiarParada();
  TableroGlobal.Ply = 0;
  TipoJuego.HoraInicio = horaInicio;
  TipoJuego.Profundidad = 1;
  int enJaque = Jaque(TableroGlobal.Turno);
  int previo = 0;
  if (NumeroMovimientosRaiz > 0 && !JugadasRaiz(1)) NumeroMovimientosRaiz = 0;
  // Syzygy tables: a root they rank searches only the moves that keep its best result.
  FiltrarRaizSyzygy(MovimientosRaiz, &NumeroMovimientosRaiz);
  // A checkmated or stalemated root has no move to search: its null move is the result,
  // held like any other under infinite or ponder.
  int sinJugadas = !JugadasRaiz(1);
  // MultiPV: as many lines as asked for, at most one per legal root move.
  const int buscadas = LineasBusqueda(LineasPV);
  int lineas = buscadas > 1 ? JugadasRaiz(buscadas < MAX_LINEAS_PV ? buscadas : MAX_LINEAS_PV) : 1;
  if (lineas < 1) lineas = 1;
  numeroTerminadas = 0;
  if (sinJugadas) {
    TipoJuego.MejorJugada = 0;
    TipoJuego.JugadaPonder = 0;
  }
  while (!sinJugadas && TipoJuego.Profundidad < TipoJuego.ProfundidadMaxima) {
    // Step 1. One iteration inside the aspiration window.
    int puntos = lineas > 1 ? BuscarLineas(lineas, TipoJuego.Profundidad, enJaque, previo)
                            : AspirationWindows(TipoJuego.Profundidad, enJaque, previo);
    // Step 2. A stopped iteration is discarded when an earlier one finished. A stop in the
    // first iteration keeps what that iteration found, so that the search yields a move,
    // and ends the search after it.
    const int detenida = TipoJuego.Detener;
    if (detenida && vp_terminada[0] != 0) {
      ImprimirIteracion(lineas, TipoJuego.Profundidad, previo);
      break;
    }
    // Step 3. The time manager decides whether another iteration starts.
    int ultima = TiempoActualizar(&TipoJuego, puntos, previo, vp_terminada_root[0], vp_terminada[0],
                                  TipoJuego.Profundidad);
    // Step 4. The iteration's PV becomes the result.
    CopiarVp(vp_terminada, vp_terminada_root);
    if (lineas > 1) {
      for (int i = 0; i < numeroNuevas; i++) lineasTerminadas[i] = lineasNuevas[i];
      numeroTerminadas = numeroNuevas;
    }
    // Step 5. The same mate score twice ends the search (within the go mate limit).
    if (TipoJuego.Profundidad > 1 && EsPuntuacionMate(previo) && EsPuntuacionMate(puntos) &&
        previo == puntos) {
      if (TipoJuego.Mate == 0) {
        ultima = 1;
      } else {
        int n = DistanciaMate(puntos);
        if (n == 0 || (n < 0 ? -n : n) <= TipoJuego.Mate) ultima = 1;
      }
    }
    // Step 6. Best and ponder moves, and the info line.
    TipoJuego.MejorJugada = vp_terminada[0];
    TipoJuego.JugadaPonder = vp_terminada[0] != 0 ? vp_terminada[1] : 0;
    ImprimirIteracion(lineas, TipoJuego.Profundidad, puntos);
    if (ultima || detenida) break;
    // Step 7. The clock.
    if (TipoJuego.ModoTiempo == 1 && TerminarTiempoLimite(&TipoJuego) == 1) {
      LevantarParada(PARADA_LIMITE);
      break;
    }
    if (TipoJuego.ModoTiempo == 2 &&
        static_cast<float>(TiempoTrascurrido(&TipoJuego)) >= TipoJuego.TiempoMaximo) {
      break;
    }
    // The node budget of a limited strength ends the search as the depth bound does.
    if (FuerzaAgotada(TipoJuego.Nodos + NodosAuxiliares())) break;
    // Step 8. The helpers join once the main thread has a move: waking them never
    // delays the first iteration.
    if (TipoJuego.Profundidad == 1) ArrancarAuxiliares();
    previo = puntos;
    TipoJuego.Profundidad++;
  }
  // The helpers stop now; a search that was not stopped has ended by itself. Neither the
  // bestmove nor the next search waits for the helpers: one the system has not scheduled
  // yet would make them late.
  LevantarParada(PARADA_FIN);
  RetenerResultado();
  ElegirJugadaLimitada();
  ImprimirMejorJugada(TipoJuego.MejorJugada, TipoJuego.JugadaPonder);
  NodosUltimaBusqueda = TipoJuego.Nodos + NodosAuxiliares();
  A_Inicio(0);
}

// A helper's search of the root the main thread gave it: iterations at the depths its
// number does not skip, each through the aspiration windows, until the main thread's
// stop or the depth bound. Its results reach the main thread through the table only.
void BuscarAuxiliar() {
  const int enJaque = Jaque(TableroGlobal.Turno);
  int previo = 0;
  for (int d = 1; d < TipoJuego.ProfundidadMaxima; d++) {
    ComprobarAuxiliar();
    if (TipoJuego.Detener == 1) break;
    if (SaltarProfundidad(HiloAuxiliar, d)) continue;
    TipoJuego.Profundidad = d;
    const int puntos = AspirationWindows(d, enJaque, previo);
    if (TipoJuego.Detener == 1) break;
    previo = puntos;
  }
}
