// Static exchange evaluation over the board's square maps, without making the captures:
// the sequence is followed on a local copy of the occupancy and the sets of pieces that
// attack the target square, which lose each capturer and gain the slider standing behind
// it. Legality is decided with the attack rules on that occupancy. The board is only read.
#include "search/search.h"

namespace {

// An exchange on square t as it stands after the captures followed so far. Every piece
// but the one on t stands where the board has it, so the board's maps and Casillas,
// masked with ocupadas, tell what is where.
struct Cambio {
  uint64_t ocupadas;      // the board's occupied squares and t, less each capturer's origin
  uint64_t atacantes[2];  // pieces of each colour ([1] white) attacking t over ocupadas
  int t;
  int enT;                // the code on t
  int ultimoOrigen;       // origin of the last capture
  int rey[2];             // the king fields ([1] white) as the captures so far left them
};

// Whether the king of colour Blanco stands on its field's square: t holds the last
// capturer, an origin left is empty, any other square holds what the board has there.
template <bool Blanco> SIEMPRE_EN_LINEA bool ReyEnCasilla(const Cambio &c) {
  const int k = c.rey[Blanco];
  if (k == c.t) return c.enT == Atacantes<Blanco>::Rey;
  return ((c.ocupadas >> k) & 1) && TableroGlobal.Casillas[k] == Atacantes<Blanco>::Rey;
}

// Piece codes, as bits, that attack along a diagonal (bishops, queens) and along a file
// or rank (rooks, queens).
constexpr uint32_t DESLIZAN_DIAGONAL = 1u << AlfilBlanco | 1u << DamaBlanca | 1u << AlfilNegro | 1u << DamaNegra;
constexpr uint32_t DESLIZAN_RECTA = 1u << TorreBlanca | 1u << DamaBlanca | 1u << TorreNegra | 1u << DamaNegra;

// Ray indices of the board's geometry (-9, 9, -7, 7, 1, -1, 8, -8) in the order the
// bishop (9, -9, -7, 7), rook (1, -1, -8, 8), queen and king (-9, 9, -7, 7, 1, -1, 8, -8)
// candidates are tried.
constexpr int OrdenAlfil[4] = {1, 0, 2, 3};
constexpr int OrdenTorre[4] = {4, 5, 7, 6};
constexpr int OrdenDama[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// The square of the slider that attacks t along the line through desde once desde is
// empty (ocupadas already without it); -1 when there is none.
SIEMPRE_EN_LINEA int Detras(const Cambio &c, int desde, uint64_t ocupadas) {
  const int d = GeometriaTablero.Direccion[c.t][desde];
  if (d < 0) return -1;
  const int s = PrimeraEnRayo(c.t, d, ocupadas);
  if (s < 0 || !(((d < 4 ? DESLIZAN_DIAGONAL : DESLIZAN_RECTA) >> TableroGlobal.Casillas[s]) & 1)) return -1;
  return s;
}

// Whether a piece of colour Blanco attacks square k over ocupadas, the piece on t (of the
// other colour) left out: the full attack test after a capture.
template <bool Blanco> SIEMPRE_EN_LINEA bool AtacadaTras(const Cambio &c, int k, uint64_t ocupadas) {
  typedef Atacantes<Blanco> A;
  const uint64_t *m = TableroGlobal.Mapas;
  const TipoGeometriaTablero &g = GeometriaTablero;
  const uint64_t vivas = ocupadas & ~BitCasilla(c.t);
  if (((g.Peon[Blanco][k] & m[A::Peon]) | (g.Caballo[k] & m[A::Caballo]) | (g.Rey[k] & m[A::Rey])) & vivas) return true;
  const uint64_t diagonales = (m[A::Alfil] | m[A::Dama]) & vivas, rectas = (m[A::Torre] | m[A::Dama]) & vivas;
  return ((g.Diagonales[k] & diagonales) && (AtaquesDeslizantes[IndiceAlfil(k, ocupadas)] & diagonales)) ||
         ((g.Rectas[k] & rectas) && (AtaquesDeslizantes[IndiceTorre(k, ocupadas)] & rectas));
}

// Whether the line from k through the empty square o reaches a slider of colour Blanco
// that moves along it, over ocupadas; the piece on t stops the line.
template <bool Blanco> SIEMPRE_EN_LINEA bool Descubierto(const Cambio &c, int k, int o, uint64_t ocupadas) {
  typedef Atacantes<Blanco> A;
  const int d = GeometriaTablero.Direccion[k][o];
  if (d < 0) return false;
  const uint64_t *m = TableroGlobal.Mapas;
  const uint64_t deslizantes = m[A::Dama] | (d < 4 ? m[A::Alfil] : m[A::Torre]);
  if (!(GeometriaTablero.Rayo[k][d] & deslizantes)) return false;
  const int s = PrimeraEnRayo(k, d, ocupadas);
  return s >= 0 && s != c.t && ((deslizantes >> s) & 1);
}

// Legality of a capture on t by the piece of colour Blanco on desde: its king is not
// attacked afterwards.
// - A king's capture: no enemy piece attacks t once the king has left desde.
// - Another piece's, with its king on its square: that king was not attacked before the
//   other side's last capture (it had just made a legal capture itself, or the position
//   was legal with it not to move), and the piece that capture put on t is taken now, so
//   only lines opened through that capture's origin (descubierto, the same whatever
//   leaves desde) or through desde can reach it.
// - Otherwise (the first capture, not yet made, or a king off its square) the full test.
template <bool Blanco> struct Legalidad {
  bool esRey, completa, descubierto;
  SIEMPRE_EN_LINEA bool operator()(const Cambio &c, int desde) const {
    const uint64_t ocupadas = c.ocupadas & ~BitCasilla(desde);
    if (esRey) {
      if (c.atacantes[!Blanco]) return false;
      const int s = Detras(c, desde, ocupadas);
      return s < 0 || (TableroGlobal.Casillas[s] <= ReyBlanco) == Blanco;
    }
    if (completa) return !AtacadaTras<!Blanco>(c, c.rey[Blanco], ocupadas);
    return !descubierto && !Descubierto<!Blanco>(c, c.rey[Blanco], desde, ocupadas);
  }
};

// The first legal candidate of the set x (pawns, knights), from the lowest square up
// (Descendente: from the highest down); -1 when there is none.
template <bool Blanco, bool Descendente>
SIEMPRE_EN_LINEA int PrimeraLegal(const Cambio &c, uint64_t x, const Legalidad<Blanco> &legal) {
  while (x) {
    const int s = Descendente ? 63 - __builtin_clzll(x) : __builtin_ctzll(x);
    if (legal(c, s)) return s;
    x ^= BitCasilla(s);
  }
  return -1;
}

// The first legal candidate of the set x of sliders (or kings), by their rays from t in
// the order orden; a ray holds one candidate at most. -1 when there is none.
template <bool Blanco>
SIEMPRE_EN_LINEA int PrimeraLegalRayos(const Cambio &c, uint64_t x, const int *orden, int cuantos,
                                       const Legalidad<Blanco> &legal) {
  if (!(x & (x - 1))) return legal(c, __builtin_ctzll(x)) ? __builtin_ctzll(x) : -1;
  for (int i = 0; i < cuantos; i++) {
    const uint64_t r = x & GeometriaTablero.Rayo[c.t][orden[i]];
    if (r && legal(c, __builtin_ctzll(r))) return __builtin_ctzll(r);
  }
  return -1;
}

// The capture on t by the piece of colour Blanco on desde, whose code is pieza, followed
// on the exchange: a pawn reaching the last rank lands as a queen.
template <bool Blanco> SIEMPRE_EN_LINEA void Seguir(Cambio &c, int desde, int pieza) {
  typedef Atacantes<Blanco> A;
  c.ocupadas ^= BitCasilla(desde);
  c.atacantes[Blanco] ^= BitCasilla(desde);
  const int s = Detras(c, desde, c.ocupadas);
  if (s >= 0) c.atacantes[TableroGlobal.Casillas[s] <= ReyBlanco] |= BitCasilla(s);
  if (pieza == A::Rey) c.rey[Blanco] = c.t;
  c.enT = pieza == A::Peon && (Blanco ? c.t <= 7 : c.t >= 56) ? A::Dama : pieza;
  c.ultimoOrigen = desde;
}

// The least valuable legal capture of colour Blanco on t, followed on the exchange:
// pawns (white from t + 7, then t + 9; black from t - 7, then t - 9), knights from the
// lowest square up, bishops, rooks and queens by their rays in order, then the king.
// Returns false, changing nothing, when there is none.
template <bool Blanco> SIEMPRE_EN_LINEA bool Capturar(Cambio &c) {
  typedef Atacantes<Blanco> A;
  const uint64_t *m = TableroGlobal.Mapas;
  const uint64_t propios = c.atacantes[Blanco];
  if (!propios) return false;
  if (propios & ~m[A::Rey]) {
    Legalidad<Blanco> legal{false, !ReyEnCasilla<Blanco>(c), false};
    if (!legal.completa) legal.descubierto = Descubierto<!Blanco>(c, c.rey[Blanco], c.ultimoOrigen, c.ocupadas);
    int desde;
    uint64_t x;
    if ((x = propios & m[A::Peon]) && (desde = PrimeraLegal<Blanco, !Blanco>(c, x, legal)) >= 0) {
      Seguir<Blanco>(c, desde, A::Peon);
      return true;
    }
    if ((x = propios & m[A::Caballo]) && (desde = PrimeraLegal<Blanco, false>(c, x, legal)) >= 0) {
      Seguir<Blanco>(c, desde, A::Caballo);
      return true;
    }
    if ((x = propios & m[A::Alfil]) && (desde = PrimeraLegalRayos<Blanco>(c, x, OrdenAlfil, 4, legal)) >= 0) {
      Seguir<Blanco>(c, desde, A::Alfil);
      return true;
    }
    if ((x = propios & m[A::Torre]) && (desde = PrimeraLegalRayos<Blanco>(c, x, OrdenTorre, 4, legal)) >= 0) {
      Seguir<Blanco>(c, desde, A::Torre);
      return true;
    }
    if ((x = propios & m[A::Dama]) && (desde = PrimeraLegalRayos<Blanco>(c, x, OrdenDama, 8, legal)) >= 0) {
      Seguir<Blanco>(c, desde, A::Dama);
      return true;
    }
  }
  const uint64_t x = propios & m[A::Rey];
  const Legalidad<Blanco> legal{true, false, false};
  int desde;
  if (!x || (desde = PrimeraLegalRayos<Blanco>(c, x, OrdenDama, 8, legal)) < 0) return false;
  Seguir<Blanco>(c, desde, A::Rey);
  return true;
}

// The pieces of colour Blanco that attack t over the exchange's occupancy, given the
// squares a bishop and a rook on t reach over it.
template <bool Blanco> SIEMPRE_EN_LINEA uint64_t AtacantesDe(const Cambio &c, uint64_t alfil, uint64_t torre) {
  typedef Atacantes<Blanco> A;
  const uint64_t *m = TableroGlobal.Mapas;
  const TipoGeometriaTablero &g = GeometriaTablero;
  const int t = c.t;
  return ((g.Peon[Blanco][t] & m[A::Peon]) | (g.Caballo[t] & m[A::Caballo]) | (g.Rey[t] & m[A::Rey]) |
          (alfil & (m[A::Alfil] | m[A::Dama])) | (torre & (m[A::Torre] | m[A::Dama]))) &
         c.ocupadas;
}
template <bool Blanco> SIEMPRE_EN_LINEA uint64_t AtacantesDe(const Cambio &c) {
  return AtacantesDe<Blanco>(c, AtaquesDeslizantes[IndiceAlfil(c.t, c.ocupadas)],
                             AtaquesDeslizantes[IndiceTorre(c.t, c.ocupadas)]);
}

// The recaptures on t, colour Blanco first, nobody stopping, until one side has none: the
// values taken, summed with alternating signs, the first taken counted against. The
// other colour's attackers are only looked for once Blanco has one.
template <bool Blanco> SIEMPRE_EN_LINEA int Recapturas(Cambio &c) {
  const uint64_t alfil = AtaquesDeslizantes[IndiceAlfil(c.t, c.ocupadas)];
  const uint64_t torre = AtaquesDeslizantes[IndiceTorre(c.t, c.ocupadas)];
  c.atacantes[Blanco] = AtacantesDe<Blanco>(c, alfil, torre);
  if (!c.atacantes[Blanco]) return 0;
  c.atacantes[!Blanco] = AtacantesDe<!Blanco>(c, alfil, torre);
  int valor = 0;
  for (;;) {
    int tomada = c.enT;
    if (!Capturar<Blanco>(c)) return valor;
    valor -= ValorPieza(tomada);
    tomada = c.enT;
    if (!Capturar<!Blanco>(c)) return valor;
    valor += ValorPieza(tomada);
  }
}

}  // namespace

// Returns the material outcome of the capture jugada when both sides recapture with their
// least valuable legal piece until one has none. Called with the move not yet made and
// bando the mover (ordering, full-width search), or made and bando the side now to move
// (quiescence); both give the same value. Castling and en passant give 1, a capture that is
// illegal where it stands 1, a move without capture 0. No move is generated.
int See(int32_t jugada, int bando) {
  const TipoTablero &b = TableroGlobal;
  const int t = Destino(jugada), o = Origen(jugada);
  const int v = Capturada(jugada);

  // 1. Special moves and moves without capture.
  if (jugada & (FlagEnroque | FlagAlPaso)) return 1;
  const bool hecha = b.Casillas[t] != v;
  if (hecha && v == Ninguna) return 0;

  // 2. The exchange as it stands once the first capture is made: its origin empty, t
  // holding a piece.
  Cambio c;
  c.t = t;
  c.ocupadas = (~b.Mapas[Vacia] | BitCasilla(t)) & ~BitCasilla(o);
  c.rey[1] = b.CasillaReyBlanco;
  c.rey[0] = b.CasillaReyNegro;
  c.enT = b.Casillas[t];
  c.ultimoOrigen = o;

  // 3. The first capture, when not yet made, must be legal (else it is worth 1); the
  // state of its king is unknown, so the full test decides.
  if (!hecha) {
    const int pieza = b.Casillas[o];
    if (Pieza(jugada) <= ReyBlanco) {
      if (pieza == ReyBlanco) c.atacantes[0] = AtacantesDe<false>(c);
      if (!Legalidad<true>{pieza == ReyBlanco, true, false}(c, o)) return 1;
    } else {
      if (pieza == ReyNegro) c.atacantes[1] = AtacantesDe<true>(c);
      if (!Legalidad<false>{pieza == ReyNegro, true, false}(c, o)) return 1;
    }
    if (pieza == ReyBlanco || pieza == ReyNegro) c.rey[pieza == ReyBlanco] = t;
    c.enT = Coronacion(jugada) != Ninguna ? Coronacion(jugada) : pieza;
    bando = bando ? 0 : 1;
  }

  // 4. The recaptures; only a piece of the other side on t is taken.
  const int valor = ValorPieza(v);
  if (bando ? c.enT < PeonNegro : c.enT > ReyBlanco) return valor;
  return valor + (bando ? Recapturas<true>(c) : Recapturas<false>(c));
}
