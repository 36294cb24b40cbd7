// Mobility of knights, bishops, rooks and queens, rook placement, and the king-zone
// records of the enemy side (AtaquesRey, AtacantesRey, PesoAtaqueRey, Jaque*).
#include "eval/eval.h"

#include <cstdint>

enum { TIPO_CABALLO = 1, TIPO_ALFIL = 2, TIPO_TORRE = 3, TIPO_DAMA = 4 };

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

// Records the squares a piece of colour Color reaches (alcance: empty or occupied, each
// once; total of them cuenta) in the enemy's king-zone fields and returns its mobility:
// the squares that do not hold an own king. Each zone square counts one attack, the king
// square sets the check flag of the kind; sliders join the attackers only through a zone
// square next to the king, a knight also through the king square itself.
template <int Tipo, int Color>
static inline int Registrar(uint64_t alcance, int cuenta) {
  TipoBando *e = Color ? &Negras : &Blancas;
  const int rey = Color ? TableroGlobal.CasillaReyNegro : TableroGlobal.CasillaReyBlanco;
  uint64_t zona = alcance & Zonas.Zona[rey];
  if (zona) {
    const uint64_t casillaRey = uint64_t{1} << rey;
    if (zona & casillaRey) {
      if constexpr (Tipo == TIPO_CABALLO) e->JaqueCaballo = 1;
      if constexpr (Tipo == TIPO_ALFIL) e->JaqueAlfil = 1;
      if constexpr (Tipo == TIPO_TORRE) e->JaqueTorre = 1;
      if constexpr (Tipo == TIPO_DAMA) e->JaqueDama = 1;
    }
    if (Tipo == TIPO_CABALLO || (zona & ~casillaRey)) {
      e->AtacantesRey++;
      SUMA(&e->PesoAtaqueRey, &SEGURIDAD_REY_ATAQUE_PIEZAS[Tipo]);
    }
    e->AtaquesRey += ContarCasillas(zona);
  }
  const int reyPropio = Color ? TableroGlobal.CasillaReyBlanco : TableroGlobal.CasillaReyNegro;
  return cuenta - static_cast<int>((alcance >> reyPropio) & 1);
}

// The mobility pair of one knight, bishop or queen of colour Color on casilla (knights
// over all eight jumps, empty or occupied; bishops along four rays; a queen with one
// count and one attacker entry over all eight).
template <int Color> static inline const Puntuacion *Caballo(int casilla) {
  const int cuenta = Registrar<TIPO_CABALLO, Color>(GeometriaTablero.Caballo[casilla], Zonas.Saltos[casilla]);
  return &CABALLO_MOVILIDAD[cuenta];
}
template <int Color> static inline const Puntuacion *Alfil(int casilla) {
  const int i = IndiceAlfil(casilla, MapaOcupadas);
  return &ALFIL_MOVILIDAD[Registrar<TIPO_ALFIL, Color>(AtaquesDeslizantes[i], CuentasDeslizantes[i])];
}
template <int Color> static inline const Puntuacion *Dama(int casilla) {
  const int i = IndiceAlfil(casilla, MapaOcupadas), j = IndiceTorre(casilla, MapaOcupadas);
  const int cuenta = Registrar<TIPO_DAMA, Color>(AtaquesDeslizantes[i] | AtaquesDeslizantes[j],
                                                 CuentasDeslizantes[i] + CuentasDeslizantes[j]);
  return &DAMA_MOVILIDAD[cuenta];
}

// Every knight, bishop and queen of colour Color, from the board's maps.
template <int Color> static void Piezas() {
  const int base = Color ? 0 : Vacia;
  Puntuacion suma = PuntosCero;
  for (uint64_t p = TableroGlobal.Mapas[CaballoBlanco + base]; p; p &= p - 1)
    SUMA(&suma, Caballo<Color>(__builtin_ctzll(p)));
  for (uint64_t p = TableroGlobal.Mapas[AlfilBlanco + base]; p; p &= p - 1)
    SUMA(&suma, Alfil<Color>(__builtin_ctzll(p)));
  for (uint64_t p = TableroGlobal.Mapas[DamaBlanca + base]; p; p &= p - 1)
    SUMA(&suma, Dama<Color>(__builtin_ctzll(p)));
  SUMA(Color ? &Blancas.Puntos : &Negras.Puntos, &suma);
}

// Scores every knight, bishop and queen of the colour; called by the board scan.
void EvaluarPiezasMapa(int color) {
  if (color) Piezas<1>();
  else       Piezas<0>();
}

// Every rook of colour Color in square order: mobility, the seventh rank with the enemy
// king on the seventh or eighth, and an open or half-open file (needs the complete
// pawn-file counts).
template <int Color> static void Torres() {
  TipoBando *propio = Color ? &Blancas : &Negras;
  const TipoBando *enemigo = Color ? &Negras : &Blancas;
  const int reyEnemigo = Color ? TableroGlobal.CasillaReyNegro : TableroGlobal.CasillaReyBlanco;
  const bool reyAtras = (Color ? 7 - (reyEnemigo >> 3) : reyEnemigo >> 3) >= 6;
  Puntuacion suma = PuntosCero;
  for (uint64_t p = TableroGlobal.Mapas[Color ? TorreBlanca : TorreNegra]; p; p &= p - 1) {
    const int casilla = __builtin_ctzll(p);
    const int i = IndiceTorre(casilla, MapaOcupadas);
    SUMA(&suma, &TORRE_MOVILIDAD[Registrar<TIPO_TORRE, Color>(AtaquesDeslizantes[i], CuentasDeslizantes[i])]);
    const int fila = Color ? 7 - (casilla >> 3) : casilla >> 3;
    if (fila == 6 && reyAtras) SUMA(&suma, &TORRE_EN_SEPTIMA);
    const int f = casilla & 7;
    if (propio->PeonesColumna[f] == 0)
      SUMA(&suma, enemigo->PeonesColumna[f] == 0 ? &TORRE_ABIERTO : &TORRE_SEMI_ABIERTO);
  }
  SUMA(&propio->Puntos, &suma);
}

// Scores every rook of the colour from the board's map, in square order (the board-scan
// order); called by Evaluar after the board scan, white first.
void EvaluarTorre(int color) {
  if (color) Torres<1>();
  else       Torres<0>();
}
