// Helper threads of the search, in this process: helpers stop when the search ends and
// are all idle once EsperarAuxiliares returns, whatever the Threads changes before it; a
// search never waits for a helper that has not run; helpers skip depths in blocks.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core_position.h"

namespace {

// A fixed-depth search of the position with no clock and no input read, on hilos
// threads set just before it (so that new helpers start while the search starts).
// nuevaPartida 0 keeps the table, as between the moves of a game.
void BuscarProfundidad(const std::string &fen, int profundidad, int hilos, int nuevaPartida = 1) {
  PonerPosicion(fen);
  if (nuevaPartida) A_Inicio(1);
  TipoJuego.ModoTiempo = 0;
  TipoJuego.Infinito = 0;
  TipoJuego.Mate = 0;
  TipoJuego.ProfundidadMaxima = profundidad + 1;
  NumeroMovimientosRaiz = 0;
  EntradaPausada = 1;
  testing::internal::CaptureStdout();
  CrearHilos(hilos);
  Buscar(ObtenerTiempo());
  const std::string salida = testing::internal::GetCapturedStdout();
  EntradaPausada = 0;
  EXPECT_NE(salida.find("bestmove "), std::string::npos) << salida;
}

// Helpers made after earlier searches wait for the next one, and once EsperarAuxiliares
// returns none searches: the table and the options are then the main thread's alone.
TEST(HilosBusqueda, EveryHelperStopsOnceTheSearchHasEnded) {
  CrearTransposicion(2);
  const char *fen = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9";
  for (int ronda = 0; ronda < 12; ronda++) {
    BuscarProfundidad(fen, 7, 3);
    CrearHilos(1);
    CrearHilos(4);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(AuxiliaresBuscando(), 0) << "round " << ronda << ": new helpers took a search";
    BuscarProfundidad(fen, 8, 2 + ronda % 3);
    EXPECT_GT(NodosUltimaBusqueda, 0u);
    EXPECT_EQ(NodosAuxiliares(), 0u) << "round " << ronda << ": counted after the search";
    EsperarAuxiliares();
    EXPECT_EQ(AuxiliaresBuscando(), 0) << "round " << ronda;
  }
  CrearHilos(1);
  EXPECT_EQ(NumeroHilos(), 1);
}

// A helper that the system does not run (here: asleep for three seconds in its search)
// holds up neither the end of the search nor the next searches, which go on without it;
// only EsperarAuxiliares waits for it.
TEST(HilosBusqueda, NoSearchWaitsForAHelperThatDoesNotRun) {
  CrearTransposicion(2);
  const char *fen = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9";
  CrearHilos(3);
  HilosSimularDemora = 3000;
  // A helper may have to wait for a CPU before it takes the search and falls asleep in it.
  const auto tope = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (HilosSimularDemora.load() != 0 && std::chrono::steady_clock::now() < tope) {
    BuscarProfundidad(fen, 6, 3, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(HilosSimularDemora.load(), 0) << "no helper took a search";
  const auto inicio = std::chrono::steady_clock::now();
  auto ms = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
  };
  EXPECT_GT(AuxiliaresBuscando(), 0);
  for (int i = 0; i < 3; i++) BuscarProfundidad(fen, 6, 3, 0);
  EXPECT_LT(ms(), 1500) << "a search waited for the sleeping helper";
  EsperarAuxiliares();
  EXPECT_GE(ms(), 2500) << "EsperarAuxiliares returned while a helper still searched";
  EXPECT_EQ(AuxiliaresBuscando(), 0);
  CrearHilos(1);
}

// Every helper given a search searches it: its own node count grows. A helper the system
// has not run by the end of a short search is taken back, so the searches are repeated
// until each helper has been seen searching, within a bound that only a helper that never
// searches reaches.
TEST(HilosBusqueda, EveryHelperSearchesTheRootItIsGiven) {
  CrearTransposicion(2);
  const char *fen = "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN1Q3/PPP2PPP/R4RK1 w - - 0 13";
  CrearHilos(3);
  bool busco[3] = {true, false, false};
  const auto tope = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int ronda = 0; ronda < 40 && !(busco[1] && busco[2]) && std::chrono::steady_clock::now() < tope; ronda++) {
    BuscarProfundidad(fen, 10, 3);
    EsperarAuxiliares();
    for (int i = 1; i < 3; i++) busco[i] = busco[i] || NodosAuxiliar(i) > 0;
  }
  for (int i = 1; i < 3; i++) EXPECT_TRUE(busco[i]) << "helper " << i << " never searched";
  EXPECT_EQ(NodosAuxiliar(3), 0u) << "there is no helper 3";
  CrearHilos(1);
}

// A system that refuses a thread leaves the helpers already started: the count says so,
// searches run on them, and a later count starts afresh.
TEST(HilosBusqueda, RefusedThreadLeavesTheOnesStarted) {
  CrearTransposicion(2);
  const char *fen = "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN1Q3/PPP2PPP/R4RK1 w - - 0 13";
  HilosSimularFallo = 3;
  CrearHilos(8);
  EXPECT_EQ(NumeroHilos(), 3);
  BuscarProfundidad(fen, 7, 8);
  EXPECT_EQ(NumeroHilos(), 3);
  EsperarAuxiliares();
  EXPECT_EQ(AuxiliaresBuscando(), 0);
  HilosSimularFallo = 0;
  CrearHilos(5);
  EXPECT_EQ(NumeroHilos(), 5);
  BuscarProfundidad(fen, 7, 1);
  EXPECT_EQ(NumeroHilos(), 1);
}

// Helpers 1 and 2 search complementary depths, and every helper searches some depths and
// skips others in every eight: none stays idle, none repeats the main thread's work.
TEST(HilosBusqueda, HelpersSpreadOverTheDepths) {
  for (int d = 1; d < 64; d++) EXPECT_NE(SaltarProfundidad(1, d), SaltarProfundidad(2, d)) << d;
  for (int h = 1; h < MAX_HILOS; h++)
    for (int d = 1; d + 8 < 64; d++) {
      int buscadas = 0;
      for (int k = d; k < d + 8; k++) buscadas += !SaltarProfundidad(h, k);
      ASSERT_TRUE(buscadas > 0 && buscadas < 8) << "helper " << h << " from depth " << d;
    }
}

}  // namespace
