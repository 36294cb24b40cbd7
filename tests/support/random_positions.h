// Positions for the tests that compare the engine with plain reference code: the perft
// and bench positions, random games from them, and random legal placements of pieces.
// Writes TableroGlobal, Blancas, Negras and TipoJuego.Ajedrez960 through the set-up.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "board/fixture.h"
#include "support/game_board.h"

struct PosicionInicial {
  std::string fen;
  int ajedrez960;
};

// The FENs of tests/board/perft.epd (Chess960 after its "# chess960" line; the lines
// with moves after the FEN start from a FEN of their own) and of the
// bench list as search/bench.cpp spells it.
inline std::vector<PosicionInicial> PosicionesDePartida() {
  std::vector<PosicionInicial> v;
  for (const LineaPerft &l : LeerSuitePerft()) {
    if (l.fen.find(" moves ") == std::string::npos) v.push_back({l.fen, l.chess960});
  }
  std::string linea;
  std::ifstream bench(std::string(ORBENIL_SOURCE_DIR) + "/search/bench.cpp");
  bool dentro = false;
  while (std::getline(bench, linea)) {
    if (linea.find("PosicionesBench[] = {") != std::string::npos) dentro = true;
    else if (dentro && linea.find("};") != std::string::npos) break;
    else if (dentro && linea.find('"') != std::string::npos) {
      const size_t a = linea.find('"'), b = linea.find('"', a + 1);
      v.push_back({linea.substr(a + 1, b - a - 1), 0});
    }
  }
  return v;
}

// Plays random legal moves from each starting position, up to plies moves a game, and
// calls visitar(ajedrez960) in every position reached, the start included.
template <class F>
void RecorrerPartidasAzar(std::mt19937 &rng, int partidas, int plies, F visitar) {
  const std::vector<PosicionInicial> inicios = PosicionesDePartida();
  ASSERT_GT(inicios.size(), 40u);
  for (const PosicionInicial &p : inicios) {
    for (int g = 0; g < partidas; g++) {
      ASSERT_TRUE(PrepararPosicion(p.fen, p.ajedrez960)) << p.fen;
      for (int ply = 0; ply <= plies; ply++) {
        visitar(p.ajedrez960);
        if (::testing::Test::HasFatalFailure()) return;
        const std::vector<int32_t> legales = JugadasLegales();
        if (legales.empty()) break;
        HacerMovimiento(legales[rng() % legales.size()], 1);
        TableroGlobal.Ply = 0;
        if (TableroGlobal.NumeroClaves >= MAX_CLAVES - 1) TableroGlobal.NumeroClaves = 0;
      }
    }
  }
}

// The board field of a FEN for 64 square letters, rank 8 first, '.' for an empty square.
inline std::string CampoTablero(const std::string &casillas) {
  std::string r;
  for (int fila = 0; fila < 8; fila++) {
    int vacias = 0;
    for (int col = 0; col < 8; col++) {
      const char c = casillas[fila * 8 + col];
      if (c == '.') { vacias++; continue; }
      if (vacias) r += static_cast<char>('0' + vacias);
      vacias = 0;
      r += c;
    }
    if (vacias) r += static_cast<char>('0' + vacias);
    if (fila < 7) r += '/';
  }
  return r;
}

// The FEN of the 64 squares of tablero (a8 first, '.' empty) with a random side to move,
// set up on the board; "" when the reader refuses it or the side not to move stands in
// check.
inline std::string FenConTurnoAzar(std::mt19937 &rng, const char *tablero) {
  std::string fen = CampoTablero(std::string(tablero, 64));
  const int turno = static_cast<int>(rng() % 2);
  fen += turno ? " w - - 0 1" : " b - - 0 1";
  if (!PrepararPosicion(fen, 0)) return "";
  if (Jaque(turno ? 0 : 1)) return "";
  return fen;
}

// Places the two kings at random on the 64 square letters, not side by side.
inline void ReyesAzar(std::mt19937 &rng, char *tablero) {
  const int rb = static_cast<int>(rng() % 64);
  int rn;
  do rn = static_cast<int>(rng() % 64);
  while (std::abs((rn & 7) - (rb & 7)) <= 1 && std::abs((rn >> 3) - (rb >> 3)) <= 1);
  tablero[rb] = 'K';
  tablero[rn] = 'k';
}

// A random legal placement as a FEN: two kings apart, the side not to move not in
// check, pawns on ranks 2 to 7, no castling or en passant. The piece mix varies from
// bare kings to many rooks, bishops or queens (promoted pieces).
inline std::string ColocacionAzar(std::mt19937 &rng) {
  for (;;) {
    char tablero[64];
    for (char &c : tablero) c = '.';
    ReyesAzar(rng, tablero);
    // Piece mixes: mostly ordinary, some rook-heavy, some queen-heavy, some bare.
    static const char *const mezclas[] = {"PPPPNBRQpppppnbrq", "RRRRrrrrPp", "QQQqqNnPpp", "", "PPPpppNn",
                                          "PPPPPPPPppppppppRrBb", "BBBBbbbbQqPp"};
    const char *mezcla = mezclas[rng() % 7];
    const int maximo = static_cast<int>(std::string(mezcla).size());
    const int piezas = maximo ? static_cast<int>(rng() % (maximo + 1)) + (maximo > 8 ? 4 : 0) : 0;
    for (int i = 0; i < piezas && maximo; i++) {
      const char c = mezcla[rng() % maximo];
      int s;
      do s = static_cast<int>(rng() % 64);
      while (tablero[s] != '.' || ((c == 'P' || c == 'p') && (s < 8 || s >= 56)));
      tablero[s] = c;
    }
    const std::string fen = FenConTurnoAzar(rng, tablero);
    if (!fen.empty()) return fen;
  }
}
