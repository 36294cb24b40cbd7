// The engine options: defaults, the option lines of "uci" and the setoption handlers. Owns
// OpcionMultiPV, OpcionPonder, OpcionLimitarFuerza, OpcionElo; writes MostrarWdl, TT_Opciones,
// LibroSql, TablaDeFinales, OpcionesSyzygy, TipoJuego.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "book/book.h"
#include "search/search.h"
#include "shell/control.h"
#include "shell/movetext.h"
#include "shell/shell.h"
#include "tablebases/tablebases.h"

int OpcionMultiPV = 1;
int OpcionPonder = 0;
int OpcionLimitarFuerza = 0;
int OpcionElo = ELO_MINIMO;

// Names of the tablebase kinds, by Tipo.
static const char *const NOMBRES_TIPO[4] = {"None", "Syzygy", "Gaviota", "Scorpio"};

// Room in Ruta for a path, its final "/" and the terminator.
static constexpr size_t LARGO_MAXIMO_RUTA = sizeof(TablaDeFinales.Ruta) - 2;

// Names the book table and clears the back-rank letters: "Book" or "Chess960".
static void ElegirTablaLibro(int estandar) {
  LibroSql.Estandar = estandar;
  std::memset(LibroSql.Variante, 0, sizeof LibroSql.Variante);
  std::memset(LibroSql.Tabla, 0, sizeof LibroSql.Tabla);
  std::strcpy(LibroSql.Tabla, estandar ? "Book" : "Chess960");
}

// Gives every option its default, allocating the 16 MB table; once at start-up.
void IniciarConfiguracion() {
  TipoJuego.Ajedrez960 = 0;
  TipoJuego.SignoEnroque = 0;
  TipoJuego.MargenTiempo = 50;
  TT_Opciones.Megas = 16;
  CrearTransposicion(16);
  std::memset(TablaDeFinales.Ruta, 0, sizeof TablaDeFinales.Ruta);
  LibroSql.UsarLibro = 0;
  LibroSql.LimiteLibro = 8;
  ElegirTablaLibro(1);
  TablaDeFinales.Tipo = 0;
  TablaDeFinales.TipoCambiado = 0;
  AciertosTablas = 0;
  TablaDeFinales.SyzygyCargada = 0;
  TablaDeFinales.GaviotaCargada = 0;
  TablaDeFinales.ScorpioCargada = 0;
  TablaDeFinales.RutaCambiada = 0;
  TablaDeFinales.CacheCambiada = 0;
  TablaDeFinales.Limite = 5;
  TablaDeFinales.Cache = 16;
  OpcionesSyzygy.ProfundidadSondeo = 1;
  OpcionesSyzygy.Regla50 = 1;
  OpcionesSyzygy.LimiteSondeo = 7;
  OpcionesSyzygy.Hombres = 0;
  ActualizarLimiteSyzygy();
  OpcionMultiPV = 1;
  OpcionPonder = 0;
  OpcionLimitarFuerza = 0;
  OpcionElo = ELO_MINIMO;
  MostrarWdl = 0;
}

// Prints one line and flushes it.
static void Linea(const char *texto) {
  std::fputs(texto, stdout);
  std::fflush(stdout);
}

