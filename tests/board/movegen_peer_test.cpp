// The legal moves of the engine binary against those of another engine (Stockfish's
// "go perft 1"), position by position, along random games that take many rooks on their
// castling squares and along games the engine plays itself, in both rule sets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {

const char *const STOCKFISH = "/usr/games/stockfish";

// Both engines on one position: ours through "perftdiv 1", the peer through "go perft 1".
class DosMotores {
 public:
  explicit DosMotores(bool chess960) : peer_("", {}, STOCKFISH) {
    const std::string opcion = std::string("setoption name UCI_Chess960 value ") + (chess960 ? "true" : "false");
    ours_.Send(opcion);
    peer_.Send("uci");
    peer_.ReadUntil("uciok");
    peer_.Send(opcion);
  }
  ~DosMotores() {
    ours_.Send("quit");
    peer_.Send("quit");
    ours_.Wait();
    peer_.Wait();
  }

  void Posicion(const std::string &fen, const std::vector<std::string> &jugadas) {
    std::string texto = "position fen " + fen;
    if (!jugadas.empty()) texto += " moves";
    for (const std::string &j : jugadas) texto += " " + j;
    ours_.Send(texto);
    peer_.Send(texto);
  }
  std::set<std::string> Nuestras() { return RootMoves(ours_); }
  std::set<std::string> DelOtro() {
    peer_.Send("go perft 1");
    std::set<std::string> v;
    for (const std::string &l : peer_.ReadUntil("Nodes searched")) {
      const size_t dos = l.find(": ");
      if (dos != std::string::npos && dos >= 4 && dos <= 5) v.insert(l.substr(0, dos));
    }
    return v;
  }
  // Our engine's choice at a small node budget.
  std::string Elegida() {
    ours_.Send("go nodes 2000");
    const std::vector<std::string> l = ours_.ReadUntil("bestmove");
    if (l.empty()) return "";
    const std::string &b = l.back();
    const size_t fin = b.find(' ', 9);
    return b.substr(9, fin == std::string::npos ? std::string::npos : fin - 9);
  }

 private:
  EngineProcess ours_;
  EngineProcess peer_;
};

std::string Texto(const std::vector<std::string> &jugadas) {
  std::string s;
  for (const std::string &j : jugadas) s += " " + j;
  return s;
}

// The squares ("a1", "h8") of the rooks on the first and last ranks of a FEN.
std::set<std::string> CasillasTorres(const std::string &fen) {
  std::set<std::string> v;
  int fila = 8, columna = 0;
  for (char c : fen.substr(0, fen.find(' '))) {
    if (c == '/') { fila--; columna = 0; continue; }
    if (c >= '1' && c <= '8') { columna += c - '0'; continue; }
    if ((c == 'R' || c == 'r') && (fila == 1 || fila == 8))
      v.insert(std::string(1, static_cast<char>('a' + columna)) + static_cast<char>('0' + fila));
    columna++;
  }
  return v;
}

struct Inicio {
  const char *fen;
  bool chess960;
};

// Positions where rooks on their castling squares can be taken early: bishops and queens
// aimed at the corners, rooks facing each other, and two Chess960 set-ups whose rooks
// stand off the corners.
const Inicio kInicios[] = {
    {"4k3/8/8/8/8/8/R5b1/4K2R b K - 0 1", false},
    {"r3k3/1r6/8/8/8/8/8/3BK3 w q - 0 1", false},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", false},
    {"r3k2r/1b4b1/8/8/8/8/1B4B1/R3K2R w KQkq - 0 1", false},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", false},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false},
    {"4k3/8/8/8/8/8/R6b/4K1R1 b G - 0 1", true},
    {"1r2k1r1/1b4b1/8/8/8/8/1B4B1/1R2K1R1 w GBgb - 0 1", true},
    {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", true},
};

}  // namespace

class JugadasLegalesPeer : public ::testing::TestWithParam<Inicio> {
 protected:
  void SetUp() override { ASSERT_EQ(access(STOCKFISH, X_OK), 0) << STOCKFISH << " is needed (Debian package stockfish)"; }
};

// Random games: at every position our legal moves are exactly the peer's, so a castling
// move after a rook was taken on its square (or any other wrong right) shows at once.
// Half the moves, when there are any, land on a square where a rook started, so rooks
// are taken there and other rooks come back to it while the kings still have rights.
TEST_P(JugadasLegalesPeer, RandomGamesListTheSameMoves) {
  const Inicio &inicio = GetParam();
  const std::set<std::string> esquinas = CasillasTorres(inicio.fen);
  DosMotores motores(inicio.chess960);
  std::mt19937 rng(12345);
  for (int partida = 0; partida < 30; partida++) {
    std::vector<std::string> jugadas;
    for (int ply = 0; ply < 40; ply++) {
      motores.Posicion(inicio.fen, jugadas);
      const std::set<std::string> nuestras = motores.Nuestras();
      const std::set<std::string> otras = motores.DelOtro();
      ASSERT_EQ(nuestras, otras) << inicio.fen << " moves" << Texto(jugadas);
      if (otras.empty()) break;
      std::vector<std::string> candidatas(otras.begin(), otras.end()), hacia;
      for (const std::string &j : candidatas)
        if (esquinas.count(j.substr(2, 2))) hacia.push_back(j);
      const std::vector<std::string> &de = !hacia.empty() && rng() % 2 ? hacia : candidatas;
      jugadas.push_back(de[rng() % de.size()]);
    }
  }
}

// Games the engine plays itself at a small node budget: every position's moves agree and
// every chosen move is in the peer's list.
TEST_P(JugadasLegalesPeer, EngineGamesPlayOnlyPeerLegalMoves) {
  const Inicio &inicio = GetParam();
  DosMotores motores(inicio.chess960);
  std::vector<std::string> jugadas;
  for (int ply = 0; ply < 60; ply++) {
    motores.Posicion(inicio.fen, jugadas);
    const std::set<std::string> otras = motores.DelOtro();
    ASSERT_EQ(motores.Nuestras(), otras) << inicio.fen << " moves" << Texto(jugadas);
    if (otras.empty()) break;
    const std::string elegida = motores.Elegida();
    ASSERT_EQ(otras.count(elegida), 1u) << "bestmove " << elegida << " after " << inicio.fen << " moves"
                                         << Texto(jugadas);
    jugadas.push_back(elegida);
  }
}

static std::string NombreInicio(const ::testing::TestParamInfo<Inicio> &info) {
  return (info.param.chess960 ? "Chess960_" : "Standard_") + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Inicios, JugadasLegalesPeer, ::testing::ValuesIn(kInicios), NombreInicio);
