// The standard-input buffer: whole lines of any length, line endings, and the search-time
// polling that must see lines already read into the buffer. Each case runs in a forked
// child whose descriptor 0 is a pipe, so the buffer starts empty every time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "shell/control.h"
#include "shell/shell.h"

// Runs body in a child reading the chunks on fd 0, written one by one with a pause between
// (fd 0 closed after the last when closeInput); returns what the child printed on stdout.
static std::string RunWithChunks(const std::vector<std::string> &chunks, bool closeInput,
                                 const std::function<void()> &body) {
  std::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]); close(in[1]); close(out[0]); close(out[1]);
    body();
    std::fflush(stdout);
    _exit(0);
  }
  close(in[0]);
  close(out[1]);
  for (size_t k = 0; k < chunks.size(); k++) {
    if (k > 0) usleep(20000);
    const std::string &input = chunks[k];
    size_t done = 0;
    while (done < input.size()) {
      ssize_t n = write(in[1], input.data() + done, input.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
  }
  if (closeInput) close(in[1]);
  std::string result;
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) result.append(buf, static_cast<size_t>(n));
  close(out[0]);
  if (!closeInput) close(in[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child failed";
  return result;
}

static std::string RunWithInput(const std::string &input, bool closeInput,
                                const std::function<void()> &body) {
  return RunWithChunks({input}, closeInput, body);
}

// Prints every line LeerComandos returns as [line], then END and the quit flag.
static void EchoLines() {
  std::string line;
  while (LeerComandos(line)) std::printf("[%s]", line.c_str());
  std::printf("END%d", Salir.load());
}

TEST(LeerComandos, LineEndingsAndEndOfInput) {
  struct Case { const char *input; const char *lines; };
  const Case cases[] = {
      {"uci\nisready\n", "[uci][isready]END1"},
      {"uci\r\nisready\r\n", "[uci][isready]END1"},
      {"uci\risready\r", "[uci][isready]END1"},
      {"a\r\n\r\nb", "[a][][b]END1"},     // empty line kept; last line without ending
      {"", "END1"},
      {"\n\n", "[][]END1"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(RunWithInput(c.input, true, EchoLines), c.lines) << c.input;
  }
}

TEST(LeerComandos, EndingsSplitAcrossReads) {
  // A "\r" at the end of one read and its "\n" at the start of the next end one line.
  EXPECT_EQ(RunWithChunks({"uci\r", "\nisready\r", "\n\nstop"}, true, EchoLines),
            "[uci][isready][][stop]END1");
  EXPECT_EQ(RunWithChunks({"posi", "tion startpos\n"}, true, EchoLines), "[position startpos]END1");
}

TEST(LeerComandos, LineLongerThanAnyBufferArrivesWhole) {
  std::string longLine = "position startpos moves";
  while (longLine.size() < 100000) longLine += " g1f3 g8f6 f3g1 f6g8";
  longLine += " e2e4";
  std::string out = RunWithInput(longLine + "\nisready\n", true, [] {
    std::string line;
    while (LeerComandos(line)) std::printf("%zu:%s|", line.size(), line.substr(line.size() - 4).c_str());
  });
  EXPECT_EQ(out, std::to_string(longLine.size()) + ":e2e4|7:eady|");
}

TEST(LeerComandos, BlanksAndTabsAroundAndBetweenWordsBecomeSingleSpaces) {
  EXPECT_EQ(RunWithInput("  stop \n\tisready\t\nsetoption  name\tHash \t value 32  \n \t \nx\n",
                         true, EchoLines),
            "[stop][isready][setoption name Hash value 32][][x]END1");
}

TEST(EntradaStdIn, SeesLinesAlreadyInTheBuffer) {
  // Both commands come in one write: after the loop has taken "go infinite" the pipe is
  // empty, but "stop" waits in the buffer and must be reported and acted on.
  std::string out = RunWithInput("go infinite\nstop\n", false, [] {
    std::string line;
    LeerComandos(line);
    TipoJuego.Detener = 0;
    std::printf("%s|%d|", line.c_str(), EntradaStdIn());
    LeerEntradaBusqueda();
    std::printf("%d|%d", TipoJuego.Detener, EntradaStdIn());
  });
  EXPECT_EQ(out, "go infinite|1|1|0");
}

// Runs LeerEntradaBusqueda until the search is stopped, then prints the flags and every
// line the loop is handed afterwards, up to the end.
static void SearchThenLoop() {
  TipoJuego.Detener = 0;
  Salir = 0;
  while (!TipoJuego.Detener) LeerEntradaBusqueda();
  std::printf("detener=%d salir=%d|", TipoJuego.Detener, Salir.load());
  std::string line;
  while (LeerComandos(line)) std::printf("%s|", line.c_str());
  std::printf("END%d", Salir.load());
}

TEST(LeerEntradaBusqueda, EachLineInItsPlaceInTheInputOrder) {
  struct Case { const char *input; const char *output; };
  const Case cases[] = {
      // isready with nothing before it is answered at once; a position waits; stop acts.
      {"isready\nposition startpos moves e2e4\nstop\ngo depth 1\n",
       "readyok\ndetener=1 salir=0|position startpos moves e2e4|go depth 1|END1"},
      // isready behind a waiting line waits with it; blank forms of stop are stop.
      {"ucinewgame\nisready\n stop\t\n", "detener=1 salir=0|ucinewgame|isready|END1"},
      {"stop x\nisready\n", "detener=1 salir=0|isready|END1"},
      {"stop \n", "detener=1 salir=0|END1"},
      // "stopped" is not stop: it waits like any other line, until end of input.
      {"stopped\n", "detener=1 salir=0|stopped|END1"},
      // A stop after a queued go is that go's: it waits with it, and so does the isready.
      {"go depth 1\nstop\nisready\nponderhit\nstop\n",
       "detener=1 salir=0|go depth 1|stop|isready|ponderhit|stop|END1"},
      // Lines after a stop stay unread until the search has ended.
      {"stop\nisready\nquit\n", "detener=1 salir=0|isready|quit|END1"},
      // quit stops the search; the lines before it run, the ones after it never.
      {"perft 1\nquit\nperft 2\n", "detener=1 salir=0|perft 1|END1"},
      {"quit now\n", "detener=1 salir=0|END1"},
      // End of input counts as quit.
      {"position startpos\n", "detener=1 salir=0|position startpos|END1"},
      {"", "detener=1 salir=0|END1"},
      // Empty lines are dropped; stop\r\n is stop.
      {"\n\nstop\r\n", "detener=1 salir=0|END1"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(RunWithInput(c.input, true, SearchThenLoop), c.output) << c.input;
  }
}

TEST(LeerEntradaBusqueda, AQueuedSearchSeesTheLinesThatFollowedItsGo) {
  // The first search puts off its go and what follows; the second, started by that go,
  // takes the stop meant for it and leaves the rest queued; so does the third.
  std::string out = RunWithInput("go infinite\nstop\nisready\ngo infinite\nstop\n", false, [] {
    TipoJuego.Detener = 0;
    Salir = 0;
    while (LineasEnCola() < 5) LeerEntradaBusqueda();
    std::printf("1:%d|", TipoJuego.Detener);
    std::string line;
    LeerComandos(line);
    std::printf("%s|", line.c_str());
    while (!TipoJuego.Detener) LeerEntradaBusqueda();
    std::printf("2:%d cola=%d|", TipoJuego.Detener, LineasEnCola());
    LeerComandos(line);
    std::printf("%s|", line.c_str());
    LeerComandos(line);
    std::printf("%s|", line.c_str());
    TipoJuego.Detener = 0;
    while (!TipoJuego.Detener) LeerEntradaBusqueda();
    std::printf("3:%d cola=%d", TipoJuego.Detener, LineasEnCola());
  });
  EXPECT_EQ(out, "1:0|go infinite|2:1 cola=3|isready|go infinite|3:1 cola=0");
}

TEST(EsperarDetener, BlocksUntilStopAndAnswersReadyMeanwhile) {
  std::string out = RunWithInput("isready\nucinewgame\nstop\n", false, [] {
    TipoJuego.Detener = 0;
    Salir = 0;
    EsperarDetener();
    std::printf("detener=%d cola=%d", TipoJuego.Detener, LineasEnCola());
  });
  EXPECT_EQ(out, "readyok\ndetener=1 cola=1");
}

TEST(ComprobarTiempo, LooksAtInputOnlyEvery1024Nodes) {
  std::string out = RunWithInput("stop\n", false, [] {
    TipoJuego.ModoTiempo = 0;
    TipoJuego.Detener = 0;
    while (!EntradaStdIn()) usleep(1000);  // "stop" is waiting from here on
    for (uint64_t n : {1ull, 1000ull, 1023ull, 1025ull, 2047ull}) {
      TipoJuego.Nodos = n;
      ComprobarTiempo();
    }
    std::printf("%d|", TipoJuego.Detener);
    // While the bench runs, input waits even on the nodes that look at it.
    TipoJuego.Nodos = 2048;
    EntradaPausada = 1;
    ComprobarTiempo();
    std::printf("%d|", TipoJuego.Detener);
    EntradaPausada = 0;
    ComprobarTiempo();
    std::printf("%d", TipoJuego.Detener);
  });
  EXPECT_EQ(out, "0|0|1");
}

// The depth bound is tested where the clock is: an iteration at or past it (after a
// "ponderhit" lowered the bound) stops at the next check; below it, or in the first
// iteration, nothing stops.
TEST(ComprobarTiempo, StopsAnIterationPastTheDepthBound) {
  std::string out = RunWithInput("", false, [] {
    struct Case { int depth, bound; };
    for (Case c : {Case{12, 4}, Case{4, 4}, Case{3, 4}, Case{1, 1}, Case{7, 32}}) {
      TipoJuego = TipoControl{};
      LimpiarParada();
      TipoJuego.Profundidad = c.depth;
      TipoJuego.ProfundidadMaxima = c.bound;
      TipoJuego.Nodos = 4096;
      ComprobarTiempo();
      std::printf("%d", TipoJuego.Detener);
    }
  });
  EXPECT_EQ(out, "11000");
}
