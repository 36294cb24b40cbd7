// Reached through board.h: the hot part of making and unmaking a move, inlined into the
// public make/unmake, into perft and into the search's move loops (the EnLinea pair at the
// end). The rare kinds (castling, en passant, promotion) stay calls.
#pragma once

#include <cstddef>
#include <cstring>

#include "board/board.h"

// The attack tests the legality test uses (attack.h, which may be read after this file
// when a unit starts with it).
template <bool Blanco> static inline int CasillaAtacada(int s);
template <bool AtacanBlancas> static SIEMPRE_EN_LINEA int AtaqueDescubierto(int k, int o);

void DeshacerPiezasEnroque(int32_t jugada);  // castling pieces back (makemove.cpp)

// Key terms of the castling rights, white and black.
static inline uint32_t TerminoBlancas(int derechos) { return zobrist_Tablero[510 - derechos]; }
static inline uint32_t TerminoNegras(int derechos) { return zobrist_Tablero[449 + derechos]; }

// HistorialClaves bound. Nothing else limits NumeroClaves (game moves, the FEN clock
// and the search line all add keys), so when the array is full the oldest half is
// dropped and the newest keys move down in order. The repetition test looks back at
// most Regla50 <= 100 entries from NumeroClaves, and the search root is entry
// NumeroClaves - Ply, so the kept 400 keys hold everything it can read.
constexpr int CLAVES_CONSERVADAS = MAX_CLAVES / 2;

// Writes clave at HistorialClaves[NumeroClaves] without counting it.
static inline void ApuntarClave(uint32_t clave) {
  TipoTablero &t = TableroGlobal;
  if (t.NumeroClaves >= MAX_CLAVES) {
    std::memmove(t.HistorialClaves, t.HistorialClaves + (t.NumeroClaves - CLAVES_CONSERVADAS),
                 CLAVES_CONSERVADAS * sizeof t.HistorialClaves[0]);
    t.NumeroClaves = CLAVES_CONSERVADAS;
  }
  t.HistorialClaves[t.NumeroClaves] = clave;
}

// The half-move clock after a move from a position whose clock is reloj: 0 after a
// capture or a pawn move, one more after any other move or a null move. Every maker
// takes the clock from here.
static SIEMPRE_EN_LINEA int32_t RelojTras(bool capturaOPeon, int32_t reloj) { return capturaOPeon ? 0 : reloj + 1; }

// The ply after a move or null move made at ply: one more, stopping at 63 so that the
// undo stack is never written past its end. Every maker takes the ply from here.
static SIEMPRE_EN_LINEA int32_t PlyTras(int32_t ply) { return ply <= MAX_PLY - 2 ? ply + 1 : ply; }

// Rights r of one side after its rook leaves square o: the short or long right of that
// rook goes; 0 and -1 stay.
static inline int32_t DerechosTrasTorre(int32_t r, int o, int corta, int larga) {
  if (r <= 0) return r;
  if (o == corta) r &= ~1;
  if (o == larga) r &= ~2;
  return r;
}

// King-square and castling-right changes of an ordinary move of the piece p from o to d.
static inline void CambiarRey(int p, int o, int d, TipoTablero &t = TableroGlobal) {
  int32_t r;
  switch (p) {
    case ReyBlanco:
      t.CasillaReyBlanco = d;
      if (t.EnroqueBlancas > 0) {
        t.Clave ^= TerminoBlancas(t.EnroqueBlancas) ^ TerminoBlancas(0);
        t.EnroqueBlancas = 0;
      }
      break;
    case ReyNegro:
      t.CasillaReyNegro = d;
      if (t.EnroqueNegras > 0) {
        t.Clave ^= TerminoNegras(t.EnroqueNegras) ^ TerminoNegras(0);
        t.EnroqueNegras = 0;
      }
      break;
    case TorreBlanca:
      r = DerechosTrasTorre(t.EnroqueBlancas, o, t.TorreCortaBlancas, t.TorreLargaBlancas);
      if (r != t.EnroqueBlancas) {
        t.Clave ^= TerminoBlancas(t.EnroqueBlancas) ^ TerminoBlancas(r);
        t.EnroqueBlancas = r;
      }
      break;
    case TorreNegra:
      r = DerechosTrasTorre(t.EnroqueNegras, o, t.TorreCortaNegras, t.TorreLargaNegras);
      if (r != t.EnroqueNegras) {
        t.Clave ^= TerminoNegras(t.EnroqueNegras) ^ TerminoNegras(r);
        t.EnroqueNegras = r;
      }
      break;
    default:
      break;
  }
}

