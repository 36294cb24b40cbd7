// The plainly written evaluation against Evaluar and every working field it leaves, along
// random games and over random placements.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "eval/eval.h"
#include "support/random_positions.h"
#include "eval/reference_eval.h"
#include "eval/setup.h"

namespace {

using plana::EvaluacionPlana;
using plana::Lado;
using plana::Resultado;

// Every difference between the engine's evaluation and the plain one, as text.
std::string Diferencias(int valor, const Resultado &r) {
  std::ostringstream os;
  if (valor != r.valor) os << " valor " << valor << " != " << r.valor;
  if (TableroGlobal.Fase != r.fase) os << " Fase " << TableroGlobal.Fase << " != " << r.fase;
  if (r.tablas) return os.str();  // no term ran: the working fields are not the call's
  for (int c = 0; c < 2; c++) {
    const TipoBando &b = c ? Blancas : Negras;
    const Lado &l = r.lado[c];
    const char *n = c ? " white " : " black ";
    for (int k = 0; k < 5; k++)
      if (b.Cuenta[k] != l.cuenta[k]) os << n << "count " << k << " " << b.Cuenta[k] << " != " << l.cuenta[k];
    if (!(b.Puntos == l.puntos)) os << n << "Puntos " << b.Puntos << " != " << l.puntos;
    for (int f = 0; f < 8; f++)
      if (b.PeonesColumna[f] != l.peonesColumna[f]) os << n << "PeonesColumna[" << f << "]";
    if (b.PeonesFlancoDama != l.flancoDama || b.PeonesFlancoRey != l.flancoRey) os << n << "flank counts";
    if (b.AtaquesRey != l.ataquesRey) os << n << "AtaquesRey " << b.AtaquesRey << " != " << l.ataquesRey;
    if (b.AtacantesRey != l.atacantesRey) os << n << "AtacantesRey " << b.AtacantesRey << " != " << l.atacantesRey;
    if (!(b.PesoAtaqueRey == l.pesoAtaqueRey)) os << n << "PesoAtaqueRey";
    if (b.JaqueCaballo != l.jaqueCaballo || b.JaqueAlfil != l.jaqueAlfil || b.JaqueTorre != l.jaqueTorre ||
        b.JaqueDama != l.jaqueDama)
      os << n << "check flags";
  }
  return os.str();
}

std::string FenActual() {
  std::string fen;
  for (int s = 0; s < 64; s++) fen += ".PNBRQK.pnbrqk"[TableroGlobal.Casillas[s] & 15];
  return fen + (TableroGlobal.Turno ? " w" : " b");
}

// Along random games from the perft and bench positions, standard and Chess960.
TEST(EvaluarReferencia, SameScoreAndFieldsAlongRandomGames) {
  CargarEvaluacion();
  std::mt19937 rng(20261218);
  EvaluacionPlana ref;
  int posiciones = 0, fallos = 0;
  RecorrerPartidasAzar(rng, 12, 160, [&](int) {
    const Resultado r = ref.Evaluar();
    const int v = Evaluar();
    const std::string d = Diferencias(v, r);
    posiciones++;
    if (!d.empty() && fallos++ < 5) ADD_FAILURE() << FenActual() << ":" << d;
  });
  EXPECT_EQ(fallos, 0) << "of " << posiciones << " positions";
  EXPECT_GT(posiciones, 50000);
}

// Random placements: many rooks, several queens, bare kings, pawns anywhere between.
TEST(EvaluarReferencia, SameScoreAndFieldsOverRandomPlacements) {
  CargarEvaluacion();
  std::mt19937 rng(1812);
  EvaluacionPlana ref;
  int fallos = 0, tablas = 0, muchasTorres = 0;
  for (int i = 0; i < 40000; i++) {
    const std::string fen = ColocacionAzar(rng);
    const Resultado r = ref.Evaluar();
    const int v = Evaluar();
    const std::string d = Diferencias(v, r);
    tablas += r.tablas;
    muchasTorres += r.lado[1].numeroTorres > 2 || r.lado[0].numeroTorres > 2;
    if (!d.empty() && fallos++ < 5) ADD_FAILURE() << fen << ":" << d;
  }
  EXPECT_EQ(fallos, 0);
  EXPECT_GT(tablas, 100);        // the material rule was reached
  EXPECT_GT(muchasTorres, 1000); // and rook-heavy boards
}

}  // namespace
