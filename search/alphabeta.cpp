// The principal variation search: one fail-soft negamax node with its pruning,
// reduction and extension rules, and the late-move tables they read. Owns lmr, lmp,
// vp_Ev, selDepth, MovimientosRaiz; writes Nodos.
#include <cmath>

#include "search/search.h"
#include "eval/eval.h"
#include "tablebases/tablebases.h"

POR_HILO int vp_Ev[64];
POR_HILO int selDepth = 0;
const int HistoricoFutilityPoda[2] = {81, 10};
POR_HILO int32_t MovimientosRaiz[MAX_JUGADAS];
POR_HILO int NumeroMovimientosRaiz = 0;
int lmr[64][64];
int lmp[18];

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

// 1 when the given side (1 white, 0 black) owns a knight, bishop, rook or queen: the
// null move is only tried when the side to move is not down to king and pawns.
int FigurasAdversarioNull(int bando) {
  const TipoBando &b = bando == 1 ? Blancas : Negras;
  return b.Caballos + b.Alfiles + b.Torres + b.Damas > 0 ? 1 : 0;
}

// Depth reduction of the null move: 4, one more per six plies, and up to three more
// as the static evaluation exceeds beta by multiples of 200.
int ReduccionNull(int profundidad, int estatica, int beta) {
  int extra = (estatica - beta) / 200;
  return 4 + profundidad / 6 + (extra < 3 ? extra : 3);
}

// 1 when reverse futility ends a non-PV node at shallow depth: the static evaluation
// stays above beta even after a margin of 85 per ply.
int PodaFutilidadInversa(int profundidad, int estatica, int beta) {
  return profundidad <= 8 && estatica - 85 * profundidad > beta ? 1 : 0;
}

// Late-move pruning: at a shallow node, the moves picked after the first lmp ones are
// rarely best, so from the next move on only captures and promotions are tried.
int PodaMovimientosTardios(int profundidad, int numero, int mejorando) {
  return numero >= lmp[mejorando * 9 + profundidad] ? 1 : 0;
}

// The futility limit of a node: its static evaluation plus a margin of 65 per ply, the
// most a quiet move is taken to gain at this depth.
int LimiteFutilidad(int estatica, int profundidad) { return estatica + 65 * profundidad; }

// History futility: a quiet move with a poor history cannot lift a node whose static
// evaluation plus a margin of 65 per ply stays at or below alpha, nor the quiet moves
// after it, which ordering ranks no better.
int PodaFutilidadHistorico(int limiteFutilidad, int alpha, int histval, int mejorando) {
  return limiteFutilidad <= alpha && histval < HistoricoFutilityPoda[mejorando] ? 1 : 0;
}

// Late-move reduction of a quiet move: the table value, one more when not improving,
// at a non-PV node and for a king escaping check, one less for a good history (one
// more for a bad one) and for killers, refutations and the hash move; then kept in
// 1..depth - 1.
int ReduccionLmr(int profundidad, int jugadas, int mejorando, int nodoPv, int reyEnJaque,
                 int histval, int especial) {
  int r = lmr[profundidad < 63 ? profundidad : 63][jugadas < 63 ? jugadas : 63];
  r += 1 - mejorando;
  if (!nodoPv) r += 1;
  if (reyEnJaque) r += 1;
  r -= (histval > 0) - (histval < 0);
  if (especial) r -= 1;
  if (r < 1) r = 1;
  if (r >= profundidad) r = profundidad - 1;
  return r;
}

// The bound a tablebase result gives a node at this ply and window: COTA_INFERIOR when
// a win reaches beta, COTA_SUPERIOR when a loss or draw stays at or below alpha, with the
// score in *tb; 0 when the result does not end the node. The score scales with |beta|.
int CotaFinales(int valor, int ply, int alpha, int beta, int *tb) {
  const int m = beta < 0 ? -beta : beta;
  if (valor > 0) {
    *tb = m - 500 - ply;
    return *tb >= beta ? COTA_INFERIOR : 0;
  }
  *tb = ply + 500 - m;
  return *tb <= alpha ? COTA_SUPERIOR : 0;
}

// Appends a quiet move to the node's list for the history update; returns 1 when it
// was recorded, 0 when the list is full (the move is still searched).
int AnotarTranquilo(int32_t *tranquilos, int *cuenta, int32_t jugada) {
  if (*cuenta >= MAX_TRANQUILOS) return 0;
  tranquilos[(*cuenta)++] = jugada;
  return 1;
}

