// The search control record TipoJuego, the quit flag, the stop, the clock and the
// budgets, and the input polling done during a search.
#pragma once

#include <atomic>
#include <cstdint>

// Marks the records of one search (the board, the side records, the control record, the
// history and PV tables, the evaluation's working fields): every search thread has its
// own copy, zero at the thread's start. GCC's __thread rather than thread_local: it
// admits only types without constructors and so never calls an initialisation wrapper,
// and the engine is one executable, so an access costs what a global's does.
#define POR_HILO __thread __attribute__((tls_model("local-exec")))

// 1 once the program is to end after the current command. Atomic: a helper thread sets it
// on an internal error while the main thread reads it.
extern std::atomic<int> Salir;
// The program's exit status: 0, or 1 once a failure has ended it (no hash table).
extern int CodigoSalida;

// --- Search control record. Times in milliseconds.
struct TipoControl {
  int32_t  Detener;           // 1 = stop the search now: this thread's copy of the stop,
                              // tested at every node, written only by stop.cpp
  uint32_t Busqueda;          // number of the search this record belongs to (LimpiarParada)
  float    TiempoObjetivo;    // soft target for the move (grown by TiempoActualizar)
  float    TiempoLimite;      // cap on starting another iteration
  float    TiempoMaximo;      // hard limit inside the search
  int32_t  Inestabilidad;     // best-move instability 0..5
  int32_t  MargenTiempo;      // PreventTimeout option
  uint32_t HoraInicio;        // wall-clock ms when the search or perft started
  uint32_t TiempoUsado;       // elapsed ms of the last info line or perft
  int32_t  ModoTiempo;        // 0 no clock, 1 wtime/btime, 2 movetime
  int32_t  Infinito;          // 1 after go infinite or go mate
  int32_t  ProfundidadMaxima; // iterations run while their depth is below it
  int32_t  Profundidad;       // iteration in progress
  uint64_t Nodos;             // nodes of this search (64 bits: long analyses pass 2^32)
  int32_t  MejorJugada;       // best move of the last finished iteration
  int32_t  JugadaPonder;      // its second PV move, 0 if none
  int32_t  Mate;              // go mate limit in moves, 0 = none
  int32_t  Ajedrez960;        // UCI_Chess960
  int32_t  SignoEnroque;      // UCI_Chess960CastlingSign: 1 = O-O/O-O-O
  int32_t  JugadaIlegal;      // 1 after an illegal last move of a position command
};

extern POR_HILO TipoControl TipoJuego;

// --- The stop (stop.cpp). One shared word holds the number of the current search and
// the reason it was stopped; every search thread reads it, the main thread gives each
// search a new number, any thread may raise the stop of its own search. A raise sets the
// raiser's TipoJuego.Detener at once; ComprobarTiempoCompleto copies the word into the
// others' every 1024 nodes.
constexpr int PARADA_NINGUNA = 0;  // the search runs
constexpr int PARADA_ORDEN   = 1;  // "stop", "quit", end of input, a "ponderhit" that ends a hold
constexpr int PARADA_LIMITE  = 2;  // the clock's hard limit, the node limit, the depth bound
constexpr int PARADA_ERROR   = 3;  // an internal error
constexpr int PARADA_FIN     = 4;  // the main thread's search ended by itself; its helpers stop
void LimpiarParada();              // main thread, as a search starts and after it: new number, no stop
void LevantarParada(int motivo);   // stops the caller's search; the first reason raised stays
int  ParadaLevantada();            // 1 once the caller's search was stopped, by any thread
int  MotivoParada();               // the reason the caller's search was stopped, PARADA_NINGUNA if not
void RetenerResultado();           // end of a search: holds its bestmove while the go asks for it

// --- Clock (control.cpp)
uint32_t ObtenerTiempo();                         // wall-clock ms, wrapping 32 bits
uint32_t TiempoTrascurrido(TipoControl *juego);   // ms since HoraInicio
void TiempoInicio(TipoControl *juego, int movestogo, int tiempo, int incremento);
int  TiempoActualizar(TipoControl *juego, int puntos, int puntosPrevios,
                      int32_t mejor, int32_t mejorPrevia, int profundidad);
int  TerminarTiempoLimite(TipoControl *juego);     // 1 once the hard limit has passed
void ComprobarTiempoCompleto();                   // clock, node limit and input, unconditionally
// Called at every node after Nodos was counted; acts only once per 1024 nodes (the mask
// test stays inline so the ordinary nodes pay one test and no call).
inline void ComprobarTiempo() {
  if (TipoJuego.Nodos & 1023) return;
  ComprobarTiempoCompleto();
}
int  EntradaStdIn();                              // 1 when a line (or input) is waiting

// --- Held answers (stop.cpp): written by "go" and "ponderhit", read by RetenerResultado;
// main thread only.
extern int RetenerMejorJugada;    // 1: the bestmove waits for "stop" or "quit" (infinite, ponder)
extern int BusquedaEnEspera;      // 1 while a finished search waits to give its bestmove
extern uint32_t TiempoPonderado;  // ms pondered before "ponderhit", added to the info time (control.cpp)

// --- Input and limits during a search, kept by the shell (input.cpp, go.cpp)
extern uint64_t LimiteNodos;                      // go nodes N: stop past N nodes; 0 = none
extern int EntradaPausada;                        // 1 while the bench runs: no input read
void LeerEntradaBusqueda();                       // during a search: stop, ponderhit, isready, quit, rest queued
void EsperarDetener();                            // blocks, answering input, until stop, quit or end of input
