// The one-thread search pinned line for line: the session of data/golden_session.uci, run
// through the real engine one command at a time, prints exactly data/golden_session.out
// (recorded by data/record_golden.sh) once the clock's fields are left out.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {

const std::string kData = std::string(ORBENIL_TEST_DIR) + "/shell/data/";

std::string ReadFile(const std::string &path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// True for a line that is the clock's alone: currmove comes after four seconds of search,
// the bench ends with its time and speed. The same rules as record_golden.sh.
bool ClockLine(const std::string &line) {
  return (line.rfind("info depth ", 0) == 0 && line.find(" currmove ") != std::string::npos) ||
         line.rfind("Total time (ms): ", 0) == 0 || line.rfind("Nodes/second: ", 0) == 0;
}

// The line without its " time N" and " nps N" fields.
std::string WithoutClockFields(const std::string &line) {
  std::string out = line;
  for (const std::string key : {" time ", " nps "}) {
    size_t at = out.find(key);
    if (at == std::string::npos) continue;
    size_t end = at + key.size();
    while (end < out.size() && std::isdigit(static_cast<unsigned char>(out[end]))) end++;
    if (end > at + key.size()) out.erase(at, end - at);
  }
  return out;
}

// Appends the lines up to the first that starts with prefix (readyok itself left out),
// without the clock's lines and fields; false when the prefix did not come.
bool Record(EngineProcess &engine, const std::string &prefix, std::string &out) {
  std::vector<std::string> lines = engine.ReadUntil(prefix, 300000);
  if (lines.empty()) return false;
  if (prefix == "readyok") lines.pop_back();
  for (const std::string &l : lines) {
    if (!ClockLine(l)) out += WithoutClockFields(l) + "\n";
  }
  return true;
}

// The session's transcript: each command after "> ", then what the engine printed for
// it, up to the readyok of an isready sent once the command has finished.
std::string Replay(EngineProcess &engine) {
  std::istringstream commands(ReadFile(kData + "golden_session.uci"));
  std::string out, command;
  while (std::getline(commands, command)) {
    out += "> " + command + "\n";
    engine.Send(command);
    bool done = true;
    if (command.rfind("go", 0) == 0) done = Record(engine, "bestmove", out);
    if (command == "bench") done = Record(engine, "Nodes/second:", out);
    if (done) {
      engine.Send("isready");
      done = Record(engine, "readyok", out);
    }
    if (!done) {
      ADD_FAILURE() << "no answer to: " << command;
      break;
    }
  }
  return out;
}

struct Prelude {
  const char *name;
  std::vector<std::string> commands;  // sent before the session
};

void PrintTo(const Prelude &p, std::ostream *os) { *os << p.name; }

class GoldenSession : public testing::TestWithParam<Prelude> {};

TEST_P(GoldenSession, PrintsTheRecordedLines) {
  const std::string golden = ReadFile(kData + "golden_session.out");
  ASSERT_FALSE(golden.empty()) << "missing " << kData << "golden_session.out";
  EngineProcess engine(ORBENIL_BINARY_DIR);
  engine.Sync();  // start-up notes about missing libraries
  for (const std::string &c : GetParam().commands) engine.Send(c);
  EXPECT_TRUE(engine.Sync().empty());
  EXPECT_EQ(Replay(engine), golden);
  engine.Send("quit");
  EXPECT_EQ(engine.Wait(), 0);
}

// No Threads option at all, Threads 1, and helper threads created and ended again
// before the first search.
INSTANTIATE_TEST_SUITE_P(
    Threads, GoldenSession,
    testing::Values(Prelude{"Default", {}},
                    Prelude{"One", {"setoption name Threads value 1"}},
                    Prelude{"ThreeThenOne", {"setoption name Threads value 3",
                                             "setoption name Threads value 1"}}),
    [](const testing::TestParamInfo<Prelude> &i) { return std::string(i.param.name); });

}  // namespace
