// The rules of the search node: the Syzygy probe with the real 3- and 4-man tables (a node
// below the root takes the table's result when its bound decides the window, stores it and
// counts it), the PV-node exemption from reverse futility and the null move, the late-move
// reduction's reading of its table, the futility limit, the killers' quiet-only rule, and
// the check test after an en-passant capture.
#include <gtest/gtest.h>

#include <cstring>

#include "core_position.h"
#include "support/plain_attacks.h"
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

namespace {

// Searches with no clock and no input read: the searches below look at the tables the
// search leaves, so they call AlphaBeta directly, without the driver's reset after it.
class NodoBusqueda : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Salir = 0;
    EntradaPausada = 1;
    Iniciar_AlphaBeta();
    Inicializar_See();
    CrearTransposicion(2);
  }
  static void TearDownTestSuite() { EntradaPausada = 0; }
  // Fresh table and tables of this thread, every limit off.
  static void Preparar(const std::string &fen) {
    PonerPosicion(fen);
    LimpiarTransposicion();
    ReiniciarHilo();
    TipoJuego.ModoTiempo = 0;
    TipoJuego.ProfundidadMaxima = 32;
    TipoJuego.Profundidad = 1;
    TipoJuego.HoraInicio = ObtenerTiempo();
    NumeroMovimientosRaiz = 0;
    NumeroExcluidos = 0;
  }
  // The FEN searched as a node one ply below a root at the given depth and window.
  static int Nodo(const std::string &fen, int profundidad, int alpha, int beta) {
    Preparar(fen);
    TableroGlobal.Ply = 1;
    const int s = AlphaBeta(profundidad, alpha, beta, Jaque(TableroGlobal.Turno), 0);
    TableroGlobal.Ply = 0;
    return s;
  }
  // The static evaluation of the FEN for the side to move.
  static int Estatica(const std::string &fen) {
    PonerPosicion(fen);
    return Evaluar();
  }
};

// Reverse futility and the null move cut only at non-PV nodes: a PV node searches its
// moves and leaves a principal variation, whatever its static evaluation says. Each row
// is a position and depth at which the non-PV node does take the cut, shown first.
TEST_F(NodoBusqueda, ReverseFutilityAndNullMoveSpareThePvNodes) {
  // White a queen up, and black has nothing to capture: the null move's quiescence
  // search stands pat.
  const std::string fen = "4k3/8/8/8/8/8/PP1Q4/4K3 w - - 0 1";
  const int eval = Estatica(fen);
  struct Caso { const char *regla; int profundidad, beta; };
  const Caso casos[] = {
      // eval - 85 * 3 > beta: reverse futility returns eval from the non-PV node.
      {"reverse futility", 3, eval - 300},
      // eval - 85 * 2 <= beta <= eval: no reverse futility, but the null move (R = 4, a
      // quiescence search) returns beta from the non-PV node.
      {"null move", 2, eval - 150},
  };
  for (const Caso &c : casos) {
    const int s = Nodo(fen, c.profundidad, c.beta - 1, c.beta);
    if (std::string(c.regla) == "reverse futility") {
      EXPECT_EQ(s, eval) << c.regla;
      EXPECT_EQ(TipoJuego.Nodos, 1u) << c.regla << ": the non-PV node searched moves";
    } else {
      EXPECT_EQ(s, c.beta) << c.regla << ": the non-PV node did not cut";
    }
    Nodo(fen, c.profundidad, c.beta - 400, c.beta);
    EXPECT_NE(vp_triangular[1][0], 0) << c.regla << " cut a PV node: it left no principal variation";
  }
}

// Killers, mate killers and refutations hold quiet moves only: a capture or promotion that
// cuts off is found by ordering anyway and must not take a killer slot from a quiet move.
// Iterations of positions full of captures that cut off; the tables are read before any
// reset.
TEST_F(NodoBusqueda, OnlyQuietCutoffsBecomeKillersOrRefutations) {
  const char *fens[] = {
      "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR b KQkq - 3 3",  // f7 to defend
      "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN1Q3/PPP2PPP/R4RK1 w - - 0 13",
      "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 7",
      "6k1/5ppp/8/8/8/8/1r3PPP/1R4K1 w - - 0 1",  // mate threats: mate killers too
  };
  int killers = 0;
  for (const char *fen : fens) {
    Preparar(fen);
    for (int d = 1; d <= 8; d++) AlphaBeta(d, -VALOR_MATE, VALOR_MATE, Jaque(TableroGlobal.Turno), 0);
    for (int ply = 0; ply < 64; ply++) {
      for (int k = 0; k < 2; k++) {
        for (int32_t m : {Historico_Killer[ply][k], Historico_Killer_Mate[ply][k]}) {
          if (m == 0) continue;
          killers++;
          EXPECT_TRUE(MovimientoTranquilo(m)) << fen << ": killer at ply " << ply << " takes or promotes";
        }
      }
    }
    for (int t = 0; t < 7; t++) {
      for (int o = 0; o < 64; o++) {
        for (int d = 0; d < 64; d++) {
          const int32_t m = HistoricoRefutacion[t][o][d];
          if (m != 0) {
            EXPECT_TRUE(MovimientoTranquilo(m)) << fen << ": a refutation takes or promotes";
          }
        }
      }
    }
  }
  EXPECT_GT(killers, 20) << "the searches stored hardly any killer";
}

