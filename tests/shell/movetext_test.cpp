// Move text and word utilities: the coordinate form, word splitting, paths, piece values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/board.h"
#include "shell/movetext.h"

// Checks the small text helpers on local buffers and fixed tables, with no engine process and no
// position set up. MovimientoCoordenadas and VerificarDir write into a buffer that the test owns,
// SplitString shortens its source text in place so that repeated calls walk through the words, and
// IndexOfShift and ValorPieza just return a number.
TEST(MovimientoCoordenadas, WritesSixBytesWithLowerCasePromotion) {
  struct Case { int from, to, promo; const char *text; };
  const Case cases[] = {
      {52, 36, Ninguna, "e2e4"}, {12, 4, DamaBlanca, "e7e8q"}, {12, 4, DamaNegra, "e7e8q"},
      {52, 60, CaballoNegro, "e2e1n"}, {0, 63, AlfilBlanco, "a8h1b"}, {63, 0, TorreNegra, "h1a8r"},
      {8, 0, Vacia, "a7a8"},
  };
  for (const auto &c : cases) {
    char buf[8];
    // The fill makes the extent of the write visible: byte 5 must become a terminator even after a
    // four-letter move, and byte 6 must still be 'x'.
    std::memset(buf, 'x', sizeof buf);
    MovimientoCoordenadas(c.from, c.to, c.promo, buf);
    EXPECT_STREQ(buf, c.text);
    EXPECT_EQ(buf[5], '\0');
    EXPECT_EQ(buf[6], 'x') << "wrote past six bytes";
  }
}

TEST(ValorPieza, TableAndOutOfRange) {
  const int expected[16] = {0, 100, 325, 325, 500, 1000, 10000, 0, 100, 325, 325, 500, 1000, 10000, 0, 0};
  for (int c = 0; c < 16; c++) EXPECT_EQ(ValorPieza(c), expected[c]) << c;
  EXPECT_EQ(ValorPieza(-3), 0);
}

TEST(SplitString, TakesWordsAndLeavesTheRest) {
  char text[64] = "  fen  rnb w";
  char word[256];
  SplitString(text, word, 256);
  EXPECT_STREQ(word, "fen");
  EXPECT_STREQ(text, "rnb w");
  SplitString(text, word, 256);
  EXPECT_STREQ(word, "rnb");
  SplitString(text, word, 256);
  EXPECT_STREQ(word, "w");
  EXPECT_STREQ(text, "");
  SplitString(text, word, 256);
  EXPECT_STREQ(word, "");
}

TEST(SplitString, CutWordDropsOneCharacterAndKeepsTheRest) {
  char text[64] = "abcdefgh ij";
  char word[8];
  SplitString(text, word, 5);  // counter 1..4 copies 4 characters, the fifth is dropped
  EXPECT_STREQ(word, "abcd");
  EXPECT_STREQ(text, "fgh ij");
}

TEST(IndexOfShift, FindsFromOffset) {
  EXPECT_EQ(IndexOfShift("e2e4 e7e5 e2e4", "e2e4", 0), 0);
  // Starting at 1 skips the match at 0; "e2e4 e7e5 " is ten characters long, so the next match is
  // at 10.
  EXPECT_EQ(IndexOfShift("e2e4 e7e5 e2e4", "e2e4", 1), 10);
  EXPECT_EQ(IndexOfShift("e2e4", "e2e4", -5), 0);
  EXPECT_EQ(IndexOfShift("e2e4", "e7", 0), -1);
  EXPECT_EQ(IndexOfShift("e2e4", "e2", 40), -1);
  EXPECT_EQ(IndexOfShift("e2", "e2e4", 0), -1);
}

TEST(VerificarDir, SlashesAndFinalSeparator) {
  struct Case { const char *in; int flag; const char *out; };
  const Case cases[] = {
      {"C:\\tb\\gaviota", 1, "C:/tb/gaviota/"}, {"/data/tb/", 1, "/data/tb/"},
      {"/data/tb", 0, "/data/tb"}, {"", 1, ""},
  };
  for (const auto &c : cases) {
    char buf[256] = {0};
    std::strcpy(buf, c.in);
    // Flag 1 adds the final "/" only where it is missing, and an empty path stays empty instead of
    // turning into the root "/".
    VerificarDir(buf, c.flag);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
}
