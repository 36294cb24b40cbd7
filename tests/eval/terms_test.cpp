// The evaluation terms one by one on small positions: table entries, pawn structure,
// mobility and rook placement, king-zone records, king shelter, storm and danger.
#include "reference_eval.h"
#include "setup.h"

namespace {

TipoBando &Bando(int color) { return color ? Blancas : Negras; }

const char *kInicial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// --- Material and piece-square lookup, and the board scan's records.

TEST(TablasEvaluacion, EntriesForBothColoursReadTheSameRelativeSquare) {
  CargarEvaluacion();
  const Puntuacion peon = {62, 131};      // 79 - 17, 127 + 4
  EXPECT_EQ(Evaluacion[PeonBlanco + 5][Casilla("e2")], peon);
  EXPECT_EQ(Evaluacion[PeonNegro - 8][Casilla("e7")], peon);
  const Puntuacion caballo = {232, 229};  // 248 - 16, 275 - 46
  EXPECT_EQ(Evaluacion[CaballoBlanco + 5][Casilla("g1")], caballo);
  EXPECT_EQ(Evaluacion[CaballoNegro - 8][Casilla("g8")], caballo);
  // Files are not mirrored: white c3 and black c6 share relative rank 3, file c.
  const Puntuacion alfil = {253 - 3, 292 + 10};
  EXPECT_EQ(Evaluacion[AlfilBlanco + 5][Casilla("c3")], alfil);
  EXPECT_EQ(Evaluacion[AlfilNegro - 8][Casilla("c6")], alfil);
  // Kings carry no material: the entry is the table value (white g1 = relative rank 1, g).
  EXPECT_EQ(Evaluacion[ReyBlanco + 5][Casilla("g1")], (Puntuacion{17, -37}));
  EXPECT_EQ(Evaluacion[ReyNegro - 8][Casilla("b8")], (Puntuacion{45, -22}));
  EXPECT_EQ(Evaluacion[DamaBlanca + 5][Casilla("h7")], (Puntuacion{847 + 52, 939 + 36}));
  EXPECT_EQ(Evaluacion[TorreNegra - 8][Casilla("a1")], (Puntuacion{355 + 23, 526 + 17}));
  for (int f = 0; f < 8; f++) {
    EXPECT_EQ(PEON_PST[f], PuntosCero);
    EXPECT_EQ(PEON_PST[56 + f], PuntosCero);
  }
}

TEST(TablasEvaluacion, ScanOfInitialPositionRecountsAndListsRooks) {
  Colocar(kInicial);
  LimpiarPuntuacion(1);
  EvaluarPuntosPst();
  for (int color = 0; color < 2; color++) {
    TipoBando &b = Bando(color);
    EXPECT_EQ(b.Peones, 8);
    EXPECT_EQ(b.Caballos, 2);
    EXPECT_EQ(b.Alfiles, 2);
    EXPECT_EQ(b.Torres, 2);
    EXPECT_EQ(b.Damas, 1);
    for (int f = 0; f < 8; f++) EXPECT_EQ(b.PeonesColumna[f], 1);
    EXPECT_EQ(b.PeonesFlancoDama, 4);
    EXPECT_EQ(b.PeonesFlancoRey, 4);
  }
  // Symmetric position: both sides accumulate the same pair.
  EXPECT_EQ(Blancas.Puntos, Negras.Puntos);
}

// --- Pawn structure: what the engine's pawn code adds for the pawns of one colour, each
// pawn's share worked out by hand in the comment.

struct CasoPeon {
  const char *nombre;
  const char *fen;
  int color;
  Puntuacion esperado;
};
std::ostream &operator<<(std::ostream &os, const CasoPeon &c) { return os << c.nombre; }

class Peones : public ::testing::TestWithParam<CasoPeon> {};

// EvaluarPeonesMapas on the position's pawn maps alone, from cleared records: the colour's
// Puntos are then its pawn terms. (The plain term of each pawn is the oracle of the random
// comparisons in oracle_test.cpp.)
TEST_P(Peones, TermsOfTheColoursPawns) {
  const CasoPeon &c = GetParam();
  Colocar(c.fen);
  LimpiarPuntuacion(1);
  MapaPeones[1] = TableroGlobal.Mapas[PeonBlanco];
  MapaPeones[0] = TableroGlobal.Mapas[PeonNegro];
  Puntuacion material[2];
  EvaluarPeonesMapas(material);
  EXPECT_EQ(Bando(c.color).Puntos, c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Peones,
    ::testing::Values(
        // Passed (q = 3) and isolated.
        CasoPeon{"LoneE4", "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 1, {-30, 10}},
        // c2, rear of a doubled pair: doubled and isolated, not passed (-16, -52); c3, the
        // front: isolated and passed with q = 2 (-33, -4).
        CasoPeon{"DoubledC2C3", "4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1", 1, {-16 - 33, -52 - 4}},
        // d3 backward: the e4 neighbour has advanced, nothing defends d3, e5 stops passage
        // (-21, -14); e4 defended by d3 and blocked: nothing.
        CasoPeon{"BackwardD3DefendedE4", "4k3/8/8/4p3/4P3/3P4/8/4K3 w - - 0 1", 1, {-21, -14}},
        // Black pawn one step from promotion (q = 6): passed and isolated.
        CasoPeon{"BlackB2", "4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", 0, {58 - 5, 90 - 13}},
        // Passed test looks only ahead: an enemy pawn level with it does not count.
        CasoPeon{"EnemyLevel", "4k3/8/8/8/3pP3/8/8/4K3 w - - 0 1", 1, {-30, 10}},
        // Edge files look at one neighbour only: the h4 pawn is no neighbour of a2 (passed
        // q = 1 and isolated), nor the a2 pawn of h2 (the same on the h-file).
        CasoPeon{"AFile", "4k3/8/8/8/7p/8/P7/4K3 w - - 0 1", 1, {-1 + 4, -5 + 4}},
        CasoPeon{"AFileAndHFile", "4k3/8/8/8/8/8/P6P/4K3 w - - 0 1", 1, {-1 + 4 - 20 + 4, -5 + 4 - 6 + 4}},
        // Own, enemy, own on the e-file: the enemy pawn ends the walk, so e2 is not doubled,
        // only isolated (-22, -22); e4 is isolated and passed with q = 3, as LoneE4.
        CasoPeon{"OwnEnemyOwnNotDoubled", "4k3/8/8/8/4P3/4p3/4P3/4K3 w - - 0 1", 1, {-22 - 30, -22 + 10}},
        // Black backward pawn: d6 with the e5 neighbour advanced, white e4 ahead on e
        // (-21, -14); e5 defended by d6 and blocked: nothing.
        CasoPeon{"BlackBackwardD6", "4k3/8/3p4/4p3/4P3/8/8/4K3 b - - 0 1", 0, {-21, -14}}),
    [](const ::testing::TestParamInfo<CasoPeon> &i) { return std::string(i.param.nombre); });

TEST(PeonesInicial, NoPawnTermApplies) {
  Colocar(kInicial);
  plana::EvaluacionPlana plana;
  for (int s = 8; s < 16; s++) EXPECT_EQ(plana.TerminoPeon(s, 0).puntos, PuntosCero) << s;
  for (int s = 48; s < 56; s++) EXPECT_EQ(plana.TerminoPeon(s, 1).puntos, PuntosCero) << s;
  // The engine's scan agrees: its pawn terms add nothing to the material and squares.
  LimpiarPuntuacion(1);
  Puntuacion material[2];
  MapaPeones[1] = TableroGlobal.Mapas[PeonBlanco];
  MapaPeones[0] = TableroGlobal.Mapas[PeonNegro];
  EvaluarPeonesMapas(material);
  EXPECT_EQ(Blancas.Puntos, PuntosCero);
  EXPECT_EQ(Negras.Puntos, PuntosCero);
  EXPECT_EQ(Blancas.PeonesFlancoDama + Blancas.PeonesFlancoRey, 8);
}

// --- Mobility and rook placement: what one term adds after the scan.

enum Pieza { PIEZAS, TORRES };

struct CasoMovilidad {
  const char *nombre;
  const char *fen;
  Pieza pieza;  // PIEZAS: every knight, bishop and queen of the colour; TORRES: every rook
  int color;
  Puntuacion esperado;
};
std::ostream &operator<<(std::ostream &os, const CasoMovilidad &c) { return os << c.nombre; }

class Movilidad : public ::testing::TestWithParam<CasoMovilidad> {};

// The engine's own term, run once more after the scan: what it adds to the colour's Puntos.
// (The plain term of each piece is the oracle of the random comparisons in oracle_test.cpp.)
TEST_P(Movilidad, TermOfTheColoursPieces) {
  const CasoMovilidad &c = GetParam();
  Colocar(c.fen);
  LimpiarPuntuacion(1);
  EvaluarPuntosPst();
  const Puntuacion antes = Bando(c.color).Puntos;
  if (c.pieza == TORRES) {
    EvaluarTorre(c.color);
  } else {
    EvaluarPiezasMapa(c.color);
  }
  EXPECT_EQ(Menos(Bando(c.color).Puntos, antes), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Movilidad,
    ::testing::Values(
        // Initial position: knights 3 squares each (the wrapped jumps fail the colour test)
        // (16, 11), bishops 2 (-2, -19), queen 4, not e1 (-6, -28); rooks 2 each (a1 to h2
        // wraps) with no file bonus.
        CasoMovilidad{"PiecesWhite", kInicial, PIEZAS, 1, {2 * 16 - 2 * 2 - 6, 2 * 11 - 2 * 19 - 28}},
        CasoMovilidad{"PiecesBlack", kInicial, PIEZAS, 0, {2 * 16 - 2 * 2 - 6, 2 * 11 - 2 * 19 - 28}},
        CasoMovilidad{"RooksWhite", kInicial, TORRES, 1, {-10, -16}},
        CasoMovilidad{"RooksBlack", kInicial, TORRES, 0, {-10, -16}},
        // Rook on the seventh with the king on the eighth, open file: 14 squares.
        CasoMovilidad{"RookSeventhOpen", "7k/3R4/8/8/8/8/8/4K3 w - - 0 1", TORRES, 1,
                      {20 + 18 + 34, 37 + 0 + 8}},
        // King on the sixth: no seventh-rank bonus; the ray stops at the king (9 squares).
        CasoMovilidad{"RookSeventhKingSixth", "8/3R4/3k4/8/8/8/8/4K3 w - - 0 1", TORRES, 1,
                      {1 + 34, 42 + 8}},
        // Enemy pawn on the file: half-open; 10 squares.
        CasoMovilidad{"RookHalfOpen", "7k/3R4/8/3p4/8/8/8/4K3 w - - 0 1", TORRES, 1,
                      {4 + 18 + 10, 43 + 0 + 9}},
        // Black rook on its seventh (rank 2) with the white king on rank 1; own pawn on
        // the file: no file bonus. Squares: a2..c2, e2..h2, d1, d3..d7 (own pawn) = 13.
        CasoMovilidad{"BlackRookSecondRank", "4k3/3p4/8/8/8/8/3r4/6K1 b - - 0 1", TORRES,
                      0, {14 + 18, 47}},
        // Corner knight: two jumps, the rest wrap or leave the board.
        CasoMovilidad{"KnightH8", "7N/8/8/8/8/8/8/k3K3 w - - 0 1", PIEZAS, 1, {12, 4}},
        // Bishop on an empty board from a1: one diagonal of 7 squares, h8 side included.
        CasoMovilidad{"BishopA1", "7k/8/8/8/8/8/8/B3K3 w - - 0 1", PIEZAS, 1, {22, 33}},
        // Queen on an empty board from d4: 27 squares.
        CasoMovilidad{"QueenD4", "k7/8/8/8/3Q4/8/8/7K w - - 0 1", PIEZAS, 1, {34, 26}},
        // Knight, bishop and queen together, each its own count: the b2 knight 4 jumps
        // (a4, c4, d3, d1) (17, 16); the c3 bishop 6 (b4, a5, d2, e1 and the own knight and
        // queen) (17, 29); the d4 queen 25, its c3 diagonal ending on the bishop (41, -4).
        CasoMovilidad{"KnightBishopQueen", "k7/8/8/8/3Q4/2B5/1N6/7K w - - 0 1", PIEZAS, 1,
                      {17 + 17 + 41, 16 + 29 - 4}}),
    [](const ::testing::TestParamInfo<CasoMovilidad> &i) { return std::string(i.param.nombre); });

// --- King-zone records left in the black side record by the white pieces.

struct CasoZona {
  const char *nombre;
  const char *fen;
  int ataques, atacantes;
  Puntuacion peso;
  int jaqueCaballo, jaqueAlfil, jaqueTorre, jaqueDama;
};
std::ostream &operator<<(std::ostream &os, const CasoZona &c) { return os << c.nombre; }

class ZonaRey : public ::testing::TestWithParam<CasoZona> {};

TEST_P(ZonaRey, RecordsOfTheAttackedKing) {
  const CasoZona &c = GetParam();
  Colocar(c.fen);
  LimpiarPuntuacion(1);
  EvaluarPuntosPst();
  EvaluarTorre(1);
  EvaluarTorre(0);
  EXPECT_EQ(Negras.AtaquesRey, c.ataques);
  EXPECT_EQ(Negras.AtacantesRey, c.atacantes);
  EXPECT_EQ(Negras.PesoAtaqueRey, c.peso);
  EXPECT_EQ(Negras.JaqueCaballo, c.jaqueCaballo);
  EXPECT_EQ(Negras.JaqueAlfil, c.jaqueAlfil);
  EXPECT_EQ(Negras.JaqueTorre, c.jaqueTorre);
  EXPECT_EQ(Negras.JaqueDama, c.jaqueDama);
  // Nothing black attacks the white king here.
  EXPECT_EQ(Blancas.AtaquesRey, 0);
  EXPECT_EQ(Blancas.AtacantesRey, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ZonaRey,
    ::testing::Values(
        // Knight e5 reaches f7 in the zone of g8.
        CasoZona{"KnightE5", "6k1/8/8/4N3/8/8/8/4K3 w - - 0 1", 1, 1, {48, 41}, 0, 0, 0, 0},
        // Knight f6 reaches g8 itself and h7: counted once as an attacker.
        CasoZona{"KnightF6", "6k1/8/5N2/8/8/8/8/4K3 w - - 0 1", 2, 1, {48, 41}, 1, 0, 0, 0},
        // Bishop f7 touches the king square only: a check, no attacker.
        CasoZona{"BishopF7", "6k1/5B2/8/8/8/8/8/4K3 w - - 0 1", 1, 0, {0, 0}, 0, 1, 0, 0},
        // Rook e7 along the seventh: f7, g7, h7 in the zone; no check.
        CasoZona{"RookE7", "6k1/4R3/8/8/8/8/8/4K3 w - - 0 1", 3, 1, {36, 8}, 0, 0, 0, 0},
        // Queen g5 up the g-file: g6 (distance 2), g7 (zone), g8 (king): check and attacker;
        // its diagonals reach h6 and f6 (distance 2), so 2 attacks.
        CasoZona{"QueenG5", "6k1/8/8/6Q1/8/8/8/4K3 w - - 0 1", 2, 1, {30, 6}, 0, 0, 0, 1},
        // Two knights checking: the check is a flag, the attackers count two.
        CasoZona{"TwoKnightsCheck", "6k1/8/5N1N/8/8/8/8/4K3 w - - 0 1", 4, 2, {96, 82}, 1, 0, 0,
                 0}),
    [](const ::testing::TestParamInfo<CasoZona> &i) { return std::string(i.param.nombre); });

// --- King safety.

TEST(SeguridadRey, InitialPositionAddsNothing) {
  Colocar(kInicial);
  LimpiarPuntuacion(1);
  EvaluarPuntosPst();
  EvaluarTorre(1);
  EvaluarTorre(0);
  const Puntuacion blancas = Blancas.Puntos, negras = Negras.Puntos;
  EvaluarSeguridadRey(1);
  EvaluarSeguridadRey(0);
  EXPECT_EQ(Blancas.Puntos, blancas);
  EXPECT_EQ(Negras.Puntos, negras);
  for (int f = 0; f < 8; f++) {
    EXPECT_EQ(ProteccionPeonesReyShelter(f, 1), 1);
    EXPECT_EQ(ProteccionPeonesReyStorm(f, 1), 6);
    EXPECT_EQ(ProteccionPeonesReyShelter(f, 0), 1);
    EXPECT_EQ(ProteccionPeonesReyStorm(f, 0), 6);
  }
}

// The shelter step truncates the running middle-game total toward zero.
struct CasoAbrigo {
  const char *nombre;
  const char *fen;
  int color;
  Puntuacion antes, despues;
};
std::ostream &operator<<(std::ostream &os, const CasoAbrigo &c) { return os << c.nombre; }

class Abrigo : public ::testing::TestWithParam<CasoAbrigo> {};

TEST_P(Abrigo, PawnSumOnTheKingFiles) {
  const CasoAbrigo &c = GetParam();
  Colocar(c.fen);
  LimpiarPuntuacion(1);
  EvaluarPuntosPst();
  Bando(c.color).Puntos = c.antes;
  EvaluarSeguridadRey(c.color);
  EXPECT_EQ(Bando(c.color).Puntos, c.despues);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Abrigo,
    ::testing::Values(
        // g4 storm pawn (index 3): acc = -2; 100 -> 98 (98.4), -100 -> -101 (-101.6).
        CasoAbrigo{"StormPositive", "4k3/8/8/8/6p1/8/5PPP/6K1 w - - 0 1", 1, {100, 7}, {98, 5}},
        CasoAbrigo{"StormNegative", "4k3/8/8/8/6p1/8/5PPP/6K1 w - - 0 1", 1, {-100, 0},
                   {-101, -2}},
        // No own g-pawn, enemy g5 (index 4): -2 half-open, -1 storm; -12 / 5 = -2.
        CasoAbrigo{"HalfOpenG", "4k3/8/8/6p1/8/8/5P1P/6K1 w - - 0 1", 1, {0, 0}, {-2, -3}},
        // King on the h-file examines f, g, h: the storm pawn on f4 counts (index 3).
        CasoAbrigo{"EdgeFiles", "4k3/8/8/8/5p2/8/5PPP/7K w - - 0 1", 1, {0, 0}, {-1, -2}},
        // Two storm pawns on g: the nearer (g3, index 2, -3) counts, not g5 (index 4).
        CasoAbrigo{"NearestOfTwoStormPawns", "4k3/8/8/6p1/8/6p1/5PPP/6K1 w - - 0 1", 1, {0, 0}, {-2, -3}},
        // Black king g8, white pawn g5 (index 3 from black's side), f7 g7 h7 shelter.
        CasoAbrigo{"BlackKing", "6k1/5ppp/8/6P1/8/8/8/4K3 b - - 0 1", 0, {50, 0}, {48, -2}}),
    [](const ::testing::TestParamInfo<CasoAbrigo> &i) { return std::string(i.param.nombre); });

// Two pawns of one side on the king's file: shelter and storm give the one nearer the
// king's back rank, for either king.
TEST(SeguridadRey, NearestOfTwoPawnsOnTheFile) {
  const struct {
    const char *fen;
    int color, abrigo, tormenta;
  } casos[] = {
      {"4k3/8/6p1/6p1/6P1/8/5PPP/6K1 w - - 0 1", 1, 1, 4},   // own g2, g4; enemy g5, g6
      {"6k1/5ppp/8/6p1/6P1/6P1/8/4K3 b - - 0 1", 0, 1, 4},   // own g7, g5; enemy g4, g3
  };
  for (const auto &c : casos) {
    Colocar(c.fen);
    LimpiarPuntuacion(1);
    EvaluarPuntosPst();
    EXPECT_EQ(ProteccionPeonesReyShelter(6, c.color), c.abrigo) << c.fen;
    EXPECT_EQ(ProteccionPeonesReyStorm(6, c.color), c.tormenta) << c.fen;
  }
}

// Danger from the attack records: the fields are set by hand on a pawnless board with the
// given queens, then EvaluarSeguridadRey runs for the black king.
struct CasoPeligro {
  const char *nombre;
  const char *fen;
  int atacantes, ataques;
  Puntuacion peso;
  int jaqueCaballo;
  Puntuacion cambio;  // change of the black Puntos
};
std::ostream &operator<<(std::ostream &os, const CasoPeligro &c) { return os << c.nombre; }

class Peligro : public ::testing::TestWithParam<CasoPeligro> {};

TEST_P(Peligro, AttackGateAndDanger) {
  const CasoPeligro &c = GetParam();
  Colocar(c.fen);
  LimpiarPuntuacion(1);
  EvaluarPuntosPst();
  Negras.Puntos = PuntosCero;
  Negras.AtacantesRey = c.atacantes;
  Negras.AtaquesRey = c.ataques;
  Negras.PesoAtaqueRey = c.peso;
  Negras.JaqueCaballo = c.jaqueCaballo;
  Negras.JaqueAlfil = Negras.JaqueTorre = Negras.JaqueDama = 0;
  EvaluarSeguridadRey(0);
  EXPECT_EQ(Negras.Puntos, c.cambio);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Peligro,
    ::testing::Values(
        // Queen and knight, three attacks, black without a queen: 213^2/720 = 63, 119/20 = 5.
        CasoPeligro{"QueenKnight", "6k1/8/8/8/8/8/8/Q3K3 w - - 0 1", 2, 3, {78, 47}, 0, {-63, -5}},
        // Knight and rook, no queens: danger -18 and -138, no penalty.
        CasoPeligro{"KnightRookNoQueens", "6k1/8/8/8/8/8/8/4K3 w - - 0 1", 2, 3, {84, 49}, 0,
                    {0, 0}},
        // One attacker with a knight check: black with its own queen passes the gate
        // (250^2/720 = 86, 201/20 = 10) ...
        CasoPeligro{"GateOwnQueen", "3q2k1/8/8/8/8/8/8/Q3K3 w - - 0 1", 1, 2, {48, 41}, 1,
                    {-86, -10}},
        // ... and without one it does not, whatever the check.
        CasoPeligro{"GateNoQueen", "6k1/8/8/8/8/8/8/Q3K3 w - - 0 1", 1, 2, {48, 41}, 1, {0, 0}},
        // Two own queens: no attacker needed; danger 45 alone: 45^2/720 = 2, 24/20 = 1.
        CasoPeligro{"TwoOwnQueens", "2qq2k1/8/8/8/8/8/8/Q3K3 w - - 0 1", 0, 1, {0, 0}, 0,
                    {-2, -1}}),
    [](const ::testing::TestParamInfo<CasoPeligro> &i) { return std::string(i.param.nombre); });

}  // namespace

namespace {

// The two danger sums on real boards, through the whole evaluation: the records come
// from the piece terms and the penalty lands in the king-safety group of black.
TEST(SeguridadRey, DangerFromRealAttackers) {
  TipoDesglose d[2];
  TipoResumen r;
  // Queen h1 (h7, h8) and knight e5 (f7): three zone attacks, no check, black has no
  // queen, white has one: 213^2 / 720 = 63 and 119 / 20 = 5.
  Colocar("6k1/8/8/4N3/8/8/8/4K2Q w - - 0 1");
  EvaluarDesglose(d, &r);
  EXPECT_EQ(Negras.AtaquesRey, 3);
  EXPECT_EQ(Negras.AtacantesRey, 2);
  EXPECT_EQ(Negras.PesoAtaqueRey, (Puntuacion{78, 47}));
  EXPECT_EQ(d[0].Rey, (Puntuacion{-63, -5}));
  EXPECT_EQ(d[1].Rey, PuntosCero);
  // Rook h1 instead of the queen, no queen on the board: the danger stays negative.
  Colocar("6k1/8/8/4N3/8/8/8/4K2R w - - 0 1");
  EvaluarDesglose(d, &r);
  EXPECT_EQ(Negras.AtaquesRey, 3);
  EXPECT_EQ(Negras.AtacantesRey, 2);
  EXPECT_EQ(Negras.PesoAtaqueRey, (Puntuacion{84, 49}));
  EXPECT_EQ(d[0].Rey, PuntosCero);
}

}  // namespace
