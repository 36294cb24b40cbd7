// Board and moves: the position record, the key, FEN reading, move words and lists,
// attack tests and sliding attack tables, move generation, make/unmake and perft.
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
  uint64_t Mapas[16];         // per piece code, bit s set when Casillas[s] holds it (7: the
                              // empty squares); codes 0, 14 and 15 stay 0. Kept with Casillas
                              // by set-up and make/unmake.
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
  int32_t PeonesColumna[8];   // own pawns per file a..h
  int32_t PeonesFlancoDama;   // own pawns on files a..d
  int32_t PeonesFlancoRey;    // own pawns on files e..h
  int32_t AtaquesRey;         // enemy attacks on this side's king zone
  int32_t AtacantesRey;       // enemy pieces attacking the zone
  Puntuacion PesoAtaqueRey;   // summed attack weights of those pieces
  int32_t JaqueCaballo, JaqueAlfil, JaqueTorre, JaqueDama;  // enemy piece attacks the king square
};

extern POR_HILO TipoTablero TableroGlobal;
extern POR_HILO TipoBando   Blancas;
extern POR_HILO TipoBando   Negras;

// Bit of square s in a square map.
inline uint64_t BitCasilla(int s) { return uint64_t{1} << s; }

// Rebuilds Mapas from Casillas (maps.cpp); after anything that writes Casillas directly.
void SincronizarMapas();

// Square maps of the board's geometry. Rays run outward from a square, in the order
// -9, 9, -7, 7 (the diagonals, 0..3), then 1, -1, 8, -8 (file and rank, 4..7).
struct TipoGeometriaTablero {
  uint64_t Peon[2][64];      // [1] squares of white pawns that attack s, [0] of black pawns
  uint64_t Caballo[64];
  uint64_t Rey[64];
  uint64_t Rayo[64][8];      // the squares of ray d from s, s itself left out
  uint64_t Diagonales[64];   // union of rays 0..3
  uint64_t Rectas[64];       // union of rays 4..7
  int8_t Direccion[64][64];  // the ray from the first square that holds the second, -1 if none
};
constexpr TipoGeometriaTablero CrearGeometriaTablero() {
  TipoGeometriaTablero g{};
  const int cf[8] = {-1, 1, -2, 2, -2, 2, -1, 1}, cr[8] = {-2, -2, -1, -1, 1, 1, 2, 2};
  const int df[8] = {-1, 1, 1, -1, 1, -1, 0, 0}, dr[8] = {-1, 1, -1, 1, 0, 0, 1, -1};
  for (int a = 0; a < 64; a++)
    for (int b = 0; b < 64; b++) g.Direccion[a][b] = -1;
  for (int s = 0; s < 64; s++) {
    const int f0 = s & 7, r0 = s >> 3;
    auto dentro = [](int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; };
    // A white pawn on r0 + 1 (one row nearer rank 1) attacks s; a black one on r0 - 1.
    for (int df1 = -1; df1 <= 1; df1 += 2) {
      if (dentro(f0 + df1, r0 + 1)) g.Peon[1][s] |= uint64_t{1} << ((r0 + 1) * 8 + f0 + df1);
      if (dentro(f0 + df1, r0 - 1)) g.Peon[0][s] |= uint64_t{1} << ((r0 - 1) * 8 + f0 + df1);
    }
    for (int i = 0; i < 8; i++)
      if (dentro(f0 + cf[i], r0 + cr[i])) g.Caballo[s] |= uint64_t{1} << ((r0 + cr[i]) * 8 + f0 + cf[i]);
    for (int d = 0; d < 8; d++) {
      if (dentro(f0 + df[d], r0 + dr[d])) g.Rey[s] |= uint64_t{1} << ((r0 + dr[d]) * 8 + f0 + df[d]);
      for (int f = f0 + df[d], r = r0 + dr[d]; dentro(f, r); f += df[d], r += dr[d]) {
        g.Rayo[s][d] |= uint64_t{1} << (r * 8 + f);
        g.Direccion[s][r * 8 + f] = static_cast<int8_t>(d);
      }
      if (d < 4) g.Diagonales[s] |= g.Rayo[s][d];
      else g.Rectas[s] |= g.Rayo[s][d];
    }
  }
  return g;
}
inline constexpr TipoGeometriaTablero GeometriaTablero = CrearGeometriaTablero();

// The nearest square of ocupadas along ray d from s, -1 when there is none. Rays 1, 3,
// 4 and 6 run towards higher squares, the others towards lower ones.
inline int PrimeraEnRayo(int s, int d, uint64_t ocupadas) {
  const uint64_t r = GeometriaTablero.Rayo[s][d] & ocupadas;
  if (r == 0) return -1;
  return ((0x5a >> d) & 1) ? __builtin_ctzll(r) : 63 - __builtin_clzll(r);
}

