// The aspiration window steps and the per-search reset.
#include <gtest/gtest.h>

#include "search/search.h"

namespace {

// Replays the widening steps of one iteration from a window and a list of results.
struct PasoVentana { int puntos; int alpha, beta, delta, d; };

void Repetir(int profundidad, int alpha, int beta, const std::vector<PasoVentana> &pasos) {
  int delta = 10, d = profundidad;
  for (const PasoVentana &p : pasos) {
    AmpliarVentana(p.puntos, profundidad, &alpha, &beta, &delta, &d);
    EXPECT_EQ(alpha, p.alpha) << "after " << p.puntos;
    EXPECT_EQ(beta, p.beta) << "after " << p.puntos;
    EXPECT_EQ(delta, p.delta) << "after " << p.puntos;
    EXPECT_EQ(d, p.d) << "after " << p.puntos;
  }
}

TEST(Aspiracion, FallosAltosAcumulanReduccion) {
  // Previous 110 at depth 9: (100, 120); 150 -> beta 130 at depth 8 with delta 15;
  // 140 -> beta 145 at depth 7 with delta 22.
  Repetir(9, 100, 120, {{150, 100, 130, 15, 8}, {140, 100, 145, 22, 7}});
}

TEST(Aspiracion, FalloBajoVuelveAlCentro) {
  Repetir(9, 100, 120, {{90, 90, 110, 15, 9}});
  // A fail low after fail highs restores the iteration depth.
  Repetir(9, 100, 120, {{150, 100, 130, 15, 8}, {95, 85, 115, 22, 9}});
}

TEST(Aspiracion, DecisivoNoReduce) {
  Repetir(9, 100, 120, {{16001, 100, 130, 15, 9}});
  Repetir(9, -120, -100, {{-90, -120, -90, 15, 8}});
  // Widening stops at the mate bounds; delta grows 10, 15, 22, 33, 49, 73.
  Repetir(9, 31980, 31995, {{32000, 31980, 32000, 15, 9}, {32000, 31980, 32000, 22, 9},
                            {32000, 31980, 32000, 33, 9}, {32000, 31980, 32000, 49, 9},
                            {32000, 31980, 32000, 73, 9}});
  Repetir(9, -31995, -31980, {{-32000, -32000, -31987, 15, 9}});
  // Depth never drops below 1.
  Repetir(1, 0, 10, {{50, 0, 20, 15, 1}});
}

TEST(Reinicio, EdadAvanzaYVuelveA1) {
  CrearTransposicion(2);
  A_Inicio(1);
  EXPECT_EQ(TT_Opciones.Edad, 1);
  EXPECT_EQ(TT_Ocupadas, 0u);
  TipoJuego.Nodos = 12345;
  TipoJuego.Detener = 1;
  TipoJuego.MejorJugada = 77;
  vp_terminada[0] = 5;
  vp_triangular[3][2] = 9;
  TT_Ocupadas = 40;
  A_Inicio(0);
  EXPECT_EQ(TT_Opciones.Edad, 2);
  EXPECT_EQ(TT_Ocupadas, 0u);
  EXPECT_EQ(TipoJuego.Nodos, 0u);
  EXPECT_EQ(TipoJuego.Detener, 0);
  EXPECT_EQ(TipoJuego.MejorJugada, 77);  // kept
  EXPECT_EQ(vp_terminada[0], 0);
  EXPECT_EQ(vp_triangular[3][2], 0);
  TT_Opciones.Edad = 127;
  A_Inicio(0);
  EXPECT_EQ(TT_Opciones.Edad, 1);
  TT_Opciones.Edad = 50;
  A_Inicio(1);
  EXPECT_EQ(TT_Opciones.Edad, 1);
}

}  // namespace
