// Static exchange evaluation on the real board with the board's light make of captures.
// Writes Casillas, the square maps and the king squares, restored on return.
#include <cstring>

#include "search/search.h"

// Step orders of the searches: knight jumps See_Mov_Ca {-17, -15, -10, -6, 6, 10, 15, 17},
// bishop See_Mov_Al {9, -9, -7, 7}, rook See_Mov_To {1, -1, -8, 8}, queen and king
// See_Mov_Da {-9, 9, -7, 7, 1, -1, 8, -8}; GeometriaSee below holds them per square.

// Clears the capture stack; once at start-up.
void Inicializar_See() { std::memset(&PilaLigera, 0, sizeof PilaLigera); }

static int DescubreRey(int32_t jugada);

// Makes a capture with the board's light make (Casillas, maps and king squares only) and
// returns 1 when it leaves the mover's king unattacked; the capture stays made either way.
// reySeguro: the mover's king is known to stand on its square unattacked before the
// capture, so only a line opened through the origin can attack it (unless the king moves).
// Out of line: copied into every finder it costs about 0.7 % of the bench's instructions.
static __attribute__((noinline)) int HacerCapturaSee(int32_t jugada, bool reySeguro) {
  HacerCapturaLigera(jugada);
  const int pieza = Pieza(jugada);
  if (reySeguro && pieza != ReyBlanco && pieza != ReyNegro) return DescubreRey(jugada) == 0;
  return Jaque(pieza <= 6 ? 1 : 0) == 0;
}

// Makes a capture with the board's light make; returns 1 when it leaves the mover's king
// unattacked (full attack test). The capture stays made either way.
int SeeHacerMovimiento(int32_t jugada) { return HacerCapturaSee(jugada, false); }

// Tries the capture from square desde onto destino by piece; returns its word, left made,
// when legal, else undoes it and returns 0. reySeguro as for HacerCapturaSee.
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

// Target squares of a white finder hold a black piece, of a black finder a white one.
static inline bool ObjetivoValido(int t, int pieza) {
  const int c = TableroGlobal.Casillas[t];
  return pieza <= 6 ? c >= 8 : c <= 6;
}

// The squares the single-step finders look at from a target square, in the order the
// searches try them; steps that would leave the board are left out. Rays are the board's
// (GeometriaTablero), in See_Mov_Da order: the diagonals -9, 9, -7, 7, then 1, -1, 8, -8.
struct TipoGeometriaSee {
  int8_t Peon[2][64][2];     // [1] white pawns that capture on t (t + 7, t + 9), [0] black (t - 7, t - 9)
  int8_t NumeroPeon[2][64];
  int8_t Caballo[64][8];     // in See_Mov_Ca order
  int8_t NumeroCaballo[64];
  int8_t Rey[64][8];         // in See_Mov_Da order
  int8_t NumeroRey[64];
};
static constexpr TipoGeometriaSee CrearGeometriaSee() {
  TipoGeometriaSee g{};
  // File and rank (row) steps of See_Mov_Ca and See_Mov_Da.
  const int cf[8] = {-1, 1, -2, 2, -2, 2, -1, 1}, cr[8] = {-2, -2, -1, -1, 1, 1, 2, 2};
  const int df[8] = {-1, 1, 1, -1, 1, -1, 0, 0}, dr[8] = {-1, 1, -1, 1, 0, 0, 1, -1};
  const int pf[2][2] = {{1, -1}, {-1, 1}}, pr[2][2] = {{-1, -1}, {1, 1}};
  for (int t = 0; t < 64; t++) {
    const int f0 = t & 7, r0 = t >> 3;
    for (int bando = 0; bando < 2; bando++)
      for (int i = 0; i < 2; i++) {
        const int f = f0 + pf[bando][i], r = r0 + pr[bando][i];
        if (f >= 0 && f < 8 && r >= 0 && r < 8)
          g.Peon[bando][t][g.NumeroPeon[bando][t]++] = static_cast<int8_t>(r * 8 + f);
      }
    for (int i = 0; i < 8; i++) {
      const int f = f0 + cf[i], r = r0 + cr[i];
      if (f >= 0 && f < 8 && r >= 0 && r < 8)
        g.Caballo[t][g.NumeroCaballo[t]++] = static_cast<int8_t>(r * 8 + f);
    }
    for (int d = 0; d < 8; d++) {
      const int f = f0 + df[d], r = r0 + dr[d];
      if (f >= 0 && f < 8 && r >= 0 && r < 8) g.Rey[t][g.NumeroRey[t]++] = static_cast<int8_t>(r * 8 + f);
    }
  }
  return g;
}
static constexpr TipoGeometriaSee GeometriaSee = CrearGeometriaSee();

