// The "eval" command's table: the groups add up to the total and the final score is
// Evaluar's, in process and through the engine.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "setup.h"
#include "support/engine_process.h"

namespace {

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
