// Making and unmaking moves and null moves: squares, kings, rights, en passant, clock,
// piece counts and the incremental key. Writes TableroGlobal and the counts of Blancas/Negras.
#include "board/makemove.h"

// En-passant capture of the pawn on AlPaso (the pawn that made the double step).
static void CapturarAlPaso(int32_t jugada, int alPaso) {
  TipoTablero &t = TableroGlobal;
  const int o = Origen(jugada), d = Destino(jugada);
  QuitarPieza<PIEZA_TODO>(t.Casillas[alPaso], alPaso, t.Clave);
  MoverPieza<PIEZA_TODO, BANDO_LIBRE, CLASE_QUIETA>(t.Casillas[o], o, d, Vacia, t.Clave);
  t.AlPaso = 0;
}

// En-passant maker for the pawn standing on AlPaso when the move is made.
void HacerMovimientoAlPaso(int32_t jugada) { CapturarAlPaso(jugada, TableroGlobal.AlPaso); }

// Promotion, with or without capture: the pawn moves (taking what stands on Destino) and
// turns into the promotion piece there. A code that is no promotion piece is an internal
// error: it lands without key term or count.
void HacerMovimientoCoronacion(int32_t jugada) {
  TipoTablero &t = TableroGlobal;
  const int o = Origen(jugada), d = Destino(jugada), r = Coronacion(jugada);
  const int p = t.Casillas[o];
  const int q = t.Casillas[d];
  MoverPieza<PIEZA_TODO>(p, o, d, q, t.Clave);
  CambiarDerechosCapturada(q, d);
  QuitarPieza<PIEZA_TODO>(p, d, t.Clave);
  if (EsPiezaCoronacion(r)) {
    PonerPieza<PIEZA_TODO>(r, d, t.Clave);
  } else {
    Salir = 1;
    PonerPieza<0>(r, d);
  }
}

// Castling: king and rook to their castled squares, the mover's rights to -1.
void HacerMovimientoEnroque(int32_t jugada) {
  TipoTablero &t = TableroGlobal;
  const int o = Origen(jugada), d = Destino(jugada);
  bool blanco;
  int torreDesde, torreHasta, reyHasta;
  if (TipoJuego.Ajedrez960 == 1) {
    const int rey = t.Casillas[o];
    if (rey != ReyBlanco && rey != ReyNegro) return;
    blanco = rey == ReyBlanco;
    const int base = blanco ? 56 : 0;
    const bool corto = o < d;
    torreDesde = corto ? (blanco ? t.TorreCortaBlancas : t.TorreCortaNegras)
                       : (blanco ? t.TorreLargaBlancas : t.TorreLargaNegras);
    torreHasta = base + (corto ? 5 : 3);
    reyHasta = base + (corto ? 6 : 2);
    if (t.Casillas[d] != (blanco ? TorreBlanca : TorreNegra)) {
      LevantarParada(PARADA_ERROR);  // no castling rook: internal error, made all the same
      Salir = 1;
    }
  } else {
    blanco = Pieza(jugada) <= ReyBlanco;
    const int base = blanco ? 56 : 0;
    if (d == base + 6) { torreDesde = base + 7; torreHasta = base + 5; }
    else if (d == base + 2) { torreDesde = base; torreHasta = base + 3; }
    else { Salir = 1; return; }
    reyHasta = d;
  }
  const int rey = blanco ? ReyBlanco : ReyNegro;
  const int torre = blanco ? TorreBlanca : TorreNegra;
  if (blanco) {
    t.Clave ^= TerminoBlancas(t.EnroqueBlancas) ^ TerminoBlancas(-1);
    t.EnroqueBlancas = -1;
    t.CasillaReyBlanco = reyHasta;
  } else {
    t.Clave ^= TerminoNegras(t.EnroqueNegras) ^ TerminoNegras(-1);
    t.EnroqueNegras = -1;
    t.CasillaReyNegro = reyHasta;
  }
  // Both taken off before either is put, so a king or rook already on the other's (or
  // its own) destination comes out right in Chess960.
  QuitarPieza<PIEZA_CLAVE>(torre, torreDesde, t.Clave);
  QuitarPieza<PIEZA_CLAVE>(rey, o, t.Clave);
  PonerPieza<PIEZA_CLAVE>(torre, torreHasta, t.Clave);
  PonerPieza<PIEZA_CLAVE>(rey, reyHasta, t.Clave);
}

