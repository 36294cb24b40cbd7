// Board and moves: the position record, the key, FEN reading, move words and lists,
// attack tests, move generation, make/unmake and perft.
#pragma once

#include <cstdint>

#include "shell/control.h"
#include "shell/movetext.h"

// Squares: 0 = a8, 7 = h8, 56 = a1, 63 = h1; file = s & 7, rank = 8 - (s >> 3).
// Piece codes: white 1..6, empty 7, black = white + 7; Ninguna (15) only in move words.
enum CodigoPieza : int32_t {
  PeonBlanco = 1, CaballoBlanco, AlfilBlanco, TorreBlanca, DamaBlanca, ReyBlanco,
  Vacia = 7,
  PeonNegro = 8, CaballoNegro, AlfilNegro, TorreNegra, DamaNegra, ReyNegro,
  Ninguna = 15
};

// --- Evaluation score pair (middle game, end game); carried by the side records.
struct Puntuacion {
  int32_t Medio;
  int32_t Final;
};

// --- Undo entry: the state before the move made at one ply.
struct TipoDeshacer {
  uint32_t Clave;             // key before the move
  int32_t  Jugada;            // the move word; 0 for a null move
  int32_t  CasillaReyBlanco;
  int32_t  CasillaReyNegro;
  int32_t  EnroqueBlancas;
  int32_t  EnroqueNegras;
  int32_t  AlPaso;
  int32_t  Regla50;
};

constexpr int MAX_PLY = 64;          // undo entries; Ply stops at 63
constexpr int MAX_CLAVES = 800;      // keys kept in HistorialClaves

// --- The position. Written only by FEN reading, set-up and make/unmake
// (Fase by the evaluation).
struct TipoTablero {
  int32_t CasillaReyBlanco;   // square of the white king (0 when the FEN has none)
  int32_t CasillaReyNegro;    // square of the black king
  int32_t EnroqueBlancas;     // bit 1 short, bit 2 long; -1 = has castled
  int32_t EnroqueNegras;
  int32_t TorreLargaBlancas;  // castling rook squares, from FEN reading only
  int32_t TorreCortaBlancas;
  int32_t TorreLargaNegras;
  int32_t TorreCortaNegras;
  int32_t AlPaso;             // square of the pawn that just double-stepped; 0 = none
  int32_t Ply;                // distance from the root, index of the next undo entry
  int32_t Turno;              // 1 = white to move, 0 = black
  int32_t Regla50;            // half-move clock
  int32_t Fase;               // game phase 0..24 of the last evaluation
  TipoDeshacer Deshacer[MAX_PLY];
  uint32_t HistorialClaves[MAX_CLAVES];  // key before every move made (after a null move)
  int32_t NumeroClaves;       // keys in HistorialClaves
  uint32_t Clave;             // current Zobrist key
  int32_t ColorCasilla[64];   // 1 = light square; guards rays against edge wrap
  int32_t Casillas[64];       // piece code per square, 7 when empty
};

// --- Side record: piece counts (kings not counted) and the evaluation's working fields.
struct TipoBando {
  union {
    struct {
      int32_t Peones, Caballos, Alfiles, Torres, Damas;
    };
    int32_t Cuenta[5];        // Cuenta[code - 1] white, Cuenta[code - 8] black
  };
  Puntuacion Puntos;          // accumulated evaluation in this side's favour
  int32_t CasillasTorres[8];  // rook squares in board-scan order; Torres entries valid
  int32_t PeonesColumna[8];   // own pawns per file a..h
  int32_t PeonesFlancoDama;   // own pawns on files a..d
  int32_t PeonesFlancoRey;    // own pawns on files e..h
  int32_t AtaquesRey;         // enemy attacks on this side's king zone
  int32_t AtacantesRey;       // enemy pieces attacking the zone
  Puntuacion PesoAtaqueRey;   // summed attack weights of those pieces
  int32_t JaqueCaballo, JaqueAlfil, JaqueTorre, JaqueDama;  // enemy piece attacks the king square
};

extern TipoTablero TableroGlobal;
extern TipoBando   Blancas;
extern TipoBando   Negras;

// --- Position key (key.cpp)
extern const uint32_t zobrist_Tablero[14 * 64];
constexpr int ZOBRIST_TURNO = 480;
void ObtenerKey();

// --- FEN reading (fen.cpp)
int CargarFen(char *fen, char *variante);

