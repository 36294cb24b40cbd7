// FEN reading: placement, side, castling (KQkq and rook-file letters), en passant, clock.
// Writes the position fields of TableroGlobal and raises the piece counts of Blancas/Negras.
#include <cstring>

#include "board/board.h"

// Piece code of a FEN letter, 0 when the letter is no piece.
static int CodigoLetra(char c) {
  switch (c) {
    case 'P': return PeonBlanco;   case 'N': return CaballoBlanco;
    case 'B': return AlfilBlanco;  case 'R': return TorreBlanca;
    case 'Q': return DamaBlanca;   case 'K': return ReyBlanco;
    case 'p': return PeonNegro;    case 'n': return CaballoNegro;
    case 'b': return AlfilNegro;   case 'r': return TorreNegra;
    case 'q': return DamaNegra;    case 'k': return ReyNegro;
    default:  return 0;
  }
}

// One castling letter: the rook file and colour it names set the rook square (when a
// rook of that colour stands on the file) and add the short or long right.
static void LeerLetraEnroque(int columna, int blanco) {
  TipoTablero &t = TableroGlobal;
  int columnaRey = (blanco ? t.CasillaReyBlanco : t.CasillaReyNegro) & 7;
  bool corto = columna >= columnaRey;
  int base = blanco ? 56 + columna : columna;
  int paso = blanco ? -8 : 8;
  int torre = blanco ? TorreBlanca : TorreNegra;
  bool hayTorre = false;
  for (int s = base; s >= 0 && s < 64; s += paso) {
    if (t.Casillas[s] == torre) { hayTorre = true; break; }
  }
  if (blanco) {
    if (hayTorre) (corto ? t.TorreCortaBlancas : t.TorreLargaBlancas) = base;
    t.EnroqueBlancas += corto ? 1 : 2;
  } else {
    if (hayTorre) (corto ? t.TorreCortaNegras : t.TorreLargaNegras) = base;
    t.EnroqueNegras += corto ? 1 : 2;
  }
}

// Decimal value of a word: optional sign, then digits; 0 when it starts with no number.
static int LeerEntero(const char *w) {
  int signo = 1;
  if (*w == '+' || *w == '-') signo = (*w++ == '-') ? -1 : 1;
  long v = 0;
  while (*w >= '0' && *w <= '9') {
    if (v < 1000000) v = v * 10 + (*w - '0');
    w++;
  }
  return static_cast<int>(signo * v);
}

// The reading of CargarFen, without the square maps.
static int LeerFen(char *fen, char *variante) {
  TipoTablero &t = TableroGlobal;
  t.CasillaReyBlanco = t.CasillaReyNegro = 0;
  t.EnroqueBlancas = t.EnroqueNegras = 0;
  t.TorreLargaBlancas = t.TorreCortaBlancas = t.TorreLargaNegras = t.TorreCortaNegras = 0;
  t.AlPaso = 0;
  char *p = fen;
  int letras = 0;

  // 1. Placement, rank 8 down to rank 1. A rank of more than eight squares is rejected,
  // so nothing is ever written past its last square (nor past h1), and no ninth square
  // is taken for the separator.
  for (int base = 0; base < 64; base += 8) {
    int f = 0;
    while (f <= 7) {
      char c = *p;
      if (c >= '1' && c <= '8') {
        int n = c - '0';
        if (f + n > 8) return 0;
        for (int i = 0; i < n; i++) t.Casillas[base + f + i] = Vacia;
        f += n;
        p++;
        continue;
      }
      int codigo = CodigoLetra(c);
      if (codigo == 0) return 0;  // space, NUL or any other character
      t.Casillas[base + f] = codigo;
      if (base == 56 && codigo >= CaballoBlanco && codigo <= ReyBlanco && variante) variante[letras++] = c;
      if (codigo <= DamaBlanca) Blancas.Cuenta[codigo - 1]++;
      else if (codigo == ReyBlanco) t.CasillaReyBlanco = base + f;
      else if (codigo <= DamaNegra) Negras.Cuenta[codigo - 8]++;
      else t.CasillaReyNegro = base + f;
      f++;
      p++;
    }
    // A ninth square (a digit or a piece letter right after the eighth) is rejected too.
    if ((*p >= '1' && *p <= '8') || CodigoLetra(*p) != 0) return 0;
    if (*p) p++;  // the separator after the rank, whatever it is
  }

  // 2. Side to move.
  if (*p == '\0') return 0;
  t.Turno = (*p == 'w') ? 1 : 0;
  p++;
  if (*p) p++;

  // 3. Castling: K/Q/k/q first, then rook-file letters; the first other character ends it.
  if (*p == '-') {
    p++;
    if (*p) p++;
  } else {
    bool fase1 = true;
    for (;;) {
      char c = *p;
      if (fase1 && (c == 'K' || c == 'Q' || c == 'k' || c == 'q')) {
        LeerLetraEnroque((c == 'K' || c == 'k') ? 7 : 0, c == 'K' || c == 'Q');
        p++;
        continue;
      }
      fase1 = false;
      if (c >= 'A' && c <= 'H') { LeerLetraEnroque(c - 'A', 1); p++; continue; }
      if (c >= 'a' && c <= 'h') { LeerLetraEnroque(c - 'a', 0); p++; continue; }
      if (c) p++;
      break;
    }
    // A repeated letter adds its value again; keep the two castling bits only, as move
    // generation reads them, so that the key's rights terms are never indexed past 0..3.
    t.EnroqueBlancas &= 3;
    t.EnroqueNegras &= 3;
  }

  // 4. En passant: a rank-3 or rank-6 square names the pawn in front of it.
  char palabra[256];
  SplitString(p, palabra, sizeof palabra);
  if (std::strcmp(palabra, "-") != 0) {
    for (int s = 0; s < 64; s++) {
      char nombre[3] = {static_cast<char>('a' + (s & 7)), static_cast<char>('8' - (s >> 3)), 0};
      if (std::strcmp(palabra, nombre) != 0) continue;
      if (s >= 40 && s <= 47) t.AlPaso = s - 8;
      else if (s >= 16 && s <= 23) t.AlPaso = s + 8;
      break;
    }
  }

  // 5. Half-move clock, kept in 0..100; NumeroClaves follows it so that the repetition
  // look-back never reaches below the start of HistorialClaves.
  SplitString(p, palabra, sizeof palabra);
  if (palabra[0]) {
    int reloj = LeerEntero(palabra);
    if (reloj < 0) reloj = 0;
    if (reloj > 100) reloj = 100;
    t.Regla50 = t.NumeroClaves = reloj;
  } else if (t.Regla50 < 0 || t.Regla50 > 100) {
    t.Regla50 = t.NumeroClaves = 0;
  }
  // 6. The full-move number is ignored.
  return 1;
}

// Reads a FEN (consumed in place) into the board; returns 1 when read, 0 when rejected.
// Called by the position command; the caller has cleared the counts and computes the key.
// The square maps follow Casillas either way, a rejected FEN's partial board included.
int CargarFen(char *fen, char *variante) {
  const int leido = LeerFen(fen, variante);
  SincronizarMapas();
  return leido;
}
