// Iterative deepening with aspiration windows (the main thread's and the helpers') and the
// per-search reset. Owns NodosUltimaBusqueda; writes the search fields of TipoJuego.
#include <cstring>

#include "search/search.h"
#include "tablebases/tablebases.h"

uint64_t NodosUltimaBusqueda = 0;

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

// The info lines of an iteration: one line, or every MultiPV line of the last finished
// iteration with its number.
static void ImprimirIteracion(int lineas, int profundidad, int puntos) {
  if (lineas == 1) ImprimirVp(profundidad, puntos);
  else ImprimirLineas(profundidad);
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
  const int lineas = LineasRaiz();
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
    if (lineas > 1) TerminarLineas();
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
