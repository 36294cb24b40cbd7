// Move ordering: one score per generated move, then best-first selection with the
// exchange test run lazily on captures as they come up. Writes only the move list.
#include "search/search.h"

// The destination square of a move word as a square map.
static inline uint64_t Bit(int32_t jugada) { return uint64_t{1} << (Destino(jugada) & 63); }

// Writes the ordering score of the n moves of lista and the end marker into slot n;
// called once per node after generation. jugadaHash 0 matches no move.
void OrdenarMovimientosTodos(int n, int32_t jugadaHash, TipoMovimiento *lista) {
  // The ply's killers and the refutation, read once. A quiet move can only be one of them
  // when its destination is one of theirs, which one bit test tells for most moves.
  const int ply = TableroGlobal.Ply;
  const int32_t refutacion = HistoricoMovimientoRefutacion();
  const int32_t mate[2] = {Historico_Killer_Mate[ply][0], Historico_Killer_Mate[ply][1]};
  const int32_t killer[2] = {Historico_Killer[ply][0], Historico_Killer[ply][1]};
  const uint64_t destinos = Bit(mate[0]) | Bit(mate[1]) | Bit(killer[0]) | Bit(killer[1]) | Bit(refutacion);
  for (int i = 0; i < n; i++) {
    const int32_t m = lista[i].Jugada;
    int orden;
    if (m == jugadaHash) {
      orden = ORDEN_HASH;
    } else if (MovimientoTranquilo(m)) {
      if (!(destinos & Bit(m))) orden = HistoricoValor(m);
      else if (m == mate[0] || m == mate[1]) orden = ORDEN_KILLER_MATE + HistoricoValor(m);
      else if (m == killer[0] || m == killer[1]) orden = ORDEN_KILLER + HistoricoValor(m);
      else if (m == refutacion) orden = ORDEN_REFUTACION;
      else orden = HistoricoValor(m);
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

// The first of slots pos..n - 1 with the highest score, which is at most cota: the scan
// stops at the first slot that reaches it.
static inline int MejorRestante(int pos, int n, const TipoMovimiento *lista, int cota) {
  int mejor = pos;
  int valor = lista[pos].Orden;
  if (valor >= cota) return mejor;
#pragma GCC unroll 4
  for (int i = pos + 1; i < n; i++) {
    const int v = lista[i].Orden;
    if (v > valor) {
      valor = v;
      mejor = i;
      if (v == cota) break;
    }
  }
  return mejor;
}

// Brings the best of slots pos..n - 1 to slot pos and returns its score.
static inline int Traer(int pos, int n, TipoMovimiento *lista, int cota) {
  const int mejor = MejorRestante(pos, n, lista, cota);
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
    s = Traer(pos, n, lista, s);  // s, the old score, bounds the others
    if (s < ORDEN_CAPTURA + 1 || s > ORDEN_HASH - 1) return;
  }
}

// Brings the best of slots pos..n - 1 to slot pos (the earliest wins a tie). A capture or
// promotion there that the exchange evaluation finds losing is negated, which sends it
// behind every quiet move, and the choice is made again; each move is tested once at most.
// Called for pos = 0, 1, 2, ... in turn: no slot from pos on scores above the choice of
// the call before (slot pos - 1), nor above the hash move, so the first slot that reaches
// this bound is the best one and the scan stops there.
void OrdenaMovimiento(int pos, int n, TipoMovimiento *lista) {
  const int s = Traer(pos, n, lista, pos > 0 ? lista[pos - 1].Orden : ORDEN_HASH);
  if (s < ORDEN_CAPTURA + 1 || s > ORDEN_HASH - 1) return;
  ProbarCambios(pos, n, lista, s);
}
