// Evaluation constants, material values and piece-square tables, the lookup Evaluacion
// (written by CargarEvaluacion) and the board scan, which writes the square maps.
#include "eval/eval.h"

// Driver constants.
const int        Tempo = 20;
const Puntuacion ALFIL_PAREJA = {42, 52};
const int        COMPLEJIDAD_PEONES_TOTALES = 8;
const int        COMPLEJIDAD_PEONES_AMBOS_LADOS = 82;
const int        COMPLEJIDAD_PEONES_FINALES = 74;
const int        COMPLEJIDAD_AJUSTE = -157;

// Material, middle game then end game.
const Puntuacion PEONVALOR    = {79, 127};
const Puntuacion CABALLOVALOR = {248, 275};
const Puntuacion ALFILVALOR   = {253, 292};
const Puntuacion TORREVALOR   = {355, 526};
const Puntuacion DAMAVALOR    = {847, 939};
const Puntuacion REYVALOR     = {0, 0};

const int ESPEJO[64] = {
  56, 57, 58, 59, 60, 61, 62, 63,
  48, 49, 50, 51, 52, 53, 54, 55,
  40, 41, 42, 43, 44, 45, 46, 47,
  32, 33, 34, 35, 36, 37, 38, 39,
  24, 25, 26, 27, 28, 29, 30, 31,
  16, 17, 18, 19, 20, 21, 22, 23,
   8,  9, 10, 11, 12, 13, 14, 15,
   0,  1,  2,  3,  4,  5,  6,  7,
};

