// Pawn structure: doubled, isolated, backward and passed pawns, found for all pawns of a
// colour at once on pawn maps, and kept per pair of pawn maps in a small cache. Writes the
// owner's Puntos and flank counters in Blancas or Negras, and the cache.
#include "eval/eval.h"

#include <cstring>

POR_HILO uint64_t MapaPeones[2];

static constexpr uint64_t kColumnaH = kColumnaA << 7;
static constexpr uint64_t kFlancoRey = 0xf0f0f0f0f0f0f0f0ULL;  // files e..h

// One rank in the pawn's own direction (white toward square 0), or back.
template <int Color> static inline uint64_t Adelante(uint64_t x) { return Color ? x >> 8 : x << 8; }
template <int Color> static inline uint64_t Atras(uint64_t x) { return Color ? x << 8 : x >> 8; }
// The squares themselves and every square behind them on their files.
template <int Color> static inline uint64_t RellenoAtras(uint64_t x) {
  if (Color) { x |= x << 8; x |= x << 16; x |= x << 32; }
  else       { x |= x >> 8; x |= x >> 16; x |= x >> 32; }
  return x;
}
// The neighbouring squares on the same rank (files f - 1 and f + 1, no wrap).
static inline uint64_t Lados(uint64_t x) { return ((x << 1) & ~kColumnaA) | ((x >> 1) & ~kColumnaH); }
// Every square of the files that hold a square of x.
static inline uint64_t Columnas(uint64_t x) {
  x |= x << 8; x |= x << 16; x |= x << 32;
  x |= x >> 8; x |= x >> 16; x |= x >> 32;
  return x;
}

// Adds the terms of the pawns in cuales (own pawns of colour Color) given the maps of
// both sides. Each rule is a set over all those pawns:
// 1. doubled: the first pawn met ahead on the file is an own pawn (own pawns spread
//    backward over the squares without a pawn, and the first pawn reached is doubled);
// 2. flank; 3. passed: no pawn ahead on the file, no enemy pawn ahead on the neighbouring
//    files; 4. isolated: no own pawn on either neighbouring file;
// 5.-6. backward: not isolated, not defended by an own pawn diagonally behind, with an
//    own pawn diagonally ahead; 7. the passed bonus by relative rank.
// The pair goes to *puntos, the pawns of cuales on files a..d and e..h to *flancos[0], [1].
template <int Color>
static void TerminosPeones(uint64_t propios, uint64_t enemigos, uint64_t cuales, Puntuacion *puntos,
                           int flancos[2]) {
  const uint64_t todos = propios | enemigos;

  uint64_t alcanzadas = propios;  // own pawns and the squares without a pawn behind them
  for (uint64_t paso = Atras<Color>(alcanzadas) & ~todos; paso & ~alcanzadas; paso = Atras<Color>(paso) & ~todos)
    alcanzadas |= paso;
  const uint64_t doblados = Atras<Color>(alcanzadas) & propios & cuales;

  flancos[1] = ContarCasillas(cuales & kFlancoRey);
  flancos[0] = ContarCasillas(cuales & ~kFlancoRey);

  const uint64_t tapados = RellenoAtras<Color>(Atras<Color>(todos));
  const uint64_t vigilados = Lados(RellenoAtras<Color>(Atras<Color>(enemigos)));
  const uint64_t pasados = cuales & ~tapados & ~vigilados;
  const uint64_t aislados = cuales & ~Lados(Columnas(propios));
  const uint64_t defendidos = Adelante<Color>(Lados(propios));
  const uint64_t conAvanzado = Atras<Color>(Lados(propios));
  const uint64_t retrasados = cuales & ~aislados & ~defendidos & conAvanzado;

  for (uint64_t p = doblados; p; p &= p - 1) SUMA(puntos, &PENALIZACION_PEON_DOBLE[__builtin_ctzll(p) & 7]);
  for (uint64_t p = aislados; p; p &= p - 1) SUMA(puntos, &PEON_AISLADO[__builtin_ctzll(p) & 7]);
  for (uint64_t p = retrasados; p; p &= p - 1) SUMA(puntos, &PEON_RETRASADO[__builtin_ctzll(p) & 7]);
  for (uint64_t p = pasados; p; p &= p - 1) {
    const int s = __builtin_ctzll(p);
    SUMA(puntos, &PEON_PASADO[Color ? 7 - (s >> 3) : s >> 3]);
  }
}

