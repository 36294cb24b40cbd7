// Gaviota tablebases: opening the probing library, starting the tablebases and their cache,
// and probing the board. Writes the TB_ globals and the Gaviota fields of TablaDeFinales.
#include <dlfcn.h>
#include <stdio.h>

#include "board/board.h"
#include "shell/files.h"
#include "tablebases/tablebases.h"

const char *GTB_NOMBRE = "./libgtb_x86.so";
const char *GTB_NOMBRE_SISTEMA = "libgaviotatb.so.1";
void *TB_hmod = nullptr;
TB_INIT_FN         TBinit = nullptr;
TB_INIT_FN         TBrestart = nullptr;
TB_DONE_FN         TBdone = nullptr;
TB_PROBE_FN        TBprobe_hard = nullptr;
TB_PROBE_FN        TBprobe_soft = nullptr;
TB_BOOL_FN         TBis_initialized = nullptr;
TB_AVAILABILITY_FN TBavailability = nullptr;
TBCACHE_INIT_FN    TBcache_init = nullptr;
TB_DONE_FN         TBcache_done = nullptr;
TB_BOOL_FN         TBcache_is_on = nullptr;
TBPATHS_INIT_FN    TBpaths_init = nullptr;
TBPATHS_ADD_FN     TBpaths_add = nullptr;
TBPATHS_DONE_FN    TBpaths_done = nullptr;

static const int GTB_ESQUEMA = 4;        // compression scheme of the files looked for
static const unsigned GTB_SIN_CASILLA = 64;
static const int GTB_LISTA = 17;         // 16 men of one colour and the terminator

static void LimpiarEntradas() {
  TBinit = TBrestart = nullptr;
  TBdone = TBcache_done = nullptr;
  TBprobe_hard = TBprobe_soft = nullptr;
  TBis_initialized = TBcache_is_on = nullptr;
  TBavailability = nullptr;
  TBcache_init = nullptr;
  TBpaths_init = nullptr;
  TBpaths_add = nullptr;
  TBpaths_done = nullptr;
}

// Resolves one entry point into its global; 1 when found.
template <typename T>
static int Resolver(T &destino, const char *nombre) {
  destino = (T)dlsym(TB_hmod, nombre);
  return destino != nullptr;
}

// Opens the Gaviota library and resolves its 13 entry points; 1 when all are resolved.
// A handle left open by an earlier incomplete attempt is closed first.
int Cargar_gaviota_dll() {
  if (TB_hmod) {
    dlclose(TB_hmod);
    TB_hmod = nullptr;
  }
  LimpiarEntradas();
  char ruta[4096];
  TB_hmod = dlopen(RutaArchivoMotor(GTB_NOMBRE, ruta, sizeof ruta), RTLD_LAZY);
  // The loader's reason for the engine's own file, kept before the system's name is tried.
  char error[512] = "";
  const char *motivo = TB_hmod ? nullptr : dlerror();
  if (motivo) snprintf(error, sizeof error, "%s", motivo);
  if (!TB_hmod) TB_hmod = dlopen(GTB_NOMBRE_SISTEMA, RTLD_LAZY);
  if (!TB_hmod) {
    printf("%s not found. Unable to use Gaviota end table.\n", GTB_NOMBRE);
    fflush(stdout);
    ExplicarArchivoMotor(GTB_NOMBRE, GTB_NOMBRE_SISTEMA, error);
    TablaDeFinales.Tipo = 0;
    return 0;
  }
  // Resolved in this order; the first one missing ends the attempt with the handle open.
  return Resolver(TBinit, "tb_init") && Resolver(TBrestart, "tb_restart") &&
         Resolver(TBdone, "tb_done") && Resolver(TBprobe_hard, "tb_probe_hard") &&
         Resolver(TBprobe_soft, "tb_probe_soft") &&
         Resolver(TBis_initialized, "tb_is_initialized") &&
         Resolver(TBavailability, "tb_availability") &&
         Resolver(TBcache_init, "tbcache_init") && Resolver(TBcache_done, "tbcache_done") &&
         Resolver(TBcache_is_on, "tbcache_is_on") && Resolver(TBpaths_init, "tbpaths_init") &&
         Resolver(TBpaths_add, "tbpaths_add") && Resolver(TBpaths_done, "tbpaths_done");
}

// Replaces the library's path list with a new one holding Ruta.
static void ConstruirRutas() {
  if (TablaDeFinales.RutasGaviota) {
    TBpaths_done((const char **)TablaDeFinales.RutasGaviota);
    TablaDeFinales.RutasGaviota = nullptr;
  }
  const char **rutas = TBpaths_init();
  if (rutas) rutas = TBpaths_add(rutas, TablaDeFinales.Ruta);
  TablaDeFinales.RutasGaviota = (void *)rutas;
}

static void ImprimirMensaje(const char *mensaje) {
  if (mensaje) {
    puts(mensaje);
    fflush(stdout);
  }
}