// Piece-square tables: one row per relative rank of the owner (1 = its back rank),
// files a..h; entry s is also the value of a black piece on square s.
const Puntuacion PEON_PST[64] = {
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},  // 1
  {-35, -12}, {-28, -3}, {-32, -10}, {-38, 0}, {-17, 4}, {-3, -9}, {-4, -13}, {-39, -20},  // 2
  {-35, -19}, {-23, -8}, {-31, -17}, {-25, -16}, {-11, -16}, {-1, -19}, {-10, -14}, {-26, -22},  // 3
  {-31, -11}, {-17, -3}, {-16, -21}, {-7, -29}, {2, -24}, {1, -19}, {-18, -10}, {-21, -20},  // 4
  {-22, 9}, {-6, 0}, {-9, -6}, {6, -26}, {20, -21}, {14, -15}, {-1, 1}, {-15, -5},  // 5
  {4, 42}, {-7, 44}, {27, 11}, {27, 7}, {52, -7}, {60, 10}, {51, 31}, {15, 20},  // 6
  {55, 56}, {44, 71}, {89, 62}, {100, 14}, {87, 52}, {64, 17}, {-11, 16}, {-24, 42},  // 7
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},  // 8
};
const Puntuacion CABALLO_PST[64] = {
  {-76, -38}, {-28, -42}, {-41, -15}, {-37, -8}, {-24, -12}, {-19, -26}, {-16, -46}, {-48, -29},  // 1
  {-34, -15}, {-34, -2}, {-21, 1}, {-5, -6}, {-9, 8}, {0, 1}, {-12, -16}, {-16, -15},  // 2
  {-25, -27}, {-14, 3}, {0, 12}, {24, 27}, {21, 30}, {6, 2}, {9, -8}, {-14, 4},  // 3
  {-20, -6}, {6, 22}, {10, 45}, {13, 39}, {27, 45}, {25, 30}, {26, 21}, {-8, -2},  // 4
  {3, 21}, {3, 25}, {26, 45}, {47, 53}, {25, 50}, {40, 46}, {26, 26}, {30, 16},  // 5
  {4, -6}, {21, 24}, {60, 34}, {77, 31}, {100, 29}, {87, 40}, {48, 44}, {20, 9},  // 6
  {9, -20}, {-5, 22}, {37, 10}, {71, 32}, {52, 32}, {61, 8}, {3, 27}, {26, 1},  // 7
  {-105, -43}, {-37, 14}, {16, 12}, {40, 5}, {-4, 0}, {-20, 6}, {-35, 7}, {-63, -23},  // 8
};
const Puntuacion ALFIL_PST[64] = {
  {-9, -18}, {7, -10}, {-11, -10}, {-15, -3}, {-10, -10}, {-4, 2}, {-10, -17}, {-10, -40},  // 1
  {3, -10}, {-6, -16}, {10, -7}, {-12, -2}, {-3, 0}, {0, -12}, {11, -5}, {-13, -13},  // 2
  {-16, -1}, {10, 15}, {-3, 10}, {4, 13}, {-2, 14}, {-2, 1}, {4, 0}, {-1, -1},  // 3
  {-4, 4}, {-7, 14}, {3, 14}, {3, 15}, {15, 16}, {-7, 9}, {-7, -4}, {11, -18},  // 4
  {-12, 9}, {-2, 14}, {10, 9}, {37, 19}, {7, 22}, {31, 6}, {0, -1}, {-5, 6},  // 5
  {-2, 14}, {14, 17}, {16, 6}, {16, 1}, {35, 14}, {63, 5}, {60, 15}, {11, 23},  // 6
  {-13, 3}, {-4, 13}, {-2, -1}, {-12, 18}, {-12, -1}, {20, 0}, {-27, 9}, {2, -17},  // 7
  {-38, 21}, {-78, 27}, {-29, 35}, {-34, 5}, {-63, 34}, {-24, 3}, {-7, 16}, {-25, -9},  // 8
};
const Puntuacion TORRE_PST[64] = {
  {-14, -10}, {-9, -12}, {-3, -7}, {3, -8}, {4, -17}, {3, -13}, {6, -21}, {-17, -15},  // 1
  {-29, -1}, {-22, -14}, {-8, -3}, {-9, -10}, {-13, -15}, {-21, -16}, {-1, -25}, {-38, 1},  // 2
  {-44, 9}, {-23, 0}, {-14, -4}, {-5, -10}, {0, -14}, {-16, -6}, {-4, -8}, {-9, -7},  // 3
  {-38, 26}, {-20, 10}, {-35, 20}, {-6, 4}, {-13, 6}, {-17, 14}, {18, 5}, {-29, 18},  // 4
  {-21, 33}, {-7, 28}, {-13, 28}, {14, 19}, {5, 8}, {7, 18}, {37, 6}, {24, 1},  // 5
  {-8, 30}, {17, 25}, {5, 26}, {19, 24}, {56, 14}, {56, 17}, {66, 13}, {29, 14},  // 6
  {-14, 28}, {7, 32}, {31, 28}, {49, 30}, {47, 33}, {72, 9}, {27, 21}, {69, 1},  // 7
  {23, 17}, {19, 15}, {26, 16}, {13, 24}, {19, 32}, {43, 20}, {59, 12}, {66, 10},  // 8
};
const Puntuacion DAMA_PST[64] = {
  {7, -24}, {-2, -25}, {10, -23}, {8, -2}, {15, -26}, {-4, -47}, {-15, -50}, {1, -28},  // 1
  {-7, -8}, {11, -25}, {6, -12}, {14, -3}, {12, -13}, {20, -41}, {19, -44}, {11, -56},  // 2
  {0, -20}, {1, -12}, {13, -8}, {-6, -1}, {11, 0}, {7, 4}, {9, 0}, {10, -19},  // 3
  {-9, -11}, {-9, 2}, {-11, 11}, {-10, 39}, {-6, 20}, {4, 2}, {6, -12}, {-7, -5},  // 4
  {-3, -3}, {0, 15}, {4, 26}, {-12, 51}, {-6, 47}, {-31, 46}, {-33, 27}, {-10, -11},  // 5
  {3, 2}, {-19, 38}, {-5, 33}, {-1, 42}, {7, 52}, {34, 42}, {13, 34}, {1, 28},  // 6
  {-6, 12}, {-30, 35}, {10, 25}, {-3, 53}, {-16, 51}, {-4, 29}, {3, 15}, {52, 36},  // 7
  {-22, 17}, {14, 18}, {-6, 10}, {-10, 5}, {-6, 24}, {28, 34}, {46, 36}, {32, 13},  // 8
};
const Puntuacion REY_PST[64] = {
  {17, -67}, {45, -22}, {6, -20}, {-54, -28}, {-12, -36}, {-35, -26}, {17, -37}, {9, -75},  // 1
  {56, -32}, {22, -10}, {0, -2}, {-20, 1}, {-22, 3}, {-10, -5}, {17, -18}, {1, -33},  // 2
  {-15, -5}, {41, -3}, {12, 15}, {-44, 24}, {-16, 22}, {-29, 8}, {-24, -1}, {-48, -26},  // 3
  {-34, 7}, {7, 26}, {6, 36}, {-16, 43}, {-13, 37}, {-29, 34}, {-38, 15}, {-79, -11},  // 4
  {-28, 11}, {-4, 47}, {-4, 51}, {-43, 49}, {-13, 48}, {-3, 48}, {7, 32}, {-45, 17},  // 5
  {-55, 28}, {29, 61}, {12, 76}, {-43, 66}, {-35, 48}, {15, 76}, {28, 61}, {-10, 25},  // 6
  {-3, -17}, {16, 51}, {4, 56}, {-20, 58}, {-17, 66}, {4, 61}, {19, 51}, {-20, 4},  // 7
  {-11, 10}, {-6, 31}, {-18, 51}, {-11, 51}, {-34, 58}, {7, 51}, {9, 41}, {-47, -49},  // 8
};

