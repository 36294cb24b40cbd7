// Move ordering: one score per generated move, then best-first selection with the
// exchange test run lazily on captures as they come up. Writes only the move list.
#include "search/search.h"

#include <immintrin.h>

// Whether the processor runs AVX2, which the eight-at-a-time forms below need.
static const bool kAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

// What the scores of a node's moves read, read once: scoring writes only the list, so
// none of it changes while the node's moves are scored.
struct TipoContextoOrden {
  int32_t Hash, Mate0, Mate1, Killer0, Killer1, Refutacion;
  TipoEscalaHistorico Escala;
};

// The ordering score of the move m. ConMates: whether the ply has a mate killer (most
// plies have none, and their quiet moves then skip those two tests).
template <bool ConMates> static inline int OrdenDe(int32_t m, const TipoContextoOrden &c) {
  if (m == c.Hash) return ORDEN_HASH;
  if (MovimientoTranquilo(m)) {
    const int h = Historico[Origen(m)][Destino(m)];
    if (ConMates && (m == c.Mate0 || m == c.Mate1)) return ORDEN_KILLER_MATE + ValorHistorico(h, c.Escala);
    if (m == c.Killer0 || m == c.Killer1) return ORDEN_KILLER + ValorHistorico(h, c.Escala);
    if (m == c.Refutacion) return ORDEN_REFUTACION;
    return ValorHistorico(h, c.Escala);
  }
  const int a = TipoPieza(Pieza(m));
  const int p = Coronacion(m);
  if (p != Ninguna) return (p == DamaBlanca || p == DamaNegra ? ORDEN_DAMA : ORDEN_CAPTURA) + 63 * a;
  if (m & FlagAlPaso) return ORDEN_CAPTURA + 63 * a;
  return ORDEN_CAPTURA + 64 * TipoPieza(Capturada(m)) - a;
}

template <bool ConMates> static inline void Puntuar(int desde, int n, TipoMovimiento *lista, const TipoContextoOrden &c) {
  for (int i = desde; i < n; i++) lista[i].Orden = OrdenDe<ConMates>(lista[i].Jugada, c);
}

