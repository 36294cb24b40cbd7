// Static exchange evaluation on the real board with the board's light make of captures,
// its geometry and its attack tests. Writes Casillas, the square maps and the king squares,
// restored on return.
#include <cstring>

#include "search/search.h"

// Clears the capture stack; once at start-up.
void Inicializar_See() { std::memset(&PilaLigera, 0, sizeof PilaLigera); }

// Makes a capture with the board's light make (Casillas, maps and king squares only) and
// returns 1 when it leaves the mover's king unattacked; the capture stays made either way.
// reySeguro: the mover's king is known to stand on its square unattacked before the
// capture, so only a line opened through the origin can attack it (unless the king moves).
// Out of line: copied into every search for attackers it costs about 0.7 % of the bench's
// instructions.
static __attribute__((noinline)) int HacerCapturaSee(int32_t jugada, bool reySeguro) {
  HacerCapturaLigera(jugada);
  const TipoTablero &b = TableroGlobal;
  const int pieza = Pieza(jugada);
  const bool blancas = pieza <= ReyBlanco;
  if (reySeguro && pieza != ReyBlanco && pieza != ReyNegro)
    return blancas ? !AtaqueDescubierto<false>(b.CasillaReyBlanco, Origen(jugada))
                   : !AtaqueDescubierto<true>(b.CasillaReyNegro, Origen(jugada));
  return Jaque(blancas ? 1 : 0) == 0;
}

// After the capture jugada by a piece of colour blancas (1 white), on the board as it
// stands: true when the other side's king stands on its square and is not attacked, given
// that nothing of that colour attacked it before the capture. A board without that king (a
// FEN may leave it out) gives false: its king field names a square that may have been
// attacked all along, and the full attack test must decide.
static SIEMPRE_EN_LINEA bool ReySeguroTras(int32_t jugada, int blancas) {
  const TipoTablero &b = TableroGlobal;
  if (blancas) return b.Casillas[b.CasillaReyNegro] == ReyNegro && !JaqueTrasMover<true>(jugada, b.CasillaReyNegro);
  return b.Casillas[b.CasillaReyBlanco] == ReyBlanco && !JaqueTrasMover<false>(jugada, b.CasillaReyBlanco);
}

// Tries the capture from square desde onto destino by piece; returns its word, left made,
// when legal, else undoes it and returns 0. A pawn reaching the last rank becomes a queen.
static inline int32_t IntentarCaptura(int desde, int destino, int pieza, bool reySeguro) {
  int coronacion = Ninguna;
  if (pieza == PeonBlanco && destino <= 7) coronacion = DamaBlanca;
  if (pieza == PeonNegro && destino >= 56) coronacion = DamaNegra;
  const int32_t jugada = (coronacion << 22) | (TableroGlobal.Casillas[destino] << 18) |
                         (pieza << 14) | (destino << 7) | desde;
  if (HacerCapturaSee(jugada, reySeguro)) return jugada;
  SeeDeshacerMovimiento();
  return 0;
}

// Single-step attackers (pawns, knights, the king) of the code pieza on the squares of
// desde, tried from the lowest square up (Descendente: from the highest down); the first
// legal capture on t stays made.
template <bool Descendente>
static inline int32_t ProbarSaltos(int t, int pieza, uint64_t desde, bool reySeguro) {
  for (; desde; desde &= ~BitCasilla(Descendente ? 63 - __builtin_clzll(desde) : __builtin_ctzll(desde))) {
    const int c = Descendente ? 63 - __builtin_clzll(desde) : __builtin_ctzll(desde);
    const int32_t jugada = IntentarCaptura(c, t, pieza, reySeguro);
    if (jugada) return jugada;
  }
  return 0;
}

