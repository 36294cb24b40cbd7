// Every table of the evaluation, entry by entry, against its tuned numbers written out a
// second time: piece-square tables by relative rank (row 1 = the owner's back rank) and
// file, the rest by index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/eval.h"
#include "eval/setup.h"

namespace {

// Pins the evaluation's constants by value, so retuning a number means changing it here too before
// the tests pass. The first three tests read the engine's tables and constants directly: they loop
// over rows that pair a name and an engine value or table with the expected numbers, and report
// every mismatch by name without stopping at the first. The last test covers the combined lookup
// instead, so it has to run CargarEvaluacion before reading it. Square tables are stored from the
// owner's side, which is why one copy of the numbers serves both colours.
struct TablaCuadros {
  const char *nombre;
  const Puntuacion *tabla;  // entry 8 * (relative rank - 1) + file
  // Row 1 comes first in the text, so a block reads upside down compared with a board drawn from
  // White's side. White's e2 is row 2, fifth pair, index 8 * 1 + 4 = 12.
  Puntuacion filas[64];      // rows of eight: relative ranks 1 to 8
};

// Only the table's pointer is kept, so the engine's entries are read when the test runs, not when
// this array is set up.
const TablaCuadros kCuadros[] = {
  {"PEON_PST", PEON_PST, {
      {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
      {-35, -12}, {-28, -3}, {-32, -10}, {-38, 0}, {-17, 4}, {-3, -9}, {-4, -13}, {-39, -20},
      {-35, -19}, {-23, -8}, {-31, -17}, {-25, -16}, {-11, -16}, {-1, -19}, {-10, -14}, {-26, -22},
      {-31, -11}, {-17, -3}, {-16, -21}, {-7, -29}, {2, -24}, {1, -19}, {-18, -10}, {-21, -20},
      {-22, 9}, {-6, 0}, {-9, -6}, {6, -26}, {20, -21}, {14, -15}, {-1, 1}, {-15, -5},
      {4, 42}, {-7, 44}, {27, 11}, {27, 7}, {52, -7}, {60, 10}, {51, 31}, {15, 20},
      {55, 56}, {44, 71}, {89, 62}, {100, 14}, {87, 52}, {64, 17}, {-11, 16}, {-24, 42},
      {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
  }},
  {"CABALLO_PST", CABALLO_PST, {
      {-76, -38}, {-28, -42}, {-41, -15}, {-37, -8}, {-24, -12}, {-19, -26}, {-16, -46}, {-48, -29},
      {-34, -15}, {-34, -2}, {-21, 1}, {-5, -6}, {-9, 8}, {0, 1}, {-12, -16}, {-16, -15},
      {-25, -27}, {-14, 3}, {0, 12}, {24, 27}, {21, 30}, {6, 2}, {9, -8}, {-14, 4},
      {-20, -6}, {6, 22}, {10, 45}, {13, 39}, {27, 45}, {25, 30}, {26, 21}, {-8, -2},
      {3, 21}, {3, 25}, {26, 45}, {47, 53}, {25, 50}, {40, 46}, {26, 26}, {30, 16},
      {4, -6}, {21, 24}, {60, 34}, {77, 31}, {100, 29}, {87, 40}, {48, 44}, {20, 9},
      {9, -20}, {-5, 22}, {37, 10}, {71, 32}, {52, 32}, {61, 8}, {3, 27}, {26, 1},
      {-105, -43}, {-37, 14}, {16, 12}, {40, 5}, {-4, 0}, {-20, 6}, {-35, 7}, {-63, -23},
  }},
  {"ALFIL_PST", ALFIL_PST, {
      {-9, -18}, {7, -10}, {-11, -10}, {-15, -3}, {-10, -10}, {-4, 2}, {-10, -17}, {-10, -40},
      {3, -10}, {-6, -16}, {10, -7}, {-12, -2}, {-3, 0}, {0, -12}, {11, -5}, {-13, -13},
      {-16, -1}, {10, 15}, {-3, 10}, {4, 13}, {-2, 14}, {-2, 1}, {4, 0}, {-1, -1},
      {-4, 4}, {-7, 14}, {3, 14}, {3, 15}, {15, 16}, {-7, 9}, {-7, -4}, {11, -18},
      {-12, 9}, {-2, 14}, {10, 9}, {37, 19}, {7, 22}, {31, 6}, {0, -1}, {-5, 6},
      {-2, 14}, {14, 17}, {16, 6}, {16, 1}, {35, 14}, {63, 5}, {60, 15}, {11, 23},
      {-13, 3}, {-4, 13}, {-2, -1}, {-12, 18}, {-12, -1}, {20, 0}, {-27, 9}, {2, -17},
      {-38, 21}, {-78, 27}, {-29, 35}, {-34, 5}, {-63, 34}, {-24, 3}, {-7, 16}, {-25, -9},
  }},
  {"TORRE_PST", TORRE_PST, {
      {-14, -10}, {-9, -12}, {-3, -7}, {3, -8}, {4, -17}, {3, -13}, {6, -21}, {-17, -15},
      {-29, -1}, {-22, -14}, {-8, -3}, {-9, -10}, {-13, -15}, {-21, -16}, {-1, -25}, {-38, 1},
      {-44, 9}, {-23, 0}, {-14, -4}, {-5, -10}, {0, -14}, {-16, -6}, {-4, -8}, {-9, -7},
      {-38, 26}, {-20, 10}, {-35, 20}, {-6, 4}, {-13, 6}, {-17, 14}, {18, 5}, {-29, 18},
      {-21, 33}, {-7, 28}, {-13, 28}, {14, 19}, {5, 8}, {7, 18}, {37, 6}, {24, 1},
      {-8, 30}, {17, 25}, {5, 26}, {19, 24}, {56, 14}, {56, 17}, {66, 13}, {29, 14},
      {-14, 28}, {7, 32}, {31, 28}, {49, 30}, {47, 33}, {72, 9}, {27, 21}, {69, 1},
      {23, 17}, {19, 15}, {26, 16}, {13, 24}, {19, 32}, {43, 20}, {59, 12}, {66, 10},
  }},
  {"DAMA_PST", DAMA_PST, {
      {7, -24}, {-2, -25}, {10, -23}, {8, -2}, {15, -26}, {-4, -47}, {-15, -50}, {1, -28},
      {-7, -8}, {11, -25}, {6, -12}, {14, -3}, {12, -13}, {20, -41}, {19, -44}, {11, -56},
      {0, -20}, {1, -12}, {13, -8}, {-6, -1}, {11, 0}, {7, 4}, {9, 0}, {10, -19},
      {-9, -11}, {-9, 2}, {-11, 11}, {-10, 39}, {-6, 20}, {4, 2}, {6, -12}, {-7, -5},
      {-3, -3}, {0, 15}, {4, 26}, {-12, 51}, {-6, 47}, {-31, 46}, {-33, 27}, {-10, -11},
      {3, 2}, {-19, 38}, {-5, 33}, {-1, 42}, {7, 52}, {34, 42}, {13, 34}, {1, 28},
      {-6, 12}, {-30, 35}, {10, 25}, {-3, 53}, {-16, 51}, {-4, 29}, {3, 15}, {52, 36},
      {-22, 17}, {14, 18}, {-6, 10}, {-10, 5}, {-6, 24}, {28, 34}, {46, 36}, {32, 13},
  }},
  {"REY_PST", REY_PST, {
      {17, -67}, {45, -22}, {6, -20}, {-54, -28}, {-12, -36}, {-35, -26}, {17, -37}, {9, -75},
      {56, -32}, {22, -10}, {0, -2}, {-20, 1}, {-22, 3}, {-10, -5}, {17, -18}, {1, -33},
      {-15, -5}, {41, -3}, {12, 15}, {-44, 24}, {-16, 22}, {-29, 8}, {-24, -1}, {-48, -26},
      {-34, 7}, {7, 26}, {6, 36}, {-16, 43}, {-13, 37}, {-29, 34}, {-38, 15}, {-79, -11},
      {-28, 11}, {-4, 47}, {-4, 51}, {-43, 49}, {-13, 48}, {-3, 48}, {7, 32}, {-45, 17},
      {-55, 28}, {29, 61}, {12, 76}, {-43, 66}, {-35, 48}, {15, 76}, {28, 61}, {-10, 25},
      {-3, -17}, {16, 51}, {4, 56}, {-20, 58}, {-17, 66}, {4, 61}, {19, 51}, {-20, 4},
      {-11, 10}, {-6, 31}, {-18, 51}, {-11, 51}, {-34, 58}, {7, 51}, {9, 41}, {-47, -49},
  }},
};

TEST(TablasEntradaPorEntrada, PieceSquareTablesEntryByEntry) {
  // The flat index is turned back into a square for the message: fila 1 and col 4 compare entry 12
  // and print "relative rank 2 file e".
  for (const TablaCuadros &t : kCuadros)
    for (int fila = 0; fila < 8; fila++)
      for (int col = 0; col < 8; col++)
        EXPECT_EQ(t.tabla[8 * fila + col], t.filas[8 * fila + col])
            << t.nombre << " relative rank " << fila + 1 << " file " << static_cast<char>('a' + col);
}

struct TablaLineal {
  const char *nombre;
  const Puntuacion *tabla;
  // A vector because the lengths differ, from 5 entries to 28; its size also sets how many entries
  // are compared.
  std::vector<Puntuacion> valores;
};

TEST(TablasEntradaPorEntrada, MobilityAndPawnTablesEntryByEntry) {
  // The index means something different per table: reachable squares for mobility, the file for
  // doubled, isolated and backward pawns, and relative rank less one for PEON_PASADO, so a pawn on
  // e4 reads entry 3. The pawn penalties are stored negative and are added, not subtracted: a
  // doubled and isolated c-pawn gets {-2 - 14, -31 - 21} = {-16, -52}.
  const TablaLineal tablas[] = {
      {"CABALLO_MOVILIDAD", CABALLO_MOVILIDAD, {
      {-1, -30}, {6, 1}, {12, 4}, {16, 11}, {17, 16}, {16, 25}, {16, 23}, {15, 23}, {18, 19}}},
      {"ALFIL_MOVILIDAD", ALFIL_MOVILIDAD, {
      {-12, -22}, {-7, -32}, {-2, -19}, {1, -6}, {6, 5}, {14, 20}, {17, 29}, {22, 33}, {19, 42}, {23, 40},
      {21, 36}, {34, 38}, {34, 28}, {29, 13}}},
      {"TORRE_MOVILIDAD", TORRE_MOVILIDAD, {
      {-15, -12}, {-12, -12}, {-5, -8}, {-3, -5}, {-4, 7}, {-1, 16}, {0, 20}, {6, 22}, {3, 31}, {1, 42},
      {4, 43}, {4, 47}, {7, 47}, {14, 47}, {20, 37}}},
      {"DAMA_MOVILIDAD", DAMA_MOVILIDAD, {
      {35, -2}, {-5, 5}, {-8, -2}, {-8, -23}, {-6, -28}, {-4, -29}, {-6, -14}, {-3, -12}, {1, -10}, {-1, -3},
      {5, -5}, {7, -1}, {6, 6}, {6, 14}, {8, 17}, {4, 22}, {2, 36}, {6, 34}, {4, 43}, {7, 37}, {17, 39},
      {21, 33}, {30, 36}, {24, 22}, {41, 12}, {41, -4}, {36, 38}, {34, 26}}},
      {"PENALIZACION_PEON_DOBLE", PENALIZACION_PEON_DOBLE, {
      {-36, -46}, {-9, -25}, {-2, -31}, {-23, -24}, {-18, -21}, {-20, -19}, {0, -29}, {-26, -44}}},
      {"PEON_AISLADO", PEON_AISLADO, {
      {-1, -5}, {-5, -13}, {-14, -21}, {-13, -26}, {-22, -22}, {-14, -16}, {-14, -10}, {-20, -6}}},
      {"PEON_RETRASADO", PEON_RETRASADO, {
      {4, -2}, {-3, -7}, {-2, -13}, {-21, -14}, {-8, -7}, {-7, -1}, {-13, -1}, {1, -3}}},
      {"PEON_PASADO", PEON_PASADO, {
      {0, 0}, {4, 4}, {-19, 17}, {-8, 32}, {19, 51}, {48, 67}, {58, 90}, {0, 0}}},
      {"SEGURIDAD_REY_ATAQUE_PIEZAS", SEGURIDAD_REY_ATAQUE_PIEZAS, {{0, 0}, {48, 41}, {24, 35}, {36, 8}, {30, 6}}},
  };
  // tabla is a bare pointer without a length, so the expected list supplies the bound. The sizes
  // of the mobility arrays are pinned separately below.
  for (const TablaLineal &t : tablas)
    for (size_t i = 0; i < t.valores.size(); i++) EXPECT_EQ(t.tabla[i], t.valores[i]) << t.nombre << "[" << i << "]";
  // The mobility tables are one longer than the largest count of their piece.
  EXPECT_EQ(sizeof CABALLO_MOVILIDAD / sizeof CABALLO_MOVILIDAD[0], 9u);
  // A bishop reaches at most 13 squares, from a centre square such as d4, so counts 0 to 13 need
  // 14 entries.
  EXPECT_EQ(sizeof ALFIL_MOVILIDAD / sizeof ALFIL_MOVILIDAD[0], 14u);
  // A rook on an empty board reaches 14 squares from anywhere, and a count of 0 needs an entry
  // too.
  EXPECT_EQ(sizeof TORRE_MOVILIDAD / sizeof TORRE_MOVILIDAD[0], 15u);
  // The queen's maximum is rook plus bishop, 14 + 13 = 27, so the last valid index is 27.
  EXPECT_EQ(sizeof DAMA_MOVILIDAD / sizeof DAMA_MOVILIDAD[0], 28u);
}

TEST(TablasEntradaPorEntrada, SinglePairsAndKingFileTables) {
  // The king-safety pairs add up to a danger value. Three zone attacks with a piece weight of {78,
  // 47} give 78 + 3 * 45 = 213 and 47 + 3 * 24 = 119. SEGURIDAD_REY_DAMA_ENEMIGA is negative
  // because it is added when the attacking side has no queen, which pulls the sum down.
  const struct {
    const char *nombre;
    Puntuacion valor, esperado;
  } pares[] = {
      {"PEONVALOR", PEONVALOR, {79, 127}},
      {"CABALLOVALOR", CABALLOVALOR, {248, 275}},
      {"ALFILVALOR", ALFILVALOR, {253, 292}},
      {"TORREVALOR", TORREVALOR, {355, 526}},
      {"DAMAVALOR", DAMAVALOR, {847, 939}},
      {"REYVALOR", REYVALOR, {0, 0}},
      {"ALFIL_PAREJA", ALFIL_PAREJA, {42, 52}},
      {"TORRE_EN_SEPTIMA", TORRE_EN_SEPTIMA, {18, 0}},
      {"TORRE_ABIERTO", TORRE_ABIERTO, {34, 8}},
      {"TORRE_SEMI_ABIERTO", TORRE_SEMI_ABIERTO, {10, 9}},
      {"SEGURIDAD_REY_ATAQUES_ZONA", SEGURIDAD_REY_ATAQUES_ZONA, {45, 24}},
      {"SEGURIDAD_REY_CABALLO_JAQUE", SEGURIDAD_REY_CABALLO_JAQUE, {112, 112}},
      {"SEGURIDAD_REY_ALFIL_JAQUE", SEGURIDAD_REY_ALFIL_JAQUE, {59, 59}},
      {"SEGURIDAD_REY_TORRE_JAQUE", SEGURIDAD_REY_TORRE_JAQUE, {98, 98}},
      {"SEGURIDAD_REY_DAMA_JAQUE", SEGURIDAD_REY_DAMA_JAQUE, {83, 83}},
      {"SEGURIDAD_REY_DAMA_ENEMIGA", SEGURIDAD_REY_DAMA_ENEMIGA, {-237, -259}},
  };
  for (const auto &p : pares) EXPECT_EQ(p.valor, p.esperado) << p.nombre;
  const int abrigo[8] = {-2, -2, -1, -1, -1, -1, -2, -2};
  // Indexed by how far the nearest enemy pawn on a file is from the king's back rank, counting
  // that rank as 0. Against a white king, a black pawn on g4 has index 3 and costs -2, while one
  // still on g7 has index 6 and costs nothing.
  const int tormenta[8] = {0, 0, -3, -2, -1, 0, 0, 0};
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(COLUMNA_SEMI_ABIERTA_SHELTER[i], abrigo[i]) << i;
    EXPECT_EQ(COLUMNA_STORM[i], tormenta[i]) << i;
    // ESPEJO flips the rank and keeps the file: entry 11 is 51. One file is sampled, the fourth,
    // on all eight ranks.
    EXPECT_EQ(ESPEJO[i * 8 + 3], (7 - i) * 8 + 3);
  }
  EXPECT_EQ(Tempo, 20);
  EXPECT_EQ(COMPLEJIDAD_PEONES_TOTALES, 8);
  EXPECT_EQ(COMPLEJIDAD_PEONES_AMBOS_LADOS, 82);
  EXPECT_EQ(COMPLEJIDAD_PEONES_FINALES, 74);
  EXPECT_EQ(COMPLEJIDAD_AJUSTE, -157);
}

}  // namespace

namespace {

// The lookup CargarEvaluacion builds: material plus square entry, both colours reading the
// same relative square.
TEST(TablasEvaluacion, EntriesForBothColoursReadTheSameRelativeSquare) {
  // The lookup is built here so that the test also passes when run alone or in another order.
  CargarEvaluacion();
  const Puntuacion peon = {62, 131};      // 79 - 17, 127 + 4
  // The first index is the piece code shifted by 5 for White and by -8 for Black. Both e2 and
  // Black's e7 are relative rank 2, file e, so both add PEON_PST entry 12, {-17, 4}.
  EXPECT_EQ(Evaluacion[PeonBlanco + 5][Casilla("e2")], peon);
  EXPECT_EQ(Evaluacion[PeonNegro - 8][Casilla("e7")], peon);
  const Puntuacion caballo = {232, 229};  // 248 - 16, 275 - 46
  EXPECT_EQ(Evaluacion[CaballoBlanco + 5][Casilla("g1")], caballo);
  EXPECT_EQ(Evaluacion[CaballoNegro - 8][Casilla("g8")], caballo);
  // Files are not mirrored: white c3 and black c6 share relative rank 3, file c.
  const Puntuacion alfil = {253 - 3, 292 + 10};
  EXPECT_EQ(Evaluacion[AlfilBlanco + 5][Casilla("c3")], alfil);
  // Mirroring the files would read f instead of c here, entry {-2, 1}, and give {251, 293} rather
  // than {250, 302}.
  EXPECT_EQ(Evaluacion[AlfilNegro - 8][Casilla("c6")], alfil);
  // Kings carry no material: the entry is the table value (white g1 = relative rank 1, g).
  EXPECT_EQ(Evaluacion[ReyBlanco + 5][Casilla("g1")], (Puntuacion{17, -37}));
  EXPECT_EQ(Evaluacion[ReyNegro - 8][Casilla("b8")], (Puntuacion{45, -22}));
  EXPECT_EQ(Evaluacion[DamaBlanca + 5][Casilla("h7")], (Puntuacion{847 + 52, 939 + 36}));
  // White's back rank is relative rank 8 for Black, so this reads TORRE_PST entry 56, {23, 17}.
  EXPECT_EQ(Evaluacion[TorreNegra - 8][Casilla("a1")], (Puntuacion{355 + 23, 526 + 17}));
  // No pawn can stand on its first or last relative rank, so entries 0 to 7 and 56 to 63 stay
  // zero.
  for (int f = 0; f < 8; f++) {
    EXPECT_EQ(PEON_PST[f], PuntosCero);
    EXPECT_EQ(PEON_PST[56 + f], PuntosCero);
  }
}

}  // namespace