// Pawn structure, by file (PEON_PASADO by relative rank index).
const Puntuacion PENALIZACION_PEON_DOBLE[8] = {
  {-36, -46}, {-9, -25}, {-2, -31}, {-23, -24},
  {-18, -21}, {-20, -19}, {0, -29}, {-26, -44},
};
const Puntuacion PEON_AISLADO[8] = {
  {-1, -5}, {-5, -13}, {-14, -21}, {-13, -26},
  {-22, -22}, {-14, -16}, {-14, -10}, {-20, -6},
};
const Puntuacion PEON_RETRASADO[8] = {
  {4, -2}, {-3, -7}, {-2, -13}, {-21, -14},
  {-8, -7}, {-7, -1}, {-13, -1}, {1, -3},
};
const Puntuacion PEON_PASADO[8] = {
  {0, 0}, {4, 4}, {-19, 17}, {-8, 32},
  {19, 51}, {48, 67}, {58, 90}, {0, 0},
};

// Mobility, by squares counted.
const Puntuacion CABALLO_MOVILIDAD[9] = {
  {-1, -30}, {6, 1}, {12, 4}, {16, 11}, {17, 16}, {16, 25}, {16, 23},
  {15, 23}, {18, 19},
};
const Puntuacion ALFIL_MOVILIDAD[14] = {
  {-12, -22}, {-7, -32}, {-2, -19}, {1, -6}, {6, 5}, {14, 20}, {17, 29},
  {22, 33}, {19, 42}, {23, 40}, {21, 36}, {34, 38}, {34, 28}, {29, 13},
};
const Puntuacion TORRE_MOVILIDAD[15] = {
  {-15, -12}, {-12, -12}, {-5, -8}, {-3, -5}, {-4, 7}, {-1, 16}, {0, 20},
  {6, 22}, {3, 31}, {1, 42}, {4, 43}, {4, 47}, {7, 47}, {14, 47},
  {20, 37},
};
const Puntuacion DAMA_MOVILIDAD[28] = {
  {35, -2}, {-5, 5}, {-8, -2}, {-8, -23}, {-6, -28}, {-4, -29}, {-6, -14},
  {-3, -12}, {1, -10}, {-1, -3}, {5, -5}, {7, -1}, {6, 6}, {6, 14},
  {8, 17}, {4, 22}, {2, 36}, {6, 34}, {4, 43}, {7, 37}, {17, 39},
  {21, 33}, {30, 36}, {24, 22}, {41, 12}, {41, -4}, {36, 38}, {34, 26},
};

// King-zone attack weight by piece kind: pawn, knight, bishop, rook, queen.
const Puntuacion SEGURIDAD_REY_ATAQUE_PIEZAS[5] = {{0, 0}, {48, 41}, {24, 35}, {36, 8}, {30, 6}};

// Rook placement.
const Puntuacion TORRE_EN_SEPTIMA   = {18, 0};
const Puntuacion TORRE_ABIERTO      = {34, 8};
const Puntuacion TORRE_SEMI_ABIERTO = {10, 9};

