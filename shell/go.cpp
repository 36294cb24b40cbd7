// The go command: the book answer, the go words, the search limits and pondering. Owns
// LimiteNodos, Ponderando; writes the limit and clock fields of TipoJuego, the hold flag
// and the root move list of the search.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "book/book.h"
#include "search/search.h"
#include "shell/control.h"
#include "shell/movetext.h"
#include "shell/shell.h"

uint64_t LimiteNodos = 0;

// A parameter given as 0, negative or without a number still counts as present.
static int32_t Presente(int32_t v) { return v <= 0 ? 1 : v; }

// Answers from the book: "bestmove" with its move, with the castling sign rule applied.
static int RespuestaLibro() {
  if (LibroSql.SqliteCargada != 1 || LibroSql.UsarLibro != 1 ||
      BuscarJugadaLibro(LibroSql.Jugadas) == 0)
    return 0;
  char jugada[6] = {0};
  ObtenerJugadaLibro(jugada);
  int32_t m = JugadaDeTexto(jugada);
  if (m != 0) TextoJugada(m, jugada);
  // Said first, so that a GUI shows why no search ran.
  AvisoInfo("book move %s", jugada);
  std::printf("bestmove %s\n", jugada);
  std::fflush(stdout);
  return 1;
}

// The limits of a "go ponder", kept aside while the engine ponders and put in force by
// "ponderhit".
struct TipoLimitesPonder {
  int32_t ModoTiempo;
  int32_t ProfundidadMaxima;
  float TiempoObjetivo, TiempoLimite, TiempoMaximo;
  uint64_t Nodos;
  int Retener;
};
static TipoLimitesPonder LimitesPonder;
int Ponderando = 0;
// 1 when the last go may end by itself and asks for nothing a book move cannot honour
// (no infinite, ponder, mate or searchmoves, and a limit): only such a go asks the book.
static int goTerminaSolo = 0;

// 1 for the words that the go command reads (they end a searchmoves list).
static int PalabraGo(const char *palabra) {
  static const char *const palabras[12] = {"wtime", "btime", "winc", "binc", "movestogo", "movetime",
                                           "depth", "mate", "nodes", "infinite", "ponder", "searchmoves"};
  for (const char *p : palabras) {
    if (std::strcmp(palabra, p) == 0) return 1;
  }
  return 0;
}

// No limit at all: the search runs until "stop" or "quit" and holds its bestmove till then.
static void SinLimite() {
  TipoJuego.ModoTiempo = 0;
  TipoJuego.ProfundidadMaxima = 32;
  LimiteNodos = 0;
  RetenerMejorJugada = 1;
}