// Prints the option lines with the current values as defaults; part of "uci".
void ImprimirOpciones() {
  char texto[512];
  std::snprintf(texto, sizeof texto, "option name Hash type spin default %u min %d max %d\n",
                TT_Opciones.Megas, 2, 2048);
  Linea(texto);
  if (LibroSql.SqliteCargada == 1) {
    Linea(LibroSql.UsarLibro == 1 ? "option name OwnBook type check default true\n"
                                  : "option name OwnBook type check default false\n");
    std::snprintf(texto, sizeof texto,
                  "option name OwnBookLimit type spin default %d min 2 max 10\n", LibroSql.LimiteLibro);
    Linea(texto);
  }
  // One margin under two names; each line keeps the value within its own range.
  std::snprintf(texto, sizeof texto,
                "option name PreventTimeout type spin default %d min 0 max 500\n",
                TipoJuego.MargenTiempo < 500 ? TipoJuego.MargenTiempo : 500);
  Linea(texto);
  std::snprintf(texto, sizeof texto,
                "option name Move Overhead type spin default %d min 0 max 5000\n",
                TipoJuego.MargenTiempo);
  Linea(texto);
  int tipo = TablaDeFinales.Tipo >= 0 && TablaDeFinales.Tipo <= 3 ? TablaDeFinales.Tipo : 0;
  std::snprintf(texto, sizeof texto, "option name EndGamesTableBases type combo default %s%s\n",
                NOMBRES_TIPO[tipo], " var None var Gaviota var Scorpio");
  Linea(texto);
  std::snprintf(texto, sizeof texto, "option name EndGamesTableBasesPath type string default %s\n",
                TablaDeFinales.Ruta[0] ? TablaDeFinales.Ruta : "<empty>");
  Linea(texto);
  std::snprintf(texto, sizeof texto,
                "option name EndGamesTableBasesLimit type spin default %d min 3 max 7\n",
                TablaDeFinales.Limite);
  Linea(texto);
  std::snprintf(texto, sizeof texto,
                "option name EndGamesTableBasesCache type spin default %u min %d max %d\n",
                static_cast<unsigned>(TablaDeFinales.Cache), 4, 512);
  Linea(texto);
  Linea(TipoJuego.Ajedrez960 == 1 ? "option name UCI_Chess960 type check default true\n"
                                  : "option name UCI_Chess960 type check default false\n");
  Linea(TipoJuego.SignoEnroque == 0
            ? "option name UCI_Chess960CastlingSign type combo default UCI var UCI var O-O/O-O-O\n"
            : "option name UCI_Chess960CastlingSign type combo default O-O/O-O-O var UCI var O-O/O-O-O\n");
  std::snprintf(texto, sizeof texto, "option name MultiPV type spin default %d min 1 max %d\n",
                OpcionMultiPV, MAX_LINEAS_PV);
  Linea(texto);
  Linea(OpcionPonder == 1 ? "option name Ponder type check default true\n"
                          : "option name Ponder type check default false\n");
  Linea("option name Clear Hash type button\n");
  std::snprintf(texto, sizeof texto, "option name Threads type spin default %d min 1 max %d\n",
                NumeroHilos(), MAX_HILOS);
  Linea(texto);
  // The path may be of any length: printed as it is.
  std::printf("option name SyzygyPath type string default %s\n",
              RutaTablasSyzygy()[0] ? RutaTablasSyzygy() : "<empty>");
  std::fflush(stdout);
  std::snprintf(texto, sizeof texto, "option name SyzygyProbeDepth type spin default %d min 1 max 100\n",
                OpcionesSyzygy.ProfundidadSondeo);
  Linea(texto);
  Linea(OpcionesSyzygy.Regla50 == 1 ? "option name Syzygy50MoveRule type check default true\n"
                                    : "option name Syzygy50MoveRule type check default false\n");
  std::snprintf(texto, sizeof texto, "option name SyzygyProbeLimit type spin default %d min 0 max 7\n",
                OpcionesSyzygy.LimiteSondeo);
  Linea(texto);
  Linea(OpcionLimitarFuerza == 1 ? "option name UCI_LimitStrength type check default true\n"
                                 : "option name UCI_LimitStrength type check default false\n");
  std::snprintf(texto, sizeof texto, "option name UCI_Elo type spin default %d min %d max %d\n",
                OpcionElo, ELO_MINIMO, ELO_MAXIMO);
  Linea(texto);
  Linea(MostrarWdl == 1 ? "option name UCI_ShowWDL type check default true\n"
                        : "option name UCI_ShowWDL type check default false\n");
}

