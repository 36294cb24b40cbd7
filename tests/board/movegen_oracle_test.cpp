// The move list the searches generate (all moves, and captures only) against a plain scan
// written out square by square in the generation order, word for word, along random
// games in both rule sets and over random placements.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "search/core_position.h"
#include "support/plain_attacks.h"
#include "support/random_positions.h"

namespace {

// Rebuilds the pseudo-legal move list of the side to move straight from the squares of
// TableroGlobal, one move word at a time. Order is part of the result: the scan of squares, the
// offsets inside each piece and castling before king steps must all match the engine, since the
// lists are compared as sequences.
class GeneracionPlana {
 public:
  std::vector<int32_t> Generar(int modo) {
    const TipoTablero &t = TableroGlobal;
    c_ = t.Casillas;
    color_ = t.ColorCasilla;
    modo_ = modo;
    lista_.clear();
    if (t.Turno == 1) {
      // Square 0 is a8 and 63 is h1, so each side is scanned from its own back rank forward. White
      // codes are 1 to 6 and black 8 to 13; subtracting 7 gives black the same types, while empty
      // squares and enemy pieces fall outside 1 to 6.
      for (int s = 63; s >= 0; s--) Pieza(s, c_[s], 1);
    } else {
      for (int s = 0; s < 64; s++) Pieza(s, c_[s] - 7, 0);
    }
    return lista_;
  }

 private:
  const int32_t *c_;
  const int32_t *color_;
  int modo_;
  std::vector<int32_t> lista_;

  static bool Dentro(int s) { return s >= 0 && s < 64; }
  // Empty is 7, the one code both tests accept: white may enter 7 and up, black 7 and down.
  bool Entrable(int s, int blancas) const { return blancas ? c_[s] > 6 : c_[s] < 8; }
  int Capturado(int s) const { return c_[s] == Vacia ? Ninguna : c_[s]; }

  void Normal(int o, int d) {
    if (modo_ == 2 && c_[d] == Vacia) return;
    // Origin takes bits 0-6, destination 7-13, piece 14-17, captured piece 18-21 and promotion
    // 22-25, all ones meaning no promotion. Black's g8f6 has origin 6 and destination 21.
    lista_.push_back(0x3c00000 | Capturado(d) << 18 | c_[o] << 14 | d << 7 | o);
  }
  void Coronar(int o, int d) {
    // In mode 2 a promotion by a plain push is left out; only capturing promotions stay.
    if (modo_ == 2 && c_[d] == Vacia) return;
    const int base = c_[o] <= 6 ? 0 : 7;
    // Queen, rook, bishop, knight, in that order; base shifts the type to the pawn's colour.
    for (int r : {5, 4, 3, 2}) lista_.push_back((r + base) << 22 | Capturado(d) << 18 | c_[o] << 14 | d << 7 | o);
  }
  // Listed in both modes, as it is a capture although its destination is empty. The captured field
  // stays all ones, so the word does not name the pawn taken.
  void AlPaso(int o, int d) { lista_.push_back(0x7fc0000 | c_[o] << 14 | d << 7 | o); }
  void Doble(int o, int d) {
    if (modo_ != 2) lista_.push_back(0xbfc0000 | c_[o] << 14 | d << 7 | o);
  }
  void Enroque(int o, int d) {
    if (modo_ != 2) lista_.push_back(0x13fc0000 | c_[o] << 14 | d << 7 | o);
  }

  // tipo 1 pawn .. 6 king of the side to move; anything else is not its piece.
  void Pieza(int s, int tipo, int blancas) {
    switch (tipo) {
      case 1: Peon(s, blancas); break;
      case 2:
        // A knight step always changes square colour, so an equal colour means the offset wrapped
        // round the board edge: 7 + 10 = 17 would be h8 to b6.
        for (int o : {10, -6, 6, -10, 17, 15, -15, -17})
          if (Dentro(s + o) && color_[s + o] != color_[s] && Entrable(s + o, blancas)) Normal(s, s + o);
        break;
      case 3: Alfil(s, blancas); break;
      case 4: Torre(s, blancas); break;
      case 5: Torre(s, blancas); Alfil(s, blancas); break;
      case 6: Rey(s, blancas); break;
      default: break;
    }
  }