// A rook taken on its castling square takes that right with it, as if it had moved
// away; Bando, when known, is the side that captures, so q can only be the other's rook.
template <int Bando = BANDO_LIBRE>
static SIEMPRE_EN_LINEA void CambiarDerechosCapturada(int q, int d, TipoTablero &t = TableroGlobal) {
  if (Bando != 1 && q == TorreBlanca) CambiarRey(TorreBlanca, d, d, t);
  if (Bando != 0 && q == TorreNegra) CambiarRey(TorreNegra, d, d, t);
}

// Whether the ordinary move jugada of class Clase (see CLASE_LIBRE) by side Bando takes a
// rook, and so may have changed the other side's rights.
template <int Bando, int Clase> static SIEMPRE_EN_LINEA bool TomaTorre(int32_t jugada) {
  if (Clase & CLASE_QUIETA) return false;
  const int q = Capturada(jugada);
  return (Bando != 1 && q == TorreBlanca) || (Bando != 0 && q == TorreNegra);
}

// The two king squares and the two rights fields lie side by side, in the same order,
// in the board record and in an undo entry: they move as one 16-byte block.
static_assert(offsetof(TipoTablero, EnroqueNegras) - offsetof(TipoTablero, CasillaReyBlanco) == 12, "layout");
static_assert(offsetof(TipoDeshacer, EnroqueNegras) - offsetof(TipoDeshacer, CasillaReyBlanco) == 12, "layout");
static SIEMPRE_EN_LINEA void CopiarReyesYDerechos(int32_t *destino, const int32_t *origen) {
  std::memcpy(destino, origen, 4 * sizeof(int32_t));
}

// Key, kings, rights, en-passant pawn and clock back from an undo entry.
static SIEMPRE_EN_LINEA void RestaurarEstado(TipoTablero &t, const TipoDeshacer &e) {
  t.Clave = e.Clave;
  CopiarReyesYDerechos(&t.CasillaReyBlanco, &e.CasillaReyBlanco);
  t.AlPaso = e.AlPaso;
  t.Regla50 = e.Regla50;
}

void MoverEspecial(int32_t jugada);    // castling, en passant, promotion (makemove.cpp)
void DeshacerEspecial();               // their undo (makemove.cpp)

// True for castling, en passant and promotions: a flag set or a promotion field other
// than 15 (all four bits set), tested in one step.
static SIEMPRE_EN_LINEA bool EsEspecial(int32_t jugada) {
  return ((jugada ^ MASCARA_CORONACION) & (FlagEnroque | FlagAlPaso | MASCARA_CORONACION)) != 0;
}

// Where the moves of one node start from: its undo entry (written but for the move word)
// and its ply, side to move and key count, which each move changes and its undo restores.
struct TipoNodo {
  TipoDeshacer *Entrada;
  int32_t Ply;
  int32_t Turno;
  int32_t NumeroClaves;
  // What every ordinary move of the node starts from (filled by GuardarEstado): the key
  // with the side term and the old en-passant term already taken out, the child's ply
  // and the node's own clock.
  uint32_t ClaveBase;
  int32_t PlyHijo;
  int32_t Regla50;
};

// Steps 1 and 2 up to the move word: the undo entry of this ply with the state before
// the move, and that key in HistorialClaves (NumeroClaves is raised by the move itself).
// Every move of one node writes the same values, since each is undone before the next
// is made, so perft writes them once per node.
static SIEMPRE_EN_LINEA TipoNodo GuardarEstado() {
  TipoTablero &t = TableroGlobal;
  TipoDeshacer &e = t.Deshacer[t.Ply];
  e.Clave = t.Clave;
  CopiarReyesYDerechos(&e.CasillaReyBlanco, &t.CasillaReyBlanco);
  e.AlPaso = t.AlPaso;
  e.Regla50 = t.Regla50;
  ApuntarClave(t.Clave);
  const uint32_t base = t.Clave ^ zobrist_Tablero[ZOBRIST_TURNO] ^ (t.AlPaso != 0 ? zobrist_Tablero[t.AlPaso] : 0);
  return TipoNodo{&e, t.Ply, t.Turno, t.NumeroClaves,
                  base, PlyTras(t.Ply), t.Regla50};
}

