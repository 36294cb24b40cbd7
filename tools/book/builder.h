// The book builder: replaying games on the engine's board, reading PGN and move-line
// files, and writing the Book.db tables the engine reads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// --- Replay on the engine's board (replay.cpp)
// 1 when a is a Chess960 start arrangement: eight letters KQRRBBNN (upper case), the
// bishops on squares of both colours and the king between the rooks.
bool EsArreglo960(const std::string &a);
// The arrangement (rank 1 letters) when the FEN is a start position of standard chess or
// Chess960 with white to move; empty otherwise.
std::string ArregloInicial(const std::string &fen);
// Sets up the start position: standard chess for an empty arrangement, else that
// Chess960 arrangement with full castling rights. false when the board rejects it.
bool IniciarTablero(const std::string &arreglo);
// Makes the one legal move that the SAN text names; returns its move word, 0 when the
// text names no legal move or more than one.
int32_t JugarSan(const std::string &san);
// Makes the legal move that the coordinate text names (Chess960 castling as king square
// then rook square, or O-O / O-O-O); returns its move word, 0 when there is none.
int32_t JugarCoordenadas(const std::string &texto);
// The book text of a made move: from and to squares (Chess960 castling king then rook).
std::string TextoLibro(int32_t jugada);

// --- Inputs (pgn.cpp)
struct PartidaLeida {
  std::map<std::string, std::string> Etiquetas;  // PGN tags; empty for a move line
  std::vector<std::string> Jugadas;              // SAN or coordinate tokens, in order
  std::string Arreglo;                           // move lines only: leading arrangement
  bool Coordenadas = false;                      // true for a move line
  long Linea = 0;                                // line of the input where it starts
};
// Reads the next PGN game from f; false at the end of the file.
bool LeerPartidaPgn(FILE *f, PartidaLeida &partida, long &linea);
// Reads the next move line (comment lines, blank lines and headers skipped); false at
// the end of the file. A line of tab-separated fields uses its last field.
bool LeerLineaJugadas(FILE *f, PartidaLeida &partida, long &linea);

// --- Output (database.cpp)
struct LineaLibro {
  std::string Arreglo;   // Chess960 arrangement; empty for the standard table
  std::string Partida;   // moves, four characters each, one blank between
};
// Writes the lines into the table "Book" or "Chess960" of the database file, replacing
// that table and creating the other one empty when missing; one transaction, so that the
// old table stays as it was unless the new one is complete. Returns an error text, empty
// on success.
std::string EscribirLibro(const std::string &ruta, bool ajedrez960, const std::vector<LineaLibro> &lineas);
