// The rules of the search node: the late-move tables, the pruning and reduction formulas
// (the reduction's reading of its table, the futility limit), the quiet-move list, the
// PV-node exemption from reverse futility and the null move, the killers' quiet-only rule,
// the check test after an en-passant capture, and the Syzygy probe with the real 3- and
// 4-man tables (a node below the root takes the table's result when its bound decides the
// window, stores it and counts it).
#include <gtest/gtest.h>

#include <cstring>

#include "core_position.h"
#include "support/plain_attacks.h"
#include "tablebases/tablebases.h"

namespace {

TEST(TablasTardias, LmrMuestras) {
  Iniciar_AlphaBeta();
  const int columnas[10] = {1, 2, 3, 4, 6, 8, 12, 16, 32, 63};
  const int filas[8] = {1, 2, 3, 4, 8, 16, 32, 63};
  const int esperado[8][10] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 1, 1, 1, 1, 1, 1, 1, 2},
    {0, 1, 1, 1, 1, 1, 1, 2, 2, 2},
    {0, 1, 1, 1, 1, 2, 2, 2, 2, 3},
    {0, 1, 1, 2, 2, 2, 3, 3, 3, 4},
    {0, 1, 2, 2, 2, 3, 3, 4, 5, 5},
    {0, 1, 2, 2, 3, 3, 4, 5, 6, 7},
    {0, 2, 2, 3, 4, 4, 5, 5, 7, 8},
  };
  for (int f = 0; f < 8; f++) {
    for (int c = 0; c < 10; c++) {
      EXPECT_EQ(lmr[filas[f]][columnas[c]], esperado[f][c])
          << "lmr[" << filas[f] << "][" << columnas[c] << "]";
    }
  }
  for (int i = 0; i < 64; i++) {
    EXPECT_EQ(lmr[0][i], 0);
    EXPECT_EQ(lmr[i][0], 0);
  }
  EXPECT_EQ(lmr[10][4], 2);
}

TEST(TablasTardias, LmpUmbrales) {
  Iniciar_AlphaBeta();
  const int sinMejora[8] = {2, 4, 6, 9, 13, 18, 24, 30};
  const int conMejora[8] = {4, 7, 12, 18, 26, 36, 47, 60};
  for (int d = 1; d <= 8; d++) {
    EXPECT_EQ(lmp[d], sinMejora[d - 1]) << d;
    EXPECT_EQ(lmp[9 + d], conMejora[d - 1]) << d;
  }
  EXPECT_EQ(lmp[0], 0);
  EXPECT_EQ(lmp[9], 0);
}

struct CasoNull { int profundidad, estatica, beta, r; };

TEST(Poda, ReduccionNull) {
  const CasoNull casos[] = {
    {10, 950, 0, 8},     // 4 + 1 + 3: the null search runs at depth 2
    {3, 150, 0, 4},      // 4 + 0 + 0: the null search is a quiescence search
    {6, 399, 0, 6},      // 4 + 1 + 1
    {12, 5000, 100, 9},  // the evaluation term is capped at 3
    {2, 0, 0, 4},
  };
  for (const CasoNull &c : casos) {
    EXPECT_EQ(ReduccionNull(c.profundidad, c.estatica, c.beta), c.r)
        << c.profundidad << " " << c.estatica << " " << c.beta;
  }
}

struct CasoFutilidad { int profundidad, estatica, beta, poda; };

TEST(Poda, FutilidadInversa) {
  const CasoFutilidad casos[] = {
    {3, 256, 0, 1},   // eval > beta + 255 at depth 3
    {3, 255, 0, 0},
    {1, 86, 0, 1},
    {8, 681, 0, 1},
    {9, 5000, 0, 0},  // only up to depth 8
    {5, -100, -600, 1},
  };
  for (const CasoFutilidad &c : casos) {
    EXPECT_EQ(PodaFutilidadInversa(c.profundidad, c.estatica, c.beta), c.poda)
        << c.profundidad << " " << c.estatica << " " << c.beta;
  }
}

struct CasoTardio { int profundidad, numero, mejorando, poda; };

TEST(Poda, MovimientosTardios) {
  Iniciar_AlphaBeta();
  const CasoTardio casos[] = {
    {1, 1, 0, 0}, {1, 2, 0, 1},    // lmp[1] = 2: the third move picked sets the flag
    {8, 29, 0, 0}, {8, 30, 0, 1},  // lmp[8] = 30
    {1, 3, 1, 0}, {1, 4, 1, 1},    // improving: lmp[10] = 4
    {8, 59, 1, 0}, {8, 60, 1, 1},  // lmp[17] = 60
  };
  for (const CasoTardio &c : casos) {
    EXPECT_EQ(PodaMovimientosTardios(c.profundidad, c.numero, c.mejorando), c.poda)
        << c.profundidad << " " << c.numero << " " << c.mejorando;
  }
}

struct CasoHistorico { int limite, alpha, histval, mejorando, poda; };

TEST(Poda, FutilidadHistorico) {
  const CasoHistorico casos[] = {
    {130, 130, 80, 0, 1},   // eval + 65 * depth at alpha, history below 81
    {131, 130, 80, 0, 0},   // the limit above alpha
    {100, 130, 81, 0, 0},   // history at the threshold
    {100, 130, -101, 0, 1},
    {100, 130, 9, 1, 1},    // improving: threshold 10
    {100, 130, 10, 1, 0},
  };
  for (const CasoHistorico &c : casos) {
    EXPECT_EQ(PodaFutilidadHistorico(c.limite, c.alpha, c.histval, c.mejorando), c.poda)
        << c.limite << " " << c.alpha << " " << c.histval << " " << c.mejorando;
  }
}

