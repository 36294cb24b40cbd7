// The win/draw/loss odds: the model monotone in the score and symmetric, the three numbers
// summing to 1000, mates as certain results, the model meeting the self-play records it was
// fitted to (tools/wdl/summary.tsv), and the "wdl" field of the real engine's info lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "search/search.h"
#include "support/engine_process.h"

namespace {

struct Wdl {
  int w, d, l;
};

Wdl Modelo(int puntos, int material) {
  Wdl r;
  ProbabilidadesWdl(puntos, material, &r.w, &r.d, &r.l);
  return r;
}

// Over every material and a wide range of scores: the three odds lie in 0..1000 and sum to
// 1000, the win odds never fall and the loss odds never rise as the score grows, and the
// score -s gives the win and loss odds of s swapped with the same draw odds.
TEST(ModeloWdl, MonotonoSimetricoYCompleto) {
  for (int material = 0; material <= 80; material++) {
    Wdl anterior = Modelo(-5000, material);
    for (int s = -5000; s <= 5000; s += 7) {
      const Wdl r = Modelo(s, material), espejo = Modelo(-s, material);
      ASSERT_TRUE(r.w >= 0 && r.d >= 0 && r.l >= 0) << s << " " << material;
      ASSERT_EQ(r.w + r.d + r.l, 1000) << s << " " << material;
      ASSERT_GE(r.w, anterior.w) << s << " " << material;
      ASSERT_LE(r.l, anterior.l) << s << " " << material;
      ASSERT_EQ(r.w, espejo.l) << s << " " << material;
      ASSERT_EQ(r.d, espejo.d) << s << " " << material;
      anterior = r;
    }
  }
  // A level score is most often a draw in an endgame, and an edge wins more often
  // the more it is.
  EXPECT_EQ(Modelo(0, 78).w, Modelo(0, 78).l);
  EXPECT_GT(Modelo(300, 78).w, Modelo(100, 78).w);
}

// Mate scores are certain results; the bare bounds +-32000 are no mate scores.
TEST(ModeloWdl, MatesSonSeguros) {
  struct Caso { int puntos, w, d, l; };
  const Caso casos[] = {{VALOR_MATE - 1, 1000, 0, 0},  {VALOR_MATE - 5, 1000, 0, 0},
                        {LIMITE_MATE + 1, 1000, 0, 0}, {-VALOR_MATE + 4, 0, 0, 1000},
                        {-LIMITE_MATE - 1, 0, 0, 1000}};
  for (const Caso &c : casos) {
    for (int material : {0, 20, 78}) {
      const Wdl r = Modelo(c.puntos, material);
      EXPECT_EQ(r.w, c.w) << c.puntos;
      EXPECT_EQ(r.d, c.d) << c.puntos;
      EXPECT_EQ(r.l, c.l) << c.puntos;
    }
  }
  // The test that decides it, for the scores the model would also call near certain.
  EXPECT_EQ(EsPuntuacionDecisiva(VALOR_MATE - 1), 1);
  EXPECT_EQ(EsPuntuacionDecisiva(LIMITE_MATE + 1), 1);
  EXPECT_EQ(EsPuntuacionDecisiva(-VALOR_MATE + 1), -1);
  EXPECT_EQ(EsPuntuacionDecisiva(3000), 0);
  // Syzygy wins and losses found in the search, VALOR_TB - ply, above every evaluation.
  EXPECT_EQ(EsPuntuacionDecisiva(VALOR_TB - 1), 1);
  EXPECT_EQ(EsPuntuacionDecisiva(VALOR_TB - 63), 1);
  EXPECT_EQ(EsPuntuacionDecisiva(-VALOR_TB + 5), -1);
  EXPECT_EQ(EsPuntuacionDecisiva(VALOR_TB - 64), 0);
  EXPECT_EQ(EsPuntuacionDecisiva(-VALOR_TB + 64), 0);
  EXPECT_EQ(Modelo(VALOR_TB - 3, 10).w, 1000);
  EXPECT_EQ(Modelo(-VALOR_TB + 3, 10).l, 1000);
  EXPECT_EQ(EsPuntuacionDecisiva(VALOR_MATE), 0);
  EXPECT_EQ(EsPuntuacionDecisiva(LIMITE_MATE), 0);
  EXPECT_EQ(EsPuntuacionDecisiva(-LIMITE_MATE), 0);
}

// One group of the kept summary of the self-play records (tools/wdl/summary.tsv).
struct Registro {
  int material, puntos, w, d, l;
};

std::vector<Registro> LeerResumen() {
  std::ifstream in(std::string(ORBENIL_SOURCE_DIR) + "/tools/wdl/summary.tsv");
  std::vector<Registro> r;
  for (std::string linea; std::getline(in, linea);) {
    if (linea.empty() || linea[0] == '#') continue;
    std::istringstream campos(linea);
    Registro x;
    if (campos >> x.material >> x.puntos >> x.w >> x.d >> x.l) r.push_back(x);
  }
  return r;
}

// The group of material a record counts in: 0..10, 11..20, ..., 71..80.
int GrupoMaterial(int material) { return material <= 10 ? 0 : (material - 1) / 10 * 10 + 1; }

// The model against the games it was fitted to: in every group of material, and over the
// level scores (below 100 centipawns either way) of all of them, the model's expected share
// of wins and of losses is within three points of the games' own.
TEST(ModeloWdl, SigueLasPartidasDelAjuste) {
  const std::vector<Registro> resumen = LeerResumen();
  ASSERT_GT(resumen.size(), 1000u);
  struct Cuenta { double n = 0, w = 0, l = 0, mw = 0, ml = 0; };
  std::map<std::string, Cuenta> grupos;
  for (const Registro &r : resumen) {
    const Wdl m = Modelo(r.puntos, r.material);
    const int n = r.w + r.d + r.l;
    std::vector<std::string> claves = {"material " + std::to_string(GrupoMaterial(r.material))};
    if (r.puntos > -100 && r.puntos < 100) claves.push_back(r.puntos < 0 ? "scores -99..-1" : "scores 0..99");
    for (const std::string &clave : claves) {
      Cuenta &c = grupos[clave];
      c.n += n;
      c.w += r.w;
      c.l += r.l;
      c.mw += n * m.w / 1000.0;
      c.ml += n * m.l / 1000.0;
    }
  }
  ASSERT_EQ(grupos.size(), 10u);
  for (const auto &[clave, c] : grupos) {
    EXPECT_NEAR(c.w / c.n, c.mw / c.n, 0.03) << clave << ": wins";
    EXPECT_NEAR(c.l / c.n, c.ml / c.n, 0.03) << clave << ": losses";
  }
}

// The model is the most likely one for those games: in no group of material does reading
// every score 10 % higher or lower (which changes both its centre and its spread) make the
// games' results more likely by more than one unit of log-likelihood per thousand moves.
TEST(ModeloWdl, EsElMasVerosimil) {
  const std::vector<Registro> resumen = LeerResumen();
  ASSERT_GT(resumen.size(), 1000u);
  auto verosimilitud = [&](double factor) {
    std::map<int, std::pair<double, double>> grupos;  // log-likelihood, moves
    for (const Registro &r : resumen) {
      const Wdl m = Modelo(static_cast<int>(std::lround(r.puntos * factor)), r.material);
      auto &g = grupos[GrupoMaterial(r.material)];
      for (const auto &[n, q] : {std::pair{r.w, m.w}, std::pair{r.d, m.d}, std::pair{r.l, m.l}})
        g.first += n * std::log(std::max(q, 1) / 1000.0);
      g.second += r.w + r.d + r.l;
    }
    return grupos;
  };
  const auto base = verosimilitud(1.0);
  for (double factor : {0.9, 1.1}) {
    for (const auto &[grupo, g] : verosimilitud(factor)) {
      const auto &b = base.at(grupo);
      EXPECT_LT((g.first - b.first) / b.second * 1000.0, 1.0)
          << "scores read " << factor << " times fit material " << grupo << " better";
    }
  }
}

std::vector<std::string> Palabras(const std::string &linea) {
  std::istringstream in(linea);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

// Every info line with a score carries "wdl W D L" right after the score's value, summing to
// 1000, with mates as certain results; MultiPV lines too. Off, no line has the field.
TEST(SalidaWdl, CadaLineaConPuntosLaLleva) {
  struct Caso { const char *fen; const char *go; int multipv; };
  const Caso casos[] = {
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10", "go depth 8", 1},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10", "go depth 6", 3},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 11", "go depth 10", 1},
      // White mates in one; black to move in the other is mated in one.
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "go depth 8", 2},
      {"7k/8/6K1/8/8/8/8/R7 b - - 0 1", "go depth 8", 1},
  };
  int mates[2] = {0, 0};
  for (const bool activa : {true, false}) {
    EngineProcess motor;
    if (activa) motor.Send("setoption name UCI_ShowWDL value true");
    for (const Caso &c : casos) {
      motor.Send("setoption name MultiPV value " + std::to_string(c.multipv));
      motor.Send(std::string("position fen ") + c.fen);
      motor.Send(c.go);
      const std::vector<std::string> lineas = motor.ReadUntil("bestmove", 60000);
      ASSERT_FALSE(lineas.empty()) << c.fen;
      for (const std::string &l : lineas) {
        if (l.find(" score ") == std::string::npos) continue;
        const std::vector<std::string> w = Palabras(l);
        size_t i = 0;
        while (w[i] != "score") i++;
        ASSERT_LT(i + 2, w.size()) << l;
        if (!activa) {
          EXPECT_EQ(l.find("wdl"), std::string::npos) << l;
          continue;
        }
        ASSERT_LT(i + 6, w.size()) << l;
        ASSERT_EQ(w[i + 3], "wdl") << l;
        const int g = std::stoi(w[i + 4]), d = std::stoi(w[i + 5]), p = std::stoi(w[i + 6]);
        EXPECT_EQ(g + d + p, 1000) << l;
        EXPECT_TRUE(g >= 0 && d >= 0 && p >= 0) << l;
        if (w[i + 1] == "mate") {
          const bool gana = std::stoi(w[i + 2]) > 0;
          mates[gana ? 1 : 0]++;
          EXPECT_EQ(g, gana ? 1000 : 0) << l;
          EXPECT_EQ(p, gana ? 0 : 1000) << l;
        }
      }
    }
    motor.Send("quit");
    EXPECT_EQ(motor.Wait(), 0);
  }
  EXPECT_GT(mates[0], 0);
  EXPECT_GT(mates[1], 0);
}

