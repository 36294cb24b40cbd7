// Test helpers for the search machinery: set up a FEN position on the global board and
// build move words from coordinate text, independently of the move generator.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/board.h"
#include "eval/eval.h"
#include "search/search.h"
#include "support/game_board.h"

// Sets up the position as the position command does: evaluation tables (once), square
// colours, counts cleared, clock and key history empty, FEN read, key computed, root ply.
inline void PonerPosicion(const std::string &fen) {
  static const bool tablas = (CargarEvaluacion(), true);
  (void)tablas;
  ASSERT_TRUE(PrepararPosicion(fen, TipoJuego.Ajedrez960)) << fen;
}

inline int CasillaDe(const char *c) { return (8 - (c[1] - '0')) * 8 + (c[0] - 'a'); }

// The move word of a coordinate move ("e2e4", "c7d8q") in the current position.
inline int32_t PalabraDe(const std::string &texto) {
  const TipoTablero &t = TableroGlobal;
  const int o = CasillaDe(texto.c_str()), d = CasillaDe(texto.c_str() + 2);
  const int p = t.Casillas[o];
  int c = t.Casillas[d] == Vacia ? Ninguna : t.Casillas[d];
  int r = Ninguna;
  int32_t flags = 0;
  if (texto.size() > 4) {
    const char *letras = "nbrq";
    r = static_cast<int>(std::strchr(letras, texto[4]) - letras) + 2 + (p > 6 ? 7 : 0);
  }
  const bool peon = p == PeonBlanco || p == PeonNegro;
  if (peon && (o & 7) != (d & 7) && c == Ninguna) flags = FlagAlPaso;
  if (peon && (d - o == 16 || o - d == 16)) flags = FlagPeonDoble;
  if ((p == ReyBlanco || p == ReyNegro) && (d - o == 2 || o - d == 2)) flags = FlagEnroque;
  return flags | (r << 22) | (c << 18) | (p << 14) | (d << 7) | o;
}
