// Fuzz target: a position command built from the input (a FEN, or the text after
// "position"), then "perft 2" and "go depth 2"; the search must answer with a legal move.
#include <cstdint>
#include <string>

#include "board/board.h"
#include "fuzz/fuzz.h"
#include "shell/control.h"

// Input: byte 0 holds switches (bit 0 UCI_Chess960, bit 1 the O-O castling sign, bit 2
// the text follows "position " instead of "position fen "); the rest up to the first
// line ending is the command's text.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  IniciarMotorFuzz();
  CapturarSalida();
  return 0;
}

// The last "bestmove" line of the output, without its keyword; "" when there is none.
static std::string UltimaJugada(const std::string &salida, std::string *ponder) {
  size_t p = salida.rfind("bestmove ");
  if (p == std::string::npos || (p > 0 && salida[p - 1] != '\n')) return "";
  size_t fin = salida.find('\n', p);
  std::string linea = salida.substr(p + 9, fin == std::string::npos ? std::string::npos : fin - p - 9);
  size_t espacio = linea.find(' ');
  if (ponder != nullptr) *ponder = espacio == std::string::npos ? "" : linea.substr(espacio);
  return linea.substr(0, espacio);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  if (tamano < 1) return 0;
  RestablecerMotor();
  const uint8_t switches = datos[0];
  std::string texto;
  for (size_t i = 1; i < tamano && datos[i] != '\n' && datos[i] != '\r'; i++)
    texto += static_cast<char>(datos[i]);

  if (switches & 1) DespacharLinea("setoption name UCI_Chess960 value true");
  if (switches & 2) DespacharLinea("setoption name UCI_Chess960CastlingSign value O-O/O-O-O");
  LeerSalida();

  const std::string orden = (switches & 4) ? "position " + texto : "position fen " + texto;
  DespacharLinea(orden);
  if (Salir) FalloFuzz("the position command ended the program", orden);
  if (TableroCorrecto() != 1) FalloFuzz("board inconsistent after the position command", orden);

  DespacharLinea("perft 2");
  if (Salir) FalloFuzz("perft 2 ended the program", orden);
  if (TableroCorrecto() != 1) FalloFuzz("board changed by perft", orden);
  LeerSalida();

  const int sensato = TableroSensato();
  const int jugable = sensato && HayJugadaLegal();
  const int ilegalPrevia = TipoJuego.JugadaIlegal;
  DespacharLinea("go depth 2");
  const std::string salida = LeerSalida();
  if (Salir) FalloFuzz("go depth 2 ended the program", orden + "\n" + salida);
  if (TableroCorrecto() != 1) FalloFuzz("board changed by the search", orden);
  if (salida.empty()) FalloFuzz("go depth 2 printed nothing", orden);
  const std::string jugada = UltimaJugada(salida, nullptr);
  if (jugada.empty()) FalloFuzz("go depth 2 gave no bestmove line", orden + "\n" + salida);
  if (jugable && !ilegalPrevia && !JugadaLegal(jugada))
    FalloFuzz("illegal bestmove", orden + "\n" + salida);
  if (sensato && !jugable && jugada != "0000")
    FalloFuzz("a bestmove in a position without legal moves", orden + "\n" + salida);
  return 0;
}
