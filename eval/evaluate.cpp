// The evaluation driver: phase, material draw rule, order of the terms, complexity,
// taper and tempo. Writes TableroGlobal.Fase and the counts and working fields of both sides.
#include "eval/eval.h"

#include <cstring>

const Puntuacion PuntosCero = {0, 0};

// Clears the working fields of both sides, and the piece counts when borrarPiezas is set;
// called with 1 by position set-up before a FEN is read (Evaluar's scan sets them all).
void LimpiarPuntuacion(int borrarPiezas) {
  TipoBando *bandos[2] = {&Blancas, &Negras};
  for (TipoBando *b : bandos) {
    if (borrarPiezas) std::memset(b->Cuenta, 0, sizeof b->Cuenta);
    b->Puntos = PuntosCero;
    std::memset(b->PeonesColumna, 0, sizeof b->PeonesColumna);
    b->PeonesFlancoDama = 0;
    b->PeonesFlancoRey = 0;
    b->AtaquesRey = 0;
    b->AtacantesRey = 0;
    b->PesoAtaqueRey = PuntosCero;
    b->JaqueCaballo = b->JaqueAlfil = b->JaqueTorre = b->JaqueDama = 0;
  }
}

// Returns 1 when neither side has a pawn, rook or queen and each has at most one minor
// piece; reads only the piece counts.
int EvaluarTablas() {
  const TipoBando *bandos[2] = {&Blancas, &Negras};
  for (const TipoBando *b : bandos) {
    if (b->Peones || b->Torres || b->Damas) return 0;
    if (b->Caballos + b->Alfiles > 1) return 0;
  }
  return 1;
}

// Returns the pair tapered by TableroGlobal.Fase (0..24), truncated toward zero.
int Interpolar(Puntuacion p) {
  const int fase = TableroGlobal.Fase < 24 ? TableroGlobal.Fase : 24;
  return (p.Medio * fase + p.Final * (24 - fase)) / 24;
}

// Pulls the end-game value toward zero (never past it) when the position is simple,
// pushes it away when it is complex; reads the counts and flank counts of the scan.
static inline void Complejidad(Puntuacion *p) {
  int c = 0;
  if (Blancas.PeonesFlancoDama + Negras.PeonesFlancoDama > 0 &&
      Blancas.PeonesFlancoRey + Negras.PeonesFlancoRey > 0)
    c = COMPLEJIDAD_PEONES_AMBOS_LADOS;
  c += (Blancas.Peones + Negras.Peones) * COMPLEJIDAD_PEONES_TOTALES;
  const int piezas = Blancas.Caballos + Blancas.Alfiles + Blancas.Torres + Blancas.Damas +
                     Negras.Caballos + Negras.Alfiles + Negras.Torres + Negras.Damas;
  if (piezas == 0) c += COMPLEJIDAD_PEONES_FINALES;
  c += COMPLEJIDAD_AJUSTE;

  const int e = p->Final;
  const int signo = (e > 0) - (e < 0);
  const int magnitud = e < 0 ? -e : e;
  p->Final = e + signo * (c > -magnitud ? c : -magnitud);
}
// Applies the complexity correction to a white-minus-black pair.
void EvaluarComplejidad(Puntuacion *p) { Complejidad(p); }

// The steps of the evaluation; with Desglose the groups and the driver values are
// recorded and the terms run even when the material rule declares a draw.
template <bool Desglose>
static int EvaluarPasos(TipoDesglose *desglose, TipoResumen *resumen) {
  // 1. Phase, from the counts as the board keeps them.
  const int suma = Blancas.Caballos + Blancas.Alfiles + 2 * Blancas.Torres + 4 * Blancas.Damas +
                   Negras.Caballos + Negras.Alfiles + 2 * Negras.Torres + 4 * Negras.Damas;
  TableroGlobal.Fase = suma > 24 ? 24 : suma;

  // 2. Material draw.
  int tablas = 0;
  if (suma <= 4 && EvaluarTablas()) {
    if constexpr (!Desglose) return 0;
    tablas = 1;
  }

  // 3.-4. Scan the board (material, squares, pawns, pieces), which sets every count and
  // working field.
  if constexpr (Desglose) {
    std::memset(desglose, 0, 2 * sizeof *desglose);
    EvaluarPuntosPstDesglose(desglose);
  } else {
    EvaluarPuntosPst();
  }

  // 5. The rooks are scored by the scan, which reads the pawn files from the pawn maps.
  // 6. King safety, which reads the attack records of the scan.
  if constexpr (Desglose) {
    for (int color = 1; color >= 0; color--) {
      TipoBando *b = color ? &Blancas : &Negras;
      const Puntuacion antes = b->Puntos;
      EvaluarSeguridadRey(color);
      Anotar(&desglose[color].Rey, &b->Puntos, &antes);
    }
  } else {
    EvaluarSeguridadReyes();
  }

  // 7. Bishop pair, white then black.
  for (int color = 1; color >= 0; color--) {
    TipoBando *b = color ? &Blancas : &Negras;
    if (b->Alfiles > 1) {
      SUMA(&b->Puntos, &ALFIL_PAREJA);
      if constexpr (Desglose) SUMA(&desglose[color].Pareja, &ALFIL_PAREJA);
    }
  }

  // 8.-10. White minus black, complexity, taper (truncating toward zero).
  Puntuacion d = {Blancas.Puntos.Medio - Negras.Puntos.Medio,
                  Blancas.Puntos.Final - Negras.Puntos.Final};
  [[maybe_unused]] const Puntuacion diferencia = d;
  Complejidad(&d);
  int v = Interpolar(d);
  if constexpr (Desglose) {
    resumen->Fase = TableroGlobal.Fase;
    resumen->Tablas = tablas;
    resumen->Diferencia = diferencia;
    resumen->Corregida = d;
    resumen->Afilado = v;
  }

  // 11.-12. For the side to move, with the tempo bonus.
  if (TableroGlobal.Turno == 0) v = -v;
  v += Tempo;
  if constexpr (Desglose) {
    if (tablas) v = 0;
    resumen->Puntos = v;
  }
  return v;
}

// Returns the static score of the current position for the side to move (tempo
// included, exactly 0 for a material draw); called by the search at its nodes.
int Evaluar() {
  ASSERT(TableroCorrecto());
  return EvaluarPasos<false>(nullptr, nullptr);
}

// Evaluates as Evaluar does and also fills the term groups and the driver values.
int EvaluarDesglose(TipoDesglose desglose[2], TipoResumen *resumen) {
  return EvaluarPasos<true>(desglose, resumen);
}
