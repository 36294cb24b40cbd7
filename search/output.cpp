// The principal variation tables and the search's protocol lines: info, currmove, bestmove.
// Owns vp_triangular, vp_terminada_root and vp_terminada; writes TiempoUsado.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "search/search.h"
#include "tablebases/tablebases.h"

POR_HILO int32_t vp_triangular[64][64];
POR_HILO int32_t vp_terminada_root[64];
POR_HILO int32_t vp_terminada[64];

// Makes move followed by the child's PV the PV of the current ply; called when a PV
// node's alpha rises. Row p holds at most 63 - p moves, so the terminator always fits.
void ActualizarVp(int32_t jugada) {
  int p = TableroGlobal.Ply;
  if (p > 62) return;
  int32_t *fila = vp_triangular[p];
  const int32_t *hija = vp_triangular[p + 1];
  fila[0] = jugada;
  int i = 1;
  for (; i < 64; i++) {
    int32_t x = hija[i - 1];
    if (x == 0) break;
    fila[i] = x;
  }
  if (i < 64) fila[i] = 0;
  vp_triangular[p + 1][0] = 0;
}

// Copies a 0-terminated PV of at most 64 moves, up to and including its terminator.
void CopiarVp(int32_t *destino, const int32_t *origen) {
  for (int i = 0; i < 64; i++) {
    destino[i] = origen[i];
    if (origen[i] == 0) break;
  }
}

// Copies the root row into vp_terminada_root; called each time the root's alpha rises.
void ActualizarVpRoot() { CopiarVp(vp_terminada_root, vp_triangular[0]); }

// Moves to mate of a mate score, as the info line prints it: positive when the side
// to move mates, negative when it is mated.
int DistanciaMate(int puntos) {
  if (puntos > 0) {
    int n = static_cast<int>(static_cast<float>((VALOR_MATE - puntos) * 0.5) + 0.5);
    return n == 0 ? 1 : n;
  }
  int n = static_cast<int>(static_cast<float>((-VALOR_MATE - puntos) * 0.5) - 0.5);
  return n == 0 ? -1 : n;
}

static void ImprimirJugada(int32_t jugada) {
  char texto[8] = {0};
  printf("%s", TextoJugada(jugada, texto));
}

// Prints the info line of one iteration from vp_terminada; called by Buscar.
void ImprimirVp(int profundidad, int puntos) {
  ImprimirLineaVp(profundidad, selDepth, 0, puntos, vp_terminada);
}

// Prints one info line for the given PV; multipv 0 leaves the "multipv" field out.
void ImprimirLineaVp(int profundidad, int seldepth, int multipv, int puntos, const int32_t *vp) {
  // After "ponderhit" the clock runs from the hit; the line counts the pondering too.
  uint32_t transcurrido = TiempoTrascurrido(&TipoJuego) + TiempoPonderado;
  TipoJuego.TiempoUsado = transcurrido;
  // Nodes and tablebase hits of every search thread.
  const uint64_t nodos = TipoJuego.Nodos + NodosAuxiliares();
  uint64_t nps = 0;
  if (transcurrido != 0 && nodos != 0) {
    // The quotient is truncated before the multiplication: nps is a multiple of 1000.
    float q = static_cast<float>(nodos) / static_cast<float>(transcurrido);
    nps = static_cast<uint64_t>(q) * 1000;
  }
  // A root the Syzygy tables rank shows their result, unless the search has found a mate.
  if (ValorRaizSyzygy != SIN_RAIZ_SYZYGY && !EsPuntuacionMate(puntos)) {
    int cotaTablas = 0;
    puntos = PuntuacionSyzygy(ValorRaizSyzygy, 1, &cotaTablas);
  }
  // The selective depth counts the plies of the deepest line the iteration looked at; the
  // nominal depth is one of them even where reductions kept every line shorter.
  printf("info depth %d seldepth %d", profundidad, seldepth > profundidad ? seldepth : profundidad);
  if (multipv > 0) printf(" multipv %d", multipv);
  printf(" time %u nodes %" PRIu64 " nps %" PRIu64 " ", transcurrido, nodos, nps);
  if (TablaDeFinales.Tipo != 0 || OpcionesSyzygy.Hombres > 0) {
    printf("tbhits %u hashfull %d score ", AciertosTablas + AciertosAuxiliares(),
           ObtenerHashCompleto());
  } else {
    printf("hashfull %d score ", ObtenerHashCompleto());
  }
  if (EsPuntuacionMate(puntos)) {
    printf("mate %d", DistanciaMate(puntos));
  } else {
    printf("cp %d", puntos);
  }
  if (MostrarWdl) {
    int w, d, l;
    ProbabilidadesLinea(puntos, &w, &d, &l);
    printf(" wdl %d %d %d", w, d, l);
  }
  printf(" pv");
  for (int i = 0; i < 64 && vp[i] != 0; i++) {
    putchar(' ');
    ImprimirJugada(vp[i]);
  }
  putchar('\n');
  fflush(stdout);
}

// Prints the "currmove" line of a root move in coordinates; called by the root node
// after four seconds of search.
void ExtraInfo(int32_t jugada, int numero) {
  printf("info depth %d currmove ", TipoJuego.Profundidad);
  ImprimirMovimientoCoordenadas(Origen(jugada), Destino(jugada), Coronacion(jugada));
  printf(" currmovenumber %d\n", numero);
  fflush(stdout);
}

// Prints the "bestmove" line, with the ponder move when there is one; called once at
// the end of every search.
void ImprimirMejorJugada(int32_t mejor, int32_t ponder) {
  printf("bestmove ");
  if (mejor == 0) {
    printf("0000");
  } else {
    ImprimirJugada(mejor);
    if (ponder != 0) {
      printf(" ponder ");
      ImprimirJugada(ponder);
    }
  }
  putchar('\n');
  fflush(stdout);
}
