// Replays fuzz inputs through a target without libFuzzer: every file named, and every file
// of every directory named, once each, in name order. Used by the tests of ordinary builds.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano);

// Files of a directory (not recursive), sorted; the path itself when it is a file.
static std::vector<std::string> Archivos(const std::string &ruta) {
  std::vector<std::string> archivos;
  struct stat info;
  if (stat(ruta.c_str(), &info) != 0) return archivos;
  if (!S_ISDIR(info.st_mode)) return {ruta};
  if (DIR *d = opendir(ruta.c_str())) {
    while (dirent *e = readdir(d)) {
      const std::string nombre = e->d_name;
      if (nombre[0] == '.') continue;
      const std::string completo = ruta + "/" + nombre;
      if (stat(completo.c_str(), &info) == 0 && S_ISREG(info.st_mode)) archivos.push_back(completo);
    }
    closedir(d);
  }
  std::sort(archivos.begin(), archivos.end());
  return archivos;
}

int main(int argc, char **argv) {
  // Paths are taken before the target changes its working directory.
  std::vector<std::string> archivos;
  for (int i = 1; i < argc; i++)
    for (const std::string &a : Archivos(argv[i])) archivos.push_back(a);
  std::vector<std::vector<char>> datos;
  for (const std::string &a : archivos) {
    std::ifstream f(a, std::ios::binary);
    datos.emplace_back((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  LLVMFuzzerInitialize(&argc, &argv);
  for (size_t i = 0; i < archivos.size(); i++) {
    std::fprintf(stderr, "replay %s (%zu bytes)\n", archivos[i].c_str(), datos[i].size());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(datos[i].data()), datos[i].size());
  }
  std::fprintf(stderr, "%zu inputs replayed without a finding\n", archivos.size());
  return archivos.empty() ? 1 : 0;
}
