// Transposition table: sizing, mate-score conversion, replacement, ageing, hashfull and a
// table that could not be allocated.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "core_position.h"
#include "support/engine_process.h"

namespace {

constexpr uint32_t kCubetas2Mb = 2u * 1048576u / 48u;

// A fresh 2 MB table and a root position with an arbitrary key.
class TablaTT : public ::testing::Test {
 protected:
  void SetUp() override {
    Salir = 0;
    CrearTransposicion(2);
    ASSERT_NE(TT_Datos, nullptr);
    TableroGlobal.Ply = 0;
    TableroGlobal.Clave = 0x12345u;
  }
  void TearDown() override { CrearTransposicion(16); }

  // The bucket's own entry i as stored.
  static EntradaTT Entrada(uint32_t clave, int i) {
    return LeerEntradaTT((clave % TT_Opciones.NumeroCubetas) * 3 + i);
  }
  static void Poner(uint32_t clave, int profundidad, int puntos, int cota, int32_t jugada) {
    TableroGlobal.Clave = clave;
    AlmacenarPosicion(profundidad, puntos, SIN_VALOR, cota, jugada);
  }
  static int Leer(uint32_t clave, int *puntos, int *jugada, int *flag) {
    int estatica = 0;
    TableroGlobal.Clave = clave;
    return RecuperarPosicion(puntos, &estatica, jugada, flag);
  }
};

TEST_F(TablaTT, SizeFromMegabytes) {
  EXPECT_EQ(TT_Opciones.Megas, 2u);
  EXPECT_EQ(TT_Opciones.NumeroCubetas, kCubetas2Mb);
  CrearTransposicion(1);
  EXPECT_EQ(TT_Opciones.Megas, 2u);
  EXPECT_EQ(TT_Opciones.NumeroCubetas, kCubetas2Mb);
  CrearTransposicion(16);
  EXPECT_EQ(TT_Opciones.NumeroCubetas, 16u * 1048576u / 48u);
  // An empty entry after clearing.
  const EntradaTT e = LeerEntradaTT(TT_Opciones.NumeroCubetas * 3 - 1);
  EXPECT_EQ(e.Clave, 0u);
  EXPECT_EQ(e.Jugada, 0);
  EXPECT_EQ(e.Valor, SIN_VALOR);
  EXPECT_EQ(e.Estatica, SIN_VALOR);
  EXPECT_EQ(e.Flag, 1);
  EXPECT_EQ(TT_Opciones.Edad, 1);
}

// While the stored buckets are followed, a clear leaves every entry as empty as a full
// clear does: the first and last buckets, all three entries of full buckets, stores made
// before following began, and stores after a clear.
TEST_F(TablaTT, FollowedClearEmptiesEverything) {
  std::mt19937 rng(48);
  auto vacia = [](size_t i) {
    const EntradaTT e = LeerEntradaTT(i);
    return e.Clave == 0 && e.Jugada == 0 && e.Valor == SIN_VALOR && e.Estatica == SIN_VALOR && e.Flag == 1;
  };
  auto llenar = [&](int cuantas) {
    Poner(kCubetas2Mb, 5, 10, COTA_EXACTA, 1);        // bucket 0
    Poner(2 * kCubetas2Mb - 1, 5, 10, COTA_EXACTA, 1);  // the last bucket
    for (int k = 0; k < cuantas; k++) Poner(static_cast<uint32_t>(rng() | 1u), 1 + static_cast<int>(rng() % 9), 3, COTA_INFERIOR, 2);
  };
  llenar(3000);
  SeguirCubetasEscritas(1);
  for (int ronda = 0; ronda < 3; ronda++) {
    llenar(ronda == 1 ? 200000 : 5000);  // round 1 fills most buckets
    TT_Opciones.Edad = 9;
    LimpiarTransposicion();
    EXPECT_EQ(TT_Opciones.Edad, 1);
    EXPECT_EQ(TT_Ocupadas, 0u);
    size_t llenas = 0;
    for (size_t i = 0; i < size_t{kCubetas2Mb} * 3; i++) llenas += !vacia(i);
    EXPECT_EQ(llenas, 0u) << "round " << ronda;
  }
  SeguirCubetasEscritas(0);
  llenar(100);
  LimpiarTransposicion();
  EXPECT_TRUE(vacia(0) && vacia(size_t{kCubetas2Mb} * 3 - 1));
}

TEST_F(TablaTT, ProbeReturnsStoredFields) {
  TableroGlobal.Clave = 777;
  int p = -1, s = -1, j = -1, f = -1;
  EXPECT_EQ(RecuperarPosicion(&p, &s, &j, &f), 0);
  EXPECT_EQ(p, -1);  // outputs untouched on a miss
  AlmacenarPosicion(7, -250, 31, COTA_SUPERIOR, 0x3fc1234);
  ASSERT_EQ(RecuperarPosicion(&p, &s, &j, &f), 1);
  EXPECT_EQ(p, -250);
  EXPECT_EQ(s, 31);
  EXPECT_EQ(j, 0x3fc1234);
  EXPECT_EQ(f, GuardarFlag(7, 1, COTA_SUPERIOR));
  EXPECT_EQ(ProfundidadFlag(f), 7);
  EXPECT_EQ(CotaFlag(f), COTA_SUPERIOR);
  EXPECT_EQ(EdadFlag(f), 1);
}

TEST(TablaTTFlag, PackedAndClamped) {
  EXPECT_EQ(GuardarFlag(5, 3, COTA_EXACTA), (1 << 13) | (5 << 7) | 3);
  EXPECT_EQ(GuardarFlag(40, 200, 9), (3 << 13) | (31 << 7) | 127);
  EXPECT_EQ(GuardarFlag(-2, -1, -1), 0);
}

TEST(TablaTTPoda, ByBound) {
  const struct { int cota, beta, alpha, puntos, poda; } casos[] = {
      {COTA_EXACTA, 10, -10, 0, 1},     {COTA_SUPERIOR, 10, -10, -10, 1}, {COTA_SUPERIOR, 10, -10, -9, 0},
      {COTA_INFERIOR, 10, -10, 10, 1},  {COTA_INFERIOR, 10, -10, 9, 0},   {0, 10, -10, 50, 0},
  };
  for (const auto &c : casos)
    EXPECT_EQ(PodaHash(GuardarFlag(4, 1, c.cota), c.beta, c.alpha, c.puntos), c.poda)
        << "bound " << c.cota << " score " << c.puntos;
}

TEST_F(TablaTT, MateScoresStoredRelativeToTheNode) {
  const struct { int puntos, plyGuardar, guardado, plyLeer, leido; } casos[] = {
      {32000 - 10, 5, 32000 - 5, 3, 32000 - 8},
      {-(32000 - 10), 5, -(32000 - 5), 3, -(32000 - 8)},
      {31936, 4, 31940, 2, 31938},   // shifted although not counted as mate
      {31935, 4, 31935, 2, 31935},   // not shifted
      {-31935, 4, -31935, 9, -31935},
      {250, 6, 250, 1, 250},
  };
  uint32_t clave = 1000;
  for (const auto &c : casos) {
    TableroGlobal.Ply = c.plyGuardar;
    Poner(++clave, 3, c.puntos, COTA_EXACTA, 0);
    EXPECT_EQ(Entrada(clave, 0).Valor, c.guardado) << c.puntos;
    TableroGlobal.Ply = c.plyLeer;
    int p = 0, j = 0, f = 0;
    ASSERT_EQ(Leer(clave, &p, &j, &f), 1);
    ConvertirValorTT(&p);
    EXPECT_EQ(p, c.leido) << c.puntos;
  }
}

TEST_F(TablaTT, MovelessStoreKeepsTheMove) {
  Poner(42, 5, 100, COTA_EXACTA, 0x3fc0abc);
  Poner(42, 6, -20, COTA_SUPERIOR, 0);
  int p = 0, j = 0, f = 0;
  ASSERT_EQ(Leer(42, &p, &j, &f), 1);
  EXPECT_EQ(j, 0x3fc0abc);
  EXPECT_EQ(p, -20);
  EXPECT_EQ(ProfundidadFlag(f), 6);
  Poner(42, 6, 30, COTA_EXACTA, 0x3fc0def);  // a new move replaces it
  ASSERT_EQ(Leer(42, &p, &j, &f), 1);
  EXPECT_EQ(j, 0x3fc0def);
}

TEST_F(TablaTT, BoundEntriesReplacedByDepth) {
  Poner(42, 10, 100, COTA_SUPERIOR, 0);
  Poner(42, 6, 55, COTA_EXACTA, 0);  // more than three plies shallower: kept
  int p = 0, j = 0, f = 0;
  ASSERT_EQ(Leer(42, &p, &j, &f), 1);
  EXPECT_EQ(p, 100);
  EXPECT_EQ(ProfundidadFlag(f), 10);
  Poner(42, 7, 66, COTA_INFERIOR, 0);  // within three plies: replaced
  ASSERT_EQ(Leer(42, &p, &j, &f), 1);
  EXPECT_EQ(p, 66);
  EXPECT_EQ(ProfundidadFlag(f), 7);
  Poner(43, 20, 1, COTA_EXACTA, 0);     // an exact entry is always replaced
  Poner(43, 1, 2, COTA_SUPERIOR, 0);
  ASSERT_EQ(Leer(43, &p, &j, &f), 1);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(CotaFlag(f), COTA_SUPERIOR);
}

// Keys k, k + N, k + 2N, k + 3N share one bucket.
TEST_F(TablaTT, FullBucketReplacementByAgeAndDepth) {
  const uint32_t n = TT_Opciones.NumeroCubetas, k = 99;
  // This search, depths 5, 2, 8: the last shallower entry (depth 2) goes.
  Poner(k, 5, 0, COTA_EXACTA, 0);
  Poner(k + n, 2, 0, COTA_EXACTA, 0);
  Poner(k + 2 * n, 8, 0, COTA_EXACTA, 0);
  EXPECT_EQ(TT_Ocupadas, 3u);
  Poner(k + 3 * n, 6, 0, COTA_EXACTA, 0);
  EXPECT_EQ(Entrada(k, 1).Clave, k + 3 * n);
  EXPECT_EQ(TT_Ocupadas, 3u);
  // Nothing shallower and nothing old: the third entry goes.
  Poner(k + 4 * n, 1, 0, COTA_EXACTA, 0);
  EXPECT_EQ(Entrada(k, 2).Clave, k + 4 * n);
  // Three searches later (age 4, threshold 2) every age-1 entry is old; the first old
  // entry found is taken and counted as newly used.
  TT_Opciones.Edad = 4;
  TT_Ocupadas = 0;
  Poner(k + 5 * n, 1, 0, COTA_EXACTA, 0);
  EXPECT_EQ(Entrada(k, 0).Clave, k + 5 * n);
  EXPECT_EQ(TT_Ocupadas, 1u);
  EXPECT_EQ(EdadFlag(Entrada(k, 0).Flag), 4);
}

TEST_F(TablaTT, NoEntryIsOldUpToAgeThree) {
  const uint32_t n = TT_Opciones.NumeroCubetas, k = 5;
  for (uint32_t i = 0; i < 3; i++) Poner(k + i * n, 9, 0, COTA_EXACTA, 0);
  TT_Opciones.Edad = 3;
  TT_Ocupadas = 0;
  Poner(k + 3 * n, 1, 0, COTA_EXACTA, 0);
  EXPECT_EQ(Entrada(k, 0).Clave, k);
  EXPECT_EQ(Entrada(k, 2).Clave, k + 3 * n);
  EXPECT_EQ(TT_Ocupadas, 0u);
}

// After age 127 comes 1: entries of age 127 are then neither old (1 - 2 < every age)
// nor of this search, so a full bucket gives up its third entry.
TEST_F(TablaTT, AgeWrap) {
  const uint32_t n = TT_Opciones.NumeroCubetas, k = 7;
  TT_Opciones.Edad = 127;
  for (uint32_t i = 0; i < 3; i++) Poner(k + i * n, 1, 0, COTA_EXACTA, 0);
  EXPECT_EQ(EdadFlag(Entrada(k, 0).Flag), 127);
  TT_Opciones.Edad = 1;
  TT_Ocupadas = 0;
  Poner(k + 3 * n, 12, 0, COTA_EXACTA, 0);
  EXPECT_EQ(Entrada(k, 0).Clave, k);
  EXPECT_EQ(Entrada(k, 1).Clave, k + n);
  EXPECT_EQ(Entrada(k, 2).Clave, k + 3 * n);
  EXPECT_EQ(TT_Ocupadas, 0u);
}

TEST_F(TablaTT, Hashfull) {
  EXPECT_EQ(ObtenerHashCompleto(), 0);
  Poner(1, 1, 0, COTA_EXACTA, 0);
  EXPECT_EQ(TT_Ocupadas, 1u);
  EXPECT_EQ(ObtenerHashCompleto(), 0);
  TT_Ocupadas = 3 * kCubetas2Mb / 2;
  EXPECT_EQ(ObtenerHashCompleto(), 500);
  TT_Ocupadas = 3 * kCubetas2Mb;
  EXPECT_EQ(ObtenerHashCompleto(), 1000);
  // The count is an estimate that can pass the table's size; the protocol's range ends
  // at 1000.
  TT_Ocupadas = 3 * kCubetas2Mb + 3 * kCubetas2Mb / 10;
  EXPECT_EQ(ObtenerHashCompleto(), 1000);
  TT_Ocupadas = 4000000000u;
  EXPECT_EQ(ObtenerHashCompleto(), 1000);
  EXPECT_EQ(LimpiarTransposicion(), 1);
  EXPECT_EQ(TT_Ocupadas, 0u);
  int p, j, f;
  EXPECT_EQ(Leer(1, &p, &j, &f), 0);
}

// A table that could not be allocated is never probed, stored into or cleared.
TEST_F(TablaTT, FailedAllocationLeavesNoTable) {
  TT_SimularFallo = 1;
  testing::internal::CaptureStdout();
  CrearTransposicion(-1);  // taken as unsigned: 2048 MB
  const std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_EQ(salida, "Insufficient memory for hash table.\n");
  EXPECT_EQ(Salir, 1);
  EXPECT_EQ(TT_Datos, nullptr);
  EXPECT_EQ(TT_Opciones.Megas, 2048u);
  EXPECT_EQ(TT_Opciones.NumeroCubetas, 2048u * 1048576u / 48u);

  EXPECT_EQ(LimpiarTransposicion(), 1);
  EXPECT_EQ(TT_Opciones.Edad, 1);
  Poner(42, 5, 100, COTA_EXACTA, 0x3fc0abc);
  int p = 0, j = 0, f = 0;
  EXPECT_EQ(Leer(42, &p, &j, &f), 0);
  EXPECT_EQ(ObtenerHashCompleto(), 0);
  LiberarMemoria();

  // A later size that fits gives a working table again.
  Salir = 0;
  CrearTransposicion(2);
  ASSERT_NE(TT_Datos, nullptr);
  Poner(42, 5, 100, COTA_EXACTA, 0x3fc0abc);
  EXPECT_EQ(Leer(42, &p, &j, &f), 1);
}

// An entry is stored as a key word and a data word. A probe that finds the key word of
// one store beside the data word of another (two threads storing into one entry at once)
// must miss rather than take a score, bound or depth that was never stored for the key.
TEST_F(TablaTT, TornEntryMisses) {
  const uint32_t k = 4242;
  const size_t i = static_cast<size_t>(k % TT_Opciones.NumeroCubetas) * 3;
  char a[16], b[16], mezcla[16];
  Poner(k, 5, 100, COTA_EXACTA, 0x3fc0abc);
  std::memcpy(a, TT_Datos + i, 16);
  Poner(k, 9, -250, COTA_INFERIOR, 0x3fc1234);
  std::memcpy(b, TT_Datos + i, 16);
  int p = 0, j = 0, f = 0;
  for (int orden = 0; orden < 2; orden++) {
    std::memcpy(mezcla, orden ? b : a, 8);
    std::memcpy(mezcla + 8, orden ? a + 8 : b + 8, 8);
    std::memcpy(TT_Datos + i, mezcla, 16);
    EXPECT_EQ(Leer(k, &p, &j, &f), 0) << "key word of store " << (orden ? "2" : "1");
  }
  std::memcpy(TT_Datos + i, a, 16);
  ASSERT_EQ(Leer(k, &p, &j, &f), 1);
  EXPECT_EQ(p, 100);
  EXPECT_EQ(j, 0x3fc0abc);
  EXPECT_EQ(ProfundidadFlag(f), 5);
}

// Four threads store and probe a few keys of one bucket at once, each store's fields
// derived from its key and a random number (the move never 0, which would keep the
// entry's old move): every hit gives fields that one store wrote together for that key.
TEST_F(TablaTT, ConcurrentStoresAndProbesGiveWholeEntries) {
  const uint32_t n = TT_Opciones.NumeroCubetas;
  std::vector<std::thread> hilos;
  std::vector<int> malas(4, 0), aciertos(4, 0);
  for (int h = 0; h < 4; h++) {
    hilos.emplace_back([&, h] {
      std::mt19937 azar(static_cast<unsigned>(h + 1));
      for (int paso = 0; paso < 100000; paso++) {
        const uint32_t clave = 77 + n * (azar() % 6);
        TableroGlobal.Ply = 0;
        TableroGlobal.Clave = clave;
        const int r = static_cast<int>(azar() % 4000);
        if (azar() & 1) {
          AlmacenarPosicion(r & 31, r, r ^ static_cast<int>(clave & 0x3ff), COTA_EXACTA,
                            static_cast<int32_t>(clave ^ static_cast<uint32_t>(r)) + 1);
          continue;
        }
        int p = 0, e = 0, j = 0, f = 0;
        if (!RecuperarPosicion(&p, &e, &j, &f)) continue;
        aciertos[h]++;
        if (e != (p ^ static_cast<int>(clave & 0x3ff)) || ProfundidadFlag(f) != (p & 31) ||
            j != static_cast<int32_t>(clave ^ static_cast<uint32_t>(p)) + 1)
          malas[h]++;
      }
    });
  }
  for (std::thread &t : hilos) t.join();
  for (int h = 0; h < 4; h++) {
    EXPECT_EQ(malas[h], 0) << "thread " << h;
    EXPECT_GT(aciertos[h], 0) << "thread " << h;
  }
}

// Through the engine: short searches leave entries of many ages in a 2 MB table, and one
// long search then counts several of them per store, so its count passes the table's
// size (1273 permill before the cap); every info line still shows at most 1000.
TEST(HashfullMotor, NeverPastOneThousand) {
  EngineProcess motor;
  motor.Send("setoption name Hash value 2");
  motor.Sync();
  std::string jugadas;
  int ultima = -1;
  for (int i = 0; i <= 20; i++) {
    motor.Send("position startpos" + (jugadas.empty() ? "" : " moves" + jugadas));
    motor.Send(i < 20 ? "go nodes 30000" : "go nodes 1000000");
    const std::vector<std::string> lineas = motor.ReadUntil("bestmove", 120000);
    ASSERT_FALSE(lineas.empty()) << "search " << i;
    for (const std::string &l : lineas) {
      if (l.rfind("info depth ", 0) != 0 || l.find(" hashfull ") == std::string::npos) continue;
      ultima = static_cast<int>(Campo(l, "hashfull"));
      ASSERT_GE(ultima, 0) << l;
      ASSERT_LE(ultima, 1000) << l;
    }
    jugadas += " " + lineas.back().substr(9, lineas.back().find(' ', 9) - 9);
  }
  EXPECT_EQ(ultima, 1000) << "the long search reached the table's size";
}

}  // namespace
