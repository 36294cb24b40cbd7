// The board scan's records: the counts, pawn files and flanks it recounts, and the pair
// it accumulates for each side.
#include "reference_eval.h"
#include "setup.h"

namespace {

TEST(TablasEvaluacion, ScanOfInitialPositionRecountsAndListsRooks) {
  Colocar(kInicial);
  LimpiarPuntuacion(1);
  EvaluarPuntosPst();
  for (int color = 0; color < 2; color++) {
    TipoBando &b = Bando(color);
    EXPECT_EQ(b.Peones, 8);
    EXPECT_EQ(b.Caballos, 2);
    EXPECT_EQ(b.Alfiles, 2);
    EXPECT_EQ(b.Torres, 2);
    EXPECT_EQ(b.Damas, 1);
    for (int f = 0; f < 8; f++) EXPECT_EQ(b.PeonesColumna[f], 1);
    EXPECT_EQ(b.PeonesFlancoDama, 4);
    EXPECT_EQ(b.PeonesFlancoRey, 4);
  }
  // Symmetric position: both sides accumulate the same pair.
  EXPECT_EQ(Blancas.Puntos, Negras.Puntos);
}

}  // namespace
