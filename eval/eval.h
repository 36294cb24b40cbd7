// Evaluation: the static score of the position for the side to move, its tables and
// terms, and the term breakdown printed by the "eval" command.
#pragma once

#include "board/board.h"

// --- Entry points used by the other folders
void CargarEvaluacion();           // builds the piece-square lookup; once at start-up
int  Evaluar();                    // static score for the side to move, tempo included
int  EvaluarTablas();              // 1 when the material left cannot win for either side
void LimpiarPuntuacion(int borrarPiezas);  // clears the working fields (and counts)
void ImprimirEvaluacion();         // the "eval" command: term table of the current position

// --- Score pairs (evaluate.cpp)
extern const Puntuacion PuntosCero;        // (0, 0), start of every accumulated pair

// Adds b to a member by member; every pair addition of the evaluation goes through it.
inline void SUMA(Puntuacion *a, const Puntuacion *b) {
  a->Medio += b->Medio;
  a->Final += b->Final;
}
// Adds the change of *puntos since *antes to *grupo: the breakdown's bookkeeping.
inline void Anotar(Puntuacion *grupo, const Puntuacion *puntos, const Puntuacion *antes) {
  grupo->Medio += puntos->Medio - antes->Medio;
  grupo->Final += puntos->Final - antes->Final;
}
// Returns the pair tapered by the current Fase, truncated toward zero.
int  Interpolar(Puntuacion p);
// Corrects the end-game member of a white-minus-black pair by the position's complexity.
void EvaluarComplejidad(Puntuacion *p);

// --- Driver constants (tables.cpp)
extern const int        Tempo;                           // 20, bonus for the side to move
extern const Puntuacion ALFIL_PAREJA;                    // to a side with two or more bishops
extern const int        COMPLEJIDAD_PEONES_TOTALES;      // per pawn on the board
extern const int        COMPLEJIDAD_PEONES_AMBOS_LADOS;  // pawns on both flanks
extern const int        COMPLEJIDAD_PEONES_FINALES;      // no piece besides kings and pawns
extern const int        COMPLEJIDAD_AJUSTE;              // constant part

// --- Material and piece-square tables (tables.cpp). Tables are seen from black's side:
// entry s is a black piece on square s; white pieces read entry ESPEJO[s].
extern const Puntuacion PEONVALOR, CABALLOVALOR, ALFILVALOR, TORREVALOR, DAMAVALOR, REYVALOR;
extern const int        ESPEJO[64];                      // same file, mirrored rank (s ^ 56)
extern const Puntuacion PEON_PST[64];
extern const Puntuacion CABALLO_PST[64];
extern const Puntuacion ALFIL_PST[64];
extern const Puntuacion TORRE_PST[64];
extern const Puntuacion DAMA_PST[64];
extern const Puntuacion REY_PST[64];
// Value plus table per piece and square: block code - 8 for black, code + 5 for white.
extern Puntuacion Evaluacion[12][64];

// --- Pawn structure tables (tables.cpp); by file, PEON_PASADO by relative rank index
extern const Puntuacion PENALIZACION_PEON_DOBLE[8];
extern const Puntuacion PEON_AISLADO[8];
extern const Puntuacion PEON_RETRASADO[8];
extern const Puntuacion PEON_PASADO[8];

// --- Mobility and placement tables (tables.cpp); by squares counted
extern const Puntuacion CABALLO_MOVILIDAD[9];
extern const Puntuacion ALFIL_MOVILIDAD[14];
extern const Puntuacion TORRE_MOVILIDAD[15];
extern const Puntuacion DAMA_MOVILIDAD[28];
extern const Puntuacion SEGURIDAD_REY_ATAQUE_PIEZAS[5];  // attack weight by kind, 0 = pawn
extern const Puntuacion TORRE_EN_SEPTIMA;
extern const Puntuacion TORRE_ABIERTO;
extern const Puntuacion TORRE_SEMI_ABIERTO;

