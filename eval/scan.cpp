// The evaluation's board scan: material and placement, recount, pawn and piece terms.
// Writes MapaReyes, MapaOcupadas, MapaPeones and the side records.
#include "eval/eval.h"

POR_HILO uint64_t MapaReyes[2];
POR_HILO uint64_t MapaOcupadas;

// The scan of the pieces from the board's square maps, which sets every count and working
// field of both sides: the square maps of the terms; the pawn terms with the pawns'
// records; then, colour by colour, material and placement, the recount, and the knight,
// bishop, rook and queen terms (each term adds to its owner's Puntos and writes the
// enemy's king-zone fields only, so their order is free, and the rooks read the complete
// pawn maps). With Desglose the owner's Puntos is split into groups.
template <bool Desglose>
static void Escanear(TipoDesglose *desglose) {
  const uint64_t *mapas = TableroGlobal.Mapas;
  MapaOcupadas = ~mapas[Vacia];
  MapaPeones[1] = mapas[PeonBlanco];
  MapaPeones[0] = mapas[PeonNegro];
  MapaReyes[1] = mapas[ReyBlanco];
  MapaReyes[0] = mapas[ReyNegro];
  Puntuacion peones[2];
  EvaluarPeonesMapas(peones);
  if constexpr (Desglose) {
    SUMA(&desglose[1].Peones, &Blancas.Puntos);
    SUMA(&desglose[0].Peones, &Negras.Puntos);
  }
  Puntuacion material[2], piezas[2];
  EvaluarPiezasBandos(material, piezas);
  for (int color = 1; color >= 0; color--) {
    TipoBando *propio = color ? &Blancas : &Negras;
    SUMA(&material[color], &peones[color]);
    SUMA(&propio->Puntos, &material[color]);
    if constexpr (Desglose) {
      SUMA(&desglose[color].Material, &material[color]);
      SUMA(&desglose[color].Piezas, &piezas[color]);
    }
  }
}

// Board scan of Evaluar, rook terms included; sets the counts and every working field.
void EvaluarPuntosPst() { Escanear<false>(nullptr); }

// Board scan of the "eval" command: as EvaluarPuntosPst, also filling the groups.
void EvaluarPuntosPstDesglose(TipoDesglose desglose[2]) { Escanear<true>(desglose); }
