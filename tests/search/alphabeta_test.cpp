// The Syzygy probe of the search node, with the real 3- and 4-man tables: a node below the
// root takes the table's result when its bound decides the window, stores it and counts it.
#include <gtest/gtest.h>

#include "core_position.h"
#include "tablebases/tablebases.h"

namespace {

class NodoSyzygy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Salir = 0;
    EntradaPausada = 1;  // the searches read no input
    Iniciar_AlphaBeta();
    Inicializar_See();
    CrearTransposicion(2);
    TablaDeFinales.SyzygyCargada = Cargar_syzygy_dll();
    CargarSyzygy(SYZYGY_TABLAS);
  }
  void SetUp() override { ASSERT_EQ(OpcionesSyzygy.Hombres, 4) << "tables not loaded"; }
  // Searches the FEN as a node one ply below a root, at the given remaining depth.
  static int Nodo(const std::string &fen, int alpha, int beta, int profundidad = 3) {
    PonerPosicion(fen);
    LimpiarTransposicion();
    ReiniciarHilo();
    TipoJuego.ProfundidadMaxima = 32;
    TableroGlobal.Ply = 1;
    const int s = AlphaBeta(profundidad, alpha, beta, Jaque(TableroGlobal.Turno), 0);
    TableroGlobal.Ply = 0;
    return s;
  }
  // The table entry of the FEN's position after the search, read at ply 1.
  static bool Entrada(int *puntos, int *cota, int *profundidad) {
    TableroGlobal.Ply = 1;
    int estatica = 0, jugada = 0, flag = 0;
    const int hit = RecuperarPosicion(puntos, &estatica, &jugada, &flag);
    if (hit) ConvertirValorTT(puntos);
    TableroGlobal.Ply = 0;
    *cota = CotaFlag(flag);
    *profundidad = ProfundidadFlag(flag);
    return hit;
  }
};

const std::string KRK = "8/8/8/4k3/8/8/8/R3K3 w - - 0 1";    // won for the side to move
const std::string KRKB = "8/8/8/4k3/8/2b5/8/R3K3 w - - 0 1";  // drawn

TEST_F(NodoSyzygy, ATableResultThatDecidesTheWindowEndsTheNodeAndIsStored) {
  struct Caso {
    std::string fen;
    int alpha, beta, puntos, cota;
  };
  const Caso casos[] = {
      {KRK, -100, 100, 29999, COTA_INFERIOR},
      {"8/8/8/4k3/8/8/8/R3K3 b - - 0 1", -100, 100, -29999, COTA_SUPERIOR},
      {KRKB, -100, 100, 1, COTA_EXACTA},   // Nodos is 1 at the probe: draw score +1
      {KRKB, 500, 501, 1, COTA_EXACTA},    // a draw is exact: it ends any window
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(Nodo(c.fen, c.alpha, c.beta), c.puntos) << c.fen;
    EXPECT_EQ(TipoJuego.Nodos, 1u) << "nothing searched below the probe: " << c.fen;
    EXPECT_EQ(AciertosTablas, 1u) << c.fen;
    int puntos = 0, cota = 0, profundidad = 0;
    ASSERT_TRUE(Entrada(&puntos, &cota, &profundidad)) << c.fen;
    EXPECT_EQ(puntos, c.puntos) << c.fen;
    EXPECT_EQ(cota, c.cota) << c.fen;
    EXPECT_EQ(profundidad, 3 + 6) << c.fen;
  }
}

// A win below beta does not end the node (the search may still find a mate), and a node
// whose half-move clock is not 0 is not probed.
TEST_F(NodoSyzygy, ATableResultThatDoesNotDecideTheWindowLeavesTheSearchToIt) {
  const int s = Nodo("k7/8/1K6/8/8/8/8/7R w - - 0 1", -100, VALOR_MATE);
  EXPECT_EQ(s, VALOR_MATE - 2) << "the mate one move ahead";
  EXPECT_GT(TipoJuego.Nodos, 1u);
  // At depth 1 the children are quiescence nodes, which never probe.
  EXPECT_EQ(Nodo(KRKB, -100, 100, 1), 1);
  EXPECT_EQ(AciertosTablas, 1u);
  const int r = Nodo("8/8/8/4k3/8/2b5/8/R3K3 w - - 3 1", -100, 100, 1);
  EXPECT_EQ(AciertosTablas, 0u);
  EXPECT_GT(TipoJuego.Nodos, 1u);
  int puntos = 0, cota = 0, profundidad = 0;
  ASSERT_TRUE(Entrada(&puntos, &cota, &profundidad));
  EXPECT_EQ(puntos, r);
  EXPECT_EQ(profundidad, 1) << "the node's own result, not a table result";
}

}  // namespace
