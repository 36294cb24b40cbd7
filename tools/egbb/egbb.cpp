// Bitbase library for every 3-man ending (KQK, KRK, KBK, KNK, KPK), computed in memory by
// retrograde analysis on the first load_egbb_xmen call; probe_egbb_xmen answers from it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Squares here are a1 = 0, h1 = 7, a8 = 56, h8 = 63: file = s & 7, rank = s >> 3.
constexpr int NO_ENCONTRADA = 99999;     // answer for a position the bitbases do not hold
constexpr int16_t ILEGAL = INT16_MIN;    // table mark of an impossible placement
constexpr int VALOR_GANADA = 2000;       // win in d plies: 2000 - d; loss in d plies: d - 2000
constexpr int POSICIONES = 2 * 64 * 64 * 64;
constexpr int MAX_DISTANCIA = 256;       // plies; 3-man mates are far shorter

// The white man beside the two kings; the black one is handled by mirroring the board.
enum Figura { DAMA, TORRE, ALFIL, CABALLO, PEON, FIGURAS };

// One value per (side to move, white king, black king, white man): 0 draw, > 0 the side to
// move wins, < 0 it loses, ILEGAL for a placement that cannot occur.
int16_t Tablas[FIGURAS][POSICIONES];
int Cargadas = 0;

int PasosRey[64][9];        // king steps of each square, ended by -1
int PasosCaballo[64][9];    // knight jumps, ended by -1

const int DIRECCIONES[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},     // rook (file, rank)
                               {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};  // bishop

inline int Columna(int s) { return s & 7; }
inline int Fila(int s) { return s >> 3; }
inline int Indice(int turno, int rb, int rn, int f) { return ((turno * 64 + rb) * 64 + rn) * 64 + f; }

