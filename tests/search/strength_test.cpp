// Play at a limited strength through the real engine: the moves legal (as Stockfish lists
// them) and among the lines searched, the options off changing nothing, pondering and
// infinite searches holding their bestmove past the node budget, weaker moves at a lower
// rating (as Stockfish judges them); and the choice among the lines on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "search/search.h"
#include "support/engine_process.h"

namespace {

const char *const kStockfish = STOCKFISH_BINARY;

// Middle-game positions of the bench, with tactics for a short search to miss.
const int kIndices[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 13, 16, 29};
std::string Posicion(size_t i) { return PosicionesBench[kIndices[i]]; }

const char *const kReloj = "go wtime 10000 btime 10000 winc 100 binc 100";

std::vector<std::string> Palabras(const std::string &linea) {
  std::istringstream in(linea);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

// The word after key in the line, or "".
std::string Tras(const std::string &linea, const std::string &clave) {
  const std::vector<std::string> w = Palabras(linea);
  for (size_t i = 0; i + 1 < w.size(); i++)
    if (w[i] == clave) return w[i + 1];
  return "";
}

// The legal moves of a position as Stockfish lists them.
std::set<std::string> LegalesStockfish(EngineProcess &sf, const std::string &fen) {
  sf.Send("position fen " + fen);
  return PeerMoves(sf);
}

// Stockfish's score in centipawns of one move of the position, searched to a fixed depth.
int PuntosStockfish(EngineProcess &sf, const std::string &fen, const std::string &jugada) {
  sf.Send("position fen " + fen);
  sf.Send("go depth 12 searchmoves " + jugada);
  int puntos = 0;
  for (const std::string &l : sf.ReadUntil("bestmove", 30000)) {
    if (l.rfind("info depth", 0) != 0) continue;
    const std::string cp = Tras(l, "cp"), mate = Tras(l, "mate");
    if (!cp.empty()) puntos = std::stoi(cp);
    if (!mate.empty()) puntos = std::stoi(mate) > 0 ? 10000 : -10000;
  }
  return puntos;
}

std::string Elo(int elo) { return "setoption name UCI_Elo value " + std::to_string(elo); }

// The node budget of a rating, as this process's own search would set it.
uint64_t PresupuestoDeElo(int elo) {
  EloLimitado = elo;
  const uint64_t p = PresupuestoFuerza();
  EloLimitado = 0;
  return p;
}

// At every rating, with every searched line shown (MultiPV 4), the bestmove is legal and the
// first move of one of the last iteration's lines; shown as one line (MultiPV 1), the search
// prints one line per depth without a multipv field and still plays a legal move.
TEST(FuerzaLimitada, JugadasLegalesEntreLasLineasBuscadas) {
  EngineProcess sf("", {}, kStockfish);
  for (int elo : {ELO_MINIMO, 1700, 2000, ELO_MAXIMO}) {
    for (int mostradas : {4, 1}) {
      EngineProcess motor;
      motor.Send("setoption name UCI_LimitStrength value true");
      motor.Send(Elo(elo));
      motor.Send("setoption name MultiPV value " + std::to_string(mostradas));
      for (const std::string &fen : {Posicion(0), Posicion(4), Posicion(11)}) {
        const std::set<std::string> legales = LegalesStockfish(sf, fen);
        ASSERT_GT(legales.size(), 4u) << fen;
        motor.Send(std::string("position fen ") + fen);
        motor.Send(kReloj);
        const std::vector<std::string> lineas = motor.ReadUntil("bestmove", 20000);
        ASSERT_FALSE(lineas.empty()) << "no bestmove at " << elo << " for " << fen;
        const std::string mejor = Tras(lineas.back(), "bestmove");
        EXPECT_TRUE(legales.count(mejor)) << mejor << " at " << elo;
        std::map<int, std::set<std::string>> porProfundidad;
        for (const std::string &l : lineas) {
          if (l.rfind("info depth", 0) != 0 || l.find(" pv ") == std::string::npos) continue;
          EXPECT_EQ(l.find(" multipv ") != std::string::npos, mostradas > 1) << l;
          const std::string primera = Tras(l, "pv");
          EXPECT_TRUE(legales.count(primera)) << l;
          porProfundidad[std::stoi(Tras(l, "depth"))].insert(primera);
        }
        ASSERT_FALSE(porProfundidad.empty());
        const std::set<std::string> &ultimas = porProfundidad.rbegin()->second;
        EXPECT_EQ(ultimas.size(), static_cast<size_t>(mostradas));
        if (mostradas == 4) {
          EXPECT_TRUE(ultimas.count(mejor)) << mejor << " is none of the lines at " << elo;
        }
      }
      motor.Send("quit");
      EXPECT_EQ(motor.Wait(), 0);
    }
  }
}

// A lower rating searches fewer nodes. The searches get a minute each, so that the node
// budget ends them and not the clock, however slow the build or busy the machine.
TEST(FuerzaLimitada, MenosNodosAMenorElo) {
  std::map<int, long long> nodos;
  for (int elo : {ELO_MINIMO, 1700, 2000}) {
    EngineProcess motor;
    motor.Send("setoption name UCI_LimitStrength value true");
    motor.Send(Elo(elo));
    for (const std::string &fen : {Posicion(0), Posicion(4), Posicion(11)}) {
      motor.Send(std::string("position fen ") + fen);
      motor.Send("go movetime 60000");
      const std::vector<std::string> lineas = motor.ReadUntil("bestmove", 70000);
      ASSERT_GE(lineas.size(), 2u) << "no bestmove at " << elo << " for " << fen;
      const long long n = Campo(lineas[lineas.size() - 2], "nodes");
      EXPECT_GE(static_cast<uint64_t>(n), PresupuestoDeElo(elo)) << elo << " " << fen;
      nodos[elo] += n;
    }
    motor.Send("quit");
    EXPECT_EQ(motor.Wait(), 0);
  }
  EXPECT_LT(nodos[ELO_MINIMO], nodos[1700]);
  EXPECT_LT(nodos[1700], nodos[2000]);
}

// An info line without its clock fields (time, nps), which differ from run to run.
std::string SinReloj(const std::string &linea) {
  std::vector<std::string> w = Palabras(linea);
  std::string r;
  for (size_t i = 0; i < w.size(); i++) {
    if ((w[i] == "time" || w[i] == "nps") && i + 1 < w.size()) {
      i++;
      continue;
    }
    r += w[i] + " ";
  }
  return r;
}

// With UCI_LimitStrength off, UCI_Elo changes nothing, and the options set to their
// defaults print what an engine never told of them prints: the same lines, the same moves.
TEST(FuerzaLimitada, ApagadaNoCambiaNada) {
  EngineProcess normal, apagada;
  apagada.Send("setoption name UCI_Elo value 1500");
  apagada.Send("setoption name UCI_LimitStrength value false");
  apagada.Send("setoption name UCI_ShowWDL value false");
  for (const std::string &fen : {Posicion(1), Posicion(9)}) {
    for (const char *go : {"go depth 9", "go nodes 30000"}) {
      std::vector<std::string> salida[2];
      EngineProcess *motores[2] = {&normal, &apagada};
      for (int i = 0; i < 2; i++) {
        motores[i]->Send(std::string("position fen ") + fen);
        motores[i]->Send(go);
        for (const std::string &l : motores[i]->ReadUntil("bestmove", 60000)) salida[i].push_back(SinReloj(l));
      }
      ASSERT_FALSE(salida[0].empty());
      EXPECT_EQ(salida[0], salida[1]) << go << " on " << fen;
    }
  }
}

// Pondering and infinite searches at a limited strength spend their budget at once but
// answer only when told: a pondering go after "ponderhit", an infinite one after "stop".
TEST(FuerzaLimitada, PonderEInfinitoEsperanTrasElPresupuesto) {
  EngineProcess motor;
  motor.Send("setoption name UCI_LimitStrength value true");
  motor.Send(Elo(ELO_MINIMO));
  motor.Send(std::string("position fen ") + Posicion(2));
  for (const char *orden : {"ponderhit", "stop"}) {
    const std::string go = orden[0] == 'p' ? std::string("go ponder wtime 60000 btime 60000")
                                           : std::string("go infinite");
    motor.Send(go);
    std::string linea;
    const Reloj::time_point inicio = Reloj::now();
    while (MsDesde(inicio) < 400) {
      if (!motor.ReadLine(linea, 50)) continue;
      EXPECT_NE(linea.rfind("bestmove", 0), 0u) << go << " answered before " << orden;
    }
    motor.Send(orden);
    const Reloj::time_point enviado = Reloj::now();
    const std::vector<std::string> lineas = motor.ReadUntil("bestmove", 5000);
    ASSERT_FALSE(lineas.empty()) << go << ": no bestmove after " << orden;
    EXPECT_LT(MsDesde(enviado), 2000) << go;
  }
  motor.Send("quit");
  EXPECT_EQ(motor.Wait(), 0);
}

// A lower rating plays weaker moves: over the positions, the moves chosen at the lowest
// rating lose more against Stockfish's best than those chosen at the highest, and differ
// from them in several positions. The choices follow from the session's commands, so a
// second engine at the lowest rating plays the same moves.
TEST(FuerzaLimitada, MenorEloJuegaPeor) {
  EngineProcess sf("", {}, kStockfish);
  std::map<int, std::vector<std::string>> jugadas;
  for (int elo : {ELO_MINIMO, ELO_MINIMO, ELO_MAXIMO}) {
    EngineProcess motor;
    motor.Send("setoption name UCI_LimitStrength value true");
    motor.Send(Elo(elo));
    std::vector<std::string> elegidas;
    for (size_t i = 0; i < std::size(kIndices); i++) {
      motor.Send("position fen " + Posicion(i));
      motor.Send(elo == ELO_MAXIMO ? kReloj : "go depth 30");
      const std::vector<std::string> lineas = motor.ReadUntil("bestmove", 20000);
      ASSERT_FALSE(lineas.empty());
      elegidas.push_back(Tras(lineas.back(), "bestmove"));
    }
    if (jugadas.count(elo)) {
      EXPECT_EQ(jugadas[elo], elegidas) << "the same session chose other moves";
    }
    jugadas[elo] = elegidas;
  }
  double perdida[2] = {0, 0};
  int distintas = 0;
  for (size_t i = 0; i < std::size(kIndices); i++) {
    const std::string &debil = jugadas[ELO_MINIMO][i], &fuerte = jugadas[ELO_MAXIMO][i];
    if (debil == fuerte) continue;
    distintas++;
    const int a = PuntosStockfish(sf, Posicion(i), debil), b = PuntosStockfish(sf, Posicion(i), fuerte);
    perdida[0] += std::min(300, std::max(-300, b - a));
  }
  EXPECT_GE(distintas, 4);
  EXPECT_GT(perdida[0] / std::max(distintas, 1), 20.0)
      << "the low rating's moves are not worse on average";
}

// The choice among the lines: drawn with weights exp(-loss / T), so at the lowest rating
// each line comes up as often as its weight says and a line far below the best hardly ever;
// the best line comes up more often at a higher rating, and always at the highest.
TEST(FuerzaLimitada, EleccionPorPuntos) {
  const int puntos[4] = {40, 30, 0, -400};
  const uint64_t semilla = SemillaFuerza;
  auto frecuencias = [&](int elo) {
    EloLimitado = elo;
    std::vector<int> cuenta(4, 0);
    for (int k = 0; k < 20000; k++) cuenta[ElegirLineaFuerza(puntos, 4)]++;
    std::vector<double> f;
    for (int c : cuenta) f.push_back(c / 20000.0);
    return f;
  };
  const std::vector<double> baja = frecuencias(ELO_MINIMO);
  const double t = TemperaturaFuerza();
  ASSERT_GT(t, 0.0);
  double total = 0;
  for (int p : puntos) total += std::exp((p - puntos[0]) / t);
  for (int i = 0; i < 4; i++) {
    EXPECT_NEAR(baja[i], std::exp((puntos[i] - puntos[0]) / t) / total, 0.015) << "line " << i;
  }
  EXPECT_LT(baja[3], 0.005);
  const std::vector<double> media = frecuencias((ELO_MINIMO + ELO_MAXIMO) / 2);
  EXPECT_GT(media[0], baja[0] + 0.02);
  EXPECT_EQ(frecuencias(ELO_MAXIMO)[0], 1.0);
  EloLimitado = 0;
  EXPECT_EQ(ElegirLineaFuerza(puntos, 4), 0) << "full strength plays the best line";
  SemillaFuerza = semilla;
}

// The node budget grows with the rating, and none limits a search at full strength.
TEST(FuerzaLimitada, PresupuestoCreceConElElo) {
  uint64_t anterior = 0;
  for (int elo = ELO_MINIMO; elo <= ELO_MAXIMO; elo += 50) {
    EloLimitado = elo;
    const uint64_t p = PresupuestoFuerza();
    EXPECT_GT(p, anterior) << elo;
    EXPECT_EQ(FuerzaAgotada(p - 1), 0);
    EXPECT_EQ(FuerzaAgotada(p), 1);
    anterior = p;
  }
  EloLimitado = 0;
  EXPECT_EQ(PresupuestoFuerza(), 0u);
  EXPECT_EQ(FuerzaAgotada(UINT64_MAX), 0);
  EXPECT_EQ(LineasBusqueda(1), 1);
  EloLimitado = ELO_MINIMO;
  EXPECT_EQ(LineasBusqueda(1), LINEAS_FUERZA);
  EXPECT_EQ(LineasBusqueda(LINEAS_FUERZA + 3), LINEAS_FUERZA + 3);
  EloLimitado = 0;
}

}  // namespace
