// FEN reading and writing: placement, side, castling (KQkq and rook-file letters), en
// passant, clock. Writes the position fields of TableroGlobal and raises the piece counts.
#include <cstdio>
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

// Rook file that an X-FEN letter K or Q (k, q) names in Chess960: the outermost rook of
// that colour on the back rank on that side of the king; the h or a file when there is none.
static int ColumnaTorreExterior(int corto, int blanco) {
  const TipoTablero &t = TableroGlobal;
  const int base = blanco ? 56 : 0;
  const int torre = blanco ? TorreBlanca : TorreNegra;
  const int columnaRey = (blanco ? t.CasillaReyBlanco : t.CasillaReyNegro) & 7;
  if (corto) {
    for (int f = 7; f > columnaRey; f--)
      if (t.Casillas[base + f] == torre) return f;
    return 7;
  }
  for (int f = 0; f < columnaRey; f++)
    if (t.Casillas[base + f] == torre) return f;
  return 0;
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

// Rights r of one side as read, less each right whose king and rook do not stand where
// castling needs them: in standard chess the king on e1 (e8) and the rook in the corner
// of that wing; in Chess960 the king on the back rank and the castling rook on its
// square of that rank, on the wing's side of the king. A value above 3 (repeated
// letters) holds no right and stays as it is.
static int32_t DerechosComprobados(int32_t r, int blanco) {
  if (r <= 0 || r > 3) return r;
  const TipoTablero &t = TableroGlobal;
  const int32_t *c = t.Casillas;
  const int base = blanco ? 56 : 0;
  const int rey = blanco ? t.CasillaReyBlanco : t.CasillaReyNegro;
  const int torre = blanco ? TorreBlanca : TorreNegra;
  if (c[rey] != (blanco ? ReyBlanco : ReyNegro) || rey < base || rey > base + 7) return 0;
  bool corta, larga;
  if (TipoJuego.Ajedrez960 == 1) {
    const int sc = blanco ? t.TorreCortaBlancas : t.TorreCortaNegras;
    const int sl = blanco ? t.TorreLargaBlancas : t.TorreLargaNegras;
    corta = sc > rey && sc <= base + 7 && c[sc] == torre;
    larga = sl < rey && sl >= base && c[sl] == torre;
  } else {
    corta = rey == base + 4 && c[base + 7] == torre;
    larga = rey == base + 4 && c[base] == torre;
  }
  return (corta ? r & 1 : 0) | (larga ? r & 2 : 0);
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
    // A slash after rank 1 is a ninth rank, or a board that ends in '/'.
    if (base == 56 && *p == '/') return 0;
    if (*p) p++;  // the separator after the rank, whatever it is
  }
  // No real position has more than 16 men of a colour; with at most 16, a move list of
  // MAX_JUGADAS slots holds every move the generator can give (see board.h).
  int hombres[2] = {0, 0};
  for (int s = 0; s < 64; s++)
    if (t.Casillas[s] != Vacia) hombres[t.Casillas[s] <= ReyBlanco]++;
  if (hombres[0] > MAX_HOMBRES || hombres[1] > MAX_HOMBRES) return 0;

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
        const int corto = c == 'K' || c == 'k', blanco = c == 'K' || c == 'Q';
        // X-FEN: in Chess960 the letter names the outermost rook on its wing.
        const int columna = TipoJuego.Ajedrez960 == 1 ? ColumnaTorreExterior(corto, blanco) : (corto ? 7 : 0);
        LeerLetraEnroque(columna, blanco);
        p++;
        continue;
      }
      fase1 = false;
      if (c >= 'A' && c <= 'H') { LeerLetraEnroque(c - 'A', 1); p++; continue; }
      if (c >= 'a' && c <= 'h') { LeerLetraEnroque(c - 'a', 0); p++; continue; }
      if (c) p++;
      break;
    }
    // Repeated letters add up; the sum is capped at 4, which holds no right (the rights
    // tests ask for 1 or 3, 2 or 3) and keeps the key's castling terms inside row 7.
    if (t.EnroqueBlancas > 4) t.EnroqueBlancas = 4;
    if (t.EnroqueNegras > 4) t.EnroqueNegras = 4;
    t.EnroqueBlancas = DerechosComprobados(t.EnroqueBlancas, 1);
    t.EnroqueNegras = DerechosComprobados(t.EnroqueNegras, 0);
  }

  // 4. En passant: a rank-3 or rank-6 square names the pawn in front of it. The square
  // the pawn passed and the one it came from must be empty; otherwise no double step
  // was made, and a capture onto an occupied square would corrupt the board.
  char palabra[256];
  SplitString(p, palabra, sizeof palabra);
  if (std::strcmp(palabra, "-") != 0) {
    for (int s = 0; s < 64; s++) {
      char nombre[3] = {static_cast<char>('a' + (s & 7)), static_cast<char>('8' - (s >> 3)), 0};
      if (std::strcmp(palabra, nombre) != 0) continue;
      const bool fila3 = s >= 40 && s <= 47, fila6 = s >= 16 && s <= 23;
      const int desde = fila3 ? s + 8 : s - 8;
      if ((fila3 || fila6) && t.Casillas[s] == Vacia && t.Casillas[desde] == Vacia)
        t.AlPaso = fila3 ? s - 8 : s + 8;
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

// Letter of a piece code in a FEN placement.
static char LetraCodigo(int codigo) {
  static const char letras[] = "?PNBRQK?pnbrqk";
  return codigo >= PeonBlanco && codigo <= ReyNegro && codigo != Vacia ? letras[codigo] : '?';
}

// The castling letters of one side's rights: K and Q (k and q) in standard chess, the
// castling rook's file in Chess960 (as the reader takes them), short right first. The
// caller passes the rights the reader would keep for this board, so that the FEN written
// reads back as the same position.
static void LetrasEnroque(int32_t derechos, int corta, int larga, int blanco, char *&p) {
  if (derechos <= 0 || derechos > 3) return;
  const char base = blanco ? 'A' : 'a';
  if (derechos & 1) *p++ = TipoJuego.Ajedrez960 == 1 ? static_cast<char>(base + (corta & 7)) : (blanco ? 'K' : 'k');
  if (derechos & 2) *p++ = TipoJuego.Ajedrez960 == 1 ? static_cast<char>(base + (larga & 7)) : (blanco ? 'Q' : 'q');
}

// Writes the FEN of the current board into texto (at least 100 bytes), with the given
// full-move number, which the board does not keep; returns texto. The "d" command.
char *EscribirFen(char *texto, int numeroJugada) {
  const TipoTablero &t = TableroGlobal;
  char *p = texto;
  // 1. Placement, rank 8 first.
  for (int fila = 0; fila < 8; fila++) {
    int vacias = 0;
    for (int columna = 0; columna < 8; columna++) {
      const int codigo = t.Casillas[fila * 8 + columna];
      if (codigo == Vacia) {
        vacias++;
        continue;
      }
      if (vacias) *p++ = static_cast<char>('0' + vacias);
      vacias = 0;
      *p++ = LetraCodigo(codigo);
    }
    if (vacias) *p++ = static_cast<char>('0' + vacias);
    if (fila < 7) *p++ = '/';
  }
  // 2. Side to move and 3. castling rights.
  *p++ = ' ';
  *p++ = t.Turno == 1 ? 'w' : 'b';
  *p++ = ' ';
  char *enroque = p;
  LetrasEnroque(DerechosComprobados(t.EnroqueBlancas, 1), t.TorreCortaBlancas, t.TorreLargaBlancas, 1, p);
  LetrasEnroque(DerechosComprobados(t.EnroqueNegras, 0), t.TorreCortaNegras, t.TorreLargaNegras, 0, p);
  if (p == enroque) *p++ = '-';
  // 4. En passant: the square behind the pawn that just made its double step.
  *p++ = ' ';
  if (t.AlPaso > 0 && t.AlPaso < 64) {
    const int detras = t.Turno == 1 ? t.AlPaso - 8 : t.AlPaso + 8;
    *p++ = static_cast<char>('a' + (detras & 7));
    *p++ = static_cast<char>('8' - (detras >> 3));
  } else {
    *p++ = '-';
  }
  // 5. Half-move clock and 6. full-move number.
  std::snprintf(p, 24, " %d %d", t.Regla50, numeroJugada);
  return texto;
}
