// The engine options: defaults, the option lines of "uci" and the setoption handlers. Owns
// OpcionMultiPV, OpcionPonder; writes TT_Opciones, LibroSql, TablaDeFinales, OpcionesSyzygy,
// TipoJuego.
#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "search/search.h"
#include "shell/control.h"
#include "shell/movetext.h"
#include "shell/shell.h"
#include "tablebases/tablebases.h"

int OpcionMultiPV = 1;
int OpcionPonder = 0;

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
  std::snprintf(texto, sizeof texto,
                "option name PreventTimeout type spin default %d min 0 max 500\n",
                TipoJuego.MargenTiempo);
  Linea(texto);
  static const char *const tipos[4] = {"None", "Syzygy", "Gaviota", "Scorpio"};
  int tipo = TablaDeFinales.Tipo >= 0 && TablaDeFinales.Tipo <= 3 ? TablaDeFinales.Tipo : 0;
  std::snprintf(texto, sizeof texto, "option name EndGamesTableBases type combo default %s%s\n",
                tipos[tipo], " var None var Gaviota var Scorpio");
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
}

static void OpcionHash(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  if (v <= 1) v = 2;
  else if (v > 2048) v = 16;
  TT_Opciones.Megas = static_cast<uint32_t>(v);
  CrearTransposicion(v);
}

static void OpcionOwnBook(const char *valor) {
  if (LibroSql.SqliteCargada != 1) return;
  if (std::strcmp(valor, "true") == 0) {
    LibroSql.UsarLibro = 1;
    LibroSql.UsarLibro = ComprobarAccesoLibro();
  } else if (std::strcmp(valor, "false") == 0) {
    LibroSql.UsarLibro = 0;
  }
}

static void OpcionOwnBookLimit(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  LibroSql.LimiteLibro = v <= 1 ? 2 : (v > 10 ? 8 : v);
}

static void OpcionPreventTimeout(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  TipoJuego.MargenTiempo = v < 0 ? 0 : (v > 500 ? 50 : v);
}

// Kind selection: a library missing at start is loaded by the first choice of its kind,
// which becomes the kind in use at the next choice.
static void OpcionTablas(const char *valor) {
  int anterior = TablaDeFinales.Tipo;
  if (std::strcmp(valor, "None") == 0) {
    TablaDeFinales.Tipo = 0;
  } else if (std::strcmp(valor, "Syzygy") == 0) {
    if (TablaDeFinales.SyzygyCargada != 1) {
      TablaDeFinales.TipoCambiado = 0;
      return;
    }
    TablaDeFinales.Tipo = 1;
  } else if (std::strcmp(valor, "Gaviota") == 0) {
    if (TablaDeFinales.GaviotaCargada == 1) TablaDeFinales.Tipo = 2;
    else TablaDeFinales.GaviotaCargada = Cargar_gaviota_dll();
  } else if (std::strcmp(valor, "Scorpio") == 0) {
    if (TablaDeFinales.ScorpioCargada == 1) TablaDeFinales.Tipo = 3;
    else TablaDeFinales.ScorpioCargada = Cargar_egbb_dll();
  } else {
    TablaDeFinales.TipoCambiado = 0;
    return;
  }
  TablaDeFinales.TipoCambiado = anterior != TablaDeFinales.Tipo ? 1 : 0;
}

// A path too long for Ruta with its final "/" is refused and the old path kept, since a
// shortened path would name some other directory. A refused path, or the path already
// held, changes nothing: a change still waiting for "isready" stays pending.
static void OpcionRuta(const char *valor) {
  if (std::strcmp(valor, TablaDeFinales.Ruta) == 0 || std::strlen(valor) > LARGO_MAXIMO_RUTA) return;
  TablaDeFinales.RutaCambiada = 1;
  std::memset(TablaDeFinales.Ruta, 0, sizeof TablaDeFinales.Ruta);
  std::strcpy(TablaDeFinales.Ruta, valor);
  VerificarDir(TablaDeFinales.Ruta, 1);
}

static void OpcionLimiteTablas(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  if (v <= 2) {
    TablaDeFinales.Limite = 3;
    return;
  }
  static const int32_t maximo[4] = {0, 7, 5, 6};  // by kind
  int tipo = TablaDeFinales.Tipo;
  TablaDeFinales.Limite = v;
  if (tipo >= 1 && tipo <= 3 && v > maximo[tipo]) TablaDeFinales.Limite = 5;
  // With no kind chosen the value is held to the option's own maximum, so that the
  // option line never shows a default above its max.
  if (TablaDeFinales.Limite > 7) TablaDeFinales.Limite = 7;
}

static void OpcionCacheTablas(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  int32_t anterior = TablaDeFinales.Cache;
  if (v <= 3) {
    TablaDeFinales.Cache = 4;
    TablaDeFinales.CacheCambiada = anterior != 4 ? 1 : 0;
    return;
  }
  TablaDeFinales.CacheCambiada = anterior != v ? 1 : 0;
  TablaDeFinales.Cache = v >= 513 ? 16 : v;
}

