// Search: score scale and draws, transposition table, history and killers, exchange
// evaluation, ordering, quiescence, principal variation search, iterative deepening,
// MultiPV lines, output.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "board/board.h"

// --- Score scale (draw.cpp). Scores are centipawns for the side to move; the side
// mated at ply p scores p - VALOR_MATE. Draws score 1 - (Nodos & 2), never 0.
constexpr int VALOR_MATE  = 32000;   // mate at the root; also the widest window bound
constexpr int LIMITE_MATE = 31936;   // beyond it (and short of +-VALOR_MATE) a mate score
constexpr int SIN_VALOR   = 32001;   // no value known (static evaluation not available)
constexpr int PLY_MAXIMO  = 62;      // a node deeper than this returns its static evaluation
                                     // (Ply stops at 63, the PV and vp_Ev rows end there)
int EsPuntuacionMate(int puntos);    // 1 for a mate score (+-32000 excluded)
// Returns the score of a draw found at the current node: +1 or -1 by bit 1 of Nodos, so
// that drawn lines are not all scored alike; never 0. Both searches use it.
inline int PuntuacionTablas() { return 1 - static_cast<int>(TipoJuego.Nodos & 2); }
int EsTablaRepeticion(int saltarMaterial);  // 1 for fifty-move rule, repetition or material draw
// Syzygy results: a table win at ply p scores VALOR_TB - p and a table loss its negative,
// above every evaluation and below every mate score; a cursed win (blessed loss) under the
// fifty-move rule scores +2 (-2), beside the draw scores.
constexpr int VALOR_TB = 30000;
int PuntuacionSyzygy(int valor, int ply, int *cota);  // score and table bound of a result +2..-2

// --- Transposition table (tt.cpp). 3-entry buckets of 16-byte entries, addressed by
// Clave mod NumeroCubetas. Megas is written by the Hash option and CrearTransposicion;
// the other fields only by tt.cpp and the per-search reset (Edad). Every search thread
// probes and stores it at once: entries are read and written as two whole words, the
// key sealed with the data (tt.cpp), and a hash move is trusted only once generated.
struct EntradaTT {
  uint32_t Clave;             // full key of the position; 0 = empty entry
  int32_t  Jugada;            // best move word, 0 when none
  int16_t  Valor;             // score; mate scores relative to the node
  int16_t  Estatica;          // static evaluation, SIN_VALOR when none
  uint16_t Flag;              // bits 0..6 age, 7..12 depth, 13..14 bound
  uint16_t Relleno;           // keeps entries 16 bytes apart
};
constexpr int ENTRADAS_CUBETA = 3;   // entries per bucket (48 bytes)
struct TipoOpcionesTT {
  uint32_t Megas;             // table size in MB, 2..2048 (option Hash)
  uint32_t NumeroCubetas;     // buckets: trunc(Megas * 1048576 / 48)
  std::atomic<int16_t> Edad;  // age of the current search, 1..127 (helpers still ending the
                              // last search read it while the main thread moves it on)
};
extern TipoOpcionesTT TT_Opciones;
extern POR_HILO uint32_t TT_Ocupadas;  // entries this thread newly used in this search (hashfull)
EntradaTT LeerEntradaTT(size_t i);   // entry i as stored, key unsealed
void AnticiparTransposicion();       // starts loading the current position's bucket
extern EntradaTT *TT_Datos;          // NumeroCubetas * 3 entries; null when not allocated
extern int TT_SimularFallo;          // tests only: 1 makes the next allocation fail
constexpr int COTA_EXACTA   = 1;     // bound codes, bits 13..14 of Flag
constexpr int COTA_SUPERIOR = 2;     // failed low: score is an upper bound
constexpr int COTA_INFERIOR = 3;     // failed high: score is a lower bound
inline int ProfundidadFlag(int flag) { return (flag >> 7) & 0x3f; }
inline int CotaFlag(int flag)        { return (flag >> 13) & 3; }
inline int EdadFlag(int flag)        { return flag & 0x7f; }
int  RecuperarPosicion(int *puntos, int *estatica, int *jugada, int *flag);  // 1 on a hit
void ConvertirValorTT(int *puntos);  // stored mate score to root-relative
int  PodaHash(int flag, int beta, int alpha, int puntos);  // 1 when the bound cuts
void AlmacenarPosicion(int profundidad, int puntos, int estatica, int cota, int32_t jugada);
int  GuardarFlag(int profundidad, int edad, int cota);     // packed Flag word
int  ObtenerHashCompleto();          // hashfull in permill, over every thread

