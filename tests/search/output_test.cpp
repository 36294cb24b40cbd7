// The info, currmove and bestmove lines, the mate-distance conversions and the PV table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "search/search.h"
#include "tablebases/tablebases.h"

namespace {

// Move words as the generator writes them (squares 0 = a8 ... 63 = h1).
constexpr int32_t E2E4 = 0xbfc0000 | 1 << 14 | 36 << 7 | 52;
constexpr int32_t E7E5 = 0xbfc0000 | 8 << 14 | 28 << 7 | 12;
constexpr int32_t G1F3 = 0x3c00000 | 0x3c0000 | 2 << 14 | 45 << 7 | 62;
constexpr int32_t B7B8N = 2 << 22 | 15 << 18 | 1 << 14 | 1 << 7 | 9;
// Chess960 castling: king e1 to its rook's square h1, and to a1.
constexpr int32_t ENROQUE_CORTO = 0x13fc0000 | 6 << 14 | 63 << 7 | 60;
constexpr int32_t ENROQUE_LARGO = 0x13fc0000 | 6 << 14 | 56 << 7 | 60;

class Salida : public ::testing::Test {
 protected:
  void SetUp() override {
    CrearTransposicion(16);
    A_Inicio(1);
    TablaDeFinales.Tipo = 0;
    TipoJuego.Ajedrez960 = 0;
    TipoJuego.SignoEnroque = 0;
  }
  void TearDown() override {
    TablaDeFinales.Tipo = 0;
    TipoJuego.Ajedrez960 = 0;
    TipoJuego.SignoEnroque = 0;
    A_Inicio(1);
  }
  // The info line printed with the search started exactly `ms` ago (retried when the
  // clock ticks between setting the start and reading it).
  std::string LineaVp(int profundidad, int puntos, uint32_t ms) {
    std::string linea;
    for (int intento = 0; intento < 20; intento++) {
      TipoJuego.HoraInicio = ObtenerTiempo() - ms;
      testing::internal::CaptureStdout();
      ImprimirVp(profundidad, puntos);
      linea = testing::internal::GetCapturedStdout();
      if (TipoJuego.TiempoUsado == ms) break;
    }
    return linea;
  }
};

TEST_F(Salida, LineaInfoCompleta) {
  selDepth = 14;
  TipoJuego.Nodos = 4000;
  // hashfull 12: 1.25 % of the entries newly used.
  TT_Ocupadas = TT_Opciones.NumeroCubetas * 3 / 80;
  vp_terminada[0] = E2E4;
  vp_terminada[1] = E7E5;
  vp_terminada[2] = G1F3;
  vp_terminada[3] = 0;
  EXPECT_EQ(LineaVp(9, 35, 1000),
            "info depth 9 seldepth 14 time 1000 nodes 4000 nps 4000 hashfull 12 score cp 35 "
            "pv e2e4 e7e5 g1f3\n");
  TablaDeFinales.Tipo = 2;
  AciertosTablas = 7;
  EXPECT_EQ(LineaVp(9, 35, 1000),
            "info depth 9 seldepth 14 time 1000 nodes 4000 nps 4000 tbhits 7 hashfull 12 "
            "score cp 35 pv e2e4 e7e5 g1f3\n");
  EXPECT_EQ(TipoJuego.TiempoUsado, 1000u);
  TablaDeFinales.Tipo = 0;
  AciertosTablas = 0;
  // The selective depth is never shown below the depth: the iteration's own plies count,
  // for a reduced tree (seldepth 7 at depth 9), an empty one (0) and every MultiPV line.
  for (int sel : {7, 0, 9}) {
    selDepth = sel;
    EXPECT_EQ(LineaVp(9, 35, 1000).substr(0, 23), "info depth 9 seldepth 9") << sel;
  }
  testing::internal::CaptureStdout();
  ImprimirLineaVp(12, 5, 2, 35, vp_terminada);
  EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, 35), "info depth 12 seldepth 12 multipv 2");
}

TEST_F(Salida, NpsTruncadoYNodos64Bits) {
  selDepth = 1;
  TipoJuego.Nodos = 5999;
  EXPECT_NE(LineaVp(1, 0, 1000).find(" nps 5000 "), std::string::npos);
  TipoJuego.Nodos = 123;
  EXPECT_NE(LineaVp(1, 0, 0).find(" time 0 nodes 123 nps 0 "), std::string::npos);
  TipoJuego.Nodos = 5000000000ull;  // past 2^32: neither count nor rate wraps
  std::string linea = LineaVp(1, 0, 1000);
  EXPECT_NE(linea.find(" nodes 5000000000 nps 5000000000 "), std::string::npos) << linea;
  EXPECT_NE(linea.find(" pv\n"), std::string::npos) << "empty PV";
}

struct CasoPuntos { int puntos; const char *texto; };

