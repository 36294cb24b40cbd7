// The transposition table shared by the search threads: allocation, clearing, probe,
// store, ageing and hashfull. Owns TT_Opciones, TT_Datos and each thread's TT_Ocupadas.
#include <sys/mman.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "search/search.h"

TipoOpcionesTT TT_Opciones;
POR_HILO uint32_t TT_Ocupadas = 0;
EntradaTT *TT_Datos = nullptr;
int TT_SimularFallo = 0;

static_assert(sizeof(EntradaTT) == 16, "entries are 16 bytes apart");

// Several search threads probe and store the one table at once. An entry is kept as two
// 64-bit words, each read and written whole: the key word (key, move) and the data word
// (score, static evaluation, flag). The stored key is the key xor a hash of the data word,
// so a probe that finds one store's key word beside another store's data word reads a key
// that is neither's, and misses (lockless hashing); the move travels with its key.
typedef uint64_t __attribute__((may_alias)) PalabraTT;

static inline uint32_t HuellaDatos(uint64_t datos) {
  return static_cast<uint32_t>((datos * 0x9E3779B97F4A7C15ull) >> 32);
}

// Returns the entry as it was stored, key checked against its data word.
static inline EntradaTT LeerPalabras(const EntradaTT *e) {
  const PalabraTT *w = reinterpret_cast<const PalabraTT *>(e);
  const uint64_t clave = __atomic_load_n(w, __ATOMIC_RELAXED);
  const uint64_t datos = __atomic_load_n(w + 1, __ATOMIC_RELAXED);
  EntradaTT v;
  std::memcpy(&v, &clave, 8);
  std::memcpy(reinterpret_cast<char *>(&v) + 8, &datos, 8);
  v.Clave ^= HuellaDatos(datos);
  return v;
}

// Stores the entry v at e, the key word sealed with the hash of the data word.
static inline void EscribirPalabras(EntradaTT *e, EntradaTT v) {
  uint64_t clave, datos;
  std::memcpy(&datos, reinterpret_cast<const char *>(&v) + 8, 8);
  v.Clave ^= HuellaDatos(datos);
  std::memcpy(&clave, &v, 8);
  PalabraTT *w = reinterpret_cast<PalabraTT *>(e);
  __atomic_store_n(w, clave, __ATOMIC_RELAXED);
  __atomic_store_n(w + 1, datos, __ATOMIC_RELAXED);
}

// Entry i of the table as stored (tests and the table's own checks).
EntradaTT LeerEntradaTT(size_t i) { return LeerPalabras(TT_Datos + i); }

// Bytes mapped for TT_Datos (a whole number of pages), needed to unmap it.
static size_t bytesReservados = 0;

// The block is an anonymous mapping: it comes zero-filled and untouched, is returned to
// the system whole when freed, and may use transparent huge pages.
static EntradaTT *ReservarBloque(size_t bytes) {
  if (TT_SimularFallo) {
    TT_SimularFallo = 0;
    return nullptr;
  }
  void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(p, bytes, MADV_HUGEPAGE);
#endif
  bytesReservados = bytes;
  return static_cast<EntradaTT *>(p);
}

// Buckets stored into since the table was last empty, one bit each, kept while the bench
// asks for it (SeguirCubetasEscritas): its clears then rewrite only those. Tables of up to
// 16 MB are followed, the bench's size; the bits are only touched by the one thread that
// searches then.
static constexpr uint32_t MAX_CUBETAS_SEGUIDAS = 16u * 1048576u / (ENTRADAS_CUBETA * sizeof(EntradaTT)) + 1;
static uint64_t CubetasEscritas[(MAX_CUBETAS_SEGUIDAS + 63) / 64];
static std::atomic<bool> SeguirEscritas{false};

static inline void MarcarCubeta(const EntradaTT *cubeta) {
  const size_t i = static_cast<size_t>(cubeta - TT_Datos) / ENTRADAS_CUBETA;
  CubetasEscritas[i / 64] |= uint64_t{1} << (i % 64);
}

// Called at start-up (16 MB) and by the Hash option: frees the old table and allocates
// an empty one of megas MB (taken as unsigned, clamped to 2..2048).
void CrearTransposicion(int megas) {
  EsperarAuxiliares();  // no helper may probe the old table
  uint32_t m = static_cast<uint32_t>(megas);
  if (m < 2) m = 2;
  if (m > 2048) m = 2048;
  TT_Opciones.Megas = m;
  TT_Opciones.NumeroCubetas =
      static_cast<uint32_t>(static_cast<uint64_t>(m) * 1048576u / (ENTRADAS_CUBETA * sizeof(EntradaTT)));
  SeguirEscritas.store(false, std::memory_order_relaxed);
  LiberarMemoria();
  TT_Datos = ReservarBloque(static_cast<size_t>(TT_Opciones.NumeroCubetas) * ENTRADAS_CUBETA *
                            sizeof(EntradaTT));
  if (TT_Datos) {
    LimpiarTransposicion();  // writes every entry, so the whole table becomes resident
    return;
  }
  // Without a table every probe misses and every store and clear does nothing; the
  // command loop ends the program after the current command, with a failure status.
  TT_Ocupadas = 0;
  std::puts("Insufficient memory for hash table.");
  std::fflush(stdout);
  Salir = 1;
  CodigoSalida = 1;
}

