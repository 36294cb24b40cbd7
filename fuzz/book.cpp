// Fuzz target: the book lookup (ListaJugadas, BuscarJugadaLibro, ObtenerJugadaLibro) with
// arbitrary move texts against a small real Book.db; a book move must be legal.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "book/book.h"
#include "fuzz/fuzz.h"
#include "shell/control.h"

// Positions the lookups start from: the standard start and three Chess960 arrangements
// of the book's Chess960 table (their back ranks become Variante, their rooks the
// castling squares of the O-O rewrite), and one arrangement the book does not hold.
static const char *const POSICIONES[8] = {
    "position startpos",
    "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "position fen bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1",
    "position fen qnrbbknr/pppppppp/8/8/8/8/PPPPPPPP/QNRBBKNR w HChc - 0 1",
    "position fen nrkbbqrn/pppppppp/8/8/8/8/PPPPPPPP/NRKBBQRN w GBgb - 0 1",
    "position startpos moves e2e4 e7e5",
    "position fen 8/8/8/4k3/8/8/8/4K3 w - - 0 1",
    "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1",
};

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  IniciarMotorFuzz();
  if (!CrearLibroFuzz()) FalloFuzz("cannot create Book.db", "");
  if (LibroSql.SqliteCargada != 1) FalloFuzz("the SQLite library did not load", "");
  return 0;
}

// Input: byte 0 switches (bits 0-2 the position, bit 3 Chess960, bit 4 Variante from the
// next nine bytes, bit 5 the text passed in a buffer of its own instead of Jugadas),
// byte 1 the OwnBookLimit value; the rest is the move text (NUL bytes end it early).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  if (tamano < 2) return 0;
  RestablecerMotor();
  const uint8_t switches = datos[0];
  DespacharLinea("setoption name OwnBookLimit value " + std::to_string(static_cast<int>(datos[1]) - 8));
  if (switches & 8) DespacharLinea("setoption name UCI_Chess960 value true");
  DespacharLinea("setoption name OwnBook value true");
  if (LibroSql.UsarLibro != 1) FalloFuzz("OwnBook true did not open Book.db", "");
  DespacharLinea(POSICIONES[switches & 7]);
  LibroSql.FueraDeLibro = 0;

  size_t p = 2;
  if (switches & 16) {
    for (size_t i = 0; i < sizeof LibroSql.Variante && p < tamano; i++) LibroSql.Variante[i] = static_cast<char>(datos[p++]);
  }
  const std::string texto(reinterpret_cast<const char *>(datos + p), tamano - p);
  const std::string c = texto.c_str();   // as a C text, up to its first NUL

  int encontrada;
  if (switches & 32) {
    // A buffer exactly as long as the text: reads past it are reported.
    std::vector<char> propio(c.begin(), c.end());
    propio.push_back('\0');
    encontrada = BuscarJugadaLibro(propio.data());
  } else {
    ListaJugadas(c.c_str(), static_cast<int>(c.size()));
    if (std::memchr(LibroSql.Jugadas, '\0', sizeof LibroSql.Jugadas) == nullptr)
      FalloFuzz("Jugadas left without its terminator", c);
    encontrada = BuscarJugadaLibro(LibroSql.Jugadas);
  }
  if (LibroSql.BaseDeDatos != nullptr) FalloFuzz("the book database left open", c);
  if (encontrada) {
    char jugada[6] = {0};
    ObtenerJugadaLibro(jugada);
    if (!JugadaLegal(jugada)) FalloFuzz("the book gave an illegal move", c + " -> " + jugada);
  }
  return 0;
}
