// The go command: the book answer, the go words and the search limits. Owns LimiteNodos;
// writes the limit and clock fields of TipoJuego and the root move list of the search.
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
  std::printf("bestmove ");
  int32_t m = JugadaDeTexto(jugada);
  if (m != 0) TextoJugada(m, jugada);
  std::puts(jugada);
  std::fflush(stdout);
  return 1;
}

// Reads the go words into the limits of TipoJuego; returns 1 when a search is to run.
int LimitesBusqueda(char *texto) {
  char palabra[256];
  char valor[256];
  int32_t tiempo[2] = {0, 0};      // [1] white, [0] black, as Turno
  int32_t incremento[2] = {0, 0};
  int32_t movestogo = 0, movetime = 0;
  int64_t nodos = 0;
  int listaRaiz = 0;  // 1 while the words after "searchmoves" name moves
  TipoJuego.Infinito = 0;
  TipoJuego.ProfundidadMaxima = 0;
  LimiteNodos = 0;
  NumeroMovimientosRaiz = 0;
  // 1. The words; a keyword with a value takes the next word, whatever it is.
  while (texto[0] != '\0') {
    SplitString(texto, palabra, 256);
    if (palabra[0] == '\0') break;
    if (listaRaiz) {
      int32_t jugada = JugadaDeTexto(palabra);
      if (jugada != 0) {
        if (NumeroMovimientosRaiz < MAX_JUGADAS) MovimientosRaiz[NumeroMovimientosRaiz++] = jugada;
        continue;
      }
      listaRaiz = 0;
    }
    if (std::strcmp(palabra, "searchmoves") == 0) {
      listaRaiz = 1;
      continue;
    }
    if (std::strcmp(palabra, "nodes") == 0) {
      // Without a limit of its own a node count would start nothing, and a match
      // manager that plays by nodes would wait for ever.
      SplitString(texto, valor, 256);
      long long n = std::strtoll(valor, nullptr, 10);
      nodos = n <= 0 ? 1 : n;
      continue;
    }
    if (std::strcmp(palabra, "infinite") == 0) {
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
    if (clave < 0) continue;  // ponder and unknown words
    SplitString(texto, valor, 256);
    int32_t v = ConvertirEntero(valor);
    switch (clave) {
      case 0: tiempo[1] = Presente(v); break;
      case 1: tiempo[0] = Presente(v); break;
      case 2: incremento[1] = Presente(v); break;
      case 3: incremento[0] = Presente(v); break;
      case 4: movestogo = Presente(v); break;
      case 5: movetime = Presente(v); break;
      case 6: TipoJuego.ProfundidadMaxima = v >= 1 ? (v >= 31 ? 32 : v + 1) : 2; break;
      default:
        TipoJuego.Mate = v <= 0 ? 1 : v;
        TipoJuego.Infinito = 1;
        TipoJuego.ProfundidadMaxima = 32;
        break;
    }
  }
  // 2. The limits: clock over movetime over depth, infinite and mate.
  int buscar = 0;
  if (TipoJuego.ProfundidadMaxima != 0) {
    TipoJuego.ModoTiempo = 0;
    buscar = 1;
  }
  if (nodos != 0) {
    LimiteNodos = static_cast<uint64_t>(nodos);
    if (TipoJuego.ProfundidadMaxima == 0) {
      TipoJuego.ProfundidadMaxima = 32;
      TipoJuego.ModoTiempo = 0;
    }
    buscar = 1;
  }
  if (movetime != 0) {
    float presupuesto = static_cast<float>(movetime - TipoJuego.MargenTiempo);
    TipoJuego.ProfundidadMaxima = 32;
    TipoJuego.ModoTiempo = 2;
    TipoJuego.TiempoObjetivo = presupuesto;
    TipoJuego.TiempoLimite = presupuesto;
    TipoJuego.TiempoMaximo = presupuesto;
    buscar = 1;
  }
  if (tiempo[0] != 0 && tiempo[1] != 0) {
    int lado = TableroGlobal.Turno == 1 ? 1 : 0;
    TipoJuego.ProfundidadMaxima = 32;
    TipoJuego.ModoTiempo = 1;
    TiempoInicio(&TipoJuego, movestogo, tiempo[lado], incremento[lado]);
    buscar = 1;
  }
  return buscar;
}

// Answers "go": a book move at once, otherwise the search under the given limits.
void InicioBusqueda(char *texto) {
  TipoJuego.Mate = 0;
  if (RespuestaLibro()) return;
  if (LimitesBusqueda(texto)) Buscar();
  // The search has cleared its root move list; the node limit belongs to this go alone.
  LimiteNodos = 0;
  NumeroMovimientosRaiz = 0;
}
