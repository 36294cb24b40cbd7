// Evaluation benchmark: evaluations per second of Evaluar over a fixed set of middle-game
// positions, and a checksum of the scores. Usage: orbenil-evalbench [rounds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eval/eval.h"

// Middle-game positions (phase 16 or more, ten or more pawns) from the test suites in
// the shared data folder: Arasan 2024, Win At Chess, ECM and STS; id after each line.
static const char *const kPosiciones[] = {
    "r1bq1r1k/p1pnbpp1/1p2p3/6p1/3PB3/5N2/PPPQ1PPP/2KR3R w - - 0 1",  // arasan2024.1
    "r1b2rk1/1p1nbppp/pq1p4/3B4/P2NP3/2N1p3/1PP3PP/R2Q1R1K w - - 0 1",  // arasan2024.2
    "r2r1k2/p3qpp1/1p1ppn1p/n5B1/P1PNbP2/2P3Q1/4B1PP/4RRK1 w - - 0 1",  // arasan2024.3
    "2rr3k/2qnbppp/p1n1p3/1p1pP3/3P1N2/1Q1BBP2/PP3P1P/1KR3R1 w - - 0 1",  // arasan2024.4
    "3q1r1k/1b3ppp/p1n5/1p1pPB2/2rP4/P6N/1P2Q1PP/R4RK1 w - - 0 1",  // arasan2024.5
    "r1b1k2r/1p1pppb1/p5pp/3P4/q2p1B2/3P1Q2/PPP2PPP/R3R1K1 w kq - 0 1",  // arasan2024.6
    "R4bk1/2Bbp2p/2p2pp1/1rPp4/3P4/4P2P/4BPPK/1q1Q4 w - - 0 1",  // arasan2024.7
    "r1r3k1/p3bppp/2bp3Q/q2pP1P1/1p1BP3/8/PPP1B2P/2KR2R1 w - - 0 1",  // arasan2024.8
    "r2q3r/1p1bbQ2/4p1Bk/3pP3/1n1P1P1p/pP6/Pn4PP/R1B1R1K1 w - - 0 1",  // arasan2024.10
    "1r2brk1/4n1p1/4p2p/p2pP1qP/2pP1NP1/P1Q1BK2/2P4R/6R1 b - - 0 1",  // arasan2024.11
    "5rk1/1pp3p1/3ppr1p/pP2p2n/4P2q/P2PQ2P/2P1NPP1/R4RK1 b - - 0 1",  // arasan2024.13
    "r4rk1/1b1n1pb1/3p2p1/1p1Pq1Bp/2p1P3/2P2RNP/1PBQ2P1/5R1K w - - 0 1",  // arasan2024.14
    "2kr2r1/ppq1bp1p/4pn2/2p1n1pb/4P1P1/2P2N1P/PPBNQP2/R1B1R1K1 b - - 0 1",  // arasan2024.15
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",  // WAC.001
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1",  // WAC.003
    "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1",  // WAC.004
    "rnbqkb1r/pppp1ppp/8/4P3/6n1/7P/PPPNPPP1/R1BQKBNR b KQkq - 0 1",  // WAC.007
    "r4q1k/p2bR1rp/2p2Q1N/5p2/5p2/2P5/PP3PPP/R5K1 w - - 0 1",  // WAC.008
    "3q1rk1/p4pp1/2pb3p/3p4/6Pr/1PNQ4/P1PB1PP1/4RRK1 b - - 0 1",  // WAC.009
    "2br2k1/2q3rn/p2NppQ1/2p1P3/Pp5R/4P3/1P3PPP/3R2K1 w - - 0 1",  // WAC.010
    "r1b1kb1r/3q1ppp/pBp1pn2/8/Np3P2/5B2/PPP3PP/R2Q1RK1 w kq - 0 1",  // WAC.011
    "4k1r1/2p3r1/1pR1p3/3pP2p/3P2qP/P4N2/1PQ4P/5R1K b - - 0 1",  // WAC.012
    "r2rb1k1/pp1q1p1p/2n1p1p1/2bp4/5P2/PP1BPR1Q/1BPN2PP/R5K1 w - - 0 1",  // WAC.014
    "r4rk1/ppp2ppp/2n5/2bqp3/8/P2PB3/1PP1NPPP/R2Q1RK1 w - - 0 1",  // WAC.016
    "1k5r/pppbn1pp/4q1r1/1P3p2/2NPp3/1QP5/P4PPP/R1B1R1K1 w - - 0 1",  // WAC.017
    "r1b2rk1/ppbn1ppp/4p3/1QP4q/3P4/N4N2/5PPP/R1B2RK1 w - - 0 1",  // WAC.019
    "2q1r1k1/1ppb4/r2p1Pp1/p4n1p/2P1n3/5NPP/PP3Q1K/2BRRB2 w - - 0 1",  // ECM.001
    "2r1b1k1/R4pp1/4pb1p/1pBr4/1Pq2P2/3N4/2PQ2PP/5RK1 b - - 0 1",  // ECM.004
    "3q4/pp3pkp/5npN/2bpr1B1/4r3/2P2Q2/PP3PPP/R4RK1 w - - 0 1",  // ECM.006
    "3rr1k1/pb3pp1/1p1q1b1p/1P2NQ2/3P4/P1NB4/3K1P1P/2R3R1 w - - 0 1",  // ECM.007
    "r1b1r1k1/p1p3pp/2p2n2/2bp4/5P2/3BBQPq/PPPK3P/R4N1R b - - 0 1",  // ECM.008
    "3r4/1b2k3/1pq1pp2/p3n1pr/2P5/5PPN/PP1N1QP1/R2R2K1 b - - 0 1",  // ECM.009
    "1r5r/3b1pk1/3p1np1/p1qPp3/p1N1PbP1/2P2PN1/1PB1Q1K1/R3R3 b - - 0 1",  // ECM.011
    "5rk1/7p/p1N5/3pNp2/2bPnqpQ/P7/1P3PPP/4R1K1 w - - 0 1",  // ECM.012
    "rnb2rk1/pp2np1p/2p2q1b/8/2BPPN2/2P2Q2/PP4PP/R1B2RK1 w - - 0 1",  // ECM.013
    "2k4r/1pp2ppp/p1p1bn2/4N3/1q1rP3/2N1Q3/PPP2PPP/R4RK1 w - - 0 1",  // ECM.014
    "r3kb1r/pp2pppp/3q4/3Pn3/6b1/2N1BN2/PP3PPP/R2QKB1R w KQkq - 0 1",  // ECM.015
    "2rr2k1/1b3p1p/p4qpb/2R1n3/3p4/BP2P3/P3QPPP/3R1BKN b - - 0 1",  // ECM.016
    "r3rbk1/1pq2ppp/2ppbnn1/p3p3/P1PPN3/BP1BPN1P/2Q2PP1/R2R2K1 w - - 0 1",  // ECM.018
    "1kr5/3n4/q3p2p/p2n2p1/PppB1P2/5BP1/1P2Q2P/3R2K1 w - - 0 1",  // STS(v1.0) Undermine.001
    "1q2r1k1/1b2bpp1/p2ppn1p/2p5/P3PP1B/2PB1RP1/2P1Q2P/2KR4 b - - 0 1",  // STS(v1.0) Undermine.005
    "1q4k1/5p1p/p1rprnp1/3R4/N1P1P3/1P6/P5PP/3Q1R1K w - - 0 1",  // STS(v1.0) Undermine.006
    "1qr1k2r/1p2bp2/pBn1p3/P2pPbpp/5P2/2P1QBPP/1P1N3R/R4K2 b k - 0 1",  // STS(v1.0) Undermine.007
    "1r1b2k1/2r2ppp/p1qp4/3R1NPP/1pn1PQB1/8/PPP3R1/1K6 w - - 0 1",  // STS(v1.0) Undermine.008
    "1r1qk1nr/p3ppbp/3p2p1/1pp5/2bPP3/4B1P1/2PQNPBP/R2R2K1 w k - 0 1",  // STS(v1.0) Undermine.009
    "1r1r2k1/p3n2p/b1nqpbp1/2pp4/1p3PP1/2PP1N2/PPN3BP/R1BRQ2K w - - 0 1",  // STS(v1.0) Undermine.010
    "1r2n1rk/pP2q2p/P2p4/4pQ2/2P2p2/5B1P/3R1P1K/3R4 w - - 0 1",  // STS(v1.0) Undermine.011
    "1r3bk1/7p/pp1q2p1/P1pPp3/2P3b1/4B3/1P1Q2BP/R6K w - - 0 1",  // STS(v1.0) Undermine.012
    "1r3rk1/3n1pbp/1q1pp1p1/p1p5/2PnPP2/PPB1N1PP/6B1/1R1Q1RK1 b - - 0 1",  // STS(v1.0) Undermine.013
    "1r3rk1/p5bp/6p1/q1pPppn1/7P/1B1PQ1P1/PB3P2/R4RK1 b - - 0 1",  // STS(v1.0) Undermine.014
    "1r4k1/1rq2pp1/3b1nn1/pBpPp3/P1N4p/2PP1Q1P/6PB/2R2RK1 w - - 0 1",  // STS(v1.0) Undermine.015
    "1r4k1/p1rqbp1p/b1p1p1p1/NpP1P3/3PB3/3Q2P1/P4P1P/3RR1K1 w - - 0 1",  // STS(v1.0) Undermine.016
};
static const int kNumero = sizeof kPosiciones / sizeof kPosiciones[0];

