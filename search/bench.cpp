// The "bench" command: fixed-depth searches of a built-in list of positions, whose node
// total is the search's signature. Restores the game position and the search limits.
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "search/search.h"
#include "eval/eval.h"
#include "tablebases/tablebases.h"

// Openings, middle games with tactics, and endgames of every kind, all standard chess.
const char *const PosicionesBench[] = {
  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10",
  "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 11",
  "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
  "rq3rk1/ppp2ppp/1bnpb3/3N2B1/3NP3/7P/PPPQ1PP1/2KR3R w - - 7 14",
  "r1bq1r1k/1pp1n1pp/1p1p4/4p2Q/4Pp2/1BNP4/PPP2PPP/3R1RK1 w - - 2 14",
  "r3r1k1/2p2ppp/p1p1bn2/8/1q2P3/2NPQN2/PPP3PP/R4RK1 b - - 2 15",
  "r1bbk1nr/pp3p1p/2n5/1N4p1/2Np1B2/8/PPP2PPP/2KR1B1R w kq - 0 13",
  "r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16",
  "4r1k1/r1q2ppp/ppp2n2/4P3/5Rb1/1N1BQ3/PPP3PP/R5K1 w - - 1 17",
  "2rqkb1r/ppp2p2/2npb1p1/1N1Nn2p/2P1PP2/8/PP2B1PP/R1BQK2R b KQ - 0 11",
  "r1bq1r1k/b1p1npp1/p2p3p/1p6/3PP3/1B2NN2/PP3PPP/R2Q1RK1 w - - 1 16",
  "3r1rk1/p5pp/bpp1pp2/8/q1PP1P2/b3P3/P2NQRPP/1R2B1K1 b - - 6 22",
  "r1q2rk1/2p1bppp/2Pp4/p6b/Q1PNp3/4B3/PP1R1PPP/2K4R w - - 2 18",
  "4k2r/1pb2ppp/1p2p3/1R1p4/3P4/2r1PN2/P4PPP/1R4K1 b - - 3 22",
  "3q2k1/pb3p1p/4pbp1/2r5/PpN2N2/1P2P2P/5PP1/Q2R2K1 b - - 4 26",
  "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1",
  "r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9",
  "6k1/6p1/6Pp/ppp5/3pn2P/1P3K2/1PP2P2/3N4 b - - 0 1",
  "3b4/5kp1/1p1p1p1p/pP1PpP1P/P1P1P3/3KN3/8/8 w - - 0 1",
  "2K5/p7/7P/5pR1/8/5k2/r7/8 w - - 0 1",
  "8/6pk/1p6/8/PP3p1p/5P2/4KP1q/3Q4 w - - 0 1",
  "7k/3p2pp/4q3/8/4Q3/5Kp1/P6b/8 w - - 0 1",
  "8/2p5/8/2kPKp1p/2p4P/2P5/3P4/8 w - - 0 1",
  "8/1p3pp1/7p/5P1P/2k3P1/8/2K2P2/8 w - - 0 1",
  "8/pp2r1k1/2p1p3/3pP2p/1P1P1P1P/P5KR/8/8 w - - 0 1",
  "8/3p4/p1bk3p/Pp6/1Kp1PpPp/2P2P1P/2P5/5B2 b - - 0 1",
  "5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - 0 1",
  "6k1/6p1/P6p/r1N5/5p2/7P/1b3PP1/4R1K1 w - - 0 1",
  "1r3k2/4q3/2Pp3b/3Bp3/2Q2p2/1p1P2P1/1P2KP2/3N4 w - - 0 1",
  "6k1/4pp1p/3p2p1/P1pPb3/R7/1r2P1PP/3B1P2/6K1 w - - 0 1",
  "8/3p3B/5p2/5P2/p7/PP5b/k7/6K1 w - - 0 1",
  "8/8/8/8/5kp1/P7/8/1K1N4 w - - 0 1",
  "8/8/1P6/5pr1/8/4R3/7k/2K5 w - - 0 1",
};
const int NUMERO_BENCH = sizeof PosicionesBench / sizeof PosicionesBench[0];
static const int PROFUNDIDAD_BENCH = 10;
static const uint32_t MEGAS_BENCH = 16;