TEST_F(Salida, TextoDePuntuacion) {
  const CasoPuntos casos[] = {
    {32000 - 5, "score mate 3 pv"},
    {32000 - 1, "score mate 1 pv"},
    {32000 - 2, "score mate 1 pv"},
    {-32000 + 4, "score mate -2 pv"},
    {-32000 + 1, "score mate -1 pv"},
    {-32000 + 2, "score mate -1 pv"},
    {32000, "score cp 32000 pv"},
    {-32000, "score cp -32000 pv"},
    {31936, "score cp 31936 pv"},
    {31937, "score mate 32 pv"},
    {-31937, "score mate -32 pv"},
    {-25, "score cp -25 pv"},
    {31990, "score mate 5 pv"},
  };
  for (const CasoPuntos &c : casos) {
    std::string linea = LineaVp(5, c.puntos, 10);
    EXPECT_NE(linea.find(c.texto), std::string::npos) << c.puntos << ": " << linea;
  }
}

TEST(DistanciaMate, ComoLaLineaInfo) {
  const int casos[][2] = {{31995, 3}, {31999, 1}, {31998, 1}, {31997, 2}, {31937, 32},
                          {-31996, -2}, {-31999, -1}, {-31998, -1}, {-31997, -2}, {-31995, -3}};
  for (const auto &c : casos) EXPECT_EQ(DistanciaMate(c[0]), c[1]) << c[0];
}

TEST_F(Salida, MejorJugadaYPonder) {
  testing::internal::CaptureStdout();
  ImprimirMejorJugada(0, 0);
  ImprimirMejorJugada(E2E4, 0);
  ImprimirMejorJugada(E2E4, E7E5);
  ImprimirMejorJugada(B7B8N, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "bestmove 0000\nbestmove e2e4\nbestmove e2e4 ponder e7e5\nbestmove b7b8n\n");
}

TEST_F(Salida, SignoDeEnroqueSoloEnVpYMejorJugada) {
  TipoJuego.Ajedrez960 = 1;
  TipoJuego.SignoEnroque = 1;
  TipoJuego.Profundidad = 12;
  vp_terminada[0] = ENROQUE_CORTO;
  vp_terminada[1] = ENROQUE_LARGO;
  vp_terminada[2] = 0;
  EXPECT_NE(LineaVp(12, 0, 5).find(" pv O-O O-O-O\n"), std::string::npos);
  testing::internal::CaptureStdout();
  ImprimirMejorJugada(ENROQUE_CORTO, ENROQUE_LARGO);
  ExtraInfo(ENROQUE_CORTO, 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "bestmove O-O ponder O-O-O\ninfo depth 12 currmove e1h1 currmovenumber 3\n");
  // Without the sign option, or outside Chess960, castling is printed in coordinates.
  TipoJuego.SignoEnroque = 0;
  testing::internal::CaptureStdout();
  ImprimirMejorJugada(ENROQUE_CORTO, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "bestmove e1h1\n");
}

TEST(TablaVp, ActualizarCopiaLaFilaHijaYLaVacia) {
  std::memset(vp_triangular, 0, sizeof vp_triangular);
  TableroGlobal.Ply = 4;
  vp_triangular[5][0] = E7E5;
  vp_triangular[5][1] = G1F3;
  vp_triangular[5][2] = 0;
  vp_triangular[4][0] = 99;
  vp_triangular[4][1] = 98;
  vp_triangular[4][2] = 97;
  vp_triangular[4][3] = 96;
  ActualizarVp(E2E4);
  EXPECT_EQ(vp_triangular[4][0], E2E4);
  EXPECT_EQ(vp_triangular[4][1], E7E5);
  EXPECT_EQ(vp_triangular[4][2], G1F3);
  EXPECT_EQ(vp_triangular[4][3], 0);  // the old, longer PV is cut
  EXPECT_EQ(vp_triangular[5][0], 0);
  // The deepest rows: ply 62 holds one move, ply 63 is never written.
  TableroGlobal.Ply = 62;
  vp_triangular[63][0] = 0;
  ActualizarVp(E2E4);
  EXPECT_EQ(vp_triangular[62][0], E2E4);
  EXPECT_EQ(vp_triangular[62][1], 0);
  TableroGlobal.Ply = 63;
  ActualizarVp(G1F3);
  EXPECT_EQ(vp_triangular[63][0], 0);
  // The root copy stops at the terminator.
  TableroGlobal.Ply = 0;
  vp_triangular[1][0] = E7E5;
  vp_triangular[1][1] = 0;
  ActualizarVp(E2E4);
  vp_terminada_root[2] = 55;
  ActualizarVpRoot();
  EXPECT_EQ(vp_terminada_root[0], E2E4);
  EXPECT_EQ(vp_terminada_root[1], E7E5);
  EXPECT_EQ(vp_terminada_root[2], 0);
  std::memset(vp_triangular, 0, sizeof vp_triangular);
  std::memset(vp_terminada_root, 0, sizeof vp_terminada_root);
}

}  // namespace
