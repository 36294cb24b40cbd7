// Move ordering: one score per generated move, then best-first selection with the
// exchange test run lazily on captures as they come up. Writes only the move list.
#include "search/search.h"

// Writes the ordering score of the n moves of lista and the end marker into slot n;
// called once per node after generation. jugadaHash 0 matches no move.
void OrdenarMovimientosTodos(int n, int32_t jugadaHash, TipoMovimiento *lista) {
  // Read once: the loop writes only the list, so none of them changes while it runs.
  const int ply = TableroGlobal.Ply;
  const int32_t mate0 = Historico_Killer_Mate[ply][0], mate1 = Historico_Killer_Mate[ply][1];
  const int32_t killer0 = Historico_Killer[ply][0], killer1 = Historico_Killer[ply][1];
  const int32_t refutacion = HistoricoMovimientoRefutacion();
  const TipoEscalaHistorico escala = EscalaHistorico();
  for (int i = 0; i < n; i++) {
    const int32_t m = lista[i].Jugada;
    int orden;
    if (m == jugadaHash) {
      orden = ORDEN_HASH;
    } else if (MovimientoTranquilo(m)) {
      const int h = Historico[Origen(m)][Destino(m)];
      if (m == mate0 || m == mate1) orden = ORDEN_KILLER_MATE + ValorHistorico(h, escala);
      else if (m == killer0 || m == killer1) orden = ORDEN_KILLER + ValorHistorico(h, escala);
      else if (m == refutacion) orden = ORDEN_REFUTACION;
      else orden = ValorHistorico(h, escala);
    } else {
      const int a = TipoPieza(Pieza(m));
      const int p = Coronacion(m);
      if (p != Ninguna) orden = (p == DamaBlanca || p == DamaNegra ? ORDEN_DAMA : ORDEN_CAPTURA) + 63 * a;
      else if (m & FlagAlPaso) orden = ORDEN_CAPTURA + 63 * a;
      else orden = ORDEN_CAPTURA + 64 * TipoPieza(Capturada(m)) - a;
    }
    lista[i].Orden = orden;
  }
  lista[n].Orden = ORDEN_FIN;
}

// The first of slots pos..n - 1 with the highest score. The running best is kept without
// branches: which slot holds it next is too random to predict.
static inline int MejorRestante(int pos, int n, const TipoMovimiento *lista) {
  int mejor = pos;
  int valor = lista[pos].Orden;
#pragma GCC unroll 4
  for (int i = pos + 1; i < n; i++) {
    const int v = lista[i].Orden;
    mejor = v > valor ? i : mejor;
    valor = v > valor ? v : valor;
  }
  return mejor;
}

// Brings the best of slots pos..n - 1 to slot pos and returns its score.
static inline int Traer(int pos, int n, TipoMovimiento *lista) {
  const int mejor = MejorRestante(pos, n, lista);
  if (mejor != pos) {
    const TipoMovimiento tmp = lista[pos];
    lista[pos] = lista[mejor];
    lista[mejor] = tmp;
  }
  return lista[pos].Orden;
}

// A capture or promotion scoring s in slot pos has come up: while the exchange evaluation
// finds the move there losing, it is negated and the best of the others brought up. Out of
// line, so that the selection without an exchange test calls nothing.
static __attribute__((noinline)) void ProbarCambios(int pos, int n, TipoMovimiento *lista, int s) {
  while (See(lista[pos].Jugada, TableroGlobal.Turno) < 0) {
    lista[pos].Orden = -s;
    s = Traer(pos, n, lista);
    if (s < ORDEN_CAPTURA + 1 || s > ORDEN_HASH - 1) return;
  }
}

// Brings the best of slots pos..n - 1 to slot pos (the earliest wins a tie). A capture or
// promotion there that the exchange evaluation finds losing is negated, which sends it
// behind every quiet move, and the choice is made again; each move is tested once at most.
void OrdenaMovimiento(int pos, int n, TipoMovimiento *lista) {
  const int s = Traer(pos, n, lista);
  if (s < ORDEN_CAPTURA + 1 || s > ORDEN_HASH - 1) return;
  ProbarCambios(pos, n, lista, s);
}
