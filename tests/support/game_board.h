// A game kept on the engine's own board in this process, for tests and the driver tools:
// position set-up as the position command does it, legal moves, moves by their text.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "eval/eval.h"
#include "shell/control.h"
#include "shell/movetext.h"

// Sets up the FEN: square colours, counts cleared, clock and key history empty, key
// computed, root ply. False when the FEN is rejected.
inline bool PrepararPosicion(const std::string &fen, int ajedrez960 = 0) {
  TipoJuego.Ajedrez960 = ajedrez960;
  LimpiarPuntuacion(1);
  char texto[256] = {0};
  char variante[16] = {0};
  std::strncpy(texto, fen.c_str(), sizeof texto - 1);
  return CargarPosicion(texto, variante) == 1;
}

inline bool PrepararInicial() {
  return PrepararPosicion("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

// Coordinate text of a move word.
inline std::string TextoCoordenadas(int32_t m) {
  char b[8] = {0};
  return MovimientoCoordenadas(Origen(m), Destino(m), Coronacion(m), b);
}

// The legal moves of the current position, in generation order.
inline std::vector<int32_t> JugadasLegales() {
  ListaMovimientos lista;
  const int n = GenerarMovimientos(1, lista);
  std::vector<int32_t> legales;
  for (int i = 0; i < n; i++) {
    if (HacerMovimiento(lista[i].Jugada, 1) == 1) legales.push_back(lista[i].Jugada);
    DeshacerMovimiento();
  }
  return legales;
}

// Plays the legal move the text names as a game move; false when there is none. Games
// outgrow the undo stack and the key history: only the position counts here.
inline bool JugarTexto(const std::string &texto) {
  for (int32_t m : JugadasLegales()) {
    if (texto != TextoCoordenadas(m)) continue;
    HacerMovimiento(m, 1);
    TableroGlobal.Ply = 0;
    if (TableroGlobal.NumeroClaves >= MAX_CLAVES - 1) TableroGlobal.NumeroClaves = 0;
    return true;
  }
  return false;
}