// Says that a spin value lies outside the option's range and which value is used instead.
static void AvisoRango(const char *nombre, const char *valor, int32_t minimo, int32_t maximo,
                       int32_t usado) {
  char texto[64];
  AvisoInfo("%s value %s is outside %d..%d: %d is used", nombre, TextoVisible(valor, texto), minimo,
            maximo, usado);
}

// Says that a check or combo value is none of the option's words and what is kept.
static void AvisoPalabra(const char *nombre, const char *valor, const char *palabras,
                         const char *actual) {
  char texto[64];
  AvisoInfo("%s value %s is not %s: %s is kept", nombre, TextoVisible(valor, texto), palabras, actual);
}

// The value of a check option: 1 for "true", 0 for "false", -1 (said) for anything else.
static int ValorCheck(const char *nombre, const char *valor, int actual) {
  if (std::strcmp(valor, "true") == 0) return 1;
  if (std::strcmp(valor, "false") == 0) return 0;
  AvisoPalabra(nombre, valor, "true or false", actual == 1 ? "true" : "false");
  return -1;
}

static void OpcionHash(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  const int32_t usado = v <= 1 ? 2 : (v > 2048 ? 16 : v);
  if (usado != v) AvisoRango("Hash", valor, 2, 2048, usado);
  TT_Opciones.Megas = static_cast<uint32_t>(usado);
  CrearTransposicion(usado);
}

static void OpcionOwnBook(const char *valor) {
  if (LibroSql.SqliteCargada != 1) {
    AvisoInfo("OwnBook needs the SQLite library, which is not loaded: no book is used");
    return;
  }
  const int v = ValorCheck("OwnBook", valor, LibroSql.UsarLibro);
  if (v == 1) {
    LibroSql.UsarLibro = 1;
    LibroSql.UsarLibro = ComprobarAccesoLibro();
  } else if (v == 0) {
    LibroSql.UsarLibro = 0;
  }
}

static void OpcionOwnBookLimit(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  LibroSql.LimiteLibro = v <= 1 ? 2 : (v > 10 ? 8 : v);
  if (LibroSql.LimiteLibro != v) AvisoRango("OwnBookLimit", valor, 2, 10, LibroSql.LimiteLibro);
}

static void OpcionPreventTimeout(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  TipoJuego.MargenTiempo = v < 0 ? 0 : (v > 500 ? 50 : v);
  if (TipoJuego.MargenTiempo != v) AvisoRango("PreventTimeout", valor, 0, 500, TipoJuego.MargenTiempo);
}

// Says that a kind value is no kind on offer; the kind in use stays.
static void AvisoTipo(const char *valor) {
  const int tipo = TablaDeFinales.Tipo >= 0 && TablaDeFinales.Tipo <= 3 ? TablaDeFinales.Tipo : 0;
  AvisoPalabra("EndGamesTableBases", valor, "None, Gaviota or Scorpio", NOMBRES_TIPO[tipo]);
}

// Says, when this choice opened the kind's library, that the kind is used from the next
// choice on; returns the loader's result.
static int AvisoCargada(const char *valor, int cargada) {
  if (cargada == 1) {
    const int tipo = TablaDeFinales.Tipo >= 0 && TablaDeFinales.Tipo <= 3 ? TablaDeFinales.Tipo : 0;
    AvisoInfo("The %s library is loaded now: %s is kept until %s is chosen again", valor,
              NOMBRES_TIPO[tipo], valor);
  }
  return cargada;
}

// The name GUIs and bots look for: the same margin as PreventTimeout, held to 0..5000.
static void OpcionMoveOverhead(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  TipoJuego.MargenTiempo = v < 0 ? 0 : (v > 5000 ? 5000 : v);
  if (TipoJuego.MargenTiempo != v) AvisoRango("Move Overhead", valor, 0, 5000, TipoJuego.MargenTiempo);
}

