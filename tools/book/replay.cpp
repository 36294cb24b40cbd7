// Replays book games with the engine's own set-up, move generator and move maker.
// Writes TableroGlobal, the side records and Ajedrez960 of TipoJuego.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "board/board.h"
#include "eval/eval.h"
#include "shell/control.h"
#include "shell/movetext.h"
#include "tools/book/builder.h"

// Accepts exactly eight uppercase letters with the king between the rooks and the bishops on
// squares of opposite colour. RNBQKBNR passes: bishops at 2 and 5 give an odd sum, and king 4 lies
// between rooks 0 and 7.
bool EsArreglo960(const std::string &a) {
  if (a.size() != 8) return false;
  int rey = -1, torres[2] = {-1, -1}, nt = 0, alfiles[2] = {-1, -1}, na = 0, damas = 0, caballos = 0;
  for (int i = 0; i < 8; i++) {
    switch (a[i]) {
      case 'K': if (rey >= 0) return false; rey = i; break;
      case 'Q': damas++; break;
      case 'N': caballos++; break;
      // Refusing a third rook here also keeps the write inside the two-element array; the bishops
      // work the same way.
      case 'R': if (nt == 2) return false; torres[nt++] = i; break;
      case 'B': if (na == 2) return false; alfiles[na++] = i; break;
      default: return false;
    }
  }
  return rey >= 0 && damas == 1 && caballos == 2 && nt == 2 && na == 2 &&
         (alfiles[0] + alfiles[1]) % 2 == 1 && torres[0] < rey && rey < torres[1];
}

// Returns White's back rank if the position is a starting one with White to move, otherwise an
// empty string. Castling rights and counters are not compared. The classical start yields
// RNBQKBNR, not an empty string.
std::string ArregloInicial(const std::string &fen) {
  size_t fin = fen.find(' ');
  std::string colocacion = fen.substr(0, fin);
  if (fin == std::string::npos || fin + 1 >= fen.size() || fen[fin + 1] != 'w') return "";
  size_t barra = colocacion.rfind('/');
  if (barra == std::string::npos) return "";
  std::string arreglo = colocacion.substr(barra + 1);
  std::string negras;
  for (char c : arreglo) negras += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Rebuilding the whole placement from White's rank checks the pawns, the empty ranks and Black's
  // mirrored pieces in one comparison.
  if (colocacion != negras + "/pppppppp/8/8/8/8/PPPPPPPP/" + arreglo) return "";
  return EsArreglo960(arreglo) ? arreglo : "";
}

// An empty argument means the classical start; any other, even RNBQKBNR, turns Ajedrez960 on. A
// non-empty one needs two rooks, as EsArreglo960 guarantees, because both are indexed below.
bool IniciarTablero(const std::string &arreglo) {
  std::string fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  TipoJuego.Ajedrez960 = arreglo.empty() ? 0 : 1;
  if (!arreglo.empty()) {
    std::string negras, derechos;
    for (size_t i = 0; i < arreglo.size(); i++) {
      negras += static_cast<char>(std::tolower(static_cast<unsigned char>(arreglo[i])));
      // Castling rights are written as rook files: BRKRNNQB gives BD for White, then bd for Black.
      if (arreglo[i] == 'R') derechos += static_cast<char>('A' + i);
    }
    derechos += static_cast<char>(std::tolower(static_cast<unsigned char>(derechos[0])));
    derechos += static_cast<char>(std::tolower(static_cast<unsigned char>(derechos[1])));
    fen = negras + "/pppppppp/8/8/8/8/PPPPPPPP/" + arreglo + " w " + derechos + " - 0 1";
  }
  LimpiarPuntuacion(1);
  char texto[256] = {0};
  std::strncpy(texto, fen.c_str(), sizeof texto - 1);
  char variante[9] = {0};
  return CargarPosicion(texto, variante) == 1;
}

// Type of a piece code: 1 pawn .. 6 king for both colours.
static int Tipo(int codigo) { return codigo > ReyBlanco ? codigo - 7 : codigo; }

// Makes the first of the candidates that is legal when exactly one is; returns it or 0.
static int32_t JugarUnica(const int32_t *candidatas, int n) {
  int32_t elegida = 0;
  int legales = 0;
  for (int i = 0; i < n; i++) {
    TableroGlobal.Ply = 0;
    // Legality is known only by making the move, so each candidate is tried and taken back, legal
    // or not.
    int legal = HacerMovimiento(candidatas[i], 1);
    DeshacerMovimiento();
    if (legal) {
      legales++;
      elegida = candidatas[i];
    }
  }
  // With none or several legal the board stays as it was. Counting legal moves lets a SAN move
  // omit the origin when the rival piece is pinned.
  if (legales != 1) return 0;
  TableroGlobal.Ply = 0;
  HacerMovimiento(elegida, 1);
  return elegida;
}

