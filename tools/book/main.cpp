// orbenil-book: builds the engine's Book.db from PGN games and move-line files, every
// move replayed with the engine's own move generator. Writes only the output database.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "tools/book/builder.h"

// The engine reads the first 100 characters of a line: 20 plies of four characters.
static constexpr int MAX_PLIES = 20;
static constexpr long PASO_PROGRESO = 20000;  // games or lines between progress reports
static constexpr int MAX_AVISOS = 10;         // illegal-move warnings printed per run
// Exit statuses besides 0: bad arguments, an input or the output that cannot be read or
// written, and inputs that give no book line. In the last two the database is untouched.
static constexpr int SALIDA_ARGUMENTOS = 1;
static constexpr int SALIDA_ARCHIVO = 2;
static constexpr int SALIDA_SIN_LINEAS = 3;

struct TipoOpciones {
  std::string Salida = "Book.db";
  int Plies = MAX_PLIES;
  int MinimoPartidas = 1;
  bool Ajedrez960 = false;
  bool Silencio = false;
  std::vector<std::string> Entradas;
};

struct TipoRecuento {
  long Leidas = 0;        // games and move lines read
  long Usadas = 0;        // that gave a book line
  long OtraVariante = 0;  // of the other kind (standard or Chess960) or another variant
  long NoInicial = 0;     // from a position that is no start position
  long Ilegales = 0;      // with a move that names no legal move
  long SinJugadas = 0;    // with no move to keep (none at all, or a promotion first)
  long Coronaciones = 0;  // cut before a promotion
  int Avisos = 0;
};

static void Uso(FILE *f) {
  std::fprintf(f,
               "Usage: orbenil-book [options] FILE...\n"
               "Builds an opening book for the engine from PGN files (*.pgn: SAN moves, FEN and\n"
               "Variant tags for Chess960) and move-line files (one line of coordinate moves per\n"
               "line; a tab-separated line uses its last field; a Chess960 line starts with its\n"
               "arrangement, e.g. BBQNNRKR; lines starting with # are comments).\n"
               "  -o, --output FILE    database to write (default Book.db); the chosen table is\n"
               "                       replaced, the other one kept (created empty if missing)\n"
               "  -p, --plies N        plies kept per line, 1 to %d (default %d)\n"
               "  -m, --min-games N    keep a line only as far as at least N games share it\n"
               "                       (default 1)\n"
               "      --chess960       write the Chess960 table from Chess960 games\n"
               "                       (default: the standard table from standard games)\n"
               "  -q, --quiet          no progress lines\n"
               "  -h, --help           this text\n"
               "The table is replaced only when every input was read and gives at least one\n"
               "line, in one transaction. Exit status: 0 written, 1 bad arguments, 2 an input\n"
               "or the database cannot be read or written, 3 no book line from the inputs\n"
               "(in 2 and 3 the database is left as it was).\n",
               MAX_PLIES, MAX_PLIES);
}

// Whole decimal number in [minimo, maximo], or false.
static bool LeerNumero(const char *texto, int minimo, int maximo, int &valor) {
  char *fin = nullptr;
  long v = std::strtol(texto, &fin, 10);
  if (!texto[0] || *fin || v < minimo || v > maximo) return false;
  valor = static_cast<int>(v);
  return true;
}

// Reads the command line; 0 to go on, else the exit status.
static int LeerOpciones(int argc, char **argv, TipoOpciones &o) {
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    bool valor = i + 1 < argc;
    if (a == "-h" || a == "--help") { Uso(stdout); return -1; }
    if (a == "--chess960") { o.Ajedrez960 = true; continue; }
    if (a == "-q" || a == "--quiet") { o.Silencio = true; continue; }
    if ((a == "-o" || a == "--output") && valor) { o.Salida = argv[++i]; continue; }
    if ((a == "-p" || a == "--plies") && valor) {
      if (!LeerNumero(argv[++i], 1, MAX_PLIES, o.Plies)) {
        std::fprintf(stderr, "orbenil-book: --plies takes 1 to %d (the engine reads 100 characters)\n", MAX_PLIES);
        return SALIDA_ARGUMENTOS;
      }
      continue;
    }
    if ((a == "-m" || a == "--min-games") && valor) {
      if (!LeerNumero(argv[++i], 1, 1000000000, o.MinimoPartidas)) {
        std::fprintf(stderr, "orbenil-book: --min-games takes a whole number of at least 1\n");
        return SALIDA_ARGUMENTOS;
      }
      continue;
    }
    if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "orbenil-book: unknown option or missing value: %s\n", a.c_str());
      Uso(stderr);
      return SALIDA_ARGUMENTOS;
    }
    o.Entradas.push_back(a);
  }
  if (o.Entradas.empty()) {
    Uso(stderr);
    return SALIDA_ARGUMENTOS;
  }
  return 0;
}

