// Perft: counts the leaves of the legal move tree to a fixed depth, with the
// "perft" total or the "perftdiv" breakdown. Writes HoraInicio and TiempoUsado of TipoJuego.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "board/makemove.h"
#include "board/movegen.h"

// Adds the leaf reached by jugada to the counters (kinds only when Desglose).
// The total itself is added by the caller.
template <bool Desglose> static inline void ContarHoja(ContadoresPerft &k, int32_t jugada) {
  if (!Desglose) return;
  if ((jugada & MASCARA_CAPTURADA) != MASCARA_CAPTURADA) k.Capturas++;
  if (jugada & FlagAlPaso) { k.CapturasAlPaso++; k.Capturas++; }
  if (jugada & FlagEnroque) k.Enroques++;
  if ((jugada & MASCARA_CORONACION) != MASCARA_CORONACION) k.Coronaciones++;
}

// Whether the side to move is in check after the move m, made from a node at level 1 or
// deeper. Such a node was reached by a legal move, so the king now to move was not attacked
// there; after an ordinary move by a piece other than the king only that piece and the line
// through its origin can attack it. Other moves, and a side without its king on its square,
// take the full test.
// Blanco: the side that made m.
template <bool Blanco> static inline int EnJaqueTras(int32_t m) {
  const TipoTablero &t = TableroGlobal;
  const int pieza = Pieza(m);
  if (!EsEspecial(m) && pieza != ReyBlanco && pieza != ReyNegro) {
    if (Blanco) {
      if (t.Casillas[t.CasillaReyNegro] == ReyNegro) return JaqueTrasMover<true>(m, t.CasillaReyNegro);
    } else {
      if (t.Casillas[t.CasillaReyBlanco] == ReyBlanco) return JaqueTrasMover<false>(m, t.CasillaReyBlanco);
    }
  }
  return Blanco ? CasillaAtacada<true>(t.CasillaReyNegro) : CasillaAtacada<false>(t.CasillaReyBlanco);
}

// Squares whose piece of the side to move needs the exact legality test when the side is
// not in check: the king's own square, and each piece that stands first on a ray from
// the king (on k) with an enemy slider of that ray's kind next behind it. Moving any other
// piece (not castling, not en passant) cannot expose the king: the line through its
// origin then ends on no slider that can reach the king.
template <bool Blanco> static SIEMPRE_EN_LINEA uint64_t Clavadas(int k) {
  typedef Atacantes<!Blanco> A;
  const uint64_t *m = TableroGlobal.Mapas;
  const TipoGeometriaTablero &g = GeometriaTablero;
  const uint64_t diagonales = m[A::Alfil] | m[A::Dama], rectas = m[A::Torre] | m[A::Dama];
  uint64_t clavadas = BitCasilla(k);
  if (!((g.Diagonales[k] & diagonales) | (g.Rectas[k] & rectas))) return clavadas;
  const uint64_t ocupadas = ~m[Vacia];
#pragma GCC unroll 8
  for (int d = 0; d < 8; d++) {
    const uint64_t deslizantes = d < 4 ? diagonales : rectas;
    if (!(g.Rayo[k][d] & deslizantes)) continue;
    const int primera = PrimeraEnRayo(k, d, ocupadas);
    const int detras = PrimeraEnRayo(primera, d, ocupadas);
    if (detras >= 0 && ((deslizantes >> detras) & 1)) clavadas |= BitCasilla(primera);
  }
  return clavadas;
}

// The squares of Clavadas for the side to move (white when Blanco), or every square
// when it is in check.
template <bool Blanco> static SIEMPRE_EN_LINEA uint64_t ClavadasDelNodo(int enJaque) {
  const TipoTablero &t = TableroGlobal;
  if (enJaque) return ~uint64_t{0};
  return Blanco ? Clavadas<true>(t.CasillaReyBlanco) : Clavadas<false>(t.CasillaReyNegro);
}

// Makes, tests and takes back a castling, en-passant or promotion move at a perft node
// whose check state is enJaque; 1 when it is legal. Kept out of the leaf loop.
static __attribute__((noinline)) int HojaEspecial(int32_t m, int enJaque) {
  // The board holds the node's state again (the leaf level put it back), so saving it
  // anew gives the node as its own GuardarEstado did.
  const TipoNodo nodo = GuardarEstado();
  int legal;
  if (m & FlagEnroque) {
    MoverEnroque(m, nodo);
    ASSERT(TableroCorrecto());
    legal = LegalTrasMover(m, enJaque);
    DeshacerEnroque(m, nodo);
    ASSERT(TableroCorrecto());
  } else {
    MoverEspecial(m);
    legal = LegalTrasMover(m, enJaque);
    DeshacerEspecial();
  }
  return legal;
}

// The legality test of an ordinary move by side Bando, made, from a square of the pin map
// (a king move, a pinned piece, or any move in check). Kept out of the leaf loop.
template <int Bando> static __attribute__((noinline)) int LegalOrdinaria(int32_t m, int enJaque) {
  return LegalTrasMover<true, Bando>(m, enJaque);
}