// King safety: pawn shelter and storm (one value for both phases), piece attacks.
const int COLUMNA_SEMI_ABIERTA_SHELTER[8] = {-2, -2, -1, -1, -1, -1, -2, -2};
const int COLUMNA_STORM[8] = {0, 0, -3, -2, -1, 0, 0, 0};
const Puntuacion SEGURIDAD_REY_ATAQUES_ZONA  = {45, 24};
const Puntuacion SEGURIDAD_REY_CABALLO_JAQUE = {112, 112};
const Puntuacion SEGURIDAD_REY_ALFIL_JAQUE   = {59, 59};
const Puntuacion SEGURIDAD_REY_TORRE_JAQUE   = {98, 98};
const Puntuacion SEGURIDAD_REY_DAMA_JAQUE    = {83, 83};
const Puntuacion SEGURIDAD_REY_DAMA_ENEMIGA  = {-237, -259};

Puntuacion Evaluacion[12][64];
uint64_t MapaReyes[2];
uint64_t MapaOcupadas;

// Fills Evaluacion from the material values and the tables; called once at start-up.
void CargarEvaluacion() {
  const Puntuacion *valor[6] = {&PEONVALOR, &CABALLOVALOR, &ALFILVALOR,
                                &TORREVALOR, &DAMAVALOR, &REYVALOR};
  const Puntuacion *tabla[6] = {PEON_PST, CABALLO_PST, ALFIL_PST, TORRE_PST, DAMA_PST, REY_PST};
  for (int tipo = 0; tipo < 6; tipo++) {
    for (int s = 0; s < 64; s++) {
      Puntuacion negra = *valor[tipo];
      SUMA(&negra, &tabla[tipo][s]);
      Puntuacion blanca = *valor[tipo];
      SUMA(&blanca, &tabla[tipo][ESPEJO[s]]);
      Evaluacion[tipo][s] = negra;       // black code - 8
      Evaluacion[tipo + 6][s] = blanca;  // white code + 5
    }
  }
  VaciarCachePeones();  // its entries hold sums of the old lookup
}

// Adds the change of *puntos since *antes to *grupo (the breakdown's bookkeeping).
static inline void Anotar(Puntuacion *grupo, const Puntuacion *puntos, const Puntuacion *antes) {
  grupo->Medio += puntos->Medio - antes->Medio;
  grupo->Final += puntos->Final - antes->Final;
}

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
// square order: material and placement (with the pawns' pair peones) into Puntos, the
// recount and the rook list.
template <int Color, bool Desglose>
static inline void Material(const Puntuacion &peones, TipoDesglose *desglose) {
  TipoBando *propio = Color ? &Blancas : &Negras;
  const uint64_t *mapas = TableroGlobal.Mapas + (Color ? 0 : Vacia);
  const Puntuacion(*tabla)[64] = &Evaluacion[Color ? 6 : 0];
  int medio = peones.Medio, final = peones.Final, torres = 0;
  propio->Caballos += Sumar(mapas[CaballoBlanco], tabla[1], &medio, &final);
  propio->Alfiles += Sumar(mapas[AlfilBlanco], tabla[2], &medio, &final);
  for (uint64_t p = mapas[TorreBlanca]; p; p &= p - 1, torres++) {
    const int s = __builtin_ctzll(p);
    medio += tabla[3][s].Medio;
    final += tabla[3][s].Final;
    // Only eight squares fit; EvaluarTorre reads every rook from the map.
    if (torres < 8) propio->CasillasTorres[torres] = s;
  }
  propio->Torres += torres;
  propio->Damas += Sumar(mapas[DamaBlanca], tabla[4], &medio, &final);
  Sumar(mapas[ReyBlanco], tabla[5], &medio, &final);
  const Puntuacion material = {medio, final};
  SUMA(&propio->Puntos, &material);
  if constexpr (Desglose) SUMA(&desglose[Color].Material, &material);
}

// The scan of the pieces from the board's square maps: the square maps of the terms; the
// pawn terms with the pawns' records; material and placement, the recount and the rook
// list; then the knight, bishop and queen terms of each colour (each term adds to its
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
