// What a GUI or a user can feed the engine and what must still hold: malformed FENs,
// command lines of any bytes, option values out of range, broken Book.db files. The engine
// runs as a child process; its bestmove is checked against this process's move generator.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "shell/control.h"
#include "shell/shell.h"
#include "support/engine_process.h"

namespace {

// Legal moves (coordinate text) after the arguments of a position command, set up here
// in-process with the engine's own set-up and move generator.
std::set<std::string> LegalMoves(const std::string &arguments, bool chess960) {
  TipoJuego.Ajedrez960 = chess960 ? 1 : 0;
  UciNewGame();
  std::vector<char> text(arguments.begin(), arguments.end());
  text.resize(text.size() + 256, '\0');
  Position_Fen_Startpos(text.data());
  std::set<std::string> moves;
  ListaMovimientos list;
  const int n = GenerarMovimientos(1, list);
  for (int i = 0; i < n; i++) {
    const int32_t m = list[i].Jugada;
    const int legal = HacerMovimiento(m, 1);
    DeshacerMovimiento();
    char buffer[8] = {0};
    if (legal) moves.insert(MovimientoCoordenadas(Origen(m), Destino(m), Coronacion(m), buffer));
  }
  TipoJuego.Ajedrez960 = 0;
  Salir = 0;
  return moves;
}

bool Contains(const std::vector<std::string> &lines, const std::string &line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Joined(const std::vector<std::string> &lines) {
  std::string all;
  for (const auto &l : lines) all += l + "\n";
  return all;
}

// The move of the last "bestmove" line ("" when there is none).
std::string BestMove(const std::vector<std::string> &lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->rfind("bestmove ", 0) == 0) return it->substr(9, it->find(' ', 9) - 9);
  return "";
}

// An engine whose start-up notes (missing libraries) are already read.
struct Engine : EngineProcess {
  explicit Engine(const std::string &dir = "") : EngineProcess(dir) { Sync(); }
};

struct FenCase {
  const char *name;
  const char *arguments;   // after "position "
  bool chess960;
  const char *line;        // a line the engine must print, or ""
  bool nullMove;           // the answer is "bestmove 0000"
  const char *perft1;      // the "perft 1" count, or "" when not checked
};

// Each letter adds its rights again: 230 of them once indexed the key's table past its end.
const std::string kRepeatedLettersText = "fen 4k3/8/8/8/8/8/8/4K3 w " + std::string(230, 'q') + " - 0 1";
const char *const kRepeatedLetters = kRepeatedLettersText.c_str();

class MalformedPosition : public ::testing::TestWithParam<FenCase> {};

TEST_P(MalformedPosition, KeepsAnsweringAndNeverPlaysAnIllegalMove) {
  const FenCase &c = GetParam();
  Engine engine;
  if (c.chess960) engine.Send("setoption name UCI_Chess960 value true");
  engine.Send(std::string("position ") + c.arguments);
  engine.Send("perft 1");
  engine.Send("go depth 3");
  const std::vector<std::string> lines = engine.ReadUntil("bestmove");
  ASSERT_FALSE(lines.empty()) << "no bestmove; engine running: " << engine.Running();
  if (*c.line) {
    EXPECT_TRUE(Contains(lines, c.line)) << Joined(lines);
  }
  if (*c.perft1) {
    EXPECT_TRUE(Contains(lines, c.perft1)) << "perft 1 should be " << c.perft1 << "\n" << Joined(lines);
  }
  const std::string move = BestMove(lines);
  if (c.nullMove) {
    EXPECT_EQ(move, "0000") << Joined(lines);
  } else {
    const std::set<std::string> legal = LegalMoves(c.arguments, c.chess960);
    EXPECT_TRUE(legal.count(move)) << move << " is not legal\n" << Joined(lines);
  }
  engine.Send("isready");
  EXPECT_FALSE(engine.ReadUntil("readyok").empty()) << "the engine stopped answering";
  engine.Send("quit");
  EXPECT_EQ(engine.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedPosition,
    ::testing::Values(
        FenCase{"NoKings", "fen 8/8/8/8/8/8/8/8 w - - 0 1", false, "", true, "0"},
        FenCase{"MoverWithoutKing", "fen 4k3/8/8/8/8/8/8/R7 w - - 0 1", false, "", false, "14"},
        FenCase{"OpponentWithoutKing", "fen 8/8/8/8/8/8/8/R3K3 w - - 0 1", false, "", false, ""},
        FenCase{"TwoWhiteKings", "fen k7/8/8/8/8/8/8/K6K w - - 0 1", false,
                "Illegal position: more than one king of a colour.", true, ""},
        FenCase{"SideNotToMoveInCheck", "fen 4k3/8/8/8/8/8/4r3/4K3 b - - 0 1", false,
                "Illegal position: the side not to move is in check.", true, ""},
        FenCase{"KingsTouching", "fen 7k/6K1/8/8/8/8/8/8 b - - 0 1", false,
                "Illegal position: the side not to move is in check.", true, ""},
        // a2a3 leaves the king on e2 in check from g4: refused, and g4e2 never reached.
        FenCase{"KingTakenInTheMoveList", "startpos moves e2e4 d7d5 e1e2 c8g4 a2a3 g4e2", false,
                "Illegal move: a2a3", true, ""},
        FenCase{"PawnsOnTheBackRanksWhite", "fen P3k3/8/8/8/8/8/8/4K2p w - - 0 1", false, "", false, "5"},
        FenCase{"PawnsOnTheBackRanksBlack", "fen P3k3/8/8/8/8/8/8/4K2p b - - 0 1", false, "", false, "5"},
        FenCase{"RightsWithoutRooks", "fen 4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", false, "", false, "5"},
        FenCase{"RightsWithoutRooks960", "fen 4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", true, "", false, "5"},
        FenCase{"RepeatedRightLetters", kRepeatedLetters, false, "", false, "5"},
        FenCase{"EnPassantSquareWithoutPawn", "fen 4k3/8/8/8/RP6/8/8/4K3 w - a3 0 1", false, "", false, "13"},
        FenCase{"EnPassantSquareOffTheBoard", "fen 4k3/8/8/8/8/8/8/4K3 w - z9 0 1", false, "", false, "5"},
        FenCase{"RankTooLong", "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1", false,
                "FEN format incorrect.", false, "20"},
        FenCase{"DigitNine", "fen 9/8/8/8/8/8/8/8 w - - 0 1", false, "FEN format incorrect.", false, "20"},
        FenCase{"NoFenAtAll", "fen", false, "FEN format incorrect.", false, "20"},
        // 263 pseudo-legal moves, more than a list holds: refused with the FEN.
        FenCase{"SeventeenMenOfAColour", "fen kpQQQQQQ/ppQ4Q/QQ5Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQQQQK w - - 0 1", false,
                "FEN format incorrect.", false, "20"},
        FenCase{"BoardEndsInASlash", "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq - 0 1", false,
                "FEN format incorrect.", false, "20"},
        FenCase{"NinthRank", "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1", false,
                "FEN format incorrect.", false, "20"},
        FenCase{"FiveCastlingLetters", "fen r3k2r/8/8/8/8/8/8/R3K2R w KKKKK - 0 1", false, "", false, "24"},
        // The right's rook stood on h2, not h1: no castling once a rook reaches h1.
        FenCase{"RightWithoutItsRook", "fen 4k3/8/8/8/8/8/7R/4K3 w K - 0 1 moves h2h1 e8d8", false, "", false, "14"},
        // X-FEN: K is the g1 rook, so f1g1 castles and black is to move (count by Stockfish).
        FenCase{"XFenCastling960", "fen bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w KQkq - 0 1 moves f1g1", true, "",
                false, "20"},
        FenCase{"HugeClocks", "fen 4k3/8/8/8/8/8/8/4K2R w K - -99999999999 99999999999", false, "", false, ""}),
    [](const ::testing::TestParamInfo<FenCase> &i) { return std::string(i.param.name); });

// Black has no king: every check test looks at the square its king field holds (a8), which
// the a1 rook attacks once the knight has moved off the line, and black has no move:
// mate in one, as the full check test after each move finds.
TEST(MalformedPosition, SideWithoutKingIsMatedAsTheFullCheckTestSays) {
  Engine engine;
  engine.Send("position fen 8/8/8/8/8/8/8/R3K1N1 w - - 0 1");
  engine.Send("go depth 3");
  const std::vector<std::string> lines = engine.ReadUntil("bestmove");
  ASSERT_GE(lines.size(), 2u) << Joined(lines);
  EXPECT_NE(lines[lines.size() - 2].find(" score mate 1 "), std::string::npos) << Joined(lines);
  engine.Send("quit");
  EXPECT_EQ(engine.Wait(), 0);
}

// Every write, however odd, leaves the engine answering the next isready.
TEST(CommandLines, AnyBytesAnyLengthKeepTheEngineAnswering) {
  Engine engine;
  const std::vector<std::string> writes = {
      std::string(100000, 'x') + "\n",
      "position" + std::string(20000, ' ') + "startpos\n",
      std::string("go\0depth 99\n", 12),
      std::string("isready\0junk\n", 13),
      "\x01\x02\x03\x1b[2J\x7f\xff\xfe\n",
      "\r\r\r\n\n\r\n",
      "uci\r",
      "setoption name Hash value 4\r\n",
      "go depth -7\n",
      "go wtime -5 btime abc winc 99999999999999999999 binc -1\n",
      "go movetime 99999999999999\nstop\n",
      "go infinite\nstop\n",
      "perft -5\nperftdiv abc\n",
      "position startpos moves " + std::string(3000, 'e') + "\n",
      "position fen " + std::string(5000, '8') + "\n",
  };
  for (const std::string &w : writes) {
    engine.Write(w);
    // A search that the write started ("go\0depth 99" searches to depth 32) is ended as a
    // GUI ends it; the isready behind it is answered once the lines before it have run.
    engine.Write("stop\nisready\n");
    EXPECT_FALSE(engine.ReadUntil("readyok", 30000).empty()) << "after writing " << w.substr(0, 40);
  }
  engine.Send("quit");
  EXPECT_EQ(engine.Wait(), 0);
}

struct OptionCase {
  const char *line;
  const char *shown;   // the option's line after "uci"
};

class GarbageOptionValue : public ::testing::TestWithParam<OptionCase> {};

TEST_P(GarbageOptionValue, IsMappedIntoRange) {
  Engine engine;
  engine.Send(GetParam().line);
  engine.Send("uci");
  const std::vector<std::string> lines = engine.ReadUntil("uciok");
  EXPECT_TRUE(Contains(lines, GetParam().shown)) << Joined(lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GarbageOptionValue,
    ::testing::Values(
        OptionCase{"setoption name Hash value abc", "option name Hash type spin default 2 min 2 max 2048"},
        OptionCase{"setoption name Hash value 99999999999999999999",
                   "option name Hash type spin default 16 min 2 max 2048"},
        OptionCase{"setoption name Hash value -99999999999999999999",
                   "option name Hash type spin default 2 min 2 max 2048"},
        OptionCase{"setoption name PreventTimeout value 12abc",
                   "option name PreventTimeout type spin default 12 min 0 max 500"},
        OptionCase{"setoption name PreventTimeout value \x01\x02",
                   "option name PreventTimeout type spin default 0 min 0 max 500"},
        OptionCase{"setoption name EndGamesTableBasesCache value 1e9",
                   "option name EndGamesTableBasesCache type spin default 4 min 4 max 512"},
        OptionCase{"setoption name EndGamesTableBasesLimit value 2147483648",
                   "option name EndGamesTableBasesLimit type spin default 7 min 3 max 7"},
        OptionCase{"setoption name UCI_Chess960 value TRUE", "option name UCI_Chess960 type check default false"},
        OptionCase{"setoption name EndGamesTableBases value Gaviota\xff",
                   "option name EndGamesTableBases type combo default None var None var Gaviota var Scorpio"}));

// A path value longer than the 256-byte field is not stored past it.
TEST(GarbageOptionValue, OverLongTablebasePath) {
  Engine engine;
  engine.Send("setoption name EndGamesTableBasesPath value " + std::string(1000, 'p'));
  engine.Send("setoption name EndGamesTableBases value Gaviota");
  engine.Send("uci");
  const std::vector<std::string> lines = engine.ReadUntil("uciok");
  ASSERT_FALSE(lines.empty());
  for (const auto &l : lines)
    if (l.rfind("option name EndGamesTableBasesPath", 0) == 0) {
      EXPECT_LT(l.size(), 60u + 256u) << l;
    }
  engine.Send("isready");
  EXPECT_FALSE(engine.ReadUntil("readyok").empty());
  engine.Send("quit");
  EXPECT_EQ(engine.Wait(), 0);
}

// SQLite reached through its run-time library, as the engine does.
bool WriteDatabase(const std::string &path, const std::vector<std::string> &sql) {
  static void *lib = dlopen("libsqlite3.so.0", RTLD_LAZY);
  if (!lib) return false;
  auto open = reinterpret_cast<int (*)(const char *, void **)>(dlsym(lib, "sqlite3_open"));
  auto exec = reinterpret_cast<int (*)(void *, const char *, void *, void *, char **)>(dlsym(lib, "sqlite3_exec"));
  auto close = reinterpret_cast<int (*)(void *)>(dlsym(lib, "sqlite3_close"));
  void *db = nullptr;
  if (!open || !exec || !close || open(path.c_str(), &db) != 0) return false;
  bool ok = true;
  for (const auto &s : sql) ok = ok && exec(db, s.c_str(), nullptr, nullptr, nullptr) == 0;
  close(db);
  return ok;
}

// Holds an exclusive lock on a database while it lives.
struct DatabaseLock {
  void *lib = dlopen("libsqlite3.so.0", RTLD_LAZY);
  void *db = nullptr;
  int (*exec)(void *, const char *, void *, void *, char **) = nullptr;
  explicit DatabaseLock(const std::string &path) {
    auto open = reinterpret_cast<int (*)(const char *, void **)>(dlsym(lib, "sqlite3_open"));
    exec = reinterpret_cast<decltype(exec)>(dlsym(lib, "sqlite3_exec"));
    if (open(path.c_str(), &db) != 0 || exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != 0) db = nullptr;
  }
  ~DatabaseLock() {
    if (!db) return;
    exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    reinterpret_cast<int (*)(void *)>(dlsym(lib, "sqlite3_close"))(db);
  }
};

struct BookCase {
  const char *name;
  std::vector<std::string> sql;   // empty: a file that is not a database
  bool locked;
  bool queryFails;                // go must say so with a clear line, then search
  const char *check;              // the verdict of the book check
};

class BrokenBook : public ::testing::TestWithParam<BookCase> {};

// With OwnBook on, a broken Book.db never stops the engine from playing a legal move,
// and the book check reports instead of failing silently or crashing.
TEST_P(BrokenBook, PlaysWithoutTheBook) {
  const BookCase &c = GetParam();
  const std::string dir = MakeTempDir("brokenbook");
  const std::string path = dir + "/Book.db";
  if (c.sql.empty()) {
    std::ofstream(path) << std::string(4096, 'z');
  } else {
    ASSERT_TRUE(WriteDatabase(path, c.sql));
  }
  Engine engine(dir);
  engine.Send("setoption name OwnBook value true");
  engine.Send("uci");
  const std::vector<std::string> options = engine.ReadUntil("uciok");
  ASSERT_TRUE(Contains(options, "option name OwnBookLimit type spin default 8 min 2 max 10"))
      << "SQLite did not load";
  DatabaseLock lock(c.locked ? path : std::string(":memory:"));
  if (c.locked) {
    ASSERT_NE(lock.db, nullptr);
  }
  const std::string position = "startpos moves e2e4";
  engine.Send("position " + position);
  engine.Send("go depth 2");
  const std::vector<std::string> lines = engine.ReadUntil("bestmove");
  ASSERT_FALSE(lines.empty()) << "no bestmove";
  EXPECT_TRUE(LegalMoves(position, false).count(BestMove(lines))) << Joined(lines);
  EXPECT_EQ(Contains(lines, "Opening book error."), c.queryFails) << Joined(lines);
  engine.Send("book");
  const std::vector<std::string> report = engine.Sync(30000);
  EXPECT_TRUE(engine.Running()) << Joined(report);
  // The report names what is wrong: no such book breaks no rule of the check silently.
  ASSERT_GE(report.size(), 2u) << Joined(report);
  EXPECT_EQ(report[0], "Analyzing opening book...");
  EXPECT_EQ(report[1], c.check) << Joined(report);
  engine.Send("quit");
  EXPECT_EQ(engine.Wait(), 0);
}

const std::string kCreate = "CREATE TABLE Book (Partida TEXT)";

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenBook,
    ::testing::Values(
        BookCase{"NotADatabase", {}, false, true, "Opening book error."},
        BookCase{"NoTables", {"CREATE TABLE Otra (x TEXT)"}, false, true, "Corrupted opening book."},
        BookCase{"WrongColumn", {"CREATE TABLE Book (Linea TEXT)", "INSERT INTO Book VALUES ('e2e4 e7e5')"}, false, true,
                 "Corrupted opening book."},
        BookCase{"NullLine", {kCreate, "INSERT INTO Book VALUES (NULL)", "INSERT INTO Book VALUES (NULL)"}, false, false,
                 "Opening book error."},
        BookCase{"OverLongLine", {kCreate, "INSERT INTO Book VALUES ('e2e4' || replace(hex(zeroblob(400)), '00', ' e7e5'))"}, false, false,
                 "Opening book error."},
        BookCase{"NonAsciiText", {kCreate, "INSERT INTO Book VALUES ('e2e4 é7é5 ü1ü3')",
                                  "INSERT INTO Book VALUES (CAST(X'6532653420FFFE00413F' AS TEXT))"}, false, false, "Opening book error."},
        BookCase{"NumberAndBlob", {kCreate, "INSERT INTO Book VALUES (12345)", "INSERT INTO Book VALUES (X'00')"}, false, false,
                 "Opening book error."},
        BookCase{"IllegalNextMove", {kCreate, "INSERT INTO Book VALUES ('e2e4 e8e1')"}, false, false,
                 "Opening book error."},
        BookCase{"Locked", {kCreate, "INSERT INTO Book VALUES ('e2e4 e7e5 g1f3')"}, true, true, "Opening book error."}),
    [](const ::testing::TestParamInfo<BookCase> &i) { return std::string(i.param.name); });

}  // namespace
