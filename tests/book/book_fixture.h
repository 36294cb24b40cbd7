// Shared helpers of the book tests: real Book.db files written with SQLite, and the
// engine asked for moves over pipes.
#pragma once

#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "support/engine_process.h"

// Runs SQL on the database file (created when missing); fails the test on an error.
void EjecutarSql(const std::string &ruta, const std::string &sql);

// A fresh directory with a Book.db holding the given standard lines (table Book) and
// Chess960 rows (arrangement, line). Without tablas, Book.db has no tables at all.
std::string CrearLibro(const std::vector<std::string> &estandar,
                       const std::vector<std::pair<std::string, std::string>> &ajedrez960 = {},
                       bool tablas = true);

// Rows of a query, each row's columns joined by "|".
std::vector<std::string> Filas(const std::string &ruta, const std::string &sql);

// Lines the engine printed before "readyok" (fails the test when it does not come).
std::vector<std::string> Sincronizar(EngineProcess &motor);

// Sends the position command and "go depth 1"; returns the move of "bestmove" and sets
// deLibro when the only line before it said that move was the book's (no search ran).
std::string PedirJugada(EngineProcess &motor, const std::string &posicion, bool &deLibro);

// The engine started in a directory, with the lines it printed at start-up (libraries
// that are missing) read and kept apart.
class MotorLibro : public EngineProcess {
 public:
  explicit MotorLibro(const std::string &dir, const std::string &binario = ORBENIL_BINARY);
  std::vector<std::string> Arranque;
};

// The engine started in the directory with OwnBook switched on (and checked).
void ActivarLibro(EngineProcess &motor);

// n plies of the knights going g1f3 g8f6 f3g1 f6g8 and back again.
std::string BaileCaballos(int plies);
