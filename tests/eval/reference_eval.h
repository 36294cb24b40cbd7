// The evaluation written out plainly, square by square from Casillas with square colours
// for the board edges: no square maps, caches or lookup tables. Reads the board only.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "eval/eval.h"

namespace plana {

// What the plain evaluation leaves in one side record.
struct Lado {
  int cuenta[5] = {0, 0, 0, 0, 0};  // pawns, knights, bishops, rooks, queens
  Puntuacion puntos = {0, 0};
  int torres[16] = {0};
  int numeroTorres = 0;
  int peonesColumna[8] = {0};
  int flancoDama = 0, flancoRey = 0;
  int ataquesRey = 0, atacantesRey = 0;
  Puntuacion pesoAtaqueRey = {0, 0};
  int jaqueCaballo = 0, jaqueAlfil = 0, jaqueTorre = 0, jaqueDama = 0;
};

struct Resultado {
  int valor = 0;
  int fase = 0;
  int tablas = 0;  // the material rule gave 0 before any term
  Lado lado[2];    // [1] white, [0] black
};

inline void Sumar(Puntuacion *a, const Puntuacion &b) {
  a->Medio += b.Medio;
  a->Final += b.Final;
}

class EvaluacionPlana {
 public:
  // The term of the pawn on s alone (its pair and flank count in lado[color]) on the
  // board as it stands.
  Lado TerminoPeon(int s, int color) {
    Copiar();
    Peon(s, color);
    return r_.lado[color];
  }
  // The mobility (and rook placement) pair of the knight, bishop, queen or rook on s
  // alone; the enemy's king-zone records in Zona() afterwards. Rooks read the pawn files
  // of the whole board.
  Puntuacion TerminoPieza(int s) {
    Copiar();
    const int c = b_[s], color = c <= 6 ? 1 : 0, tipo = color ? c : c - 7;
    if (tipo == 4)
      for (int t = 0; t < 64; t++)
        if (b_[t] == PeonBlanco || b_[t] == PeonNegro) r_.lado[b_[t] == PeonBlanco].peonesColumna[t & 7]++;
    if (tipo == 2) Caballo(s, color);
    if (tipo == 3 || tipo == 5) Deslizante(s, color, tipo);
    if (tipo == 4) Torre(s, color);
    return r_.lado[color].puntos;
  }
  const Lado &Zona(int color) const { return r_.lado[color]; }