// The reduction reads the table at the number of moves made, neither one before nor one
// after. With every adjustment neutral (improving, PV node, no history, nothing special)
// R is the table value kept in 1..depth - 1. The cells are where the table steps up, so a
// neighbouring cell reads differently: lmr[d][n] = trunc(ln d * ln n / 2.25 + 0.75).
TEST(ReduccionTardia, ReadsTheTableAtTheMoveNumberItIsGiven) {
  Iniciar_AlphaBeta();
  struct Celda { int d, n, r; };
  const Celda celdas[] = {
      {10, 3, 1}, {10, 4, 2},              // the step from 1 to 2 at move 4
      {10, 9, 2}, {10, 10, 3},             // and from 2 to 3 at move 10
      {39, 2, 1}, {39, 3, 2}, {39, 4, 3},  // a step at every one of these moves
      {63, 3, 2}, {63, 4, 3},
      {8, 11, 2}, {8, 12, 3},
  };
  for (const Celda &c : celdas) {
    EXPECT_EQ(ReduccionLmr(c.d, c.n, 1, 1, 0, 0, 0), c.r) << "depth " << c.d << ", move " << c.n;
  }
}

// The futility limit is the static evaluation plus 65 per ply: at depth 2 a node whose
// evaluation plus 130 stays at or below alpha prunes the quiet moves of poor history.
TEST(LimiteFutilidad, EvaluationPlus65PerPly) {
  struct Caso { int estatica, profundidad, limite; };
  const Caso casos[] = {{0, 1, 65}, {70, 2, 200}, {-700, 3, -505}, {100, 8, 620}};
  for (const Caso &c : casos)
    EXPECT_EQ(LimiteFutilidad(c.estatica, c.profundidad), c.limite) << c.estatica << " at depth " << c.profundidad;
  EXPECT_EQ(PodaFutilidadHistorico(LimiteFutilidad(70, 2), 200, 80, 0), 1);
  EXPECT_EQ(PodaFutilidadHistorico(LimiteFutilidad(71, 2), 200, 80, 0), 0);
}

// The check test after a legal en-passant capture, JaqueTrasJugada, against the position
// made by hand (both pawns moved, the captured one removed) and the plain attack test:
// the captured pawn's square can open a rank or a diagonal to the king, as the moving
// pawn's origin can.
TEST_F(NodoBusqueda, EnPassantCaptureThatUncoversACheckGivesCheck) {
  struct Caso { const char *nombre, *fen, *jugada; int jaque; };
  const Caso casos[] = {
      {"diagonal through the captured pawn", "8/5k2/8/3pP3/8/1B6/8/4K3 w - d6 0 1", "e5d6", 1},
      {"diagonal through the origin", "8/6k1/8/3pP3/8/2B5/8/4K3 w - d6 0 1", "e5d6", 1},
      {"rank, rook behind the captured pawn", "8/8/8/R2pP2k/8/8/8/4K3 w - d6 0 1", "e5d6", 1},
      {"rank, rook behind the capturing pawn", "8/8/8/k2pP2R/8/8/8/4K3 w - d6 0 1", "e5d6", 1},
      {"black: diagonal through the captured pawn", "4k3/7b/8/8/3pP3/8/8/1K6 b - e3 0 1", "d4e3", 1},
      {"black: rank", "4k3/8/8/8/K2pP2r/8/8/8 b - e3 0 1", "d4e3", 1},
      {"black: rank, the captured pawn next to the king", "4k3/8/8/8/KPp4q/8/8/8 b - b3 0 1", "c4b3", 1},
      {"the capturing pawn itself", "8/4k3/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 1},
      {"diagonal still blocked", "8/5k2/4n3/3pP3/8/1B6/8/4K3 w - d6 0 1", "e5d6", 0},
      {"no line to the king", "k7/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 0},
  };
  for (const Caso &c : casos) {
    PonerPosicion(c.fen);
    // The generator's word for the capture.
    const int32_t texto = PalabraDe(c.jugada);
    ListaMovimientos lista;
    const int n = GenerarMovimientos(1, lista);
    int32_t m = 0;
    for (int i = 0; i < n; i++)
      if (Origen(lista[i].Jugada) == Origen(texto) && Destino(lista[i].Jugada) == Destino(texto)) m = lista[i].Jugada;
    ASSERT_TRUE(m & FlagAlPaso) << c.nombre << ": no en-passant capture generated";
    // The position after the capture, made by hand on a copy.
    int32_t casillas[64];
    std::memcpy(casillas, TableroGlobal.Casillas, sizeof casillas);
    const int o = Origen(m), d = Destino(m);
    casillas[d] = casillas[o];
    casillas[o] = Vacia;
    casillas[(o & ~7) | (d & 7)] = Vacia;  // the captured pawn, beside the origin
    const int blancas = TableroGlobal.Turno == 1;
    int rey = 0;
    for (int s = 0; s < 64; s++)
      if (casillas[s] == (blancas ? ReyNegro : ReyBlanco)) rey = s;
    const int plano = AtacadaPlana(casillas, TableroGlobal.ColorCasilla, rey, blancas) ? 1 : 0;
    ASSERT_EQ(plano, c.jaque) << c.nombre << ": the table row is wrong";
    ASSERT_EQ(HacerMovimiento(m, 1), 1) << c.nombre;
    EXPECT_EQ(JaqueTrasJugada(m), c.jaque) << c.nombre;
    DeshacerMovimiento();
  }
}

}  // namespace
