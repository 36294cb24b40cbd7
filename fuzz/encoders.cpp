// Fuzz target: the Gaviota and Scorpio position encoders on arbitrary boards, legal or not,
// with the library entry points replaced by checks of what they are handed; and, for legal
// three-man boards, the real Gaviota library's answers checked against one ply of its own.
#include <cstdint>
#include <cstring>
#include <string>

#include "board/board.h"
#include "eval/eval.h"
#include "fuzz/fuzz.h"
#include "tablebases/tablebases.h"

static int llamadas = 0;          // calls of the replaced entry points for this input
static unsigned infoDevuelta = 0; // the result code the replaced Gaviota probe reports
static int valorDevuelto = 0;     // the value the replaced Scorpio probe returns

static std::string Tablero() {
  std::string t;
  for (int s = 0; s < 64; s++) t += "?PNBRQK.pnbrqk"[TableroGlobal.Casillas[s] < 14 ? TableroGlobal.Casillas[s] : 0];
  return t + " turno " + std::to_string(TableroGlobal.Turno) + " alpaso " + std::to_string(TableroGlobal.AlPaso);
}

// Men of one colour (blancas 1) on the board.
static int Hombres(int blancas) {
  int n = 0;
  for (int s = 0; s < 64; s++) {
    const int c = TableroGlobal.Casillas[s];
    n += blancas ? (c >= PeonBlanco && c <= ReyBlanco) : (c >= PeonNegro && c <= ReyNegro);
  }
  return n;
}

// One colour's Gaviota lists: the men in scan order, then piece 0 and square 64.
static void ComprobarListaGaviota(const unsigned *casillas, const unsigned char *piezas, int blancas) {
  int i = 0;
  int ultima = -1;
  for (int s = 0; s < 64; s++) {
    const int c = TableroGlobal.Casillas[s];
    const int propia = blancas ? (c >= PeonBlanco && c <= ReyBlanco) : (c >= PeonNegro && c <= ReyNegro);
    if (!propia) continue;
    if (i >= 16) FalloFuzz("Gaviota list longer than 16 men", Tablero());
    if (casillas[i] != static_cast<unsigned>(s ^ 56) || piezas[i] != (blancas ? c : c - 7))
      FalloFuzz("Gaviota list differs from the board", Tablero());
    if (static_cast<int>(s) <= ultima) FalloFuzz("Gaviota list out of scan order", Tablero());
    ultima = s;
    i++;
  }
  if (casillas[i] != 64 || piezas[i] != 0) FalloFuzz("Gaviota list not terminated", Tablero());
}

static int ProbarGaviotaFalso(unsigned lado, unsigned alPaso, unsigned enroques, const unsigned *cb,
                              const unsigned *cn, const unsigned char *pb, const unsigned char *pn,
                              unsigned *info, unsigned *plies) {
  llamadas++;
  if (lado != (TableroGlobal.Turno == 1 ? 0u : 1u)) FalloFuzz("Gaviota side", Tablero());
  if (alPaso > 64) FalloFuzz("Gaviota en-passant square out of range", Tablero());
  if (TableroGlobal.AlPaso == 0 && alPaso != 64) FalloFuzz("Gaviota en-passant without AlPaso", Tablero());
  if (enroques > 15) FalloFuzz("Gaviota castling bits", Tablero());
  ComprobarListaGaviota(cb, pb, 1);
  ComprobarListaGaviota(cn, pn, 0);
  *info = infoDevuelta;
  *plies = 0;
  return 1;
}

static int ProbarEgbbFalso(int lado, int *piezas, int *casillas) {
  // Kinds in the library's order with their board codes: kings, queens, rooks, bishops,
  // knights, pawns, white before black; within one kind in scan order.
  static const int ORDEN[12] = {ReyBlanco, ReyNegro, DamaBlanca, DamaNegra, TorreBlanca, TorreNegra,
                                AlfilBlanco, AlfilNegro, CaballoBlanco, CaballoNegro, PeonBlanco, PeonNegro};
  static const int CODIGO[12] = {1, 7, 2, 8, 3, 9, 4, 10, 5, 11, 6, 12};
  llamadas++;
  if (lado != (TableroGlobal.Turno == 1 ? 0 : 1)) FalloFuzz("Scorpio side", Tablero());
  int i = 0;
  for (int k = 0; k < 12; k++)
    for (int s = 0; s < 64; s++) {
      if (TableroGlobal.Casillas[s] != ORDEN[k]) continue;
      if (i >= 9) FalloFuzz("Scorpio list longer than 9 men", Tablero());
      if (piezas[i] != CODIGO[k] || casillas[i] != (s ^ 56)) FalloFuzz("Scorpio list differs from the board", Tablero());
      i++;
    }
  if (piezas[i] != 0) FalloFuzz("Scorpio list not terminated", Tablero());
  return valorDevuelto;
}