  // The whole evaluation of the position as it stands.
  Resultado Evaluar() {
    Copiar();
    const TipoTablero &t = TableroGlobal;
    // 1. Phase from the counts of the board (recounted here from the squares).
    int n[2][5] = {{0}};
    for (int s = 0; s < 64; s++) {
      const int c = b_[s];
      if (c >= 1 && c <= 5) n[1][c - 1]++;
      if (c >= 8 && c <= 12) n[0][c - 8]++;
    }
    const int suma = n[1][1] + n[1][2] + 2 * n[1][3] + 4 * n[1][4] + n[0][1] + n[0][2] + 2 * n[0][3] + 4 * n[0][4];
    r_.fase = suma > 24 ? 24 : suma;
    // 2. Material draw: no pawn, rook or queen, at most one minor piece a side.
    if (suma <= 4) {
      bool tablas = true;
      for (int c = 0; c < 2; c++)
        if (n[c][0] || n[c][3] || n[c][4] || n[c][1] + n[c][2] > 1) tablas = false;
      if (tablas) {
        r_.tablas = 1;
        return r_;
      }
    }
    // 4. The scan, a8 to h1.
    for (int s = 0; s < 64; s++) {
      const int c = b_[s];
      if (c == Vacia || c < 1 || c > 13) continue;
      const int color = c <= 6 ? 1 : 0;
      const int tipo = color ? c : c - 7;  // 1 pawn .. 6 king
      Lado &l = r_.lado[color];
      Sumar(&l.puntos, Material(tipo, color ? (s ^ 56) : s));
      switch (tipo) {
        case 1:
          l.cuenta[0]++;
          l.peonesColumna[s & 7]++;
          Peon(s, color);
          break;
        case 2: l.cuenta[1]++; Caballo(s, color); break;
        case 3: l.cuenta[2]++; Deslizante(s, color, 3); break;
        case 4: l.cuenta[3]++; l.torres[l.numeroTorres++] = s; break;
        case 5: l.cuenta[4]++; Deslizante(s, color, 5); break;
        default: break;
      }
    }
    // 5. Rooks, white then black.
    for (int color = 1; color >= 0; color--)
      for (int i = 0; i < r_.lado[color].numeroTorres; i++) Torre(r_.lado[color].torres[i], color);
    // 6. King safety, white then black.
    for (int color = 1; color >= 0; color--) Rey(color);
    // 7. Bishop pair.
    for (int color = 1; color >= 0; color--)
      if (r_.lado[color].cuenta[2] > 1) Sumar(&r_.lado[color].puntos, ALFIL_PAREJA);
    // 8.-10. Difference, complexity, taper.
    Puntuacion d = {r_.lado[1].puntos.Medio - r_.lado[0].puntos.Medio,
                    r_.lado[1].puntos.Final - r_.lado[0].puntos.Final};
    int c = 0;
    if (r_.lado[1].flancoDama + r_.lado[0].flancoDama > 0 && r_.lado[1].flancoRey + r_.lado[0].flancoRey > 0)
      c = COMPLEJIDAD_PEONES_AMBOS_LADOS;
    c += (r_.lado[1].cuenta[0] + r_.lado[0].cuenta[0]) * COMPLEJIDAD_PEONES_TOTALES;
    int piezas = 0;
    for (int k = 1; k < 5; k++) piezas += r_.lado[1].cuenta[k] + r_.lado[0].cuenta[k];
    if (piezas == 0) c += COMPLEJIDAD_PEONES_FINALES;
    c += COMPLEJIDAD_AJUSTE;
    const int e = d.Final;
    const int signo = e > 0 ? 1 : (e < 0 ? -1 : 0);
    d.Final = e + signo * std::max(c, -std::abs(e));
    int v = (d.Medio * r_.fase + d.Final * (24 - r_.fase)) / 24;
    // 11.-12. Side to move and tempo.
    if (t.Turno == 0) v = -v;
    r_.valor = v + Tempo;
    return r_;
  }

 private:
  int b_[64];
  Resultado r_;

  void Copiar() {
    r_ = Resultado();
    for (int s = 0; s < 64; s++) b_[s] = TableroGlobal.Casillas[s];
  }

  static int ColorDe(int s) { return TableroGlobal.ColorCasilla[s]; }
  static int Distancia(int a, int b) {
    return std::max(std::abs((a & 7) - (b & 7)), std::abs((a >> 3) - (b >> 3)));
  }
  // Material value plus the table entry read from black's side (sq already mirrored).
  static Puntuacion Material(int tipo, int sq) {
    static const Puntuacion *valor[6] = {&PEONVALOR, &CABALLOVALOR, &ALFILVALOR, &TORREVALOR, &DAMAVALOR, &REYVALOR};
    static const Puntuacion *tabla[6] = {PEON_PST, CABALLO_PST, ALFIL_PST, TORRE_PST, DAMA_PST, REY_PST};
    Puntuacion p = *valor[tipo - 1];
    Sumar(&p, tabla[tipo - 1][sq]);
    return p;
  }
  int Codigo(int color, int tipo) const { return color ? tipo : tipo + 7; }