// Kind selection: a library missing at start is loaded by the first choice of its kind,
// which becomes the kind in use at the next choice.
static void OpcionTablas(const char *valor) {
  int anterior = TablaDeFinales.Tipo;
  if (std::strcmp(valor, "None") == 0) {
    TablaDeFinales.Tipo = 0;
  } else if (std::strcmp(valor, "Syzygy") == 0) {
    if (TablaDeFinales.SyzygyCargada != 1) {
      AvisoTipo(valor);
      TablaDeFinales.TipoCambiado = 0;
      return;
    }
    TablaDeFinales.Tipo = 1;
  } else if (std::strcmp(valor, "Gaviota") == 0) {
    if (TablaDeFinales.GaviotaCargada == 1) TablaDeFinales.Tipo = 2;
    else TablaDeFinales.GaviotaCargada = AvisoCargada(valor, Cargar_gaviota_dll());
  } else if (std::strcmp(valor, "Scorpio") == 0) {
    if (TablaDeFinales.ScorpioCargada == 1) TablaDeFinales.Tipo = 3;
    else TablaDeFinales.ScorpioCargada = AvisoCargada(valor, Cargar_egbb_dll());
  } else {
    AvisoTipo(valor);
    TablaDeFinales.TipoCambiado = 0;
    return;
  }
  TablaDeFinales.TipoCambiado = anterior != TablaDeFinales.Tipo ? 1 : 0;
}

// A path too long for Ruta with its final "/" is refused and the old path kept, since a
// shortened path would name some other directory. A refused path, or the path already
// held, changes nothing: a change still waiting for "isready" stays pending.
static void OpcionRuta(const char *valor) {
  if (std::strcmp(valor, TablaDeFinales.Ruta) == 0) return;
  if (std::strlen(valor) > LARGO_MAXIMO_RUTA) {
    char texto[64];
    AvisoInfo("EndGamesTableBasesPath value is longer than %zu characters: %s is kept", LARGO_MAXIMO_RUTA,
              TablaDeFinales.Ruta[0] ? TextoVisible(TablaDeFinales.Ruta, texto) : "<empty>");
    return;
  }
  TablaDeFinales.RutaCambiada = 1;
  std::memset(TablaDeFinales.Ruta, 0, sizeof TablaDeFinales.Ruta);
  std::strcpy(TablaDeFinales.Ruta, valor);
  VerificarDir(TablaDeFinales.Ruta, 1);
}

static void OpcionLimiteTablas(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  static const int32_t maximo[4] = {7, 7, 5, 6};  // by kind; with none, the option's own
  const int tipo = TablaDeFinales.Tipo >= 1 && TablaDeFinales.Tipo <= 3 ? TablaDeFinales.Tipo : 0;
  if (v <= 2) {
    TablaDeFinales.Limite = 3;
  } else {
    TablaDeFinales.Limite = v;
    if (tipo != 0 && v > maximo[tipo]) TablaDeFinales.Limite = 5;
    // With no kind chosen the value is held to the option's own maximum, so that the
    // option line never shows a default above its max.
    if (TablaDeFinales.Limite > 7) TablaDeFinales.Limite = 7;
  }
  if (TablaDeFinales.Limite != v)
    AvisoRango("EndGamesTableBasesLimit", valor, 3, maximo[tipo], TablaDeFinales.Limite);
}

static void OpcionCacheTablas(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  int32_t anterior = TablaDeFinales.Cache;
  if (v <= 3) {
    TablaDeFinales.Cache = 4;
    TablaDeFinales.CacheCambiada = anterior != 4 ? 1 : 0;
  } else {
    TablaDeFinales.CacheCambiada = anterior != v ? 1 : 0;
    TablaDeFinales.Cache = v >= 513 ? 16 : v;
  }
  if (TablaDeFinales.Cache != v) AvisoRango("EndGamesTableBasesCache", valor, 4, 512, TablaDeFinales.Cache);
}

