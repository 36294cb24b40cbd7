// Set-up helpers for the board tests: a position loaded as the position command does.
#pragma once

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"

// Coordinate text of a move word.
inline std::string Texto(int32_t m) {
  char b[8] = {0};
  return MovimientoCoordenadas(Origen(m), Destino(m), Coronacion(m), b);
}

// Plays the legal move the text names as the position command does (root ply after it);
// 0 when no legal move has that text.
inline int JugarMovimiento(const std::string &texto) {
  ListaMovimientos lista;
  const int n = GenerarMovimientos(1, lista);
  for (int i = 0; i < n; i++) {
    const int32_t m = lista[i].Jugada;
    if (Texto(m) != texto) continue;
    if (HacerMovimiento(m, 1) == 1) {
      TableroGlobal.Ply = 0;
      return 1;
    }
    DeshacerMovimiento();
  }
  return 0;
}

// Loads fen (copied, the set-up consumes its text) as the position command does, with the
// given castling rules, then plays the moves of a "moves m1 m2 ..." tail; returns the
// set-up's result, 0 when a move is not legal.
inline int Cargar(const std::string &fen, int chess960 = 0) {
  TipoJuego.Ajedrez960 = chess960;
  Salir = 0;
  const size_t cola = fen.find(" moves ");
  char texto[300] = {0};
  std::strncpy(texto, fen.substr(0, cola).c_str(), sizeof texto - 1);
  char variante[16] = {0};
  int resultado = CargarPosicion(texto, variante);
  if (cola == std::string::npos || resultado != 1) return resultado;
  std::istringstream jugadas(fen.substr(cola + 7));
  for (std::string j; jugadas >> j;) {
    if (!JugarMovimiento(j)) return 0;
  }
  return 1;
}

// Texts of all generated moves in generation order.
inline std::vector<std::string> Textos(int modo = 1) {
  ListaMovimientos lista;
  int n = GenerarMovimientos(modo, lista);
  std::vector<std::string> v;
  for (int i = 0; i < n; i++) v.push_back(Texto(lista[i].Jugada));
  return v;
}

// One line of the perft suite: FEN, castling rules and the published (depth, count) pairs.
struct LineaPerft {
  std::string fen;
  int chess960;
  std::vector<std::pair<int, uint64_t>> cuentas;
};

// Reads tests/board/perft.epd ("FEN [moves m1 ...] ;D1 n ;D2 n ..."); lines after
// "# chess960" are Chess960.
inline std::vector<LineaPerft> LeerSuitePerft() {
  std::vector<LineaPerft> v;
  std::ifstream in(std::string(ORBENIL_TEST_DIR) + "/board/perft.epd");
  std::string linea;
  int chess960 = 0;
  while (std::getline(in, linea)) {
    if (linea.empty()) continue;
    if (linea[0] == '#') {
      if (linea == "# chess960") chess960 = 1;
      continue;
    }
    LineaPerft l;
    l.chess960 = chess960;
    size_t p = linea.find(';');
    l.fen = linea.substr(0, linea.find_last_not_of(' ', p - 1) + 1);
    while (p != std::string::npos) {
      size_t q = linea.find(';', p + 1);
      std::istringstream campo(linea.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1));
      std::string d;
      uint64_t n;
      campo >> d >> n;
      l.cuentas.push_back({std::stoi(d.substr(1)), n});
      p = q;
    }
    v.push_back(l);
  }
  return v;
}