  // Steps along a ray while rule(next) holds: own piece stops, a capture is the last move.
  template <class R>
  void Rayo(int s, int o, int blancas, R regla) {
    for (int p = s + o; regla(p); p += o) {
      if (!Entrable(p, blancas)) return;
      Normal(s, p);
      if (c_[p] != Vacia) return;
    }
  }
  void Alfil(int s, int blancas) {
    // Diagonal steps keep the square colour; 7 + 9 = 16 changes it, which ends the ray at the
    // h-file.
    for (int o : {9, 7, -7, -9}) Rayo(s, o, blancas, [&](int p) { return Dentro(p) && color_[p] == color_[s]; });
  }
  void Torre(int s, int blancas) {
    for (int o : {8, -8}) Rayo(s, o, blancas, [](int p) { return Dentro(p); });
    // Sideways rays are held to the rank: s & ~7 is its first square and s | 7 its last.
    Rayo(s, -1, blancas, [&](int p) { return p >= (s & ~7); });
    Rayo(s, 1, blancas, [&](int p) { return p <= (s | 7); });
  }

  void Peon(int s, int blancas) {
    const int avance = blancas ? -8 : 8;
    const bool ultima = blancas ? s <= 7 : s >= 56;
    if (ultima) return;
    const int alPaso = TableroGlobal.AlPaso;
    auto promocion = [&](int d) { return blancas ? d <= 7 : d >= 56; };
    auto mover = [&](int d) { promocion(d) ? Coronar(s, d) : Normal(s, d); };
    // 1. En passant; 2.-3. captures; 4. push; 5. double step.
    const int ep[2][2] = {{-1, 7}, {1, 9}};  // black: AlPaso s - 1 -> s + 7, s + 1 -> s + 9
    if (alPaso != 0) {
      for (const auto &e : ep) {
        // AlPaso holds the square of the pawn that can be taken, not the one behind it. A white
        // pawn on 28 with AlPaso 27 matches the second pair and lands on 28 - 9 = 19. The colour
        // test rejects a neighbour across the edge, such as 31 for a pawn on 32.
        const int lado = blancas ? -e[0] : e[0], d = blancas ? s - e[1] : s + e[1];
        if (alPaso == s + lado && Dentro(d) && color_[d] == color_[s]) AlPaso(s, d);
      }
    }
    for (int o : {7, 9}) {
      const int d = blancas ? s - o : s + o;
      if (Dentro(d) && color_[d] == color_[s] && (blancas ? c_[d] >= 8 : c_[d] <= 6)) mover(d);
    }
    if (c_[s + avance] == Vacia) mover(s + avance);
    const bool segunda = blancas ? s >= 48 : s <= 15;
    if (segunda && c_[s + avance] == Vacia && c_[s + 2 * avance] == Vacia) Doble(s, s + 2 * avance);
  }

  bool Atacada(int s, int blancas) const { return AtacadaPlana(c_, color_, s, blancas ? 0 : 1); }