static void OpcionAjedrez960(const char *valor) {
  const int v = ValorCheck("UCI_Chess960", valor, TipoJuego.Ajedrez960);
  if (v < 0) return;
  TipoJuego.Ajedrez960 = v;
  ElegirTablaLibro(v == 1 ? 0 : 1);
}

static void OpcionSignoEnroque(const char *valor) {
  if (std::strcmp(valor, "UCI") == 0) TipoJuego.SignoEnroque = 0;
  else if (std::strcmp(valor, "O-O/O-O-O") == 0) TipoJuego.SignoEnroque = 1;
  else AvisoPalabra("UCI_Chess960CastlingSign", valor, "UCI or O-O/O-O-O",
                    TipoJuego.SignoEnroque == 1 ? "O-O/O-O-O" : "UCI");
}

static void OpcionLineasPV(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  OpcionMultiPV = v < 1 ? 1 : (v > MAX_LINEAS_PV ? MAX_LINEAS_PV : v);
  if (OpcionMultiPV != v) AvisoRango("MultiPV", valor, 1, MAX_LINEAS_PV, OpcionMultiPV);
}

// GUIs set it to say that they will send "go ponder"; the engine ponders only when told.
static void OpcionPonderar(const char *valor) {
  const int v = ValorCheck("Ponder", valor, OpcionPonder);
  if (v >= 0) OpcionPonder = v;
}

static void OpcionLimitarFuerzaJuego(const char *valor) {
  const int v = ValorCheck("UCI_LimitStrength", valor, OpcionLimitarFuerza);
  if (v >= 0) OpcionLimitarFuerza = v;
}

// Ratings outside the calibrated range are held to it.
static void OpcionEloJuego(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  OpcionElo = v < ELO_MINIMO ? ELO_MINIMO : (v > ELO_MAXIMO ? ELO_MAXIMO : v);
  if (OpcionElo != v) AvisoRango("UCI_Elo", valor, ELO_MINIMO, ELO_MAXIMO, OpcionElo);
}

static void OpcionMostrarWdl(const char *valor) {
  const int v = ValorCheck("UCI_ShowWDL", valor, MostrarWdl);
  if (v >= 0) MostrarWdl = v;
}

// The search threads in all; more than the machine's cores is allowed. Threads the system
// refuses leave the search on those it started, and that is said.
static void OpcionHilos(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  const int pedidos = v < 1 ? 1 : (v > MAX_HILOS ? MAX_HILOS : v);
  if (pedidos != v) AvisoRango("Threads", valor, 1, MAX_HILOS, pedidos);
  CrearHilos(pedidos);
  if (NumeroHilos() < pedidos) AvisoInfo("%d of %d threads started", NumeroHilos(), pedidos);
}

// SyzygyPath: the folders, ":"-separated, loaded at once; "<empty>" or no value frees the
// tables.
static void OpcionRutaSyzygy(const char *valor) { CargarSyzygy(valor); }

// The spins of the Syzygy options keep out-of-range values at the nearer end, and say so.
static int32_t SpinSyzygy(const char *nombre, const char *valor, int32_t minimo, int32_t maximo) {
  const int32_t v = ConvertirEntero(valor);
  const int32_t usado = v < minimo ? minimo : (v > maximo ? maximo : v);
  if (usado != v) AvisoRango(nombre, valor, minimo, maximo, usado);
  return usado;
}

static void OpcionProfundidadSyzygy(const char *valor) {
  OpcionesSyzygy.ProfundidadSondeo = SpinSyzygy("SyzygyProbeDepth", valor, 1, 100);
}

static void OpcionRegla50Syzygy(const char *valor) {
  const int v = ValorCheck("Syzygy50MoveRule", valor, OpcionesSyzygy.Regla50);
  if (v >= 0) OpcionesSyzygy.Regla50 = v;
}

