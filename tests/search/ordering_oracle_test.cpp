// Move ordering against a plainly written scoring and selection: the same scores, and the
// same move and score in every slot after every selection, along random games with random
// history, killer, refutation and hash-move states.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core_position.h"
#include "support/random_positions.h"

namespace {

// The scaled history value as the rule states it, products in 64 bits.
int ValorHistoricoPlano(int32_t m) {
  const int64_t h = Historico[Origen(m)][Destino(m)];
  if (h > 0) return Max_Historico == 0 ? 0 : static_cast<int>(h * 100 / Max_Historico) + 1;
  if (h < 0) return Min_Historico == 0 ? 0 : static_cast<int>(h * -100 / Min_Historico) - 1;
  return 0;
}

int TipoPlano(int codigo) { return codigo >= 8 && codigo <= 13 ? codigo - 7 : (codigo >= 1 && codigo <= 6 ? codigo : 0); }

// The refutation of the move that led here: none at plies 0 and 1, after a null move or
// a previous move without a piece.
int32_t RefutacionPlana() {
  const int ply = TableroGlobal.Ply;
  if (ply <= 1) return 0;
  const int32_t p = TableroGlobal.Deshacer[ply - 1].Jugada;
  const int t = p == 0 ? 0 : TipoPlano(Pieza(p));
  return t == 0 ? 0 : HistoricoRefutacion[t][Origen(p)][Destino(p)];
}

// The scores of the n moves and the end marker, tested in the order of the score table.
void OrdenarPlano(int n, int32_t hash, TipoMovimiento *lista) {
  const int ply = TableroGlobal.Ply;
  for (int i = 0; i < n; i++) {
    const int32_t m = lista[i].Jugada;
    const bool tranquila = Capturada(m) == Ninguna && Coronacion(m) == Ninguna && !(m & FlagAlPaso);
    int orden = 0;
    if (m == hash) {
      orden = 4000000;
    } else if (tranquila) {
      if (Historico_Killer_Mate[ply][0] == m || Historico_Killer_Mate[ply][1] == m) orden = 2000000 + ValorHistoricoPlano(m);
      else if (Historico_Killer[ply][0] == m || Historico_Killer[ply][1] == m) orden = 1000000 + ValorHistoricoPlano(m);
      else if (m == RefutacionPlana()) orden = 500000;
      else orden = ValorHistoricoPlano(m);
    } else {
      const int a = TipoPlano(Pieza(m)), c = TipoPlano(Capturada(m)), p = Coronacion(m);
      if (p != Ninguna) orden = (p == DamaBlanca || p == DamaNegra ? 3500000 : 3000000) + 63 * a;
      else if (m & FlagAlPaso) orden = 3000000 + 63 * a;
      else orden = 3000000 + 64 * c - a;
    }
    lista[i].Orden = orden;
  }
  lista[n].Orden = -4000000;
}

// The selection as the rule states it: a full scan for the first highest score, a swap,
// and the exchange test with negation and a new choice.
void SeleccionarPlano(int pos, int n, TipoMovimiento *lista) {
  for (;;) {
    int mejor = pos;
    for (int i = pos + 1; i < n; i++)
      if (lista[i].Orden > lista[mejor].Orden) mejor = i;
    std::swap(lista[pos], lista[mejor]);
    const int s = lista[pos].Orden;
    if (s >= 3000001 && s <= 3999999 && See(lista[pos].Jugada, TableroGlobal.Turno) < 0) {
      lista[pos].Orden = -s;
      continue;
    }
    return;
  }
}

// Random search tables for the position: counters from a few values so that scores tie,
// extremes at or beyond them, killers and refutations often among the legal moves.
void TablasAzar(std::mt19937 &rng, const std::vector<int32_t> &legales) {
  HistoricoIniciar();
  static const int valores[] = {0, 0, 0, 1, 7, 36, 100, -1, -9, -64, 400, 123456, -250000};
  int maximo = 0, minimo = 0;
  for (auto &fila : Historico)
    for (int &h : fila) {
      h = valores[rng() % (sizeof valores / sizeof valores[0])];
      if (h > maximo) maximo = h;
      if (h < minimo) minimo = h;
    }
  Max_Historico = maximo + static_cast<int>(rng() % 3);
  Min_Historico = minimo - static_cast<int>(rng() % 3);
  auto alguna = [&]() -> int32_t { return rng() % 4 == 0 ? 0 : legales[rng() % legales.size()]; };
  const int ply = TableroGlobal.Ply;
  Historico_Killer[ply][0] = alguna();
  Historico_Killer[ply][1] = alguna();
  Historico_Killer_Mate[ply][0] = rng() % 3 == 0 ? alguna() : 0;
  Historico_Killer_Mate[ply][1] = rng() % 5 == 0 ? alguna() : 0;
  const int32_t previa = TableroGlobal.Deshacer[ply - 1].Jugada;
  if (previa != 0 && TipoPlano(Pieza(previa)) != 0)
    HistoricoRefutacion[TipoPlano(Pieza(previa))][Origen(previa)][Destino(previa)] = alguna();
}

std::string Lista(const TipoMovimiento *lista, int n) {
  std::string s;
  for (int i = 0; i <= n; i++) s += " " + TextoCoordenadas(lista[i].Jugada) + ":" + std::to_string(lista[i].Orden);
  return s;
}

// Every score, then the whole list after every selection, full lists and capture lists.
TEST(OrdenOraculo, SameScoresAndSameListAfterEverySelection) {
  CargarEvaluacion();
  std::mt19937 rng(20261219);
  int listas = 0, negadas = 0, empates = 0;
  RecorrerPartidasAzar(rng, 3, 60, [&](int) {
    const std::vector<int32_t> legales = JugadasLegales();
    if (legales.empty()) return;
    // A ply of 2 or more: the refutation table takes part (the previous move is real).
    TableroGlobal.Ply = 2 + static_cast<int>(rng() % 40);
    TableroGlobal.Deshacer[TableroGlobal.Ply - 1].Jugada = rng() % 8 == 0 ? 0 : legales[rng() % legales.size()];
    TablasAzar(rng, legales);
    for (int modo = 1; modo <= 2; modo++) {
      TipoMovimiento lista[MAX_JUGADAS + 1], plana[MAX_JUGADAS + 1];
      const int n = GenerarMovimientos(modo, lista);
      lista[n] = {0, 0};
      for (int i = 0; i <= n; i++) plana[i] = lista[i];
      const int32_t hash = n > 0 && rng() % 2 ? lista[rng() % n].Jugada : 0;
      OrdenarMovimientosTodos(n, hash, lista);
      OrdenarPlano(n, hash, plana);
      for (int i = 0; i <= n; i++) {
        ASSERT_EQ(lista[i].Jugada, plana[i].Jugada) << "scoring moved slot " << i;
        ASSERT_EQ(lista[i].Orden, plana[i].Orden) << "score of slot " << i << ":" << Lista(plana, n);
      }
      for (int i = 1; i < n; i++) empates += plana[i].Orden == plana[0].Orden;
      // Select every move, or stop early as a cut-off does.
      const int hasta = rng() % 3 == 0 ? static_cast<int>(rng() % (n + 1)) : n;
      for (int pos = 0; pos < hasta; pos++) {
        OrdenaMovimiento(pos, n, lista);
        SeleccionarPlano(pos, n, plana);
        negadas += plana[pos].Orden < -3000000;
        for (int i = 0; i <= n; i++) {
          ASSERT_EQ(lista[i].Jugada, plana[i].Jugada)
              << "selection at " << pos << ", slot " << i << ":" << Lista(plana, n) << " engine:" << Lista(lista, n);
          ASSERT_EQ(lista[i].Orden, plana[i].Orden) << "selection at " << pos << ", slot " << i;
        }
      }
      listas++;
    }
    TableroGlobal.Ply = 0;
  });
  TableroGlobal.Ply = 0;
  HistoricoIniciar();
  EXPECT_GT(listas, 10000);
  EXPECT_GT(negadas, 1000);   // losing captures were negated and chosen again
  EXPECT_GT(empates, 10000);  // and equal scores had to keep their slot order
}

// Long lists: two positions with 218 moves and one with 39, every move selected, under many random
// tables (the selection's scan runs over many eight-slot groups and its last partial one).
TEST(OrdenOraculo, LongListsSelectedToTheEnd) {
  CargarEvaluacion();
  std::mt19937 rng(218);
  const char *posiciones[] = {
      "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
      "3Q4/1Q4Q1/4Q3/2Q4R/Q4Q2/3Q4/1Q4Rp/1K1BBNNk w - - 0 1",
      "r2qk2r/pb1nbppp/1pn1p3/2ppP3/3P4/2PB1N2/PP1N1PPP/R1BQK2R w KQkq - 0 1",
  };
  int listas = 0;
  for (const char *fen : posiciones) {
    PonerPosicion(fen);
    const std::vector<int32_t> legales = JugadasLegales();
    ASSERT_FALSE(legales.empty());
    for (int vuelta = 0; vuelta < 200; vuelta++) {
      TableroGlobal.Ply = 2 + vuelta % 40;
      TableroGlobal.Deshacer[TableroGlobal.Ply - 1].Jugada = 0;
      TablasAzar(rng, legales);
      TipoMovimiento lista[MAX_JUGADAS + 1], plana[MAX_JUGADAS + 1];
      const int n = GenerarMovimientos(1, lista);
      lista[n] = {0, 0};
      for (int i = 0; i <= n; i++) plana[i] = lista[i];
      const int32_t hash = vuelta % 2 ? lista[rng() % n].Jugada : 0;
      OrdenarMovimientosTodos(n, hash, lista);
      OrdenarPlano(n, hash, plana);
      for (int pos = 0; pos < n; pos++) {
        OrdenaMovimiento(pos, n, lista);
        SeleccionarPlano(pos, n, plana);
        ASSERT_EQ(lista[pos].Jugada, plana[pos].Jugada) << fen << ", selection at " << pos << " of " << n;
        ASSERT_EQ(lista[pos].Orden, plana[pos].Orden) << fen << ", selection at " << pos << " of " << n;
      }
      for (int i = 0; i <= n; i++) ASSERT_EQ(lista[i].Jugada, plana[i].Jugada) << fen << ", slot " << i;
      listas++;
    }
  }
  TableroGlobal.Ply = 0;
  HistoricoIniciar();
  EXPECT_EQ(listas, 600);
}

}  // namespace
