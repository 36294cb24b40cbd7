// The engine shell: the command loop and its dispatcher, the options, position set-up,
// the go command and the standard-input buffer shared by the loop and the search.
#pragma once

#include <cstdint>
#include <string>

#include "shell/control.h"  // the search-time input, node limit and stop wait

// --- Start-up, shutdown and one line's dispatch (startup.cpp)
void IniciarMotor();                   // every subsystem up, in order; once before the loop
void TerminarMotor();                  // table freed, libraries closed; once after the loop
void DespacharLinea(const std::string &linea);  // a whole line of any length to UciEntrada

// --- Command dispatch and the protocol's own replies (uci.cpp)
constexpr char NOMBRE_MOTOR[] = "Orbenil 1.1";  // the "id name" line and the start-up line
void UciEntrada(char *linea);          // runs the first dispatcher rule the line matches
void ComandoUci();                     // identification, option lines, "uciok"
void ComandoIsReady();                 // tablebase refresh when an option changed, "readyok"
// Prints one "info string" line (printf format) and flushes it: every command, word or
// value the engine drops or changes is said this way, on one line that GUIs show.
void AvisoInfo(const char *formato, ...) __attribute__((format(printf, 1, 2)));
// Outside text fit to be echoed on such a line: at most 60 characters of it (then "..."),
// each byte that is not printable ASCII as '?', "<empty>" for no text. Returns buffer (at
// least 64 bytes) or that constant.
const char *TextoVisible(const char *texto, char *buffer);

// --- Options (options.cpp)
extern int OpcionMultiPV;              // MultiPV: lines a go shows, 1..MAX_LINEAS_PV
extern int OpcionPonder;               // Ponder: 1 once the GUI said it will ponder
extern int OpcionLimitarFuerza;        // UCI_LimitStrength: 1 plays at UCI_Elo
extern int OpcionElo;                  // UCI_Elo: ELO_MINIMO..ELO_MAXIMO
void IniciarConfiguracion();           // every option to its default; once at start-up
void ImprimirOpciones();               // the option lines with the current values
int  EjecutarSetOption(char *linea);   // 1 when a setoption prefix matched and its handler ran

// --- Position set-up (position.cpp)
void UciNewGame();                     // start position and fresh game state, no output
void Position_Fen_Startpos(char *texto);  // arguments of a position command (consumed)
int  NumeroJugada();                   // full-move number of the current position

// --- The "d" command (display.cpp): the board, its FEN and its key
void ImprimirTablero();

// --- The go command (go.cpp)
extern int Ponderando;                 // 1 from "go ponder" until "ponderhit" or the bestmove
void InicioBusqueda(char *texto);      // book answer, or limits then Buscar
void LimitesBusqueda(char *texto);     // parses go words into TipoJuego
void PonderHit();                      // "ponderhit" during a search: the go's limits from now

// --- Standard input (input.cpp): one byte buffer over read(2) for the loop and the search.
// LeerComandos returns the next line (queued lines first) without its ending; 0 and
// Salir = 1 at end of input.
int  LeerComandos(std::string &linea);
int  LineasEnCola();                   // lines read and not yet run
void ReiniciarFinPendiente();          // forgets a quit read during a search (fuzz harness)
