// Perft: counts the leaves of the legal move tree to a fixed depth, with the
// "perft" total or the "perftdiv" breakdown. Writes HoraInicio and TiempoUsado of TipoJuego.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "board/board.h"

// Leaf counting below one node; depth is the level of the node reached by jugada.
// The leaf level is played and tested like every other (each leaf move is made with
// the legality test), so perft checks make/unmake as well as generation. The node's
// own check state is taken once, so that each move's test is the cheap one out of check.
static void MiniMax(int depth, int maxDepth, ContadoresPerft &k, int32_t jugada, uint64_t &cuenta) {
  if (depth == maxDepth) {
    if ((jugada & MASCARA_CAPTURADA) != MASCARA_CAPTURADA) k.Capturas++;
    if (jugada & FlagAlPaso) { k.CapturasAlPaso++; k.Capturas++; }
    if (jugada & FlagEnroque) k.Enroques++;
    if ((jugada & MASCARA_CORONACION) != MASCARA_CORONACION) k.Coronaciones++;
    k.Nodos++;
    cuenta++;
    return;
  }
  ListaMovimientos lista;
  const int n = GenerarMovimientos(1, lista);
  const int enJaque = Jaque(TableroGlobal.Turno);
  for (int i = 0; i < n; i++) {
    if (HacerMovimientoLegal(lista[i].Jugada, enJaque)) MiniMax(depth + 1, maxDepth, k, lista[i].Jugada, cuenta);
    DeshacerMovimiento();
  }
}

// Deepest perft the undo stack allows from the current Ply (at least 1).
static int ProfundidadPermitida(int profundidad) {
  const int limite = MAX_PLY - 1 - TableroGlobal.Ply;
  if (profundidad > limite) profundidad = limite;
  return profundidad < 1 ? 1 : profundidad;
}

// Counts the leaves at the given depth below the current position into contadores
// (zeroed first) and returns the total; prints nothing. The position is left unchanged.
uint64_t ContarPerft(int profundidad, ContadoresPerft *contadores) {
  ContadoresPerft k;
  std::memset(&k, 0, sizeof k);
  profundidad = ProfundidadPermitida(profundidad);
  ListaMovimientos lista;
  const int n = GenerarMovimientos(1, lista);
  for (int i = 0; i < n; i++) {
    uint64_t cuenta = 0;
    if (HacerMovimiento(lista[i].Jugada, 1)) MiniMax(1, profundidad, k, lista[i].Jugada, cuenta);
    DeshacerMovimiento();
  }
  if (contadores) *contadores = k;
  return k.Nodos;
}

static void LineaIguales() {
  puts("========================================");
  fflush(stdout);
}

// Runs "perft" (dividir = 0: the total) or "perftdiv" (1: per root move, then totals,
// speed and the leaf kinds) to TipoJuego.ProfundidadMaxima. Counters are 64-bit.
void Perft(int dividir) {
  ContadoresPerft k;
  std::memset(&k, 0, sizeof k);
  const int profundidad = ProfundidadPermitida(TipoJuego.ProfundidadMaxima);
  TipoJuego.HoraInicio = ObtenerTiempo();
  ListaMovimientos lista;
  const int n = GenerarMovimientos(1, lista);
  if (dividir == 1) {
    puts("Divide");
    LineaIguales();
  }
  for (int i = 0; i < n; i++) {
    const int32_t m = lista[i].Jugada;
    if (HacerMovimiento(m, 1)) {
      uint64_t cuenta = 0;
      MiniMax(1, profundidad, k, m, cuenta);
      if (dividir == 1) {
        char texto[6] = {0};
        printf("%s: %" PRIu64 "\n", MovimientoCoordenadas(Origen(m), Destino(m), Coronacion(m), texto), cuenta);
        fflush(stdout);
      }
    }
    DeshacerMovimiento();
  }
  TipoJuego.TiempoUsado = ObtenerTiempo() - TipoJuego.HoraInicio + 1;
  if (dividir != 1) {
    printf("%" PRIu64 "\n", k.Nodos);
    fflush(stdout);
    return;
  }
  puts("");
  LineaIguales();
  printf("Nodes: %" PRIu64 "\n", k.Nodos);
  if (k.Nodos != 0 && TipoJuego.TiempoUsado != 0)
    printf("Nps: %" PRIu64 "\n", (k.Nodos / TipoJuego.TiempoUsado) * 1000);
  else
    puts("Nps: 0");
  printf("Time(ms): %u\n", static_cast<unsigned>(ObtenerTiempo() - TipoJuego.HoraInicio));
  fflush(stdout);
  puts("");
  LineaIguales();
  printf("Captures: %" PRIu64 "\n", k.Capturas);
  printf("Captures Ep: %" PRIu64 "\n", k.CapturasAlPaso);
  printf("Promotions: %" PRIu64 "\n", k.Coronaciones);
  printf("Castles: %" PRIu64 "\n", k.Enroques);
  fflush(stdout);
}