  void Peon(int s, int color) {
    Lado &l = r_.lado[color];
    const int propio = Codigo(color, 1), enemigo = Codigo(1 - color, 1);
    const int f = s & 7, q = color ? 7 - (s >> 3) : s >> 3, paso = color ? -8 : 8;
    // 1. The first pawn ahead on the file.
    bool doblado = false, candidato = true;
    for (int t = s + paso; t >= 0 && t < 64; t += paso) {
      if (b_[t] == propio) { doblado = true; candidato = false; break; }
      if (b_[t] == enemigo) { candidato = false; break; }
    }
    // 2. Flank.
    if (f >= 4) l.flancoRey++;
    else l.flancoDama++;
    // 3. Passed: no enemy pawn ahead on the neighbouring files.
    bool pasado = candidato;
    for (int lado = -1; lado <= 1 && pasado; lado += 2) {
      if (f + lado < 0 || f + lado > 7) continue;
      for (int t = s + paso + lado; t >= 0 && t < 64; t += paso)
        if (b_[t] == enemigo) pasado = false;
    }
    // 4. Isolated: no own pawn on either neighbouring file.
    bool aislado = true;
    for (int lado = -1; lado <= 1; lado += 2) {
      if (f + lado < 0 || f + lado > 7) continue;
      for (int fila = 0; fila < 8; fila++)
        if (b_[fila * 8 + f + lado] == propio) aislado = false;
    }
    const Puntuacion *doble = &PENALIZACION_PEON_DOBLE[f];
    if (aislado) {
      if (doblado) Sumar(&l.puntos, *doble);
      Sumar(&l.puntos, PEON_AISLADO[f]);
    } else {
      bool defendido = false, avanzado = false;
      for (int lado = -1; lado <= 1; lado += 2) {
        if (f + lado < 0 || f + lado > 7) continue;
        // A pawn on the first or last rank (only from a made-up board) has no square
        // behind or ahead.
        const int atras = s - paso + lado, delante = s + paso + lado;
        if (atras >= 0 && atras < 64 && b_[atras] == propio) defendido = true;
        if (delante >= 0 && delante < 64 && b_[delante] == propio) avanzado = true;
      }
      if (doblado) Sumar(&l.puntos, *doble);
      if (!defendido && avanzado) Sumar(&l.puntos, PEON_RETRASADO[f]);
    }
    if (pasado) Sumar(&l.puntos, PEON_PASADO[q]);
  }

  // Visits square t for a piece of colour color and kind tipo (2 knight .. 5 queen);
  // *atacante tells whether the piece already counts as an attacker of the zone.
  void Visitar(int t, int color, int tipo, int *cuenta, bool *atacante) {
    Lado &enemigo = r_.lado[1 - color];
    if (b_[t] != Codigo(color, 6)) (*cuenta)++;
    const int rey = color ? TableroGlobal.CasillaReyNegro : TableroGlobal.CasillaReyBlanco;
    const int d = Distancia(t, rey);
    if (d > 1) return;
    enemigo.ataquesRey++;
    if (d == 0) {
      int *bandera[6] = {nullptr, nullptr, &enemigo.jaqueCaballo, &enemigo.jaqueAlfil, &enemigo.jaqueTorre,
                         &enemigo.jaqueDama};
      *bandera[tipo] = 1;
      if (tipo != 2) return;
    }
    if (!*atacante) {
      *atacante = true;
      enemigo.atacantesRey++;
      Sumar(&enemigo.pesoAtaqueRey, SEGURIDAD_REY_ATAQUE_PIEZAS[tipo - 1]);
    }
  }

  void Caballo(int s, int color) {
    static const int saltos[8] = {-17, -15, -10, -6, 6, 10, 15, 17};
    int cuenta = 0;
    bool atacante = false;
    for (int o : saltos) {
      const int t = s + o;
      if (t < 0 || t > 63 || ColorDe(t) == ColorDe(s)) continue;
      Visitar(t, color, 2, &cuenta, &atacante);
    }
    Sumar(&r_.lado[color].puntos, CABALLO_MOVILIDAD[cuenta]);
  }

  // Walks ray o from s: diagonal steps keep the colour of s, orthogonal ones change it.
  void Rayo(int s, int o, bool diagonal, int color, int tipo, int *cuenta, bool *atacante) {
    for (int prev = s, t = s + o; t >= 0 && t < 64; prev = t, t += o) {
      if (diagonal ? ColorDe(t) != ColorDe(s) : ColorDe(t) == ColorDe(prev)) break;
      Visitar(t, color, tipo, cuenta, atacante);
      if (b_[t] != Vacia) break;
    }
  }

