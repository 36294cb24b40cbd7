// Static exchange evaluation on set positions: values of whole capture sequences, the
// made-move form, and the board left untouched.
#include <gtest/gtest.h>

#include <cstring>

#include "core_position.h"

namespace {

struct CasoSee {
  const char *nombre;
  const char *fen;
  const char *movimiento;
  int valor;
};

const CasoSee kCasos[] = {
    {"RookTakesPawnDefendedByPawn", "4k3/8/4p3/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", 100 - 500},
    {"PawnTakesKnightDefendedByPawn", "4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 325 - 100},
    {"QueenTakesPawnDefendedByKnightRookBehind", "4k3/8/2n5/4p3/8/8/4Q3/4R1K1 w - - 0 1", "e2e5",
     100 - 1000 + 325},
    // Nobody may stop: PxN RxP QxR RxQ although black would rather stop after RxP.
    {"NoSideMayStop", "3r2k1/3r4/8/3n4/4P3/8/8/3Q2K1 w - - 0 1", "e4d5", 325 - 100 + 500 - 1000},
    {"BishopTakesKnightDefendedByQueenPawnBehind", "3qk3/8/8/3n4/4P3/1B6/8/4K3 w - - 0 1", "b3d5",
     325 - 325 + 1000},
    // The knight on f6 is pinned to its king by the bishop: the queen recaptures instead.
    {"PinnedRecapturerSkipped", "3k4/8/5n2/q2p4/7B/8/3R4/3R2K1 w - - 0 1", "d2d5", 100 - 500 + 1000},
    // Two black bishops (then rooks) take on d5 from different rays, and a white queen
    // stands behind the one met second: the one met first (e4; h5) recaptures and the
    // queen stays blocked. The other order gives NxN BxN QxB BxQ.
    {"BishopOfTheFirstRayRecaptures", "7k/1Q6/2b5/3n4/4bN2/8/8/K7 w - - 0 1", "f4d5", 325 - 325},
    {"RookOfTheFirstRayRecaptures", "3Q4/3r4/k7/3n3r/8/1B6/8/K7 w - - 0 1", "b3d5", 325 - 325},
    // The pinned knight may not recapture although black is not in check, so the queen
    // takes and the pawn wins it: RxP QxR PxQ.
    {"PinnedKnightLeavesTheQueenToRecapture", "8/4k3/5n2/q2p4/4P2B/8/8/3R2K1 w - - 0 1", "d1d5",
     100 - 500 + 1000},
    // The rook above d5 (ray -8) comes before the one below it (ray 8), behind which the
    // white queen stays blocked. The other order gives BxN RxB QxR RxQ.
    {"RookFromAboveBeforeRookFromBelow", "k7/3r4/8/3n4/8/1B1r4/8/K2Q4 w - - 0 1", "b3d5", 325 - 325},
    // White pawns take from t + 7 (c4) before t + 9 (e4): exd5 would open the bishop on f3
    // before black's rook has taken: RxN PxR RxP PxR BxP, not RxN PxR BxP PxB RxP.
    {"PawnOrderKeepsTheBishopBehindBlocked", "3r3k/3r4/8/3N4/2P1P3/5b2/8/K7 b - - 0 1", "d7d5",
     325 - 500 + 100 - 500 + 100},
    // Bxd5 opens the e-file onto the black king: the pawn may not recapture.
    {"NoRecaptureInDiscoveredCheck", "4k3/8/2p5/3p4/4B3/8/8/4R1K1 w - - 0 1", "e4d5", 100},
    // Qxf7 gives check from f7 itself: the knight takes the checker, the bishop retakes and
    // the king takes last. Were the knight held back, the king could not take at all.
    {"CheckingCapturerIsTaken", "3n2k1/5p2/8/8/8/1B6/5Q2/6K1 w - - 0 1", "f2f7", 100 - 1000 + 325 - 325},
    {"KingMayNotRecaptureOntoAttackedSquare", "4k3/5p2/8/8/2B5/8/8/4KQ2 w - - 0 1", "f1f7", 100},
    {"KingRecapturesUndefendedSquare", "4k3/5p2/8/8/8/8/8/4KQ2 w - - 0 1", "f1f7", 100 - 1000},
    // cxd8 promotes to a queen, so the rook from h8 then takes 1000, not 100.
    {"RecapturePromotesToQueen", "3r3r/2P2n2/k7/8/8/8/8/3R2K1 w - - 0 1", "d1d8",
     500 - 500 + 325 - 1000},
    // h8 + 1 is a7: neither the rook nor the king there attacks h8 across the edge.
    {"NoRookAttackAcrossEdge", "7n/r7/8/2k5/8/8/8/4K2R w - - 0 1", "h1h8", 325},
    {"NoKingAttackAcrossEdge", "7n/k7/8/8/8/8/8/4K2R w - - 0 1", "h1h8", 325},
    {"BlackCapturesToo", "4k3/3r4/8/3P4/2P5/8/8/4K3 b - - 0 1", "d7d5", 100 - 500},
    {"EnPassantIsOne", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 1},
    {"QuietMoveIsZero", "4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1", "d1d4", 0},
};

class SeeCaso : public ::testing::TestWithParam<CasoSee> {};

TEST_P(SeeCaso, ValueAndBoardRestored) {
  const CasoSee &c = GetParam();
  PonerPosicion(c.fen);
  const int32_t m = PalabraDe(c.movimiento);
  int antes[64];
  std::memcpy(antes, TableroGlobal.Casillas, sizeof antes);
  const int reyB = TableroGlobal.CasillaReyBlanco, reyN = TableroGlobal.CasillaReyNegro;

  EXPECT_EQ(See(m, TableroGlobal.Turno), c.valor);
  EXPECT_EQ(std::memcmp(antes, TableroGlobal.Casillas, sizeof antes), 0);
  EXPECT_EQ(TableroGlobal.CasillaReyBlanco, reyB);
  EXPECT_EQ(TableroGlobal.CasillaReyNegro, reyN);
}

// The quiescence search calls See with the move made and the opponent to move.
TEST_P(SeeCaso, SameValueAfterTheMoveIsMade) {
  const CasoSee &c = GetParam();
  PonerPosicion(c.fen);
  const int32_t m = PalabraDe(c.movimiento);
  ASSERT_EQ(HacerMovimiento(m, 1), 1);
  int despues[64];
  std::memcpy(despues, TableroGlobal.Casillas, sizeof despues);
  EXPECT_EQ(See(m, TableroGlobal.Turno), c.valor);
  EXPECT_EQ(std::memcmp(despues, TableroGlobal.Casillas, sizeof despues), 0);
  DeshacerMovimiento();
}

INSTANTIATE_TEST_SUITE_P(Casos, SeeCaso, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoSee> &i) { return std::string(i.param.nombre); });

// A capture that leaves the own king attacked is given 1 and changes nothing.
TEST(SeeIlegal, PinnedCapturerGivesOne) {
  PonerPosicion("4r1k1/8/8/3p4/8/4N3/8/4K3 w - - 0 1");
  int antes[64];
  std::memcpy(antes, TableroGlobal.Casillas, sizeof antes);
  EXPECT_EQ(See(PalabraDe("e3d5"), 1), 1);
  EXPECT_EQ(std::memcmp(antes, TableroGlobal.Casillas, sizeof antes), 0);
  EXPECT_EQ(TableroGlobal.CasillaReyBlanco, CasillaDe("e1"));
}

}  // namespace