// true for a move-line token: four coordinate characters and an optional promotion
// letter, or O-O / O-O-O.
static bool FormaDeJugada(const std::string &t) {
  if (t == "O-O" || t == "O-O-O") return true;
  if (t.size() != 4 && t.size() != 5) return false;
  if (t[0] < 'a' || t[0] > 'h' || t[1] < '1' || t[1] > '8' || t[2] < 'a' || t[2] > 'h' || t[3] < '1' || t[3] > '8')
    return false;
  return t.size() == 4 || std::strchr("nbrq", t[4]);
}

// The kind of a PGN game: its arrangement (RNBQKBNR for standard chess), or empty when
// it is another variant or starts from no start position (counted).
static bool ArregloDePartida(const PartidaLeida &p, bool &ajedrez960, std::string &arreglo, TipoRecuento &r) {
  std::string variante;
  auto v = p.Etiquetas.find("Variant");
  if (v != p.Etiquetas.end())
    for (char c : v->second)
      if (std::isalnum(static_cast<unsigned char>(c))) variante += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (variante == "chess960" || variante == "fischerandom" || variante == "fischerrandom" || variante == "960") {
    ajedrez960 = true;
  } else if (variante.empty() || variante == "standard") {
    ajedrez960 = false;
  } else {
    r.OtraVariante++;
    return false;
  }
  arreglo = "RNBQKBNR";
  auto fen = p.Etiquetas.find("FEN");
  if (fen != p.Etiquetas.end()) {
    arreglo = ArregloInicial(fen->second);
    if (arreglo.empty() || (!ajedrez960 && arreglo != "RNBQKBNR")) {
      r.NoInicial++;
      return false;
    }
  }
  return true;
}

// Replays one game or move line; appends its book key ("ARRANGEMENT<tab>moves" for
// Chess960, the moves alone for standard chess) when it gives one.
static void Procesar(const PartidaLeida &p, const std::string &archivo, const TipoOpciones &o,
                     std::vector<std::string> &claves, TipoRecuento &r) {
  r.Leidas++;
  bool ajedrez960 = false;
  std::string arreglo;
  if (p.Coordenadas) {
    if (p.Jugadas.empty() || !FormaDeJugada(p.Jugadas[0])) {
      r.SinJugadas++;  // a header or other text
      return;
    }
    ajedrez960 = !p.Arreglo.empty();
    arreglo = ajedrez960 ? p.Arreglo : "RNBQKBNR";
  } else if (!ArregloDePartida(p, ajedrez960, arreglo, r)) {
    return;
  }
  if (ajedrez960 != o.Ajedrez960) {
    r.OtraVariante++;
    return;
  }
  if (!IniciarTablero(ajedrez960 ? arreglo : "")) {
    r.NoInicial++;
    return;
  }
  std::string linea;
  int plies = 0;
  for (const std::string &t : p.Jugadas) {
    if (plies == o.Plies) break;
    int32_t m = p.Coordenadas ? JugarCoordenadas(t) : JugarSan(t);
    if (m == 0) {
      r.Ilegales++;
      if (r.Avisos++ < MAX_AVISOS)
        std::fprintf(stderr, "orbenil-book: %s:%ld: move %d \"%s\" is not legal; skipped\n", archivo.c_str(),
                     p.Linea, plies + 1, t.c_str());
      return;
    }
    // A promotion needs five characters; the engine returns four, so the line ends here.
    if (EsCoronacion(m)) {
      r.Coronaciones++;
      break;
    }
    if (!linea.empty()) linea += ' ';
    linea += TextoLibro(m);
    plies++;
  }
  if (linea.empty()) {
    r.SinJugadas++;
    return;
  }
  r.Usadas++;
  claves.push_back(ajedrez960 ? arreglo + "\t" + linea : linea);
}

