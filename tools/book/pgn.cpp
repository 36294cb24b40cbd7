// Reading the builder's inputs: PGN games (tags and SAN movetext) and move-line files.
// Writes only the caller's records.
#include <cctype>
#include <cstring>

#include "tools/book/builder.h"

// One line of the file without its ending; false at the end of the file.
static bool LeerLinea(FILE *f, std::string &linea, long &numero) {
  linea.clear();
  int c;
  bool leido = false;
  while ((c = std::fgetc(f)) != EOF) {
    leido = true;
    if (c == '\n') break;
    linea += static_cast<char>(c);
  }
  if (!leido) return false;
  if (!linea.empty() && linea.back() == '\r') linea.pop_back();
  // A byte-order mark may open the file.
  if (numero == 0 && linea.rfind("\xEF\xBB\xBF", 0) == 0) linea.erase(0, 3);
  numero++;
  return true;
}

// A movetext token that is a move: not a move number, a result or an annotation glyph.
static bool EsJugadaSan(std::string &token) {
  size_t i = 0;
  while (i < token.size() && (std::isdigit(static_cast<unsigned char>(token[i])) || token[i] == '.')) i++;
  // "12.e4" keeps e4; "1-0", "0-1", "1/2-1/2" are results; "0-0" is castling.
  if (token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*") return false;
  if (token.rfind("0-0", 0) == 0 || token.rfind("O-O", 0) == 0) return true;
  token = token.substr(i);
  // "$1" is a glyph, "e.p." a remark after an en passant capture.
  return !token.empty() && token[0] != '$' && token != "e.p." && token != "ep";
}

// Reads the value of a tag line [Name "Value"] into the game's tags.
static void LeerEtiqueta(const std::string &linea, PartidaLeida &partida) {
  size_t a = linea.find('[') + 1;
  size_t b = linea.find(' ', a);
  size_t q1 = linea.find('"', b == std::string::npos ? a : b);
  size_t q2 = q1 == std::string::npos ? q1 : linea.rfind('"');
  if (b == std::string::npos || q1 == std::string::npos || q2 <= q1) return;
  std::string valor;
  for (size_t i = q1 + 1; i < q2; i++) {
    if (linea[i] == '\\' && i + 1 < q2) i++;
    valor += linea[i];
  }
  partida.Etiquetas[linea.substr(a, b - a)] = valor;
}

bool LeerPartidaPgn(FILE *f, PartidaLeida &partida, long &numero) {
  partida = PartidaLeida();
  std::string linea;
  bool enJugadas = false, terminada = false, algo = false;
  int llaves = 0, parentesis = 0;  // open {comment} and (variation) depth
  long inicio = numero + 1;
  for (;;) {
    long posicion = std::ftell(f);
    if (!LeerLinea(f, linea, numero)) break;
    if (llaves == 0 && !linea.empty() && linea[0] == '%') continue;
    size_t p = linea.find_first_not_of(" \t");
    if (llaves == 0 && p != std::string::npos && linea[p] == '[') {
      if (enJugadas || terminada) {
        // The next game's first tag: leave it for the next call.
        std::fseek(f, posicion, SEEK_SET);
        numero--;
        break;
      }
      if (!algo) inicio = numero;
      algo = true;
      LeerEtiqueta(linea, partida);
      continue;
    }
    std::string token;
    // Ends the token in progress; a move counts only outside variations and comments.
    auto cerrar = [&]() {
      if (token.empty()) return;
      enJugadas = algo = true;
      if (token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*") terminada = true;
      if (parentesis == 0 && !terminada && EsJugadaSan(token)) partida.Jugadas.push_back(token);
      token.clear();
    };
    for (size_t i = 0; i < linea.size(); i++) {
      char c = linea[i];
      if (llaves > 0) {
        if (c == '}') llaves--;
        continue;
      }
      if (c == ';') break;
      if (c == '{' || c == '(' || c == ')' || c == ' ' || c == '\t') {
        cerrar();
        if (c == '{') llaves++;
        if (c == '(') parentesis++;
        if (c == ')' && parentesis > 0) parentesis--;
        continue;
      }
      token += c;
    }
    cerrar();
  }
  partida.Linea = inicio;
  return algo;
}

bool LeerLineaJugadas(FILE *f, PartidaLeida &partida, long &numero) {
  partida = PartidaLeida();
  partida.Coordenadas = true;
  std::string linea;
  while (LeerLinea(f, linea, numero)) {
    size_t p = linea.find_first_not_of(" \t");
    if (p == std::string::npos || linea[p] == '#') continue;
    size_t tab = linea.rfind('\t');
    std::string campo = tab == std::string::npos ? linea : linea.substr(tab + 1);
    std::vector<std::string> palabras;
    std::string palabra;
    for (size_t i = 0; i <= campo.size(); i++) {
      char c = i < campo.size() ? campo[i] : ' ';
      if (c == ' ') {
        if (!palabra.empty()) palabras.push_back(palabra);
        palabra.clear();
      } else {
        palabra += c;
      }
    }
    if (palabras.empty()) continue;
    partida.Linea = numero;
    if (EsArreglo960(palabras[0])) {
      partida.Arreglo = palabras[0];
      palabras.erase(palabras.begin());
    }
    partida.Jugadas = palabras;
    return true;
  }
  return false;
}