// Move words by their fields: origin, destination, piece, captured, promotion, flags.
int32_t Palabra(int o, int d, int p, int c = Ninguna, int r = Ninguna, int32_t flags = 0) {
  return flags | (r << 22) | (c << 18) | (p << 14) | (d << 7) | o;
}

struct CasoCambio { const char *nombre; int32_t jugada; int orden, margen, poda; };

// Ordering scores of the two capture bands decide See's verdict without the board; a
// quiet move is tested by See, which gives 0 for it.
TEST(Poda, Cambio) {
  const int perdedora = -(ORDEN_CAPTURA + 100), segura = ORDEN_CAPTURA + 300;
  const CasoCambio casos[] = {
    {"losing RxP at depth 2", Palabra(0, 8, TorreBlanca, PeonNegro), perdedora, -19 * 4, 1},
    {"losing QxR whose gain beats the margin at depth 9", Palabra(0, 8, DamaBlanca, TorreNegra), perdedora,
     -19 * 81, 0},
    {"capture ordering found not losing", Palabra(0, 8, TorreBlanca, PeonNegro), segura, -19, 0},
    {"hash move", Palabra(0, 8, TorreBlanca, PeonNegro), ORDEN_HASH, -19, 0},
    {"quiet knight move", Palabra(0, 17, CaballoBlanco), 50, -64 * 3, 0},
    {"losing quiet promotion to a queen", Palabra(8, 0, PeonBlanco, Ninguna, DamaBlanca), perdedora, -19, 1},
    {"losing promotion taking a rook", Palabra(9, 0, PeonBlanco, TorreNegra, DamaBlanca), perdedora, -19, 0},
    {"en passant counts a pawn taken", Palabra(24, 17, PeonBlanco, Ninguna, Ninguna, FlagAlPaso), perdedora, -19,
     0},
  };
  for (const CasoCambio &c : casos) EXPECT_EQ(PodaCambio(c.jugada, c.orden, c.margen, 1), c.poda) << c.nombre;
}

struct CasoLmr { int profundidad, jugadas, mejorando, pv, rey, histval, especial, r; };

TEST(Poda, ReduccionTardia) {
  Iniciar_AlphaBeta();
  const CasoLmr casos[] = {
    {10, 4, 0, 0, 0, 50, 0, 3},   // lmr[10][4] = 2, +1 not improving, +1 non-PV, -1 history
    {10, 4, 1, 1, 0, 50, 0, 1},   // 2 - 1, kept at least 1
    {10, 4, 0, 0, 0, -5, 0, 5},   // a bad history adds one
    {10, 4, 0, 0, 0, 0, 1, 3},    // killer, refutation or hash move takes one
    {10, 4, 0, 0, 1, 0, 0, 5},    // king moving out of check adds one
    {3, 63, 0, 0, 1, -50, 0, 2},  // never the whole depth: depth - 1
    {63, 63, 0, 0, 0, 0, 0, 10},
    {80, 100, 1, 1, 0, 0, 0, 8},  // indices above 63 use row and column 63
  };
  for (const CasoLmr &c : casos) {
    EXPECT_EQ(ReduccionLmr(c.profundidad, c.jugadas, c.mejorando, c.pv, c.rey, c.histval,
                           c.especial), c.r)
        << c.profundidad << "/" << c.jugadas << " mejorando " << c.mejorando << " pv " << c.pv;
  }
}

struct CasoFinales { int valor, ply, alpha, beta, cota, tb; };

TEST(Poda, CotasDeTablas) {
  const CasoFinales casos[] = {
    {-1, 4, 600, 1200, COTA_SUPERIOR, -696},   // loss: 4 + 500 - 1200 <= 600
    {0, 4, 600, 1200, COTA_SUPERIOR, -696},    // a draw counts as a loss here
    {1, 4, -1200, -1000, COTA_INFERIOR, 496},  // win: 1000 - 500 - 4 >= -1000
    {1, 4, -20, 100, 0, -404},                 // neither cuts in (-20, 100)
    {-1, 4, -20, 100, 0, 404},
    {1, 2, 0, 1, 0, -501},
  };
  for (const CasoFinales &c : casos) {
    int tb = 12345;
    EXPECT_EQ(CotaFinales(c.valor, c.ply, c.alpha, c.beta, &tb), c.cota)
        << c.valor << " (" << c.alpha << ", " << c.beta << ")";
    EXPECT_EQ(tb, c.tb);
  }
}

TEST(ListaTranquilos, LlenaGuardaLaJugadaDeCorte) {
  int32_t lista[MAX_TRANQUILOS];
  int cuenta = 0;
  for (int i = 0; i < MAX_TRANQUILOS; i++) EXPECT_EQ(AnotarTranquilo(lista, &cuenta, 100 + i), 1);
  EXPECT_EQ(AnotarTranquilo(lista, &cuenta, 999), 0);
  EXPECT_EQ(cuenta, MAX_TRANQUILOS);
  CompletarTranquilos(lista, &cuenta, 999);
  EXPECT_EQ(cuenta, MAX_TRANQUILOS);
  EXPECT_EQ(lista[MAX_TRANQUILOS - 1], 999);
  EXPECT_EQ(lista[MAX_TRANQUILOS - 2], 100 + MAX_TRANQUILOS - 2);
  int32_t corta[4];
  int n = 0;
  AnotarTranquilo(corta, &n, 7);
  CompletarTranquilos(corta, &n, 8);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(corta[1], 8);
}

}  // namespace

namespace {

class NodoSyzygy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Salir = 0;
    EntradaPausada = 1;  // the searches read no input
    Iniciar_AlphaBeta();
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
