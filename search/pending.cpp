// Placeholders for search entry points that other folders call before the search lands.
// Each is removed as its real definition is written; the file goes with the last one.
#include "search/search.h"

void Iniciar_AlphaBeta() {}
void A_Inicio(int) {}
void Buscar() {}
void Benchmark() {}
