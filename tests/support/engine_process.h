// The engine started as a real child process, talked to over pipes, as a GUI does.
#pragma once

#include <chrono>
#include <set>
#include <string>
#include <vector>

class EngineProcess {
 public:
  // Starts the engine binary (ORBENIL_BINARY by default) in the given working directory
  // (the test's current directory when empty), with optional extra arguments.
  explicit EngineProcess(const std::string &workdir = "",
                         const std::vector<std::string> &args = {},
                         const std::string &binary = ORBENIL_BINARY);
  ~EngineProcess();
  EngineProcess(const EngineProcess &) = delete;
  EngineProcess &operator=(const EngineProcess &) = delete;

  // Writes the text as is (add "\n" yourself to send several commands in one write).
  void Write(const std::string &text);
  // Writes one command followed by a line feed.
  void Send(const std::string &line) { Write(line + "\n"); }
  // Closes the engine's standard input (end of input).
  void CloseInput();

  // Next output line without its line feed; false on timeout or end of output.
  bool ReadLine(std::string &line, int timeoutMs = 10000);
  // Reads lines until one starts with prefix; returns every line read, the match last.
  // Empty when the prefix did not come within the timeout.
  std::vector<std::string> ReadUntil(const std::string &prefix, int timeoutMs = 10000);
  // Sends "isready" and returns the lines printed before "readyok".
  std::vector<std::string> Sync(int timeoutMs = 10000);

  // Waits for the process to end; returns its exit status, or -1 on timeout/signal.
  int Wait(int timeoutMs = 10000);
  bool Running();
  int Pid() const { return pid_; }
  // The engine's start-up identification line ("Orbenil <version> by the Orbenil
  // developers"): when it is the first line the engine prints, ReadLine keeps it here
  // instead of returning it, as it tells a user, not a program, what is running.
  const std::string &Identification() const { return identification_; }

 private:
  int pid_ = -1;
  int in_ = -1;   // engine's stdin (we write)
  int out_ = -1;  // engine's stdout (we read)
  std::string buffer_;
  int status_ = -2;
  bool firstLine_ = true;
  std::string identification_;
};

// A fresh empty directory under the test's temporary area; removed by the caller if wanted.
std::string MakeTempDir(const std::string &tag);

// A copy of the engine binary alone in a fresh directory: nothing beside it, so that it
// finds only what its working directory holds. Returns the copy's path.
std::string LoneEngineCopy(const std::string &tag);

// The path with every link and "." or ".." resolved, as the engine's getcwd and
// /proc/self/exe give it; the path itself when it cannot be resolved.
std::string RutaReal(const std::string &ruta);

// The legal moves of the engine's current position, read from its "perftdiv 1".
std::set<std::string> RootMoves(EngineProcess &engine);

// Milliseconds of the steady clock since inicio.
using Reloj = std::chrono::steady_clock;
inline long long MsDesde(Reloj::time_point inicio) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - inicio).count();
}

// The number after " key " in an output line (an info line's "nodes", "time"), or -1.
inline long long Campo(const std::string &linea, const std::string &clave) {
  size_t at = linea.find(" " + clave + " ");
  if (at == std::string::npos) return -1;
  return std::stoll(linea.substr(at + clave.size() + 2));
}