// --- History, killers and refutations (history.cpp); written only on quiet cut-offs
// and cleared by HistoricoIniciar after every search.
constexpr int MAX_TRANQUILOS = 128;  // quiet moves a node records for the history update
extern POR_HILO int Historico[64][64];                // counter per [from][to]
extern POR_HILO int Max_Historico;                    // largest counter value of this search
extern POR_HILO int Min_Historico;                    // smallest counter value of this search
extern POR_HILO int Historico_Killer[64][2];          // per ply; slot 0 most recent
extern POR_HILO int Historico_Killer_Mate[64][2];     // per ply, cut-offs with a mate score
extern POR_HILO int HistoricoRefutacion[7][64][64];   // [piece type][from][to] of the previous move
void HistoricoIniciar();                     // all tables and extremes to 0
// The tests below run for every move of every node, so they are inline here.
// Piece type 1..6 of a piece code (both colours folded), 0 when it is not a piece.
inline int TipoPieza(int codigo) {
  static constexpr int8_t kTipos[16] = {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 0};
  return kTipos[codigo & 15];
}
// Returns the refutation stored for the move that led to the current position; 0 at the
// root and its replies, after a null move, and when none was stored.
inline int HistoricoMovimientoRefutacion() {
  const int ply = TableroGlobal.Ply;
  if (ply <= 1) return 0;
  const int32_t previa = TableroGlobal.Deshacer[ply - 1].Jugada;
  if (previa == 0) return 0;
  const int t = TipoPieza(Pieza(previa));
  if (t == 0) return 0;
  return HistoricoRefutacion[t][Origen(previa)][Destino(previa)];
}
// Returns 1 for a quiet move: no capture, no promotion, no en passant (castling and
// double steps are quiet).
inline int MovimientoTranquilo(int32_t jugada) {
  return (jugada & (MASCARA_CAPTURADA | MASCARA_CORONACION | FlagAlPaso)) ==
         (MASCARA_CAPTURADA | MASCARA_CORONACION);
}
// Returns 1 when the move is one of the two killers of the ply.
inline int HistoricoEsMovimientoKiller(int ply, int32_t jugada) {
  return Historico_Killer[ply][0] == jugada || Historico_Killer[ply][1] == jugada;
}
// Returns 1 when the move is one of the two mate killers of the ply.
inline int HistoricoEsMovimientoKillerMate(int ply, int32_t jugada) {
  return Historico_Killer_Mate[ply][0] == jugada || Historico_Killer_Mate[ply][1] == jugada;
}
// Returns 1 when the move is a killer or a mate killer of the ply.
inline int MovimientoKiller(int ply, int32_t jugada) {
  return HistoricoEsMovimientoKiller(ply, jugada) || HistoricoEsMovimientoKillerMate(ply, jugada);
}
// Division through a cached reciprocal (history values): the quotient of
// n (below 2^32) by d (1..2^31 - 1) is n times 2^63 / d rounded up, shifted right by 63,
// exact for every such n and d (the rounding adds less than n / 2^63 < 1 / d, and a
// quotient's fraction is at most 1 - 1 / d). The reciprocal follows the divisor it is asked for.
struct TipoDivisor {
  int32_t Divisor;            // the divisor Reciproco is for; 0 before the first division
  uint64_t Reciproco;         // ceil(2^63 / Divisor)
};
extern POR_HILO TipoDivisor DivisorMaxHistorico, DivisorMinHistorico;
// The reciprocal of d, from the cache c when it holds d's.
inline uint64_t ReciprocoExacto(int32_t d, TipoDivisor &c) {
  if (c.Divisor != d) {
    c.Divisor = d;
    c.Reciproco = (uint64_t{1} << 63) / static_cast<uint64_t>(d) + ((uint64_t{1} << 63) % static_cast<uint64_t>(d) != 0);
  }
  return c.Reciproco;
}
// n divided by the divisor whose reciprocal is r.
inline uint32_t MultiplicarReciproco(uint32_t n, uint64_t r) {
  return static_cast<uint32_t>((static_cast<unsigned __int128>(r) * static_cast<uint64_t>(n)) >> 63);
}

// This search's extremes and their reciprocals, read once for many history values (no
// counter changes while a node scores its moves). A reciprocal is 0 for an extreme of 0.
struct TipoEscalaHistorico {
  int32_t Max, Min;
  uint64_t ReciprocoMax, ReciprocoMin;
};
inline TipoEscalaHistorico EscalaHistorico() {
  return TipoEscalaHistorico{Max_Historico, Min_Historico,
                             Max_Historico != 0 ? ReciprocoExacto(Max_Historico, DivisorMaxHistorico) : 0,
                             Min_Historico != 0 ? ReciprocoExacto(-Min_Historico, DivisorMinHistorico) : 0};
}

