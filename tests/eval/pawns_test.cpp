// Pawn structure on small positions: what EvaluarPeones adds for one pawn, and nothing
// for the initial position.
#include "reference_eval.h"
#include "setup.h"

namespace {

const char *kInicial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// --- Pawn structure: what EvaluarPeones adds for one pawn.

struct CasoPeon {
  const char *nombre;
  const char *fen;
  const char *casilla;
  int color;
  Puntuacion esperado;
};
std::ostream &operator<<(std::ostream &os, const CasoPeon &c) { return os << c.nombre; }

class Peones : public ::testing::TestWithParam<CasoPeon> {};

// The plain pawn term, which the evaluation's own pawn code must match on every board
// (evaluate_oracle_test.cpp).
TEST_P(Peones, TermOfOnePawn) {
  const CasoPeon &c = GetParam();
  Colocar(c.fen);
  EXPECT_EQ(plana::EvaluacionPlana().TerminoPeon(Casilla(c.casilla), c.color).puntos, c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Peones,
    ::testing::Values(
        // Passed (q = 3) and isolated.
        CasoPeon{"LoneE4", "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", "e4", 1, {-30, 10}},
        // Rear of a doubled pair: doubled and isolated, not passed.
        CasoPeon{"DoubledC2", "4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1", "c2", 1, {-16, -52}},
        // Front of the pair: isolated and passed with q = 2.
        CasoPeon{"FrontC3", "4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1", "c3", 1, {-33, -4}},
        // Backward: the e4 neighbour has advanced, nothing defends d3, e5 stops passage.
        CasoPeon{"BackwardD3", "4k3/8/8/4p3/4P3/3P4/8/4K3 w - - 0 1", "d3", 1, {-21, -14}},
        // Defended by d3 and blocked: nothing.
        CasoPeon{"DefendedE4", "4k3/8/8/4p3/4P3/3P4/8/4K3 w - - 0 1", "e4", 1, {0, 0}},
        // Black pawn one step from promotion (q = 6): passed and isolated.
        CasoPeon{"BlackB2", "4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", "b2", 0, {58 - 5, 90 - 13}},
        // Passed test looks only ahead: an enemy pawn level with it does not count.
        CasoPeon{"EnemyLevel", "4k3/8/8/8/3pP3/8/8/4K3 w - - 0 1", "e4", 1, {-30, 10}},
        // Edge files look at one neighbour only: the h4 pawn is no neighbour of a2
        // (a2 passed q = 1 and isolated), nor the a2 pawn of h2.
        CasoPeon{"AFile", "4k3/8/8/8/7p/8/P7/4K3 w - - 0 1", "a2", 1, {-1 + 4, -5 + 4}},
        CasoPeon{"HFile", "4k3/8/8/8/8/8/P6P/4K3 w - - 0 1", "h2", 1, {-20 + 4, -6 + 4}},
        // Own, enemy, own on the e-file: the enemy pawn ends the walk, so e2 is not
        // doubled, only isolated.
        CasoPeon{"OwnEnemyOwnNotDoubled", "4k3/8/8/8/4P3/4p3/4P3/4K3 w - - 0 1", "e2", 1, {-22, -22}},
        // Black backward pawn: d6 with the e5 neighbour advanced, white e4 ahead on e.
        CasoPeon{"BlackBackwardD6", "4k3/8/3p4/4p3/4P3/8/8/4K3 b - - 0 1", "d6", 0, {-21, -14}}),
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
