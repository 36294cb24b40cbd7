// The SQLite library opened at run time, the read-only Book.db connection and its closing.
// Owns and writes LibroSql (handles, Jugadas) and FuncionesSqlite.
#include <dlfcn.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "shell/files.h"

// The library's fixed path, in the multiarch directory of the architecture this build
// targets. A build may name another path (ORBENIL_SQLITE_PATH) and switch off the
// loader's own search (ORBENIL_SQLITE_FALLBACK=0); the tests build such an engine to
// see how it runs without the library.
#ifndef ORBENIL_SQLITE_PATH
#if defined(__x86_64__) && defined(__ILP32__)
#define ORBENIL_MULTIARCH "x86_64-linux-gnux32"
#elif defined(__x86_64__)
#define ORBENIL_MULTIARCH "x86_64-linux-gnu"
#elif defined(__i386__)
#define ORBENIL_MULTIARCH "i386-linux-gnu"
#elif defined(__aarch64__)
#define ORBENIL_MULTIARCH "aarch64-linux-gnu"
#elif defined(__arm__) && defined(__ARM_PCS_VFP)
#define ORBENIL_MULTIARCH "arm-linux-gnueabihf"
#elif defined(__arm__)
#define ORBENIL_MULTIARCH "arm-linux-gnueabi"
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define ORBENIL_MULTIARCH "powerpc64le-linux-gnu"
#elif defined(__riscv) && __riscv_xlen == 64
#define ORBENIL_MULTIARCH "riscv64-linux-gnu"
#elif defined(__s390x__)
#define ORBENIL_MULTIARCH "s390x-linux-gnu"
#elif defined(__mips64) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define ORBENIL_MULTIARCH "mips64el-linux-gnuabi64"
#endif
#ifdef ORBENIL_MULTIARCH
#define ORBENIL_SQLITE_PATH "/usr/lib/" ORBENIL_MULTIARCH "/libsqlite3.so.0"
#else
#define ORBENIL_SQLITE_PATH "/usr/lib/libsqlite3.so.0"
#endif
#endif
#ifndef ORBENIL_SQLITE_FALLBACK
#define ORBENIL_SQLITE_FALLBACK 1
#endif

TipoLibro LibroSql;
TipoFuncionesSqlite FuncionesSqlite;
const char SQLITE_NOMBRE[] = ORBENIL_SQLITE_PATH;
// The name the system's own library search is asked for when the fixed path fails.
static const char SQLITE_NOMBRE_SISTEMA[] = "libsqlite3.so.0";

static void *sqlite_hmod = nullptr;
static const char LIBRO_NOMBRE[] = "Book.db";

// Open flags: read-only (1) with URI file names (64); the book is never written.
static constexpr int ABRIR_SOLO_LECTURA_URI = 1 | 64;

// Address of one library function, or null.
template <typename T>
static int Resolver(T &destino, const char *nombre) {
  destino = reinterpret_cast<T>(dlsym(sqlite_hmod, nombre));
  return destino != nullptr;
}

// Loads the library and resolves every function; 1 when all are there. At start-up.
int Cargar_sqlite_dll() {
  if (sqlite_hmod) Descargar_sqlite_dll();
  sqlite_hmod = dlopen(SQLITE_NOMBRE, RTLD_LAZY);
  // The loader's reason for the fixed path, kept before the system's own search runs.
  char error[512] = "";
  const char *motivo = sqlite_hmod ? nullptr : dlerror();
  if (motivo) std::snprintf(error, sizeof error, "%s", motivo);
  const char *sistema = ORBENIL_SQLITE_FALLBACK ? SQLITE_NOMBRE_SISTEMA : nullptr;
  if (!sqlite_hmod && sistema) sqlite_hmod = dlopen(sistema, RTLD_LAZY);
  if (!sqlite_hmod) {
    std::printf("%s not found. Unable to use Book.\n", SQLITE_NOMBRE);
    std::fflush(stdout);
    ExplicarArchivoMotor(SQLITE_NOMBRE, sistema, error);
    LibroSql.UsarLibro = 0;
    return 0;
  }
  TipoFuncionesSqlite &f = FuncionesSqlite;
  // The library stays open after a missing function; shutdown closes it.
  if (!Resolver(f.sqlite3_open_v2, "sqlite3_open_v2")) return 0;
  if (!Resolver(f.sqlite3_prepare_v2, "sqlite3_prepare_v2")) return 0;
  if (!Resolver(f.sqlite3_step, "sqlite3_step")) return 0;
  if (!Resolver(f.sqlite3_column_text, "sqlite3_column_text")) return 0;
  if (!Resolver(f.sqlite3_reset, "sqlite3_reset")) return 0;
  if (!Resolver(f.sqlite3_close_v2, "sqlite3_close_v2")) return 0;
  if (!Resolver(f.sqlite3_bind_text, "sqlite3_bind_text")) return 0;
  if (!Resolver(f.sqlite3_finalize, "sqlite3_finalize")) return 0;
  return 1;
}