// Returns the history counter h scaled against the extremes of e: 1..101 for a positive
// counter, -1..-101 for a negative one, 0 for none. The products are formed in 64 bits:
// a counter times 100 leaves 32 bits long before the counter itself does.
inline int ValorHistorico(int h, const TipoEscalaHistorico &e) {
  // Counters up to 2^31 / 100 take the reciprocal, a multiply instead of a division.
  constexpr int kCorto = INT32_MAX / 100;
  if (h > 0) {
    if (e.Max == 0) return 0;
    if (h <= kCorto) return static_cast<int>(MultiplicarReciproco(static_cast<uint32_t>(h) * 100u, e.ReciprocoMax)) + 1;
    return static_cast<int>(static_cast<int64_t>(h) * 100 / e.Max) + 1;
  }
  if (h < 0) {
    if (e.Min == 0) return 0;
    if (h >= -kCorto) return -static_cast<int>(MultiplicarReciproco(static_cast<uint32_t>(-h) * 100u, e.ReciprocoMin)) - 1;
    return static_cast<int>(static_cast<int64_t>(h) * -100 / e.Min) - 1;
  }
  return 0;
}
// Returns the move's history counter scaled against this search's extremes (ValorHistorico).
inline int HistoricoValor(int32_t jugada) {
  return ValorHistorico(Historico[Origen(jugada)][Destino(jugada)], EscalaHistorico());
}
void HistoricoActualizar(int profundidad, int ply, int32_t jugada, int mate,
                         const int32_t *tranquilos, int cuenta);

// --- Static exchange evaluation (see.cpp)
int  See(int32_t jugada, int bando);         // exchange value; board unchanged on return
// Returns 1 when the move just made gives check; both searches ask it right after making
// a legal move. Castling and en passant move a second piece, so the full test runs for them.
inline int JaqueTrasJugada(int32_t jugada) {
  return jugada & (FlagAlPaso | FlagEnroque) ? Jaque(TableroGlobal.Turno) : JugadaDaJaque(jugada);
}

// --- Move ordering (ordering.cpp)
constexpr int ORDEN_HASH         = 4000000;
constexpr int ORDEN_DAMA         = 3500000;  // + 63: queen promotion
constexpr int ORDEN_CAPTURA      = 3000000;  // + 64 * victim - mover; others + 63
constexpr int ORDEN_KILLER_MATE  = 2000000;  // + history value
constexpr int ORDEN_KILLER       = 1000000;  // + history value
constexpr int ORDEN_REFUTACION   = 500000;
constexpr int ORDEN_FIN          = -4000000; // end marker after the last move
// Highest ordering score of a move the search's exchange test still looks at: everything
// below the captures and promotions that ordering found not losing (and the hash move).
constexpr int ORDEN_MAXIMO_CAMBIO = ORDEN_CAPTURA - 1;
void OrdenarMovimientosTodos(int n, int32_t jugadaHash, TipoMovimiento *lista);  // n + 1 slots
void OrdenaMovimiento(int pos, int n, TipoMovimiento *lista);  // best remaining move to pos
// Whether See(jugada, bando) < 0 for the move OrdenaMovimiento just brought to the front
// with ordering score orden: a score in the capture band has passed the exchange test
// there, a negated one has failed it; any other move is tested now.
inline int CambioPerdedor(int orden, int32_t jugada, int bando) {
  if (orden > ORDEN_CAPTURA && orden < ORDEN_HASH) return 0;
  if (orden < -ORDEN_CAPTURA && orden > -ORDEN_HASH) return 1;
  return See(jugada, bando) < 0;
}

// Exchange test of the search's move loop: a move that ordering has not already found
// safe is skipped (1) when even its best gain, after the depth's margin, stays below the
// value of the piece it puts on the square and the exchange there loses. A quiet move
// gains nothing and loses nothing by See, so it is never skipped; neither is a hash move
// nor a capture ordering found not losing. Inline: it runs for most moves of most nodes.
inline int PodaCambio(int32_t jugada, int orden, int margen, int bando) {
  if (orden > ORDEN_MAXIMO_CAMBIO) return 0;
  int ganancia;
  int pieza;
  if (EsCoronacion(jugada)) {
    ganancia = ValorPieza(Capturada(jugada)) + ValorPieza(Coronacion(jugada)) - ValorPieza(PeonBlanco) - margen;
    pieza = Coronacion(jugada);
  } else {
    ganancia = (jugada & FlagAlPaso) ? ValorPieza(PeonBlanco) : ValorPieza(Capturada(jugada));
    ganancia -= margen;
    pieza = Pieza(jugada);
  }
  return ganancia < ValorPieza(pieza) && CambioPerdedor(orden, jugada, bando) ? 1 : 0;
}