// Plays the move on TableroGlobal and returns it, or returns 0 and leaves the position unchanged.
int32_t JugarSan(const std::string &sanOriginal) {
  // 1. Drop check signs, annotations and a capture mark; "0-0" is read as "O-O".
  std::string san;
  for (char c : sanOriginal) {
    if (c == '+' || c == '#' || c == '!' || c == '?' || c == 'x' || c == ':') continue;
    san += c == '0' ? 'O' : c;
  }
  // Long algebraic "Ng1-f3" reads as "Ng1f3".
  if (san.rfind("O-O", 0) != 0) san.erase(std::remove(san.begin(), san.end(), '-'), san.end());
  ListaMovimientos lista;
  TableroGlobal.Ply = 0;
  int n = GenerarMovimientos(1, lista);
  int32_t candidatas[MAX_JUGADAS];
  int nc = 0;
  // 2. Castling: the king moves toward the h-side rook for O-O, the a-side one for O-O-O.
  if (san == "O-O" || san == "O-O-O") {
    bool corto = san == "O-O";
    for (int i = 0; i < n; i++) {
      int32_t m = lista[i].Jugada;
      // Squares run from a8 = 0 to h1 = 63, so a higher number on the same rank lies nearer the
      // h-file.
      if ((m & FlagEnroque) && (Origen(m) < Destino(m)) == corto) candidatas[nc++] = m;
    }
    return JugarUnica(candidatas, nc);
  }
  // 3. Piece, promotion, destination and the optional from-file and from-rank.
  int pieza = 1;
  size_t i = 0;
  if (!san.empty() && std::strchr("NBRQK", san[0])) {
    pieza = static_cast<int>(std::strchr(" PNBRQK", san[0]) - " PNBRQK");
    i = 1;
  }
  int coronacion = 0;
  std::string resto = san.substr(i);
  // Accepts both e8=Q and e8Q; the piece test limits this to pawns.
  if (!resto.empty() && std::strchr("NBRQ", resto.back()) && pieza == 1) {
    coronacion = static_cast<int>(std::strchr(" PNBRQK", resto.back()) - " PNBRQK");
    resto.pop_back();
    if (!resto.empty() && resto.back() == '=') resto.pop_back();
  }
  if (resto.size() < 2 || resto.size() > 4) return 0;
  char fd = resto[resto.size() - 2], rd = resto[resto.size() - 1];
  if (fd < 'a' || fd > 'h' || rd < '1' || rd > '8') return 0;
  // For e4 this gives (8 - 4) * 8 + 4 = 36.
  int destino = (8 - (rd - '0')) * 8 + (fd - 'a');
  int columna = -1, fila = -1;
  // Reads what precedes the destination: in Nb1d2, b sets columna to 1 and 1 sets fila to 7. A
  // value of -1 leaves that coordinate free.
  for (size_t k = 0; k + 2 < resto.size(); k++) {
    char c = resto[k];
    if (c >= 'a' && c <= 'h') columna = c - 'a';
    else if (c >= '1' && c <= '8') fila = 8 - (c - '0');
    else return 0;
  }
  for (int k = 0; k < n; k++) {
    int32_t m = lista[k].Jugada;
    if (m & FlagEnroque) continue;
    if (Tipo(Pieza(m)) != pieza || Destino(m) != destino) continue;
    if (columna >= 0 && (Origen(m) & 7) != columna) continue;
    if (fila >= 0 && (Origen(m) >> 3) != fila) continue;
    int r = EsCoronacion(m) ? Tipo(Coronacion(m)) : 0;
    // A pawn move to the last rank without a promotion letter therefore matches no promotion and
    // is refused.
    if (r != coronacion) continue;
    candidatas[nc++] = m;
  }
  return JugarUnica(candidatas, nc);
}

int32_t JugarCoordenadas(const std::string &texto) {
  // Castling words are accepted only while Ajedrez960 is 1.
  if (texto == "O-O" || texto == "O-O-O") return TipoJuego.Ajedrez960 == 1 ? JugarSan(texto) : 0;
  ListaMovimientos lista;
  TableroGlobal.Ply = 0;
  int n = GenerarMovimientos(1, lista);
  int32_t candidatas[MAX_JUGADAS];
  int nc = 0;
  for (int i = 0; i < n; i++) {
    char propio[6];
    int32_t m = lista[i].Jugada;
    // Comparing against the text of each generated move avoids parsing, and TextoLibro writes with
    // the same function, so both spellings agree.
    if (texto == MovimientoCoordenadas(Origen(m), Destino(m), Coronacion(m), propio)) candidatas[nc++] = m;
  }
  return JugarUnica(candidatas, nc);
}

std::string TextoLibro(int32_t jugada) {
  char texto[6];
  return MovimientoCoordenadas(Origen(jugada), Destino(jugada), Coronacion(jugada), texto);
}
