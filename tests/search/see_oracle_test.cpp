// The exchange evaluation written out plainly on a copy of the board: square by square
// with the offset lists in their order, square colours for the edges, its own make and
// unmake and its own attack test. Compared with See before and after the move is made,
// along random games, over random placements and on boards without one of the kings.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "core_position.h"
#include "support/plain_attacks.h"
#include "support/random_positions.h"

namespace {

class SeeReferencia {
 public:
  // The value of jugada with bando (1 white) the side it is asked for, on the board as it
  // stands in TableroGlobal, which is only read.
  int See(int32_t jugada, int bando) {
    const TipoTablero &g = TableroGlobal;
    std::memcpy(c_, g.Casillas, sizeof c_);
    std::memcpy(color_, g.ColorCasilla, sizeof color_);
    rb_ = g.CasillaReyBlanco;
    rn_ = g.CasillaReyNegro;
    n_ = 0;
    const int t = Destino(jugada), v = Capturada(jugada);
    if (jugada & (FlagEnroque | FlagAlPaso)) return 1;
    if (c_[t] == v) {
      if (!Hacer(jugada)) return 1;
      bando = 1 - bando;
    } else if (v == Ninguna) {
      return 0;
    }
    int r[40], k = 0;
    for (; k < 40; k++) {
      r[k] = Menor(t, bando);
      if (r[k] == 0) break;
      bando = 1 - bando;
    }
    while (n_ > 0) Deshacer();
    int valor = ValorPieza(v);
    for (int i = 0; i < k; i++) valor += (i % 2 ? 1 : -1) * ValorPieza(Capturada(r[i]));
    return valor;
  }

 private:
  int32_t c_[64], color_[64];
  int rb_, rn_;
  struct {
    int32_t jugada;
    int rb, rn;
  } pila_[41];
  int n_;

  static bool Dentro(int s) { return s >= 0 && s < 64; }

  bool Atacada(int s, int blancas) const { return AtacadaPlana(c_, color_, s, blancas); }

  int Hacer(int32_t m) {
    pila_[n_++] = {m, rb_, rn_};
    const int o = Origen(m), d = Destino(m), pieza = c_[o];
    if (pieza == ReyBlanco) rb_ = d;
    if (pieza == ReyNegro) rn_ = d;
    c_[d] = pieza;
    c_[o] = Vacia;
    if (Coronacion(m) != Ninguna) c_[d] = Coronacion(m);
    const int blancas = Pieza(m) <= 6;
    if (Atacada(blancas ? rb_ : rn_, !blancas)) {
      Deshacer();
      return 0;
    }
    return 1;
  }

  void Deshacer() {
    const auto &e = pila_[--n_];
    const int32_t m = e.jugada;
    c_[Origen(m)] = c_[Destino(m)];
    c_[Destino(m)] = Capturada(m);
    if (Coronacion(m) != Ninguna) c_[Origen(m)] = Pieza(m) < 7 ? PeonBlanco : PeonNegro;
    rb_ = e.rb;
    rn_ = e.rn;
  }

  // The capture of pieza from desde onto t, made when legal (then its word), else 0.
  int32_t Intentar(int desde, int t, int pieza) {
    int r = Ninguna;
    if (pieza == PeonBlanco && t <= 7) r = DamaBlanca;
    if (pieza == PeonNegro && t >= 56) r = DamaNegra;
    const int32_t m = (r << 22) | (c_[t] << 18) | (pieza << 14) | (t << 7) | desde;
    return Hacer(m) ? m : 0;
  }

  // Candidates one step away: offsets in order, each with its colour rule.
  int32_t Saltos(int t, int pieza, std::initializer_list<int> offsets, bool mismoColor) {
    for (int o : offsets) {
      const int p = t + o;
      if (!Dentro(p) || (color_[p] == color_[t]) != mismoColor || c_[p] != pieza) continue;
      if (int32_t m = Intentar(p, t, pieza)) return m;
    }
    return 0;
  }