// Ray indices of the board's geometry (-9, 9, -7, 7, 1, -1, 8, -8) in the order the
// bishop (9, -9, -7, 7), rook (1, -1, -8, 8) and queen (-9, 9, -7, 7, 1, -1, 8, -8)
// searches look along them.
static const int OrdenAlfil[4] = {1, 0, 2, 3};
static const int OrdenTorre[4] = {4, 5, 7, 6};
static const int OrdenDama[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// Tries the ray ends listed in orden that hold pieza; the first legal capture stays made.
// Only rays that hold such a piece somewhere are looked along. A ray's end is the first
// occupied square on the board as it stands: a capture only empties its origin, which was
// the end of its ray, so the square behind it is the ray's end from then on.
static inline int32_t ProbarRayos(int t, int pieza, const int *orden, int cuantos, bool reySeguro) {
  const TipoGeometriaTablero &g = GeometriaTablero;
  const uint64_t piezas = TableroGlobal.Mapas[pieza];
  if (!((g.Diagonales[t] | g.Rectas[t]) & piezas)) return 0;
  const uint64_t ocupadas = ~TableroGlobal.Mapas[Vacia];
  for (int i = 0; i < cuantos; i++) {
    if (!(g.Rayo[t][orden[i]] & piezas)) continue;
    const int c = PrimeraEnRayo(t, orden[i], ocupadas);
    if (TableroGlobal.Casillas[c] != pieza) continue;
    const int32_t jugada = IntentarCaptura(c, t, pieza, reySeguro);
    if (jugada) return jugada;
  }
  return 0;
}

// The least valuable legal capture of side bando (1 white) on the square, left made, or 0
// with nothing made: pawns (white from t + 7, then t + 9; black from t - 7, then t - 9),
// knights from the lowest square up, bishops, rooks, queens along their rays in order,
// then the king. The square must hold a piece of the other side. An illegal capture tried
// is undone. reySeguro as for HacerCapturaSee.
static inline int32_t MenorCaptura(int casilla, int bando, bool reySeguro) {
  const TipoTablero &b = TableroGlobal;
  const TipoGeometriaTablero &g = GeometriaTablero;
  const int32_t objetivo = b.Casillas[casilla];
  if (bando ? objetivo < PeonNegro : objetivo > ReyBlanco) return 0;
  const int d = bando ? 0 : 7;  // black codes are white codes + 7
  int32_t j;
  if (bando) j = ProbarSaltos<false>(casilla, PeonBlanco, g.Peon[1][casilla] & b.Mapas[PeonBlanco], reySeguro);
  else j = ProbarSaltos<true>(casilla, PeonNegro, g.Peon[0][casilla] & b.Mapas[PeonNegro], reySeguro);
  if (j) return j;
  if ((j = ProbarSaltos<false>(casilla, CaballoBlanco + d, g.Caballo[casilla] & b.Mapas[CaballoBlanco + d],
                               reySeguro)))
    return j;
  if ((j = ProbarRayos(casilla, AlfilBlanco + d, OrdenAlfil, 4, reySeguro))) return j;
  if ((j = ProbarRayos(casilla, TorreBlanca + d, OrdenTorre, 4, reySeguro))) return j;
  if ((j = ProbarRayos(casilla, DamaBlanca + d, OrdenDama, 8, reySeguro))) return j;
  // The king's own capture always takes the full test.
  return ProbarSaltos<false>(casilla, ReyBlanco + d, g.Rey[casilla] & b.Mapas[ReyBlanco + d], false);
}

// Returns the material outcome of the capture jugada when both sides recapture with their
// least valuable legal piece until one has none. Called with the move not yet made and
// bando the mover (ordering, full-width search), or made and bando the side now to move
// (quiescence); both give the same value. Castling and en passant give 1, a capture that is
// illegal where it stands 1, a move without capture 0. No move is generated.
int See(int32_t jugada, int bando) {
  TipoTablero &b = TableroGlobal;
  const int t = Destino(jugada);
  const int v = Capturada(jugada);
  int recapturas[40];
  int k = 0;

  // 1. Special moves and the first capture.
  PilaLigera.Numero = 0;
  if (jugada & (FlagEnroque | FlagAlPaso)) return 1;
  if (b.Casillas[t] == v) {
    if (!HacerCapturaSee(jugada, false)) {
      SeeDeshacerMovimiento();
      return 1;
    }
    bando = bando ? 0 : 1;
  } else if (v == Ninguna) {
    return 0;
  }

  // 2. Recaptures in turn, nobody stopping, until one side has none.
  // Whether the side about to capture is in check follows from the capture before it:
  // its king was safe before that capture (it had just moved legally, or the position
  // was legal with it not to move).
  bool reySeguro = ReySeguroTras(jugada, bando ? 0 : 1);
  for (; k < 40; k++) {
    recapturas[k] = MenorCaptura(t, bando, reySeguro);
    if (recapturas[k] == 0) break;
    reySeguro = ReySeguroTras(recapturas[k], bando);
    bando = bando ? 0 : 1;
  }

  // 3. Restore the board, then sum the values taken with alternating signs.
  while (PilaLigera.Numero > 0) SeeDeshacerMovimiento();
  int valor = ValorPieza(v);
  for (int i = 0; i < k; i++) {
    const int tomado = ValorPieza(Capturada(recapturas[i]));
    valor += (i & 1) ? tomado : -tomado;
  }
  return valor;
}
