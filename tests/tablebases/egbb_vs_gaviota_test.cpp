// The bitbase library checked against the real Gaviota tables: every placement of each
// 3-man ending, both sides to move, with the man on either side.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/engine_process.h"

namespace {

typedef char *(*GtbInit)(int, int, const char **);
typedef int (*GtbProbe)(unsigned, unsigned, unsigned, const unsigned *, const unsigned *,
                        const unsigned char *, const unsigned char *, unsigned *, unsigned *);
typedef const char **(*GtbPathsInit)(void);
typedef const char **(*GtbPathsAdd)(const char **, const char *);
typedef const char **(*GtbPathsDone)(const char **);
typedef int (*GtbCacheInit)(size_t, int);
typedef int (*EgbbLoad)(char *, int, int);
typedef int (*EgbbProbe)(int, int *, int *);

const char *GTB_DIR = "/usr/share/gaviotatb/gtb4/";

// Copies a file; the copy is opened as a separate library instance.
bool Copiar(const std::string &desde, const std::string &hasta) {
  FILE *a = std::fopen(desde.c_str(), "rb");
  if (!a) return false;
  FILE *b = std::fopen(hasta.c_str(), "wb");
  if (!b) {
    std::fclose(a);
    return false;
  }
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, a)) > 0) std::fwrite(buf, 1, n, b);
  std::fclose(a);
  std::fclose(b);
  return true;
}

// Private instances of both libraries, so that nothing else in this process shares their state.
struct Librerias {
  GtbProbe gaviota = nullptr;
  EgbbLoad cargar = nullptr;
  EgbbProbe egbb = nullptr;
  void *gtb = nullptr, *bb = nullptr;

  const char **rutas = nullptr;