// With Syzygy tables, a root they rank shows their result: a win 1000 0 0, a loss 0 0 1000,
// a draw 0 1000 0, on every info line.
TEST(SalidaWdl, ResultadosDeLasTablas) {
  struct Caso { const char *fen; int w, d, l; };
  const Caso casos[] = {
      {"8/8/8/4k3/8/8/8/4K2Q w - - 0 1", 1000, 0, 0},
      {"8/8/8/4k3/8/8/8/4K2Q b - - 0 1", 0, 0, 1000},
      {"8/8/4k3/8/1r6/3K4/8/7R w - - 0 1", 0, 1000, 0},
  };
  EngineProcess motor;
  motor.Send(std::string("setoption name SyzygyPath value ") + SYZYGY_TABLAS);
  motor.Send("setoption name UCI_ShowWDL value true");
  for (const Caso &c : casos) {
    motor.Send(std::string("position fen ") + c.fen);
    motor.Send("go depth 6");
    const std::vector<std::string> lineas = motor.ReadUntil("bestmove", 60000);
    ASSERT_FALSE(lineas.empty()) << c.fen;
    int vistas = 0;
    for (const std::string &l : lineas) {
      const size_t at = l.find(" wdl ");
      if (l.find(" score ") == std::string::npos) continue;
      ASSERT_NE(at, std::string::npos) << l;
      std::istringstream campos(l.substr(at + 5));
      int w = -1, d = -1, p = -1;
      campos >> w >> d >> p;
      EXPECT_EQ(w, c.w) << l;
      EXPECT_EQ(d, c.d) << l;
      EXPECT_EQ(p, c.l) << l;
      vistas++;
    }
    EXPECT_GT(vistas, 0) << c.fen;
  }
  motor.Send("quit");
  EXPECT_EQ(motor.Wait(), 0);
}

}  // namespace