// Scores slots 0..8k - 1 of lista (the whole groups of eight) and returns 8k. Eight quiet
// moves at a time get the history value of a move that is no hash move, killer or
// refutation: the counter from the table, and the quotient of 100 times its size by the
// extreme of its sign in double precision, exact as the sizes are below 2^38 and the
// divisor below 2^31 (a quotient that is not a whole number stays more than 2^-38 of
// itself below the next one, far above the rounding). Every other move, and a counter
// beyond its extreme, is scored by OrdenDe.
__attribute__((target("avx2"))) static int PuntuarOchos(int n, TipoMovimiento *lista, const TipoContextoOrden &c) {
  const __m256i hash = _mm256_set1_epi32(c.Hash), mate0 = _mm256_set1_epi32(c.Mate0);
  const __m256i mate1 = _mm256_set1_epi32(c.Mate1), killer0 = _mm256_set1_epi32(c.Killer0);
  const __m256i killer1 = _mm256_set1_epi32(c.Killer1), refutacion = _mm256_set1_epi32(c.Refutacion);
  const __m256i tipo = _mm256_set1_epi32(MASCARA_CAPTURADA | MASCARA_CORONACION | FlagAlPaso);
  const __m256i tranquila = _mm256_set1_epi32(MASCARA_CAPTURADA | MASCARA_CORONACION);
  const __m256i maximo = _mm256_set1_epi32(c.Escala.Max), minimo = _mm256_set1_epi32(-c.Escala.Min);
  const __m256i casilla = _mm256_set1_epi32(0x7f), cero = _mm256_setzero_si256(), uno = _mm256_set1_epi32(1);
  const __m256d cien = _mm256_set1_pd(100.0);
  const int *historico = &Historico[0][0];
  // The shuffle leaves the words of slots 0, 1, 4, 5, 2, 3, 6, 7 of the eight in lanes 0..7.
  static constexpr int kSlot[8] = {0, 1, 4, 5, 2, 3, 6, 7};
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256 a = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(lista + i)));
    const __m256 b = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(lista + i + 4)));
    const __m256i w = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m256i especial = _mm256_or_si256(
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi32(w, hash), _mm256_cmpeq_epi32(w, mate0)),
                        _mm256_or_si256(_mm256_cmpeq_epi32(w, mate1), _mm256_cmpeq_epi32(w, killer0))),
        _mm256_or_si256(_mm256_cmpeq_epi32(w, killer1), _mm256_cmpeq_epi32(w, refutacion)));
    const __m256i quieta = _mm256_cmpeq_epi32(_mm256_and_si256(w, tipo), tranquila);
    // Historico[Origen][Destino]: origin * 64 + destination.
    const __m256i indice = _mm256_add_epi32(_mm256_slli_epi32(_mm256_and_si256(w, casilla), 6),
                                            _mm256_and_si256(_mm256_srli_epi32(w, 7), casilla));
    const __m256i h = _mm256_i32gather_epi32(historico, indice, 4);
    const __m256i tamano = _mm256_abs_epi32(h);
    const __m256i extremo = _mm256_blendv_epi8(minimo, maximo, _mm256_cmpgt_epi32(h, cero));
    const __m256d q0 = _mm256_div_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(tamano)), cien),
                                     _mm256_cvtepi32_pd(_mm256_castsi256_si128(extremo)));
    const __m256d q1 = _mm256_div_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(tamano, 1)), cien),
                                     _mm256_cvtepi32_pd(_mm256_extracti128_si256(extremo, 1)));
    const __m256i q = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm256_cvttpd_epi32(q0)), _mm256_cvttpd_epi32(q1), 1);
    // Plus one, with the counter's sign (0 for a counter of 0), and 0 for an extreme of 0.
    const __m256i valor =
        _mm256_andnot_si256(_mm256_cmpeq_epi32(extremo, cero), _mm256_sign_epi32(_mm256_add_epi32(q, uno), h));
    const __m256i otra = _mm256_or_si256(_mm256_or_si256(especial, _mm256_cmpgt_epi32(tamano, extremo)),
                                         _mm256_andnot_si256(quieta, _mm256_set1_epi32(-1)));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(lista + i), _mm256_unpacklo_epi32(w, valor));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(lista + i + 4), _mm256_unpackhi_epi32(w, valor));
    for (unsigned otras = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(otra))); otras;
         otras &= otras - 1) {
      TipoMovimiento &e = lista[i + kSlot[__builtin_ctz(otras)]];
      e.Orden = OrdenDe<true>(e.Jugada, c);
    }
  }
  return i;
}

// Writes the ordering score of the n moves of lista and the end marker into slot n;
// called once per node after generation. jugadaHash 0 matches no move (nor does a
// killer slot of 0).
void OrdenarMovimientosTodos(int n, int32_t jugadaHash, TipoMovimiento *lista) {
  const int ply = TableroGlobal.Ply;
  const TipoContextoOrden c{jugadaHash,
                            Historico_Killer_Mate[ply][0],
                            Historico_Killer_Mate[ply][1],
                            Historico_Killer[ply][0],
                            Historico_Killer[ply][1],
                            HistoricoMovimientoRefutacion(),
                            EscalaHistorico()};
  const int hechas = n >= 8 && kAvx2 ? PuntuarOchos(n, lista, c) : 0;
  if (c.Mate0 != 0 || c.Mate1 != 0) Puntuar<true>(hechas, n, lista, c);
  else Puntuar<false>(hechas, n, lista, c);
  lista[n].Orden = ORDEN_FIN;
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

// The first of slots pos..n - 1 with the highest score. The running best is kept without
// branches: which slot holds it next is too random to predict.
static inline int MejorRestante(int pos, int n, const TipoMovimiento *lista) {
  if (n - pos >= 8 && kAvx2) return MejorRestanteClaves(pos, n, lista);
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