// The real library's probes, when the packaged library and its 3-man files are there.
static TB_PROBE_FN realBlando = nullptr, realDuro = nullptr;

// Puts the real (1) or the checking (0) probes in place.
static void UsarGaviotaReal(int real) {
  TBprobe_soft = real ? realBlando : ProbarGaviotaFalso;
  TBprobe_hard = real ? realDuro : ProbarGaviotaFalso;
}

// Sets up the board written square by square (side to move kept, no castling, no en
// passant) through its FEN, so that moves can be made on it.
static void CompletarTablero() {
  std::string fen;
  for (int fila = 0; fila < 8; fila++) {
    int vacias = 0;
    for (int f = 0; f < 8; f++) {
      const int c = TableroGlobal.Casillas[fila * 8 + f];
      if (c == Vacia) { vacias++; continue; }
      if (vacias) fen += static_cast<char>('0' + vacias);
      vacias = 0;
      fen += " PNBRQK pnbrqk"[c];
    }
    if (vacias) fen += static_cast<char>('0' + vacias);
    if (fila < 7) fen += '/';
  }
  fen += TableroGlobal.Turno == 1 ? " w - - 0 1" : " b - - 0 1";
  char texto[128] = {0};
  std::strncpy(texto, fen.c_str(), sizeof texto - 1);
  char variante[16] = {0};
  LimpiarPuntuacion(1);
  if (!CargarPosicion(texto, variante)) FalloFuzz("a three-man board's FEN was refused", fen);
}

// Win (+1), draw (0) or loss (-1) for the side to move from the real tablebases; 2 when
// they give no answer. Two bare kings are a draw.
static int ValorReal() {
  int hombres = 0;
  for (int s = 0; s < 64; s++) hombres += TableroGlobal.Casillas[s] != Vacia;
  if (hombres == 2) return 0;
  int valor = 0;
  return Probar_gaviota(&valor) ? valor : 2;
}

// A legal 3-man board (pawns off the back ranks, no castling, no en passant): the value the
// real probe gives must be the best of minus the values after each legal move.
static void ComprobarGaviotaReal() {
  int hombres = 0, peonAtras = 0, cuenta[14] = {0};
  for (int s = 0; s < 64; s++) {
    const int c = TableroGlobal.Casillas[s];
    cuenta[c]++;
    hombres += c != Vacia;
    peonAtras |= (c == PeonBlanco || c == PeonNegro) && (s < 8 || s >= 56);
  }
  if (hombres != 3 || cuenta[ReyBlanco] != 1 || cuenta[ReyNegro] != 1 || peonAtras) return;
  TableroGlobal.EnroqueBlancas = TableroGlobal.EnroqueNegras = 0;
  TableroGlobal.AlPaso = 0;
  CompletarTablero();
  if (!TableroSensato()) return;
  UsarGaviotaReal(1);
  const int valor = ValorReal();
  if (valor != 2) {
    int mejor = -2, legales = 0, conocidos = 1;
    ListaMovimientos lista;
    const int n = GenerarMovimientos(1, lista);
    for (int i = 0; i < n; i++) {
      if (HacerMovimiento(lista[i].Jugada, 1)) {
        legales++;
        const int hijo = ValorReal();
        if (hijo == 2) conocidos = 0;
        else if (-hijo > mejor) mejor = -hijo;
      }
      DeshacerMovimiento();
    }
    if (legales == 0) mejor = Jaque(TableroGlobal.Turno) ? -1 : 0;
    if (conocidos && mejor != valor)
      FalloFuzz("real Gaviota value differs from one ply of its own values", Tablero() +
                " value " + std::to_string(valor) + " best child " + std::to_string(mejor));
  }
  UsarGaviotaReal(0);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  IniciarMotorFuzz();
  DespacharLinea("setoption name EndGamesTableBases value Gaviota");
  DespacharLinea("setoption name EndGamesTableBasesPath value /usr/share/gaviotatb/gtb4");
  DespacharLinea("isready");
  if (TablaDeFinales.GaviotaCargada == 1 && TablaDeFinales.Disponible != 0) {
    realBlando = TBprobe_soft;
    realDuro = TBprobe_hard;
  }
  TBprobe_soft = ProbarGaviotaFalso;
  TBprobe_hard = ProbarGaviotaFalso;
  EGBB_probe_egbb = ProbarEgbbFalso;
  return 0;
}

