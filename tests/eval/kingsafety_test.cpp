// King safety on small positions: shelter and storm of the pawns on the king's files, the
// attack gate and the danger sums, also from real attackers through the whole evaluation.
#include "reference_eval.h"
#include "setup.h"

namespace {

// --- King safety.

TEST(SeguridadRey, InitialPositionAddsNothing) {
  Colocar(kInicial);
  LimpiarPuntuacion(1);
  EvaluarPuntosPst();
  const Puntuacion blancas = Blancas.Puntos, negras = Negras.Puntos;
  EvaluarSeguridadRey(1);
  EvaluarSeguridadRey(0);
  EXPECT_EQ(Blancas.Puntos, blancas);
  EXPECT_EQ(Negras.Puntos, negras);
  for (int f = 0; f < 8; f++) {
    EXPECT_EQ(ProteccionPeonesReyShelter(f, 1), 1);
    EXPECT_EQ(ProteccionPeonesReyStorm(f, 1), 6);
    EXPECT_EQ(ProteccionPeonesReyShelter(f, 0), 1);
    EXPECT_EQ(ProteccionPeonesReyStorm(f, 0), 6);
  }
}

// The shelter step truncates the running middle-game total toward zero.
struct CasoAbrigo {
  const char *nombre;
  const char *fen;
  int color;
  Puntuacion antes, despues;
};
std::ostream &operator<<(std::ostream &os, const CasoAbrigo &c) { return os << c.nombre; }

class Abrigo : public ::testing::TestWithParam<CasoAbrigo> {};

TEST_P(Abrigo, PawnSumOnTheKingFiles) {
  const CasoAbrigo &c = GetParam();
  Colocar(c.fen);
  LimpiarPuntuacion(1);
  EvaluarPuntosPst();
  Bando(c.color).Puntos = c.antes;
  EvaluarSeguridadRey(c.color);
  EXPECT_EQ(Bando(c.color).Puntos, c.despues);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Abrigo,
    ::testing::Values(
        // g4 storm pawn (index 3): acc = -2; 100 -> 98 (98.4), -100 -> -101 (-101.6).
        CasoAbrigo{"StormPositive", "4k3/8/8/8/6p1/8/5PPP/6K1 w - - 0 1", 1, {100, 7}, {98, 5}},
        CasoAbrigo{"StormNegative", "4k3/8/8/8/6p1/8/5PPP/6K1 w - - 0 1", 1, {-100, 0},
                   {-101, -2}},
        // No own g-pawn, enemy g5 (index 4): -2 half-open, -1 storm; -12 / 5 = -2.
        CasoAbrigo{"HalfOpenG", "4k3/8/8/6p1/8/8/5P1P/6K1 w - - 0 1", 1, {0, 0}, {-2, -3}},
        // King on the h-file examines f, g, h: the storm pawn on f4 counts (index 3).
        CasoAbrigo{"EdgeFiles", "4k3/8/8/8/5p2/8/5PPP/7K w - - 0 1", 1, {0, 0}, {-1, -2}},
        // Two storm pawns on g: the nearer (g3, index 2, -3) counts, not g5 (index 4).
        CasoAbrigo{"NearestOfTwoStormPawns", "4k3/8/8/6p1/8/6p1/5PPP/6K1 w - - 0 1", 1, {0, 0}, {-2, -3}},
        // Black king g8, white pawn g5 (index 3 from black's side), f7 g7 h7 shelter.
        CasoAbrigo{"BlackKing", "6k1/5ppp/8/6P1/8/8/8/4K3 b - - 0 1", 0, {50, 0}, {48, -2}}),
    [](const ::testing::TestParamInfo<CasoAbrigo> &i) { return std::string(i.param.nombre); });

// Two pawns of one side on the king's file: shelter and storm give the one nearer the
// king's back rank, for either king.
TEST(SeguridadRey, NearestOfTwoPawnsOnTheFile) {
  const struct {
    const char *fen;
    int color, abrigo, tormenta;
  } casos[] = {
      {"4k3/8/6p1/6p1/6P1/8/5PPP/6K1 w - - 0 1", 1, 1, 4},   // own g2, g4; enemy g5, g6
      {"6k1/5ppp/8/6p1/6P1/6P1/8/4K3 b - - 0 1", 0, 1, 4},   // own g7, g5; enemy g4, g3
  };
  for (const auto &c : casos) {
    Colocar(c.fen);
    LimpiarPuntuacion(1);
    EvaluarPuntosPst();
    EXPECT_EQ(ProteccionPeonesReyShelter(6, c.color), c.abrigo) << c.fen;
    EXPECT_EQ(ProteccionPeonesReyStorm(6, c.color), c.tormenta) << c.fen;
  }
}

// Danger from the attack records: the fields are set by hand on a pawnless board with the
// given queens, then EvaluarSeguridadRey runs for the black king.
struct CasoPeligro {
  const char *nombre;
  const char *fen;
  int atacantes, ataques;
  Puntuacion peso;
  int jaqueCaballo;
  Puntuacion cambio;  // change of the black Puntos
};
std::ostream &operator<<(std::ostream &os, const CasoPeligro &c) { return os << c.nombre; }

class Peligro : public ::testing::TestWithParam<CasoPeligro> {};

TEST_P(Peligro, AttackGateAndDanger) {
  const CasoPeligro &c = GetParam();
  Colocar(c.fen);
  LimpiarPuntuacion(1);
  EvaluarPuntosPst();
  Negras.Puntos = PuntosCero;
  Negras.AtacantesRey = c.atacantes;
  Negras.AtaquesRey = c.ataques;
  Negras.PesoAtaqueRey = c.peso;
  Negras.JaqueCaballo = c.jaqueCaballo;
  Negras.JaqueAlfil = Negras.JaqueTorre = Negras.JaqueDama = 0;
  EvaluarSeguridadRey(0);
  EXPECT_EQ(Negras.Puntos, c.cambio);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Peligro,
    ::testing::Values(
        // Queen and knight, three attacks, black without a queen: 213^2/720 = 63, 119/20 = 5.
        CasoPeligro{"QueenKnight", "6k1/8/8/8/8/8/8/Q3K3 w - - 0 1", 2, 3, {78, 47}, 0, {-63, -5}},
        // Knight and rook, no queens: danger -18 and -138, no penalty.
        CasoPeligro{"KnightRookNoQueens", "6k1/8/8/8/8/8/8/4K3 w - - 0 1", 2, 3, {84, 49}, 0,
                    {0, 0}},
        // One attacker with a knight check: black with its own queen passes the gate
        // (250^2/720 = 86, 201/20 = 10) ...
        CasoPeligro{"GateOwnQueen", "3q2k1/8/8/8/8/8/8/Q3K3 w - - 0 1", 1, 2, {48, 41}, 1,
                    {-86, -10}},
        // ... and without one it does not, whatever the check.
        CasoPeligro{"GateNoQueen", "6k1/8/8/8/8/8/8/Q3K3 w - - 0 1", 1, 2, {48, 41}, 1, {0, 0}},
        // Two own queens: no attacker needed; danger 45 alone: 45^2/720 = 2, 24/20 = 1.
        CasoPeligro{"TwoOwnQueens", "2qq2k1/8/8/8/8/8/8/Q3K3 w - - 0 1", 0, 1, {0, 0}, 0,
                    {-2, -1}}),
    [](const ::testing::TestParamInfo<CasoPeligro> &i) { return std::string(i.param.nombre); });

}  // namespace

