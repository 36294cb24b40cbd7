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

// Records the squares a piece of the colour reaches (alcance: empty or occupied, each
// once; total of them cuenta) in the enemy's king-zone fields and returns its mobility:
// the squares that do not hold an own king. Each zone square counts one attack, the king
// square sets the check flag of the kind; sliders join the attackers only through a zone
// square next to the king, a knight also through the king square itself.
template <int Tipo>
static inline int Registrar(uint64_t alcance, int cuenta, int color) {
  TipoBando *e = color ? &Negras : &Blancas;
  const int rey = color ? TableroGlobal.CasillaReyNegro : TableroGlobal.CasillaReyBlanco;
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
    int ataques = 0;
    for (; zona; zona &= zona - 1) ataques++;  // at most nine squares
    e->AtaquesRey += ataques;
  }
  const int reyPropio = color ? TableroGlobal.CasillaReyBlanco : TableroGlobal.CasillaReyNegro;
  return cuenta - static_cast<int>((alcance >> reyPropio) & 1);
}

// Scores the knight on casilla: mobility over all eight jumps, empty or occupied.
void EvaluarCaballo(int casilla, int color) {
  const uint64_t saltos = GeometriaTablero.Caballo[casilla];
  const int cuenta = Registrar<TIPO_CABALLO>(saltos, Zonas.Saltos[casilla], color);
  SUMA(color ? &Blancas.Puntos : &Negras.Puntos, &CABALLO_MOVILIDAD[cuenta]);
}

// Scores the bishop on casilla: mobility along its four rays.
void EvaluarAlFil(int casilla, int color) {
  const int i = IndiceAlfil(casilla, MapaOcupadas);
  const int cuenta = Registrar<TIPO_ALFIL>(AtaquesDeslizantes[i], CuentasDeslizantes[i], color);
  SUMA(color ? &Blancas.Puntos : &Negras.Puntos, &ALFIL_MOVILIDAD[cuenta]);
}

// Scores the queen on casilla: one count and one attacker entry over all eight rays.
void EvaluarDama(int casilla, int color) {
  const int i = IndiceAlfil(casilla, MapaOcupadas), j = IndiceTorre(casilla, MapaOcupadas);
  const int cuenta = Registrar<TIPO_DAMA>(AtaquesDeslizantes[i] | AtaquesDeslizantes[j],
                                          CuentasDeslizantes[i] + CuentasDeslizantes[j], color);
  SUMA(color ? &Blancas.Puntos : &Negras.Puntos, &DAMA_MOVILIDAD[cuenta]);
}

// One rook: mobility, the seventh rank with the enemy king on the seventh or eighth,
// and an open or half-open file (needs the complete pawn-file counts).
static void EvaluarUnaTorre(int casilla, int color, TipoBando *propio) {
  const int i = IndiceTorre(casilla, MapaOcupadas);
  const int cuenta = Registrar<TIPO_TORRE>(AtaquesDeslizantes[i], CuentasDeslizantes[i], color);
  SUMA(&propio->Puntos, &TORRE_MOVILIDAD[cuenta]);

  const int reyEnemigo = color ? TableroGlobal.CasillaReyNegro : TableroGlobal.CasillaReyBlanco;
  const int fila = color ? 7 - (casilla >> 3) : casilla >> 3;
  const int filaRey = color ? 7 - (reyEnemigo >> 3) : reyEnemigo >> 3;
  if (fila == 6 && filaRey >= 6) SUMA(&propio->Puntos, &TORRE_EN_SEPTIMA);

  const int f = casilla & 7;
  const TipoBando *enemigo = color ? &Negras : &Blancas;
  if (propio->PeonesColumna[f] == 0)
    SUMA(&propio->Puntos, enemigo->PeonesColumna[f] == 0 ? &TORRE_ABIERTO : &TORRE_SEMI_ABIERTO);
}

// Scores every rook of the colour, in square order (the board-scan order, which the rook
// list also keeps); called by Evaluar after the board scan, white first.
void EvaluarTorre(int color) {
  TipoBando *propio = color ? &Blancas : &Negras;
  for (uint64_t p = TableroGlobal.Mapas[color ? TorreBlanca : TorreNegra]; p; p &= p - 1)
    EvaluarUnaTorre(__builtin_ctzll(p), color, propio);
}