// --- Quiescence search (qsearch.cpp)
int AlphaBetaQs(int alpha, int beta);        // fail-soft; side to move not in check

// --- Principal variation and search output (output.cpp). The PV tables are written
// by the PV nodes and Buscar and cleared by A_Inicio.
extern POR_HILO int32_t vp_triangular[64][64];        // row p: PV from ply p, 0-terminated
extern POR_HILO int32_t vp_terminada_root[64];        // root row when the root's alpha last rose
extern POR_HILO int32_t vp_terminada[64];             // PV of the last finished iteration
void ActualizarVp(int32_t jugada);           // move + child's PV becomes this ply's PV
void CopiarVp(int32_t *destino, const int32_t *origen);  // a PV up to its terminating 0
void ActualizarVpRoot();                     // root row into vp_terminada_root
int  DistanciaMate(int puntos);              // moves to mate of a mate score (< 0: mated)
void ImprimirVp(int profundidad, int puntos);  // one "info depth" line
void ImprimirLineaVp(int profundidad, int seldepth, int multipv, int puntos,
                     const int32_t *vp);     // an info line for a PV; multipv 0 = no field
void ExtraInfo(int32_t jugada, int numero);  // one "currmove" line
void ImprimirMejorJugada(int32_t mejor, int32_t ponder);  // the "bestmove" line

// --- Principal variation search (alphabeta.cpp)
extern int lmr[64][64];                      // base reductions [depth][move number]
extern int lmp[18];                          // late-move pruning [Mejorando * 9 + depth]
void Iniciar_AlphaBeta();                    // lmr and lmp tables; once at start-up
extern POR_HILO int vp_Ev[64];                        // static evaluation per ply of the path
extern POR_HILO int selDepth;                         // deepest ply entered since the root call
extern const int HistoricoFutilityPoda[2];   // {81, 10} by Mejorando
extern POR_HILO int32_t MovimientosRaiz[MAX_JUGADAS]; // go searchmoves: the root tries only these
extern POR_HILO int NumeroMovimientosRaiz;   // 0 = every move; set by each go and the bench,
                                             // copied to each helper with the root
int AlphaBeta(int profundidad, int alpha, int beta, int enJaque, int trasNull);
int FigurasAdversarioNull(int bando);        // 1 when bando has a knight, bishop, rook or queen
int ReduccionNull(int profundidad, int estatica, int beta);  // null-move R
int PodaFutilidadInversa(int profundidad, int estatica, int beta);  // 1 when it cuts
int PodaMovimientosTardios(int profundidad, int numero, int mejorando);  // 1: skip later quiets
int PodaFutilidadHistorico(int limiteFutilidad, int alpha, int histval, int mejorando);  // same
int LimiteFutilidad(int estatica, int profundidad);  // F of history futility: eval + 65 * depth
constexpr int VALOR_REY = 10000;             // ValorPieza of either king
int ReduccionLmr(int profundidad, int jugadas, int mejorando, int nodoPv, int reyEnJaque,
                 int histval, int especial);  // late-move reduction R, 1..depth-1
int CotaFinales(int valor, int ply, int alpha, int beta, int *tb);  // tablebase bound or 0
int AnotarTranquilo(int32_t *tranquilos, int *cuenta, int32_t jugada);  // 1 when recorded
void CompletarTranquilos(int32_t *tranquilos, int *cuenta, int32_t jugada);  // cut-off move kept

// --- Iterative deepening (iterate.cpp)
extern uint64_t NodosUltimaBusqueda;         // Nodos of the last search, kept past the reset
int  AspirationWindows(int profundidad, int enJaque, int previo);  // score of one iteration
void AmpliarVentana(int puntos, int profundidad, int *alpha, int *beta, int *delta,
                    int *d);                 // one widening step after a fail high or low

// --- MultiPV lines and the root's moves (multipv.cpp). The lines live in the main thread
// only; a helper searches its root as for one line.
constexpr int MAX_LINEAS_PV = 64;            // most MultiPV lines
extern int LineasPV;                         // lines this search shows; 1 outside a go
extern POR_HILO int32_t MovimientosExcluidos[MAX_LINEAS_PV];  // first moves of earlier lines of the iteration
extern POR_HILO int NumeroExcluidos;                  // the root skips these; 0 outside MultiPV
int  JugadaRaizBuscada(int32_t jugada);      // 1 when the root searches the move
int  JugadasRaiz(int tope);                  // legal root moves the root searches, up to tope
int  LineasRaiz();                           // lines to search; forgets the last search's lines
int  BuscarLineas(int numero, int profundidad, int enJaque, int previo);  // line 1's score
void TerminarLineas();                       // the iteration's lines become the finished ones
void ImprimirLineas(int profundidad);        // the finished lines' info lines
void ElegirJugadaLimitada();                 // limited strength: plays a finished line by score

