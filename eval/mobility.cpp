// Mobility of knights, bishops, rooks and queens, rook placement, the material and
// placement of every piece but the pawns, the piece counts, and the king-zone records of
// the enemy side (AtaquesRey, AtacantesRey, PesoAtaqueRey, Jaque*).
#include "eval/eval.h"

#include <cstdint>

enum { TIPO_CABALLO = 1, TIPO_ALFIL = 2, TIPO_TORRE = 3, TIPO_DAMA = 4, TIPO_REY = 5 };

// The king zone of each square (the square itself and the king steps from it) and the
// number of knight jumps from it.
struct TipoZonas {
  uint64_t Zona[64];
  int32_t Saltos[64];
};
static constexpr TipoZonas CrearZonas() {
  TipoZonas z{};
  for (int s = 0; s < 64; s++) {
    z.Zona[s] = GeometriaTablero.Rey[s] | (uint64_t{1} << s);
    z.Saltos[s] = __builtin_popcountll(GeometriaTablero.Caballo[s]);
  }
  return z;
}
static constexpr TipoZonas Zonas = CrearZonas();

// A king zone as a 9-bit index: rotated right by the square of the king less 9, the zone
// squares fall on bits 0-2, 8-10 and 16-18 (rank above, own rank, rank below), which are
// packed into bits 0-8; the king square itself becomes bit 4.
constexpr int BIT_REY_ZONA = 1 << 4;
static inline int IndiceZona(uint64_t zona, int giro) {
  const uint64_t x = (zona >> giro) | (zona << ((64 - giro) & 63));
  return static_cast<int>((x & 7) | ((x >> 5) & 0x38) | ((x >> 10) & 0x1c0));
}
// Squares in each 9-bit zone index.
struct TipoCuentasZona {
  uint8_t Cuenta[512];
};
static constexpr TipoCuentasZona CrearCuentasZona() {
  TipoCuentasZona c{};
  for (int i = 0; i < 512; i++) c.Cuenta[i] = static_cast<uint8_t>(__builtin_popcount(i));
  return c;
}
static constexpr TipoCuentasZona CuentasZona = CrearCuentasZona();

// What the pieces of one colour leave while they are scored, kept in locals and written
// to the side records once (Volcar).
struct TipoRecuento {
  Puntuacion Material;   // material and placement
  Puntuacion Piezas;     // mobility and rook placement
  int32_t Cuenta[5];     // pieces by kind index (TIPO_*; 0 unused)
  int32_t Ataques;       // zone squares reached, summed over the pieces
  int32_t Atacantes;     // pieces that reach the zone
  Puntuacion Peso;       // their attack weights
  int32_t Jaques;        // bit TIPO_* set when a piece of that kind reaches the king square
};

// The squares of the two kings as one colour's pieces see them.
struct TipoReyes {
  uint64_t Zona;         // the enemy king's zone
  uint64_t Propio;       // the own king's square, which is never counted
  int Giro;              // the zone's rotation for IndiceZona
};
template <int Color> static inline TipoReyes Reyes() {
  const int rey = Color ? TableroGlobal.CasillaReyNegro : TableroGlobal.CasillaReyBlanco;
  const int propio = Color ? TableroGlobal.CasillaReyBlanco : TableroGlobal.CasillaReyNegro;
  return {Zonas.Zona[rey], uint64_t{1} << propio, (rey - 9) & 63};
}

// Records the squares a piece reaches (alcance: empty or occupied, each once; total of
// them cuenta) against the enemy king and returns its mobility: the squares that do not
// hold the own king. Each zone square counts one attack, the king square sets the check
// flag of the kind; sliders join the attackers only through a zone square next to the
// king, a knight also through the king square itself.
template <int Tipo>
static inline int Registrar(TipoRecuento *r, const TipoReyes &k, uint64_t alcance, int cuenta) {
  const uint64_t zona = alcance & k.Zona;
  if (zona) {
    const int i = IndiceZona(zona, k.Giro);
    if (i & BIT_REY_ZONA) r->Jaques |= 1 << Tipo;
    if (Tipo == TIPO_CABALLO || (i & ~BIT_REY_ZONA)) {
      r->Atacantes++;
      SUMA(&r->Peso, &SEGURIDAD_REY_ATAQUE_PIEZAS[Tipo]);
    }
    r->Ataques += CuentasZona.Cuenta[i];
  }
  return cuenta - ((alcance & k.Propio) != 0);
}