// Starts the tablebases from Ruta, or restarts them when the path changed, then reports
// their state and sets up the cache; called by "isready" while Gaviota is in use.
void CargarGaviotaTB() {
  if (TablaDeFinales.GaviotaCargada != 1 || !RutaTablasPedida("Gaviota tablebases")) return;
  // 1. Not started yet: start with a new path list. RutaCambiada stays as it is, so a
  // path set before this start makes the next refresh restart once more.
  if (!TBis_initialized()) {
    ConstruirRutas();
    if (TablaDeFinales.RutasGaviota) {
      char *mensaje = TBinit(0, GTB_ESQUEMA, (const char **)TablaDeFinales.RutasGaviota);
      TablaDeFinales.Disponible = (int)TBavailability();
      ImprimirMensaje(mensaje);
    }
  // 2. Started, and the path changed since: restart with a new list.
  } else if (TablaDeFinales.RutaCambiada == 1) {
    TablaDeFinales.RutaCambiada = 0;
    ConstruirRutas();
    if (TablaDeFinales.RutasGaviota) {
      char *mensaje = TBrestart(0, GTB_ESQUEMA, (const char **)TablaDeFinales.RutasGaviota);
      TablaDeFinales.Disponible = (int)TBavailability();
      ImprimirMensaje(mensaje);
    }
  // 3. Nothing changed: only read the availability again.
  } else {
    TablaDeFinales.Disponible = (int)TBavailability();
  }
  if (TablaDeFinales.Disponible != 0 && TBis_initialized())
    puts("Gaviota initialized: Ok");
  else
    puts("Gaviota initialized: Failed");
  fflush(stdout);
  CacheGaviotaTB();
}

// Sets up the probe cache with Cache megabytes when it changed or is off, and reports it.
void CacheGaviotaTB() {
  if (TablaDeFinales.GaviotaCargada != 1) return;
  if (TablaDeFinales.CacheCambiada != 1 && TBcache_is_on()) return;
  TablaDeFinales.CacheCambiada = 0;
  TBcache_init((size_t)TablaDeFinales.Cache * 1048576, 0);
  puts(TBcache_is_on() ? "Gaviota state cache: Ok" : "Gaviota state cache: Failed");
  fflush(stdout);
}

// Stops the tablebases, frees the cache and the path list, and closes the library; 1.
int Descargar_gaviota_dll() {
  if (TB_hmod) {
    if (TablaDeFinales.GaviotaCargada == 1) {
      TBcache_done();
      TBdone();
      if (TablaDeFinales.RutasGaviota) {
        TBpaths_done((const char **)TablaDeFinales.RutasGaviota);
        TablaDeFinales.RutasGaviota = nullptr;
      }
    }
    dlclose(TB_hmod);
    TB_hmod = nullptr;
    LimpiarEntradas();
    TablaDeFinales.GaviotaCargada = 0;
  }
  return 1;
}

// Probes the current board; 1 when the tablebases know it, with +1 (the side to move wins),
// 0 (draw) or -1 (it loses) in *valor. Called by the search while Gaviota is in use.
int Probar_gaviota(int *valor) {
  unsigned casillasBlancas[GTB_LISTA], casillasNegras[GTB_LISTA];
  unsigned char piezasBlancas[GTB_LISTA], piezasNegras[GTB_LISTA];
  // Library piece code by board code: pawn 1, knight 2, bishop 3, rook 4, queen 5, king 6.
  static const unsigned char PIEZA_GTB[14] = {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6};
  if (!TBprobe_soft) return 0;

  // 1. Castling bits: white short 8, long 4; black short 2, long 1 (-1 = castled: none).
  unsigned enroques = 0;
  int eb = TableroGlobal.EnroqueBlancas, en = TableroGlobal.EnroqueNegras;
  if (eb > 0) enroques |= ((eb & 1) ? 8u : 0u) | ((eb & 2) ? 4u : 0u);
  if (en > 0) enroques |= ((en & 1) ? 2u : 0u) | ((en & 2) ? 1u : 0u);

  // 2. Side to move: 0 white, 1 black.
  unsigned lado = TableroGlobal.Turno == 1 ? 0 : 1;

  // 3. The square the capturing pawn moves to (AlPaso is the pawn that double-stepped).
  unsigned alPaso = GTB_SIN_CASILLA;
  if (TableroGlobal.AlPaso != 0)
    alPaso = (unsigned)((lado == 0 ? TableroGlobal.AlPaso - 8 : TableroGlobal.AlPaso + 8) ^ 56);

  // 4. Each colour's men in board scan order, then piece 0 and square 64.
  int nb = 0, nn = 0;
  for (int s = 0; s < 64; s++) {
    int pieza = TableroGlobal.Casillas[s];
    if (pieza >= PeonBlanco && pieza <= ReyBlanco) {
      if (nb == GTB_LISTA - 1) return 0;
      casillasBlancas[nb] = (unsigned)(s ^ 56);
      piezasBlancas[nb++] = PIEZA_GTB[pieza];
    } else if (pieza >= PeonNegro && pieza <= ReyNegro) {
      if (nn == GTB_LISTA - 1) return 0;
      casillasNegras[nn] = (unsigned)(s ^ 56);
      piezasNegras[nn++] = PIEZA_GTB[pieza];
    }
  }
  casillasBlancas[nb] = casillasNegras[nn] = GTB_SIN_CASILLA;
  piezasBlancas[nb] = piezasNegras[nn] = 0;

  // 5. The cache first; the files only when the cache does not have it.
  unsigned info = 0, plies = 0;
  std::unique_lock<std::mutex> sondeo(CerrojoSondeo, std::defer_lock);
  if (!TomarSondeo(sondeo)) return 0;
  int encontrada = TBprobe_soft(lado, alPaso, enroques, casillasBlancas, casillasNegras,
                                piezasBlancas, piezasNegras, &info, &plies);
  if (!encontrada)
    encontrada = TBprobe_hard(lado, alPaso, enroques, casillasBlancas, casillasNegras,
                              piezasBlancas, piezasNegras, &info, &plies);
  sondeo.unlock();
  if (encontrada != 1) return 0;

  // 6. info: 0 draw, 1 white mates, 2 black mates; anything else is no answer.
  switch (info) {
    case 0: *valor = 0; return 1;
    case 1: *valor = lado == 0 ? 1 : -1; return 1;
    case 2: *valor = lado == 0 ? -1 : 1; return 1;
    default: return 0;
  }
}
