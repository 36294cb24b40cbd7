// Making and unmaking: random walks that check every restored field and the key rule,
// the edge cases of each kind of move, the null move, and the key-history bound.
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

// The fields an undo must restore, with the piece counts.
struct Foto {
  int32_t casillas[64];
  int32_t reyB, reyN, enrB, enrN, alPaso, turno, regla50, ply, numeroClaves;
  uint32_t clave;
  int32_t cuentasB[5], cuentasN[5];
};

Foto Tomar() {
  const TipoTablero &t = TableroGlobal;
  Foto f;
  std::memcpy(f.casillas, t.Casillas, sizeof f.casillas);
  f.reyB = t.CasillaReyBlanco; f.reyN = t.CasillaReyNegro;
  f.enrB = t.EnroqueBlancas; f.enrN = t.EnroqueNegras;
  f.alPaso = t.AlPaso; f.turno = t.Turno; f.regla50 = t.Regla50; f.ply = t.Ply;
  f.numeroClaves = t.NumeroClaves; f.clave = t.Clave;
  std::memcpy(f.cuentasB, Blancas.Cuenta, sizeof f.cuentasB);
  std::memcpy(f.cuentasN, Negras.Cuenta, sizeof f.cuentasN);
  return f;
}

void Comparar(const Foto &a, const Foto &b, const std::string &donde) {
  for (int s = 0; s < 64; s++) ASSERT_EQ(a.casillas[s], b.casillas[s]) << donde << " square " << s;
  ASSERT_EQ(a.reyB, b.reyB) << donde;
  ASSERT_EQ(a.reyN, b.reyN) << donde;
  ASSERT_EQ(a.enrB, b.enrB) << donde;
  ASSERT_EQ(a.enrN, b.enrN) << donde;
  ASSERT_EQ(a.alPaso, b.alPaso) << donde;
  ASSERT_EQ(a.turno, b.turno) << donde;
  ASSERT_EQ(a.regla50, b.regla50) << donde;
  ASSERT_EQ(a.ply, b.ply) << donde;
  ASSERT_EQ(a.numeroClaves, b.numeroClaves) << donde;
  ASSERT_EQ(a.clave, b.clave) << donde;
  for (int i = 0; i < 5; i++) {
    ASSERT_EQ(a.cuentasB[i], b.cuentasB[i]) << donde << " white count " << i;
    ASSERT_EQ(a.cuentasN[i], b.cuentasN[i]) << donde << " black count " << i;
  }
}

// The key ObtenerKey computes for the current position, leaving Clave as it was.
uint32_t ClaveDesdeCero() {
  const uint32_t guardada = TableroGlobal.Clave;
  ObtenerKey();
  const uint32_t k = TableroGlobal.Clave;
  TableroGlobal.Clave = guardada;
  return k;
}

struct Arranque {
  const char *fen;
  int chess960;
};

class PaseoAleatorio : public ::testing::TestWithParam<Arranque> {};