// Closes the library and forgets every function; returns 1. At shutdown.
int Descargar_sqlite_dll() {
  if (sqlite_hmod) {
    dlclose(sqlite_hmod);
    sqlite_hmod = nullptr;
    std::memset(&FuncionesSqlite, 0, sizeof FuncionesSqlite);
  }
  return 1;
}

// The URI of the book file: "file:Book.db" in the working directory, else the file beside
// the executable with the characters a URI path cannot hold written as %XX.
static void UriLibro(const char *archivo, char *uri, size_t capacidad) {
  static const char hex[] = "0123456789ABCDEF";
  size_t n = 0;
  for (const char *c = "file:"; *c; c++) uri[n++] = *c;
  for (const unsigned char *c = reinterpret_cast<const unsigned char *>(archivo); *c; c++) {
    if (n + 4 > capacidad) break;
    if (std::isalnum(*c) || std::strchr("/-._~", *c) != nullptr) {
      uri[n++] = static_cast<char>(*c);
    } else {
      uri[n++] = '%';
      uri[n++] = hex[*c >> 4];
      uri[n++] = hex[*c & 15];
    }
  }
  uri[n] = '\0';
}

// Opens Book.db read-only, from the working directory or else beside the executable;
// 1 when opened. Only a regular file is opened: a FIFO would block the open until a
// writer came, and a device is no database. The handle, set even by a failed open, is
// released by CerrarBaseDeDatos.
int AbrirLibro() {
  if (!FuncionesSqlite.sqlite3_open_v2) return 0;
  char ruta[4096];
  const char *archivo = RutaArchivoMotor(LIBRO_NOMBRE, ruta, sizeof ruta);
  if (!ArchivoRegular(archivo)) return 0;
  char uri[3 * 4096 + 8];
  UriLibro(archivo, uri, sizeof uri);
  return FuncionesSqlite.sqlite3_open_v2(uri, &LibroSql.BaseDeDatos,
                                         ABRIR_SOLO_LECTURA_URI, nullptr) == SQLITE_OK_LIBRO;
}

// Says on an info line why AbrirLibro failed; after the failure's own message line.
void ExplicarFalloLibro() { ExplicarArchivoMotor(LIBRO_NOMBRE, nullptr, nullptr); }

// 1 when Book.db opens; called when OwnBook is switched on, after UsarLibro is set to 1.
int ComprobarAccesoLibro() {
  if (LibroSql.UsarLibro == 0) {
    CerrarBaseDeDatos();
    return 0;
  }
  if (!AbrirLibro()) {
    std::puts("Book.db not found. Unable to use Book.");
    std::fflush(stdout);
    ExplicarFalloLibro();
    CerrarBaseDeDatos();
    return 0;
  }
  CerrarBaseDeDatos();
  return 1;
}

// Resets and finalizes the statement, closes the connection and clears Jugadas; the
// last step of every book operation, on success and on failure.
void CerrarBaseDeDatos() {
  TipoFuncionesSqlite &f = FuncionesSqlite;
  if (LibroSql.Sentencia && f.sqlite3_reset) {
    if (f.sqlite3_reset(LibroSql.Sentencia) != SQLITE_OK_LIBRO) {
      std::puts("Error on reboot sqlite3_stmt.");
      std::fflush(stdout);
    }
    // Finalizing returns the last step's error again, already reported above.
    f.sqlite3_finalize(LibroSql.Sentencia);
  }
  if (LibroSql.BaseDeDatos && f.sqlite3_close_v2) {
    if (f.sqlite3_close_v2(LibroSql.BaseDeDatos) != SQLITE_OK_LIBRO) {
      std::puts("Error closing database.");
      std::fflush(stdout);
    }
  }
  LibroSql.Sentencia = nullptr;
  LibroSql.BaseDeDatos = nullptr;
  std::memset(LibroSql.Jugadas, 0, sizeof LibroSql.Jugadas);
}

// The fixed table name that Tabla holds, so that no other text reaches the SQL.
const char *NombreTablaLibro() {
  if (std::strcmp(LibroSql.Tabla, "Book") == 0) return "Book";
  if (std::strcmp(LibroSql.Tabla, "Chess960") == 0) return "Chess960";
  return nullptr;
}