// Input: 64 bytes of squares (code = byte % 14, 0 read as empty), then one byte of side
// to move and castling rights, one of AlPaso, one of the reported result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  if (tamano < 67) return 0;
  for (int s = 0; s < 64; s++) {
    const int c = datos[s] % 14;
    TableroGlobal.Casillas[s] = c == 0 ? Vacia : c;
  }
  SincronizarMapas();
  TableroGlobal.Turno = datos[64] & 1;
  TableroGlobal.EnroqueBlancas = ((datos[64] >> 1) & 3) - (datos[64] & 0x40 ? 1 : 0);
  TableroGlobal.EnroqueNegras = ((datos[64] >> 3) & 3) - (datos[64] & 0x80 ? 1 : 0);
  // AlPaso as the engine can hold it: 0, or a pawn square of rank 4 or 5.
  TableroGlobal.AlPaso = datos[65] & 0x80 ? 24 + (datos[65] & 15) : 0;
  infoDevuelta = datos[66] & 3;
  valorDevuelto = static_cast<int8_t>(datos[66]);
  if ((datos[66] & 0x30) == 0x30) valorDevuelto = 99999;   // the library's "not found"

  // Gaviota: called exactly when both lists fit (16 men and the terminator each).
  llamadas = 0;
  int valor = 12345;
  const int cabe = Hombres(1) <= 16 && Hombres(0) <= 16;
  const int r = Probar_gaviota(&valor);
  if (llamadas != (cabe ? 1 : 0) && !(cabe && llamadas == 2))
    FalloFuzz("Gaviota probe called when it should not be, or not called", Tablero());
  if (cabe) {
    const int blancas = TableroGlobal.Turno == 1;
    const int esperado = infoDevuelta == 0 ? 0 : ((infoDevuelta == 1) == blancas ? 1 : -1);
    if (infoDevuelta <= 2 && (r != 1 || valor != esperado)) FalloFuzz("Gaviota result mapping", Tablero());
    if (infoDevuelta == 3 && r != 0) FalloFuzz("Gaviota unknown info taken as an answer", Tablero());
  } else if (r != 0) {
    FalloFuzz("Gaviota answered a board it could not encode", Tablero());
  }

  // Scorpio: one king each and at most 9 men; beyond that, not found without a call.
  llamadas = 0;
  valor = 12345;
  int cuenta[14] = {0};
  for (int s = 0; s < 64; s++) cuenta[TableroGlobal.Casillas[s]]++;
  int codificable = cuenta[ReyBlanco] == 1 && cuenta[ReyNegro] == 1 && Hombres(1) + Hombres(0) <= 9;
  for (int c : {CaballoBlanco, AlfilBlanco, TorreBlanca, DamaBlanca, CaballoNegro, AlfilNegro, TorreNegra, DamaNegra})
    if (cuenta[c] > 5) codificable = 0;
  const int r2 = Probar_egbb(&valor);
  if (llamadas != codificable) FalloFuzz("Scorpio probe called when it should not be, or not called", Tablero());
  if (!codificable && r2 != 0) FalloFuzz("Scorpio answered a board beyond its lists", Tablero());
  if (codificable && (valor != valorDevuelto || r2 != (valorDevuelto != 99999)))
    FalloFuzz("Scorpio result", Tablero());

  if (realBlando != nullptr) ComprobarGaviotaReal();
  return 0;
}
