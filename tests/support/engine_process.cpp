// Child-process driver for the tests: fork/exec with pipes and timed line reads.
#include "support/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

// Runs a child program over two pipes and talks to it in lines, with deadlines on reading and
// waiting. Write feeds the child's standard input, and ReadLine cuts lines from buffer_, which
// collects raw output; ReadUntil, Sync and RootMoves build on it. status_ stays -2 until Wait or
// Running reaps the child, then keeps its result. The free functions at the end prepare
// directories, binary copies and resolved paths.
EngineProcess::EngineProcess(const std::string &workdir, const std::vector<std::string> &args,
                             const std::string &binary) {
  // With SIGPIPE ignored, writing to a child that has ended makes write fail, which ends the loop
  // in Write, instead of killing the test process.
  signal(SIGPIPE, SIG_IGN);
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    // The child must drop its copy of toChild[1]: a write end left open there would keep it from
    // seeing end of input after CloseInput.
    close(toChild[0]); close(toChild[1]); close(fromChild[0]); close(fromChild[1]);
    if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(127);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(binary.c_str()));
    for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stream flushes inherited
    // from the parent.
    _exit(127);
  }
  // If the parent kept fromChild[1], read would not report end of output when the child ends.
  close(toChild[0]);
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
}

EngineProcess::~EngineProcess() {
  CloseInput();
  // Wait also returns -1 for a child ended by a signal, so status_ still at -2 tells that it has
  // not been reaped and must be killed.
  if (pid_ > 0 && Wait(5000) == -1 && status_ == -2) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

void EngineProcess::Write(const std::string &text) {
  size_t done = 0;
  while (in_ >= 0 && done < text.size()) {
    ssize_t n = write(in_, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

void EngineProcess::CloseInput() {
  if (in_ >= 0) {
    close(in_);
    in_ = -1;
  }
}

// Buffered lines are served before the deadline is checked. A read that brings "a\nb\nc" gives "a"
// and "b" on two calls, while "c" waits for its line feed or the end of output.
bool EngineProcess::ReadLine(std::string &line, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      if (firstLine_) {
        firstLine_ = false;
        const std::string tail = " by the Orbenil developers";
        if (line.rfind("Orbenil ", 0) == 0 && line.size() > tail.size() &&
            line.compare(line.size() - tail.size(), tail.size(), tail) == 0) {
          identification_ = line;
          continue;
        }
      }
      return true;
    }
    if (out_ < 0) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    struct pollfd p = {out_, POLLIN, 0};
    int r = poll(&p, 1, static_cast<int>(left));
    // A timeout or interrupted poll goes round again, where the deadline decides.
    if (r <= 0) continue;
    char chunk[65536];
    ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) {
      close(out_);
      out_ = -1;
      // Output that ends without a line feed still counts as a last line; the next call then
      // returns false because out_ is -1.
      if (!buffer_.empty()) {
        firstLine_ = false;
        line = buffer_;
        buffer_.clear();
        return true;
      }
      return false;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

// One deadline covers all the lines, each ReadLine getting only the time left. On failure the
// lines already read are dropped, so an empty result always means no match.
std::vector<std::string> EngineProcess::ReadUntil(const std::string &prefix, int timeoutMs) {
  std::vector<std::string> lines;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string line;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0 || !ReadLine(line, static_cast<int>(left))) return {};
    lines.push_back(line);
    if (line.compare(0, prefix.size(), prefix) == 0) return lines;
  }
}

std::vector<std::string> EngineProcess::Sync(int timeoutMs) {
  Send("isready");
  auto lines = ReadUntil("readyok", timeoutMs);
  if (!lines.empty()) lines.pop_back();
  return lines;
}

int EngineProcess::Wait(int timeoutMs) {
  // A reaped pid cannot be waited for again, so later calls answer from status_.
  if (status_ != -2) return status_;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int st = 0;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
      return status_;
    }
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool EngineProcess::Running() {
  if (status_ != -2) return false;
  int st = 0;
  pid_t r = waitpid(pid_, &st, WNOHANG);
  if (r == pid_) {
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return false;
  }
  return true;
}

std::string MakeTempDir(const std::string &tag) {
  const char *base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/orbenil-" + tag + "-XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  return std::string(buf.data());
}

std::string LoneEngineCopy(const std::string &tag) {
  std::string dir = MakeTempDir(tag);
  std::string copy = dir + "/orbenil";
  std::ifstream in(ORBENIL_BINARY, std::ios::binary);
  std::ofstream out(copy, std::ios::binary);
  out << in.rdbuf();
  // Closing first lets a failed flush show in the test below, and a file still open for writing
  // could not be executed.
  out.close();
  if (!in || !out || chmod(copy.c_str(), 0755) != 0) throw std::runtime_error("cannot copy the engine");
  return copy;
}

std::string RutaReal(const std::string &ruta) {
  char *real = realpath(ruta.c_str(), nullptr);
  if (!real) return ruta;
  std::string r = real;
  free(real);
  return r;
}

std::set<std::string> RootMoves(EngineProcess &engine) {
  engine.Send("perftdiv 1");
  std::set<std::string> moves;
  for (const auto &l : engine.ReadUntil("Castles:")) {
    size_t colon = l.find(": ");
    // "e2e4: 1" has its colon at 4 and "e7e8q: 1" at 5; "Nodes: 20" also fits that limit, hence
    // the exclusion by name.
    if (colon != std::string::npos && colon <= 5 && l.rfind("Nodes", 0) != 0 && l.rfind("Nps", 0) != 0)
      moves.insert(l.substr(0, colon));
  }
  return moves;
}
