// Pawn structure on small positions: what the engine's pawn code adds for the pawns of one
// colour, and nothing for the initial position.
#include "reference_eval.h"
#include "setup.h"

namespace {

// --- Pawn structure: what the engine's pawn code adds for the pawns of one colour, each
// pawn's share worked out by hand in the comment.

struct CasoPeon {
  const char *nombre;
  const char *fen;
  int color;
  Puntuacion esperado;
};
std::ostream &operator<<(std::ostream &os, const CasoPeon &c) { return os << c.nombre; }

class Peones : public ::testing::TestWithParam<CasoPeon> {};

// EvaluarPeonesMapas on the position's pawn maps alone, from cleared records: the colour's
// Puntos are then its pawn terms. (The plain term of each pawn is the oracle of the random
// comparisons in evaluate_oracle_test.cpp.)
TEST_P(Peones, TermsOfTheColoursPawns) {
  const CasoPeon &c = GetParam();
  Colocar(c.fen);
  LimpiarPuntuacion(1);
  MapaPeones[1] = TableroGlobal.Mapas[PeonBlanco];
  MapaPeones[0] = TableroGlobal.Mapas[PeonNegro];
  Puntuacion material[2];
  EvaluarPeonesMapas(material);
  EXPECT_EQ(Bando(c.color).Puntos, c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Peones,
    ::testing::Values(
        // Passed (q = 3) and isolated.
        CasoPeon{"LoneE4", "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 1, {-30, 10}},
        // c2, rear of a doubled pair: doubled and isolated, not passed (-16, -52); c3, the
        // front: isolated and passed with q = 2 (-33, -4).
        CasoPeon{"DoubledC2C3", "4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1", 1, {-16 - 33, -52 - 4}},
        // d3 backward: the e4 neighbour has advanced, nothing defends d3, e5 stops passage
        // (-21, -14); e4 defended by d3 and blocked: nothing.
        CasoPeon{"BackwardD3DefendedE4", "4k3/8/8/4p3/4P3/3P4/8/4K3 w - - 0 1", 1, {-21, -14}},
        // Black pawn one step from promotion (q = 6): passed and isolated.
        CasoPeon{"BlackB2", "4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", 0, {58 - 5, 90 - 13}},
        // Passed test looks only ahead: an enemy pawn level with it does not count.
        CasoPeon{"EnemyLevel", "4k3/8/8/8/3pP3/8/8/4K3 w - - 0 1", 1, {-30, 10}},
        // Edge files look at one neighbour only: the h4 pawn is no neighbour of a2 (passed
        // q = 1 and isolated), nor the a2 pawn of h2 (the same on the h-file).
        CasoPeon{"AFile", "4k3/8/8/8/7p/8/P7/4K3 w - - 0 1", 1, {-1 + 4, -5 + 4}},
        CasoPeon{"AFileAndHFile", "4k3/8/8/8/8/8/P6P/4K3 w - - 0 1", 1, {-1 + 4 - 20 + 4, -5 + 4 - 6 + 4}},
        // Own, enemy, own on the e-file: the enemy pawn ends the walk, so e2 is not doubled,
        // only isolated (-22, -22); e4 is isolated and passed with q = 3, as LoneE4.
        CasoPeon{"OwnEnemyOwnNotDoubled", "4k3/8/8/8/4P3/4p3/4P3/4K3 w - - 0 1", 1, {-22 - 30, -22 + 10}},
        // Black backward pawn: d6 with the e5 neighbour advanced, white e4 ahead on e
        // (-21, -14); e5 defended by d6 and blocked: nothing.
        CasoPeon{"BlackBackwardD6", "4k3/8/3p4/4p3/4P3/8/8/4K3 b - - 0 1", 0, {-21, -14}}),
    [](const ::testing::TestParamInfo<CasoPeon> &i) { return std::string(i.param.nombre); });

TEST(PeonesInicial, NoPawnTermApplies) {
  Colocar(kInicial);
  plana::EvaluacionPlana plana;
  for (int s = 8; s < 16; s++) EXPECT_EQ(plana.TerminoPeon(s, 0).puntos, PuntosCero) << s;
  for (int s = 48; s < 56; s++) EXPECT_EQ(plana.TerminoPeon(s, 1).puntos, PuntosCero) << s;
  // The engine's scan agrees: its pawn terms add nothing to the material and squares.
  LimpiarPuntuacion(1);
  Puntuacion material[2];
  MapaPeones[1] = TableroGlobal.Mapas[PeonBlanco];
  MapaPeones[0] = TableroGlobal.Mapas[PeonNegro];
  EvaluarPeonesMapas(material);
  EXPECT_EQ(Blancas.Puntos, PuntosCero);
  EXPECT_EQ(Negras.Puntos, PuntosCero);
  EXPECT_EQ(Blancas.PeonesFlancoDama + Blancas.PeonesFlancoRey, 8);
}

}  // namespace
