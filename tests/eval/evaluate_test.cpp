// The evaluation driver: tempo, material draws, phase, complexity, taper, more than
// eight rooks.
#include <cstdio>
#include <sstream>
#include <vector>

#include "setup.h"
#include "support/engine_process.h"

namespace {

TEST(Evaluar, InitialPositionScoresTempoForEitherSide) {
  Colocar(kInicial);
  EXPECT_EQ(Evaluar(), 20);
  EXPECT_EQ(TableroGlobal.Fase, 24);
  Colocar("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_EQ(Evaluar(), 20);
}

TEST(Evaluar, LeavesCountsAsTheBoardKeepsThem) {
  Colocar("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 1");
  const TipoBando blancas = Blancas, negras = Negras;
  Evaluar();
  const int v = Evaluar();  // a second call starts from scratch: same value
  EXPECT_EQ(Evaluar(), v);
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(Blancas.Cuenta[i], blancas.Cuenta[i]);
    EXPECT_EQ(Negras.Cuenta[i], negras.Cuenta[i]);
  }
}

// --- Material draw rule.

struct CasoMaterial {
  const char *nombre;
  const char *fen;
  int tablas;
  int fase;
};
std::ostream &operator<<(std::ostream &os, const CasoMaterial &c) { return os << c.nombre; }

class Material : public ::testing::TestWithParam<CasoMaterial> {};

TEST_P(Material, DrawRuleAndPhase) {
  const CasoMaterial &c = GetParam();
  for (const char *turno : {" w - - 0 1", " b - - 0 1"}) {
    Colocar(std::string(c.fen) + turno);
    EXPECT_EQ(EvaluarTablas(), c.tablas);
    LimpiarPuntuacion(0);
    const int v = Evaluar();
    EXPECT_EQ(TableroGlobal.Fase, c.fase);
    if (c.tablas) {
      EXPECT_EQ(v, 0) << "a drawn ending scores 0, without tempo";
    } else {
      // The full evaluation ran: the scan filled the cleared working fields again.
      EXPECT_FALSE(Blancas.Puntos == PuntosCero);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Material,
    ::testing::Values(CasoMaterial{"BareKings", "4k3/8/8/8/8/8/8/4K3", 1, 0},
                      CasoMaterial{"BishopVsKnight", "4k3/8/2n5/8/8/8/8/2B1K3", 1, 2},
                      CasoMaterial{"BishopVsBishop", "4kb2/8/8/8/8/8/8/2B1K3", 1, 2},
                      CasoMaterial{"LoneKnight", "4k3/8/8/8/8/8/8/1N2K3", 1, 1},
                      CasoMaterial{"TwoKnights", "4k3/8/8/8/8/8/8/1N2K1N1", 0, 2},
                      CasoMaterial{"TwoBishops", "4k3/8/8/8/8/8/8/2B1KB2", 0, 2},
                      CasoMaterial{"LonePawn", "4k3/8/8/8/8/8/4P3/4K3", 0, 0},
                      CasoMaterial{"LoneRook", "4k3/8/8/8/8/8/8/R3K3", 0, 2},
                      CasoMaterial{"LoneQueen", "4k3/8/8/8/8/8/8/3QK3", 0, 4}),
    [](const ::testing::TestParamInfo<CasoMaterial> &i) { return std::string(i.param.nombre); });

TEST(Evaluar, PhaseAboveTwentyFourScoresTheMiddleGameDifference) {
  // Three white queens and every other piece: phase sum 32, Fase 24.
  for (int turno = 1; turno >= 0; turno--) {
    Colocar(std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPQQPPP/RNBQKBNR ") +
            (turno ? "w" : "b") + " KQkq - 0 1");
    const int v = Evaluar();
    EXPECT_EQ(TableroGlobal.Fase, 24);
    const int medio = Blancas.Puntos.Medio - Negras.Puntos.Medio;
    EXPECT_EQ(v, (turno ? medio : -medio) + 20);
  }
}

// --- Complexity correction of the end-game difference.

struct CasoComplejidad {
  const char *nombre;
  const char *fen;
  int final, esperado;
};
std::ostream &operator<<(std::ostream &os, const CasoComplejidad &c) { return os << c.nombre; }

class Complejidad : public ::testing::TestWithParam<CasoComplejidad> {};

TEST_P(Complejidad, EndGameValueMovesTowardOrAwayFromZero) {
  const CasoComplejidad &c = GetParam();
  Colocar(c.fen);
  LimpiarPuntuacion(1);
  EvaluarPuntosPst();
  Puntuacion p = {77, c.final};
  EvaluarComplejidad(&p);
  EXPECT_EQ(p.Medio, 77);
  EXPECT_EQ(p.Final, c.esperado);
}

// Two pawns on e..h and a knight: c = 2 * 8 - 157 = -141.
const char *kDosPeones = "4k3/8/8/8/8/8/4PP2/3NK3 w - - 0 1";
// Start position: 82 + 16 * 8 - 157 = 53. Pawn ending on both flanks: 82 + 16 + 74 - 157 = 15.
const char *kFinalPeones = "4k3/p7/8/8/8/8/7P/4K3 w - - 0 1";

INSTANTIATE_TEST_SUITE_P(
    Casos, Complejidad,
    ::testing::Values(CasoComplejidad{"ClampedToZero", kDosPeones, 30, 0},
                      CasoComplejidad{"PulledTowardZero", kDosPeones, -500, -359},
                      CasoComplejidad{"ZeroStaysZero", kDosPeones, 0, 0},
                      CasoComplejidad{"PositiveReduced", kDosPeones, 200, 59},
                      CasoComplejidad{"ComplexPushedAway", kInicial, 100, 153},
                      CasoComplejidad{"ComplexPushedAwayNegative", kInicial, -100, -153},
                      CasoComplejidad{"PawnEnding", kFinalPeones, -40, -55}),
    [](const ::testing::TestParamInfo<CasoComplejidad> &i) { return std::string(i.param.nombre); });

// --- Taper.

struct CasoTaper {
  int fase;
  Puntuacion par;
  int esperado;
};
std::ostream &operator<<(std::ostream &os, const CasoTaper &c) {
  return os << "Fase " << c.fase << " " << c.par;
}

class Taper : public ::testing::TestWithParam<CasoTaper> {};

TEST_P(Taper, TruncatesTowardZero) {
  const CasoTaper &c = GetParam();
  TableroGlobal.Fase = c.fase;
  EXPECT_EQ(Interpolar(c.par), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, Taper,
                         ::testing::Values(CasoTaper{23, {0, -13}, 0},     // -13/24
                                           CasoTaper{23, {0, 13}, 0},
                                           CasoTaper{0, {0, -47}, -47},
                                           CasoTaper{12, {-25, 0}, -12},  // -12.5
                                           CasoTaper{12, {100, 200}, 150},
                                           CasoTaper{24, {-31, 999}, -31},
                                           CasoTaper{1, {-100, -100}, -100},
                                           CasoTaper{6, {-50, 40}, 17}));  // (-300 + 720) / 24

// --- More than eight rooks: every rook is scored.

TEST(Evaluar, TenRooksAreAllScored) {
  // The last two white rooks in scan order (h4, g3) are the only pieces near the black
  // king on h1; they must still be scored.
  Colocar("RRRR4/RRRR4/8/8/7R/6R1/8/4K2k w - - 0 1");
  const int v = Evaluar();
  EXPECT_EQ(Blancas.Torres, 10);
  EXPECT_EQ(Negras.AtacantesRey, 2);
  EXPECT_EQ(Negras.AtaquesRey, 4);  // g2, g1 from g3; h2 and the king square from h4
  EXPECT_EQ(Negras.JaqueTorre, 1);
  // The colour mirror (whose scan meets the rooks in the other order) scores the same.
  Colocar("4k2K/8/6r1/7r/8/8/rrrr4/rrrr4 b - - 0 1");
  EXPECT_EQ(Evaluar(), v);
}

}  // namespace