// Sets up a FEN the way the position command does, without touching the book state.
static int PrepararPosicion(const char *fen) {
  LimpiarPuntuacion(1);
  char texto[256] = {0};
  char variante[16] = {0};
  std::strncpy(texto, fen, sizeof texto - 1);
  return CargarPosicion(texto, variante);
}

// Runs the bench: each position searched to a fixed depth with fresh tables and no
// clock; the last two lines give the node total and the node rate.
void Benchmark() {
  EsperarAuxiliares();  // the bench changes the table and the tablebase kind
  static TipoTablero tablero;
  static TipoBando blancas, negras;
  tablero = TableroGlobal;
  blancas = Blancas;
  negras = Negras;
  const TipoControl juego = TipoJuego;
  // The signature is taken with the default table size and without tablebases.
  const uint32_t megas = TT_Opciones.Megas;
  const int32_t tipoFinales = TablaDeFinales.Tipo;
  if (megas != MEGAS_BENCH) CrearTransposicion(MEGAS_BENCH);
  TablaDeFinales.Tipo = 0;
  const TipoSyzygy syzygy = OpcionesSyzygy;
  OpcionesSyzygy.Hombres = 0;
  OpcionesSyzygy.Limite = 0;
  // The signature is a one-thread figure: the helpers sit the bench out.
  PausarAuxiliares(1);

  // The searches poll standard input; while the bench runs, a pipe without data stands
  // in for it, so that neither typed lines nor the end of input can cut a search short
  // and the node total stays the same on every run. Input waits in the real descriptor.
  int entrada = dup(0);
  int tubo[2] = {-1, -1};
  if (entrada >= 0 && pipe(tubo) == 0) {
    dup2(tubo[0], 0);
    close(tubo[0]);
  }

  // Each position starts from an empty table; the clears rewrite only what the search
  // before them used.
  uint64_t total = 0;
  const uint32_t inicio = ObtenerTiempo();
  SeguirCubetasEscritas(1);
  for (int i = 0; i < NUMERO_BENCH && Salir == 0; i++) {
    printf("Position %d/%d: %s\n", i + 1, NUMERO_BENCH, PosicionesBench[i]);
    fflush(stdout);
    if (!PrepararPosicion(PosicionesBench[i])) continue;
    A_Inicio(1);
    TipoJuego.Ajedrez960 = 0;
    TipoJuego.ModoTiempo = 0;
    TipoJuego.Infinito = 0;
    TipoJuego.Mate = 0;
    TipoJuego.ProfundidadMaxima = PROFUNDIDAD_BENCH + 1;
    NumeroMovimientosRaiz = 0;
    Buscar(ObtenerTiempo());
    total += NodosUltimaBusqueda;
  }
  uint32_t ms = ObtenerTiempo() - inicio;
  SeguirCubetasEscritas(0);

  if (entrada >= 0) {
    dup2(entrada, 0);
    close(entrada);
  }
  if (tubo[1] >= 0) close(tubo[1]);

  TableroGlobal = tablero;
  Blancas = blancas;
  Negras = negras;
  TipoJuego = juego;
  TablaDeFinales.Tipo = tipoFinales;
  OpcionesSyzygy = syzygy;
  PausarAuxiliares(0);
  if (megas != MEGAS_BENCH) CrearTransposicion(static_cast<int>(megas));
  A_Inicio(1);

  printf("\nTotal time (ms): %u\n", ms);
  printf("Nodes searched: %" PRIu64 "\n", total);
  printf("Nodes/second: %" PRIu64 "\n", total * 1000 / (ms > 0 ? ms : 1));
  fflush(stdout);
}
