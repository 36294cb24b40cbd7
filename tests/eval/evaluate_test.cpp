// The evaluation driver: tempo, material draws, phase, complexity, taper, more than
// eight rooks, and the "eval" command's table (in process and through the engine).
#include <cstdio>
#include <sstream>
#include <vector>

#include "setup.h"
#include "support/engine_process.h"

namespace {

const char *kInicial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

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

// --- The "eval" command.

// Runs ImprimirEvaluacion and returns its lines.
std::vector<std::string> Imprimir() {
  ::testing::internal::CaptureStdout();
  ImprimirEvaluacion();
  std::istringstream texto(::testing::internal::GetCapturedStdout());
  std::vector<std::string> lineas;
  for (std::string l; std::getline(texto, l);) lineas.push_back(l);
  return lineas;
}

// The six numbers of a table row, after its 22-character label.
std::vector<int> Numeros(const std::string &linea) {
  std::vector<int> v(6);
  EXPECT_EQ(std::sscanf(linea.c_str() + 22, "%d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3],
                        &v[4], &v[5]),
            6)
      << linea;
  return v;
}

// The integer after the label, or a large sentinel when no line starts with it.
int Valor(const std::vector<std::string> &lineas, const std::string &etiqueta) {
  for (const std::string &l : lineas)
    if (l.compare(0, etiqueta.size(), etiqueta) == 0) return std::atoi(l.c_str() + etiqueta.size());
  ADD_FAILURE() << "no line " << etiqueta;
  return 99999;
}

const char *kPosicionesTabla[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "r1b2rk1/1p1nbppp/pq1p4/3B4/P2NP3/2N1p3/1PP3PP/R2Q1R1K b - - 0 1",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1",
    "4k3/8/2n5/8/8/8/8/2B1K3 w - - 0 1",
};

TEST(ImprimirEvaluacion, GroupsAddUpAndFinalScoreIsEvaluar) {
  for (const char *fen : kPosicionesTabla) {
    SCOPED_TRACE(fen);
    Colocar(fen);
    const int esperado = Evaluar();
    const Puntuacion blancas = Blancas.Puntos, negras = Negras.Puntos;
    const int fase = TableroGlobal.Fase;
    Colocar(fen);
    const std::vector<std::string> lineas = Imprimir();
    ASSERT_GE(lineas.size(), 11u);
    std::vector<int> suma(6, 0), total;
    int filas = 0;
    for (const std::string &l : lineas) {
      if (l.compare(0, 5, "Total") == 0) {
        total = Numeros(l);
      } else {
        for (const char *grupo : {"Material and squares", "Pawns ", "Mobility and placement",
                                  "King safety", "Bishop pair"}) {
          if (l.compare(0, std::strlen(grupo), grupo) != 0) continue;
          std::vector<int> n = Numeros(l);
          for (int i = 0; i < 6; i++) suma[i] += n[i];
          filas++;
        }
      }
    }
    EXPECT_EQ(filas, 5);
    EXPECT_EQ(suma, total);
    if (!EvaluarTablas()) {
      // A drawn ending is not scanned by Evaluar, so its working fields are not comparable.
      EXPECT_EQ(total, (std::vector<int>{blancas.Medio, blancas.Final, negras.Medio,
                                         negras.Final, blancas.Medio - negras.Medio,
                                         blancas.Final - negras.Final}));
    }
    EXPECT_EQ(Valor(lineas, "Phase: "), fase);
    EXPECT_EQ(Valor(lineas, "Final score (side to move): "), esperado);
    EXPECT_EQ(Valor(lineas, "Final score (white's view): "),
              TableroGlobal.Turno ? esperado : -esperado);
  }
}

TEST(ImprimirEvaluacion, EngineAnswersTheCommandWithTheSameScore) {
  const char *fen = kPosicionesTabla[2];
  Colocar(fen);
  const int esperado = Evaluar();
  EngineProcess engine;
  engine.Send(std::string("position fen ") + fen);
  engine.Send("eval");
  std::vector<std::string> lineas = engine.ReadUntil("Final score (side to move): ");
  ASSERT_FALSE(lineas.empty()) << "no final score line";
  EXPECT_EQ(std::atoi(lineas.back().c_str() + 28), esperado);
  engine.Send("quit");
  EXPECT_EQ(engine.Wait(), 0);
}

}  // namespace
