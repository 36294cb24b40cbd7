// Attack and check detection: whether a square or a king is attacked, by looking
// outward from the square over the square maps, and the check test after a move. Writes no
// board field (Salir on a bad side).
#include "board/attack.h"

// 1 when the king of side bando (1 white, 0 black) is attacked; called after moves by the search.
int Jaque(int bando) {
  if (bando == 1) return CasillaAtacada<false>(TableroGlobal.CasillaReyBlanco);
  if (bando == 0) return CasillaAtacada<true>(TableroGlobal.CasillaReyNegro);
  Salir = 1;
  return 0;
}

// 1 when the move just made (neither castling nor en passant) left the king of the side
// now to move attacked; the search asks it after each legal move. Equal to Jaque(Turno)
// when that king was safe before the move. A side without its king on its square (a FEN
// may leave it out) takes the full test of the square its king field holds.
int JugadaDaJaque(int32_t jugada) {
  const TipoTablero &t = TableroGlobal;
  if (t.Turno == 1) {
    const int k = t.CasillaReyBlanco;
    return t.Casillas[k] == ReyBlanco ? JaqueTrasMover<false>(jugada, k) : CasillaAtacada<false>(k);
  }
  const int k = t.CasillaReyNegro;
  return t.Casillas[k] == ReyNegro ? JaqueTrasMover<true>(jugada, k) : CasillaAtacada<true>(k);
}