namespace {

// The two danger sums on real boards, through the whole evaluation: the records come
// from the piece terms and the penalty lands in the king-safety group of black.
TEST(SeguridadRey, DangerFromRealAttackers) {
  TipoDesglose d[2];
  TipoResumen r;
  // Queen h1 (h7, h8) and knight e5 (f7): three zone attacks, no check, black has no
  // queen, white has one: 213^2 / 720 = 63 and 119 / 20 = 5.
  Colocar("6k1/8/8/4N3/8/8/8/4K2Q w - - 0 1");
  EvaluarDesglose(d, &r);
  EXPECT_EQ(Negras.AtaquesRey, 3);
  EXPECT_EQ(Negras.AtacantesRey, 2);
  EXPECT_EQ(Negras.PesoAtaqueRey, (Puntuacion{78, 47}));
  EXPECT_EQ(d[0].Rey, (Puntuacion{-63, -5}));
  EXPECT_EQ(d[1].Rey, PuntosCero);
  // Rook h1 instead of the queen, no queen on the board: the danger stays negative.
  Colocar("6k1/8/8/4N3/8/8/8/4K2R w - - 0 1");
  EvaluarDesglose(d, &r);
  EXPECT_EQ(Negras.AtaquesRey, 3);
  EXPECT_EQ(Negras.AtacantesRey, 2);
  EXPECT_EQ(Negras.PesoAtaqueRey, (Puntuacion{84, 49}));
  EXPECT_EQ(d[0].Rey, PuntosCero);
}

}  // namespace