// The fields Evaluar reads, kept per position and put back before each call.
struct TipoFoto {
  int32_t Casillas[64];
  uint64_t Mapas[16];
  int32_t ReyBlanco, ReyNegro, Turno;
  int32_t CuentaBlancas[5], CuentaNegras[5];
};
static TipoFoto Fotos[kNumero];

// Reads the FEN as the position command does and keeps its snapshot; 0 when rejected.
static int Preparar(int i) {
  LimpiarPuntuacion(1);
  char texto[256] = {0};
  char variante[16] = {0};
  std::strncpy(texto, kPosiciones[i], sizeof texto - 1);
  if (!CargarPosicion(texto, variante)) return 0;
  TipoFoto &f = Fotos[i];
  std::memcpy(f.Casillas, TableroGlobal.Casillas, sizeof f.Casillas);
  std::memcpy(f.Mapas, TableroGlobal.Mapas, sizeof f.Mapas);
  f.ReyBlanco = TableroGlobal.CasillaReyBlanco;
  f.ReyNegro = TableroGlobal.CasillaReyNegro;
  f.Turno = TableroGlobal.Turno;
  std::memcpy(f.CuentaBlancas, Blancas.Cuenta, sizeof f.CuentaBlancas);
  std::memcpy(f.CuentaNegras, Negras.Cuenta, sizeof f.CuentaNegras);
  return 1;
}

