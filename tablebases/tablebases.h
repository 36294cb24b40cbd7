// Endgame tablebases: the settings record, Scorpio bitbases, Gaviota tablebases and Syzygy
// tables, each through its own library opened at run time.
#pragma once

#include <cstddef>
#include <mutex>
#include <cstdint>

#include "board/board.h"
#include "shell/control.h"  // POR_HILO

// --- Tablebase settings and state. Written by the tablebase option handlers,
// the loaders; read by the search.
struct TipoTablaDeFinales {
  int32_t  Tipo;              // 0 none, 1 Syzygy (chosen: no Gaviota or bitbase probes), 2 Gaviota, 3 Scorpio
  int32_t  TipoCambiado;      // kind changed by an option
  int32_t  SyzygyCargada;     // 1 = the Syzygy library is open, every entry point resolved
  int32_t  GaviotaCargada;    // library open, every entry point resolved
  int32_t  ScorpioCargada;
  int32_t  Disponible;        // result of the last start of the tablebases
  char     Ruta[256];         // directory of the files, ending with "/"; empty = none
  int32_t  RutaCambiada;
  int32_t  Cache;             // MB, 4..512
  int32_t  CacheCambiada;
  int32_t  Limite;            // most men (kings included) the search probes
  void    *RutasGaviota;      // Gaviota path list handle
};
extern TipoTablaDeFinales TablaDeFinales;  // settings.cpp
extern std::mutex CerrojoSondeo;            // held around every library probe call
extern POR_HILO int SondeoConEspera;        // 1 in a helper thread: it waits for a busy library
// Takes CerrojoSondeo for one probe: a helper waits for it; the main thread, which keeps the
// clock, never waits for a helper the system may not be running, and takes a busy library
// as a miss (false).
bool TomarSondeo(std::unique_lock<std::mutex> &sondeo);
extern POR_HILO uint32_t AciertosTablas;   // this thread's successful probes in the current search (tbhits)
int  RutaTablasValida();           // 1 when Ruta is non-empty and zero-terminated (settings.cpp)
int  RutaTablasPedida(const char *tablas);  // the same; an empty Ruta is said, naming the tables

// --- Scorpio bitbases (scorpio.cpp). The library is opened from EGBB_NOMBRE.
typedef int (*EGBB_LOAD_FN)(char *ruta, int cacheBytes, int opcion);
typedef int (*EGBB_PROBE_FN)(int lado, int *piezas, int *casillas);
extern const char   *EGBB_NOMBRE;      // "./libegbb_x86.so": working directory, then beside the executable
extern void         *EGBB_hmod;        // library handle; null when closed
extern EGBB_LOAD_FN  EGBB_load_egbb;   // "load_egbb_xmen"
extern EGBB_PROBE_FN EGBB_probe_egbb;  // "probe_egbb_xmen"

int  Cargar_egbb_dll();
void CargarEgbb();
int  Descargar_egbb_dll();
int  Probar_egbb(int *valor);      // 1 when known; sign of *valor for the side to move

// --- Gaviota tablebases (gaviota.cpp). The library is opened from GTB_NOMBRE, or when
// that file is absent from the system library GTB_NOMBRE_SISTEMA.
typedef char *(*TB_INIT_FN)(int verbosidad, int esquema, const char **rutas);
typedef void (*TB_DONE_FN)(void);
typedef int (*TB_PROBE_FN)(unsigned lado, unsigned alPaso, unsigned enroques,
                           const unsigned *casillasBlancas, const unsigned *casillasNegras,
                           const unsigned char *piezasBlancas, const unsigned char *piezasNegras,
                           unsigned *info, unsigned *plies);
typedef int (*TB_BOOL_FN)(void);
typedef unsigned (*TB_AVAILABILITY_FN)(void);
typedef int (*TBCACHE_INIT_FN)(size_t bytes, int fraccionWdl);
typedef const char **(*TBPATHS_INIT_FN)(void);
typedef const char **(*TBPATHS_ADD_FN)(const char **rutas, const char *ruta);
typedef const char **(*TBPATHS_DONE_FN)(const char **rutas);

