// The pawn terms of whole pawn maps and the king's pawn protection, cached, against the
// same terms pawn by pawn from the board and the protection computed afresh: many more
// pawn structures than the cache holds, visited twice in two orders.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "eval/eval.h"

namespace {

struct Estructura {
  uint64_t peones[2];  // [1] white, [0] black
};

// What each colour's pawns add, and its flank counts, in a record's fields.
struct Resultado {
  Puntuacion puntos[2];
  int flancos[2][2];
  int proteccion[2][6];  // by the first of the king's three files
};

void Limpiar() {
  for (TipoBando *b : {&Blancas, &Negras}) {
    b->Puntos = PuntosCero;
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
  return r;
}

// Pawn by pawn, each from the board's squares.
Resultado PorPeon(const Estructura &e) {
  for (int s = 0; s < 64; s++) {
    const uint64_t bit = uint64_t{1} << s;
    TableroGlobal.Casillas[s] = (e.peones[1] & bit) ? PeonBlanco : (e.peones[0] & bit) ? PeonNegro : Vacia;
  }
  Limpiar();
  for (int color = 1; color >= 0; color--)
    for (uint64_t p = e.peones[color]; p; p &= p - 1) EvaluarPeones(__builtin_ctzll(p), color);
  Resultado r = Leer();
  MapaPeones[1] = e.peones[1];
  MapaPeones[0] = e.peones[0];
  for (int color = 0; color < 2; color++)
    for (int primera = 0; primera < 6; primera++) r.proteccion[color][primera] = ProteccionPeonesRey(primera, color);
  return r;
}

// All pawns at once from the maps, as the scan does it, with both kings on file f.
Resultado PorMapa(const Estructura &e, int f) {
  MapaPeones[1] = e.peones[1];
  MapaPeones[0] = e.peones[0];
  TableroGlobal.CasillaReyBlanco = 56 + f;
  TableroGlobal.CasillaReyNegro = f;
  Limpiar();
  EvaluarPeonesMapas();
  Resultado r = Leer();
  const int primera = f == 0 ? 0 : (f == 7 ? 5 : f - 1);
  for (int color = 0; color < 2; color++) r.proteccion[color][primera] = ProteccionRey[color];
  return r;
}

TEST(CachePeones, ManyStructuresTwiceGiveThePerPawnTerms) {
  int32_t guardadas[64];
  std::memcpy(guardadas, TableroGlobal.Casillas, sizeof guardadas);
  const int reyes[2] = {TableroGlobal.CasillaReyNegro, TableroGlobal.CasillaReyBlanco};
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
              r.proteccion[c][primera] != x.proteccion[c][primera])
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

}  // namespace
