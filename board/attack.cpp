// Attack and check detection: whether a square or a king is attacked, by looking
// outward from the square over the square maps. Writes no board field (Salir on a bad side).
#include "board/attack.h"

// 1 when a black piece attacks s (the white king's test); s itself plays no part.
int JaqueBlancas(int s) { return CasillaAtacada<false>(s); }

// 1 when a white piece attacks s (the black king's test).
int JaqueNegras(int s) { return CasillaAtacada<true>(s); }

// 1 when the king of side bando (1 white, 0 black) is attacked; called after moves by the search.
int Jaque(int bando) {
  if (bando == 1) return CasillaAtacada<false>(TableroGlobal.CasillaReyBlanco);
  if (bando == 0) return CasillaAtacada<true>(TableroGlobal.CasillaReyNegro);
  Salir = 1;
  return 0;
}

// 1 when s is attacked by the opponent of the side to move; used for castling squares.
int Jaque2(int s) {
  if (TableroGlobal.Turno == 1) return CasillaAtacada<false>(s);
  if (TableroGlobal.Turno == 0) return CasillaAtacada<true>(s);
  Salir = 1;
  return 0;
}