// Random walks: moves (legal ones, taken by HacerMovimiento's own test) and null moves
// pushed and popped in random order, to depth 40. After every make: the counts and
// king squares agree with the board, the incremental key equals the key from scratch
// with the side term for an odd number of moves, and the cheap legality and check tests
// agree with the full ones. After every undo: every field is as it was before the make.
TEST_P(PaseoAleatorio, UndoRestoresEveryFieldAndKeyFollowsRule) {
  const Arranque &a = GetParam();
  uint64_t semilla = 0x2545f4914f6cdd1dull ^ std::hash<std::string>()(a.fen);
  auto azar = [&semilla]() {
    semilla ^= semilla << 13; semilla ^= semilla >> 7; semilla ^= semilla << 17;
    return semilla;
  };
  int revisados = 0;
  for (int juego = 0; juego < 40; juego++) {
    ASSERT_EQ(Cargar(a.fen, a.chess960), 1) << a.fen;
    std::vector<Foto> pila;
    std::vector<bool> nulos;
    for (int paso = 0; paso < 160; paso++) {
      const bool bajar = pila.size() < 40 && (pila.empty() || azar() % 4 != 0);
      if (!bajar) {
        if (pila.empty()) break;
        if (nulos.back()) DeshacerMovimientoNull(); else DeshacerMovimiento();
        Comparar(pila.back(), Tomar(), std::string(a.fen) + " undo at depth " + std::to_string(pila.size()));
        pila.pop_back();
        nulos.pop_back();
        continue;
      }
      Foto antes = Tomar();
      const bool enJaque = Jaque(TableroGlobal.Turno) != 0;
      if (!enJaque && azar() % 8 == 0) {
        HacerMovimientoNull();
        pila.push_back(antes);
        nulos.push_back(true);
      } else {
        ListaMovimientos lista;
        const int n = GenerarMovimientos(1, lista);
        std::vector<int32_t> legales;
        std::vector<Foto> tras(n);
        std::vector<uint32_t> apuntada(n);
        std::vector<int> completos(n);
        for (int i = 0; i < n; i++) {
          const int32_t m = lista[i].Jugada;
          const int completo = completos[i] = HacerMovimiento(m, 1);
          tras[i] = Tomar();
          apuntada[i] = TableroGlobal.HistorialClaves[TableroGlobal.NumeroClaves - 1];
          DeshacerMovimiento();
          Comparar(antes, Tomar(), std::string(a.fen) + " probe " + Texto(m));
          ASSERT_EQ(HacerMovimientoLegal(m, enJaque), completo) << a.fen << " " << Texto(m);
          // The check test after a move, as the search asks it, against the full one.
          if (completo && !(m & (FlagAlPaso | FlagEnroque))) {
            ASSERT_EQ(JugadaDaJaque(m), Jaque(TableroGlobal.Turno)) << a.fen << " " << Texto(m);
          }
          DeshacerMovimiento();
          if (completo) legales.push_back(m);
        }
        // The search's inline make from the node saved once, against HacerMovimiento, with a
        // child's move made and unmade in between now and then.
        const TipoNodo nodo = GuardarNodo();
        for (int i = 0; i < n; i++) {
          const int32_t m = lista[i].Jugada;
          const int completo = HacerMovimientoLegalEnLinea(m, nodo, enJaque);
          ASSERT_EQ(completo, completos[i]) << a.fen << " inline " << Texto(m);
          Comparar(tras[i], Tomar(), std::string(a.fen) + " inline make " + Texto(m));
          ASSERT_EQ(TableroGlobal.HistorialClaves[TableroGlobal.NumeroClaves - 1], apuntada[i]) << Texto(m);
          if (completo && azar() % 4 == 0) {
            ListaMovimientos respuestas;
            if (GenerarMovimientos(1, respuestas) > 0) {
              HacerMovimiento(respuestas[0].Jugada, 0);
              DeshacerMovimiento();
            }
          }
          DeshacerMovimientoEnLinea();
          Comparar(antes, Tomar(), std::string(a.fen) + " inline undo " + Texto(m));
        }
        if (legales.empty()) {
          if (pila.empty()) break;
          continue;
        }
        const int32_t m = legales[azar() % legales.size()];
        ASSERT_EQ(HacerMovimiento(m, 1), 1);
        pila.push_back(antes);
        nulos.push_back(false);
      }
      ASSERT_EQ(TableroCorrecto(), 1) << a.fen << " depth " << pila.size();
      const uint32_t esperada = ClaveDesdeCero() ^ (pila.size() % 2 ? zobrist_Tablero[ZOBRIST_TURNO] : 0);
      ASSERT_EQ(TableroGlobal.Clave, esperada) << a.fen << " depth " << pila.size();
      ASSERT_EQ(Salir, 0);
      revisados++;
    }
    while (!pila.empty()) {
      if (nulos.back()) DeshacerMovimientoNull(); else DeshacerMovimiento();
      Comparar(pila.back(), Tomar(), std::string(a.fen) + " final undo");
      pila.pop_back();
      nulos.pop_back();
    }
  }
  EXPECT_GT(revisados, 1000);
}

