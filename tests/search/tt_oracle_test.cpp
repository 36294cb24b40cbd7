// The table's store and replacement written out plainly on a model of a few buckets, and
// compared entry by entry, with the used-entry count and hashfull, with the real table
// over random stores of more positions than the buckets hold, with the searches ageing.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core_position.h"

namespace {

struct Modelo {
  struct Entrada {
    uint32_t clave = 0;
    int32_t jugada = 0;
    int16_t valor = static_cast<int16_t>(SIN_VALOR);
    int16_t estatica = static_cast<int16_t>(SIN_VALOR);
    uint16_t flag = 1;  // age 1, depth 0, no bound
  };
  Entrada cubeta[3][3];
  uint32_t ocupadas = 0;
  int edad = 1;

  static int Recortar(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  void Escribir(Entrada *e, uint32_t clave, int prof, int puntos, int estatica, int cota, int32_t jugada, int ply) {
    if (puntos > 31935) puntos += ply;
    else if (puntos < -31935) puntos -= ply;
    e->clave = clave;
    e->jugada = jugada;
    e->valor = static_cast<int16_t>(puntos);
    e->estatica = static_cast<int16_t>(estatica);
    e->flag = static_cast<uint16_t>(Recortar(cota, 0, 3) * 8192 + Recortar(prof, 0, 31) * 128 + Recortar(edad, 0, 127));
  }
  void Almacenar(int b, uint32_t clave, int prof, int puntos, int estatica, int cota, int32_t jugada, int ply) {
    const int a0 = edad;
    int t = a0 - 2, c = -1;
    uint32_t u = ocupadas;
    bool contada = false;
    for (int i = 0; i < 3; i++) {
      Entrada &e = cubeta[b][i];
      const int profE = (e.flag >> 7) & 63, cotaE = (e.flag >> 13) & 3, a = e.flag & 127;
      if (e.clave == clave) {
        if (contada) ocupadas = u;
        if (cotaE != COTA_EXACTA && profE - 3 > prof) return;
        if (jugada == 0) jugada = e.jugada;
        Escribir(&e, clave, prof, puntos, estatica, cota, jugada, ply);
        return;
      }
      if (e.clave == 0) {
        ocupadas = u + 1;
        Escribir(&e, clave, prof, puntos, estatica, cota, jugada, ply);
        return;
      }
      if (a < t) {
        u++;
        contada = true;
        t = a;
        c = i;
      } else if (a == a0 && profE < prof) {
        c = i;
      } else if (i == 2 && c < 0) {
        if (contada) ocupadas = u;
        Escribir(&e, clave, prof, puntos, estatica, cota, jugada, ply);
        return;
      }
    }
    if (contada) ocupadas = u;
    Escribir(&cubeta[b][c], clave, prof, puntos, estatica, cota, jugada, ply);
  }
};

TEST(TablaTTReferencia, RandomStoresIntoCrowdedBucketsWithAgeing) {
  Salir = 0;
  CrearTransposicion(2);
  ASSERT_NE(TT_Datos, nullptr);
  const uint32_t n = TT_Opciones.NumeroCubetas;
  Modelo m;
  std::mt19937 rng(5);
  int fallos = 0, viejas = 0, envejecidas = 0;
  // Keys of five positions per bucket, key 0 (which matches empty entries) among them.
  auto clave = [&](int b, int k) { return static_cast<uint32_t>(b + n * k); };
  for (int paso = 0; paso < 300000 && fallos < 5; paso++) {
    if (rng() % 12 == 0) {  // end of a search
      m.ocupadas = 0;
      m.edad = m.edad + 1 > 127 ? 1 : m.edad + 1;
      TT_Ocupadas = 0;
      TT_Opciones.Edad = static_cast<int16_t>(m.edad);
      envejecidas++;
    }
    const int b = static_cast<int>(rng() % 3), k = static_cast<int>(rng() % 5);
    const int prof = static_cast<int>(rng() % 36) - 2;
    const int ply = static_cast<int>(rng() % 30);
    const int puntos = static_cast<int>(rng() % 64001) - 32000;
    const int estatica = rng() % 4 == 0 ? SIN_VALOR : static_cast<int>(rng() % 2001) - 1000;
    const int cota = static_cast<int>(rng() % 4);
    const int32_t jugada = rng() % 3 == 0 ? 0 : static_cast<int32_t>(rng() & 0x1fffffff);
    for (const auto &e : m.cubeta[b]) viejas += e.clave != 0 && (e.flag & 127) < m.edad - 2;
    m.Almacenar(b, clave(b, k), prof, puntos, estatica, cota, jugada, ply);
    TableroGlobal.Clave = clave(b, k);
    TableroGlobal.Ply = ply;
    AlmacenarPosicion(prof, puntos, estatica, cota, jugada);

    for (int c = 0; c < 3; c++)
      for (int i = 0; i < 3; i++) {
        const EntradaTT r = LeerEntradaTT(static_cast<size_t>(c) * 3 + i);
        const Modelo::Entrada &e = m.cubeta[c][i];
        if ((r.Clave != e.clave || r.Jugada != e.jugada || r.Valor != e.valor || r.Estatica != e.estatica ||
             r.Flag != e.flag) &&
            fallos++ < 5)
          ADD_FAILURE() << "step " << paso << " bucket " << c << " entry " << i << ": key " << r.Clave << "/"
                        << e.clave << " flag " << r.Flag << "/" << e.flag;
      }
    if (TT_Ocupadas != m.ocupadas && fallos++ < 5)
      ADD_FAILURE() << "step " << paso << ": Ocupadas " << TT_Ocupadas << ", expected " << m.ocupadas;
  }
  EXPECT_EQ(fallos, 0);
  EXPECT_GT(envejecidas, 127);  // the age wrapped at least once
  EXPECT_GT(viejas, 10000);     // stores met entries three searches old
  TableroGlobal.Ply = 0;
  CrearTransposicion(16);
}

// hashfull: the quotient rounded to single precision, then times 1000 exactly and
// truncated, at most 1000, for every count up to past the number of entries. A quotient
// in double precision, or a product rounded to single precision, is off by one for a few
// counts.
TEST(TablaTTReferencia, HashfullInSinglePrecision) {
  Salir = 0;
  for (int megas : {2, 16}) {
    CrearTransposicion(megas);
    ASSERT_NE(TT_Datos, nullptr);
    const uint32_t entradas = 3u * TT_Opciones.NumeroCubetas;
    for (uint32_t u = 0; u < entradas + entradas / 8; u++) {
      TT_Ocupadas = u;
      const float q = static_cast<float>(u) / static_cast<float>(entradas);
      const int permil = u == 0 ? 0 : static_cast<int>(static_cast<double>(q) * 1000.0);
      const int esperado = permil > 1000 ? 1000 : permil;
      ASSERT_EQ(ObtenerHashCompleto(), esperado) << megas << " MB, " << u << " used";
    }
  }
  TT_Ocupadas = 0;
  CrearTransposicion(16);
}

}  // namespace
