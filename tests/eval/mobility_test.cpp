// Mobility and rook placement on small positions: what the engine's terms add after the
// scan for a colour's pieces, and the king-zone records the white pieces leave in the
// black side record; the terms run alone against the plain ones over random placements.
#include <random>

#include "reference_eval.h"
#include "setup.h"
#include "support/random_positions.h"

namespace {

// --- Mobility and rook placement: what one term adds after the scan.

enum Pieza { PIEZAS, TORRES };

struct CasoMovilidad {
  const char *nombre;
  const char *fen;
  Pieza pieza;  // PIEZAS: every knight, bishop and queen of the colour; TORRES: every rook
  int color;
  Puntuacion esperado;
};
std::ostream &operator<<(std::ostream &os, const CasoMovilidad &c) { return os << c.nombre; }

class Movilidad : public ::testing::TestWithParam<CasoMovilidad> {};

// The engine's own term, run once more after the scan: what it adds to the colour's Puntos.
// (The plain term of each piece is the oracle of the random comparisons in
// evaluate_oracle_test.cpp.)
TEST_P(Movilidad, TermOfTheColoursPieces) {
  const CasoMovilidad &c = GetParam();
  Colocar(c.fen);
  LimpiarPuntuacion(1);
  EvaluarPuntosPst();
  const Puntuacion antes = Bando(c.color).Puntos;
  if (c.pieza == TORRES) {
    EvaluarTorre(c.color);
  } else {
    EvaluarPiezasMapa(c.color);
  }
  EXPECT_EQ(Menos(Bando(c.color).Puntos, antes), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Movilidad,
    ::testing::Values(
        // Initial position: knights 3 squares each (the wrapped jumps fail the colour test)
        // (16, 11), bishops 2 (-2, -19), queen 4, not e1 (-6, -28); rooks 2 each (a1 to h2
        // wraps) with no file bonus.
        CasoMovilidad{"PiecesWhite", kInicial, PIEZAS, 1, {2 * 16 - 2 * 2 - 6, 2 * 11 - 2 * 19 - 28}},
        CasoMovilidad{"PiecesBlack", kInicial, PIEZAS, 0, {2 * 16 - 2 * 2 - 6, 2 * 11 - 2 * 19 - 28}},
        CasoMovilidad{"RooksWhite", kInicial, TORRES, 1, {-10, -16}},
        CasoMovilidad{"RooksBlack", kInicial, TORRES, 0, {-10, -16}},
        // Rook on the seventh with the king on the eighth, open file: 14 squares.
        CasoMovilidad{"RookSeventhOpen", "7k/3R4/8/8/8/8/8/4K3 w - - 0 1", TORRES, 1,
                      {20 + 18 + 34, 37 + 0 + 8}},
        // King on the sixth: no seventh-rank bonus; the ray stops at the king (9 squares).
        CasoMovilidad{"RookSeventhKingSixth", "8/3R4/3k4/8/8/8/8/4K3 w - - 0 1", TORRES, 1,
                      {1 + 34, 42 + 8}},
        // Enemy pawn on the file: half-open; 10 squares.
        CasoMovilidad{"RookHalfOpen", "7k/3R4/8/3p4/8/8/8/4K3 w - - 0 1", TORRES, 1,
                      {4 + 18 + 10, 43 + 0 + 9}},
        // Black rook on its seventh (rank 2) with the white king on rank 1; own pawn on
        // the file: no file bonus. Squares: a2..c2, e2..h2, d1, d3..d7 (own pawn) = 13.
        CasoMovilidad{"BlackRookSecondRank", "4k3/3p4/8/8/8/8/3r4/6K1 b - - 0 1", TORRES,
                      0, {14 + 18, 47}},
        // Corner knight: two jumps, the rest wrap or leave the board.
        CasoMovilidad{"KnightH8", "7N/8/8/8/8/8/8/k3K3 w - - 0 1", PIEZAS, 1, {12, 4}},
        // Bishop on an empty board from a1: one diagonal of 7 squares, h8 side included.
        CasoMovilidad{"BishopA1", "7k/8/8/8/8/8/8/B3K3 w - - 0 1", PIEZAS, 1, {22, 33}},
        // Queen on an empty board from d4: 27 squares.
        CasoMovilidad{"QueenD4", "k7/8/8/8/3Q4/8/8/7K w - - 0 1", PIEZAS, 1, {34, 26}},
        // Knight, bishop and queen together, each its own count: the b2 knight 4 jumps
        // (a4, c4, d3, d1) (17, 16); the c3 bishop 6 (b4, a5, d2, e1 and the own knight and
        // queen) (17, 29); the d4 queen 25, its c3 diagonal ending on the bishop (41, -4).
        CasoMovilidad{"KnightBishopQueen", "k7/8/8/8/3Q4/2B5/1N6/7K w - - 0 1", PIEZAS, 1,
                      {17 + 17 + 41, 16 + 29 - 4}}),
    [](const ::testing::TestParamInfo<CasoMovilidad> &i) { return std::string(i.param.nombre); });

// --- King-zone records left in the black side record by the white pieces after the scan.

struct CasoZona {
  const char *nombre;
  const char *fen;
  int ataques, atacantes;
  Puntuacion peso;
  int jaqueCaballo, jaqueAlfil, jaqueTorre, jaqueDama;
};
std::ostream &operator<<(std::ostream &os, const CasoZona &c) { return os << c.nombre; }

class ZonaRey : public ::testing::TestWithParam<CasoZona> {};

TEST_P(ZonaRey, RecordsOfTheAttackedKing) {
  const CasoZona &c = GetParam();
  Colocar(c.fen);
  LimpiarPuntuacion(1);
  EvaluarPuntosPst();
  EXPECT_EQ(Negras.AtaquesRey, c.ataques);
  EXPECT_EQ(Negras.AtacantesRey, c.atacantes);
  EXPECT_EQ(Negras.PesoAtaqueRey, c.peso);
  EXPECT_EQ(Negras.JaqueCaballo, c.jaqueCaballo);
  EXPECT_EQ(Negras.JaqueAlfil, c.jaqueAlfil);
  EXPECT_EQ(Negras.JaqueTorre, c.jaqueTorre);
  EXPECT_EQ(Negras.JaqueDama, c.jaqueDama);
  // Nothing black attacks the white king here.
  EXPECT_EQ(Blancas.AtaquesRey, 0);
  EXPECT_EQ(Blancas.AtacantesRey, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ZonaRey,
    ::testing::Values(
        // Knight e5 reaches f7 in the zone of g8.
        CasoZona{"KnightE5", "6k1/8/8/4N3/8/8/8/4K3 w - - 0 1", 1, 1, {48, 41}, 0, 0, 0, 0},
        // Knight f6 reaches g8 itself and h7: counted once as an attacker.
        CasoZona{"KnightF6", "6k1/8/5N2/8/8/8/8/4K3 w - - 0 1", 2, 1, {48, 41}, 1, 0, 0, 0},
        // Bishop f7 touches the king square only: a check, no attacker.
        CasoZona{"BishopF7", "6k1/5B2/8/8/8/8/8/4K3 w - - 0 1", 1, 0, {0, 0}, 0, 1, 0, 0},
        // Rook e7 along the seventh: f7, g7, h7 in the zone; no check.
        CasoZona{"RookE7", "6k1/4R3/8/8/8/8/8/4K3 w - - 0 1", 3, 1, {36, 8}, 0, 0, 0, 0},
        // Queen g5 up the g-file: g6 (distance 2), g7 (zone), g8 (king): check and attacker;
        // its diagonals reach h6 and f6 (distance 2), so 2 attacks.
        CasoZona{"QueenG5", "6k1/8/8/6Q1/8/8/8/4K3 w - - 0 1", 2, 1, {30, 6}, 0, 0, 0, 1},
        // Two knights checking: the check is a flag, the attackers count two.
        CasoZona{"TwoKnightsCheck", "6k1/8/5N1N/8/8/8/8/4K3 w - - 0 1", 4, 2, {96, 82}, 1, 0, 0,
                 0}),
    [](const ::testing::TestParamInfo<CasoZona> &i) { return std::string(i.param.nombre); });

}  // namespace

namespace {

// --- The terms run alone, against the plain term of each piece.

// Over random placements, EvaluarPiezasMapa and EvaluarTorre run once more after the scan
// add, per colour, the plain terms of its knights, bishops and queens (or of its rooks)
// to its Puntos, and their king-zone records to the enemy's.
TEST(TerminosSueltos, AddThePlainTermsOfTheColoursPiecesOverRandomPlacements) {
  CargarEvaluacion();
  std::mt19937 rng(2612);
  plana::EvaluacionPlana ref;
  int fallos = 0;
  for (int i = 0; i < 4000; i++) {
    const std::string fen = ColocacionAzar(rng);
    for (const Pieza pieza : {PIEZAS, TORRES}) {
      for (int color = 1; color >= 0; color--) {
        Puntuacion esperado = PuntosCero, peso = PuntosCero;
        int ataques = 0, atacantes = 0, jaques[4] = {0, 0, 0, 0};
        for (int s = 0; s < 64; s++) {
          const int c = TableroGlobal.Casillas[s];
          const int tipo = color ? c : c - 7;  // 2 knight .. 5 queen of the colour
          if (c == Vacia || tipo < 2 || tipo > 5 || (tipo == 4) != (pieza == TORRES)) continue;
          const Puntuacion termino = ref.TerminoPieza(s);
          SUMA(&esperado, &termino);
          const plana::Lado &z = ref.Zona(1 - color);
          ataques += z.ataquesRey;
          atacantes += z.atacantesRey;
          SUMA(&peso, &z.pesoAtaqueRey);
          const int banderas[4] = {z.jaqueCaballo, z.jaqueAlfil, z.jaqueTorre, z.jaqueDama};
          for (int k = 0; k < 4; k++) jaques[k] |= banderas[k];
        }
        LimpiarPuntuacion(1);
        EvaluarPuntosPst();
        TipoBando &propio = Bando(color), &enemigo = Bando(1 - color);
        const Puntuacion antes = propio.Puntos, pesoAntes = enemigo.PesoAtaqueRey;
        const int ataquesAntes = enemigo.AtaquesRey, atacantesAntes = enemigo.AtacantesRey;
        const int jaquesAntes[4] = {enemigo.JaqueCaballo, enemigo.JaqueAlfil, enemigo.JaqueTorre,
                                    enemigo.JaqueDama};
        if (pieza == TORRES) EvaluarTorre(color);
        else EvaluarPiezasMapa(color);
        const int jaquesDespues[4] = {enemigo.JaqueCaballo, enemigo.JaqueAlfil, enemigo.JaqueTorre,
                                      enemigo.JaqueDama};
        bool banderas = true;
        for (int k = 0; k < 4; k++) banderas = banderas && jaquesDespues[k] == (jaquesAntes[k] | jaques[k]);
        const bool bien = Menos(propio.Puntos, antes) == esperado && Menos(enemigo.PesoAtaqueRey, pesoAntes) == peso &&
                          enemigo.AtaquesRey - ataquesAntes == ataques &&
                          enemigo.AtacantesRey - atacantesAntes == atacantes && banderas;
        if (!bien && fallos++ < 5)
          ADD_FAILURE() << fen << (pieza == TORRES ? " rooks" : " pieces") << " of colour " << color << ": Puntos "
                        << Menos(propio.Puntos, antes) << " for " << esperado << ", enemy AtaquesRey "
                        << enemigo.AtaquesRey - ataquesAntes << " for " << ataques << ", AtacantesRey "
                        << enemigo.AtacantesRey - atacantesAntes << " for " << atacantes << ", PesoAtaqueRey "
                        << Menos(enemigo.PesoAtaqueRey, pesoAntes) << " for " << peso
                        << (banderas ? "" : ", check flags differ");
      }
    }
  }
  EXPECT_EQ(fallos, 0);
}

}  // namespace