// Puts position i back on the board.
static inline void Restaurar(int i) {
  const TipoFoto &f = Fotos[i];
  std::memcpy(TableroGlobal.Casillas, f.Casillas, sizeof f.Casillas);
  std::memcpy(TableroGlobal.Mapas, f.Mapas, sizeof f.Mapas);
  TableroGlobal.CasillaReyBlanco = f.ReyBlanco;
  TableroGlobal.CasillaReyNegro = f.ReyNegro;
  TableroGlobal.Turno = f.Turno;
  std::memcpy(Blancas.Cuenta, f.CuentaBlancas, sizeof f.CuentaBlancas);
  std::memcpy(Negras.Cuenta, f.CuentaNegras, sizeof f.CuentaNegras);
}

// Runs the positions round-robin and prints the count, the time and the rate.
int main(int argc, char **argv) {
  const long rondas = argc > 1 ? std::atol(argv[1]) : 20000;
  CargarEvaluacion();
  for (int i = 0; i < kNumero; i++) {
    if (!Preparar(i)) {
      std::printf("FEN rejected: %s\n", kPosiciones[i]);
      return 1;
    }
  }
  long long suma = 0;
  for (int i = 0; i < kNumero; i++) {  // checksum of one pass, independent of the rounds
    Restaurar(i);
    suma += Evaluar();
  }
  const auto inicio = std::chrono::steady_clock::now();
  long long total = 0;
  for (long r = 0; r < rondas; r++) {
    for (int i = 0; i < kNumero; i++) {
      Restaurar(i);
      total += Evaluar();
    }
  }
  const auto fin = std::chrono::steady_clock::now();
  const double segundos = std::chrono::duration<double>(fin - inicio).count();
  const long long evaluaciones = static_cast<long long>(rondas) * kNumero;
  std::printf("Positions: %d\n", kNumero);
  std::printf("Evaluations: %lld\n", evaluaciones);
  std::printf("Time (ms): %.0f\n", segundos * 1000.0);
  std::printf("Evaluations per second: %.0f\n", segundos > 0 ? evaluaciones / segundos : 0.0);
  std::printf("Score checksum: %lld\n", suma);
  // The total keeps the loop from being optimised away; it is rounds times the checksum.
  return total == suma * rondas ? 0 : 1;
}
