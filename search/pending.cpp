// Placeholders for search entry points that other folders call before the search lands.
// Each is removed as its real definition is written; the file goes with the last one.
#include "search/search.h"

TipoOpcionesTT TT_Opciones;
void Iniciar_AlphaBeta() {}
void Inicializar_See() {}
void CrearTransposicion(int megas) { TT_Opciones.Megas = static_cast<uint32_t>(megas); }
int  LimpiarTransposicion() { return 1; }
void LiberarMemoria() {}
void A_Inicio(int) {}
void Buscar() {}
void Benchmark() {}