// The leaf level below a node, as the generator's output: each move is made, tested and
// taken back as it is generated, from nodo, whose pin map is clavadas and check state
// enJaque; cuenta counts the legal ones. The generator's class of an ordinary move
// settles at compile time whether it captures, moves a pawn, a king or a rook, and
// whether it is a double step.
//
// Every ordinary move sets the key, clock, en-passant pawn, key count, ply and side from
// the node's values without reading them, so between two such leaves only the pieces
// and (after a king or rook move or a rook taken, which change them) the king squares
// and rights are taken back; of the rest the generator reads only the en-passant pawn,
// which it gathers before the first move is handed on. The rest of the node's state is put
// back before a move of another kind and at the end. The key count, ply and side are
// the same for every ordinary leaf, so they are set before the generation and again
// after a move of another kind.
template <bool Desglose, bool Blanco> struct SalidaHojas {
  static constexpr int bando = Blanco ? 1 : 0;
  const TipoNodo nodo;
  const uint64_t clavadas;
  const int enJaque;
  ContadoresPerft &k;
  uint64_t cuenta;
  TipoTablero &t;  // TableroGlobal through the pointer Hojas took

  SIEMPRE_EN_LINEA void Contar(int32_t m, int legal) {
    if (Desglose && legal) ContarHoja<Desglose>(k, m);
    cuenta += static_cast<uint64_t>(legal);
  }
  template <int Clase> SIEMPRE_EN_LINEA void Ordinaria(int32_t m, int32_t pieza, int o, int d) {
    MoverPiezasOrdinario<bando, Clase>(m, nodo, pieza, o, d, t);
    // Only the pieces are checked at a leaf (the whole board costs too much here); the
    // nodes above take the full check.
    ASSERT(CasillasCorrectas(BitCasilla(o) | BitCasilla(d)));
    const int legal = ((Clase & CLASE_REY) || ((clavadas >> o) & 1)) ? LegalOrdinaria<bando>(m, enJaque) : 1;
    DeshacerPiezasOrdinario<bando, Clase>(m, pieza, o, d, t);
    if ((Clase & (CLASE_REY | CLASE_TORRE)) || TomaTorre<bando, Clase>(m))
      CopiarReyesYDerechos(&t.CasillaReyBlanco, &nodo.Entrada->CasillaReyBlanco);
    ASSERT(CasillasCorrectas(BitCasilla(o) | BitCasilla(d)));
    Contar(m, legal);
  }
  void Especial(int32_t m) {
    RestaurarNodo<bando>(nodo);
    Contar(m, HojaEspecial(m, enJaque));
    PasarTurno<bando>(nodo);
  }
};

// The legal leaves below nodo (pin map clavadas, check state enJaque), found by
// generating its moves into SalidaHojas. Kept out of line: the loops then have the
// registers to themselves. The board is a per-thread record, and each access to it by
// name forms its address from the thread pointer; the leaf loop instead reaches it through
// one pointer taken here, which the empty asm makes opaque so that the compiler keeps it
// in a register rather than folding it back into those addresses.
template <bool Desglose, bool Blanco>
static __attribute__((noinline)) uint64_t Hojas(const TipoNodo nodo, uint64_t clavadas, int enJaque,
                                                ContadoresPerft &k) {
  constexpr int bando = Blanco ? 1 : 0;
  TipoTablero *tablero = &TableroGlobal;
  asm("" : "+r"(tablero));  // opaque from here: the same board, one register
  SalidaHojas<Desglose, Blanco> salida{nodo, clavadas, enJaque, k, 0, *tablero};
  PasarTurno<bando>(nodo);
  GenerarBandoPorPiezas<Blanco>(salida, *tablero);
  RestaurarNodo<bando>(nodo);
  k.Nodos += salida.cuenta;
  return salida.cuenta;
}

// Leaf counting below one node, whose level is depth (the root's children are at 1) and
// whose side to move is in check when enJaque is 1; returns the leaves found. The leaf
// level is played and tested like every other (each leaf move is made with the legality
// test), so perft checks make/unmake as well as generation. Knowing the node's check state
// makes each move's test the cheap one out of check. The kinds are counted only for the
// divide output. Blanco: white is to move (the node's Turno), so the colour tests fold away.
template <bool Desglose, bool Blanco> static uint64_t MiniMax(int depth, int maxDepth, ContadoresPerft &k, int enJaque) {
  constexpr int bando = Blanco ? 1 : 0;
  const TipoNodo nodo = GuardarEstado();
  const uint64_t clavadas = ClavadasDelNodo<Blanco>(enJaque);
  if (depth + 1 == maxDepth) return Hojas<Desglose, Blanco>(nodo, clavadas, enJaque, k);
  ListaMovimientos lista;
  const int n = GenerarMovimientosBando<Blanco>(lista);
  uint64_t cuenta = 0;
  for (int i = 0; i < n; i++) {
    const int32_t m = lista[i].Jugada;
    if (EsEspecial(m)) {
      MoverEspecial(m);
      if (LegalTrasMover(m, enJaque))
        cuenta += MiniMax<Desglose, !Blanco>(depth + 1, maxDepth, k, EnJaqueTras<Blanco>(m));
      DeshacerEspecial();
    } else {
      MoverOrdinario<bando>(m, nodo);
      ASSERT(TableroCorrecto());
      if (!((clavadas >> Origen(m)) & 1) || LegalTrasMover<true, bando>(m, enJaque))
        cuenta += MiniMax<Desglose, !Blanco>(depth + 1, maxDepth, k, EnJaqueTras<Blanco>(m));
      DeshacerOrdinario<bando>(m, nodo);
      ASSERT(TableroCorrecto());
    }
  }
  return cuenta;
}