  // Bishop (tipo 3) or queen (5).
  void Deslizante(int s, int color, int tipo) {
    int cuenta = 0;
    bool atacante = false;
    if (tipo == 3) {
      for (int o : {-7, -9, 7, 9}) Rayo(s, o, true, color, tipo, &cuenta, &atacante);
      Sumar(&r_.lado[color].puntos, ALFIL_MOVILIDAD[cuenta]);
    } else {
      for (int o : {-9, 9, -7, 7}) Rayo(s, o, true, color, tipo, &cuenta, &atacante);
      for (int o : {1, -1, 8, -8}) Rayo(s, o, false, color, tipo, &cuenta, &atacante);
      Sumar(&r_.lado[color].puntos, DAMA_MOVILIDAD[cuenta]);
    }
  }

  void Torre(int s, int color) {
    Lado &l = r_.lado[color];
    int cuenta = 0;
    bool atacante = false;
    for (int o : {1, -1, -8, 8}) Rayo(s, o, false, color, 4, &cuenta, &atacante);
    Sumar(&l.puntos, TORRE_MOVILIDAD[cuenta]);
    const int rey = color ? TableroGlobal.CasillaReyNegro : TableroGlobal.CasillaReyBlanco;
    const int propia = color ? 7 - (s >> 3) : s >> 3;
    const int suya = color ? 7 - (rey >> 3) : rey >> 3;
    if (propia == 6 && (suya == 6 || suya == 7)) Sumar(&l.puntos, TORRE_EN_SEPTIMA);
    if (l.peonesColumna[s & 7] == 0)
      Sumar(&l.puntos, r_.lado[1 - color].peonesColumna[s & 7] == 0 ? TORRE_ABIERTO : TORRE_SEMI_ABIERTO);
  }

  // Relative rank index (from color's back rank) of the pawn of code peon on the file
  // nearest that back rank, walking forward from relative rank 2; 7 when there is none.
  int Cercano(int columna, int color, int peon) const {
    for (int indice = 1; indice <= 6; indice++) {
      const int fila = color ? 7 - indice : indice;
      if (b_[fila * 8 + columna] == peon) return indice;
    }
    return 7;
  }

  void Rey(int color) {
    Lado &l = r_.lado[color];
    const Lado &e = r_.lado[1 - color];
    const int rey = color ? TableroGlobal.CasillaReyBlanco : TableroGlobal.CasillaReyNegro;
    const int f = rey & 7;
    const int primera = f == 0 ? 0 : (f == 7 ? 5 : f - 1);
    int acc = 0;
    for (int columna = primera; columna < primera + 3; columna++) {
      const int s = Cercano(columna, color, Codigo(color, 1));
      const int t = Cercano(columna, color, Codigo(1 - color, 1));
      if (s == 7 && t != 7) acc += COLUMNA_SEMI_ABIERTA_SHELTER[columna];
      acc += COLUMNA_STORM[t];
    }
    if (acc != 0) {
      l.puntos.Medio = (5 * l.puntos.Medio + 4 * acc) / 5;
      l.puntos.Final += acc;
    }
    if (!(l.atacantesRey > 1 - l.cuenta[4])) return;
    const int q = e.cuenta[4] == 0 ? 1 : 0;
    const int mg = l.pesoAtaqueRey.Medio + 45 * l.ataquesRey + 112 * l.jaqueCaballo + 59 * l.jaqueAlfil +
                   98 * l.jaqueTorre + 83 * l.jaqueDama - 237 * q;
    const int eg = l.pesoAtaqueRey.Final + 24 * l.ataquesRey + 112 * l.jaqueCaballo + 59 * l.jaqueAlfil +
                   98 * l.jaqueTorre + 83 * l.jaqueDama - 259 * q;
    if (mg > 0) l.puntos.Medio -= mg * mg / 720;
    if (eg > 0) l.puntos.Final -= eg / 20;
  }
};

}  // namespace plana