static void OpcionLimiteSyzygy(const char *valor) {
  OpcionesSyzygy.LimiteSondeo = SpinSyzygy("SyzygyProbeLimit", valor, 0, 7);
  ActualizarLimiteSyzygy();
}

// The button: the next search is a fresh one, as after "ucinewgame", on the same position
// and with the table kept in place.
static void BotonLimpiarHash() { A_Inicio(1); }

// Runs a setoption line; returns 1 when the line is one (its first word is "setoption"),
// 0 otherwise. Option names are matched in any letter case, as the protocol says; the
// words name and value, and the values, as they are written. A name that is no option, or
// an option without its value, is said on an info line and changes nothing.
int EjecutarSetOption(char *linea) {
  // The options by name; a null handler is the button, which takes no value. The handler
  // gets the text after "value ".
  struct Opcion {
    const char *nombre;
    void (*manejador)(const char *valor);
  };
  static const Opcion opciones[22] = {
      {"Hash", OpcionHash},
      {"OwnBook", OpcionOwnBook},
      {"OwnBookLimit", OpcionOwnBookLimit},
      {"PreventTimeout", OpcionPreventTimeout},
      {"Move Overhead", OpcionMoveOverhead},
      {"EndGamesTableBases", OpcionTablas},
      {"EndGamesTableBasesPath", OpcionRuta},
      {"EndGamesTableBasesLimit", OpcionLimiteTablas},
      {"EndGamesTableBasesCache", OpcionCacheTablas},
      {"UCI_Chess960", OpcionAjedrez960},
      {"UCI_Chess960CastlingSign", OpcionSignoEnroque},
      {"MultiPV", OpcionLineasPV},
      {"Ponder", OpcionPonderar},
      {"Threads", OpcionHilos},
      {"SyzygyPath", OpcionRutaSyzygy},
      {"SyzygyProbeDepth", OpcionProfundidadSyzygy},
      {"Syzygy50MoveRule", OpcionRegla50Syzygy},
      {"SyzygyProbeLimit", OpcionLimiteSyzygy},
      {"Clear Hash", nullptr},
      {"UCI_LimitStrength", OpcionLimitarFuerzaJuego},
      {"UCI_Elo", OpcionEloJuego},
      {"UCI_ShowWDL", OpcionMostrarWdl},
  };
  if (std::strncmp(linea, "setoption", 9) != 0 || (linea[9] != ' ' && linea[9] != '\0')) return 0;
  if (std::strncmp(linea + 9, " name ", 6) != 0) {
    AvisoInfo("setoption needs a name: setoption name <option> value <value>");
    return 1;
  }
  const char *nombre = linea + 15;
  for (const Opcion &o : opciones) {
    const size_t largo = std::strlen(o.nombre);
    if (strncasecmp(nombre, o.nombre, largo) != 0) continue;
    const char *tras = nombre + largo;
    if (o.manejador == nullptr) {
      if (*tras != '\0' && *tras != ' ') continue;
      BotonLimpiarHash();  // A_Inicio(1) waits for the helpers
      return 1;
    }
    if (std::strncmp(tras, " value ", 7) == 0) {
      // Helpers still ending the last search read the table and the tablebase settings.
      EsperarAuxiliares();
      o.manejador(tras + 7);
      return 1;
    }
    // The reader drops the blank after a final "value": the value is the empty text.
    if (std::strcmp(tras, " value") == 0) {
      EsperarAuxiliares();
      o.manejador("");
      return 1;
    }
    if (*tras == '\0') {
      AvisoInfo("No value given for option %s: it is left as it was", o.nombre);
      return 1;
    }
  }
  const char *finNombre = std::strstr(nombre, " value");
  std::string dado(nombre, finNombre ? static_cast<size_t>(finNombre - nombre) : std::strlen(nombre));
  char texto[64];
  AvisoInfo("No such option: %s", TextoVisible(dado.c_str(), texto));
  return 1;
}
