// The evaluation cache: a hit returns the score and leaves exactly the state the full
// evaluation left; a position that differs in any man, the side to move or the phase misses.
#include <cstring>
#include <random>

#include "setup.h"
#include "support/random_positions.h"

namespace {

// Everything one evaluation leaves behind.
struct Estado {
  int valor, fase;
  TipoBando bandos[2];
  int proteccion[2];
  uint64_t peones[2], reyes[2], ocupadas;
};

Estado Tomar(int valor) {
  return {valor, TableroGlobal.Fase, {Negras, Blancas}, {ProteccionRey[0], ProteccionRey[1]},
          {MapaPeones[0], MapaPeones[1]}, {MapaReyes[0], MapaReyes[1]}, MapaOcupadas};
}

bool Igual(const Estado &a, const Estado &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Overwrites the working fields and the scan's maps, keeping the board and its counts.
void Ensuciar() {
  for (TipoBando *b : {&Blancas, &Negras}) {
    const TipoBando copia = *b;
    std::memset(b, 0x5a, sizeof *b);
    std::memcpy(b->Cuenta, copia.Cuenta, sizeof b->Cuenta);
  }
  ProteccionRey[0] = ProteccionRey[1] = 777;
  MapaPeones[0] = MapaPeones[1] = MapaReyes[0] = MapaReyes[1] = MapaOcupadas = 0x5a5a;
}

// Along random games: the full evaluation's state, then a hit from overwritten fields
// gives that state again, through ProbarEvaluacion and through Evaluar.
TEST(CacheEvaluacion, AHitLeavesWhatTheFullEvaluationLeft) {
  CargarEvaluacion();
  std::mt19937 rng(4096);
  int aciertos = 0;
  RecorrerPartidasAzar(rng, 2, 80, [&](int) {
    VaciarCacheEvaluacion();
    const int v = Evaluar();
    const Estado completo = Tomar(v);
    if (v == 0 && EvaluarTablas()) return;  // the material draw is never cached
    Ensuciar();
    int guardado = 0;
    ASSERT_EQ(ProbarEvaluacion(&guardado), 1);
    ASSERT_TRUE(Igual(Tomar(guardado), completo));
    Ensuciar();
    ASSERT_TRUE(Igual(Tomar(Evaluar()), completo));
    aciertos++;
  });
  EXPECT_GT(aciertos, 5000);
}

// A position like the cached one in all but one respect is not taken from its slot.
TEST(CacheEvaluacion, AnyDifferenceMisses) {
  const char *fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 1";
  struct Caso {
    const char *nombre;
    void (*cambiar)();
  };
  const Caso casos[] = {
      {"side to move", [] { TableroGlobal.Turno ^= 1; }},
      {"phase", [] { TableroGlobal.Fase -= 1; }},
      {"a man moves", [] {  // the h2 pawn to h3
         TableroGlobal.Mapas[PeonBlanco] ^= BitCasilla(Casilla("h2")) | BitCasilla(Casilla("h3"));
       }},
      {"a man changes colour", [] {  // the a7 pawn turns white
         TableroGlobal.Mapas[PeonNegro] ^= BitCasilla(Casilla("a7"));
         TableroGlobal.Mapas[PeonBlanco] ^= BitCasilla(Casilla("a7"));
       }},
      {"a man changes kind", [] {  // the f3 knight becomes a bishop
         TableroGlobal.Mapas[CaballoBlanco] ^= BitCasilla(Casilla("f3"));
         TableroGlobal.Mapas[AlfilBlanco] ^= BitCasilla(Casilla("f3"));
       }},
  };
  for (const Caso &c : casos) {
    Colocar(fen);
    Evaluar();
    int v = 0;
    ASSERT_EQ(ProbarEvaluacion(&v), 1) << c.nombre;
    c.cambiar();
    EXPECT_EQ(ProbarEvaluacion(&v), 0) << c.nombre;
  }
}

}  // namespace