// Fills the step lists of the king and the knight.
void IniciarPasos() {
  static const int rey[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  static const int caballo[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  for (int s = 0; s < 64; s++) {
    int nr = 0, nc = 0;
    for (int i = 0; i < 8; i++) {
      int c = Columna(s) + rey[i][0], f = Fila(s) + rey[i][1];
      if (c >= 0 && c < 8 && f >= 0 && f < 8) PasosRey[s][nr++] = f * 8 + c;
      c = Columna(s) + caballo[i][0];
      f = Fila(s) + caballo[i][1];
      if (c >= 0 && c < 8 && f >= 0 && f < 8) PasosCaballo[s][nc++] = f * 8 + c;
    }
    PasosRey[s][nr] = -1;
    PasosCaballo[s][nc] = -1;
  }
}

// First and last direction of a slider in DIRECCIONES.
inline void Direcciones(int figura, int &desde, int &hasta) {
  desde = figura == ALFIL ? 4 : 0;
  hasta = figura == TORRE ? 4 : 8;
}

uint64_t AtaquesVacio[FIGURAS][64];  // squares each man attacks on an empty board
uint64_t Entre[64][64];              // squares strictly between two squares on one line
uint64_t Alrededor[64];              // the king's neighbourhood of each square

// Fills the masks above from the step lists and the slider directions.
void IniciarMascaras() {
  for (int f = 0; f < 64; f++) {
    Alrededor[f] = 0;
    for (const int *p = PasosRey[f]; *p >= 0; p++) Alrededor[f] |= 1ULL << *p;
    AtaquesVacio[CABALLO][f] = 0;
    for (const int *p = PasosCaballo[f]; *p >= 0; p++) AtaquesVacio[CABALLO][f] |= 1ULL << *p;
    AtaquesVacio[PEON][f] = 0;
    if (Fila(f) < 7) {
      if (Columna(f) > 0) AtaquesVacio[PEON][f] |= 1ULL << (f + 7);
      if (Columna(f) < 7) AtaquesVacio[PEON][f] |= 1ULL << (f + 9);
    }
    AtaquesVacio[DAMA][f] = AtaquesVacio[TORRE][f] = AtaquesVacio[ALFIL][f] = 0;
    for (int t = 0; t < 64; t++) Entre[f][t] = 0;
    for (int d = 0; d < 8; d++) {
      uint64_t camino = 0;
      int c = Columna(f), fi = Fila(f);
      for (;;) {
        c += DIRECCIONES[d][0];
        fi += DIRECCIONES[d][1];
        if (c < 0 || c > 7 || fi < 0 || fi > 7) break;
        int t = fi * 8 + c;
        Entre[f][t] = camino;
        camino |= 1ULL << t;
        AtaquesVacio[DAMA][f] |= 1ULL << t;
        AtaquesVacio[d < 4 ? TORRE : ALFIL][f] |= 1ULL << t;
      }
    }
  }
}

inline bool Vecinas(int a, int b) { return (Alrededor[a] >> b) & 1; }

// 1 when the white man on f attacks t; the white king on bloqueo is the only man that can
// stand in between (the black king is the one moving or being attacked).
inline bool Ataca(int figura, int f, int t, int bloqueo) {
  return ((AtaquesVacio[figura][f] >> t) & 1) && !((Entre[f][t] >> bloqueo) & 1);
}

bool Legal(int figura, int turno, int rb, int rn, int f) {
  if (rb == rn || f == rb || f == rn || Vecinas(rb, rn)) return false;
  if (figura == PEON && (Fila(f) == 0 || Fila(f) == 7)) return false;
  // White to move with the black king in check: black's last move was illegal.
  return !(turno == 0 && Ataca(figura, f, rn, rb));
}

// Squares the white man on f reaches in one move (or, being symmetric, came from), with the
// two kings as the only obstacles. Pawns are handled apart. Returns the count written.
int Destinos(int figura, int f, int rb, int rn, int *lista) {
  int n = 0;
  if (figura == CABALLO) {
    for (const int *p = PasosCaballo[f]; *p >= 0; p++)
      if (*p != rb && *p != rn) lista[n++] = *p;
    return n;
  }
  int desde, hasta;
  Direcciones(figura, desde, hasta);
  for (int d = desde; d < hasta; d++) {
    int c = Columna(f), fi = Fila(f);
    for (;;) {
      c += DIRECCIONES[d][0];
      fi += DIRECCIONES[d][1];
      if (c < 0 || c > 7 || fi < 0 || fi > 7) break;
      int s = fi * 8 + c;
      if (s == rb || s == rn) break;
      lista[n++] = s;
    }
  }
  return n;
}

// Builds the table of one ending. Positions are settled in order of distance to mate, so the
// first value given to a winning position is its shortest win, and a lost position is
// settled when its last escape is refuted, which is its longest defence.
void Calcular(int figura, std::vector<int> *nivel, uint8_t *cuenta, uint8_t *hecho) {
  int16_t *tabla = Tablas[figura];
  for (int d = 0; d < MAX_DISTANCIA; d++) nivel[d].clear();
  for (int i = 0; i < POSICIONES; i++) hecho[i] = 0;

  for (int turno = 0; turno < 2; turno++)
    for (int rb = 0; rb < 64; rb++)
      for (int rn = 0; rn < 64; rn++)
        for (int f = 0; f < 64; f++)
          tabla[Indice(turno, rb, rn, f)] = Legal(figura, turno, rb, rn, f) ? 0 : ILEGAL;

  // Black to move: count the king's moves (taking the man counts and is never refuted:
  // bare kings are a draw). No move in check is mate, the seed of every win.
  for (int rb = 0; rb < 64; rb++)
    for (int rn = 0; rn < 64; rn++)
      for (int f = 0; f < 64; f++) {
        int i = Indice(1, rb, rn, f);
        if (tabla[i] == ILEGAL) continue;
        int n = 0;
        for (const int *p = PasosRey[rn]; *p >= 0; p++) {
          int t = *p;
          if (Vecinas(t, rb)) continue;
          if (t == f ? !Vecinas(f, rb) : !Ataca(figura, f, t, rb)) n++;
        }
        cuenta[i - Indice(1, 0, 0, 0)] = (uint8_t)n;
        if (n == 0 && Ataca(figura, f, rn, rb)) {
          tabla[i] = (int16_t)(-VALOR_GANADA);  // mated: lost in 0 plies
          nivel[0].push_back(i);
        }
      }

  // A pawn that promotes into a lost position for black wins at once, at that distance.
  if (figura == PEON)
    for (int rb = 0; rb < 64; rb++)
      for (int rn = 0; rn < 64; rn++)
        for (int f = 48; f < 56; f++) {
          int i = Indice(0, rb, rn, f), t = f + 8;
          if (tabla[i] == ILEGAL || t == rb || t == rn) continue;
          for (int nueva = DAMA; nueva <= CABALLO; nueva++) {
            int v = Tablas[nueva][Indice(1, rb, rn, t)];
            if (v != ILEGAL && v < 0 && VALOR_GANADA + v + 1 < MAX_DISTANCIA)
              nivel[VALOR_GANADA + v + 1].push_back(i);
          }
        }

  // Positions reached by propagation get their value when pushed (a push at distance d + 1
  // can only be beaten by one made earlier); promotion seeds get it when taken, if still
  // unsettled. hecho marks positions whose predecessors were already visited.
  auto Ganada = [&](int w, int d) {
    if (tabla[w] == 0) {
      tabla[w] = (int16_t)(VALOR_GANADA - d);
      nivel[d].push_back(w);
    }
  };
  int destinos[32];
  for (int d = 0; d + 1 < MAX_DISTANCIA; d++) {
    for (size_t k = 0; k < nivel[d].size(); k++) {
      int i = nivel[d][k];
      if (hecho[i]) continue;
      if (tabla[i] == 0) tabla[i] = (int16_t)(VALOR_GANADA - d);  // a promotion seed
      else if (tabla[i] != (int16_t)(VALOR_GANADA - d) && tabla[i] != (int16_t)(d - VALOR_GANADA))
        continue;  // a seed already settled at a shorter distance
      hecho[i] = 1;
      int turno = i >> 18, rb = (i >> 12) & 63, rn = (i >> 6) & 63, f = i & 63;
      if (turno == 1) {
        // Black is lost: every white move into this position wins.
        for (const int *p = PasosRey[rb]; *p >= 0; p++)
          if (*p != f && *p != rn) Ganada(Indice(0, *p, rn, f), d + 1);
        if (figura == PEON) {
          int u = f - 8;
          if (Fila(f) >= 2 && u != rb && u != rn) {
            Ganada(Indice(0, rb, rn, u), d + 1);
            int u2 = f - 16;
            if (Fila(f) == 3 && u2 != rb && u2 != rn) Ganada(Indice(0, rb, rn, u2), d + 1);
          }
        } else {
          int n = Destinos(figura, f, rb, rn, destinos);
          for (int j = 0; j < n; j++) Ganada(Indice(0, rb, rn, destinos[j]), d + 1);
        }
      } else {
        // White wins: each black move into this position loses one escape; the last one
        // refuted leaves black lost.
        for (const int *p = PasosRey[rn]; *p >= 0; p++) {
          int u = *p;
          if (u == f || u == rb) continue;
          int b = Indice(1, rb, u, f);
          if (tabla[b] != 0) continue;
          if (--cuenta[b - Indice(1, 0, 0, 0)] == 0) {
            tabla[b] = (int16_t)(d + 1 - VALOR_GANADA);
            nivel[d + 1].push_back(b);
          }
        }
      }
    }
  }
}

}  // namespace

// Builds the bitbases on the first call and returns 1. The directory, the cache size and
// the load option are accepted for compatibility and not used: nothing is read from disk.
extern "C" __attribute__((visibility("default"))) int load_egbb_xmen(char *ruta, int cache, int opcion) {
  (void)ruta;
  (void)cache;
  (void)opcion;
  if (!Cargadas) {
    IniciarPasos();
    IniciarMascaras();
    std::vector<int> nivel[MAX_DISTANCIA];
    std::vector<uint8_t> cuenta(64 * 64 * 64), hecho(POSICIONES);
    for (int figura = DAMA; figura < FIGURAS; figura++) Calcular(figura, nivel, cuenta.data(), hecho.data());
    Cargadas = 1;
  }
  return 1;
}

// Value of the position for the side to move (lado 0 white, 1 black): 2000 - plies to mate
// for a win, plies - 2000 for a loss, 0 for a draw; 99999 for anything but a legal 3-man
// position, or before the bitbases are loaded. Piece codes: 1..6 white king, queen, rook,
// bishop, knight, pawn; 7..12 black; the list ends with 0. Squares a1 = 0 .. h8 = 63.
extern "C" __attribute__((visibility("default"))) int probe_egbb_xmen(int lado, int *piezas, int *casillas) {
  if (!Cargadas || (lado != 0 && lado != 1) || !piezas || !casillas) return NO_ENCONTRADA;
  int rb = -1, rn = -1, otra = 0, casilla = -1;
  for (int k = 0; k < 3; k++) {
    int p = piezas[k], s = casillas[k];
    if (p == 0 || s < 0 || s > 63) return NO_ENCONTRADA;
    if (p == 1 && rb < 0) rb = s;
    else if (p == 7 && rn < 0) rn = s;
    else if (otra == 0 && ((p >= 2 && p <= 6) || (p >= 8 && p <= 12))) otra = p, casilla = s;
    else return NO_ENCONTRADA;
  }
  if (piezas[3] != 0) return NO_ENCONTRADA;
  if (otra >= 8) {  // black has the man: look at the board from the other side
    int r = rb;
    rb = rn ^ 56;
    rn = r ^ 56;
    casilla ^= 56;
    lado ^= 1;
    otra -= 6;
  }
  static const Figura figuras[7] = {DAMA, DAMA, DAMA, TORRE, ALFIL, CABALLO, PEON};
  int v = Tablas[figuras[otra]][Indice(lado, rb, rn, casilla)];
  return v == ILEGAL ? NO_ENCONTRADA : v;
}
