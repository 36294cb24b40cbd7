// Placeholders for tablebase entry points that other folders call before they land.
// Each is removed as its real definition is written; the file goes with the last one.
#include "tablebases/tablebases.h"

TipoTablaDeFinales TablaDeFinales;
int  Cargar_egbb_dll() { return 0; }
void CargarEgbb() {}
int  Descargar_egbb_dll() { return 1; }
int  Probar_egbb(int *) { return 0; }
int  Cargar_gaviota_dll() { return 0; }
void CargarGaviotaTB() {}
void CacheGaviotaTB() {}
int  Descargar_gaviota_dll() { return 1; }
int  Probar_gaviota(int *) { return 0; }
