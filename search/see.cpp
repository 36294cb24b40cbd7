// Static exchange evaluation: plays out the captures on one square on the real board
// with a light make/unmake of its own. Writes Casillas and the king squares, restored on return.
#include <cstring>

#include "search/search.h"

// Captures currently made by the exchange evaluation, with the king squares before each.
// A sequence on one square has fewer than 40 captures (32 pieces), so the stack never fills.
struct TipoSeeMove {
  int32_t NumeroSee;
  struct {
    int32_t Jugada;
    int32_t CasillaReyBlanco;
    int32_t CasillaReyNegro;
  } Pila[41];
};
static TipoSeeMove SeeMove;

static const int See_Mov_Ca[8] = {-17, -15, -10, -6, 6, 10, 15, 17};
static const int See_Mov_Al[4] = {9, -9, -7, 7};
static const int See_Mov_To[4] = {1, -1, -8, 8};
static const int See_Mov_Da[8] = {-9, 9, -7, 7, 1, -1, 8, -8};

// Clears the capture stack; once at start-up.
void Inicializar_See() { std::memset(&SeeMove, 0, sizeof SeeMove); }

// Makes a capture touching only Casillas and the king squares; returns 1 when it leaves
// the mover's king unattacked. The capture stays made either way.
int SeeHacerMovimiento(int32_t jugada) {
  TipoTablero &t = TableroGlobal;
  auto &e = SeeMove.Pila[SeeMove.NumeroSee++];
  e.Jugada = jugada;
  e.CasillaReyBlanco = t.CasillaReyBlanco;
  e.CasillaReyNegro = t.CasillaReyNegro;
  const int o = Origen(jugada), d = Destino(jugada);
  const int pieza = t.Casillas[o];
  if (pieza == ReyBlanco) t.CasillaReyBlanco = d;
  else if (pieza == ReyNegro) t.CasillaReyNegro = d;
  t.Casillas[d] = pieza;
  t.Casillas[o] = Vacia;
  if (Coronacion(jugada) != Ninguna) t.Casillas[d] = Coronacion(jugada);
  return Jaque(Pieza(jugada) <= 6 ? 1 : 0) == 0;
}

// Undoes the last capture made by SeeHacerMovimiento.
void SeeDeshacerMovimiento() {
  TipoTablero &t = TableroGlobal;
  const auto &e = SeeMove.Pila[--SeeMove.NumeroSee];
  const int32_t jugada = e.Jugada;
  const int o = Origen(jugada), d = Destino(jugada);
  t.Casillas[o] = t.Casillas[d];
  t.Casillas[d] = Capturada(jugada);
  if (Coronacion(jugada) != Ninguna) t.Casillas[o] = Pieza(jugada) < 7 ? PeonBlanco : PeonNegro;
  t.CasillaReyBlanco = e.CasillaReyBlanco;
  t.CasillaReyNegro = e.CasillaReyNegro;
}

// Tries the capture from square desde onto destino by piece; returns its word, left made,
// when legal, else undoes it and returns 0.
static inline int32_t IntentarCaptura(int desde, int destino, int pieza) {
  int coronacion = Ninguna;
  if (pieza == PeonBlanco && destino <= 7) coronacion = DamaBlanca;
  if (pieza == PeonNegro && destino >= 56) coronacion = DamaNegra;
  const int32_t jugada = (coronacion << 22) | (TableroGlobal.Casillas[destino] << 18) |
                         (pieza << 14) | (destino << 7) | desde;
  if (SeeHacerMovimiento(jugada)) return jugada;
  SeeDeshacerMovimiento();
  return 0;
}

// Target squares of a white finder hold a black piece, of a black finder a white one.
static inline bool ObjetivoValido(int t, int pieza) {
  const int c = TableroGlobal.Casillas[t];
  return pieza <= 6 ? c >= 8 : c <= 6;
}

// Single-step attackers (pawns, knights, king steps): the candidate must be on the board
// and keep (igualColor) or change the colour of t; a step wrapping an edge breaks this.
static int32_t BuscarSaltos(int t, int pieza, const int *desplazamientos, int cuantos, bool igualColor) {
  const TipoTablero &b = TableroGlobal;
  for (int i = 0; i < cuantos; i++) {
    const int c = t + desplazamientos[i];
    if (c < 0 || c > 63) continue;
    if ((b.ColorCasilla[c] == b.ColorCasilla[t]) != igualColor) continue;
    if (b.Casillas[c] != pieza) continue;
    const int32_t jugada = IntentarCaptura(c, t, pieza);
    if (jugada) return jugada;
  }
  return 0;
}