extern const char *GTB_NOMBRE;          // "./libgtb_x86.so": working directory, then beside the executable
extern const char *GTB_NOMBRE_SISTEMA;  // "libgaviotatb.so.1", the packaged library
extern void *TB_hmod;                   // library handle; null when closed
extern TB_INIT_FN         TBinit;            // "tb_init"
extern TB_INIT_FN         TBrestart;         // "tb_restart"
extern TB_DONE_FN         TBdone;            // "tb_done"
extern TB_PROBE_FN        TBprobe_hard;      // "tb_probe_hard"
extern TB_PROBE_FN        TBprobe_soft;      // "tb_probe_soft"
extern TB_BOOL_FN         TBis_initialized;  // "tb_is_initialized"
extern TB_AVAILABILITY_FN TBavailability;    // "tb_availability"
extern TBCACHE_INIT_FN    TBcache_init;      // "tbcache_init"
extern TB_DONE_FN         TBcache_done;      // "tbcache_done"
extern TB_BOOL_FN         TBcache_is_on;     // "tbcache_is_on"
extern TBPATHS_INIT_FN    TBpaths_init;      // "tbpaths_init"
extern TBPATHS_ADD_FN     TBpaths_add;       // "tbpaths_add"
extern TBPATHS_DONE_FN    TBpaths_done;      // "tbpaths_done"

int  Cargar_gaviota_dll();
void CargarGaviotaTB();
void CacheGaviotaTB();
int  Descargar_gaviota_dll();
int  Probar_gaviota(int *valor);   // 1 when known; *valor +1 win, 0 draw, -1 loss

// --- Syzygy tables (syzygy.cpp), through the packaged library SYZYGY_NOMBRE. The options
// and the loader write OpcionesSyzygy between searches; the search threads read it.
struct TipoSyzygy {
  int32_t ProfundidadSondeo;  // SyzygyProbeDepth, 1..100
  int32_t Regla50;            // Syzygy50MoveRule: 1 = cursed wins and blessed losses are draws
  int32_t LimiteSondeo;       // SyzygyProbeLimit, 0..7 men
  int32_t Hombres;            // men of the largest table loaded (the library's TB_LARGEST), 0 = none
  int32_t Limite;             // min(LimiteSondeo, Hombres): the search probes up to these men
};
extern TipoSyzygy OpcionesSyzygy;
extern const char *SYZYGY_NOMBRE;      // "libfathom.so.1"
// What the root ranking found for the search under way (ValorSyzygy scale: +2 win, +1
// cursed win, 0 draw, -1 blessed loss, -2 loss), or SIN_RAIZ_SYZYGY. Main thread only.
constexpr int SIN_RAIZ_SYZYGY = 99;
extern int ValorRaizSyzygy;

int  Cargar_syzygy_dll();          // 1 when the library opened with every entry point
int  Descargar_syzygy_dll();       // tables freed, library closed; 1
void CargarSyzygy(const char *ruta);  // SyzygyPath: loads (or frees) and prints "Found N ..."
const char *RutaTablasSyzygy();    // SyzygyPath as set; "" when none
void ActualizarLimiteSyzygy();     // Limite after a change of LimiteSondeo or Hombres
// The cheap part of the search's probe rule, for every node: tables loaded and a half-move
// clock of 0 (the library's WDL probe takes no other). Probar_syzygy tests the rest.
inline int SyzygyPosible() { return OpcionesSyzygy.Limite > 0 && TableroGlobal.Regla50 == 0; }
int  Probar_syzygy(int profundidad, int *valor);  // 1 when known; *valor +2..-2 as above
int  FiltrarRaizSyzygy(int32_t *lista, int *numero);  // root ranking; the result or SIN_RAIZ_SYZYGY
