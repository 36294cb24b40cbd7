// The rules of the search node: the late-move tables, the pruning and reduction formulas,
// the quiet-move list, and the Syzygy probe with the real 3- and 4-man tables (a node
// below the root takes the table's result when its bound decides the window, stores it
// and counts it).
#include <gtest/gtest.h>

#include "core_position.h"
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