// Makes sure a quiet cut-off move that came after a full list is in the list: it takes
// the last slot, so the history update always rewards the move that cut off.
void CompletarTranquilos(int32_t *tranquilos, int *cuenta, int32_t jugada) {
  if (*cuenta > 0 && tranquilos[*cuenta - 1] == jugada) return;
  if (*cuenta < MAX_TRANQUILOS) {
    tranquilos[(*cuenta)++] = jugada;
  } else {
    tranquilos[MAX_TRANQUILOS - 1] = jugada;
  }
}

// Searches the current position to the given remaining depth within (alpha, beta) and
// returns its fail-soft score for the side to move; 0 once the search is stopped.
int AlphaBeta(int profundidad, int alpha, int beta, int enJaque, int trasNull) {
  // Step 1. Entry.
  ASSERT(TableroCorrecto());
  const int ply = TableroGlobal.Ply;
  const int alphaEntrada = alpha;
  const int nodoPv = beta - 1 != alpha;
  vp_Ev[ply] = SIN_VALOR;
  if (ply == 0) {
    selDepth = 0;
  } else if (ply > selDepth) {
    selDepth = ply;
  }
  if (nodoPv) vp_triangular[ply][0] = 0;

  // Step 2. A node in check is searched with all its moves, never in quiescence.
  if (enJaque == 1) {
    if (profundidad < 1) profundidad = 1;
  } else if (profundidad < 1) {
    return AlphaBetaQs(alpha, beta);
  }

  // Step 3. Count the node and poll the clock and the input.
  TipoJuego.Nodos++;
  ComprobarTiempo();
  if (TipoJuego.Detener == 1) return 0;

  // Step 4. Draws, the ply limit and mate-distance pruning (not at the root).
  if (ply > 0) {
    if (EsTablaRepeticion(enJaque) == 1) return PuntuacionTablas();
    if (ply > PLY_MAXIMO) return Evaluar();
    int lo = alpha > ply - VALOR_MATE ? alpha : ply - VALOR_MATE;
    int hi = beta < VALOR_MATE - 1 - ply ? beta : VALOR_MATE - 1 - ply;
    if (lo >= hi) return lo;
  }

  // Step 5. Transposition table; only non-PV nodes take a cut-off from it.
  int puntosTT = -VALOR_MATE;
  int estaticaTT = SIN_VALOR;
  int jugadaHash = 0;
  int flag = 0;
  const int encontrada = RecuperarPosicion(&puntosTT, &estaticaTT, &jugadaHash, &flag);
  if (encontrada) ConvertirValorTT(&puntosTT);
  if (!nodoPv) {
    if (encontrada && ProfundidadFlag(flag) >= profundidad &&
        PodaHash(flag, beta, alpha, puntosTT) == 1) {
      return puntosTT;
    }
  }
  // Step 5b. Syzygy tables below the root. They answer before Gaviota and the bitbases; a
  // result ends the node when its bound allows, stored as deep as the strongest engines do.
  int valorSyzygy = 0;
  if (ply > 0 && SyzygyPosible() && Probar_syzygy(profundidad, &valorSyzygy)) {
    AciertosTablas++;
    int cotaSyzygy = 0;
    const int tb = PuntuacionSyzygy(valorSyzygy, ply, &cotaSyzygy);
    if (PodaHash(GuardarFlag(0, 0, cotaSyzygy), beta, alpha, tb) == 1) {
      AlmacenarPosicion(profundidad + 6, tb, SIN_VALOR, cotaSyzygy, 0);
      return tb;
    }
  }
  if (nodoPv && ply >= 2 && profundidad <= 1) {
    // Step 6. Endgame tablebases near the leaves of PV nodes.
    int piezas = 2;
    for (int i = 0; i < 5; i++) piezas += Blancas.Cuenta[i] + Negras.Cuenta[i];
    if (piezas <= TablaDeFinales.Limite) {
      int valor = 0;
      int conocida = 0;
      int gaviota = 0;
      if (TablaDeFinales.Tipo == 2 && TablaDeFinales.GaviotaCargada == 1) {
        conocida = Probar_gaviota(&valor);
        gaviota = 1;
      } else if (TablaDeFinales.Tipo == 3 && TablaDeFinales.ScorpioCargada == 1) {
        conocida = Probar_egbb(&valor);
      }
      if (conocida == 1) {
        AciertosTablas++;
        int tb = 0;
        const int cota = CotaFinales(valor, ply, alpha, beta, &tb);
        if (cota != 0) {
          if (gaviota) AlmacenarPosicion(1, tb, SIN_VALOR, cota, 0);
          return tb;
        }
      }
    }
  }

  // Step 7. Static evaluation, and whether it improved on two plies ago.
  const int estatica = estaticaTT != SIN_VALOR ? estaticaTT : Evaluar();
  vp_Ev[ply] = estatica;
  const int mejorando = ply > 1 && vp_Ev[ply - 2] < estatica ? 1 : 0;

  // Step 8. Reverse futility and the null move, at non-PV nodes out of check.
  if (!nodoPv && enJaque == 0) {
    if (PodaFutilidadInversa(profundidad, estatica, beta)) return estatica;
    if (trasNull == 0 && profundidad > 1 && estatica >= beta &&
        FigurasAdversarioNull(TableroGlobal.Turno) == 1 &&
        (!encontrada || CotaFlag(flag) == COTA_INFERIOR || puntosTT >= beta)) {
      int r = ReduccionNull(profundidad, estatica, beta);
      HacerMovimientoNull();
      int s = -AlphaBeta(profundidad - r, -beta, -beta + 1, 0, 1);
      DeshacerMovimientoNull();
      if (s >= beta) return beta;
    }
  }

  // Step 9. Internal depth reduction without a hash move; the store uses this depth.
  if (jugadaHash == 0 && profundidad > 3) profundidad--;

  // Step 10. Generate and score the moves; margins computed once.
  TipoMovimiento lista[MAX_JUGADAS + 1];
  const int n = GenerarMovimientos(1, lista);
  OrdenarMovimientosTodos(n, jugadaHash, lista);
  const TipoNodo nodo = GuardarNodo();
  const int limiteFutilidad = LimiteFutilidad(estatica, profundidad);
  const int margenCaptura = -19 * profundidad * profundidad;
  int32_t tranquilos[MAX_TRANQUILOS];
  int numeroTranquilos = 0;
  int jugadas = 0;
  int mejor = -VALOR_MATE;
  int32_t mejorJugada = 0;
  int saltarTranquilos = 0;
  int restantes = -1;  // moves other than quiet ones not yet picked, counted once skipping starts
  int elegidas = 0;    // moves picked that this node may search: at a root limited by
                       // go searchmoves only the listed ones, so unlisted moves picked
                       // first cannot push a listed move past the late-move limit

  // Step 11. The move loop; pos counts every move picked.
  for (int pos = 0; pos < n; pos++) {
    // Once quiet moves are skipped, the loop ends when only quiet moves are left. Ending
    // it early changes nothing: each of them would be picked and skipped, and a skipped
    // move is not made, counted or recorded. Killers and refutations, skipped too, are
    // quiet (they are stored on quiet cut-offs only), so they are among those counted out.
    if (saltarTranquilos == 1) {
      if (restantes < 0) {
        restantes = 0;
        for (int i = pos; i < n; i++) restantes += !MovimientoTranquilo(lista[i].Jugada);
      }
      if (restantes == 0) break;
    }
    // 11.1. Pick the best move left.
    OrdenaMovimiento(pos, n, lista);
    const int32_t jugada = lista[pos].Jugada;
    const int orden = lista[pos].Orden;
    if (restantes > 0 && !MovimientoTranquilo(jugada)) restantes--;
    if (ply == 0 && !JugadaRaizBuscada(jugada)) continue;
    const int numero = elegidas++;  // equals pos except at a searchmoves root

    // 11.2.-11.3. Its kind; skip quiet moves (and killers, refutations) once flagged.
    // Killers and refutations are quiet, so the quiet test covers them; whether a move is
    // one of them is looked up only where the reduction reads it.
    const int tranquila = MovimientoTranquilo(jugada);
    if (saltarTranquilos == 1 && tranquila) continue;

    // 11.4.-11.6. Shallow-node pruning, once a move has been searched without a mated
    // score: late-move pruning and history futility flag the moves after this one; the
    // exchange test skips this one. The history value is read where a rule reads it (no
    // history changes between here and the reduction); a quiet move gains and loses
    // nothing by the exchange evaluation, so the exchange test never skips it.
    const int buscada = mejor > -LIMITE_MATE;
    if (profundidad <= 8 && buscada) {
      if (PodaMovimientosTardios(profundidad, numero, mejorando)) saltarTranquilos = 1;
      if (tranquila && limiteFutilidad <= alpha &&
          PodaFutilidadHistorico(limiteFutilidad, alpha, HistoricoValor(jugada), mejorando))
        saltarTranquilos = 1;
    }
    if (!tranquila && profundidad <= 9 && buscada &&
        PodaCambio(jugada, orden, margenCaptura, TableroGlobal.Turno))
      continue;

    // A killer, refutation or hash move is reduced less (11.9); the refutation is that of
    // this node's position, so it is read before the move is made.
    const int especial = profundidad > 2 && tranquila && jugadas > 0 &&
                         (MovimientoKiller(ply, jugada) || jugada == HistoricoMovimientoRefutacion() ||
                          jugada == jugadaHash);

    // 11.7. Make the move; an illegal one is undone and costs nothing more.
    if (HacerMovimientoLegalEnLinea(jugada, nodo, enJaque) == 0) {
      DeshacerMovimientoEnLinea();
      continue;
    }
    AnticiparTransposicion();
    jugadas++;
    const int jaque = JaqueTrasJugada(jugada);
    int anotada = 0;
    if (tranquila) anotada = AnotarTranquilo(tranquilos, &numeroTranquilos, jugada);

    // 11.8. Check extension, except at the root; the root reports its moves on long searches.
    int nuevaProfundidad = profundidad + jaque;
    if (ply == 0) {
      nuevaProfundidad = profundidad;
      if (HiloAuxiliar == 0 && ObtenerTiempo() - TipoJuego.HoraInicio > 4000) ExtraInfo(jugada, jugadas);
    }

    // 11.9. Late-move reduction, then the null-window and full-window searches.
    int s;
    if (profundidad > 2 && tranquila && jugadas > 1) {
      const int reyEnJaque = enJaque == 1 && ValorPieza(Pieza(jugada)) == VALOR_REY;
      const int r = ReduccionLmr(profundidad, jugadas, mejorando, nodoPv, reyEnJaque, HistoricoValor(jugada),
                                 especial);
      s = -AlphaBeta(nuevaProfundidad - r, -alpha - 1, -alpha, jaque, 0);
      if (r != 1 && s > alpha) s = -AlphaBeta(nuevaProfundidad - 1, -alpha - 1, -alpha, jaque, 0);
      if (alpha < s && s < beta) s = -AlphaBeta(nuevaProfundidad - 1, -beta, -alpha, jaque, 0);
    } else if (jugadas == 1) {
      s = -AlphaBeta(nuevaProfundidad - 1, -beta, -alpha, jaque, 0);
    } else {
      s = -AlphaBeta(nuevaProfundidad - 1, -alpha - 1, -alpha, jaque, 0);
      if (alpha < s && s < beta) s = -AlphaBeta(nuevaProfundidad - 1, -beta, -alpha, jaque, 0);
    }
    // 11.10. Undo it.
    DeshacerMovimientoEnLinea();

    // 11.11. A new best move, and a new alpha.
    if (s <= mejor) continue;
    mejor = s;
    if (s > alpha) {
      alpha = s;
      mejorJugada = jugada;
      if (nodoPv) ActualizarVp(jugada);
      if (ply == 0) ActualizarVpRoot();
    }
    // 11.12. Cut-off: a quiet best move feeds the killers, refutations and history.
    if (s >= beta) {
      if (MovimientoTranquilo(mejorJugada)) {
        if (!anotada) CompletarTranquilos(tranquilos, &numeroTranquilos, jugada);
        HistoricoActualizar(profundidad, ply, jugada, EsPuntuacionMate(s), tranquilos,
                            numeroTranquilos);
      }
      break;
    }
  }

  // Step 12. Checkmate or stalemate when no move was made; otherwise store the result.
  if (jugadas == 0) return enJaque == 1 ? ply - VALOR_MATE : 0;
  int cota = COTA_EXACTA;
  if (mejor >= beta) {
    cota = COTA_INFERIOR;
  } else if (mejor <= alphaEntrada) {
    cota = COTA_SUPERIOR;
  }
  AlmacenarPosicion(profundidad, mejor, estatica, cota, mejorJugada);
  return mejor;
}