// Leaves below the root move m, already made and legal, for a run to maxDepth. The root
// is a set-up position, in which the side not to move may stand in check, so its
// children take the full check test.
template <bool Desglose> static uint64_t BajoRaiz(int maxDepth, ContadoresPerft &k, int32_t m) {
  if (maxDepth == 1) {
    ContarHoja<Desglose>(k, m);
    k.Nodos++;
    return 1;
  }
  const int enJaque = Jaque(TableroGlobal.Turno);
  if (TableroGlobal.Turno == 1) return MiniMax<Desglose, true>(1, maxDepth, k, enJaque);
  if (TableroGlobal.Turno == 0) return MiniMax<Desglose, false>(1, maxDepth, k, enJaque);
  Salir = 1;
  return 0;
}

// Deepest perft the undo stack allows from the current Ply (at least 1).
static int ProfundidadPermitida(int profundidad) {
  const int limite = MAX_PLY - 1 - TableroGlobal.Ply;
  if (profundidad > limite) profundidad = limite;
  return profundidad < 1 ? 1 : profundidad;
}

// Counts the leaves at the given depth below the current position into contadores
// (zeroed first) and returns the total; prints nothing. The position is left unchanged.
uint64_t ContarPerft(int profundidad, ContadoresPerft *contadores) {
  ContadoresPerft k;
  std::memset(&k, 0, sizeof k);
  profundidad = ProfundidadPermitida(profundidad);
  ListaMovimientos lista;
  const int n = GenerarMovimientos(1, lista);
  for (int i = 0; i < n; i++) {
    if (HacerMovimiento(lista[i].Jugada, 1)) BajoRaiz<true>(profundidad, k, lista[i].Jugada);
    DeshacerMovimiento();
  }
  if (contadores) *contadores = k;
  return k.Nodos;
}

static void LineaIguales() {
  puts("========================================");
  fflush(stdout);
}

// Runs "perft" (dividir = 0: the total) or "perftdiv" (1: per root move, then totals,
// speed and the leaf kinds) to TipoJuego.ProfundidadMaxima. Counters are 64-bit.
void Perft(int dividir) {
  ContadoresPerft k;
  std::memset(&k, 0, sizeof k);
  const int profundidad = ProfundidadPermitida(TipoJuego.ProfundidadMaxima);
  TipoJuego.HoraInicio = ObtenerTiempo();
  ListaMovimientos lista;
  const int n = GenerarMovimientos(1, lista);
  if (dividir == 1) {
    puts("Divide");
    LineaIguales();
  }
  for (int i = 0; i < n; i++) {
    const int32_t m = lista[i].Jugada;
    if (HacerMovimiento(m, 1)) {
      const uint64_t cuenta = dividir == 1 ? BajoRaiz<true>(profundidad, k, m) : BajoRaiz<false>(profundidad, k, m);
      if (dividir == 1) {
        char texto[6] = {0};
        printf("%s: %" PRIu64 "\n", MovimientoCoordenadas(Origen(m), Destino(m), Coronacion(m), texto), cuenta);
        fflush(stdout);
      }
    }
    DeshacerMovimiento();
  }
  TipoJuego.TiempoUsado = ObtenerTiempo() - TipoJuego.HoraInicio + 1;
  if (dividir != 1) {
    printf("%" PRIu64 "\n", k.Nodos);
    fflush(stdout);
    return;
  }
  puts("");
  LineaIguales();
  printf("Nodes: %" PRIu64 "\n", k.Nodos);
  if (k.Nodos != 0 && TipoJuego.TiempoUsado != 0)
    printf("Nps: %" PRIu64 "\n", (k.Nodos / TipoJuego.TiempoUsado) * 1000);
  else
    puts("Nps: 0");
  printf("Time(ms): %u\n", static_cast<unsigned>(ObtenerTiempo() - TipoJuego.HoraInicio));
  fflush(stdout);
  puts("");
  LineaIguales();
  printf("Captures: %" PRIu64 "\n", k.Capturas);
  printf("Captures Ep: %" PRIu64 "\n", k.CapturasAlPaso);
  printf("Promotions: %" PRIu64 "\n", k.Coronaciones);
  printf("Castles: %" PRIu64 "\n", k.Enroques);
  fflush(stdout);
}
