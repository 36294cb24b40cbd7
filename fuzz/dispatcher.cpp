// Fuzz target: the whole command loop fed the input's lines, with some of them arriving
// while a search runs; every go must end (an injected "stop" follows it), and every
// bestmove it prints must be a legal move of the position searched, or 0000.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"
#include "search/search.h"
#include "shell/control.h"
#include "shell/movetext.h"
#include "shell/shell.h"

// Lines after a go that are written while its search runs (at most this many, and never
// another go, whose search would then have nobody to stop it).
static constexpr size_t LINEAS_DURANTE_BUSQUEDA = 4;
static const char *const FIN_DE_ENTRADA = "#fin-de-entrada-fuzz";

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  IniciarMotorFuzz();
  CrearLibroFuzz();
  CapturarSalida();
  return 0;
}

// Checks the bestmove lines a go printed against the position, which the search leaves
// as it found it (lines read during the search are queued, not run).
static void ComprobarRespuesta(const std::string &orden, const std::string &salida) {
  size_t p = 0;
  while ((p = salida.find("bestmove ", p)) != std::string::npos) {
    if (p > 0 && salida[p - 1] != '\n') {
      p++;
      continue;
    }
    const size_t fin = salida.find_first_of(" \n", p + 9);
    const std::string jugada = salida.substr(p + 9, fin == std::string::npos ? std::string::npos : fin - p - 9);
    if (jugada != "0000" && TableroSensato() && !JugadaLegal(jugada))
      FalloFuzz("illegal bestmove", orden + "\n" + salida);
    p = fin == std::string::npos ? salida.size() : fin;
  }
}

static bool Empieza(const std::string &linea, const char *prefijo) {
  return linea.compare(0, std::char_traits<char>::length(prefijo), prefijo) == 0;
}

// The line as the engine's reader hands it on: blanks and tabs around and between the
// words become single spaces between them.
static std::string Normalizada(const std::string &linea) {
  std::string limpia;
  bool hueco = false;
  for (char c : linea) {
    if (c == ' ' || c == '\t') {
      hueco = true;
      continue;
    }
    if (hueco && !limpia.empty()) limpia += ' ';
    hueco = false;
    limpia += c;
  }
  return limpia;
}

static bool EsGo(const std::string &linea) { return Empieza(Normalizada(linea), "go"); }

// The number the dispatcher reads at a fixed offset of the line ("" past its end).
static int32_t NumeroEn(const std::string &linea, size_t desde) {
  return desde < linea.size() ? ConvertirEntero(linea.c_str() + desde) : 0;
}

// Commands whose cost does not depend on anything the loop can cut short are kept small:
// deep perft, the bench, and hash sizes that only measure the allocator.
static bool Admitida(const std::string &texto) {
  const std::string linea = Normalizada(texto);
  if (Empieza(linea, "perftdiv")) return NumeroEn(linea, 9) <= 3;
  if (Empieza(linea, "perft")) return NumeroEn(linea, 6) <= 3;
  if (Empieza(linea, "bench")) return false;
  if (Empieza(linea, "setoption name Hash value ")) return NumeroEn(linea, 26) <= 32;
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  RestablecerMotor();
  std::vector<LineaFuzz> lineas;
  for (LineaFuzz &l : PartirLineas(datos, tamano))
    if (Admitida(l.texto)) lineas.push_back(l);

  // The loop takes lines from the engine's own reader; the harness writes the next one
  // only when the reader has nothing left, except for the lines that go in during a search.
  size_t siguiente = 0;
  std::string linea;
  while (!Salir) {
    if (LineasEnCola() == 0 && !EntradaStdIn()) {
      if (siguiente == lineas.size()) break;
      const LineaFuzz &l = lineas[siguiente++];
      EscribirEntrada(l.texto + l.fin);
      if (EsGo(l.texto)) {
        std::string durante;
        for (size_t k = 0; k < LINEAS_DURANTE_BUSQUEDA && siguiente < lineas.size() &&
                           !EsGo(lineas[siguiente].texto); k++, siguiente++)
          durante += lineas[siguiente].texto + lineas[siguiente].fin;
        EscribirEntrada(durante + "stop\n");
      }
    }
    LeerComandos(linea);
    if (Salir) break;
    LeerSalida();
    DespacharLinea(linea);
    const std::string salida = LeerSalida();
    if (EsGo(linea)) ComprobarRespuesta(linea, salida);
  }

  // Whatever the reader still holds belongs to this input: drain it up to a marker line.
  Salir = 0;
  ReiniciarFinPendiente();
  EscribirEntrada(std::string(FIN_DE_ENTRADA) + "\n");
  do {
    LeerComandos(linea);
  } while (linea != FIN_DE_ENTRADA);
  return 0;
}
