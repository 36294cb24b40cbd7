// Move words, generation order, captures-only mode, castling in both rule sets, the
// generators' outputs, and the attack test's edge guards.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/movegen.h"
#include "fixture.h"

static std::vector<std::string> V(std::initializer_list<const char *> l) { return {l.begin(), l.end()}; }

TEST(Generacion, StartPositionOrder) {
  ASSERT_EQ(Cargar("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 1);
  EXPECT_EQ(Textos(), V({"g1h3", "g1f3", "b1c3", "b1a3", "h2h3", "h2h4", "g2g3", "g2g4", "f2f3", "f2f4",
                         "e2e3", "e2e4", "d2d3", "d2d4", "c2c3", "c2c4", "b2b3", "b2b4", "a2a3", "a2a4"}));
  ListaMovimientos lista;
  EXPECT_EQ(GenerarMovimientos(1, lista), 20);
  EXPECT_EQ(lista[11].Jugada, 0xbfc0000 | 1 << 14 | 36 << 7 | 52);  // e2e4, a double step
}

// Piece order of the rays and steps, each from d4 on an otherwise bare board.
TEST(Generacion, PieceRayOrder) {
  ASSERT_EQ(Cargar("7k/8/8/8/3K4/8/8/8 w - - 0 1"), 1);
  EXPECT_EQ(Textos(), V({"d4d3", "d4d5", "d4e4", "d4c4", "d4e3", "d4c5", "d4c3", "d4e5"}));
  ASSERT_EQ(Cargar("k7/8/8/8/3Q4/8/8/7K w - - 0 1"), 1);
  std::vector<std::string> dama = Textos();
  dama.erase(dama.begin(), dama.begin() + 3);  // the king on h1 comes first in the scan
  EXPECT_EQ(dama, V({"d4d3", "d4d2", "d4d1", "d4d5", "d4d6", "d4d7", "d4d8", "d4c4", "d4b4", "d4a4",
                     "d4e4", "d4f4", "d4g4", "d4h4", "d4e3", "d4f2", "d4g1", "d4c3", "d4b2", "d4a1",
                     "d4e5", "d4f6", "d4g7", "d4h8", "d4c5", "d4b6", "d4a7"}));
  ASSERT_EQ(Cargar("K7/8/8/8/3N4/8/8/7k w - - 0 1"), 1);  // the a8 king is scanned last
  std::vector<std::string> caballo = Textos();
  caballo.resize(8);
  EXPECT_EQ(caballo, V({"d4f3", "d4f5", "d4b3", "d4b5", "d4e2", "d4c2", "d4e6", "d4c6"}));
}

TEST(Generacion, BlackScansFromA8) {
  ASSERT_EQ(Cargar("r7/8/8/8/8/8/8/K6k b - - 0 1"), 1);
  std::vector<std::string> v = Textos();
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.front().substr(0, 2), "a8");
  EXPECT_EQ(v.back().substr(0, 2), "h1");
}

// Promotions come queen, rook, bishop, knight; captures (s - 7, then s - 9) before the
// push. In captures-only mode the quiet promotions go.
TEST(Generacion, PromotionsAndCapturesOnly) {
  ASSERT_EQ(Cargar("Kr1n3k/2P5/8/8/8/8/8/8 w - - 0 1"), 1);
  std::vector<std::string> v = Textos();
  v.resize(12);
  EXPECT_EQ(v, V({"c7d8q", "c7d8r", "c7d8b", "c7d8n", "c7b8q", "c7b8r", "c7b8b", "c7b8n",
                  "c7c8q", "c7c8r", "c7c8b", "c7c8n"}));
  ListaMovimientos lista;
  const int n = GenerarMovimientos(2, lista);
  ASSERT_EQ(n, 9);  // the eight capturing promotions, then the king's capture on b8
  EXPECT_EQ(Texto(lista[8].Jugada), "a8b8");
  EXPECT_EQ(Capturada(lista[0].Jugada), CaballoNegro);
  EXPECT_EQ(Coronacion(lista[0].Jugada), DamaBlanca);
  EXPECT_EQ(Capturada(lista[4].Jugada), TorreNegra);
  ASSERT_EQ(Cargar("K7/8/8/8/8/8/5p2/4N2k b - - 0 1"), 1);
  v = Textos();
  v.resize(8);
  EXPECT_EQ(v, V({"f2e1q", "f2e1r", "f2e1b", "f2e1n", "f2f1q", "f2f1r", "f2f1b", "f2f1n"}));
}

// En passant first, with Capturada = 15 and the flag; in mode 2 only the capture.
TEST(Generacion, EnPassant) {
  ASSERT_EQ(Cargar("K6k/8/8/3pP3/8/8/8/8 w - d6 0 1"), 1);
  ASSERT_EQ(TableroGlobal.AlPaso, 27);
  std::vector<std::string> v = Textos();
  ASSERT_GE(v.size(), 2u);
  EXPECT_EQ(v[0], "e5d6");
  EXPECT_EQ(v[1], "e5e6");
  ListaMovimientos lista;
  ASSERT_EQ(GenerarMovimientos(2, lista), 1);
  EXPECT_EQ(lista[0].Jugada, 0x7fc0000 | PeonBlanco << 14 | 19 << 7 | 28);
  EXPECT_EQ(Capturada(lista[0].Jugada), Ninguna);
  EXPECT_TRUE(EsCaptura(lista[0].Jugada));
}

// Castling: which of e1g1 / e1c1 (standard) or e1h1 / e1a1 (Chess960) a black rook on
// a given square leaves, with the king's other moves after them.
struct CasoEnroque {
  const char *fen;
  int chess960;
  std::vector<std::string> enroques;
};

class Enroques : public ::testing::TestWithParam<CasoEnroque> {};

TEST_P(Enroques, GeneratedBeforeKingSteps) {
  const CasoEnroque &c = GetParam();
  ASSERT_EQ(Cargar(c.fen, c.chess960), 1) << c.fen;
  ListaMovimientos lista;
  const int n = GenerarMovimientos(1, lista);
  std::vector<std::string> enroques;
  int primero = -1, ultimo = -1, primerRey = -1;
  for (int i = 0; i < n; i++) {
    const int32_t m = lista[i].Jugada;
    if (m & FlagEnroque) {
      enroques.push_back(Texto(m));
      if (primero < 0) primero = i;
      ultimo = i;
    } else if (Pieza(m) == ReyBlanco && primerRey < 0) {
      primerRey = i;
    }
  }
  EXPECT_EQ(enroques, c.enroques) << c.fen;
  if (ultimo >= 0 && primerRey >= 0) {
    EXPECT_LT(ultimo, primerRey) << c.fen;
  }
  const int capturas = GenerarMovimientos(2, lista);
  for (int i = 0; i < capturas; i++) EXPECT_FALSE(lista[i].Jugada & FlagEnroque) << "mode 2";
}

INSTANTIATE_TEST_SUITE_P(Tabla, Enroques, ::testing::Values(
    CasoEnroque{"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", 0, {"e1g1", "e1c1"}},
    CasoEnroque{"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", 0, {"e1c1"}},         // f1 attacked
    CasoEnroque{"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", 0, {"e1g1", "e1c1"}},  // g1: left to legality
    CasoEnroque{"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", 0, {"e1g1", "e1c1"}},  // b1 may be attacked
    CasoEnroque{"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", 0, {"e1g1"}},         // d1 attacked
    CasoEnroque{"4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", 0, {"e1c1"}},
    CasoEnroque{"4k3/8/8/8/8/8/8/R3K1NR w KQ - 0 1", 0, {"e1c1"}},         // g1 occupied
    CasoEnroque{"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", 0, {}},              // in check
    CasoEnroque{"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", 1, {"e1h1", "e1a1"}},
    CasoEnroque{"2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", 1, {"e1h1"}},        // c1 attacked
    CasoEnroque{"4k3/8/8/8/8/8/8/5KR1 w G - 0 1", 1, {"f1g1"}},
    CasoEnroque{"4k3/8/8/8/8/8/8/6KR w H - 0 1", 1, {"g1h1"}},
    CasoEnroque{"4k3/8/8/8/8/8/8/5BKR w H - 0 1", 1, {}},                  // f1 must be empty
    CasoEnroque{"4k3/8/8/8/8/8/8/RK6 w A - 0 1", 1, {"b1a1"}},
    CasoEnroque{"4k3/8/8/8/8/8/8/RKN5 w A - 0 1", 1, {}},                  // c1 must be empty
    CasoEnroque{"4k3/8/8/8/8/8/8/1RR1K3 w B - 0 1", 1, {}},                // another rook on c1
    CasoEnroque{"4k3/8/8/8/8/8/8/2R1K3 w C - 0 1", 1, {"e1c1"}}));

// Attack test guards: edge wrap caught by square colours, blocking, the king's own zone.
TEST(Ataques, EdgeCasesAndBlocking) {
  ASSERT_EQ(Cargar("8/8/7p/8/8/8/8/8 w - - 0 1"), 1);
  EXPECT_EQ(CasillaAtacada<false>(32), 0) << "h6 pawn wraps to a4";
  ASSERT_EQ(Cargar("8/8/8/b7/8/8/8/8 w - - 0 1"), 1);
  EXPECT_EQ(CasillaAtacada<false>(31), 0) << "a5 bishop wraps to h5";
  ASSERT_EQ(Cargar("8/8/7r/8/8/8/8/8 w - - 0 1"), 1);
  EXPECT_EQ(CasillaAtacada<false>(24), 0) << "h6 rook wraps to a5";
  ASSERT_EQ(Cargar("4r3/8/8/8/8/8/8/4K3 w - - 0 1"), 1);
  EXPECT_EQ(CasillaAtacada<false>(60), 1);
  EXPECT_EQ(Jaque(1), 1);
  ASSERT_EQ(Cargar("4r3/8/8/8/8/8/4P3/4K3 w - - 0 1"), 1);
  EXPECT_EQ(CasillaAtacada<false>(60), 0);
  ASSERT_EQ(Cargar("8/8/8/8/4k3/8/8/8 w - - 0 1"), 1);
  EXPECT_EQ(CasillaAtacada<false>(35), 1) << "square next to the black king";
  EXPECT_EQ(CasillaAtacada<true>(35), 0);
  ASSERT_EQ(Cargar("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 1);
  EXPECT_EQ(Jaque(1), 0);
  TableroGlobal.Casillas[43] = CaballoNegro;  // a knight on d3
  SincronizarMapas();
  EXPECT_EQ(Jaque(1), 1);
  Salir = 0;
  EXPECT_EQ(Jaque(2), 0);
  EXPECT_EQ(Salir, 1) << "a side other than 0 or 1";
  Salir = 0;
}

// Every attacker kind from both sides, against a reference that scans the whole board.
TEST(Ataques, MatchesBruteForceOverRandomBoards) {
  uint64_t semilla = 0x9e3779b97f4a7c15ull;
  auto azar = [&semilla]() {
    semilla ^= semilla << 13; semilla ^= semilla >> 7; semilla ^= semilla << 17;
    return semilla;
  };
  // Does the piece on f attack t (ignoring what stands on t)?
  auto ataca = [](int f, int t) {
    const int32_t *c = TableroGlobal.Casillas;
    const int p = c[f];
    const int fr = f >> 3, ff = f & 7, tr = t >> 3, tf = t & 7, dr = tr - fr, df = tf - ff;
    const int tipo = p > 7 ? p - 7 : p;
    const bool blanco = p <= 6;
    auto libre = [&](int sr, int sf) {
      for (int r = fr + sr, k = ff + sf; r != tr || k != tf; r += sr, k += sf)
        if (c[r * 8 + k] != Vacia) return false;
      return true;
    };
    auto signo = [](int x) { return (x > 0) - (x < 0); };
    switch (tipo) {
      case 1: return dr == (blanco ? -1 : 1) && (df == 1 || df == -1);
      case 2: return (dr * dr + df * df) == 5;
      case 3: return dr != 0 && (dr == df || dr == -df) && libre(signo(dr), signo(df));
      case 4: return (dr == 0) != (df == 0) && libre(signo(dr), signo(df));
      case 5: return ((dr != 0 && (dr == df || dr == -df)) || ((dr == 0) != (df == 0))) && libre(signo(dr), signo(df));
      case 6: return dr >= -1 && dr <= 1 && df >= -1 && df <= 1 && (dr || df);
      default: return false;
    }
  };
  ASSERT_EQ(Cargar("8/8/8/8/8/8/8/8 w - - 0 1"), 1);
  for (int ronda = 0; ronda < 300; ronda++) {
    for (int s = 0; s < 64; s++) {
      const int r = static_cast<int>(azar() % 40);  // empty 70%, else one of the 12 codes
      TableroGlobal.Casillas[s] = r < 28 ? Vacia : (r - 28 < 6 ? r - 27 : r - 26);
    }
    SincronizarMapas();
    for (int s = 0; s < 64; s++) {
      bool negro = false, blanco = false;
      for (int f = 0; f < 64; f++) {
        if (f == s || TableroGlobal.Casillas[f] == Vacia || !ataca(f, s)) continue;
        if (TableroGlobal.Casillas[f] > 7) negro = true; else blanco = true;
      }
      ASSERT_EQ(CasillaAtacada<false>(s), negro ? 1 : 0) << "square " << s << " round " << ronda;
      ASSERT_EQ(CasillaAtacada<true>(s), blanco ? 1 : 0) << "square " << s << " round " << ronda;
    }
  }
}

namespace {

// A generator output that keeps the moves it is handed and checks, against the board,
// what the generator claims of each ordinary move: its piece, origin and destination
// beside the word, and its class.
struct SalidaComprobada {
  std::vector<int32_t> jugadas;
  std::vector<std::string> fallos;

  void Fallo(int32_t m, const char *que) { fallos.push_back(Texto(m) + " " + que); }
  static bool EsEspecialPalabra(int32_t m) { return (m & (FlagEnroque | FlagAlPaso)) || EsCoronacion(m); }

  template <int Clase> void Ordinaria(int32_t m, int32_t pieza, int o, int d) {
    jugadas.push_back(m);
    const int32_t *c = TableroGlobal.Casillas;
    if (pieza != Pieza(m) || o != Origen(m) || d != Destino(m)) Fallo(m, "fields beside the word");
    if (c[o] != Pieza(m)) Fallo(m, "piece not on its origin");
    if (EsEspecialPalabra(m)) Fallo(m, "special move handed as ordinary");
    if ((Clase & CLASE_QUIETA) && c[d] != Vacia) Fallo(m, "quiet onto a piece");
    if ((Clase & CLASE_CAPTURA) && (c[d] == Vacia || Capturada(m) != c[d])) Fallo(m, "capture of nothing");
    if (Clase & CLASE_CONOCIDA) {
      const int tipo = Pieza(m) > Vacia ? Pieza(m) - 7 : Pieza(m);  // the white code of its kind
      if (((Clase & CLASE_PEON) != 0) != (tipo == PeonBlanco)) Fallo(m, "pawn class");
      if (((Clase & CLASE_DOBLE) != 0) != ((m & FlagPeonDoble) != 0)) Fallo(m, "double-step class");
      if (((Clase & CLASE_REY) != 0) != (tipo == ReyBlanco)) Fallo(m, "king class");
      if (tipo == TorreBlanca && !(Clase & CLASE_TORRE)) Fallo(m, "rook without its class");
      if ((Clase & CLASE_TORRE) && tipo != TorreBlanca && tipo != DamaBlanca) Fallo(m, "rook class");
    }
  }
  void Especial(int32_t m) {
    jugadas.push_back(m);
    if (!EsEspecialPalabra(m)) Fallo(m, "ordinary move handed as special");
  }
};

template <bool Blanco> void Generar(SalidaComprobada &porCasillas, SalidaComprobada &porPiezas) {
  GenerarBando<Blanco, false>(porCasillas);
  GenerarBandoPorPiezas<Blanco>(porPiezas);
}

}  // namespace

// Along random games from positions with castling of both kinds, en passant and
// promotions: the scan handed to an output gives the list's moves in the list's order,
// the piece-by-piece generation the same moves in some order, and every class either
// claims holds on the board.
TEST(Generacion, OutputsAgreeWithTheListAndTheirClassesHold) {
  struct Inicio { const char *fen; int chess960; };
  const Inicio inicios[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 0},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 0},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 0},
      {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 0},
      {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", 1},
      {"2r1kr2/8/8/8/8/8/8/1R2K1R1 w GBfc - 0 1", 1},
  };
  uint64_t semilla = 0x9e3779b97f4a7c15ull;
  auto azar = [&semilla]() {
    semilla ^= semilla << 13; semilla ^= semilla >> 7; semilla ^= semilla << 17;
    return semilla;
  };
  int posiciones = 0;
  for (const Inicio &inicio : inicios) {
    for (int juego = 0; juego < 20; juego++) {
      ASSERT_EQ(Cargar(inicio.fen, inicio.chess960), 1) << inicio.fen;
      for (int jugada = 0; jugada < 60; jugada++) {
        ListaMovimientos lista;
        const int n = GenerarMovimientos(1, lista);
        std::vector<int32_t> esperadas;
        for (int i = 0; i < n; i++) esperadas.push_back(lista[i].Jugada);
        SalidaComprobada porCasillas, porPiezas;
        if (TableroGlobal.Turno == 1) Generar<true>(porCasillas, porPiezas);
        else Generar<false>(porCasillas, porPiezas);
        const std::string donde = std::string(inicio.fen) + " after " + std::to_string(jugada) + " moves";
        ASSERT_EQ(porCasillas.jugadas, esperadas) << donde;
        ASSERT_TRUE(porCasillas.fallos.empty()) << donde << ": " << porCasillas.fallos.front();
        ASSERT_TRUE(porPiezas.fallos.empty()) << donde << ": " << porPiezas.fallos.front();
        std::sort(esperadas.begin(), esperadas.end());
        std::sort(porPiezas.jugadas.begin(), porPiezas.jugadas.end());
        ASSERT_EQ(porPiezas.jugadas, esperadas) << donde;
        posiciones++;
        std::vector<int32_t> legales;
        for (int i = 0; i < n; i++) {
          if (HacerMovimiento(lista[i].Jugada, 1)) legales.push_back(lista[i].Jugada);
          DeshacerMovimiento();
        }
        if (legales.empty()) break;
        ASSERT_EQ(HacerMovimiento(legales[azar() % legales.size()], 1), 1);
      }
    }
  }
  EXPECT_GT(posiciones, 3000);
}
