// History counters, killers, mate killers and refutations, learnt from quiet cut-offs. Owns
// Historico, Max_/Min_Historico, Historico_Killer, Historico_Killer_Mate, HistoricoRefutacion.
#include <climits>
#include <cstring>

#include "search/search.h"

POR_HILO int Historico[64][64];
POR_HILO int Max_Historico = 0;
POR_HILO int Min_Historico = 0;
POR_HILO int Historico_Killer[64][2];
POR_HILO int Historico_Killer_Mate[64][2];
POR_HILO int HistoricoRefutacion[7][64][64];
POR_HILO TipoDivisor DivisorMaxHistorico = {0, 0};
POR_HILO TipoDivisor DivisorMinHistorico = {0, 0};

// Clears every table and both extremes; called after every search and at "ucinewgame".
void HistoricoIniciar() {
  std::memset(Historico, 0, sizeof Historico);
  std::memset(Historico_Killer, 0, sizeof Historico_Killer);
  std::memset(Historico_Killer_Mate, 0, sizeof Historico_Killer_Mate);
  std::memset(HistoricoRefutacion, 0, sizeof HistoricoRefutacion);
  Max_Historico = 0;
  Min_Historico = 0;
}

// Adds delta to one counter, held within the 32-bit range, and widens the extremes.
static inline void AjustarContador(int32_t jugada, int delta) {
  int &h = Historico[Origen(jugada)][Destino(jugada)];
  int64_t v = static_cast<int64_t>(h) + delta;
  if (v > INT_MAX) v = INT_MAX;
  if (v < -INT_MAX) v = -INT_MAX;
  h = static_cast<int>(v);
  if (h > Max_Historico) Max_Historico = h;
  else if (h < Min_Historico) Min_Historico = h;
}

// Records a cut-off by the quiet move jugada at ply: killers (or mate killers when mate
// is 1), the refutation of the previous move, and the counters of the cuenta quiet moves
// tried at the node (jugada among them). Called by the full-width search on every quiet
// cut-off.
void HistoricoActualizar(int profundidad, int ply, int32_t jugada, int mate,
                         const int32_t *tranquilos, int cuenta) {
  // 1. Killers: a new move enters slot 0 and pushes the old slot 0 down.
  int *k = mate == 1 ? Historico_Killer_Mate[ply] : Historico_Killer[ply];
  if (k[0] != jugada) {
    k[1] = k[0];
    k[0] = jugada;
  }

  // 2. Refutation of the move that led here (none after a null move).
  if (ply > 0) {
    const int32_t previa = TableroGlobal.Deshacer[ply - 1].Jugada;
    const int t = previa != 0 ? TipoPieza(Pieza(previa)) : 0;
    if (t != 0) HistoricoRefutacion[t][Origen(previa)][Destino(previa)] = jugada;
  }

  // 3. Counters: the cut-off move gains depth^2, every other quiet move tried loses it.
  // The list holds the cut-off move: the search keeps it there when the list was full
  // (CompletarTranquilos).
  const int bono = profundidad * profundidad;
  for (int i = 0; i < cuenta; i++) AjustarContador(tranquilos[i], tranquilos[i] == jugada ? bono : -bono);
}
