// The pawn terms of whole pawn maps and the king's pawn protection, cached, against the
// plainly written terms pawn by pawn from the board and the protection computed afresh:
// many more pawn structures than the cache holds, visited twice in two orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "eval/eval.h"
#include "eval/reference_eval.h"

namespace {

struct Estructura {
  uint64_t peones[2];  // [1] white, [0] black
};

// What each colour's pawns add, and its flank counts, in a record's fields.
struct Resultado {
  Puntuacion puntos[2];
  Puntuacion material[2];  // the pawns' entries of Evaluacion
  int cuenta[2];
  int columnas[2][8];
  int flancos[2][2];
  int proteccion[2][6];  // by the first of the king's three files
};

void Limpiar() {
  for (TipoBando *b : {&Blancas, &Negras}) {
    b->Puntos = PuntosCero;
    b->Peones = 0;
    for (int f = 0; f < 8; f++) b->PeonesColumna[f] = 0;
    b->PeonesFlancoDama = b->PeonesFlancoRey = 0;
  }
}

Resultado Leer() {
  Resultado r;
  r.puntos[1] = Blancas.Puntos;
  r.puntos[0] = Negras.Puntos;
  r.flancos[1][0] = Blancas.PeonesFlancoDama;
  r.flancos[1][1] = Blancas.PeonesFlancoRey;
  r.flancos[0][0] = Negras.PeonesFlancoDama;
  r.flancos[0][1] = Negras.PeonesFlancoRey;
  for (int c = 0; c < 2; c++) {
    const TipoBando &b = c ? Blancas : Negras;
    r.cuenta[c] = b.Peones;
    for (int f = 0; f < 8; f++) r.columnas[c][f] = b.PeonesColumna[f];
  }
  return r;
}

// Pawn by pawn, each from the board's squares by the plain terms.
Resultado PorPeon(const Estructura &e) {
  for (int s = 0; s < 64; s++) {
    const uint64_t bit = uint64_t{1} << s;
    TableroGlobal.Casillas[s] = (e.peones[1] & bit) ? PeonBlanco : (e.peones[0] & bit) ? PeonNegro : Vacia;
  }
  Limpiar();
  plana::EvaluacionPlana plana;
  for (int color = 1; color >= 0; color--) {
    TipoBando &b = color ? Blancas : Negras;
    for (uint64_t p = e.peones[color]; p; p &= p - 1) {
      const plana::Lado l = plana.TerminoPeon(__builtin_ctzll(p), color);
      SUMA(&b.Puntos, &l.puntos);
      b.PeonesFlancoDama += l.flancoDama;
      b.PeonesFlancoRey += l.flancoRey;
    }
  }
  Resultado r = Leer();
  for (int c = 0; c < 2; c++) {
    r.material[c] = PuntosCero;
    r.cuenta[c] = 0;
    for (int f = 0; f < 8; f++) r.columnas[c][f] = 0;
    for (int s = 0; s < 64; s++) {
      if (TableroGlobal.Casillas[s] != (c ? PeonBlanco : PeonNegro)) continue;
      SUMA(&r.material[c], &Evaluacion[c ? PeonBlanco + 5 : PeonNegro - 8][s]);
      r.cuenta[c]++;
      r.columnas[c][s & 7]++;
    }
  }
  MapaPeones[1] = e.peones[1];
  MapaPeones[0] = e.peones[0];
  for (int color = 0; color < 2; color++)
    for (int primera = 0; primera < 6; primera++)
      r.proteccion[color][primera] = ProteccionPeonesRey(primera, color, e.peones);
  return r;
}

// All pawns at once from the maps, as the scan does it, with both kings on file f.
Resultado PorMapa(const Estructura &e, int f) {
  MapaPeones[1] = e.peones[1];
  MapaPeones[0] = e.peones[0];
  TableroGlobal.CasillaReyBlanco = 56 + f;
  TableroGlobal.CasillaReyNegro = f;
  Limpiar();
  Puntuacion material[2];
  EvaluarPeonesMapas(material);
  Resultado r = Leer();
  r.material[1] = material[1];
  r.material[0] = material[0];
  const int primera = f == 0 ? 0 : (f == 7 ? 5 : f - 1);
  for (int color = 0; color < 2; color++) r.proteccion[color][primera] = ProteccionRey[color];
  return r;
}

TEST(CachePeones, ManyStructuresTwiceGiveThePerPawnTerms) {
  int32_t guardadas[64];
  std::memcpy(guardadas, TableroGlobal.Casillas, sizeof guardadas);
  const int reyes[2] = {TableroGlobal.CasillaReyNegro, TableroGlobal.CasillaReyBlanco};
  CargarEvaluacion();
  std::mt19937_64 azar(20261218);
  std::vector<Estructura> estructuras(20000);
  for (Estructura &e : estructuras) {
    // Up to eight pawns a side on ranks 2 to 7, some on the edge ranks too.
    const uint64_t interior = 0x00ffffffffffff00ULL;
    e.peones[1] = azar() & azar() & azar() & interior;
    e.peones[0] = azar() & azar() & azar() & interior & ~e.peones[1];
    if (azar() % 8 == 0) e.peones[1] |= uint64_t{1} << (azar() % 8);
  }
  estructuras.push_back({{0, 0}});  // no pawns at all
  std::vector<Resultado> esperados;
  for (const Estructura &e : estructuras) esperados.push_back(PorPeon(e));

  int fallos = 0;
  for (int pasada = 0; pasada < 2; pasada++) {
    for (size_t k = 0; k < estructuras.size(); k++) {
      const size_t i = pasada == 0 ? k : estructuras.size() - 1 - k;
      const Resultado &x = esperados[i];
      // The kings walk across the files, the same file twice now and then, and start each
      // structure where they left the one before.
      for (int f : {3, 4, 6, 6, 0, 1, 7, 3}) {
        const Resultado r = PorMapa(estructuras[i], f);
        const int primera = f == 0 ? 0 : (f == 7 ? 5 : f - 1);
        for (int c = 0; c < 2; c++)
          if (r.puntos[c].Medio != x.puntos[c].Medio || r.puntos[c].Final != x.puntos[c].Final ||
              r.flancos[c][0] != x.flancos[c][0] || r.flancos[c][1] != x.flancos[c][1] ||
              r.proteccion[c][primera] != x.proteccion[c][primera] ||
              r.material[c].Medio != x.material[c].Medio || r.material[c].Final != x.material[c].Final ||
              r.cuenta[c] != x.cuenta[c] ||
              !std::equal(r.columnas[c], r.columnas[c] + 8, x.columnas[c]))
            fallos++;
      }
    }
  }
  EXPECT_EQ(fallos, 0);
  std::memcpy(TableroGlobal.Casillas, guardadas, sizeof guardadas);
  SincronizarMapas();
  TableroGlobal.CasillaReyNegro = reyes[0];
  TableroGlobal.CasillaReyBlanco = reyes[1];
}

// An entry cached while the lookup was still empty (before start-up built it) must not
// outlive CargarEvaluacion.
TEST(CachePeones, LoadingTheLookupDropsEntriesOfTheOldOne) {
  const Estructura e = {{0x0000000000ff0000ULL, 0x0000ff0000000000ULL}};
  int32_t guardadas[64];
  std::memcpy(guardadas, TableroGlobal.Casillas, sizeof guardadas);
  const int reyes[2] = {TableroGlobal.CasillaReyNegro, TableroGlobal.CasillaReyBlanco};
  CargarEvaluacion();
  const Resultado esperado = PorPeon(e);
  std::memset(Evaluacion, 0, sizeof Evaluacion);
  const Resultado vacio = PorMapa(e, 4);
  EXPECT_EQ(vacio.material[1].Medio, 0);
  CargarEvaluacion();
  const Resultado r = PorMapa(e, 4);
  for (int c = 0; c < 2; c++) {
    EXPECT_EQ(r.material[c].Medio, esperado.material[c].Medio);
    EXPECT_EQ(r.material[c].Final, esperado.material[c].Final);
  }
  EXPECT_NE(r.material[1].Medio, 0);
  std::memcpy(TableroGlobal.Casillas, guardadas, sizeof guardadas);
  SincronizarMapas();
  TableroGlobal.CasillaReyNegro = reyes[0];
  TableroGlobal.CasillaReyBlanco = reyes[1];
}

}  // namespace