// One cache entry: both pawn maps and what the terms of all their pawns give each colour.
// The cache starts zeroed, which is the exact entry of the maps without pawns (whose king
// protection is 0 on any files); CargarEvaluacion empties it, as Material reads Evaluacion.
struct TipoEntradaPeones {
  uint64_t Peones[2];        // [1] white pawns, [0] black pawns
  Puntuacion Puntos[2];      // the terms of each colour's pawns
  Puntuacion Material[2];    // their material and placement entries of Evaluacion
  int32_t Columnas[2][8];    // pawns per file a..h
  int32_t Flancos[2][2];     // pawns on files a..d, on files e..h
  int8_t Cuenta[2];          // pawns
  int8_t Primera[2];         // first king file of Proteccion, -1 before it is computed
  int16_t Proteccion[2];     // ProteccionPeonesRey(Primera, colour); 0 without pawns
};
constexpr int BITS_CACHE_PEONES = 12;
static POR_HILO TipoEntradaPeones CachePeones[1 << BITS_CACHE_PEONES];

// Empties the pawn cache; called by CargarEvaluacion.
void VaciarCachePeones() { std::memset(CachePeones, 0, sizeof CachePeones); }

// Fills the colour's part of the entry from its pawn maps.
template <int Color>
static void LlenarBando(TipoEntradaPeones *e, uint64_t propios, uint64_t enemigos) {
  e->Puntos[Color] = PuntosCero;
  TerminosPeones<Color>(propios, enemigos, propios, &e->Puntos[Color], e->Flancos[Color]);
  const Puntuacion *fila = Evaluacion[Color ? PeonBlanco + 5 : PeonNegro - 8];
  Puntuacion material = PuntosCero;
  int n = 0;
  std::memset(e->Columnas[Color], 0, sizeof e->Columnas[Color]);
  for (uint64_t p = propios; p; p &= p - 1, n++) {
    const int s = __builtin_ctzll(p);
    SUMA(&material, &fila[s]);
    e->Columnas[Color][s & 7]++;
  }
  e->Material[Color] = material;
  e->Cuenta[Color] = static_cast<int8_t>(n);
  e->Primera[Color] = -1;
}

// Fills the entry for the pawn maps; out of line, so that a hit needs few registers.
static __attribute__((noinline)) void LlenarEntrada(TipoEntradaPeones *e, uint64_t blancos, uint64_t negros) {
  e->Peones[1] = blancos;
  e->Peones[0] = negros;
  LlenarBando<1>(e, blancos, negros);
  LlenarBando<0>(e, negros, blancos);
}

// The entry of the current pawn maps, filled first when another pair held its slot.
static TipoEntradaPeones *EntradaPeones() {
  const uint64_t blancos = MapaPeones[1], negros = MapaPeones[0];
  const uint64_t h = blancos * 0x9e3779b97f4a7c15ULL ^ negros * 0xc2b2ae3d27d4eb4fULL;
  TipoEntradaPeones *e = &CachePeones[h >> (64 - BITS_CACHE_PEONES)];
  if (e->Peones[1] != blancos || e->Peones[0] != negros) LlenarEntrada(e, blancos, negros);
  return e;
}

POR_HILO int ProteccionRey[2];

// Recomputes the entry's king protection of the colour for a king whose files start at
// primera; out of line, as the king seldom changes its files.
static __attribute__((noinline)) void ProtegerRey(TipoEntradaPeones *e, int color, int primera) {
  e->Proteccion[color] = static_cast<int16_t>(ProteccionPeonesRey(primera, color, e->Peones));
  e->Primera[color] = static_cast<int8_t>(primera);
}

// Copies the colour's part of the entry to its side record, material[Color] and
// ProteccionRey[Color].
template <int Color> static inline void Copiar(TipoEntradaPeones *e, Puntuacion material[2]) {
  TipoBando *propio = Color ? &Blancas : &Negras;
  propio->Puntos = e->Puntos[Color];
  material[Color] = e->Material[Color];
  propio->Peones = e->Cuenta[Color];
  std::memcpy(propio->PeonesColumna, e->Columnas[Color], sizeof propio->PeonesColumna);
  propio->PeonesFlancoDama = e->Flancos[Color][0];
  propio->PeonesFlancoRey = e->Flancos[Color][1];
  const int rey = (Color ? TableroGlobal.CasillaReyBlanco : TableroGlobal.CasillaReyNegro) & 7;
  const int primera = rey == 0 ? 0 : (rey == 7 ? 5 : rey - 1);
  if (e->Primera[Color] != primera) ProtegerRey(e, Color, primera);
  ProteccionRey[Color] = e->Proteccion[Color];
}

// Scores the pawns of both colours from the maps in MapaPeones: sets Puntos to their
// terms and the pawn count, file counts and flank counts of the side records, their
// material and placement pairs into material[1], [0] (not into Puntos), and
// ProteccionRey for both kings as they stand; called first by the scan.
void EvaluarPeonesMapas(Puntuacion material[2]) {
  TipoEntradaPeones *e = EntradaPeones();
  Copiar<1>(e, material);
  Copiar<0>(e, material);
}