// Reads one input file; false with the reason when it cannot be opened or read to its
// end (a folder opens but gives no byte).
static bool LeerArchivo(const std::string &archivo, const TipoOpciones &o, std::vector<std::string> &claves,
                        TipoRecuento &r, std::string &motivo) {
  FILE *f = std::fopen(archivo.c_str(), "rb");
  if (!f) {
    motivo = std::strerror(errno);
    return false;
  }
  std::fseek(f, 0, SEEK_END);
  long tamano = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  std::string ext = archivo.size() >= 4 ? archivo.substr(archivo.size() - 4) : "";
  for (char &c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool pgn = ext == ".pgn";
  bool mostrar = !o.Silencio;
  bool terminal = isatty(2);
  long numero = 0, leidas = 0;
  PartidaLeida p;
  while (pgn ? LeerPartidaPgn(f, p, numero) : LeerLineaJugadas(f, p, numero)) {
    Procesar(p, archivo, o, claves, r);
    if (mostrar && ++leidas % PASO_PROGRESO == 0) {
      long hecho = tamano > 0 ? std::ftell(f) * 100 / tamano : 100;
      std::fprintf(stderr, "%s%s: %ld %s read (%ld%%)%s", terminal ? "\r" : "", archivo.c_str(), leidas,
                   pgn ? "games" : "lines", hecho, terminal ? "" : "\n");
    }
  }
  if (mostrar && terminal && leidas >= PASO_PROGRESO) std::fprintf(stderr, "\n");
  bool leido = !std::ferror(f);
  if (!leido) {
    struct stat datos;
    motivo = fstat(fileno(f), &datos) == 0 && S_ISDIR(datos.st_mode) ? "it is a folder" : "read error";
  }
  std::fclose(f);
  return leido;
}

// Cuts each line to its longest prefix that at least minimo lines begin with, then drops
// repeats and lines that another kept line continues (the engine asks for the move after
// the game's moves, so such a line adds nothing).
static std::vector<LineaLibro> Reunir(std::vector<std::string> claves, int minimo) {
  std::sort(claves.begin(), claves.end());
  std::vector<std::string> cortadas;
  for (const std::string &c : claves) {
    size_t tab = c.find('\t');
    size_t inicio = tab == std::string::npos ? 0 : tab + 1;
    // Every move has four characters, so a prefix of whole moves ends at a blank.
    std::string elegida;
    for (size_t fin = c.size(); fin > inicio; fin = fin >= inicio + 5 ? fin - 5 : inicio) {
      std::string prefijo = c.substr(0, fin);
      auto desde = std::lower_bound(claves.begin(), claves.end(), prefijo);
      auto hasta = std::lower_bound(desde, claves.end(), prefijo + '\x7f');
      if (hasta - desde >= minimo) {
        elegida = prefijo;
        break;
      }
      if (minimo == 1) break;
    }
    if (!elegida.empty()) cortadas.push_back(elegida);
  }
  std::sort(cortadas.begin(), cortadas.end());
  cortadas.erase(std::unique(cortadas.begin(), cortadas.end()), cortadas.end());
  std::vector<LineaLibro> lineas;
  for (size_t i = 0; i < cortadas.size(); i++) {
    const std::string &c = cortadas[i];
    if (i + 1 < cortadas.size() && cortadas[i + 1].size() > c.size() && cortadas[i + 1].compare(0, c.size(), c) == 0 &&
        cortadas[i + 1][c.size()] == ' ')
      continue;
    size_t tab = c.find('\t');
    LineaLibro l;
    if (tab != std::string::npos) {
      l.Arreglo = c.substr(0, tab);
      l.Partida = c.substr(tab + 1);
    } else {
      l.Partida = c;
    }
    lineas.push_back(l);
  }
  return lineas;
}

int main(int argc, char **argv) {
  TipoOpciones o;
  int estado = LeerOpciones(argc, argv, o);
  if (estado != 0) return estado < 0 ? 0 : estado;

  // 1. Every input read to its end before the database is touched.
  std::vector<std::string> claves;
  TipoRecuento r;
  const char *tabla = o.Ajedrez960 ? "Chess960" : "Book";
  for (const std::string &archivo : o.Entradas) {
    std::string motivo;
    if (!LeerArchivo(archivo, o, claves, r, motivo)) {
      std::fprintf(stderr, "orbenil-book: cannot read %s: %s; table %s of %s left as it was\n", archivo.c_str(),
                   motivo.c_str(), tabla, o.Salida.c_str());
      return SALIDA_ARCHIVO;
    }
  }
  std::printf("%ld games or lines read, %ld used; skipped: %ld of another kind, %ld not from a start "
              "position, %ld with an illegal move, %ld without moves; %ld cut before a promotion.\n",
              r.Leidas, r.Usadas, r.OtraVariante, r.NoInicial, r.Ilegales, r.SinJugadas, r.Coronaciones);
  // 2. A book without a line would leave the engine nothing to play: the old one stays.
  std::vector<LineaLibro> lineas = Reunir(claves, o.MinimoPartidas);
  if (lineas.empty()) {
    std::fprintf(stderr, "orbenil-book: the input gives no book line (see the counts above); table %s of %s "
                         "left as it was\n", tabla, o.Salida.c_str());
    return SALIDA_SIN_LINEAS;
  }
  // 3. The new table replaces the old one only once it is complete (one transaction).
  std::string error = EscribirLibro(o.Salida, o.Ajedrez960, lineas);
  if (!error.empty()) {
    std::fprintf(stderr, "orbenil-book: %s: %s; table %s left as it was\n", o.Salida.c_str(), error.c_str(), tabla);
    return SALIDA_ARCHIVO;
  }
  std::printf("%zu lines written to table %s of %s.\n", lineas.size(), tabla, o.Salida.c_str());
  return 0;
}
