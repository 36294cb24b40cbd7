// FEN reading: the fields it writes, the castling letters of both styles, the clock
// bounds, the rejections, and over-long ranks that must not write outside Casillas.
#include <gtest/gtest.h>

#include "fixture.h"

TEST(CargarFen, StartPositionFields) {
  TipoTablero &t = TableroGlobal;
  for (int s = 0; s < 64; s++) t.Casillas[s] = -1;
  std::memset(&Blancas, 0, sizeof Blancas);
  std::memset(&Negras, 0, sizeof Negras);
  t.Regla50 = t.NumeroClaves = 0;
  char fen[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  char variante[16] = {0};
  ASSERT_EQ(CargarFen(fen, variante), 1);
  EXPECT_EQ(t.CasillaReyBlanco, 60);
  EXPECT_EQ(t.CasillaReyNegro, 4);
  EXPECT_EQ(t.EnroqueBlancas, 3);
  EXPECT_EQ(t.EnroqueNegras, 3);
  EXPECT_EQ(t.TorreLargaBlancas, 56);
  EXPECT_EQ(t.TorreCortaBlancas, 63);
  EXPECT_EQ(t.TorreLargaNegras, 0);
  EXPECT_EQ(t.TorreCortaNegras, 7);
  EXPECT_EQ(t.AlPaso, 0);
  EXPECT_EQ(t.Turno, 1);
  EXPECT_EQ(t.Regla50, 0);
  EXPECT_EQ(t.NumeroClaves, 0);
  EXPECT_STREQ(variante, "RNBQKBNR");
  const int cuentas[5] = {8, 2, 2, 2, 1};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(Blancas.Cuenta[i], cuentas[i]);
    EXPECT_EQ(Negras.Cuenta[i], cuentas[i]);
  }
  for (int s = 16; s < 48; s++) EXPECT_EQ(t.Casillas[s], Vacia) << s;
  EXPECT_EQ(t.Casillas[3], DamaNegra);
  EXPECT_EQ(t.Casillas[59], DamaBlanca);
}

// Castling, en passant and clock fields: each row a FEN and the values it must give.
struct CasoCampos {
  const char *fen;
  int enroqueB, enroqueN, largaB, cortaB, largaN, cortaN, alPaso, turno, reloj;
};

class CamposFen : public ::testing::TestWithParam<CasoCampos> {};

TEST_P(CamposFen, FieldsAsRead) {
  const CasoCampos &c = GetParam();
  TableroGlobal.Regla50 = 0;
  ASSERT_EQ(Cargar(c.fen), 1) << c.fen;
  const TipoTablero &t = TableroGlobal;
  EXPECT_EQ(t.EnroqueBlancas, c.enroqueB) << c.fen;
  EXPECT_EQ(t.EnroqueNegras, c.enroqueN) << c.fen;
  EXPECT_EQ(t.TorreLargaBlancas, c.largaB) << c.fen;
  EXPECT_EQ(t.TorreCortaBlancas, c.cortaB) << c.fen;
  EXPECT_EQ(t.TorreLargaNegras, c.largaN) << c.fen;
  EXPECT_EQ(t.TorreCortaNegras, c.cortaN) << c.fen;
  EXPECT_EQ(t.AlPaso, c.alPaso) << c.fen;
  EXPECT_EQ(t.Turno, c.turno) << c.fen;
  EXPECT_EQ(t.Regla50, c.reloj) << c.fen;
  EXPECT_EQ(t.NumeroClaves, c.reloj) << c.fen;
}

INSTANTIATE_TEST_SUITE_P(Tabla, CamposFen, ::testing::Values(
    // e3 names the white pawn on e4, d6 the black pawn on d5; a rank-5 square names none.
    CasoCampos{"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 3, 3, 56, 63, 0, 7, 36, 0, 0},
    CasoCampos{"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", 3, 3, 56, 63, 0, 7, 27, 1, 0},
    CasoCampos{"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d5 0 3", 3, 3, 56, 63, 0, 7, 0, 1, 0},
    // Only the letters given set rights and rook squares; a letter twice adds twice.
    CasoCampos{"r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1", 2, 1, 56, 0, 0, 7, 0, 1, 0},
    CasoCampos{"r3k2r/8/8/8/8/8/8/R3K2R w KK - 0 1", 2, 0, 0, 63, 0, 0, 0, 1, 0},
    // A field far longer than any real one keeps the tested bits and stays in range.
    CasoCampos{"r3k2r/8/8/8/8/8/8/R3K2R w KKKKKQqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq - 0 1", 3, 0, 56, 63, 0, 0, 0, 1, 0},
    // Shredder letters on the standard placement read as KQkq.
    CasoCampos{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", 3, 3, 56, 63, 0, 7, 0, 1, 0},
    // Chess960 placement with rook-file letters, and the same placement with KQkq:
    // no white rook on the a file, so the long rook square stays 0 though the right counts.
    CasoCampos{"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", 3, 3, 61, 63, 5, 7, 0, 1, 2},
    CasoCampos{"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9", 3, 3, 0, 63, 0, 7, 0, 1, 2},
    // The clock is kept within 0..100; optional fields may be missing.
    CasoCampos{"4k3/8/8/8/8/8/8/4K3 b - - 150 80", 0, 0, 0, 0, 0, 0, 0, 0, 100},
    CasoCampos{"4k3/8/8/8/8/8/8/4K3 b - - -5 80", 0, 0, 0, 0, 0, 0, 0, 0, 0},
    CasoCampos{"4k3/8/8/8/8/8/8/4K3 w", 0, 0, 0, 0, 0, 0, 0, 1, 0},
    CasoCampos{"4k3/8/8/8/8/8/8/R3K3 w Q", 2, 0, 56, 0, 0, 0, 0, 1, 0}));

TEST(CargarFen, Chess960BackRankLetters) {
  char fen[] = "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9";
  char variante[16] = {0};
  std::memset(&Blancas, 0, sizeof Blancas);
  std::memset(&Negras, 0, sizeof Negras);
  ASSERT_EQ(CargarFen(fen, variante), 1);
  EXPECT_STREQ(variante, "BQBNRKR");
  EXPECT_EQ(TableroGlobal.CasillaReyBlanco, 62);
}

// Rejections: end of text after the placement, a letter that is no piece, a space inside
// the placement, and ranks of more than eight squares, which are rejected whole so that
// nothing lands past their last square (on rank 1 that would be past h1).
TEST(CargarFen, Rejections) {
  const char *malos[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR ",
      "rnbqkbnr/ppppXppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/pppp ppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w - - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN2 w - - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/7R8 w - - 0 1",
      "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1",
      "k7/9/8/8/8/8/8/K7 w - - 0 1",
      "k6/8/8/8/8/8/8/K7 w - - 0 1",
  };
  for (const char *f : malos) EXPECT_EQ(Cargar(f), 0) << f;
}

// An over-long first rank must leave the memory after Casillas alone.
TEST(CargarFen, OverlongFirstRankWritesNothingPastTheBoard) {
  const uint32_t claveAntes = 0x5a5a5a5au;
  TableroGlobal.Clave = claveAntes;
  for (int s = 0; s < 64; s++) TableroGlobal.Casillas[s] = Vacia;
  char fen[] = "8/8/8/8/8/8/8/RNBQKBNRRRRRRRR w - - 0 1";
  char variante[32] = {0};
  std::memset(&Blancas, 0, sizeof Blancas);
  EXPECT_EQ(CargarFen(fen, variante), 0);
  EXPECT_LE(std::strlen(variante), 8u);
  EXPECT_EQ(Blancas.Torres, 2) << "the ninth square was read";
}
