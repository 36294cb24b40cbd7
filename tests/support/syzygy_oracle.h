// The outside truth of the Syzygy tests: Debian's fathom command reading the shared tables,
// Stockfish writing the FEN after a move; the engine's searches read from its info lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/engine_process.h"

// The 35 tables of 3 and 4 men (WDL and DTZ files), kept outside the repository.
const std::string TABLAS_SYZYGY = SYZYGY_TABLAS;
const std::string FATHOM = "/usr/games/fathom";
const std::string STOCKFISH = "/usr/games/stockfish";

// A result for the side to move, as the engine's ValorSyzygy scale has it: +2 win, +1 cursed
// win, 0 draw, -1 blessed loss, -2 loss; kFathomSinRespuesta when fathom gave none.
constexpr int kFathomSinRespuesta = 99;

// What fathom says of the FEN's side to move (with the FEN's half-move clock counted).
// fathom prints a checkmated side as "Win" at DTZ 0 (a real win is 1 or more from a zeroing
// move): that is a loss.
// With dtz, also the distance fathom gives in plies to the next zeroing move (-1 if none).
inline int ValorFathom(const std::string &fen, const std::string &ruta = TABLAS_SYZYGY,
                       int *dtz = nullptr) {
  const std::string orden = FATHOM + " --path='" + ruta + "' '" + fen + "' 2>/dev/null";
  FILE *f = popen(orden.c_str(), "r");
  if (!f) return kFathomSinRespuesta;
  std::string salida;
  char b[4096];
  while (fgets(b, sizeof b, f)) salida += b;
  pclose(f);
  auto campo = [&](const std::string &nombre) {
    const size_t a = salida.find("[" + nombre + " \"");
    if (a == std::string::npos) return std::string();
    const size_t i = a + nombre.size() + 3;
    return salida.substr(i, salida.find('"', i) - i);
  };
  const std::string wdl = campo("WDL");
  if (dtz) *dtz = campo("DTZ").empty() ? -1 : std::stoi(campo("DTZ"));
  if (wdl == "Win") return campo("DTZ") == "0" ? -2 : 2;
  if (wdl == "CursedWin") return 1;
  if (wdl == "Draw") return 0;
  if (wdl == "BlessedLoss") return -1;
  if (wdl == "Loss") return -2;
  return kFathomSinRespuesta;
}

// Stockfish as the referee of a move: the FEN after it, "" when Stockfish did not play it
// (an illegal move leaves its position unchanged).
class ArbitroStockfish {
 public:
  ArbitroStockfish() : sf_("", {}, STOCKFISH) {
    sf_.Send("uci");
    sf_.ReadUntil("uciok");
  }
  std::string FenTras(const std::string &fen, const std::string &jugadas) {
    sf_.Send("position fen " + fen + " moves " + jugadas);
    sf_.Send("d");
    std::string tras;
    for (const std::string &l : sf_.ReadUntil("Checkers:")) {
      if (l.rfind("Fen: ", 0) == 0) tras = l.substr(5);
      if (l.rfind("Checkers:", 0) == 0) enJaque_ = l.size() > 10;
    }
    // Each move played gives the other side the move; Stockfish stops at an illegal one.
    auto turno = [](const std::string &f) { return f.substr(f.find(' '), 3); };
    size_t n = 0;
    for (size_t i = 0; i < jugadas.size(); i++) n += jugadas[i] != ' ' && (i == 0 || jugadas[i - 1] == ' ');
    return tras.empty() || (turno(tras) == turno(fen)) != (n % 2 == 0) ? "" : tras;
  }
  // Whether the side to move stands in check in the position FenTras wrote last.
  bool EnJaque() const { return enJaque_; }
  // The legal moves of the FEN in coordinates, by Stockfish's perft 1.
  std::vector<std::string> Jugadas(const std::string &fen) {
    sf_.Send("position fen " + fen);
    sf_.Send("go perft 1");
    std::vector<std::string> v;
    for (const std::string &l : sf_.ReadUntil("Nodes searched")) {
      const size_t p = l.find(": ");
      if (p != std::string::npos && l.rfind("Nodes", 0) != 0) v.push_back(l.substr(0, p));
    }
    return v;
  }

 private:
  EngineProcess sf_;
  bool enJaque_ = false;
};

// One search of the engine: the score of each info line with a depth, and the best move.
struct BusquedaMotor {
  struct Puntos {
    bool mate;
    int valor;  // centipawns, or the mate distance in moves (negative: mated)
  };
  std::vector<Puntos> puntos;   // by iteration
  std::vector<std::string> lineas;
  std::string mejor;
  long long tbhits = -1;        // of the last info line; -1 when the field is not shown
};

inline BusquedaMotor BuscarMotor(EngineProcess &e, const std::string &fen, const std::string &go,
                                 int timeoutMs = 60000) {
  e.Send("position fen " + fen);
  e.Send(go);
  BusquedaMotor b;
  for (const std::string &l : e.ReadUntil("bestmove", timeoutMs)) {
    if (l.rfind("bestmove ", 0) == 0) {
      b.mejor = l.substr(9, l.find(' ', 9) - 9);
      continue;
    }
    if (l.rfind("info depth ", 0) != 0 || l.find(" score ") == std::string::npos) continue;
    b.lineas.push_back(l);
    const size_t p = l.find(" score ") + 7;
    const bool mate = l.compare(p, 5, "mate ") == 0;
    b.puntos.push_back({mate, std::stoi(l.substr(p + (mate ? 5 : 3)))});
    b.tbhits = Campo(l, "tbhits");
  }
  return b;
}

// 1 when the score says what the table result (+2 win .. -2 loss) says: a win or a loss in
// the band of table results (or a mate for the same side), a draw at the draw scores, a
// cursed win or blessed loss at +2 or -2.
inline bool PuntosDeResultado(const BusquedaMotor::Puntos &p, int resultado) {
  if (resultado == 2) return p.mate ? p.valor > 0 : p.valor > 29936 && p.valor <= 30000;
  if (resultado == -2) return p.mate ? p.valor < 0 : p.valor < -29936 && p.valor >= -30000;
  if (p.mate) return false;
  if (resultado == 0) return p.valor == 1 || p.valor == -1;
  return p.valor == 2 * resultado;
}