// Every piece of kind Tipo of colour Color in square order: with Material its material
// and placement and its count, then its mobility (and, for rooks, the seventh rank with
// the enemy king on the seventh or eighth, and an open or half-open file from the pawn
// maps) and its records on the enemy king.
template <int Tipo, int Color, bool Material>
static inline void Recorrer(TipoRecuento *r, const TipoReyes &k) {
  const uint64_t ocupadas = MapaOcupadas;
  const Puntuacion *fila = Evaluacion[(Color ? 6 : 0) + Tipo];
  for (uint64_t p = TableroGlobal.Mapas[(Color ? 1 : PeonNegro) + Tipo]; p; p &= p - 1) {
    const int s = __builtin_ctzll(p);
    if constexpr (Material) {
      SUMA(&r->Material, &fila[s]);
      r->Cuenta[Tipo]++;
    }
    if constexpr (Tipo == TIPO_CABALLO) {
      SUMA(&r->Piezas, &CABALLO_MOVILIDAD[Registrar<Tipo>(r, k, GeometriaTablero.Caballo[s], Zonas.Saltos[s])]);
    } else if constexpr (Tipo == TIPO_ALFIL) {
      const int i = IndiceAlfil(s, ocupadas);
      SUMA(&r->Piezas, &ALFIL_MOVILIDAD[Registrar<Tipo>(r, k, AtaquesDeslizantes[i], CuentasDeslizantes[i])]);
    } else if constexpr (Tipo == TIPO_DAMA) {
      const int i = IndiceAlfil(s, ocupadas), j = IndiceTorre(s, ocupadas);
      const int cuenta = Registrar<Tipo>(r, k, AtaquesDeslizantes[i] | AtaquesDeslizantes[j],
                                         CuentasDeslizantes[i] + CuentasDeslizantes[j]);
      SUMA(&r->Piezas, &DAMA_MOVILIDAD[cuenta]);
    } else if constexpr (Tipo == TIPO_TORRE) {
      const int i = IndiceTorre(s, ocupadas);
      SUMA(&r->Piezas, &TORRE_MOVILIDAD[Registrar<Tipo>(r, k, AtaquesDeslizantes[i], CuentasDeslizantes[i])]);
      const int rey = Color ? TableroGlobal.CasillaReyNegro : TableroGlobal.CasillaReyBlanco;
      const int propia = Color ? 7 - (s >> 3) : s >> 3, suya = Color ? 7 - (rey >> 3) : rey >> 3;
      if (propia == 6 && suya >= 6) SUMA(&r->Piezas, &TORRE_EN_SEPTIMA);
      const uint64_t columna = kColumnaA << (s & 7);
      if (!(MapaPeones[Color] & columna))
        SUMA(&r->Piezas, MapaPeones[Color ^ 1] & columna ? &TORRE_SEMI_ABIERTO : &TORRE_ABIERTO);
    }
  }
}

// Writes the recount to the side records of colour Color: the pieces' pair (without the
// material one, which the caller places) is added to its Puntos; the counts and the
// enemy's king records are set (Asignar, the scan) or added to (a term run again).
template <int Color, bool Asignar> static inline void Volcar(const TipoRecuento &r) {
  TipoBando *propio = Color ? &Blancas : &Negras;
  TipoBando *e = Color ? &Negras : &Blancas;
  SUMA(&propio->Puntos, &r.Piezas);
  if constexpr (Asignar) {
    for (int tipo = TIPO_CABALLO; tipo <= TIPO_DAMA; tipo++) propio->Cuenta[tipo] = r.Cuenta[tipo];
    e->AtaquesRey = r.Ataques;
    e->AtacantesRey = r.Atacantes;
    e->PesoAtaqueRey = r.Peso;
    e->JaqueCaballo = e->JaqueAlfil = e->JaqueTorre = e->JaqueDama = 0;
  } else {
    for (int tipo = TIPO_CABALLO; tipo <= TIPO_DAMA; tipo++) propio->Cuenta[tipo] += r.Cuenta[tipo];
    e->AtaquesRey += r.Ataques;
    e->AtacantesRey += r.Atacantes;
    SUMA(&e->PesoAtaqueRey, &r.Peso);
  }
  if (r.Jaques) {
    if (r.Jaques & (1 << TIPO_CABALLO)) e->JaqueCaballo = 1;
    if (r.Jaques & (1 << TIPO_ALFIL)) e->JaqueAlfil = 1;
    if (r.Jaques & (1 << TIPO_TORRE)) e->JaqueTorre = 1;
    if (r.Jaques & (1 << TIPO_DAMA)) e->JaqueDama = 1;
  }
}

// Every piece of colour Color but the pawns, kind by kind in square order.
template <int Color> static void Bando(Puntuacion *material, Puntuacion *piezas) {
  const TipoReyes k = Reyes<Color>();
  TipoRecuento r{};
  Recorrer<TIPO_CABALLO, Color, true>(&r, k);
  Recorrer<TIPO_ALFIL, Color, true>(&r, k);
  Recorrer<TIPO_TORRE, Color, true>(&r, k);
  Recorrer<TIPO_DAMA, Color, true>(&r, k);
  const Puntuacion *reyes = Evaluacion[(Color ? 6 : 0) + TIPO_REY];
  for (uint64_t p = TableroGlobal.Mapas[Color ? ReyBlanco : ReyNegro]; p; p &= p - 1)
    SUMA(&r.Material, &reyes[__builtin_ctzll(p)]);
  Volcar<Color, true>(r);
  *material = r.Material;
  *piezas = r.Piezas;
}

// Scores every knight, bishop, rook, queen and king of both colours, white first (the
// pawns come from the pawn terms): material and placement into material[colour],
// mobility and rook placement into piezas[colour] and added to the side's Puntos; sets
// the counts and the enemy king records; called by the board scan after the pawn terms.
void EvaluarPiezasBandos(Puntuacion material[2], Puntuacion piezas[2]) {
  Bando<1>(&material[1], &piezas[1]);
  Bando<0>(&material[0], &piezas[0]);
}

// One term alone, as the scan computes it, added once more to the side records.
template <int Color, int... Tipos> static void Termino() {
  const TipoReyes k = Reyes<Color>();
  TipoRecuento r{};
  (Recorrer<Tipos, Color, false>(&r, k), ...);
  Volcar<Color, false>(r);
}

// Adds the mobility and king records of every knight, bishop and queen of the colour.
void EvaluarPiezasMapa(int color) {
  if (color) Termino<1, TIPO_CABALLO, TIPO_ALFIL, TIPO_DAMA>();
  else       Termino<0, TIPO_CABALLO, TIPO_ALFIL, TIPO_DAMA>();
}

// Adds the mobility, placement and king records of every rook of the colour.
void EvaluarTorre(int color) {
  if (color) Termino<1, TIPO_TORRE>();
  else       Termino<0, TIPO_TORRE>();
}
