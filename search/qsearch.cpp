// Quiescence search: stand pat or try captures until the position is quiet.
// Writes no globals besides Nodos (and the board, restored on return).
#include "eval/eval.h"
#include "search/search.h"

// Returns the fail-soft score of the position for the side to move, which must not be in
// check; called by the full-width search at depth below 1 and by itself for each capture.
// Returns 0 at once once the search has been told to stop.
int AlphaBetaQs(int alpha, int beta) {
  ASSERT(TableroCorrecto());
  TipoTablero &t = TableroGlobal;

  // 1. Count, clock, stop.
  TipoJuego.Nodos++;
  ComprobarTiempo();
  if (TipoJuego.Detener == 1) return 0;

  // 2. Draws (repetition, fifty-move rule, material) and the ply limit.
  if (EsTablaRepeticion(0) == 1) return PuntuacionTablas();
  if (t.Ply > PLY_MAXIMO) return Evaluar();

  // 3. The table: an entry of any depth may end the node; nothing is stored here.
  int puntosTT = -VALOR_MATE, estatica = SIN_VALOR, jugadaHash = 0, flag = 0;
  if (RecuperarPosicion(&puntosTT, &estatica, &jugadaHash, &flag)) {
    ConvertirValorTT(&puntosTT);
    if (PodaHash(flag, beta, alpha, puntosTT) == 1) return puntosTT;
  }

  // 4. Stand pat, before any generation.
  const int eval = estatica != SIN_VALOR ? estatica : Evaluar();
  int mejor = eval;
  if (eval > alpha) alpha = eval;
  if (eval >= beta) return eval;

  // 5. Captures only, hash move first; the list has room for the end marker.
  TipoMovimiento lista[MAX_JUGADAS + 1];
  const int n = GenerarMovimientos(2, lista);
  if (n <= 0) return eval;
  OrdenarMovimientosTodos(n, jugadaHash, lista);
  const TipoNodo nodo = GuardarNodo();

  for (int pos = 0; pos < n; pos++) {
    OrdenaMovimiento(pos, n, lista);
    const int32_t m = lista[pos].Jugada;
    const int orden = lista[pos].Orden;
    // No node here is in check (see below), which the legality test takes as known.
    if (HacerMovimientoLegalEnLinea(m, nodo, 0) == 0) {
      DeshacerMovimientoEnLinea();
      continue;
    }
    AnticiparTransposicion();
    // A capture that gives check is never searched here, so no node below is in check.
    if (JaqueTrasJugada(m) == 1) {
      DeshacerMovimientoEnLinea();
      continue;
    }
    // Losing captures by a piece worth more than its victim; not when already mated.
    // See runs with the move made and the opponent to move: it starts with the recapture,
    // and gives the value the ordering found for the move not yet made.
    if (mejor > -LIMITE_MATE && !EsCoronacion(m) && Pieza(m) != ReyBlanco && Pieza(m) != ReyNegro &&
        ValorPieza(Pieza(m)) > ValorPieza(Capturada(m)) && CambioPerdedor(orden, m, t.Turno)) {
      DeshacerMovimientoEnLinea();
      continue;
    }
    const int s = -AlphaBetaQs(-beta, -alpha);
    DeshacerMovimientoEnLinea();
    if (s > mejor) {
      mejor = s;
      if (s > alpha) alpha = s;
      if (s >= beta) return s;
    }
  }
  return mejor;
}
