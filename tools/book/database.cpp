// Writing the book tables "Book" (Partida) and "Chess960" (Partida, Variante) in the
// form the engine reads. Writes only the database file named by the caller.
#include <sqlite3.h>

#include "tools/book/builder.h"

// Runs one SQL text without results; the error text, empty on success.
static std::string Ejecutar(sqlite3 *bd, const char *sql) {
  char *error = nullptr;
  if (sqlite3_exec(bd, sql, nullptr, nullptr, &error) == SQLITE_OK) return "";
  std::string texto = error ? error : "unknown error";
  sqlite3_free(error);
  return texto;
}

// The statements of one table: its name, the name it is built under, its columns, the
// insert into the new one and its index.
struct TipoTablaLibro {
  const char *Nombre;
  const char *Nueva;
  const char *Columnas;
  const char *Insertar;
  const char *Indice;
};

static const TipoTablaLibro TABLA_BOOK = {
    "Book", "BookNueva", "(Partida TEXT NOT NULL)", "INSERT INTO BookNueva (Partida) VALUES (?1)",
    "CREATE INDEX BookPartida ON Book (Partida)"};
// The engine asks for one arrangement's lines that begin with the game's moves.
static const TipoTablaLibro TABLA_960 = {
    "Chess960", "Chess960Nueva", "(Partida TEXT NOT NULL, Variante TEXT NOT NULL)",
    "INSERT INTO Chess960Nueva (Partida, Variante) VALUES (?1, ?2)",
    "CREATE INDEX Chess960Variante ON Chess960 (Variante, Partida)"};

// Fills the new table with the lines; the error text, empty on success.
static std::string Insertar(sqlite3 *bd, const TipoTablaLibro &t, bool ajedrez960,
                            const std::vector<LineaLibro> &lineas) {
  sqlite3_stmt *sentencia = nullptr;
  if (sqlite3_prepare_v2(bd, t.Insertar, -1, &sentencia, nullptr) != SQLITE_OK) return sqlite3_errmsg(bd);
  std::string error;
  for (size_t i = 0; error.empty() && i < lineas.size(); i++) {
    sqlite3_bind_text(sentencia, 1, lineas[i].Partida.c_str(), -1, SQLITE_TRANSIENT);
    if (ajedrez960) sqlite3_bind_text(sentencia, 2, lineas[i].Arreglo.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(sentencia) != SQLITE_DONE) error = sqlite3_errmsg(bd);
    sqlite3_reset(sentencia);
  }
  sqlite3_finalize(sentencia);
  return error;
}

std::string EscribirLibro(const std::string &ruta, bool ajedrez960, const std::vector<LineaLibro> &lineas) {
  sqlite3 *bd = nullptr;
  if (sqlite3_open_v2(ruta.c_str(), &bd, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string error = bd ? sqlite3_errmsg(bd) : "cannot open";
    sqlite3_close_v2(bd);
    return error;
  }
  const TipoTablaLibro &t = ajedrez960 ? TABLA_960 : TABLA_BOOK;
  const TipoTablaLibro &otra = ajedrez960 ? TABLA_BOOK : TABLA_960;
  // One transaction: the new table is written in full under its own name, and only then
  // takes the old one's place; any failure on the way rolls everything back.
  std::string error = Ejecutar(bd, "BEGIN IMMEDIATE");
  if (error.empty()) error = Ejecutar(bd, (std::string("DROP TABLE IF EXISTS ") + t.Nueva).c_str());
  if (error.empty()) error = Ejecutar(bd, (std::string("CREATE TABLE ") + t.Nueva + " " + t.Columnas).c_str());
  if (error.empty()) error = Insertar(bd, t, ajedrez960, lineas);
  if (error.empty()) error = Ejecutar(bd, (std::string("DROP TABLE IF EXISTS ") + t.Nombre).c_str());
  if (error.empty())
    error = Ejecutar(bd, (std::string("ALTER TABLE ") + t.Nueva + " RENAME TO " + t.Nombre).c_str());
  // The engine asks for the lines that begin with the game's moves: a range of Partida.
  if (error.empty()) error = Ejecutar(bd, t.Indice);
  if (error.empty())
    error = Ejecutar(bd, (std::string("CREATE TABLE IF NOT EXISTS ") + otra.Nombre + " " + otra.Columnas).c_str());
  if (error.empty()) error = Ejecutar(bd, "COMMIT");
  if (!error.empty() && !sqlite3_get_autocommit(bd)) Ejecutar(bd, "ROLLBACK");
  if (sqlite3_close_v2(bd) != SQLITE_OK && error.empty()) error = "cannot close the database";
  return error;
}