// Reads the go words into the limits of TipoJuego; called by InicioBusqueda.
void LimitesBusqueda(char *texto) {
  char palabra[256];
  char valor[256];
  int32_t tiempo[2] = {0, 0};      // [1] white, [0] black, as Turno
  int32_t incremento[2] = {0, 0};
  int32_t movestogo = 0, movetime = 0;
  int64_t nodos = 0;
  int listaRaiz = 0;  // 1 while the words after "searchmoves" name moves
  int infinito = 0, ponder = 0, conLista = 0;
  TipoJuego.Infinito = 0;
  TipoJuego.ProfundidadMaxima = 0;
  LimiteNodos = 0;
  RetenerMejorJugada = 0;
  Ponderando = 0;
  NumeroMovimientosRaiz = 0;  // each go starts its own list; Buscar and the bench read it
  // 1. The words; a keyword with a value takes the next word, whatever it is.
  while (texto[0] != '\0') {
    SplitString(texto, palabra, 256);
    if (palabra[0] == '\0') break;
    // The list runs up to the next go word; a word in it that names no move of the
    // position is said and left out.
    if (listaRaiz && !PalabraGo(palabra)) {
      int32_t jugada = JugadaDeTexto(palabra);
      if (jugada != 0) {
        if (NumeroMovimientosRaiz < MAX_JUGADAS) MovimientosRaiz[NumeroMovimientosRaiz++] = jugada;
      } else {
        char visible[64];
        AvisoInfo("searchmoves: %s is not a move here, left out", TextoVisible(palabra, visible));
      }
      continue;
    }
    listaRaiz = 0;
    if (std::strcmp(palabra, "searchmoves") == 0) {
      listaRaiz = 1;
      conLista = 1;
      continue;
    }
    if (std::strcmp(palabra, "ponder") == 0) {
      ponder = 1;
      continue;
    }
    if (std::strcmp(palabra, "nodes") == 0) {
      SplitString(texto, valor, 256);
      long long n = std::strtoll(valor, nullptr, 10);
      nodos = n <= 0 ? 1 : n;
      continue;
    }
    if (std::strcmp(palabra, "infinite") == 0) {
      infinito = 1;
      TipoJuego.Infinito = 1;
      TipoJuego.ProfundidadMaxima = 32;
      continue;
    }
    static const char *const conValor[8] = {"wtime", "btime", "winc", "binc", "movestogo",
                                            "movetime", "depth", "mate"};
    int clave = -1;
    for (int i = 0; i < 8; i++) {
      if (std::strcmp(palabra, conValor[i]) == 0) clave = i;
    }
    if (clave < 0) continue;  // unknown words
    SplitString(texto, valor, 256);
    int32_t v = ConvertirEntero(valor);
    switch (clave) {
      case 0: tiempo[1] = Presente(v); break;
      case 1: tiempo[0] = Presente(v); break;
      case 2: incremento[1] = Presente(v); break;
      case 3: incremento[0] = Presente(v); break;
      case 4: movestogo = v > 0 ? v : 0; break;  // 0 or less: no movestogo
      case 5: movetime = Presente(v); break;
      case 6: TipoJuego.ProfundidadMaxima = v >= 1 ? (v >= 31 ? 32 : v + 1) : 2; break;
      default:
        TipoJuego.Mate = v <= 0 ? 1 : v;
        TipoJuego.Infinito = 1;
        TipoJuego.ProfundidadMaxima = 32;
        break;
    }
  }
  // 2. The limits: the side to move's clock over movetime over depth, nodes and mate.
  int limitada = 0;
  if (TipoJuego.ProfundidadMaxima != 0) {
    TipoJuego.ModoTiempo = 0;
    limitada = 1;
  }
  if (nodos != 0) {
    LimiteNodos = static_cast<uint64_t>(nodos);
    if (TipoJuego.ProfundidadMaxima == 0) {
      TipoJuego.ProfundidadMaxima = 32;
      TipoJuego.ModoTiempo = 0;
    }
    limitada = 1;
  }
  if (movetime != 0) {
    // The margin never takes more than half of a short movetime.
    int32_t margen = TipoJuego.MargenTiempo < movetime / 2 ? TipoJuego.MargenTiempo : movetime / 2;
    float presupuesto = static_cast<float>(movetime - margen);
    TipoJuego.ProfundidadMaxima = 32;
    TipoJuego.ModoTiempo = 2;
    TipoJuego.TiempoObjetivo = presupuesto;
    TipoJuego.TiempoLimite = presupuesto;
    TipoJuego.TiempoMaximo = presupuesto;
    limitada = 1;
  }
  int lado = TableroGlobal.Turno == 1 ? 1 : 0;
  if (tiempo[lado] != 0) {
    TipoJuego.ProfundidadMaxima = 32;
    TipoJuego.ModoTiempo = 1;
    TiempoInicio(&TipoJuego, movestogo, tiempo[lado], incremento[lado]);
    limitada = 1;
  }
  // 3. "infinite", or no limit for the side to move: until "stop" whatever else was said.
  if (infinito || !limitada) SinLimite();
  goTerminaSolo = !infinito && limitada && !ponder && !conLista && TipoJuego.Mate == 0;
  // 4. Pondering searches without limit; "ponderhit" puts the limits above in force.
  if (ponder) {
    LimitesPonder = {TipoJuego.ModoTiempo, TipoJuego.ProfundidadMaxima, TipoJuego.TiempoObjetivo,
                     TipoJuego.TiempoLimite, TipoJuego.TiempoMaximo, LimiteNodos,
                     RetenerMejorJugada};
    SinLimite();
    Ponderando = 1;
  }
}

// Turns a pondering search into the normal search of its go, its clock counted from now;
// called when "ponderhit" is read during a search. Anything else ignores it.
void PonderHit() {
  if (!Ponderando) return;
  Ponderando = 0;
  TiempoPonderado = TiempoTrascurrido(&TipoJuego);
  TipoJuego.HoraInicio = ObtenerTiempo();
  TipoJuego.ModoTiempo = LimitesPonder.ModoTiempo;
  TipoJuego.ProfundidadMaxima = LimitesPonder.ProfundidadMaxima;
  TipoJuego.TiempoObjetivo = LimitesPonder.TiempoObjetivo;
  TipoJuego.TiempoLimite = LimitesPonder.TiempoLimite;
  TipoJuego.TiempoMaximo = LimitesPonder.TiempoMaximo;
  LimiteNodos = LimitesPonder.Nodos;
  RetenerMejorJugada = LimitesPonder.Retener;
  // A search that has already ended by itself answers now, unless the go was infinite.
  if (BusquedaEnEspera && !RetenerMejorJugada) LevantarParada(PARADA_ORDEN);
}

// Answers "go": a book move at once, otherwise the search under the given limits.
void InicioBusqueda(char *texto) {
  // The clock runs from the moment the go is read, the book's answer time included.
  const uint32_t inicio = ObtenerTiempo();
  TipoJuego.Mate = 0;
  LimitesBusqueda(texto);
  // The book answers at once, so only a go that would end by itself asks it; a pondering
  // go waits for ponderhit or stop even when the book knows the position.
  if (!goTerminaSolo || !RespuestaLibro()) {
    LineasPV = OpcionMultiPV;
    EloLimitado = OpcionLimitarFuerza == 1 ? OpcionElo : 0;
    Buscar(inicio);
    LineasPV = 1;
    EloLimitado = 0;
  }
  // The node limit and the hold belong to this go alone.
  LimiteNodos = 0;
  RetenerMejorJugada = 0;
  Ponderando = 0;
  TiempoPonderado = 0;
}