  void Rey(int s, int blancas) {
    const TipoTablero &t = TableroGlobal;
    const int derechos = blancas ? t.EnroqueBlancas : t.EnroqueNegras;
    const int base = blancas ? 56 : 0, torre = blancas ? TorreBlanca : TorreNegra, rey = c_[s];
    // Any other value, such as 0 or the -1 left by castling, allows neither side.
    const bool corto = derechos == 1 || derechos == 3, largo = derechos == 2 || derechos == 3;
    if (!TipoJuego.Ajedrez960) {
      const int e = base + 4;
      // The king's landing square is not tested for attack, so the list may hold a castling that
      // HacerMovimiento's legality test refuses.
      if (s == e && corto && c_[base + 7] == torre && c_[e + 1] == Vacia && c_[e + 2] == Vacia && !Atacada(e, blancas) &&
          !Atacada(e + 1, blancas))
        Enroque(e, e + 2);
      // The b-file square must be empty for the rook to pass, but may be attacked.
      if (s == e && largo && c_[base] == torre && c_[e - 1] == Vacia && c_[e - 2] == Vacia && c_[e - 3] == Vacia &&
          !Atacada(e, blancas) && !Atacada(e - 1, blancas))
        Enroque(e, e - 2);
    } else {
      const int k = s, g = base + 6, f = base + 5, d = base + 3, c = base + 2, b = base + 1;
      const int rc = blancas ? t.TorreCortaBlancas : t.TorreCortaNegras;
      const int rl = blancas ? t.TorreLargaBlancas : t.TorreLargaNegras;
      if (corto && c_[rc] == torre && k <= g) {
        bool ok = true;
        // Walks the king's whole path, landing square included; only the castling rook may stand
        // on it. The move's destination is the rook's square, not g.
        for (int i = k; i <= g; i++) {
          if (Atacada(i, blancas)) ok = false;
          if (i > k && c_[i] != Vacia && i != rc) ok = false;
        }
        // A king already on g gives a path of one square, so the rook's target f needs its own
        // test.
        if (k == g && c_[f] != Vacia) ok = false;
        if (ok) Enroque(k, rc);
      }
      if (largo && c_[rl] == torre) {
        bool ok = false;
        // From b the king moves up to c, against the direction of the loop below, so its path and
        // the rook's target d are tested here.
        if (k == b) {
          ok = c_[c] == Vacia && c_[d] == Vacia && !Atacada(b, blancas) && !Atacada(c, blancas);
        } else if (k >= c) {
          ok = true;
          for (int j = k; j >= c; j--)
            if ((c_[j] != Vacia && c_[j] != rey && j != rl) || Atacada(j, blancas)) ok = false;
          // Covers the rook's path to d when it starts at or left of d. With king on c1 (58) and
          // rook on a1 (56), this is what checks 57 and 59. A rook right of d lies within the
          // king's path already walked.
          if (rl <= d)
            for (int j = rl; j <= d; j++)
              if (c_[j] != Vacia && c_[j] != rey && j != rl) ok = false;
        }
        if (ok) Enroque(k, rl);
      }
    }
    const int pasos[8] = {8, -8, 1, -1, 9, -9, 7, -7};
    for (int o : pasos) {
      const int p = s + o;
      if (!Dentro(p) || !Entrable(p, blancas)) continue;
      const bool lateral = o == 1 || o == -1, diagonal = o == 9 || o == -9 || o == 7 || o == -7;
      // A sideways step must change square colour and a diagonal one keep it; otherwise it wrapped
      // round the edge. Attacked squares are not filtered.
      if (lateral && color_[p] == color_[s]) continue;
      if (diagonal && color_[p] != color_[s]) continue;
      Normal(s, p);
    }
  }
};

// The engine's list in mode 1 and mode 2 against the plain scan; returns the moves compared.
int Comparar(GeneracionPlana &plana, int *fallos, const std::string &donde) {
  int total = 0;
  for (int modo : {1, 2}) {
    const std::vector<int32_t> esperada = plana.Generar(modo);
    ListaMovimientos lista;
    const int n = GenerarMovimientos(modo, lista);
    std::vector<int32_t> obtenida;
    for (int i = 0; i < n; i++) obtenida.push_back(lista[i].Jugada);
    total += n;
    // Each mismatch is counted, but only the first five are printed; the count is shared through
    // fallos across all calls of a test.
    if (obtenida != esperada && (*fallos)++ < 5) {
      size_t i = 0;
      while (i < obtenida.size() && i < esperada.size() && obtenida[i] == esperada[i]) i++;
      ADD_FAILURE() << donde << " mode " << modo << ": " << obtenida.size() << " moves, expected " << esperada.size()
                    << "; first difference at " << i << ": "
                    << (i < obtenida.size() ? TextoCoordenadas(obtenida[i]) : "-") << " / "
                    << (i < esperada.size() ? TextoCoordenadas(esperada[i]) : "-");
    }
  }
  return total;
}

TEST(GeneracionPlana, SameListsAlongRandomGamesInBothRuleSets) {
  std::mt19937 rng(31);
  GeneracionPlana plana;
  int fallos = 0, jugadas = 0, partidas960 = 0;
  RecorrerPartidasAzar(rng, 6, 200, [&](int ajedrez960) {
    // Counts positions visited under Chess960 rules, not games.
    partidas960 += ajedrez960;
    jugadas += Comparar(plana, &fallos, ajedrez960 ? "Chess960 game" : "game");
  });
  TipoJuego.Ajedrez960 = 0;
  EXPECT_EQ(fallos, 0);
  // These floors keep the test from passing on too few positions; jugadas adds both modes, so a
  // capture counts twice.
  EXPECT_GT(partidas960, 10000);
  EXPECT_GT(jugadas, 1000000);
}

TEST(GeneracionPlana, SameListsOverRandomPlacements) {
  std::mt19937 rng(8);
  GeneracionPlana plana;
  int fallos = 0;
  for (int i = 0; i < 30000; i++) {
    const std::string fen = ColocacionAzar(rng);
    // The comparison reads TableroGlobal; fen serves only to label a failure.
    Comparar(plana, &fallos, fen);
  }
  EXPECT_EQ(fallos, 0);
}

}  // namespace