  Librerias() {
    std::string dir = MakeTempDir("egbb_vs_gtb");
    std::string gtbCopia = dir + "/libgtb_copia.so", bbCopia = dir + "/libegbb_copia.so";
    if (!Copiar("/usr/lib/libgaviotatb.so.1", gtbCopia) || !Copiar(EGBB_LIBRERIA, bbCopia)) return;
    gtb = dlopen(gtbCopia.c_str(), RTLD_NOW | RTLD_LOCAL);
    bb = dlopen(bbCopia.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Open libraries stay usable once their files are gone.
    unlink(gtbCopia.c_str());
    unlink(bbCopia.c_str());
    rmdir(dir.c_str());
    if (!gtb || !bb) return;
    auto pathsInit = (GtbPathsInit)dlsym(gtb, "tbpaths_init");
    auto pathsAdd = (GtbPathsAdd)dlsym(gtb, "tbpaths_add");
    auto init = (GtbInit)dlsym(gtb, "tb_init");
    auto cacheInit = (GtbCacheInit)dlsym(gtb, "tbcache_init");
    rutas = pathsAdd(pathsInit(), GTB_DIR);
    init(0, 4, rutas);
    cacheInit(32u << 20, 0);
    gaviota = (GtbProbe)dlsym(gtb, "tb_probe_hard");
    cargar = (EgbbLoad)dlsym(bb, "load_egbb_xmen");
    egbb = (EgbbProbe)dlsym(bb, "probe_egbb_xmen");
  }
  ~Librerias() {
    if (!gtb) return;
    if (auto cacheDone = (void (*)(void))dlsym(gtb, "tbcache_done")) cacheDone();
    if (auto done = (void (*)(void))dlsym(gtb, "tb_done")) done();
    if (auto pathsDone = (GtbPathsDone)dlsym(gtb, "tbpaths_done")) pathsDone(rutas);
  }
};

Librerias &Libs() {
  static Librerias libs;
  return libs;
}

TEST(EgbbLibrary, AnswersNothingBeforeLoadAndEverythingOutsideThreeMenIsUnknown) {
  // A fresh instance: before the load every probe is unknown.
  std::string dir = MakeTempDir("egbb_fresh");
  ASSERT_TRUE(Copiar(EGBB_LIBRERIA, dir + "/libegbb_fresca.so"));
  void *h = dlopen((dir + "/libegbb_fresca.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  unlink((dir + "/libegbb_fresca.so").c_str());
  rmdir(dir.c_str());
  ASSERT_NE(h, nullptr) << dlerror();
  auto cargar = (EgbbLoad)dlsym(h, "load_egbb_xmen");
  auto sonda = (EgbbProbe)dlsym(h, "probe_egbb_xmen");
  ASSERT_TRUE(cargar && sonda);
  // White king e1, white rook a1, black king e8 (a1 = 0).
  int piezas[] = {1, 7, 3, 0}, casillas[] = {4, 60, 0, 0};
  EXPECT_EQ(sonda(0, piezas, casillas), 99999);
  EXPECT_NE(cargar((char *)"", 16 << 20, 2), 0);
  EXPECT_GT(sonda(0, piezas, casillas), 0);
  EXPECT_LT(sonda(1, piezas, casillas), 0) << "black to move still loses KRK";

  struct Caso {
    const char *nombre;
    int lado;
    int piezas[6];
    int casillas[6];
  } casos[] = {
      {"bare kings", 0, {1, 7, 0}, {4, 60, 0}},
      {"four men", 0, {1, 7, 3, 8, 0}, {4, 60, 0, 59, 0}},
      {"two white kings", 0, {1, 1, 7, 0}, {4, 5, 60, 0}},
      {"no black king", 0, {1, 3, 2, 0}, {4, 0, 1, 0}},
      {"two men on one square", 0, {1, 7, 3, 0}, {4, 60, 4, 0}},
      {"kings side by side", 0, {1, 7, 3, 0}, {4, 12, 0, 0}},
      {"side not to move in check", 0, {1, 7, 3, 0}, {4, 56, 0, 0}},
      {"pawn on the first rank", 0, {1, 7, 6, 0}, {4, 60, 3, 0}},
      {"square off the board", 0, {1, 7, 3, 0}, {4, 60, 64, 0}},
      {"side out of range", 2, {1, 7, 3, 0}, {4, 60, 0, 0}},
  };
  for (auto &c : casos) EXPECT_EQ(sonda(c.lado, c.piezas, c.casillas), 99999) << c.nombre;
  dlclose(h);
}

// (piece code of the white man 2..6, man on the black side)
class EgbbFrenteAGaviota : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(EgbbFrenteAGaviota, EveryPlacementAgreesInWinDrawLossAndDistance) {
  Librerias &l = Libs();
  ASSERT_TRUE(l.gaviota && l.cargar && l.egbb) << "libraries not opened";
  ASSERT_NE(l.cargar((char *)GTB_DIR, 16 << 20, 2), 0);
  const int codigo = std::get<0>(GetParam());
  const bool negra = std::get<1>(GetParam());
  // Piece codes of the bitbases (2 queen .. 6 pawn; black + 6) to Gaviota's (5 queen .. 1 pawn).
  const unsigned char gtb = (unsigned char)(7 - codigo);
  long comparadas = 0, ganadas = 0, tablas = 0, desacuerdos = 0;
  // With the man on black's side the library looks at the board from the other side: the
  // black king varies slowest then, which keeps its reads in order and the test quick.
  for (int lado = 0; lado < 2; lado++)
    for (int a = 0; a < 64; a++)
      for (int b = 0; b < 64; b++)
        for (int x = 0; x < 64; x++) {
          const int rb = negra ? b : a, rn = negra ? a : b;
          if (rb == rn || rb == x || rn == x) continue;
          unsigned cb[3], cn[3];
          unsigned char pb[3], pn[3];
          if (!negra) {
            cb[0] = x, pb[0] = gtb, cb[1] = rb, pb[1] = 6, cb[2] = 64, pb[2] = 0;
            cn[0] = rn, pn[0] = 6, cn[1] = 64, pn[1] = 0;
          } else {
            cb[0] = rb, pb[0] = 6, cb[1] = 64, pb[1] = 0;
            cn[0] = x, pn[0] = gtb, cn[1] = rn, pn[1] = 6, cn[2] = 64, pn[2] = 0;
          }
          unsigned info = 7, plies = 0;
          bool enGaviota = l.gaviota(lado, 64, 0, cb, cn, pb, pn, &info, &plies) == 1 && info <= 2;
          int piezas[4] = {1, 7, negra ? codigo + 6 : codigo, 0}, casillas[4] = {rb, rn, x, 0};
          int v = l.egbb(lado, piezas, casillas);
          if (enGaviota != (v != 99999)) {
            if (desacuerdos++ < 5)
              ADD_FAILURE() << "known to only one: side " << lado << " wk " << rb << " bk " << rn
                            << " man " << x << " gaviota info " << info << " bitbase " << v;
            continue;
          }
          if (!enGaviota) continue;
          comparadas++;
          int esperado = info == 0 ? 0 : ((info == 1) == (lado == 0) ? 1 : -1);
          int signo = (v > 0) - (v < 0);
          int distancia = v > 0 ? 2000 - v : (v < 0 ? 2000 + v : 0);
          if (signo != esperado || (esperado != 0 && distancia != (int)plies)) {
            if (desacuerdos++ < 5)
              ADD_FAILURE() << "side " << lado << " wk " << rb << " bk " << rn << " man " << x
                            << ": gaviota info " << info << " plies " << plies << ", bitbase " << v;
          }
          if (esperado != 0) ganadas++;
          else tablas++;
        }
  EXPECT_EQ(desacuerdos, 0);
  EXPECT_GT(comparadas, 300000);
  // Queen and rook endings are won from nearly every placement, minor pieces never; the
  // pawn ending has both.
  if (codigo == 2 || codigo == 3) {
    EXPECT_GT(ganadas, 10 * tablas);
  } else if (codigo == 4 || codigo == 5) {
    EXPECT_EQ(ganadas, 0);
  } else {
    EXPECT_TRUE(ganadas > 0 && tablas > 0);
  }
  std::printf("code %d %s: %ld positions, %ld decided, %ld drawn\n", codigo, negra ? "black" : "white",
              comparadas, ganadas, tablas);
}

std::string NombreCaso(const ::testing::TestParamInfo<std::tuple<int, bool>> &info) {
  static const char *nombres[] = {"", "", "KQK", "KRK", "KBK", "KNK", "KPK"};
  return std::string(nombres[std::get<0>(info.param)]) + (std::get<1>(info.param) ? "_ManBlack" : "_ManWhite");
}

INSTANTIATE_TEST_SUITE_P(TresPiezas, EgbbFrenteAGaviota,
                         ::testing::Combine(::testing::Values(2, 3, 4, 5, 6), ::testing::Bool()), NombreCaso);

}  // namespace
