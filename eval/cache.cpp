// Whole evaluations of recent positions, kept per thread so that a position evaluated again
// (a transposition, the next iteration's quiescence) is not scanned again. Owns CacheEvaluacion.
#include <cstring>

#include "eval/eval.h"

// One entry: the position as the evaluation sees it, and everything Evaluar leaves behind.
// The men are kept whole (six kind maps and white's men), so an entry only ever answers for
// its own position; the phase joins them because the score reads the phase the board's
// counts gave before the recount. A zeroed entry holds no men and answers for nothing: a
// position without men is a material draw, decided before the cache is asked.
struct TipoEntradaEvaluacion {
  uint64_t Hombres[7];       // pawns, knights, bishops, rooks, queens, kings of both colours; white's men
  int32_t Turno;             // side to move, 1 white
  int32_t Fase;              // TableroGlobal.Fase of the evaluation
  int32_t Valor;             // what Evaluar returned
  int32_t ProteccionRey[2];  // the king protection sums it set
  TipoBando Bandos[2];       // [1] Blancas, [0] Negras as it left them: counts and working fields
};
constexpr int BITS_CACHE_EVALUACION = 12;
static POR_HILO TipoEntradaEvaluacion CacheEvaluacion[1 << BITS_CACHE_EVALUACION];

// Empties the cache; called by CargarEvaluacion, as the entries hold lookup sums.
void VaciarCacheEvaluacion() { std::memset(CacheEvaluacion, 0, sizeof CacheEvaluacion); }

// The men of the current board in the entry's form.
static inline void Hombres(uint64_t h[7]) {
  const uint64_t *m = TableroGlobal.Mapas;
  for (int k = 0; k < 6; k++) h[k] = m[PeonBlanco + k] | m[PeonNegro + k];
  h[6] = m[PeonBlanco] | m[CaballoBlanco] | m[AlfilBlanco] | m[TorreBlanca] | m[DamaBlanca] | m[ReyBlanco];
}

// The slot of the current position (its key; castling and en passant rights, which the
// evaluation does not read, only spread the entries).
static inline TipoEntradaEvaluacion *Entrada() {
  return &CacheEvaluacion[TableroGlobal.Clave & ((1u << BITS_CACHE_EVALUACION) - 1)];
}

// Returns 1 with the score in *valor when the current position, side to move and phase were
// the last evaluated in their slot, after putting back the side records, the king protection
// sums and the scan's square maps as that evaluation left them; 0 otherwise. Called by
// Evaluar after the material draw rule.
int ProbarEvaluacion(int *valor) {
  const TipoEntradaEvaluacion *e = Entrada();
  if (e->Turno != TableroGlobal.Turno || e->Fase != TableroGlobal.Fase) return 0;
  uint64_t h[7];
  Hombres(h);
  for (int k = 0; k < 7; k++)
    if (e->Hombres[k] != h[k]) return 0;
  Blancas = e->Bandos[1];
  Negras = e->Bandos[0];
  ProteccionRey[1] = e->ProteccionRey[1];
  ProteccionRey[0] = e->ProteccionRey[0];
  const uint64_t *m = TableroGlobal.Mapas;
  MapaOcupadas = ~m[Vacia];
  MapaPeones[1] = m[PeonBlanco];
  MapaPeones[0] = m[PeonNegro];
  MapaReyes[1] = m[ReyBlanco];
  MapaReyes[0] = m[ReyNegro];
  *valor = e->Valor;
  return 1;
}

// Keeps the evaluation just made of the current position in its slot; called by Evaluar.
void GuardarEvaluacion(int valor) {
  TipoEntradaEvaluacion *e = Entrada();
  Hombres(e->Hombres);
  e->Turno = TableroGlobal.Turno;
  e->Fase = TableroGlobal.Fase;
  e->Valor = valor;
  e->ProteccionRey[1] = ProteccionRey[1];
  e->ProteccionRey[0] = ProteccionRey[0];
  e->Bandos[1] = Blancas;
  e->Bandos[0] = Negras;
}