static void OpcionAjedrez960(const char *valor) {
  if (std::strcmp(valor, "true") == 0) {
    TipoJuego.Ajedrez960 = 1;
    ElegirTablaLibro(0);
  } else if (std::strcmp(valor, "false") == 0) {
    TipoJuego.Ajedrez960 = 0;
    ElegirTablaLibro(1);
  }
}

static void OpcionSignoEnroque(const char *valor) {
  if (std::strcmp(valor, "UCI") == 0) TipoJuego.SignoEnroque = 0;
  else if (std::strcmp(valor, "O-O/O-O-O") == 0) TipoJuego.SignoEnroque = 1;
}

static void OpcionLineasPV(const char *valor) {
  int32_t v = ConvertirEntero(valor);
  OpcionMultiPV = v < 1 ? 1 : (v > MAX_LINEAS_PV ? MAX_LINEAS_PV : v);
}

// GUIs set it to say that they will send "go ponder"; the engine ponders only when told.
static void OpcionPonderar(const char *valor) {
  if (std::strcmp(valor, "true") == 0) OpcionPonder = 1;
  else if (std::strcmp(valor, "false") == 0) OpcionPonder = 0;
}

// The search threads in all; more than the machine's cores is allowed.
static void OpcionHilos(const char *valor) { CrearHilos(ConvertirEntero(valor)); }

// SyzygyPath: the folders, ":"-separated, loaded at once; "<empty>" or no value frees the
// tables. The prefix has no final blank, so that a line without a value reaches it too.
static void OpcionRutaSyzygy(const char *valor) {
  if (valor[0] == ' ') valor++;
  else if (valor[0] != '\0') return;  // another option's name that begins the same way
  CargarSyzygy(valor);
}

// The spins of the Syzygy options keep out-of-range values at the nearest end.
static int32_t Acotar(int32_t v, int32_t minimo, int32_t maximo) {
  return v < minimo ? minimo : (v > maximo ? maximo : v);
}

static void OpcionProfundidadSyzygy(const char *valor) {
  OpcionesSyzygy.ProfundidadSondeo = Acotar(ConvertirEntero(valor), 1, 100);
}

static void OpcionRegla50Syzygy(const char *valor) {
  if (std::strcmp(valor, "true") == 0) OpcionesSyzygy.Regla50 = 1;
  else if (std::strcmp(valor, "false") == 0) OpcionesSyzygy.Regla50 = 0;
}

static void OpcionLimiteSyzygy(const char *valor) {
  OpcionesSyzygy.LimiteSondeo = Acotar(ConvertirEntero(valor), 0, 7);
  ActualizarLimiteSyzygy();
}

// The button: the next search is a fresh one, as after "ucinewgame", on the same position
// and with the table kept in place.
static void BotonLimpiarHash() { A_Inicio(1); }

// Runs the handler whose setoption prefix begins the line; returns 1 when one matched.
int EjecutarSetOption(char *linea) {
  // Prefixes in dispatch order; each ends with "value " and the handler gets the rest.
  struct Opcion {
    const char *prefijo;
    void (*manejador)(const char *valor);
  };
  static const Opcion opciones[17] = {
      {"setoption name Hash value ", OpcionHash},
      {"setoption name OwnBook value ", OpcionOwnBook},
      {"setoption name OwnBookLimit value ", OpcionOwnBookLimit},
      {"setoption name PreventTimeout value ", OpcionPreventTimeout},
      {"setoption name EndGamesTableBases value ", OpcionTablas},
      {"setoption name EndGamesTableBasesPath value ", OpcionRuta},
      {"setoption name EndGamesTableBasesLimit value ", OpcionLimiteTablas},
      {"setoption name EndGamesTableBasesCache value ", OpcionCacheTablas},
      {"setoption name UCI_Chess960 value ", OpcionAjedrez960},
      {"setoption name UCI_Chess960CastlingSign value ", OpcionSignoEnroque},
      {"setoption name MultiPV value ", OpcionLineasPV},
      {"setoption name Ponder value ", OpcionPonderar},
      {"setoption name Threads value ", OpcionHilos},
      {"setoption name SyzygyPath value", OpcionRutaSyzygy},
      {"setoption name SyzygyProbeDepth value ", OpcionProfundidadSyzygy},
      {"setoption name Syzygy50MoveRule value ", OpcionRegla50Syzygy},
      {"setoption name SyzygyProbeLimit value ", OpcionLimiteSyzygy},
  };
  // A button has no value: its name ends the line or is followed by a blank.
  static const char boton[] = "setoption name Clear Hash";
  if (std::strncmp(linea, boton, sizeof boton - 1) == 0 &&
      (linea[sizeof boton - 1] == '\0' || linea[sizeof boton - 1] == ' ')) {
    BotonLimpiarHash();
    return 1;
  }
  for (const Opcion &o : opciones) {
    size_t largo = std::strlen(o.prefijo);
    if (std::strncmp(linea, o.prefijo, largo) == 0) {
      o.manejador(linea + largo);
      return 1;
    }
  }
  return 0;
}