// Returns 1 after emptying every entry (at "ucinewgame"): no used entries, age 1. While
// buckets are followed, only those stored into since the last clear are rewritten: the
// others are still empty.
int LimpiarTransposicion() {
  if (TT_Datos) {
    // One empty bucket, sealed once and copied whole: three 16-byte stores per bucket.
    // Only the main thread clears, while no other thread searches.
    const EntradaTT vacia = {0, 0, static_cast<int16_t>(SIN_VALOR), static_cast<int16_t>(SIN_VALOR), 1, 0};
    EntradaTT cubeta[ENTRADAS_CUBETA];
    for (EntradaTT &e : cubeta) EscribirPalabras(&e, vacia);
    if (SeguirEscritas.load(std::memory_order_relaxed)) {
      for (size_t w = 0; w < sizeof CubetasEscritas / sizeof CubetasEscritas[0]; w++) {
        for (uint64_t b = CubetasEscritas[w]; b; b &= b - 1)
          std::memcpy(TT_Datos + (w * 64 + __builtin_ctzll(b)) * ENTRADAS_CUBETA, cubeta, sizeof cubeta);
        CubetasEscritas[w] = 0;
      }
    } else {
      EntradaTT *e = TT_Datos;
      for (uint32_t i = 0; i < TT_Opciones.NumeroCubetas; i++, e += ENTRADAS_CUBETA)
        std::memcpy(e, cubeta, sizeof cubeta);
    }
  }
  TT_Ocupadas = 0;
  TT_Opciones.Edad = 1;
  return 1;
}

// With 1, empties the table and from then on follows the buckets stored into, so that
// each clear rewrites only those; with 0 (or a table over 16 MB) stops following. The
// bench's one-thread searches use it; a new table stops it.
void SeguirCubetasEscritas(int seguir) {
  SeguirEscritas.store(false, std::memory_order_relaxed);
  if (!seguir || !TT_Datos || TT_Opciones.NumeroCubetas > MAX_CUBETAS_SEGUIDAS) return;
  LimpiarTransposicion();
  std::memset(CubetasEscritas, 0, sizeof CubetasEscritas);
  SeguirEscritas.store(true, std::memory_order_relaxed);
}

// Frees the table; called before every reallocation and at program end.
void LiberarMemoria() {
  if (TT_Datos) munmap(TT_Datos, bytesReservados);
  TT_Datos = nullptr;
  bytesReservados = 0;
}

// First entry of the bucket of the current position; the key is taken as unsigned.
static inline EntradaTT *Cubeta() {
  return TT_Datos + static_cast<size_t>(TableroGlobal.Clave % TT_Opciones.NumeroCubetas) * ENTRADAS_CUBETA;
}

// Starts loading the bucket of the current position (both cache lines it may span), so
// that the probe at the next node finds it near; called right after a move is made.
void AnticiparTransposicion() {
  if (!TT_Datos) return;
  const char *p = reinterpret_cast<const char *>(Cubeta());
  __builtin_prefetch(p);
  __builtin_prefetch(p + ENTRADAS_CUBETA * sizeof(EntradaTT) - 1);
}

// Returns 1 when the current position is in the table, with the entry's score, static
// evaluation, move and flag word; 0 otherwise, outputs untouched. Called at every node.
int RecuperarPosicion(int *puntos, int *estatica, int *jugada, int *flag) {
  if (!TT_Datos) return 0;
  const uint32_t clave = TableroGlobal.Clave;
  const EntradaTT *cubeta = Cubeta();
  for (int i = 0; i < ENTRADAS_CUBETA; i++) {
    const EntradaTT e = LeerPalabras(cubeta + i);
    if (e.Clave != clave) continue;
    *puntos = e.Valor;
    *estatica = e.Estatica;
    *jugada = e.Jugada;
    *flag = e.Flag;
    return 1;
  }
  return 0;
}

// Turns a score read from the table (mate relative to the node) into a root-relative one.
void ConvertirValorTT(int *puntos) {
  if (*puntos > LIMITE_MATE - 1) *puntos -= TableroGlobal.Ply;
  else if (*puntos < -(LIMITE_MATE - 1)) *puntos += TableroGlobal.Ply;
}