// Single-step attackers (pawns, knights, king): the first square of the list holding the
// piece whose capture on t is legal; that capture stays made.
static inline int32_t BuscarSaltos(int t, int pieza, const int8_t *casillas, int cuantas, bool reySeguro) {
  const int32_t *tablero = TableroGlobal.Casillas;
  for (int i = 0; i < cuantas; i++) {
    const int c = casillas[i];
    if (tablero[c] != pieza) continue;
    const int32_t jugada = IntentarCaptura(c, t, pieza, reySeguro);
    if (jugada) return jugada;
  }
  return 0;
}

// First occupied square along ray d from t, -1 when the ray ends empty.
static inline int PrimeraOcupada(int t, int d) {
  return PrimeraEnRayo(t, d, ~TableroGlobal.Mapas[Vacia]);
}

// 1 when, on the board as it stands, the first piece met from square rey along ray d is a
// slider of the colour (1 white) that moves along that ray.
static inline bool RayoAtaca(int rey, int d, int blancas) {
  const int c = PrimeraOcupada(rey, d);
  if (c < 0) return false;
  const int p = TableroGlobal.Casillas[c] - (blancas ? 0 : 7);
  return p == DamaBlanca || p == (d < 4 ? AlfilBlanco : TorreBlanca);
}

// After a capture from o to d by a piece of colour blancas, on the board as it stands:
// true when the enemy king stands on its square and is not attacked. Given that nothing of
// that colour attacked it before, only o emptied and only d changed, so an attacker can
// only be the piece on d itself or a slider whose line to the king runs through o. A board
// without that king (a FEN may leave it out) gives false: its king field names a square
// that may have been attacked all along, and the full attack test must decide.
static inline bool ReySeguroTras(int o, int d, int blancas) {
  const TipoTablero &b = TableroGlobal;
  const int rey = blancas ? b.CasillaReyNegro : b.CasillaReyBlanco;
  if (b.Casillas[rey] != (blancas ? ReyNegro : ReyBlanco)) return false;
  const int p = b.Casillas[d] - (blancas ? 0 : 7);
  bool ataca = false;
  if (p == PeonBlanco) {
    ataca = (GeometriaTablero.Peon[blancas][rey] >> d) & 1;
  } else if (p == CaballoBlanco) {
    ataca = (GeometriaTablero.Caballo[rey] >> d) & 1;
  } else if (p == ReyBlanco) {
    ataca = (GeometriaTablero.Rey[rey] >> d) & 1;
  } else {
    const int dir = GeometriaTablero.Direccion[rey][d];
    if (dir >= 0 && (p == DamaBlanca || p == (dir < 4 ? AlfilBlanco : TorreBlanca)))
      ataca = PrimeraOcupada(rey, dir) == d;
  }
  if (ataca) return false;
  const int dir = GeometriaTablero.Direccion[rey][o];
  return !(dir >= 0 && RayoAtaca(rey, dir, blancas));
}

// After a capture by a piece other than the king whose side was not in check: 1 when it
// uncovered an attack on its own king along the line through its origin, the only line
// the capture can have opened (the piece taken attacked nothing).
static int DescubreRey(int32_t jugada) {
  const TipoTablero &b = TableroGlobal;
  const int blancas = Pieza(jugada) <= 6 ? 1 : 0;
  const int rey = blancas ? b.CasillaReyBlanco : b.CasillaReyNegro;
  const int dir = GeometriaTablero.Direccion[rey][Origen(jugada)];
  return dir >= 0 && RayoAtaca(rey, dir, blancas ? 0 : 1);
}

