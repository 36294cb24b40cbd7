// Move ordering: one score per generated move, then best-first selection with the
// exchange test run lazily on captures as they come up. Writes only the move list.
#include "search/search.h"

#include <immintrin.h>

// The scoring loop of OrdenarMovimientosTodos. ConMates: whether the ply has a mate killer
// (most plies have none, and their quiet moves then skip those two tests).
template <bool ConMates>
static inline void Puntuar(int n, int32_t jugadaHash, TipoMovimiento *lista, int32_t mate0, int32_t mate1) {
  // Read once: the loop writes only the list, so none of them changes while it runs.
  const int ply = TableroGlobal.Ply;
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
      if (ConMates && (m == mate0 || m == mate1)) orden = ORDEN_KILLER_MATE + ValorHistorico(h, escala);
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

// Writes the ordering score of the n moves of lista and the end marker into slot n;
// called once per node after generation. jugadaHash 0 matches no move (nor does a
// killer slot of 0).
void OrdenarMovimientosTodos(int n, int32_t jugadaHash, TipoMovimiento *lista) {
  const int ply = TableroGlobal.Ply;
  const int32_t mate0 = Historico_Killer_Mate[ply][0], mate1 = Historico_Killer_Mate[ply][1];
  if (mate0 != 0 || mate1 != 0) Puntuar<true>(n, jugadaHash, lista, mate0, mate1);
  else Puntuar<false>(n, jugadaHash, lista, 0, 0);
}

// The first of slots pos..n - 1 with the highest score, for eight slots or more, eight
// scores at a time on processors with AVX2. Each score becomes a key,
// score * 512 + 511 - (slot - pos): keys order as scores do and, on equal scores, the
// earlier slot has the larger key, so the largest key names the slot. Scores lie within
// +-2^22 and a list within 512 slots, so every key fits in 32 bits. The slots left over
// are taken as the last eight again, whose keys are the same.
static_assert(ORDEN_HASH < (1 << 22) && -ORDEN_FIN <= (1 << 22) && MAX_JUGADAS <= 512, "keys of 32 bits");
// The keys of slots i..i + 7 of p, resto holding 511 - (slot - pos) lane by lane; the
// shuffle leaves the scores of slots 0, 1, 4, 5, 2, 3, 6, 7 of the eight in lanes 0..7.
__attribute__((target("avx2"), always_inline)) static inline __m256i Claves(const TipoMovimiento *p, int i,
                                                                           __m256i resto) {
  const __m256 a = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i)));
  const __m256 b = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i + 4)));
  const __m256i orden = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
  return _mm256_or_si256(_mm256_slli_epi32(orden, 9), resto);
}
__attribute__((target("avx2"))) static int MejorRestanteClaves(int pos, int n, const TipoMovimiento *lista) {
  const int r = n - pos;
  const TipoMovimiento *p = lista + pos;
  const __m256i restoInicial = _mm256_setr_epi32(511, 510, 507, 506, 509, 508, 505, 504);
  __m256i mejor = _mm256_set1_epi32(INT32_MIN);
  __m256i resto = restoInicial;
  int i = 0;
  for (; i + 8 <= r; i += 8) {
    mejor = _mm256_max_epi32(mejor, Claves(p, i, resto));
    resto = _mm256_sub_epi32(resto, _mm256_set1_epi32(8));
  }
  if (i < r) mejor = _mm256_max_epi32(mejor, Claves(p, r - 8, _mm256_sub_epi32(restoInicial, _mm256_set1_epi32(r - 8))));
  __m128i m = _mm_max_epi32(_mm256_castsi256_si128(mejor), _mm256_extracti128_si256(mejor, 1));
  m = _mm_max_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
  m = _mm_max_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
  return pos + 511 - (_mm_cvtsi128_si32(m) & 511);
}
static const bool kClavesAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

// The first of slots pos..n - 1 with the highest score. The running best is kept without
// branches: which slot holds it next is too random to predict.
static inline int MejorRestante(int pos, int n, const TipoMovimiento *lista) {
  if (n - pos >= 8 && kClavesAvx2) return MejorRestanteClaves(pos, n, lista);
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
