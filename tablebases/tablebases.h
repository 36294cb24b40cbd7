// Endgame tablebases: the settings record, Scorpio bitbases and Gaviota tablebases,
// each through its own library opened at run time.
#pragma once

#include <cstdint>

// --- Tablebase settings and state. Written by the tablebase option handlers,
// the loaders, and the search (Aciertos).
struct TipoTablaDeFinales {
  int32_t  Tipo;              // 0 none, 1 Syzygy (never here), 2 Gaviota, 3 Scorpio
  int32_t  TipoCambiado;      // kind changed by an option
  uint32_t Aciertos;          // successful probes in the current search (tbhits)
  int32_t  SyzygyCargada;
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
extern TipoTablaDeFinales TablaDeFinales;

int  Cargar_egbb_dll();
void CargarEgbb();
int  Descargar_egbb_dll();
int  Probar_egbb(int *valor);      // 1 when known; sign of *valor for the side to move
int  Cargar_gaviota_dll();
void CargarGaviotaTB();
void CacheGaviotaTB();
int  Descargar_gaviota_dll();
int  Probar_gaviota(int *valor);   // 1 when known; *valor +1 win, 0 draw, -1 loss