// Ray indices (into See_Mov_Da) in the order of the bishop (See_Mov_Al: 9, -9, -7, 7),
// rook (See_Mov_To: 1, -1, -8, 8) and queen (See_Mov_Da) searches.
static const int OrdenAlfil[4] = {1, 0, 2, 3};
static const int OrdenTorre[4] = {4, 5, 7, 6};
static const int OrdenDama[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// Tries the ray ends listed in orden that hold pieza; the first legal capture stays made.
// Only rays that hold such a piece somewhere are looked along. A ray's end is the first
// occupied square on the board as it stands: a capture only empties its origin, which was
// the end of its ray, so the square behind it is the ray's end from then on.
static inline int32_t ProbarRayos(int t, int pieza, const int *orden, int cuantos, bool reySeguro) {
  const uint64_t piezas = TableroGlobal.Mapas[pieza];
  const uint64_t *rayos = GeometriaTablero.Rayo[t];
  if (!((GeometriaTablero.Diagonales[t] | GeometriaTablero.Rectas[t]) & piezas)) return 0;
  for (int i = 0; i < cuantos; i++) {
    if (!(rayos[orden[i]] & piezas)) continue;
    const int c = PrimeraOcupada(t, orden[i]);
    if (TableroGlobal.Casillas[c] != pieza) continue;
    const int32_t jugada = IntentarCaptura(c, t, pieza, reySeguro);
    if (jugada) return jugada;
  }
  return 0;
}

static inline int32_t Peones(int t, int bando, int pieza, bool reySeguro) {
  if (!(GeometriaTablero.Peon[bando][t] & TableroGlobal.Mapas[pieza])) return 0;
  return BuscarSaltos(t, pieza, GeometriaSee.Peon[bando][t], GeometriaSee.NumeroPeon[bando][t], reySeguro);
}
static inline int32_t Caballos(int t, int pieza, bool reySeguro) {
  if (!(GeometriaTablero.Caballo[t] & TableroGlobal.Mapas[pieza])) return 0;
  return BuscarSaltos(t, pieza, GeometriaSee.Caballo[t], GeometriaSee.NumeroCaballo[t], reySeguro);
}
static inline int32_t Reyes(int t, int pieza) {
  if (!(GeometriaTablero.Rey[t] & TableroGlobal.Mapas[pieza])) return 0;
  return BuscarSaltos(t, pieza, GeometriaSee.Rey[t], GeometriaSee.NumeroRey[t], false);
}

// Attacker finders, one per piece kind and colour: the least valuable legal capture of
// that kind on t, left made, or 0. They know nothing of the mover's king: full attack test.
int32_t SeePeonesB(int t)  { return ObjetivoValido(t, PeonBlanco) ? Peones(t, 1, PeonBlanco, false) : 0; }
int32_t SeePeonesN(int t)  { return ObjetivoValido(t, PeonNegro) ? Peones(t, 0, PeonNegro, false) : 0; }
int32_t SeeCaballoB(int t) { return ObjetivoValido(t, CaballoBlanco) ? Caballos(t, CaballoBlanco, false) : 0; }
int32_t SeeCaballoN(int t) { return ObjetivoValido(t, CaballoNegro) ? Caballos(t, CaballoNegro, false) : 0; }
int32_t SeeAlfilB(int t)   { return ObjetivoValido(t, AlfilBlanco) ? ProbarRayos(t, AlfilBlanco, OrdenAlfil, 4, false) : 0; }
int32_t SeeAlfilN(int t)   { return ObjetivoValido(t, AlfilNegro) ? ProbarRayos(t, AlfilNegro, OrdenAlfil, 4, false) : 0; }
int32_t SeeTorreB(int t)   { return ObjetivoValido(t, TorreBlanca) ? ProbarRayos(t, TorreBlanca, OrdenTorre, 4, false) : 0; }
int32_t SeeTorreN(int t)   { return ObjetivoValido(t, TorreNegra) ? ProbarRayos(t, TorreNegra, OrdenTorre, 4, false) : 0; }
int32_t SeeDamaB(int t)    { return ObjetivoValido(t, DamaBlanca) ? ProbarRayos(t, DamaBlanca, OrdenDama, 8, false) : 0; }
int32_t SeeDamaN(int t)    { return ObjetivoValido(t, DamaNegra) ? ProbarRayos(t, DamaNegra, OrdenDama, 8, false) : 0; }
int32_t SeeReyB(int t)     { return ObjetivoValido(t, ReyBlanco) ? Reyes(t, ReyBlanco) : 0; }
int32_t SeeReyN(int t)     { return ObjetivoValido(t, ReyNegro) ? Reyes(t, ReyNegro) : 0; }

// The least valuable legal capture of side bando on the square, left made, or 0 with
// nothing made. An illegal capture tried is undone. reySeguro as for HacerCapturaSee.
static inline int32_t Atacantes(int casilla, int bando, bool reySeguro) {
  const int peon = bando ? PeonBlanco : PeonNegro;
  if (!ObjetivoValido(casilla, peon)) return 0;
  const int d = bando ? 0 : 7;  // black codes are white codes + 7
  int32_t j;
  if ((j = Peones(casilla, bando ? 1 : 0, peon, reySeguro))) return j;
  if ((j = Caballos(casilla, CaballoBlanco + d, reySeguro))) return j;
  if ((j = ProbarRayos(casilla, AlfilBlanco + d, OrdenAlfil, 4, reySeguro))) return j;
  if ((j = ProbarRayos(casilla, TorreBlanca + d, OrdenTorre, 4, reySeguro))) return j;
  if ((j = ProbarRayos(casilla, DamaBlanca + d, OrdenDama, 8, reySeguro))) return j;
  return Reyes(casilla, ReyBlanco + d);
}

// Returns the least valuable legal capture of side bando (non-zero = white) on the
// square, left made, or 0 with nothing made. Same result as trying the finders of that
// colour in the order pawn, knight, bishop, rook, queen, king.
int ObtenerAtaquesMenores(int casilla, int bando) { return Atacantes(casilla, bando, false); }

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
    if (!SeeHacerMovimiento(jugada)) {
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
  bool reySeguro = ReySeguroTras(Origen(jugada), t, bando ? 0 : 1);
  for (; k < 40; k++) {
    recapturas[k] = Atacantes(t, bando, reySeguro);
    if (recapturas[k] == 0) break;
    reySeguro = ReySeguroTras(Origen(recapturas[k]), t, bando ? 1 : 0);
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