  // The first occupied square along each ray in order, when it holds pieza.
  int32_t Rayos(int t, int pieza, std::initializer_list<int> offsets, bool diagonal) {
    for (int o : offsets) {
      for (int q = t, p = t + o; Dentro(p); q = p, p += o) {
        if (diagonal ? color_[p] != color_[t] : color_[p] == color_[q]) break;
        if (c_[p] == Vacia) continue;
        if (c_[p] == pieza)
          if (int32_t m = Intentar(p, t, pieza)) return m;
        break;
      }
    }
    return 0;
  }

  int32_t Menor(int t, int blancas) {
    if (blancas ? c_[t] < 8 : c_[t] > 6) return 0;
    const int d = blancas ? 0 : 7;
    int32_t m;
    if ((m = Saltos(t, PeonBlanco + d, blancas ? std::initializer_list<int>{7, 9} : std::initializer_list<int>{-7, -9},
                    true)))
      return m;
    if ((m = Saltos(t, CaballoBlanco + d, {-17, -15, -10, -6, 6, 10, 15, 17}, false))) return m;
    if ((m = Rayos(t, AlfilBlanco + d, {9, -9, -7, 7}, true))) return m;
    if ((m = Rayos(t, TorreBlanca + d, {1, -1, -8, 8}, false))) return m;
    if ((m = Rayos(t, DamaBlanca + d, {-9, 9, -7, 7}, true))) return m;
    if ((m = Rayos(t, DamaBlanca + d, {1, -1, 8, -8}, false))) return m;
    if ((m = Saltos(t, ReyBlanco + d, {-9, 9, -7, 7}, true))) return m;
    return Saltos(t, ReyBlanco + d, {1, -1, 8, -8}, false);
  }
};

std::string Texto(int32_t m) { return TextoCoordenadas(m); }

// Every pseudo-legal move of the position against the reference, before it is made (the
// mover asks) and, when legal, after (the opponent asks); the board comes back whole.
// Returns the number of captures compared.
int CompararPosicion(SeeReferencia &ref, int *fallos, const std::string &donde) {
  ListaMovimientos lista;
  const int n = GenerarMovimientos(1, lista);
  int capturas = 0;
  for (int i = 0; i < n; i++) {
    const int32_t m = lista[i].Jugada;
    const int bando = TableroGlobal.Turno;
    const int esperado = ref.See(m, bando);
    TipoTablero antes;
    std::memcpy(&antes, &TableroGlobal, sizeof antes);
    const int antes_ = See(m, bando);
    const bool intacto = std::memcmp(&antes, &TableroGlobal, sizeof antes) == 0;
    capturas += EsCaptura(m);
    if ((antes_ != esperado || !intacto) && (*fallos)++ < 5)
      ADD_FAILURE() << donde << " " << Texto(m) << ": See " << antes_ << ", reference " << esperado
                    << (intacto ? "" : ", board changed");
    if (HacerMovimiento(m, 1) == 1) {
      const int despues = See(m, TableroGlobal.Turno);
      const int esperadoHecho = ref.See(m, TableroGlobal.Turno);
      if ((despues != esperado || esperadoHecho != esperado) && (*fallos)++ < 5)
        ADD_FAILURE() << donde << " " << Texto(m) << " made: See " << despues << ", reference " << esperadoHecho
                      << ", before " << esperado;
    }
    DeshacerMovimiento();
  }
  return capturas;
}

TEST(SeeReferencia, SameValuesAlongRandomGames) {
  PonerPosicion("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  std::mt19937 rng(77);
  SeeReferencia ref;
  int fallos = 0, capturas = 0;
  RecorrerPartidasAzar(rng, 12, 160, [&](int) { capturas += CompararPosicion(ref, &fallos, "game"); });
  EXPECT_EQ(fallos, 0);
  EXPECT_GT(capturas, 150000);
}

TEST(SeeReferencia, SameValuesOverRandomPlacements) {
  PonerPosicion("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  std::mt19937 rng(4242);
  SeeReferencia ref;
  int fallos = 0, capturas = 0;
  for (int i = 0; i < 100000; i++) {
    const std::string fen = ColocacionAzar(rng);
    capturas += CompararPosicion(ref, &fallos, fen);
  }
  EXPECT_EQ(fallos, 0);
  EXPECT_GT(capturas, 150000);
}

// Placements crowded around one square: a piece on it and up to 16 more, most of them on
// its lines (behind one another, so that captures uncover sliders), on its knight squares
// or next to it, and often a king on one of its lines, so that pieces on the way are
// pinned and recaptures open lines to a king.
std::string ColocacionCambio(std::mt19937 &rng) {
  const TipoGeometriaTablero &g = GeometriaTablero;
  static const char kPiezas[] = "PPNBRQKpnbrqk";
  for (;;) {
    char tablero[64];
    for (char &c : tablero) c = '.';
    const int t = static_cast<int>(rng() % 64);
    const uint64_t cerca = g.Diagonales[t] | g.Rectas[t] | g.Caballo[t];
    auto libre = [&](bool enLinea, bool peon) {
      for (;;) {
        int s = static_cast<int>(rng() % 64);
        if (enLinea && !((cerca >> s) & 1)) continue;
        if (s == t || tablero[s] != '.' || (peon && (s < 8 || s >= 56))) continue;
        return s;
      }
    };
    for (const char rey : {'K', 'k'}) tablero[libre(rng() % 2 == 0, false)] = rey;
    const char victima = "pnbrqPNBRQ"[rng() % 10];
    if ((victima == 'p' || victima == 'P') && (t < 8 || t >= 56)) continue;
    tablero[t] = victima;
    const int piezas = 4 + static_cast<int>(rng() % 13);
    for (int i = 0; i < piezas; i++) {
      char c = kPiezas[rng() % 13];
      if (c == 'K' || c == 'k') c = c == 'K' ? 'Q' : 'q';
      tablero[libre(rng() % 5 != 0, c == 'P' || c == 'p')] = c;
    }
    const std::string fen = FenConTurnoAzar(rng, tablero);
    if (!fen.empty()) return fen;
  }
}

TEST(SeeReferencia, SameValuesOverCrowdedSquares) {
  PonerPosicion("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  std::mt19937 rng(2611);
  SeeReferencia ref;
  int fallos = 0, capturas = 0;
  for (int i = 0; i < 40000; i++) {
    const std::string fen = ColocacionCambio(rng);
    capturas += CompararPosicion(ref, &fallos, fen);
  }
  EXPECT_EQ(fallos, 0);
  EXPECT_GT(capturas, 150000);
}

// The same comparison on boards without one of the kings, which the FEN reader accepts:
// the king field of that side then names a square its king does not stand on.
std::string SinRey(const std::string &fen, char rey) {
  std::string casillas, resto = fen.substr(fen.find(' '));
  for (char c : fen.substr(0, fen.find(' '))) {
    if (c >= '1' && c <= '8') casillas.append(c - '0', '.');
    else if (c != '/') casillas += c == rey ? '.' : c;
  }
  return CampoTablero(casillas) + resto;
}

TEST(SeeReferencia, SameValuesWithoutAKing) {
  PonerPosicion("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  std::mt19937 rng(99);
  SeeReferencia ref;
  int fallos = 0, capturas = 0;
  for (const char *fen : {"8/8/8/8/8/8/8/R3K1N1 w - - 0 1", "r3k1n1/8/8/8/8/8/8/R5N1 w - - 0 1",
                          "r3k1n1/8/8/8/8/8/8/R5N1 b - - 0 1", "rn2k3/1b6/8/3q4/8/8/8/R1Q5 w - - 0 1"}) {
    PonerPosicion(fen);
    capturas += CompararPosicion(ref, &fallos, fen);
  }
  for (int i = 0; i < 20000; i++) {
    const std::string fen = SinRey(ColocacionAzar(rng), i % 2 ? 'K' : 'k');
    PonerPosicion(fen.c_str());
    // The king taken away may have stood between the other king and a checker.
    if (i % 2 && Jaque(0) && TableroGlobal.Turno == 1) continue;
    if (i % 2 == 0 && Jaque(1) && TableroGlobal.Turno == 0) continue;
    capturas += CompararPosicion(ref, &fallos, fen);
  }
  EXPECT_EQ(fallos, 0);
  EXPECT_GT(capturas, 20000);
}

}  // namespace