// Steps 2 (the count), 8 and 9 of a move from node n: key count, ply and side of its child.
template <int Bando = BANDO_LIBRE> static SIEMPRE_EN_LINEA void PasarTurno(const TipoNodo &n) {
  TipoTablero &t = TableroGlobal;
  t.NumeroClaves = n.NumeroClaves + 1;
  t.Ply = n.PlyHijo;
  t.Turno = Bando == BANDO_LIBRE ? 1 - n.Turno : 1 - Bando;
}

// Making an ordinary move, capture or double step from node n but for PasarTurno.
// pieza, o and d are the word's piece, origin and destination fields, which a generator
// hands in apart from the word; Clase is what it knew of the move (the captured field
// then names the piece on the destination).
template <int Bando = BANDO_LIBRE, int Clase = CLASE_LIBRE>
static SIEMPRE_EN_LINEA void MoverPiezasOrdinario(int32_t jugada, const TipoNodo &n, int pieza, int o, int d,
                                                  TipoTablero &t = TableroGlobal) {
  const int32_t *c = t.Casillas;
  constexpr bool conocida = (Clase & CLASE_CONOCIDA) != 0;
  n.Entrada->Jugada = jugada;
  const int p = Bando == BANDO_LIBRE ? c[o] : pieza;
  const int q = (Clase & CLASE_QUIETA) ? int{Vacia} : (Clase & CLASE_CAPTURA) ? Capturada(jugada) : c[d];
  // 3. En passant; 7. the side term (both in the node's base key).
  uint32_t k = n.ClaveBase;
  if (conocida ? (Clase & CLASE_DOBLE) != 0 : (jugada & FlagPeonDoble) != 0) {
    t.AlPaso = d;
    k ^= zobrist_Tablero[d];
  } else {
    t.AlPaso = 0;
  }
  // 4. Half-move clock.
  const bool peon = conocida ? (Clase & CLASE_PEON) != 0
                  : Bando == 1 ? pieza == PeonBlanco
                  : Bando == 0 ? pieza == PeonNegro : (pieza == PeonBlanco || pieza == PeonNegro);
  t.Regla50 = RelojTras(peon || Captura<Clase>(q), n.Regla50);
  // 5. The normal maker: the piece and the one it takes, with their key terms and count.
  MoverPieza<PIEZA_TODO, Bando, Clase>(p, o, d, q, k, t);
  t.Clave = k;
  // Only kings and rooks (codes 4, 6, 11, 13) touch king squares or rights: moving, or
  // (a rook) being taken.
  constexpr uint32_t reyesYTorres = Bando == 1 ? 0x50u : Bando == 0 ? 0x2800u : 0x2850u;
  if ((!conocida || (Clase & (CLASE_REY | CLASE_TORRE))) && static_cast<unsigned>(p) < 16 &&
      ((reyesYTorres >> p) & 1))
    CambiarRey(p, o, d, t);
  if (Captura<Clase>(q)) CambiarDerechosCapturada<Bando>(q, d, t);
}

template <int Bando = BANDO_LIBRE, int Clase = CLASE_LIBRE>
static SIEMPRE_EN_LINEA void MoverPiezasOrdinario(int32_t jugada, const TipoNodo &n) {
  MoverPiezasOrdinario<Bando, Clase>(jugada, n, Pieza(jugada), Origen(jugada), Destino(jugada));
}

// The rest of making an ordinary move, capture or double step from node n.
template <int Bando = BANDO_LIBRE> static SIEMPRE_EN_LINEA void MoverOrdinario(int32_t jugada, const TipoNodo &n) {
  MoverPiezasOrdinario<Bando>(jugada, n);
  PasarTurno<Bando>(n);
}

// The pieces, maps and count of the ordinary move jugada back, from the word (Clase as
// for MoverPiezasOrdinario).
template <int Bando = BANDO_LIBRE, int Clase = CLASE_LIBRE>
static SIEMPRE_EN_LINEA void DeshacerPiezasOrdinario(int32_t jugada, int pieza, int o, int d,
                                                     TipoTablero &t = TableroGlobal) {
  const int cap = Capturada(jugada);
  const int q = (Clase & CLASE_QUIETA) ? int{Vacia} : (Clase & CLASE_CAPTURA) ? cap : cap != Ninguna ? cap : int{Vacia};
  // A known side's move word names the piece now on d (see BANDO_LIBRE).
  const int p = Bando == BANDO_LIBRE ? t.Casillas[d] : pieza;
  DevolverPieza<PIEZA_CUENTA, Bando, Clase>(p, o, d, q, t);
}

