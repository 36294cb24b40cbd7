// Reached through board.h: the attack test over the square maps, one instance per attacking
// colour, inlined into make/unmake, the castling generator and the exchange evaluation; and
// the cheaper tests after a move that only look where the move can have changed an attack.
#pragma once

#include "board/board.h"

// Attacker codes of one colour: white pieces for Blanco = true, black otherwise.
template <bool Blanco> struct Atacantes {
  static constexpr int32_t Peon = Blanco ? PeonBlanco : PeonNegro;
  static constexpr int32_t Caballo = Blanco ? CaballoBlanco : CaballoNegro;
  static constexpr int32_t Alfil = Blanco ? AlfilBlanco : AlfilNegro;
  static constexpr int32_t Torre = Blanco ? TorreBlanca : TorreNegra;
  static constexpr int32_t Dama = Blanco ? DamaBlanca : DamaNegra;
  static constexpr int32_t Rey = Blanco ? ReyBlanco : ReyNegro;
};

// 1 when a piece of the attacking colour (white when Blanco) attacks square s: pawns,
// knights and the king by their maps, then each ray that holds one of the colour's sliders
// for it, which attacks when it is the ray's nearest piece.
template <bool Blanco> static inline int CasillaAtacada(int s) {
  typedef Atacantes<Blanco> A;
  const uint64_t *m = TableroGlobal.Mapas;
  const TipoGeometriaTablero &g = GeometriaTablero;
  if ((g.Peon[Blanco][s] & m[A::Peon]) | (g.Caballo[s] & m[A::Caballo]) | (g.Rey[s] & m[A::Rey])) return 1;
  const uint64_t diagonales = m[A::Alfil] | m[A::Dama], rectas = m[A::Torre] | m[A::Dama];
  if (!((g.Diagonales[s] & diagonales) | (g.Rectas[s] & rectas))) return 0;
  const uint64_t ocupadas = ~m[Vacia];
  return ((AtaquesDeslizantes[IndiceAlfil(s, ocupadas)] & diagonales) |
          (AtaquesDeslizantes[IndiceTorre(s, ocupadas)] & rectas)) != 0;
}

// After a move that did not move the king, by a side whose king at k was not attacked:
// 1 when the king is attacked now. Only the vacated origin o can open a line to it (the
// destination was empty or held an enemy piece and is now filled by the mover's own),
// so only the ray from k through o is looked at: its nearest piece attacks when it is a
// slider of the ray's kind.
template <bool AtacanBlancas> static SIEMPRE_EN_LINEA int AtaqueDescubierto(int k, int o) {
  typedef Atacantes<AtacanBlancas> A;
  const uint64_t *m = TableroGlobal.Mapas;
  const int d = GeometriaTablero.Direccion[k][o];
  if (d < 0) return 0;
  const uint64_t deslizantes = m[A::Dama] | (d < 4 ? m[A::Alfil] : m[A::Torre]);
  if (!(GeometriaTablero.Rayo[k][d] & deslizantes)) return 0;
  return static_cast<int>((deslizantes >> PrimeraEnRayo(k, d, ~m[Vacia])) & 1);
}

// 1 when the piece p (of the attacking colour) standing on d attacks square k, by the
// rules of the full attack test: pawn, knight and king contacts from the geometry, and
// for sliders the line from k to d, on which d must be the nearest piece.
template <bool AtacanBlancas> static SIEMPRE_EN_LINEA int AtaqueDirecto(int p, int d, int k) {
  typedef Atacantes<AtacanBlancas> A;
  const TipoGeometriaTablero &g = GeometriaTablero;
  int rayo;
  switch (p) {
    case A::Peon: return static_cast<int>((g.Peon[AtacanBlancas][k] >> d) & 1);
    case A::Caballo: return static_cast<int>((g.Caballo[k] >> d) & 1);
    case A::Rey: return static_cast<int>((g.Rey[k] >> d) & 1);
    case A::Alfil:
      rayo = g.Direccion[k][d];
      if (rayo < 0 || rayo >= 4) return 0;
      break;
    case A::Torre:
      rayo = g.Direccion[k][d];
      if (rayo < 4) return 0;
      break;
    case A::Dama:
      rayo = g.Direccion[k][d];
      if (rayo < 0) return 0;
      break;
    default: return 0;
  }
  return PrimeraEnRayo(k, rayo, ~TableroGlobal.Mapas[Vacia]) == d;
}

// After the move jugada (neither castling nor en passant), made from a position in which
// the king of the side now to move, on k, was not attacked: 1 when it is attacked now.
// Only the moved piece on its destination or a line opened through the vacated origin
// can reach it.
template <bool AtacanBlancas> static SIEMPRE_EN_LINEA int JaqueTrasMover(int32_t jugada, int k) {
  const int d = Destino(jugada);
  return AtaqueDirecto<AtacanBlancas>(TableroGlobal.Casillas[d], d, k) ||
         AtaqueDescubierto<AtacanBlancas>(k, Origen(jugada));
}