// --- Sliding attacks (sliders.cpp). One lookup record per square and kind: the index of
// an occupancy is Inicio + ((ocupadas & Mascara) * Multiplo >> Desplazamiento).
struct TipoMagia {
  uint64_t Mascara;         // squares that can stop a ray: each ray less its last square
  uint64_t Multiplo;        // maps the occupancies of Mascara to their entries
  uint32_t Inicio;          // first entry of the square
  uint32_t Desplazamiento;  // 64 minus the squares of Mascara
};
struct TipoMagias {
  TipoMagia Alfil[64];
  TipoMagia Torre[64];
};
constexpr int ENTRADAS_DESLIZANTES = 5248 + 102400;  // bishop entries, then rook entries
extern const TipoMagias Magias;                  // built at compile time
extern uint64_t AtaquesDeslizantes[ENTRADAS_DESLIZANTES];  // squares reached, blockers included
extern uint8_t  CuentasDeslizantes[ENTRADAS_DESLIZANTES];  // squares in that set
void IniciarAtaques();                           // fills both tables; runs at load time
// Entry of the squares a bishop (or rook) on s reaches over ocupadas.
inline int IndiceAlfil(int s, uint64_t ocupadas) {
  const TipoMagia &m = Magias.Alfil[s];
  return static_cast<int>(m.Inicio + (((ocupadas & m.Mascara) * m.Multiplo) >> m.Desplazamiento));
}
inline int IndiceTorre(int s, uint64_t ocupadas) {
  const TipoMagia &m = Magias.Torre[s];
  return static_cast<int>(m.Inicio + (((ocupadas & m.Mascara) * m.Multiplo) >> m.Desplazamiento));
}


// --- Position key (key.cpp)
extern const uint32_t zobrist_Tablero[14 * 64];
constexpr int ZOBRIST_TURNO = 480;
void ObtenerKey();

// --- FEN reading and writing, position set-up (fen.cpp, setup.cpp)
int CargarFen(char *fen, char *variante);
// The whole set-up of a FEN position (consumed in place): square colours, counts, clock,
// key history and ply cleared, the FEN read, the key computed. Returns CargarFen's result;
// after 0 the board must not be used. The evaluation's own reset is the caller's.
int CargarPosicion(char *fen, char *variante);
// Why perft or the search cannot walk the current position ("Illegal position: ..."), or
// null when they can.
const char *PosicionNoBuscable();
// The FEN of the current board, with the given full-move number (fen.cpp).
char *EscribirFen(char *texto, int numeroJugada);

// --- Move word (bits 0..6 from, 7..13 to, 14..17 piece, 18..21 captured,
// 22..25 promotion, 26..28 flags)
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
// Every list lives in its caller's frame with MAX_JUGADAS slots, unchecked. FEN reading
// refuses more than MAX_HOMBRES men of a colour (no game reaches more), and moves never
// add men, so the side to move has a king and at most 15 other pieces: even all queens
// (27 moves at most each) give 15 * 27 + 8 king steps + 2 castlings = 415 moves.
constexpr int MAX_HOMBRES = 16;
constexpr int MAX_JUGADAS = 416;
typedef TipoMovimiento ListaMovimientos[MAX_JUGADAS];

// --- Attack and check detection (attack.cpp; the square test itself, CasillaAtacada, is
// inline in attack.h, included below)
int Jaque(int bando);      // 1 when the king of side bando (1 white, 0 black) is attacked
// After a move but castling or en passant, made from a position whose side now to move
// was not in check: 1 when that side's king is attacked now, as Jaque(Turno) says.
int JugadaDaJaque(int32_t jugada);

// --- Move generation (movegen.cpp)
int GenerarMovimientos(int modo, TipoMovimiento *lista);

// --- Making and unmaking (makemove.cpp)
int  HacerMovimiento(int32_t jugada, int comprobarLegal);
// HacerMovimiento(jugada, 1) for callers that know whether the mover's king is attacked
// before the move (enJaque; pass 1 when unknown): same result, cheaper test out of check.
int  HacerMovimientoLegal(int32_t jugada, int enJaque);
void DeshacerMovimiento();
// The same two inline for the search's move loops, in makemove.h (included below): a node
// saved once by GuardarNodo(), then HacerMovimientoLegalEnLinea(jugada, nodo, enJaque) and
// DeshacerMovimientoEnLinea() for each of its moves.
void HacerMovimientoNull();
void DeshacerMovimientoNull();
void HacerMovimientoEnroque(int32_t jugada);     // the rare makers HacerMovimiento dispatches to
void HacerMovimientoAlPaso(int32_t jugada);
void HacerMovimientoCoronacion(int32_t jugada);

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
int TableroCorrecto();     // 1 when counts, king squares, maps and Clave agree with the board
int CasillasCorrectas(uint64_t casillas);  // 1 when those squares agree with the maps, which cover the board
// ASSERT(e): in checked builds (ASERCIONES, defined by the CMake options DEBUG and SANITIZE)
// a false e prints the expression, file and line and aborts; elsewhere e is not evaluated
// and costs nothing.
[[noreturn]] void FalloAsercion(const char *expresion, const char *archivo, int linea);
#ifdef ASERCIONES
#define ASSERT(e) ((e) ? (void)0 : FalloAsercion(#e, __FILE__, __LINE__))
#else
#define ASSERT(e) ((void)sizeof(!(e)))
#endif

// The piece primitives, inline (board-private).
#include "board/pieces.h"
// The attack tests over the square maps, inline: the board's makers and generators and the
// exchange evaluation build on them.
#include "board/attack.h"
// The make and unmake, inline (board-private but for the EnLinea pair the search uses).
#include "board/makemove.h"
