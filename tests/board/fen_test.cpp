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

// Castling, en passant and clock fields: each row a FEN, the castling rules, and the
// values it must give.
struct CasoCampos {
  const char *fen;
  int chess960;
  int enroqueB, enroqueN, largaB, cortaB, largaN, cortaN, alPaso, turno, reloj;
};

class CamposFen : public ::testing::TestWithParam<CasoCampos> {};

TEST_P(CamposFen, FieldsAsRead) {
  const CasoCampos &c = GetParam();
  ASSERT_EQ(Cargar(c.fen, c.chess960), 1) << c.fen;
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
  EXPECT_EQ(TableroCorrecto(), 1) << c.fen;
}

INSTANTIATE_TEST_SUITE_P(Tabla, CamposFen, ::testing::Values(
    // e3 names the white pawn on e4, d6 the black pawn on d5; a rank-5 square names none.
    CasoCampos{"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0, 3, 3, 56, 63, 0, 7, 36, 0, 0},
    CasoCampos{"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", 0, 3, 3, 56, 63, 0, 7, 27, 1, 0},
    CasoCampos{"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d5 0 3", 0, 3, 3, 56, 63, 0, 7, 0, 1, 0},
    // No double step passed an occupied square or came from one: c3 holds a knight, and
    // d7 a pawn.
    CasoCampos{"4k3/8/8/8/1pP5/2N5/8/4K3 b - c3 0 1", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    CasoCampos{"4k3/3p4/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
    // Only the letters given set rights and rook squares. Letters add up: KK is 2 (the
    // long right), KKK 3, and five or more letters of a colour reach the cap 4, no right.
    CasoCampos{"r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1", 0, 2, 1, 56, 0, 0, 7, 0, 1, 0},
    CasoCampos{"r3k2r/8/8/8/8/8/8/R3K2R w KK - 0 1", 0, 2, 0, 0, 63, 0, 0, 0, 1, 0},
    CasoCampos{"r3k2r/8/8/8/8/8/8/R3K2R w KKK - 0 1", 0, 3, 0, 0, 63, 0, 0, 0, 1, 0},
    CasoCampos{"r3k2r/8/8/8/8/8/8/R3K2R w KKKKK - 0 1", 0, 4, 0, 0, 63, 0, 0, 0, 1, 0},
    CasoCampos{"r3k2r/8/8/8/8/8/8/R3K2R w KKKKKQqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq - 0 1", 0, 4, 4, 56, 63, 0, 0, 0, 1, 0},
    // A right is kept only with its king and rook where castling needs them: the h-file
    // rook on h2 (found on its file) gives no short right, nor a king off e1.
    CasoCampos{"4k3/8/8/8/8/8/7R/4K3 w K - 0 1", 0, 0, 0, 0, 63, 0, 0, 0, 1, 0},
    CasoCampos{"4k3/8/8/8/8/8/8/R2K3R w KQ - 0 1", 0, 0, 0, 56, 63, 0, 0, 0, 1, 0},
    // Shredder letters on the standard placement read as KQkq.
    CasoCampos{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", 0, 3, 3, 56, 63, 0, 7, 0, 1, 0},
    // Chess960 with rook-file letters, and the same placement with X-FEN KQkq: each letter
    // names the outermost rook on its wing (white f1 and h1, black f8 and h8). In standard
    // chess the king off e1 holds no right.
    CasoCampos{"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", 1, 3, 3, 61, 63, 5, 7, 0, 1, 2},
    CasoCampos{"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9", 1, 3, 3, 61, 63, 5, 7, 0, 1, 2},
    CasoCampos{"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9", 0, 0, 0, 0, 63, 0, 7, 0, 1, 2},
    // Two rooks on one wing: K names the outer one (h1), G the inner one (g1).
    CasoCampos{"1k4rr/8/8/8/8/8/8/1K4RR w Kk - 0 1", 1, 1, 1, 0, 63, 0, 7, 0, 1, 0},
    CasoCampos{"1k4rr/8/8/8/8/8/8/1K4RR w Gg - 0 1", 1, 1, 1, 0, 62, 0, 6, 0, 1, 0},
    // The clock is kept within 0..100; optional fields may be missing.
    CasoCampos{"4k3/8/8/8/8/8/8/4K3 b - - 150 80", 0, 0, 0, 0, 0, 0, 0, 0, 0, 100},
    CasoCampos{"4k3/8/8/8/8/8/8/4K3 b - - -5 80", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    CasoCampos{"4k3/8/8/8/8/8/8/4K3 w", 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
    CasoCampos{"4k3/8/8/8/8/8/8/R3K3 w Q", 0, 2, 0, 56, 0, 0, 0, 0, 1, 0}));

// X-FEN in Chess960: the GUI's "f1g1" from this start position is castling with the g1
// rook (king to g1, rook to f1), and black is to move after it.
TEST(CargarFen, XFenCastlingIsPlayedAsCastling) {
  ASSERT_EQ(Cargar("bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w KQkq - 0 1", 1), 1);
  ListaMovimientos lista;
  const int n = GenerarMovimientos(1, lista);
  int32_t enroque = 0;
  for (int i = 0; i < n; i++)
    if (Texto(lista[i].Jugada) == "f1g1") enroque = lista[i].Jugada;
  ASSERT_NE(enroque & FlagEnroque, 0) << "f1g1 is not generated as castling";
  ASSERT_EQ(HacerMovimiento(enroque, 1), 1);
  EXPECT_EQ(TableroGlobal.Casillas[62], ReyBlanco);
  EXPECT_EQ(TableroGlobal.Casillas[61], TorreBlanca);
  EXPECT_EQ(TableroGlobal.Turno, 0);
  EXPECT_EQ(TableroGlobal.EnroqueBlancas, -1);
  DeshacerMovimiento();
  EXPECT_EQ(TableroCorrecto(), 1);
}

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
// the placement, ranks of more than eight squares, which are rejected whole so that
// nothing lands past their last square (on rank 1 that would be past h1), more than eight
// ranks, and more men of a colour than a move list is sized for.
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
      // A board ending in '/' or with a ninth rank.
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",
      // More than 16 men of a colour, which no game reaches (this one has 263 moves).
      "kpQQQQQQ/ppQ4Q/QQ5Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQQQQK w - - 0 1",
      "qqqqqqqq/qqqqqqqq/k7/8/8/8/8/K7 b - - 0 1",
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

// FEN writing: every position of the published perft suite is written back as read (the
// full-move number passed on), and in Chess960 the written FEN, read again, gives the same
// board and rights.
TEST(EscribirFen, WritesThePublishedPositionsBackAsRead) {
  for (const LineaPerft &l : LeerSuitePerft()) {
    if (l.fen.find(" moves ") != std::string::npos) continue;  // a FEN and moves after it
    ASSERT_EQ(Cargar(l.fen, l.chess960), 1) << l.fen;
    const int numero = std::stoi(l.fen.substr(l.fen.rfind(' ') + 1));
    char texto[128];
    const std::string escrito = EscribirFen(texto, numero);
    if (!l.chess960) {
      EXPECT_EQ(escrito, l.fen);
      continue;
    }
    const TipoTablero antes = TableroGlobal;
    ASSERT_EQ(Cargar(escrito, 1), 1) << escrito;
    EXPECT_EQ(std::memcmp(antes.Casillas, TableroGlobal.Casillas, sizeof antes.Casillas), 0) << l.fen;
    EXPECT_EQ(TableroGlobal.EnroqueBlancas, antes.EnroqueBlancas) << l.fen << " -> " << escrito;
    EXPECT_EQ(TableroGlobal.EnroqueNegras, antes.EnroqueNegras) << l.fen << " -> " << escrito;
    EXPECT_EQ(TableroGlobal.TorreCortaBlancas, antes.TorreCortaBlancas) << l.fen;
    EXPECT_EQ(TableroGlobal.TorreLargaNegras, antes.TorreLargaNegras) << l.fen;
    EXPECT_EQ(TableroGlobal.Clave, antes.Clave) << l.fen;
    EXPECT_EQ(EscribirFen(texto, numero), escrito);
  }
  TipoJuego.Ajedrez960 = 0;
}

// The fields the board changes on a move: en passant square behind the double step,
// rights lost, the clock; a king that castled holds no rights.
TEST(EscribirFen, FieldsAfterMoves) {
  struct Caso { const char *fen; const char *jugada; const char *escrito; };
  const Caso casos[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4",
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "c7c5",
       "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 1", "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 4 1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 3 1", "h8h1", "r3k3/8/8/8/8/8/8/R3K2r w Qq - 0 1"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 99 1", "e1d1", "4k3/8/8/8/8/8/8/3K4 b - - 100 1"},
  };
  for (const Caso &c : casos) {
    ASSERT_EQ(Cargar(c.fen), 1) << c.fen;
    int32_t jugada = 0;
    ListaMovimientos lista;
    const int n = GenerarMovimientos(1, lista);
    for (int i = 0; i < n; i++)
      if (Texto(lista[i].Jugada) == c.jugada) jugada = lista[i].Jugada;
    ASSERT_NE(jugada, 0) << c.jugada;
    ASSERT_EQ(HacerMovimiento(jugada, 1), 1) << c.jugada;
    char texto[128];
    EXPECT_EQ(std::string(EscribirFen(texto, 1)), c.escrito) << c.fen << " " << c.jugada;
  }
}
