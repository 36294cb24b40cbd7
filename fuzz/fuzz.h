// Fuzzing harness: the engine brought up in-process as main does, its standard input
// on a pipe the harness fills, its output discarded or captured, and a small real Book.db.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/shell.h"  // DespacharLinea: one command line as the command loop runs it

// --- Engine in-process (common.cpp)
// Start-up as the program does, in a fresh working directory, with standard input on an
// empty pipe whose writing end the harness keeps (so the search never sees end of input).
// Output goes to /dev/null, or to the terminal when ORBENIL_FUZZ_SALIDA is set.
void IniciarMotorFuzz();
// Back to a fresh game with default options (2 MB hash) before each input.
void RestablecerMotor();
// Appends bytes to the engine's standard input; they are read by the search's polling
// or by LeerComandos. Never blocks for the sizes the targets write (pipe grown to 1 MB).
void EscribirEntrada(const std::string &texto);

// --- Output capture: standard output into a scratch file, read back and emptied.
void CapturarSalida();
std::string LeerSalida();

// --- Moves on the current board
// 1 when the board has exactly one king of each colour and the side not to move is not
// in check, that is when "legal move" has its ordinary meaning.
int TableroSensato();
// 1 when texto names a generated move of the side to move that does not leave its king
// in check (coordinate text; in Chess960 castling also as king square + rook square).
int JugadaLegal(const std::string &texto);
// 1 when the side to move has at least one legal move.
int HayJugadaLegal();

// --- Book (common.cpp): SQLite reached through the same run-time library as the engine.
// Creates (or replaces) the database file and runs the SQL statements; 1 on success.
int CrearBaseSqlite(const std::string &ruta, const std::vector<std::string> &sentencias);
// The small standard and Chess960 book the targets use, as Book.db in the working directory.
int CrearLibroFuzz();

// --- Input splitting: the lines of a fuzz input with their own endings ("\n", "\r\n",
// "\r"), split where the engine's reader splits them; an unterminated rest gets "\n".
struct LineaFuzz {
  std::string texto;
  std::string fin;
};
std::vector<LineaFuzz> PartirLineas(const uint8_t *datos, size_t tamano);

// Aborts with the message on standard error (a finding for libFuzzer).
[[noreturn]] void FalloFuzz(const char *motivo, const std::string &detalle);