// Plays a generated move; with comprobarLegal = 1 returns 0 when it leaves the mover's
// king attacked, else 1. The move stays made either way and is taken back with
// DeshacerMovimiento. No allocation, no board copy: the undo entry holds what changes.
int HacerMovimiento(int32_t jugada, int comprobarLegal) {
  Mover(jugada);
  ASSERT(TableroCorrecto());
  if (comprobarLegal != 1) return 1;
  if (Pieza(jugada) <= ReyBlanco) return 1 - CasillaAtacada<false>(TableroGlobal.CasillaReyBlanco);
  return 1 - CasillaAtacada<true>(TableroGlobal.CasillaReyNegro);
}

// Plays a generated move and returns 1 when it is legal, exactly as HacerMovimiento(jugada, 1),
// given enJaque: 1 when the mover's king was attacked before the move (or when unknown).
// Out of check, an ordinary move other than the king's can only expose the king along the
// line through its origin, so one ray replaces the full attack test.
int HacerMovimientoLegal(int32_t jugada, int enJaque) {
  Mover(jugada);
  ASSERT(TableroCorrecto());
  return LegalTrasMover(jugada, enJaque);
}

// Puts king and rook back after castling (both rule sets); the rest of the undo is common.
void DeshacerPiezasEnroque(int32_t jugada) {
  const TipoTablero &t = TableroGlobal;
  const int o = Origen(jugada), d = Destino(jugada), rey = Pieza(jugada);
  const bool negro = rey > ReyBlanco;
  const int base = negro ? 0 : 56;
  const int torre = negro ? TorreNegra : TorreBlanca;
  if (TipoJuego.Ajedrez960 == 1) {
    // Both taken off their castled squares first, so a king or rook back on the other's
    // square comes out right.
    const bool larga = o >= d;
    const int torreDesde = larga ? (negro ? t.TorreLargaNegras : t.TorreLargaBlancas)
                                 : (negro ? t.TorreCortaNegras : t.TorreCortaBlancas);
    QuitarPieza<0>(rey, base + (larga ? 2 : 6));
    QuitarPieza<0>(torre, base + (larga ? 3 : 5));
    PonerPieza<0>(rey, o);
    PonerPieza<0>(torre, torreDesde);
  } else {
    if (d == base + 2) DevolverPieza<0, BANDO_LIBRE, CLASE_QUIETA>(torre, base, base + 3, Vacia);
    else if (d == base + 6) DevolverPieza<0, BANDO_LIBRE, CLASE_QUIETA>(torre, base + 7, base + 5, Vacia);
    else Salir = 1;
    DevolverPieza<0, BANDO_LIBRE, CLASE_QUIETA>(rey, o, d, Vacia);
  }
}

// Takes back the move recorded at Deshacer[Ply - 1]: pieces and counts from the move
// word, everything else from the undo entry. Checked builds check the whole board after it.
void DeshacerMovimiento() {
  Deshacer();
  ASSERT(TableroCorrecto());
}

// The kinds the inline maker leaves out: castling, en passant and promotion.
void MoverEspecial(int32_t jugada) {
  MoverGeneral(jugada);
  ASSERT(TableroCorrecto());
}

// Their undo (also perft's, which takes back the rare kinds through it).
void DeshacerEspecial() {
  DeshacerGeneral();
  ASSERT(TableroCorrecto());
}

// Passes the turn (null-move pruning) from the node it saves: the side term toggled and
// the en-passant term out (the node's base key), the clock on; the key after the pass
// goes into the history, where a move puts the key before it.
void HacerMovimientoNull() {
  TipoTablero &t = TableroGlobal;
  const TipoNodo n = GuardarEstado();
  n.Entrada->Jugada = 0;
  t.Clave = n.ClaveBase;
  t.AlPaso = 0;
  t.Regla50 = RelojTras(false, n.Regla50);
  ApuntarClave(t.Clave);
  PasarTurno(n);
  ASSERT(TableroCorrecto());
}

// Takes back the pass made by HacerMovimientoNull.
void DeshacerMovimientoNull() {
  RestaurarNodo(NodoDeshecho());
  ASSERT(TableroCorrecto());
}