// --- Limited strength (strength.cpp). A go with UCI_LimitStrength on searches at least
// LINEAS_FUERZA root lines, starts no iteration once its node budget is spent, and plays
// one of its lines drawn by score; EloLimitado is 0 outside such a go (and in the bench).
constexpr int ELO_MINIMO = 1350;             // UCI_Elo range
constexpr int ELO_MAXIMO = 2100;
constexpr int LINEAS_FUERZA = 4;             // root lines a limited search chooses among
extern int EloLimitado;                      // rating of this search; 0 = full strength
extern uint64_t SemillaFuerza;               // state of the choice's generator, never 0
int LineasBusqueda(int pedidas);             // root lines to search for the lines shown
uint64_t PresupuestoFuerza();                // node budget of the rating; 0 = none
int FuerzaAgotada(uint64_t nodos);           // 1 when no further iteration starts
double TemperaturaFuerza();                  // centipawns; 0 = always the best line
int ElegirLineaFuerza(const int *puntos, int n);  // index of the line to play, scores best first

// --- Win, draw and loss odds (wdl.cpp), shown with UCI_ShowWDL
extern int MostrarWdl;                       // 1: info lines carry "wdl W D L"
int MaterialWdl();                           // both sides' material in pawns (1, 3, 3, 5, 9)
int EsPuntuacionDecisiva(int puntos);        // +1 proven win (mate, table), -1 proven loss, 0 otherwise
void ProbabilidadesLinea(int puntos, int *w, int *d, int *l);  // an info line's: also the root's table draw
void ProbabilidadesWdl(int puntos, int material, int *w, int *d, int *l);  // per mille, sum 1000

// --- Start-up, per-search reset and the driver
void CrearTransposicion(int megas);// (re)creates the table with megas MB
int  LimpiarTransposicion();       // empties every entry
void SeguirCubetasEscritas(int seguir);  // 1: clear, then later clears rewrite only used buckets
void LiberarMemoria();             // frees the table at shutdown
void A_Inicio(int completo);       // per-search reset; 1 also clears the table
void ReiniciarHilo();              // the calling thread's part of it: counters, PV, history
void Buscar(uint32_t horaInicio);  // whole search of the current position from that clock start, prints bestmove
void Benchmark();                  // the "bench" command: fixed-depth searches, node signature
extern const char *const PosicionesBench[];  // its positions (FEN), standard chess
extern const int NUMERO_BENCH;

// --- Search threads (threads.cpp, iterate.cpp). The main thread (HiloAuxiliar 0) reads
// input, keeps the clock, prints and decides when all stop (the stop word, control.h);
// helpers 1..N-1 search the same root over their own records, sharing the table, and print
// nothing.
constexpr int MAX_HILOS = 128;               // Threads option maximum
extern POR_HILO int HiloAuxiliar;            // 0 in the main thread, i in helper i
void CrearHilos(int n);            // n search threads in all (Threads option; 1 at shutdown)
extern int HilosSimularFallo;      // tests only: helper i >= this is refused as by the system; 0 = none
extern std::atomic<int> HilosSimularDemora;  // tests only: ms the next helper to take a search
                                            // sleeps in it (then back to 0); 0 = none
int  NumeroHilos();                // search threads, the main one included
void ArrancarAuxiliares();         // main thread, after its first iteration: idle helpers search its root
void EsperarAuxiliares();          // main thread, before a command that changes what helpers read:
                                   // returns once none searches
int  AuxiliaresBuscando();         // helpers that have a search and have not ended it
void PausarAuxiliares(int pausa);  // 1 while the bench runs: it searches on one thread
void ComprobarAuxiliar();          // a helper's clock check: publish counters, take its search's stop
uint64_t NodosAuxiliares();        // helpers' published counters of this search, summed
uint64_t NodosAuxiliar(int i);     // helper i's published nodes of the search it was last given
uint32_t OcupadasAuxiliares();
uint32_t AciertosAuxiliares();
void VaciarContadoresAuxiliares(); // those counters end with the search; by A_Inicio
int  SaltarProfundidad(int i, int d);  // 1 when helper i leaves depth d to the others
void BuscarAuxiliar();             // a helper's iterative deepening, no output
