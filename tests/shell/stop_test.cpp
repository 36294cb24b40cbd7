// The stop word: its reasons, the first reason staying, a thread on an earlier search
// stopped by a new number and unable to stop the new one, and a stop raised on another
// thread reaching the main thread's copy at its next check.
#include <gtest/gtest.h>

#include <thread>

#include "search/search.h"
#include "shell/control.h"

namespace {

TEST(Parada, TheFirstReasonRaisedStaysUntilTheNextSearch) {
  for (int motivo : {PARADA_ORDEN, PARADA_LIMITE, PARADA_ERROR, PARADA_FIN}) {
    LimpiarParada();
    EXPECT_EQ(TipoJuego.Detener, 0);
    EXPECT_EQ(ParadaLevantada(), 0);
    EXPECT_EQ(MotivoParada(), PARADA_NINGUNA);
    LevantarParada(motivo);
    EXPECT_EQ(TipoJuego.Detener, 1);
    EXPECT_EQ(ParadaLevantada(), 1);
    EXPECT_EQ(MotivoParada(), motivo);
    // A later reason stops the raiser again but leaves the first one recorded.
    TipoJuego.Detener = 0;
    LevantarParada(motivo == PARADA_ORDEN ? PARADA_FIN : PARADA_ORDEN);
    EXPECT_EQ(TipoJuego.Detener, 1);
    EXPECT_EQ(MotivoParada(), motivo);
  }
  LimpiarParada();
  EXPECT_EQ(TipoJuego.Detener, 0);
  EXPECT_EQ(MotivoParada(), PARADA_NINGUNA);
}

// A helper keeps the number of the search it was given (its copy of TipoJuego); the main
// thread's next search stops it, and nothing it raises afterwards reaches that search.
TEST(Parada, AThreadOnAnEarlierSearchIsStoppedAndCannotStopTheNextOne) {
  LimpiarParada();
  const uint32_t anterior = TipoJuego.Busqueda;
  int antes = -1, despues = -1, motivo = -1;
  std::thread hilo([&] {
    TipoJuego.Busqueda = anterior;
    antes = ParadaLevantada();
  });
  hilo.join();
  EXPECT_EQ(antes, 0);
  LimpiarParada();
  EXPECT_NE(TipoJuego.Busqueda, anterior);
  std::thread viejo([&] {
    TipoJuego.Busqueda = anterior;
    despues = ParadaLevantada();
    motivo = MotivoParada();
    LevantarParada(PARADA_ERROR);
  });
  viejo.join();
  EXPECT_EQ(despues, 1);
  EXPECT_EQ(motivo, PARADA_FIN);
  EXPECT_EQ(ParadaLevantada(), 0);
  EXPECT_EQ(MotivoParada(), PARADA_NINGUNA);
}

// An internal error on a helper of the running search stops the main thread at its next
// 1024-node check, not before.
TEST(Parada, AHelpersErrorReachesTheMainThreadAtItsNextCheck) {
  LimpiarParada();
  TipoJuego.ModoTiempo = 0;
  TipoJuego.Profundidad = 1;
  TipoJuego.ProfundidadMaxima = 32;
  LimiteNodos = 0;
  EntradaPausada = 1;
  const uint32_t busqueda = TipoJuego.Busqueda;
  std::thread ayudante([&] {
    TipoJuego.Busqueda = busqueda;
    LevantarParada(PARADA_ERROR);
  });
  ayudante.join();
  TipoJuego.Nodos = 1023;
  ComprobarTiempo();
  EXPECT_EQ(TipoJuego.Detener, 0);
  TipoJuego.Nodos = 1024;
  ComprobarTiempo();
  EXPECT_EQ(TipoJuego.Detener, 1);
  EXPECT_EQ(MotivoParada(), PARADA_ERROR);
  EntradaPausada = 0;
  LimpiarParada();
}

}  // namespace