// Diagonal rays keep the colour of t at every step; a ray stops at the first occupied square.
static int32_t BuscarDiagonal(int t, int pieza, const int *direcciones, int cuantas) {
  const TipoTablero &b = TableroGlobal;
  const int color = b.ColorCasilla[t];
  for (int i = 0; i < cuantas; i++) {
    for (int c = t + direcciones[i]; c >= 0 && c <= 63 && b.ColorCasilla[c] == color;
         c += direcciones[i]) {
      if (b.Casillas[c] == Vacia) continue;
      if (b.Casillas[c] == pieza) {
        const int32_t jugada = IntentarCaptura(c, t, pieza);
        if (jugada) return jugada;
      }
      break;
    }
  }
  return 0;
}

// Straight rays change colour at every step; a wrap from the h to the a file does not.
static int32_t BuscarRecta(int t, int pieza, const int *direcciones, int cuantas) {
  const TipoTablero &b = TableroGlobal;
  for (int i = 0; i < cuantas; i++) {
    int previa = t;
    for (int c = t + direcciones[i]; c >= 0 && c <= 63 && b.ColorCasilla[c] != b.ColorCasilla[previa];
         previa = c, c += direcciones[i]) {
      if (b.Casillas[c] == Vacia) continue;
      if (b.Casillas[c] == pieza) {
        const int32_t jugada = IntentarCaptura(c, t, pieza);
        if (jugada) return jugada;
      }
      break;
    }
  }
  return 0;
}

static const int PeonB[2] = {7, 9};
static const int PeonN[2] = {-7, -9};

// Attacker finders, one per piece kind and colour: the least valuable legal capture of
// that kind on t, left made, or 0.
int32_t SeePeonesB(int t)  { return ObjetivoValido(t, PeonBlanco) ? BuscarSaltos(t, PeonBlanco, PeonB, 2, true) : 0; }
int32_t SeePeonesN(int t)  { return ObjetivoValido(t, PeonNegro) ? BuscarSaltos(t, PeonNegro, PeonN, 2, true) : 0; }
int32_t SeeCaballoB(int t) { return ObjetivoValido(t, CaballoBlanco) ? BuscarSaltos(t, CaballoBlanco, See_Mov_Ca, 8, false) : 0; }
int32_t SeeCaballoN(int t) { return ObjetivoValido(t, CaballoNegro) ? BuscarSaltos(t, CaballoNegro, See_Mov_Ca, 8, false) : 0; }
int32_t SeeAlfilB(int t)   { return ObjetivoValido(t, AlfilBlanco) ? BuscarDiagonal(t, AlfilBlanco, See_Mov_Al, 4) : 0; }
int32_t SeeAlfilN(int t)   { return ObjetivoValido(t, AlfilNegro) ? BuscarDiagonal(t, AlfilNegro, See_Mov_Al, 4) : 0; }
int32_t SeeTorreB(int t)   { return ObjetivoValido(t, TorreBlanca) ? BuscarRecta(t, TorreBlanca, See_Mov_To, 4) : 0; }
int32_t SeeTorreN(int t)   { return ObjetivoValido(t, TorreNegra) ? BuscarRecta(t, TorreNegra, See_Mov_To, 4) : 0; }

int32_t SeeDamaB(int t) {
  if (!ObjetivoValido(t, DamaBlanca)) return 0;
  const int32_t j = BuscarDiagonal(t, DamaBlanca, See_Mov_Da, 4);
  return j ? j : BuscarRecta(t, DamaBlanca, See_Mov_Da + 4, 4);
}
int32_t SeeDamaN(int t) {
  if (!ObjetivoValido(t, DamaNegra)) return 0;
  const int32_t j = BuscarDiagonal(t, DamaNegra, See_Mov_Da, 4);
  return j ? j : BuscarRecta(t, DamaNegra, See_Mov_Da + 4, 4);
}
int32_t SeeReyB(int t) {
  if (!ObjetivoValido(t, ReyBlanco)) return 0;
  const int32_t j = BuscarSaltos(t, ReyBlanco, See_Mov_Da, 4, true);
  return j ? j : BuscarSaltos(t, ReyBlanco, See_Mov_Da + 4, 4, false);
}
int32_t SeeReyN(int t) {
  if (!ObjetivoValido(t, ReyNegro)) return 0;
  const int32_t j = BuscarSaltos(t, ReyNegro, See_Mov_Da, 4, true);
  return j ? j : BuscarSaltos(t, ReyNegro, See_Mov_Da + 4, 4, false);
}

