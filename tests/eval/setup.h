// Position set-up for the evaluation tests: square colours, cleared counts, FEN, key.
// Writes TableroGlobal, Blancas and Negras as the position command does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "eval/eval.h"
#include "support/game_board.h"

// Sets up the FEN as the engine's position command does; fails the test if it is rejected.
inline void Colocar(const std::string &fen) {
  CargarEvaluacion();
  ASSERT_TRUE(PrepararPosicion(fen, TipoJuego.Ajedrez960)) << fen;
}

inline constexpr const char *kInicial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The side records of a colour (1 white, 0 black).
inline TipoBando &Bando(int color) { return color ? Blancas : Negras; }

// Square number of a name such as "e4".
inline int Casilla(const char *nombre) { return (8 - (nombre[1] - '0')) * 8 + (nombre[0] - 'a'); }

inline bool operator==(const Puntuacion &a, const Puntuacion &b) {
  return a.Medio == b.Medio && a.Final == b.Final;
}
inline std::ostream &operator<<(std::ostream &os, const Puntuacion &p) {
  return os << "(" << p.Medio << ", " << p.Final << ")";
}
inline Puntuacion Menos(const Puntuacion &a, const Puntuacion &b) {
  return {a.Medio - b.Medio, a.Final - b.Final};
}
