// The evaluation's board scan: material and placement, recount, pawn and piece terms. Writes MapaReyes, MapaOcupadas, MapaPeones and the side records.
#include "eval/eval.h"

POR_HILO uint64_t MapaReyes[2];
POR_HILO uint64_t MapaOcupadas;

// Adds the entries of fila for the squares of mapa to *medio and *final and returns how
// many squares it holds.
static inline int Sumar(uint64_t mapa, const Puntuacion *fila, int *medio, int *final) {
  int n = 0;
  for (; mapa; mapa &= mapa - 1, n++) {
    const Puntuacion &e = fila[__builtin_ctzll(mapa)];
    *medio += e.Medio;
    *final += e.Final;
  }
  return n;
}

// The pieces of colour Color but the pawns from the board's square maps, kind by kind in
// square order: material and placement (with the pawns' pair peones) into Puntos and the
// recount. The rooks are scored later from the map too (EvaluarTorre), so no list of
// their squares is kept: a map holds any number of them.
template <int Color, bool Desglose>
static inline void Material(const Puntuacion &peones, TipoDesglose *desglose) {
  TipoBando *propio = Color ? &Blancas : &Negras;
  const uint64_t *mapas = TableroGlobal.Mapas + (Color ? 0 : Vacia);
  const Puntuacion(*tabla)[64] = &Evaluacion[Color ? 6 : 0];
  int medio = peones.Medio, final = peones.Final;
  propio->Caballos += Sumar(mapas[CaballoBlanco], tabla[1], &medio, &final);
  propio->Alfiles += Sumar(mapas[AlfilBlanco], tabla[2], &medio, &final);
  propio->Torres += Sumar(mapas[TorreBlanca], tabla[3], &medio, &final);
  propio->Damas += Sumar(mapas[DamaBlanca], tabla[4], &medio, &final);
  Sumar(mapas[ReyBlanco], tabla[5], &medio, &final);
  const Puntuacion material = {medio, final};
  SUMA(&propio->Puntos, &material);
  if constexpr (Desglose) SUMA(&desglose[Color].Material, &material);
}

// The scan of the pieces from the board's square maps: the square maps of the terms; the
// pawn terms with the pawns' records; material and placement and the recount; then the knight, bishop and queen terms of each colour (each term adds to its
// owner's Puntos and to the enemy's king-zone fields only, so their order is free). With
// Desglose the owner's Puntos is split into groups around the terms.
template <bool Desglose>
static void Escanear(TipoDesglose *desglose) {
  const uint64_t *mapas = TableroGlobal.Mapas;
  MapaOcupadas = ~mapas[Vacia];
  MapaPeones[1] = mapas[PeonBlanco];
  MapaPeones[0] = mapas[PeonNegro];
  MapaReyes[1] = mapas[ReyBlanco];
  MapaReyes[0] = mapas[ReyNegro];
  [[maybe_unused]] const Puntuacion previos[2] = {Negras.Puntos, Blancas.Puntos};
  Puntuacion peones[2];
  EvaluarPeonesMapas(peones);
  if constexpr (Desglose) {
    Anotar(&desglose[1].Peones, &Blancas.Puntos, &previos[1]);
    Anotar(&desglose[0].Peones, &Negras.Puntos, &previos[0]);
  }
  Material<1, Desglose>(peones[1], desglose);
  Material<0, Desglose>(peones[0], desglose);
  for (int color = 1; color >= 0; color--) {
    TipoBando *propio = color ? &Blancas : &Negras;
    [[maybe_unused]] const Puntuacion antes = propio->Puntos;
    EvaluarPiezasMapa(color);
    if constexpr (Desglose) Anotar(&desglose[color].Piezas, &propio->Puntos, &antes);
  }
}

// Board scan of Evaluar; expects the counts and working fields cleared.
void EvaluarPuntosPst() { Escanear<false>(nullptr); }

// Board scan of the "eval" command: as EvaluarPuntosPst, also filling the groups.
void EvaluarPuntosPstDesglose(TipoDesglose desglose[2]) { Escanear<true>(desglose); }