// Returns 1 when an entry with this flag and score decides the node at window (alpha, beta).
int PodaHash(int flag, int beta, int alpha, int puntos) {
  switch (CotaFlag(flag)) {
    case COTA_EXACTA:   return 1;
    case COTA_SUPERIOR: return puntos <= alpha;
    case COTA_INFERIOR: return puntos >= beta;
    default:            return 0;
  }
}

// Returns the packed flag word: bound in bits 13..14, depth in 7..12, age in 0..6.
int GuardarFlag(int profundidad, int edad, int cota) {
  if (cota < 0) cota = 0;
  if (cota > 3) cota = 3;
  if (profundidad < 0) profundidad = 0;
  if (profundidad > 31) profundidad = 31;
  if (edad < 0) edad = 0;
  if (edad > 127) edad = 127;
  return (cota << 13) | (profundidad << 7) | edad;
}

static inline void EscribirEntrada(EntradaTT *e, int profundidad, int puntos, int estatica,
                                   int cota, int32_t jugada) {
  if (puntos > LIMITE_MATE - 1) puntos += TableroGlobal.Ply;
  else if (puntos < -(LIMITE_MATE - 1)) puntos -= TableroGlobal.Ply;
  const EntradaTT v = {TableroGlobal.Clave, jugada, static_cast<int16_t>(puntos),
                       static_cast<int16_t>(estatica),
                       static_cast<uint16_t>(GuardarFlag(profundidad, TT_Opciones.Edad, cota)), 0};
  EscribirPalabras(e, v);
}

// Stores the search result of the current position; called at the end of every
// full-width node. The quiescence search never stores.
void AlmacenarPosicion(int profundidad, int puntos, int estatica, int cota, int32_t jugada) {
  if (!TT_Datos) return;
  const uint32_t clave = TableroGlobal.Clave;
  const int edad = TT_Opciones.Edad;
  int umbral = edad - 2;       // ages below it are at least three searches old
  int candidata = -1;
  uint32_t usadas = TT_Ocupadas;
  int contada = 0;
  EntradaTT *cubeta = Cubeta();
  if (SeguirEscritas.load(std::memory_order_relaxed)) MarcarCubeta(cubeta);

  for (int i = 0; i < ENTRADAS_CUBETA; i++) {
    const EntradaTT e = LeerPalabras(cubeta + i);
    // 1. Same position: overwrite unless it is a bound entry more than three plies deeper.
    if (e.Clave == clave) {
      if (contada) TT_Ocupadas = usadas;
      if (CotaFlag(e.Flag) != COTA_EXACTA && ProfundidadFlag(e.Flag) - 3 > profundidad) return;
      if (jugada == 0) jugada = e.Jugada;
      EscribirEntrada(cubeta + i, profundidad, puntos, estatica, cota, jugada);
      return;
    }
    // 2. Empty entry.
    if (e.Clave == 0) {
      TT_Ocupadas = usadas + 1;
      EscribirEntrada(cubeta + i, profundidad, puntos, estatica, cota, jugada);
      return;
    }
    // 3. Candidate for replacement: the oldest old entry, or a shallower one of this search.
    const int a = EdadFlag(e.Flag);
    if (a < umbral) {
      usadas++;
      contada = 1;
      umbral = a;
      candidata = i;
    } else if (a == edad && ProfundidadFlag(e.Flag) < profundidad) {
      candidata = i;
    } else if (i == ENTRADAS_CUBETA - 1 && candidata < 0) {
      if (contada) TT_Ocupadas = usadas;
      EscribirEntrada(cubeta + i, profundidad, puntos, estatica, cota, jugada);
      return;
    }
  }
  if (contada) TT_Ocupadas = usadas;
  EscribirEntrada(cubeta + candidata, profundidad, puntos, estatica, cota, jugada);
}

// Returns the hashfull figure of the info line: used entries per thousand, at most 1000.
// The count of newly used entries is an estimate (one store can count several old entries
// of its bucket, and threads count apart), so it can pass the table's size; the protocol's
// range ends at 1000. The quotient is rounded to single precision; its product with 1000
// is exact in double precision (24 + 10 bits), where a single-precision product could
// round up to the next whole number and show one permill too many.
int ObtenerHashCompleto() {
  const uint32_t ocupadas = TT_Ocupadas + OcupadasAuxiliares();
  if (ocupadas == 0) return 0;
  const float q = static_cast<float>(ocupadas) /
                  static_cast<float>(3u * TT_Opciones.NumeroCubetas);
  const int permil = static_cast<int>(static_cast<double>(q) * 1000.0);
  return permil < 1000 ? permil : 1000;
}
