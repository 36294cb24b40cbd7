// Colour symmetry of Evaluar over positions reached by random legal play: the position
// with colours swapped, ranks mirrored and the other side to move scores the same.
#include <algorithm>
#include <random>
#include <vector>

#include "setup.h"

namespace {

const char kLetras[] = " PNBRQK.pnbrqk";

// FEN of a placement with side, castling rights (bit 1 short, bit 2 long, -1 none) and
// the square of a pawn that has just double-stepped (0 = none).
std::string Fen(const int32_t casillas[64], int turno, int enroqueB, int enroqueN, int alPaso) {
  std::string fen;
  for (int fila = 0; fila < 8; fila++) {
    int vacias = 0;
    for (int f = 0; f < 8; f++) {
      const int c = casillas[fila * 8 + f];
      if (c == Vacia) { vacias++; continue; }
      if (vacias) fen += char('0' + vacias);
      vacias = 0;
      fen += kLetras[c];
    }
    if (vacias) fen += char('0' + vacias);
    if (fila < 7) fen += '/';
  }
  fen += turno ? " w " : " b ";
  std::string enroque;
  if (enroqueB > 0 && (enroqueB & 1)) enroque += 'K';
  if (enroqueB > 0 && (enroqueB & 2)) enroque += 'Q';
  if (enroqueN > 0 && (enroqueN & 1)) enroque += 'k';
  if (enroqueN > 0 && (enroqueN & 2)) enroque += 'q';
  fen += enroque.empty() ? "-" : enroque;
  if (alPaso) {
    // The square behind the pawn: a white pawn on rank 4 (32..39) passed rank 3.
    const int detras = alPaso >= 32 ? alPaso + 8 : alPaso - 8;
    fen += ' ';
    fen += char('a' + (detras & 7));
    fen += char('0' + 8 - (detras >> 3));
  } else {
    fen += " -";
  }
  return fen + " 0 1";
}

// FEN of the current board, and of its colour mirror.
std::string FenActual() {
  const TipoTablero &t = TableroGlobal;
  return Fen(t.Casillas, t.Turno, t.EnroqueBlancas, t.EnroqueNegras, t.AlPaso);
}
std::string FenEspejo() {
  const TipoTablero &t = TableroGlobal;
  int32_t espejo[64];
  for (int s = 0; s < 64; s++) {
    const int c = t.Casillas[s ^ 56];
    espejo[s] = c == Vacia ? Vacia : (c < Vacia ? c + 7 : c - 7);
  }
  return Fen(espejo, 1 - t.Turno, t.EnroqueNegras, t.EnroqueBlancas, t.AlPaso ? t.AlPaso ^ 56 : 0);
}

// Makes one random legal move; false when there is none.
bool JugarAlAzar(std::mt19937 &azar) {
  TableroGlobal.Ply = 0;
  ListaMovimientos lista;
  int n = GenerarMovimientos(1, lista);
  std::vector<int32_t> jugadas;
  for (int i = 0; i < n; i++) jugadas.push_back(lista[i].Jugada);
  std::shuffle(jugadas.begin(), jugadas.end(), azar);
  for (int32_t m : jugadas) {
    if (HacerMovimiento(m, 1)) return true;
    DeshacerMovimiento();
  }
  return false;
}

TEST(Simetria, MirroredPositionsScoreTheSameAlongRandomGames) {
  const char *inicios[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R b KQ - 0 1",
      "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
      "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1",
      "8/PPPk4/8/8/8/8/4Kppp/8 w - - 0 1",
      "6k1/5ppp/8/8/8/8/1B3PPP/6K1 w - - 0 1",
  };
  std::mt19937 azar(20261218);
  int posiciones = 0;
  for (const char *inicio : inicios) {
    for (int partida = 0; partida < 2; partida++) {
      Colocar(inicio);
      for (int jugada = 0; jugada < 32; jugada++) {
        const std::string fen = FenActual(), espejo = FenEspejo();
        SCOPED_TRACE(fen);
        const int vivo = Evaluar();
        const int fase = TableroGlobal.Fase;
        Colocar(espejo);
        ASSERT_EQ(Evaluar(), vivo) << "mirror " << espejo;
        EXPECT_EQ(TableroGlobal.Fase, fase);
        Colocar(fen);
        ASSERT_EQ(Evaluar(), vivo) << "the same position read from its FEN";
        posiciones++;
        if (!JugarAlAzar(azar)) break;
      }
    }
  }
  EXPECT_GT(posiciones, 300);
}

}  // namespace