// --- Move word (move.h fields; bits 0..6 from, 7..13 to, 14..17 piece,
// 18..21 captured, 22..25 promotion, 26..28 flags)
typedef int32_t Jugada;
constexpr int32_t FlagAlPaso    = 0x4000000;
constexpr int32_t FlagPeonDoble = 0x8000000;
constexpr int32_t FlagEnroque   = 0x10000000;
constexpr int32_t MASCARA_CAPTURADA  = 0x3c0000;
constexpr int32_t MASCARA_CORONACION = 0x3c00000;

inline int Origen(int32_t m)     { return m & 0x7f; }
inline int Destino(int32_t m)    { return (m >> 7) & 0x7f; }
inline int Pieza(int32_t m)      { return (m >> 14) & 0xf; }
inline int Capturada(int32_t m)  { return (m >> 18) & 0xf; }
inline int Coronacion(int32_t m) { return (m >> 22) & 0xf; }
inline bool EsCaptura(int32_t m) { return (m & MASCARA_CAPTURADA) != MASCARA_CAPTURADA || (m & FlagAlPaso); }
inline bool EsCoronacion(int32_t m) { return (m & MASCARA_CORONACION) != MASCARA_CORONACION; }

// One 8-byte slot of a move list: the move word and its ordering score.
struct TipoMovimiento {
  int32_t Jugada;
  int32_t Orden;
};
constexpr int MAX_JUGADAS = 256;     // every list lives in its caller's frame with 256 slots
typedef TipoMovimiento ListaMovimientos[MAX_JUGADAS];

extern int IndiceMovimiento;         // slots filled by the generation in progress

// Add operations (movelist.cpp); mode 2 = captures only.
void AddMoveRey(int desde, int hasta, int modo, TipoMovimiento *lista);
void AddMoveCoronacion(int desde, int hasta, int modo, TipoMovimiento *lista);
void AddMoveCapturaAlPaso(int desde, int hasta, TipoMovimiento *lista);
void AddMovePosicionFichaAlPaso(int desde, int hasta, int modo, TipoMovimiento *lista);
void AddMoveEnroque(int desde, int hasta, int modo, TipoMovimiento *lista);

// --- Attack and check detection (attack.cpp)
int JaqueBlancas(int s);   // 1 when a black piece attacks s
int JaqueNegras(int s);    // 1 when a white piece attacks s
int Jaque(int bando);      // 1 when the king of side bando (1 white, 0 black) is attacked
int Jaque2(int s);         // 1 when s is attacked by the opponent of the side to move

// --- Move generation (movegen.cpp)
int GenerarMovimientos(int modo, TipoMovimiento *lista);
void ObtenerMovimientoPeon(int s, int modo, TipoMovimiento *lista);
void ObtenerMovimientoCaballo(int s, int modo, TipoMovimiento *lista);
void ObtenerMovimientoAlfil(int s, int modo, TipoMovimiento *lista);
void ObtenerMovimientoTorre(int s, int modo, TipoMovimiento *lista);
void ObtenerMovimientoRey(int s, int modo, TipoMovimiento *lista);

// --- Making and unmaking (makemove.cpp)
int  HacerMovimiento(int32_t jugada, int comprobarLegal);
// HacerMovimiento(jugada, 1) for callers that know whether the mover's king is attacked
// before the move (enJaque; pass 1 when unknown): same result, cheaper test out of check.
int  HacerMovimientoLegal(int32_t jugada, int enJaque);
void DeshacerMovimiento();
void HacerMovimientoNull();
void DeshacerMovimientoNull();
void HacerMovimientoEnroque(int32_t jugada);     // the makers HacerMovimiento dispatches to
void HacerMovimientoAlPaso(int32_t jugada);
void HacerMovimientoCoronacion(int32_t jugada);
void HacerMovimientoNormal(int32_t jugada);
void HacerMovimientoRey(int32_t jugada);         // king-square and rights changes of a normal move

// --- Perft (perft.cpp). Leaf counters, 64-bit (deep perfts pass 2^32).
struct ContadoresPerft {
  uint64_t Nodos;             // all leaves
  uint64_t Capturas;          // leaf moves with Capturada != 15, plus en-passant captures
  uint64_t CapturasAlPaso;    // leaf moves with FlagAlPaso
  uint64_t Enroques;          // leaf moves with FlagEnroque
  uint64_t Coronaciones;      // leaf moves with a promotion
};
void     Perft(int dividir);  // "perft" (0) or "perftdiv" (1) to TipoJuego.ProfundidadMaxima
uint64_t ContarPerft(int profundidad, ContadoresPerft *contadores);  // same count, no output

// --- Debug checks (check.cpp)
int TableroCorrecto();     // 1 when counts, king squares and Clave agree with the board
