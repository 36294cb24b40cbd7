// The command dispatcher, the replies to "uci" and "isready" and the info string lines.
// Writes Salir, ProfundidadMaxima (perft) and EntradaPausada (bench); handlers the rest.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "book/book.h"
#include "eval/eval.h"
#include "search/search.h"
#include "shell/control.h"
#include "shell/movetext.h"
#include "shell/shell.h"
#include "tablebases/tablebases.h"

// Prints the identification, the option lines and "uciok"; the "uci" command.
void ComandoUci() {
  std::printf("id name %s", NOMBRE_MOTOR);
  std::printf(" x86\n");
  std::fflush(stdout);
  std::puts("id author Velmorant");
  std::fflush(stdout);
  ImprimirOpciones();
  std::puts("uciok");
  std::fflush(stdout);
}

// Reloads the tablebases when an option changed them, then prints "readyok".
void ComandoIsReady() {
  if (TablaDeFinales.Tipo != 0 && (TablaDeFinales.TipoCambiado == 1 ||
                                   TablaDeFinales.RutaCambiada == 1 ||
                                   TablaDeFinales.CacheCambiada == 1)) {
    EsperarAuxiliares();  // no helper may probe the tables while they reload
    if (TablaDeFinales.Tipo == 2) CargarGaviotaTB();
    else if (TablaDeFinales.Tipo == 3) CargarEgbb();
  }
  std::puts("readyok");
  std::fflush(stdout);
}

// Prints one "info string" line and flushes it.
void AvisoInfo(const char *formato, ...) {
  char texto[512];
  va_list argumentos;
  va_start(argumentos, formato);
  std::vsnprintf(texto, sizeof texto, formato, argumentos);
  va_end(argumentos);
  std::printf("info string %s\n", texto);
  std::fflush(stdout);
}

// Copies outside text for an info line: cut after 60 characters, control and non-ASCII
// bytes shown as '?', so that nothing sent to the engine can reach a terminal as a control
// sequence or make the line a hundred kilobytes long.
const char *TextoVisible(const char *texto, char *buffer) {
  static constexpr size_t LARGO = 60;
  if (texto[0] == '\0') return "<empty>";
  size_t n = 0;
  for (; texto[n] != '\0' && n < LARGO; n++) {
    const unsigned char c = static_cast<unsigned char>(texto[n]);
    buffer[n] = c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  }
  if (texto[n] != '\0') {
    std::memcpy(buffer + n, "...", 3);
    n += 3;
  }
  buffer[n] = '\0';
  return buffer;
}

// 1 when the line's first word is the given word.
static int PrimeraPalabraEs(const char *linea, const char *palabra) {
  const size_t n = std::strlen(palabra);
  return std::strncmp(linea, palabra, n) == 0 && (linea[n] == '\0' || linea[n] == ' ');
}

// Prints the reason when the position cannot be walked; 1 when it can.
static int ComprobarPosicion() {
  const char *motivo = PosicionNoBuscable();
  if (motivo == nullptr) return 1;
  std::puts(motivo);
  std::fflush(stdout);
  return 0;
}

// Perft depth from the command's argument, at least 1 (Perft itself keeps it within the
// undo stack).
static int ProfundidadPerft(const char *argumento) {
  int32_t n = ConvertirEntero(argumento);
  return n < 1 ? 1 : n;
}

// Rules in order; the first that matches runs. A prefix of N means the first N bytes.
// The line is zero-filled past its end, so a fixed offset past a short line reads "".
//
//   command      test                               reply                 during a search
//   ucinewgame   prefix "ucinewgame"                none                  queued
//   uci          first bytes "uci"                  id, options, uciok    queued
//   isready      prefix "isready"                   readyok               at once if nothing is queued
//   setoption    first word "setoption"             none; an info string  queued
//                (option names in any letter case)  for a name or value
//                                                   it cannot take
//   position     prefix "position", args at 10th    "Illegal move", FEN   queued
//   go           first bytes "go", args at 4th      info..., bestmove;    queued
//                                                   "bestmove 0000" after an illegal last move
//   book         prefix "book" with SQLite loaded   book check report     queued
//                (without the library: an info string that says so)
//   perftdiv N   prefix "perftdiv", N at 10th       divided counts        queued
//   perft N      prefix "perft", N at 7th           node count            queued
//   quit         prefix "quit"                      none, program ends    ends search, runs the queue
//   eval         prefix "eval"                      evaluation terms      queued
//   bench        prefix "bench"                     node signature        queued
//   d            first word "d"                     board, FEN and key    queued
//   stop         (no rule outside a search)         none                  stops the search
//   ponderhit    (no rule outside a search)         none                  pondering: the go's limits
//   debug, register  first word                     none                  queued
//   anything else, not empty                        "info string Unknown command: ..."
//
// The reader hands every line with its words single-spaced (input.cpp). During a search,
// "stop" and "ponderhit" that follow a queued "go" wait and act on that go's search.
// Runs the first rule the command line matches; called once per line by the loop.
void UciEntrada(char *linea) {
  if (std::strncmp(linea, "ucinewgame", 10) == 0) {
    UciNewGame();
  } else if (std::strncmp(linea, "uci", 3) == 0) {
    ComandoUci();
  } else if (std::strncmp(linea, "isready", 7) == 0) {
    ComandoIsReady();
  } else if (EjecutarSetOption(linea)) {
    // the option's handler has run
  } else if (std::strncmp(linea, "position", 8) == 0) {
    Position_Fen_Startpos(linea + 9);
  } else if (std::strncmp(linea, "go", 2) == 0) {
    // A GUI waits for a bestmove after every go: refuse with the null move, not silence.
    if (TipoJuego.JugadaIlegal) {
      std::puts("bestmove 0000");
      std::fflush(stdout);
    } else if (!ComprobarPosicion()) {
      std::puts("bestmove 0000");
      std::fflush(stdout);
    } else {
      InicioBusqueda(linea + 3);
    }
  } else if (std::strncmp(linea, "book", 4) == 0 && LibroSql.SqliteCargada == 1) {
    VerificarLibroApertura();
  } else if (std::strncmp(linea, "perftdiv", 8) == 0) {
    TipoJuego.ProfundidadMaxima = ProfundidadPerft(linea + 9);
    if (ComprobarPosicion()) Perft(1);
  } else if (std::strncmp(linea, "perft", 5) == 0) {
    TipoJuego.ProfundidadMaxima = ProfundidadPerft(linea + 6);
    if (ComprobarPosicion()) Perft(0);
  } else if (std::strncmp(linea, "quit", 4) == 0) {
    Salir = 1;
  } else if (std::strncmp(linea, "eval", 4) == 0) {
    ImprimirEvaluacion();
  } else if (std::strncmp(linea, "bench", 5) == 0) {
    // Lines sent after "bench" may already sit in the input buffer: they wait for the
    // bench to end, so that no "stop" or "quit" can cut its node total short.
    EntradaPausada = 1;
    Benchmark();
    EntradaPausada = 0;
  } else if (PrimeraPalabraEs(linea, "d")) {
    ImprimirTablero();
  } else if (linea[0] != '\0' && !PrimeraPalabraEs(linea, "stop") && !PrimeraPalabraEs(linea, "ponderhit") &&
             !PrimeraPalabraEs(linea, "debug") && !PrimeraPalabraEs(linea, "register")) {
    // The protocol's commands that have nothing to do here pass in silence; others are said.
    char texto[64];
    if (std::strncmp(linea, "book", 4) == 0) AvisoInfo("book needs the SQLite library, which is not loaded");
    else AvisoInfo("Unknown command: %s", TextoVisible(linea, texto));
  }
}