INSTANTIATE_TEST_SUITE_P(Posiciones, PaseoAleatorio, ::testing::Values(
    Arranque{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
    Arranque{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 0},
    Arranque{"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 0},
    Arranque{"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 0},
    Arranque{"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 0},
    Arranque{"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 0},
    Arranque{"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", 1},
    Arranque{"1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1", 1},
    Arranque{"rk2r3/pppbnppp/3p2n1/P2Pp3/4P2q/R5NP/1PP2PP1/1KNQ1BR1 w Aa - 0 1", 1},
    Arranque{"2r1kr2/8/8/8/8/8/8/1R2K1R1 w GBfc - 0 1", 1}));


// The half-move clock after each kind of move, made by HacerMovimiento (the path of the
// search and of game moves) from a clock of 7, and back to 7 after the undo: 0 after a
// capture or a pawn move, one more after anything else, a null move included.
struct CasoReloj {
  const char *fen;
  int chess960;
  const char *jugada;  // coordinate text, or "null" for the null move
  int reloj;           // clock after the move
};

class RelojTrasJugada : public ::testing::TestWithParam<CasoReloj> {};

TEST_P(RelojTrasJugada, AfterMakeAndUnmake) {
  const CasoReloj &c = GetParam();
  ASSERT_EQ(Cargar(c.fen, c.chess960), 1) << c.fen;
  ASSERT_EQ(TableroGlobal.Regla50, 7);
  const bool nulo = std::string(c.jugada) == "null";
  if (nulo) {
    HacerMovimientoNull();
  } else {
    ListaMovimientos lista;
    const int n = GenerarMovimientos(1, lista);
    int32_t m = 0;
    for (int i = 0; i < n; i++)
      if (Texto(lista[i].Jugada) == c.jugada) m = lista[i].Jugada;
    ASSERT_NE(m, 0) << c.jugada << " not generated";
    ASSERT_EQ(HacerMovimiento(m, 1), 1) << c.jugada;
  }
  EXPECT_EQ(TableroGlobal.Regla50, c.reloj) << c.fen << " " << c.jugada;
  if (nulo) DeshacerMovimientoNull(); else DeshacerMovimiento();
  EXPECT_EQ(TableroGlobal.Regla50, 7) << c.fen << " " << c.jugada << " undone";
}

INSTANTIATE_TEST_SUITE_P(Tabla, RelojTrasJugada, ::testing::Values(
    CasoReloj{"4k3/8/8/3p4/8/8/8/3QK3 w - - 7 1", 0, "d1d5", 0},       // capture by a piece
    CasoReloj{"4k3/8/8/8/8/8/4r3/4K3 w - - 7 1", 0, "e1e2", 0},        // capture by the king
    CasoReloj{"4k3/8/8/8/8/8/4P3/4K3 w - - 7 1", 0, "e2e3", 0},        // pawn push
    CasoReloj{"4k3/8/8/8/8/8/4P3/4K3 w - - 7 1", 0, "e2e4", 0},        // double step
    CasoReloj{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 7 1", 0, "e5d6", 0},      // en passant
    CasoReloj{"4k3/P7/8/8/8/8/8/4K3 w - - 7 1", 0, "a7a8q", 0},        // promotion
    CasoReloj{"1n2k3/P7/8/8/8/8/8/4K3 w - - 7 1", 0, "a7b8n", 0},      // promotion with capture
    CasoReloj{"4k3/8/8/8/8/8/8/3QK3 w - - 7 1", 0, "d1d4", 8},         // quiet piece move
    CasoReloj{"4k3/8/8/8/8/8/8/4K2R w K - 7 1", 0, "e1f1", 8},         // quiet king move
    CasoReloj{"4k3/8/8/8/8/8/8/4K2R w K - 7 1", 0, "h1h5", 8},         // quiet rook move
    CasoReloj{"4k3/8/8/8/8/8/8/4K2R w K - 7 1", 0, "e1g1", 8},         // castling
    CasoReloj{"4k3/8/8/8/8/8/8/1R2K1R1 w GB - 7 1", 1, "e1g1", 8},     // Chess960 castling
    CasoReloj{"4k3/8/8/8/8/8/8/4K3 b - - 7 1", 0, "e8d8", 8},          // black quiet move
    CasoReloj{"4k3/8/8/8/8/8/3p4/4K3 b - - 7 1", 0, "d2d1r", 0},       // black promotion
    CasoReloj{"4k3/8/8/8/8/8/8/4K3 w - - 7 1", 0, "null", 8}));        // null move

// Castling rights after a capture on a castling rook's square: the captured side loses
// that right (and the capturing rook its own, when it left one), as if its rook had moved
// away; a rook taken anywhere else takes no right. The key follows the rights, and the
// undo gives back both sides' rights and the key. Rights: 1 short, 2 long, 3 both.
struct CasoDerechos {
  const char *fen;
  int chess960;
  const char *jugada;
  int blancas, negras;  // rights after the move
};

class DerechosTrasCaptura : public ::testing::TestWithParam<CasoDerechos> {};

TEST_P(DerechosTrasCaptura, CapturedCastlingRookTakesItsRight) {
  const CasoDerechos &c = GetParam();
  ASSERT_EQ(Cargar(c.fen, c.chess960), 1) << c.fen;
  const Foto antes = Tomar();
  ListaMovimientos lista;
  const int n = GenerarMovimientos(1, lista);
  int32_t m = 0;
  for (int i = 0; i < n; i++)
    if (Texto(lista[i].Jugada) == c.jugada) m = lista[i].Jugada;
  ASSERT_NE(m, 0) << c.jugada << " not generated";
  ASSERT_EQ(HacerMovimiento(m, 1), 1) << c.jugada;
  EXPECT_EQ(TableroGlobal.EnroqueBlancas, c.blancas) << c.fen << " " << c.jugada;
  EXPECT_EQ(TableroGlobal.EnroqueNegras, c.negras) << c.fen << " " << c.jugada;
  EXPECT_EQ(TableroGlobal.Clave, ClaveDesdeCero() ^ zobrist_Tablero[ZOBRIST_TURNO]) << c.jugada;
  DeshacerMovimiento();
  Comparar(antes, Tomar(), std::string(c.fen) + " " + c.jugada + " undone");
}

INSTANTIATE_TEST_SUITE_P(Tabla, DerechosTrasCaptura, ::testing::Values(
    CasoDerechos{"r3k2r/8/8/8/8/8/6b1/R3K2R b KQkq - 0 1", 0, "g2h1", 2, 3},    // h1 taken
    CasoDerechos{"r3k2r/8/8/8/8/8/1b6/R3K2R b KQkq - 0 1", 0, "b2a1", 1, 3},    // a1 taken
    CasoDerechos{"r3k2r/6B1/8/8/8/8/8/R3K2R w KQkq - 0 1", 0, "g7h8", 3, 2},    // h8 taken
    CasoDerechos{"r3k2r/1B6/8/8/8/8/8/R3K2R w KQkq - 0 1", 0, "b7a8", 3, 1},    // a8 taken
    CasoDerechos{"r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1", 0, "b7a8q", 3, 1},   // by a promotion
    CasoDerechos{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 0, "a1a8", 1, 1},      // rook takes rook
    CasoDerechos{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", 0, "h8h1", 2, 2},      // and for black
    CasoDerechos{"r3k3/8/8/7r/8/8/8/R3K2Q w Qq - 0 1", 0, "h1h5", 2, 2},        // rook off its square
    CasoDerechos{"1r2k1r1/8/8/8/8/8/7b/1R2K1R1 b GBgb - 0 1", 1, "h2g1", 2, 3}, // Chess960 g1
    CasoDerechos{"1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GBgb - 0 1", 1, "b1b8", 1, 1},  // Chess960 b1, b8
    CasoDerechos{"1r2k1r1/8/8/8/8/8/6b1/1R2K1RR b GBgb - 0 1", 1, "g2h1", 3, 3}));  // not the castling rook

}  // namespace

// After e2e4: en passant on the pawn (36), clock 0, black to move, the history holds the
// start key; after g8f6 the square is cleared and the clock runs.
TEST(Hacer, DoubleStepThenReply) {
  ASSERT_EQ(Cargar("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 1);
  const uint32_t inicio = TableroGlobal.Clave;
  const int32_t e4 = 0xbfc0000 | 1 << 14 | 36 << 7 | 52;
  ASSERT_EQ(HacerMovimiento(e4, 1), 1);
  EXPECT_EQ(TableroGlobal.AlPaso, 36);
  EXPECT_EQ(TableroGlobal.Regla50, 0);
  EXPECT_EQ(TableroGlobal.Turno, 0);
  EXPECT_EQ(TableroGlobal.NumeroClaves, 1);
  EXPECT_EQ(TableroGlobal.HistorialClaves[0], inicio);
  EXPECT_EQ(TableroGlobal.Clave, ClaveDesdeCero() ^ zobrist_Tablero[ZOBRIST_TURNO]);
  const int32_t f6 = 0x3fc0000 | CaballoNegro << 14 | 21 << 7 | 6;
  ASSERT_EQ(HacerMovimiento(f6, 1), 1);
  EXPECT_EQ(TableroGlobal.AlPaso, 0);
  EXPECT_EQ(TableroGlobal.Regla50, 1);
  EXPECT_EQ(TableroGlobal.Clave, ClaveDesdeCero());
}

TEST(Hacer, SideTermAndCastlingTerms) {
  ASSERT_EQ(Cargar("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 1);
  const uint32_t blancas = TableroGlobal.Clave;
  ASSERT_EQ(Cargar("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"), 1);
  EXPECT_EQ(TableroGlobal.Clave, blancas) << "side to move is not in a set-up key";
  EXPECT_EQ(TableroGlobal.ColorCasilla[0], 1);
  EXPECT_EQ(TableroGlobal.ColorCasilla[63], 1);
  EXPECT_EQ(TableroGlobal.ColorCasilla[7], 0);
  EXPECT_EQ(TableroGlobal.ColorCasilla[56], 0);
}

// e5xd6 en passant: the d5 pawn leaves and the count drops; undo puts it back.
TEST(Hacer, EnPassantCapture) {
  ASSERT_EQ(Cargar("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3"), 1);
  const Foto antes = Tomar();
  const int32_t ep = 0x7fc0000 | PeonBlanco << 14 | 19 << 7 | 28;
  ASSERT_EQ(HacerMovimiento(ep, 1), 1);
  EXPECT_EQ(TableroGlobal.Casillas[27], Vacia);
  EXPECT_EQ(TableroGlobal.Casillas[19], PeonBlanco);
  EXPECT_EQ(Negras.Peones, 7);
  EXPECT_EQ(TableroGlobal.AlPaso, 0);
  EXPECT_EQ(TableroGlobal.Clave, ClaveDesdeCero() ^ zobrist_Tablero[ZOBRIST_TURNO]);
  DeshacerMovimiento();
  EXPECT_EQ(TableroGlobal.Casillas[27], PeonNegro);
  EXPECT_EQ(TableroGlobal.AlPaso, 27);
  Comparar(antes, Tomar(), "undo e5d6");
}

// Rights: a rook leaving h1 takes the short right, coming back gives nothing back; a king
// move takes both; castling leaves -1; undo restores each earlier value.
TEST(Hacer, CastlingRightsThroughMovesAndUndo) {
  ASSERT_EQ(Cargar("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"), 1);
  const int32_t h1h2 = 0x3fc0000 | TorreBlanca << 14 | 55 << 7 | 63;
  const int32_t a8a7 = 0x3fc0000 | TorreNegra << 14 | 8 << 7 | 0;
  const int32_t h2h1 = 0x3fc0000 | TorreBlanca << 14 | 63 << 7 | 55;
  HacerMovimiento(h1h2, 1);
  EXPECT_EQ(TableroGlobal.EnroqueBlancas, 2);
  HacerMovimiento(a8a7, 1);
  EXPECT_EQ(TableroGlobal.EnroqueNegras, 1);
  HacerMovimiento(h2h1, 1);
  EXPECT_EQ(TableroGlobal.EnroqueBlancas, 2);
  EXPECT_EQ(TableroGlobal.Clave, ClaveDesdeCero() ^ zobrist_Tablero[ZOBRIST_TURNO]);
  DeshacerMovimiento();
  DeshacerMovimiento();
  DeshacerMovimiento();
  EXPECT_EQ(TableroGlobal.EnroqueBlancas, 3);
  const int32_t ke2 = 0x3fc0000 | ReyBlanco << 14 | 52 << 7 | 60;
  HacerMovimiento(ke2, 1);
  EXPECT_EQ(TableroGlobal.EnroqueBlancas, 0);
  EXPECT_EQ(TableroGlobal.CasillaReyBlanco, 52);
  DeshacerMovimiento();
  const int32_t oo = 0x13fc0000 | ReyBlanco << 14 | 62 << 7 | 60;
  HacerMovimiento(oo, 1);
  EXPECT_EQ(TableroGlobal.EnroqueBlancas, -1);
  EXPECT_EQ(TableroGlobal.Casillas[61], TorreBlanca);
  EXPECT_EQ(TableroGlobal.Casillas[62], ReyBlanco);
  EXPECT_EQ(TableroGlobal.Casillas[63], Vacia);
  EXPECT_EQ(TableroGlobal.Clave, ClaveDesdeCero() ^ zobrist_Tablero[ZOBRIST_TURNO]);
  EXPECT_EQ(ClaveDesdeCero() ^ TableroGlobal.Clave ^ zobrist_Tablero[ZOBRIST_TURNO], 0u);
  DeshacerMovimiento();
  EXPECT_EQ(TableroGlobal.EnroqueBlancas, 3);
  EXPECT_EQ(TableroGlobal.Casillas[63], TorreBlanca);
  EXPECT_EQ(TableroGlobal.Casillas[60], ReyBlanco);
}

// Chess960: king f1 and rook g1 swap to king g1, rook f1; king b1 with rook a1 goes
// long to c1/d1. Undo restores both.
TEST(Hacer, Chess960CastlingSwapsAndUndo) {
  ASSERT_EQ(Cargar("4k3/8/8/8/8/8/8/5KR1 w G - 0 1", 1), 1);
  const Foto antes = Tomar();
  const int32_t oo = 0x13fc0000 | ReyBlanco << 14 | 62 << 7 | 61;
  ASSERT_EQ(HacerMovimiento(oo, 1), 1);
  EXPECT_EQ(TableroGlobal.Casillas[62], ReyBlanco);
  EXPECT_EQ(TableroGlobal.Casillas[61], TorreBlanca);
  EXPECT_EQ(TableroGlobal.CasillaReyBlanco, 62);
  EXPECT_EQ(TableroGlobal.EnroqueBlancas, -1);
  EXPECT_EQ(TableroGlobal.Clave, ClaveDesdeCero() ^ zobrist_Tablero[ZOBRIST_TURNO]);
  DeshacerMovimiento();
  Comparar(antes, Tomar(), "undo f1g1");
  ASSERT_EQ(Cargar("4k3/8/8/8/8/8/8/RK6 w A - 0 1", 1), 1);
  const int32_t ooo = 0x13fc0000 | ReyBlanco << 14 | 56 << 7 | 57;
  ASSERT_EQ(HacerMovimiento(ooo, 1), 1);
  EXPECT_EQ(TableroGlobal.Casillas[58], ReyBlanco);
  EXPECT_EQ(TableroGlobal.Casillas[59], TorreBlanca);
  EXPECT_EQ(TableroGlobal.Casillas[56], Vacia);
  EXPECT_EQ(TableroGlobal.Casillas[57], Vacia);
  DeshacerMovimiento();
  EXPECT_EQ(TableroGlobal.Casillas[56], TorreBlanca);
  EXPECT_EQ(TableroGlobal.Casillas[57], ReyBlanco);
  EXPECT_EQ(Salir, 0);
}

// c7xd8=Q: white pawns -1, queens +1, black knights -1; undo restores all three.
TEST(Hacer, CapturingPromotionCounts) {
  ASSERT_EQ(Cargar("3n3k/2P5/8/8/8/8/8/K7 w - - 0 1"), 1);
  const Foto antes = Tomar();
  const int32_t m = DamaBlanca << 22 | CaballoNegro << 18 | PeonBlanco << 14 | 3 << 7 | 10;
  ASSERT_EQ(HacerMovimiento(m, 1), 1);
  EXPECT_EQ(Blancas.Peones, 0);
  EXPECT_EQ(Blancas.Damas, 1);
  EXPECT_EQ(Negras.Caballos, 0);
  EXPECT_EQ(TableroGlobal.Casillas[3], DamaBlanca);
  EXPECT_EQ(TableroGlobal.Clave, ClaveDesdeCero() ^ zobrist_Tablero[ZOBRIST_TURNO]);
  DeshacerMovimiento();
  Comparar(antes, Tomar(), "undo c7d8q");
}

// A move into check: 0 with the test, 1 without, and the move stays made until undone.
TEST(Hacer, LegalityFlag) {
  ASSERT_EQ(Cargar("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1"), 1);
  const int32_t kd1 = 0x3fc0000 | ReyBlanco << 14 | 59 << 7 | 60;
  const int32_t kd2 = 0x3fc0000 | ReyBlanco << 14 | 51 << 7 | 60;
  EXPECT_EQ(HacerMovimiento(kd2, 1), 0);
  EXPECT_EQ(TableroGlobal.Casillas[51], ReyBlanco);
  DeshacerMovimiento();
  EXPECT_EQ(HacerMovimiento(kd2, 0), 1);
  DeshacerMovimiento();
  EXPECT_EQ(HacerMovimiento(kd1, 1), 1);
  DeshacerMovimiento();
}

// A null move clears en passant and records the key after the pass; undo restores it.
TEST(Hacer, NullMove) {
  ASSERT_EQ(Cargar("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"), 1);
  const Foto antes = Tomar();
  HacerMovimientoNull();
  EXPECT_EQ(TableroGlobal.AlPaso, 0);
  EXPECT_EQ(TableroGlobal.Turno, 1);
  EXPECT_EQ(TableroGlobal.HistorialClaves[TableroGlobal.NumeroClaves - 1], TableroGlobal.Clave);
  EXPECT_EQ(TableroGlobal.Clave, ClaveDesdeCero() ^ zobrist_Tablero[ZOBRIST_TURNO]);
  DeshacerMovimientoNull();
  Comparar(antes, Tomar(), "undo null");
}

// Ply stops at 63: one more move from 62 reaches 63, its undo returns to 62.
TEST(Hacer, PlyLimit) {
  ASSERT_EQ(Cargar("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), 1);
  TableroGlobal.Ply = 62;
  const int32_t m = 0x3fc0000 | TorreBlanca << 14 | 48 << 7 | 56;
  HacerMovimiento(m, 1);
  EXPECT_EQ(TableroGlobal.Ply, 63);
  DeshacerMovimiento();
  EXPECT_EQ(TableroGlobal.Ply, 62);
  TableroGlobal.Ply = 0;
}

// A long game (knights shuffling for 2000 plies on top of a FEN clock of 100) keeps
// NumeroClaves within HistorialClaves; the kept keys are the newest, in order, so the
// repetition pattern of the shuffle (every fourth key the same) holds across the cut,
// and a full-depth search line on top still fits.
TEST(Historial, LongGameStaysWithinBound) {
  ASSERT_EQ(Cargar("n3k3/8/8/8/8/8/8/4K2N w - - 100 1"), 1);
  ASSERT_EQ(TableroGlobal.NumeroClaves, 100);
  const int32_t ida[2] = {0x3fc0000 | CaballoBlanco << 14 | 46 << 7 | 63, 0x3fc0000 | CaballoNegro << 14 | 17 << 7 | 0};
  const int32_t vuelta[2] = {0x3fc0000 | CaballoBlanco << 14 | 63 << 7 | 46, 0x3fc0000 | CaballoNegro << 14 | 0 << 7 | 17};
  int maximo = 0;
  for (int ply = 0; ply < 2000; ply++) {
    TableroGlobal.Ply = 0;
    const int32_t m = (ply / 2) % 2 == 0 ? ida[ply % 2] : vuelta[ply % 2];
    ASSERT_EQ(HacerMovimiento(m, 1), 1) << ply;
    maximo = std::max(maximo, TableroGlobal.NumeroClaves);
    ASSERT_LE(TableroGlobal.NumeroClaves, MAX_CLAVES);
    const int n = TableroGlobal.NumeroClaves;
    if (ply >= 3) {
      ASSERT_EQ(TableroGlobal.HistorialClaves[n - 4], TableroGlobal.Clave) << "ply " << ply;
    }
  }
  EXPECT_EQ(maximo, MAX_CLAVES);
  EXPECT_GE(TableroGlobal.NumeroClaves, MAX_CLAVES / 2);
  // A search line of 63 plies on top, unmade again.
  TableroGlobal.Ply = 0;
  const int antes = TableroGlobal.NumeroClaves;
  for (int i = 0; i < 63; i++) {
    const int32_t m = (i / 2) % 2 == 0 ? ida[i % 2] : vuelta[i % 2];
    HacerMovimiento(m, 0);
    ASSERT_LE(TableroGlobal.NumeroClaves, MAX_CLAVES);
  }
  for (int i = 0; i < 63; i++) DeshacerMovimiento();
  EXPECT_LE(TableroGlobal.NumeroClaves, antes);
  EXPECT_EQ(TableroGlobal.Ply, 0);
  EXPECT_EQ(TableroCorrecto(), 1);
}

// The search's inline make from a saved node when a child's move fills the history and
// moves it down: the node's later moves append their key where the count stands then, as
// HacerMovimiento does, and the undo gives the count back the same way.
TEST(Historial, NodeSavedBeforeTheHistoryMovesDown) {
  const int32_t ida[2] = {0x3fc0000 | CaballoBlanco << 14 | 46 << 7 | 63, 0x3fc0000 | CaballoNegro << 14 | 17 << 7 | 0};
  const int32_t vuelta[2] = {0x3fc0000 | CaballoBlanco << 14 | 63 << 7 | 46, 0x3fc0000 | CaballoNegro << 14 | 0 << 7 | 17};
  const int32_t otra = 0x3fc0000 | CaballoBlanco << 14 | 53 << 7 | 63;  // Nh1-f2
  std::vector<uint32_t> finales[2];
  Foto fotos[2];
  for (int enLinea = 0; enLinea < 2; enLinea++) {
    ASSERT_EQ(Cargar("n3k3/8/8/8/8/8/8/4K2N w - - 99 1"), 1);
    int ply = 0;
    while (TableroGlobal.NumeroClaves < MAX_CLAVES - 1) {
      TableroGlobal.Ply = 0;
      ASSERT_EQ(HacerMovimiento((ply / 2) % 2 == 0 ? ida[ply % 2] : vuelta[ply % 2], 1), 1);
      ply++;
    }
    ASSERT_EQ(ply % 4, 0);  // white to move, knights home
    TableroGlobal.Ply = 0;
    const TipoNodo nodo = GuardarNodo();
    for (const int32_t m : {ida[0], otra}) {
      if (enLinea) ASSERT_EQ(HacerMovimientoLegalEnLinea(m, nodo, 0), 1);
      else ASSERT_EQ(HacerMovimiento(m, 1), 1);
      // The child's move meets a full history.
      ASSERT_EQ(HacerMovimiento(ida[1], 1), 1);
      DeshacerMovimiento();
      if (enLinea) DeshacerMovimientoEnLinea();
      else DeshacerMovimiento();
    }
    if (enLinea) ASSERT_EQ(HacerMovimientoLegalEnLinea(ida[0], nodo, 0), 1);
    else ASSERT_EQ(HacerMovimiento(ida[0], 1), 1);
    fotos[enLinea] = Tomar();
    const int n = TableroGlobal.NumeroClaves;
    ASSERT_GE(n, 8);
    finales[enLinea].assign(TableroGlobal.HistorialClaves + n - 8, TableroGlobal.HistorialClaves + n);
  }
  EXPECT_LT(fotos[0].numeroClaves, MAX_CLAVES - 1);  // the history did move down
  Comparar(fotos[0], fotos[1], "after the node's third move");
  EXPECT_EQ(finales[0], finales[1]);
}