template <int Bando = BANDO_LIBRE, int Clase = CLASE_LIBRE>
static SIEMPRE_EN_LINEA void DeshacerPiezasOrdinario(int32_t jugada) {
  DeshacerPiezasOrdinario<Bando, Clase>(jugada, Pieza(jugada), Origen(jugada), Destino(jugada));
}

// Key count, ply, side, key, kings, rights, en-passant pawn and clock of node n back.
template <int Bando = BANDO_LIBRE> static SIEMPRE_EN_LINEA void RestaurarNodo(const TipoNodo &n) {
  TipoTablero &t = TableroGlobal;
  t.NumeroClaves = n.NumeroClaves;
  t.Ply = n.Ply;
  t.Turno = Bando == BANDO_LIBRE ? n.Turno : Bando;
  RestaurarEstado(t, *n.Entrada);
}

// Takes back the ordinary move jugada made from node n: its pieces and count from the
// word, the rest from the node.
template <int Bando = BANDO_LIBRE> static SIEMPRE_EN_LINEA void DeshacerOrdinario(int32_t jugada, const TipoNodo &n) {
  DeshacerPiezasOrdinario<Bando>(jugada);
  RestaurarNodo<Bando>(n);
}

// Making a castling move from node n: HacerMovimientoEnroque moves king and rook with
// their key terms and sets the mover's rights; the node's base key, the clock and
// PasarTurno give the rest.
static SIEMPRE_EN_LINEA void MoverEnroque(int32_t jugada, const TipoNodo &n) {
  TipoTablero &t = TableroGlobal;
  n.Entrada->Jugada = jugada;
  t.Clave = n.ClaveBase;
  t.Regla50 = RelojTras(Capturada(jugada) != Ninguna, n.Regla50);
  HacerMovimientoEnroque(jugada);
  t.AlPaso = 0;
  PasarTurno(n);
}

// Takes back the castling move jugada made from node n.
static SIEMPRE_EN_LINEA void DeshacerEnroque(int32_t jugada, const TipoNodo &n) {
  DeshacerPiezasEnroque(jugada);
  RestaurarNodo(n);
}

// Makes a move of any kind (steps 1 to 9, no legality test) from the node it saves:
// castling, en passant and promotions by their makers, everything else by the ordinary
// one. An en-passant word needs the pawn that made the double step (AlPaso).
static inline void MoverGeneral(int32_t jugada) {
  TipoTablero &t = TableroGlobal;
  const TipoNodo n = GuardarEstado();
  if (jugada & FlagEnroque) {
    MoverEnroque(jugada, n);
    return;
  }
  const bool alPaso = (jugada & FlagAlPaso) && !(jugada & FlagPeonDoble) && t.AlPaso != 0;
  if (!alPaso && Coronacion(jugada) == Ninguna) {
    MoverOrdinario(jugada, n);
    return;
  }
  n.Entrada->Jugada = jugada;
  t.Clave = n.ClaveBase;
  const int pieza = Pieza(jugada);
  t.Regla50 = RelojTras(pieza == PeonBlanco || pieza == PeonNegro || Capturada(jugada) != Ninguna, n.Regla50);
  if (alPaso) HacerMovimientoAlPaso(jugada);
  else HacerMovimientoCoronacion(jugada);
  t.AlPaso = 0;
  PasarTurno(n);
}

// The node a move was made from, for taking back the move recorded at Deshacer[Ply - 1]
// (its key count, ply and side; the rest is in the undo entry).
static SIEMPRE_EN_LINEA TipoNodo NodoDeshecho() {
  TipoTablero &t = TableroGlobal;
  return TipoNodo{&t.Deshacer[t.Ply - 1], t.Ply - 1, 1 - t.Turno, t.NumeroClaves - 1, 0, 0, 0};
}

// Makes a move (steps 1 to 9, no legality test). Ordinary moves, captures and double
// steps, the bulk of every tree, take the straight path here; the other kinds go to
// MoverEspecial, which follows the same steps.
static SIEMPRE_EN_LINEA void Mover(int32_t jugada) {
  if (EsEspecial(jugada)) {
    MoverEspecial(jugada);
    return;
  }
  MoverOrdinario(jugada, GuardarEstado());
}

