// Helpers of the book tests: test databases written with SQLite and engine requests.
#include "book/book_fixture.h"

#include <gtest/gtest.h>

// Gives the tests both ends of a check: SQL written to and read back from database files, and UCI
// commands sent to a running engine. CrearLibro builds one script, doubling quotes through this
// function so that a text with an apostrophe stays inside its literal, and EjecutarSql runs it.
// Engine replies arrive in order, so Sincronizar uses up the pending lines at start-up and after a
// setting, before PedirJugada counts the ones that answer its go.
static std::string Escapar(const std::string &s) {
  std::string r;
  for (char c : s) {
    r += c;
    if (c == '\'') r += '\'';
  }
  return r;
}

void EjecutarSql(const std::string &ruta, const std::string &sql) {
  sqlite3 *bd = nullptr;
  ASSERT_EQ(sqlite3_open(ruta.c_str(), &bd), SQLITE_OK);
  char *error = nullptr;
  // One call runs the whole semicolon-separated script and stops at the first statement that
  // fails.
  int r = sqlite3_exec(bd, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(r, SQLITE_OK) << (error ? error : "") << " in " << sql;
  sqlite3_free(error);
  sqlite3_close(bd);
}

std::string CrearLibro(const std::vector<std::string> &estandar,
                       const std::vector<std::pair<std::string, std::string>> &ajedrez960, bool tablas) {
  std::string dir = MakeTempDir("book");
  std::string sql = "BEGIN;";
  if (tablas) {
    sql += "CREATE TABLE Book (Partida TEXT);CREATE TABLE Chess960 (Partida TEXT, Variante TEXT);";
    for (const auto &l : estandar) sql += "INSERT INTO Book VALUES ('" + Escapar(l) + "');";
    // The pair holds arrangement then line, while the columns are line then arrangement, hence
    // second before first.
    for (const auto &f : ajedrez960)
      sql += "INSERT INTO Chess960 VALUES ('" + Escapar(f.second) + "', '" + Escapar(f.first) + "');";
  } else {
    sql += "CREATE TABLE Otra (x TEXT);";
  }
  sql += "COMMIT;";
  EjecutarSql(dir + "/Book.db", sql);
  return dir;
}

std::vector<std::string> Filas(const std::string &ruta, const std::string &sql) {
  std::vector<std::string> filas;
  sqlite3 *bd = nullptr;
  // Read-only without the create flag: a missing file is a failure here, not a new empty database.
  if (sqlite3_open_v2(ruta.c_str(), &bd, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << ruta;
    sqlite3_close(bd);
    return filas;
  }
  sqlite3_stmt *s = nullptr;
  if (sqlite3_prepare_v2(bd, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(bd) << " in " << sql;
  } else {
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::string fila;
      for (int c = 0; c < sqlite3_column_count(s); c++) {
        const unsigned char *t = sqlite3_column_text(s, c);
        // A NULL column counts as empty text: the values a, NULL, b give "a||b".
        fila += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char *>(t) : "");
      }
      filas.push_back(fila);
    }
  }
  sqlite3_finalize(s);
  sqlite3_close(bd);
  return filas;
}

std::vector<std::string> Sincronizar(EngineProcess &motor) {
  motor.Send("isready");
  auto lineas = motor.ReadUntil("readyok");
  EXPECT_FALSE(lineas.empty()) << "no readyok";
  if (!lineas.empty()) lineas.pop_back();
  return lineas;
}

std::string PedirJugada(EngineProcess &motor, const std::string &posicion, bool &deLibro) {
  motor.Send(posicion);
  motor.Send("go depth 1");
  auto lineas = motor.ReadUntil("bestmove");
  deLibro = false;
  if (lineas.empty()) {
    ADD_FAILURE() << "no bestmove after " << posicion;
    return "";
  }
  // Skips the nine characters of "bestmove ", and the next line cuts at a space: "bestmove e2e4
  // ponder e7e5" ends as "e2e4".
  std::string ultima = lineas.back().substr(9);
  ultima = ultima.substr(0, ultima.find(' '));
  // A book answer is said on one line before its bestmove, and no search runs.
  deLibro = lineas.size() == 2 && lineas[0] == "info string book move " + ultima;
  return ultima;
}

MotorLibro::MotorLibro(const std::string &dir, const std::string &binario)
    : EngineProcess(dir, {}, binario) {
  Arranque = Sincronizar(*this);
}

void ActivarLibro(EngineProcess &motor) {
  motor.Send("setoption name OwnBook value true");
  // An accepted option prints nothing, so a line before readyok means it was refused.
  EXPECT_TRUE(Sincronizar(motor).empty());
}

std::string BaileCaballos(int plies) {
  static const char *ciclo[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  std::string t;
  for (int i = 0; i < plies; i++) t += std::string(i ? " " : "") + ciclo[i % 4];
  return t;
}