// --- King safety tables (tables.cpp)
extern const int        COLUMNA_SEMI_ABIERTA_SHELTER[8]; // by file
extern const int        COLUMNA_STORM[8];                // by relative rank index, 7 = none
// The danger constants, here so that king safety folds them into its code.
inline constexpr Puntuacion SEGURIDAD_REY_ATAQUES_ZONA  = {45, 24};   // per zone attack
inline constexpr Puntuacion SEGURIDAD_REY_CABALLO_JAQUE = {112, 112};
inline constexpr Puntuacion SEGURIDAD_REY_ALFIL_JAQUE   = {59, 59};
inline constexpr Puntuacion SEGURIDAD_REY_TORRE_JAQUE   = {98, 98};
inline constexpr Puntuacion SEGURIDAD_REY_DAMA_JAQUE    = {83, 83};
inline constexpr Puntuacion SEGURIDAD_REY_DAMA_ENEMIGA  = {-237, -259}; // attacker has no queen

// --- Terms. Colour arguments: 1 white, 0 black. Each adds to its owner's Puntos.
void EvaluarPuntosPst();                          // board scan, rooks included (scan.cpp)
// Every pawn from MapaPeones: sets Puntos to the pawn terms and the pawn counts, file and
// flank counts of the side records, the material pairs into material[1], [0]; sets
// ProteccionRey (pawns.cpp, cached per maps).
void EvaluarPeonesMapas(Puntuacion material[2]);
void VaciarCachePeones();                         // empties that cache; by CargarEvaluacion
// Number of squares in a square set; without the population-count instruction the
// compiler's builtin is a library call, so the bit-parallel sum is written out.
inline int ContarCasillas(uint64_t x) {
#ifdef __POPCNT__
  return __builtin_popcountll(x);
#else
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
#endif
}
// The a-file as a square map (bit s = square s); shifted left by f, file f.
constexpr uint64_t kColumnaA = 0x0101010101010101ULL;
// Square maps of the last scan (bit s = square s; [1] white, [0] black), read by the terms.
extern POR_HILO uint64_t MapaPeones[2];                    // pawns (pawns.cpp)
extern POR_HILO uint64_t MapaReyes[2];                     // kings (scan.cpp)
extern POR_HILO uint64_t MapaOcupadas;                     // every occupied square (scan.cpp)
// Every piece of both colours but the pawns, for the scan after the pawns (mobility.cpp):
// material and placement into material[colour], mobility and rook placement into
// piezas[colour] and added to the side's Puntos; sets the counts of the side record and
// the king-zone records of the enemy's.
void EvaluarPiezasBandos(Puntuacion material[2], Puntuacion piezas[2]);
void EvaluarPiezasMapa(int color);                // adds every knight, bishop and queen term again
void EvaluarTorre(int color);                     // adds every rook term again
int  ProteccionPeonesReyShelter(int columna, int color);  // kingsafety.cpp
int  ProteccionPeonesReyStorm(int columna, int color);
int  ProteccionPeonesRey(int primera, int color, const uint64_t peones[2]);  // files primera..+2
// Shelter and storm sum of each king ([1] white, [0] black) on its three files, set by
// EvaluarPeonesMapas (pawns.cpp) and read by EvaluarSeguridadRey.
extern POR_HILO int ProteccionRey[2];
void EvaluarSeguridadRey(int color);
void EvaluarSeguridadReyes();                     // both kings, white first, as Evaluar does

// --- Breakdown for the "eval" command (evaluate.cpp, scan.cpp)
// One side's share of its Puntos, by term group; the groups add up to Puntos exactly.
struct TipoDesglose {
  Puntuacion Material;   // material and piece-square values
  Puntuacion Peones;     // pawn structure
  Puntuacion Piezas;     // mobility and placement of knights, bishops, rooks, queens
  Puntuacion Rey;        // king safety of the side's own king
  Puntuacion Pareja;     // bishop pair
};
// The driver's intermediate values of one evaluation.
struct TipoResumen {
  int        Fase;        // phase written to TableroGlobal.Fase
  int        Tablas;      // 1 when the material draw rule gave 0
  Puntuacion Diferencia;  // white minus black before the complexity correction
  Puntuacion Corregida;   // after it
  int        Afilado;     // tapered difference, white's point of view, no tempo
  int        Puntos;      // the value Evaluar returns
};
// Board scan that also splits each side's Puntos into groups (desglose[1] white, [0] black).
void EvaluarPuntosPstDesglose(TipoDesglose desglose[2]);
// Evaluates as Evaluar does, filling the groups and the driver values; returns the score.
int  EvaluarDesglose(TipoDesglose desglose[2], TipoResumen *resumen);