// The legality test of HacerMovimientoLegal, after Mover; Ordinaria when the move is known
// to be neither castling nor en passant.
template <bool Ordinaria = false, int Bando = BANDO_LIBRE>
static SIEMPRE_EN_LINEA int LegalTrasMover(int32_t jugada, int enJaque) {
  const TipoTablero &t = TableroGlobal;
  const int pieza = Pieza(jugada);
  const bool blanco = Bando == BANDO_LIBRE ? pieza <= ReyBlanco : Bando == 1;
  const int rey = blanco ? t.CasillaReyBlanco : t.CasillaReyNegro;
  if (!enJaque && pieza != ReyBlanco && pieza != ReyNegro && Origen(jugada) != rey &&
      (Ordinaria || !(jugada & (FlagAlPaso | FlagEnroque)))) {
    return 1 - (blanco ? AtaqueDescubierto<false>(rey, Origen(jugada)) : AtaqueDescubierto<true>(rey, Origen(jugada)));
  }
  return 1 - (blanco ? CasillaAtacada<false>(rey) : CasillaAtacada<true>(rey));
}

// Takes back the move recorded at Deshacer[Ply - 1]: pieces and counts from the move
// word, everything else from the undo entry.
static inline void DeshacerGeneral() {
  TipoTablero &t = TableroGlobal;
  const TipoDeshacer &e = t.Deshacer[t.Ply - 1];
  const int32_t jugada = e.Jugada;
  const int o = Origen(jugada), d = Destino(jugada), p = Pieza(jugada);
  const int cap = Capturada(jugada), r = Coronacion(jugada);
  const bool negro = p > ReyBlanco;

  // 1. to 4. Pieces and counts back, in the reverse order of their maker's steps.
  if (jugada & FlagEnroque) {
    DeshacerPiezasEnroque(jugada);
  } else if ((jugada & FlagAlPaso) && e.AlPaso != 0) {
    // The en-passant pawn stands beside the destination.
    DevolverPieza<0, BANDO_LIBRE, CLASE_QUIETA>(p, o, d, Vacia);
    PonerPieza<PIEZA_CUENTA>(negro ? PeonBlanco : PeonNegro, e.AlPaso);
  } else if (r != Ninguna) {
    // The promotion piece turns back into the pawn, which goes back taking nothing.
    const int peon = negro ? PeonNegro : PeonBlanco;
    if (EsPiezaCoronacion(r)) {
      QuitarPieza<PIEZA_CUENTA>(r, d);
    } else {
      Salir = 1;
      QuitarPieza<0>(r, d);
    }
    PonerPieza<PIEZA_CUENTA>(peon, d);
    DevolverPieza<PIEZA_CUENTA>(peon, o, d, cap != Ninguna ? cap : int{Vacia});
  } else {
    DeshacerPiezasOrdinario(jugada);
  }

  // 5. The rest from the undo entry.
  RestaurarNodo(NodoDeshecho());
}

// Takes back the last move; ordinary moves and captures inline, the rest in DeshacerEspecial.
static SIEMPRE_EN_LINEA void Deshacer() {
  const TipoNodo n = NodoDeshecho();
  if (EsEspecial(n.Entrada->Jugada)) {
    DeshacerEspecial();
    return;
  }
  DeshacerOrdinario(n.Entrada->Jugada, n);
}

// HacerMovimientoLegal and DeshacerMovimiento inline, for the two search loops, where the
// call itself cost a fifth of the work. The search saves its node once (GuardarNodo, before
// its move loop and after anything else it makes there, such as the null move): its
// children write only the undo entries and history keys above its own, so they stay valid
// for every move. A child may move the history down (ApuntarClave), the node's key with it,
// so the count is taken as it stands at each move, never from the node.
static SIEMPRE_EN_LINEA TipoNodo GuardarNodo() {
  TipoNodo nodo = GuardarEstado();
  nodo.NumeroClaves = 0;  // never read: each move takes the count as it stands
  return nodo;
}
static SIEMPRE_EN_LINEA int HacerMovimientoLegalEnLinea(int32_t jugada, const TipoNodo &n, int enJaque) {
  TipoTablero &t = TableroGlobal;
  if (EsEspecial(jugada)) {
    MoverEspecial(jugada);
  } else {
    MoverPiezasOrdinario(jugada, n);
    t.NumeroClaves++;
    t.Ply = n.PlyHijo;
    t.Turno = 1 - n.Turno;
  }
  ASSERT(TableroCorrecto());
  return LegalTrasMover(jugada, enJaque);
}
static SIEMPRE_EN_LINEA void DeshacerMovimientoEnLinea() {
  Deshacer();
  ASSERT(TableroCorrecto());
}
