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

std::string EscribirLibro(const std::string &ruta, bool ajedrez960, const std::vector<LineaLibro> &lineas) {
  sqlite3 *bd = nullptr;
  if (sqlite3_open_v2(ruta.c_str(), &bd, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string error = bd ? sqlite3_errmsg(bd) : "cannot open";
    sqlite3_close_v2(bd);
    return error;
  }
  const char *crearBook = "CREATE TABLE Book (Partida TEXT NOT NULL)";
  const char *crear960 = "CREATE TABLE Chess960 (Partida TEXT NOT NULL, Variante TEXT NOT NULL)";
  std::string error = Ejecutar(bd, "BEGIN IMMEDIATE");
  if (error.empty()) error = Ejecutar(bd, ajedrez960 ? "DROP TABLE IF EXISTS Chess960" : "DROP TABLE IF EXISTS Book");
  if (error.empty()) error = Ejecutar(bd, ajedrez960 ? crear960 : crearBook);
  if (error.empty())
    error = Ejecutar(bd, ajedrez960 ? "CREATE TABLE IF NOT EXISTS Book (Partida TEXT NOT NULL)"
                                    : "CREATE TABLE IF NOT EXISTS Chess960 (Partida TEXT NOT NULL, "
                                      "Variante TEXT NOT NULL)");
  sqlite3_stmt *sentencia = nullptr;
  if (error.empty() &&
      sqlite3_prepare_v2(bd, ajedrez960 ? "INSERT INTO Chess960 (Partida, Variante) VALUES (?1, ?2)"
                                        : "INSERT INTO Book (Partida) VALUES (?1)",
                         -1, &sentencia, nullptr) != SQLITE_OK)
    error = sqlite3_errmsg(bd);
  for (size_t i = 0; error.empty() && i < lineas.size(); i++) {
    sqlite3_bind_text(sentencia, 1, lineas[i].Partida.c_str(), -1, SQLITE_TRANSIENT);
    if (ajedrez960) sqlite3_bind_text(sentencia, 2, lineas[i].Arreglo.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(sentencia) != SQLITE_DONE) error = sqlite3_errmsg(bd);
    sqlite3_reset(sentencia);
  }
  sqlite3_finalize(sentencia);
  // The engine asks for the lines that begin with the game's moves: a range of Partida.
  if (error.empty())
    error = Ejecutar(bd, ajedrez960 ? "CREATE INDEX Chess960Variante ON Chess960 (Variante, Partida)"
                                    : "CREATE INDEX BookPartida ON Book (Partida)");
  if (error.empty()) error = Ejecutar(bd, "COMMIT");
  else Ejecutar(bd, "ROLLBACK");
  if (sqlite3_close_v2(bd) != SQLITE_OK && error.empty()) error = "cannot close the database";
  return error;
}