// First occupied square along each ray from t (-1 when the ray ends empty): diagonals in
// See_Mov_Da[0..3] order with the bishop rule, lines in See_Mov_Da[4..7] order with the rook
// rule. One walk serves the bishop, rook and queen searches; an illegal capture tried
// meanwhile is undone, so the rays stay valid.
static inline void Rayos(int t, int primeras[8]) {
  const TipoTablero &b = TableroGlobal;
  const int color = b.ColorCasilla[t];
  for (int i = 0; i < 4; i++) {
    primeras[i] = -1;
    for (int c = t + See_Mov_Da[i]; c >= 0 && c <= 63 && b.ColorCasilla[c] == color; c += See_Mov_Da[i])
      if (b.Casillas[c] != Vacia) {
        primeras[i] = c;
        break;
      }
  }
  for (int i = 4; i < 8; i++) {
    primeras[i] = -1;
    int previa = t;
    for (int c = t + See_Mov_Da[i]; c >= 0 && c <= 63 && b.ColorCasilla[c] != b.ColorCasilla[previa];
         previa = c, c += See_Mov_Da[i])
      if (b.Casillas[c] != Vacia) {
        primeras[i] = c;
        break;
      }
  }
}

// Tries the ray ends listed in orden that hold pieza; the first legal capture stays made.
static inline int32_t ProbarRayos(int t, int pieza, const int primeras[8], const int *orden, int cuantos) {
  for (int i = 0; i < cuantos; i++) {
    const int c = primeras[orden[i]];
    if (c < 0 || TableroGlobal.Casillas[c] != pieza) continue;
    const int32_t jugada = IntentarCaptura(c, t, pieza);
    if (jugada) return jugada;
  }
  return 0;
}

// Ray indices (into See_Mov_Da) in the order of the bishop (See_Mov_Al: 9, -9, -7, 7),
// rook (See_Mov_To: 1, -1, -8, 8) and queen (See_Mov_Da) searches.
static const int OrdenAlfil[4] = {1, 0, 2, 3};
static const int OrdenTorre[4] = {4, 5, 7, 6};
static const int OrdenDama[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// Returns the least valuable legal capture of side bando (non-zero = white) on the
// square, left made, or 0 with nothing made. Same result as trying the finders of that
// colour in the order pawn, knight, bishop, rook, queen, king.
int ObtenerAtaquesMenores(int casilla, int bando) {
  const int peon = bando ? PeonBlanco : PeonNegro;
  if (!ObjetivoValido(casilla, peon)) return 0;
  const int d = bando ? 0 : 7;  // black codes are white codes + 7
  int32_t j;
  if ((j = BuscarSaltos(casilla, peon, bando ? PeonB : PeonN, 2, true))) return j;
  if ((j = BuscarSaltos(casilla, CaballoBlanco + d, See_Mov_Ca, 8, false))) return j;
  int primeras[8];
  Rayos(casilla, primeras);
  if ((j = ProbarRayos(casilla, AlfilBlanco + d, primeras, OrdenAlfil, 4))) return j;
  if ((j = ProbarRayos(casilla, TorreBlanca + d, primeras, OrdenTorre, 4))) return j;
  if ((j = ProbarRayos(casilla, DamaBlanca + d, primeras, OrdenDama, 8))) return j;
  if ((j = BuscarSaltos(casilla, ReyBlanco + d, See_Mov_Da, 4, true))) return j;
  return BuscarSaltos(casilla, ReyBlanco + d, See_Mov_Da + 4, 4, false);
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
  SeeMove.NumeroSee = 0;
  if (jugada & (FlagEnroque | FlagAlPaso)) return 1;
  if (b.Casillas[t] == v) {
    if (!SeeHacerMovimiento(jugada)) {
      SeeDeshacerMovimiento();
      return 1;
    }
    bando = bando ? 0 : 1;
  } else if (v == Ninguna) {
    return 0;
  }

  // 2. Recaptures in turn, nobody stopping, until one side has none.
  for (; k < 40; k++) {
    recapturas[k] = ObtenerAtaquesMenores(t, bando);
    if (recapturas[k] == 0) break;
    bando = bando ? 0 : 1;
  }

  // 3. Restore the board, then sum the values taken with alternating signs.
  while (SeeMove.NumeroSee > 0) SeeDeshacerMovimiento();
  int valor = ValorPieza(v);
  for (int i = 0; i < k; i++) {
    const int tomado = ValorPieza(Capturada(recapturas[i]));
    valor += (i & 1) ? tomado : -tomado;
  }
  return valor;
}
