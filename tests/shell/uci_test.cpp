// The engine driven as a child process: the command loop's rules, position set-up seen
// through perft counts and root-move lists, the illegal-move refusal of "go", and the
// lines that arrive while a search runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "search/search.h"
#include "support/engine_process.h"

// Lines printed in answer to the commands, up to the "readyok" of a following isready.
static std::vector<std::string> Answer(EngineProcess &engine, const std::vector<std::string> &commands) {
  for (const auto &c : commands) engine.Send(c);
  return engine.Sync();
}

// The perft total of the engine's current position.
static std::string Perft(EngineProcess &engine, int depth) {
  engine.Send("perft " + std::to_string(depth));
  std::string line;
  return engine.ReadLine(line) ? line : "(none)";
}

TEST(CommandLoop, PrefixRulesAndLineEndings) {
  EngineProcess engine;
  engine.Sync();  // start-up notes about missing libraries
  // ucinewgame is not uci; an empty line, and stop or ponderhit outside a search, say
  // nothing; commands are matched in their own letter case.
  EXPECT_EQ(Answer(engine, {"ucinewgame", "", "   ", "hello", "stop", "ponderhit", "Quit"}),
            (std::vector<std::string>{"info string Unknown command: hello", "info string Unknown command: Quit"}));
  engine.Write("isready\r\n");
  std::string line;
  ASSERT_TRUE(engine.ReadLine(line));
  EXPECT_EQ(line, "readyok");
  engine.Write("isready\r");
  ASSERT_TRUE(engine.ReadLine(line));
  EXPECT_EQ(line, "readyok");
  // Any line that starts with "uci" is the uci command.
  engine.Send("uciwhatever");
  ASSERT_TRUE(engine.ReadLine(line));
  EXPECT_EQ(line, "id name Orbenil 1.1 x86");
  EXPECT_FALSE(engine.ReadUntil("uciok").empty());
  // perft with no number or 0 counts depth 1; "perftdiv" is not "perft".
  EXPECT_EQ(Perft(engine, 0), "20");
  engine.Send("perft");
  ASSERT_TRUE(engine.ReadLine(line));
  EXPECT_EQ(line, "20");
  engine.Write("perft 3\r\n");
  ASSERT_TRUE(engine.ReadLine(line));
  EXPECT_EQ(line, "8902");
  engine.Send("perftdiv 2");
  ASSERT_TRUE(engine.ReadLine(line));
  EXPECT_EQ(line, "Divide");
  std::vector<std::string> rest = engine.ReadUntil("Castles:");
  EXPECT_NE(std::find(rest.begin(), rest.end(), "Nodes: 400"), rest.end());
  engine.Send("quit");
  EXPECT_EQ(engine.Wait(), 0);
}

TEST(CommandLoop, QuitAndEndOfInputExitZero) {
  {
    EngineProcess engine;
    engine.Write("isready\nquit\nisready\n");
    EXPECT_FALSE(engine.ReadUntil("readyok").empty());
    EXPECT_EQ(engine.Wait(), 0);
    std::string line;
    EXPECT_FALSE(engine.ReadLine(line, 500)) << "a line after quit was run: " << line;
  }
  {
    EngineProcess engine;
    engine.Write("quitting now\n");
    EXPECT_EQ(engine.Wait(), 0);
  }
  {
    EngineProcess engine;
    engine.Write("isready");  // last line without a line feed, then end of input
    engine.CloseInput();
    EXPECT_FALSE(engine.ReadUntil("readyok").empty());
    EXPECT_EQ(engine.Wait(), 0);
  }
}

TEST(CommandLoop, LineLongerThanTheBufferArrivesWhole) {
  EngineProcess engine;
  engine.Sync();
  // The move sits past byte 8191; were the line cut there, white would still be to move.
  engine.Send("position startpos moves" + std::string(9000, ' ') + "e2e4");
  std::set<std::string> moves = RootMoves(engine);
  EXPECT_TRUE(moves.count("e7e5"));
  EXPECT_FALSE(moves.count("e2e4"));
  // A game long enough to make the line thousands of characters: knights out and back.
  std::string game = "position startpos moves";
  for (int i = 0; i < 100; i++) game += " g1f3 g8f6 f3g1 f6g8";
  game += " e2e4";
  ASSERT_GT(game.size(), 2000u);
  engine.Send(game);
  moves = RootMoves(engine);
  EXPECT_TRUE(moves.count("e7e5"));
  EXPECT_EQ(moves.size(), 20u);
}

struct PositionCase {
  std::vector<std::string> commands;
  std::vector<std::string> output;  // what the commands print
  int depth;                        // 0: the position is not counted
  std::string perft;                // perft total of the position they leave
};

class PositionCommand : public testing::TestWithParam<PositionCase> {};

TEST_P(PositionCommand, LeavesThePositionAndPrints) {
  const PositionCase &c = GetParam();
  EngineProcess engine;
  engine.Sync();  // start-up notes about missing libraries
  EXPECT_EQ(Answer(engine, c.commands), c.output);
  if (c.depth > 0) {
    EXPECT_EQ(Perft(engine, c.depth), c.perft);
  }
}

// Counts from the published perft tables of the start position and of Kiwipete; the
// others are counted by hand (29 white replies to 1.e4 e5; a king and a pawn).
static const char kKiwipete[] = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

INSTANTIATE_TEST_SUITE_P(
    Positions, PositionCommand,
    testing::Values(
        PositionCase{{"position startpos"}, {}, 3, "8902"},
        PositionCase{{"position startpos moves e2e4 e7e5"}, {}, 1, "29"},
        PositionCase{{"position startpos moves e2e4"}, {}, 3, "13160"},
        // The second word stands where "moves" would: no moves are played.
        PositionCase{{"position startpos e2e4 e7e5"}, {}, 2, "400"},
        PositionCase{{"position banana moves e2e4"}, {}, 3, "13160"},
        PositionCase{{std::string("position fen ") + kKiwipete}, {}, 2, "2039"},
        PositionCase{{std::string("position fen ") + kKiwipete + " moves"}, {}, 1, "48"},
        // A rejected FEN gives the start position and drops the moves.
        PositionCase{{"position fen rnbqkbnr/pppXpppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4"},
                     {"FEN format incorrect."}, 2, "400"},
        PositionCase{{"position fen 4k3/8/8/8/8/8/8/4K3 moves e1e2"}, {"FEN format incorrect."}, 2, "400"},
        PositionCase{{"position fen"}, {"FEN format incorrect."}, 1, "20"},
        // The list is played only as far as its moves are legal: at the first text that
        // names no move, or a move that leaves its king in check, the rest is dropped.
        PositionCase{{"position startpos moves e3e4 e2e4"}, {"Illegal move: e3e4"}, 3, "8902"},
        PositionCase{{"position startpos moves E2E4"}, {"Illegal move: E2E4"}, 2, "400"},
        PositionCase{{"position startpos moves e2e4 e2e4 e7e5"}, {"Illegal move: e2e4"}, 1, "20"},
        // After 3.Bb5+ black is in check: a7a6 is refused and g1f3 never played.
        PositionCase{{"position startpos moves e2e4 d7d5 f1b5 a7a6 g1f3"}, {"Illegal move: a7a6"}, 1, "5"},
        // The promotion letter is read in either case. The new queen takes b5 from the
        // black king (4 replies), a knight takes none (5).
        PositionCase{{"position fen 8/4P3/k7/8/8/8/8/4K3 w - - 0 1 moves e7e8Q"}, {}, 1, "4"},
        PositionCase{{"position fen 8/4P3/k7/8/8/8/8/4K3 w - - 0 1 moves e7e8q"}, {}, 1, "4"},
        PositionCase{{"position fen 8/4P3/k7/8/8/8/8/4K3 w - - 0 1 moves e7e8N"}, {}, 1, "5"},
        PositionCase{{"position fen 8/4P3/k7/8/8/8/8/4K3 w - - 0 1 moves e7e8qq"}, {"Illegal move: e7e8qq"}, 1, "9"},
        // "O-O" is no move text in standard chess.
        PositionCase{{std::string("position fen ") + kKiwipete + " moves O-O"}, {"Illegal move: O-O"}, 1, "48"},
        // The bishop on e2 is pinned: the move is refused and taken back, first or last.
        PositionCase{{"position fen 4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1 moves e2d3"},
                     {"Illegal move: e2d3"}, 1, "4"},
        PositionCase{{"position fen 4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1 moves e2d3 e8d8"},
                     {"Illegal move: e2d3"}, 1, "4"},
        // The side not to move is in check: taking its king is refused, and said once.
        PositionCase{{"position fen 4k3/8/8/8/8/8/4r3/4K3 b - - 0 1 moves e2e1 e8d8"},
                     {"Illegal move: e2e1"}, 0, ""}));

TEST(PositionCommand, Chess960CastlingWords) {
  // Rooks on b and g files, king on e: O-O puts the king on g1 and the rook on f1.
  const std::string fen = "position fen 1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1";
  EngineProcess engine;
  engine.Sync();
  Answer(engine, {"setoption name UCI_Chess960 value true"});
  struct Case { std::string moves; std::string same; };
  const Case cases[] = {{"O-O", "e1g1"}, {"O-O-O", "e1b1"}, {"e2e3 O-O", "e2e3 e8g8"},
                        {"e2e3 O-O-O", "e2e3 e8b8"}};
  for (const auto &c : cases) {
    engine.Send(fen + " moves " + c.moves);
    std::string castled = Perft(engine, 3);
    engine.Send(fen + " moves " + c.same);
    EXPECT_EQ(Perft(engine, 3), castled) << c.moves;
    engine.Send(fen);
    EXPECT_NE(Perft(engine, 3), castled) << c.moves << " was not played";
  }
  // The castling sign option changes how moves are written, not which words are read.
  Answer(engine, {"setoption name UCI_Chess960CastlingSign value O-O/O-O-O"});
  engine.Send(fen + " moves O-O");
  std::set<std::string> black = RootMoves(engine);
  EXPECT_TRUE(black.count("e8g8")) << "black to move with its own short castling";
  EXPECT_FALSE(black.count("e1g1"));
}

TEST(GoCommand, IllegalLastMoveIsAnsweredWithTheNullMoveUntilTheNextPosition) {
  EngineProcess engine;
  engine.Sync();
  const std::string pinned = "position fen 4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1 moves e2d3";
  for (const std::string &reset : {std::string("position startpos"), std::string("ucinewgame"),
                                   std::string("position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1")}) {
    EXPECT_EQ(Answer(engine, {pinned}), std::vector<std::string>{"Illegal move: e2d3"});
    for (const char *go : {"go depth 3", "go infinite", "go", "go wtime 1000 btime 1000"}) {
      engine.Send(go);
      std::string line;
      ASSERT_TRUE(engine.ReadLine(line, 3000)) << go;
      EXPECT_EQ(line, "bestmove 0000") << go;
    }
    // After a fresh position the same go is searched again.
    std::vector<std::string> lines = Answer(engine, {reset});
    EXPECT_TRUE(lines.empty());
    engine.Send("go depth 1");
    std::vector<std::string> search = engine.ReadUntil("bestmove", 5000);
    if (!search.empty()) {
      EXPECT_NE(search.back(), "bestmove 0000") << reset;
    }
    std::vector<std::string> synced = engine.Sync();
    for (const auto &l : synced) EXPECT_NE(l, "bestmove 0000") << reset;
  }
}

// After a bad move list, "go" answers the null move, never a move of the side that the
// skipped moves would have left to move; a promotion letter in upper case is a move.
TEST(GoCommand, BadMoveListsAreReportedAndAnsweredWithTheNullMove) {
  struct Case { std::string moves; std::string report; };
  const Case cases[] = {
      {"e2e5", "Illegal move: e2e5"},
      {"e2e4 e2e4 e7e5", "Illegal move: e2e4"},
      {"e2e4 d7d5 f1b5 a7a6 g1f3", "Illegal move: a7a6"},
      {"e2e4 e7e5 g1f3 b8c6 xyz", "Illegal move: xyz"},
  };
  EngineProcess engine;
  engine.Sync();
  for (const Case &c : cases) {
    engine.Write("position startpos moves " + c.moves + "\ngo depth 2\n");
    std::vector<std::string> lines = engine.ReadUntil("bestmove");
    ASSERT_FALSE(lines.empty()) << c.moves;
    EXPECT_EQ(lines, (std::vector<std::string>{c.report, "bestmove 0000"})) << c.moves;
  }
  // e7e8Q is e7e8q: black is to move and answers with its king.
  engine.Write("position fen 8/4P3/k7/8/8/8/8/4K3 w - - 0 1 moves e7e8Q\ngo depth 2\n");
  std::vector<std::string> lines = engine.ReadUntil("bestmove");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().substr(0, 11), "bestmove a6") << lines.back();
}

class DuringSearch : public testing::Test {
 protected:
  // Lines until a bestmove, failing when none comes within the bound.
  static std::vector<std::string> UntilBestmove(EngineProcess &engine, int ms = 10000) {
    std::vector<std::string> lines = engine.ReadUntil("bestmove", ms);
    EXPECT_FALSE(lines.empty()) << "no bestmove";
    return lines;
  }
};

TEST_F(DuringSearch, IsreadyIsAnsweredAtOnceAndStopGivesOneBestmove) {
  EngineProcess engine;
  engine.Send("go infinite");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  engine.Send("isready");
  std::vector<std::string> lines = engine.ReadUntil("readyok", 5000);
  ASSERT_FALSE(lines.empty()) << "no readyok during the search";
  for (const auto &l : lines) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
  engine.Send("stop");
  std::vector<std::string> best = UntilBestmove(engine);
  ASSERT_FALSE(best.empty());
  // Nothing more: the next isready finds no second bestmove.
  for (const auto &l : engine.Sync()) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
}

TEST_F(DuringSearch, StopInTheSameWriteAsGo) {
  EngineProcess engine;
  auto start = std::chrono::steady_clock::now();
  engine.Write("go infinite\nstop\n");
  ASSERT_FALSE(UntilBestmove(engine, 10000).empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

TEST_F(DuringSearch, LinesDuringASearchRunInOrderAfterIt) {
  EngineProcess engine;
  engine.Send("go infinite");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  engine.Write("position startpos moves e2e4\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  engine.Write("stop\ngo depth 1\n");
  std::vector<std::string> first = UntilBestmove(engine);
  std::vector<std::string> second = UntilBestmove(engine);
  ASSERT_FALSE(second.empty());
  // The second search ran on the queued position: black moves from rank 7 or 8.
  const std::string &best = second.back();
  ASSERT_GE(best.size(), 13u) << best;
  EXPECT_TRUE(best[10] == '7' || best[10] == '8') << best;
}

TEST_F(DuringSearch, QuitRunsTheLinesBeforeItThenEndsTheProgram) {
  EngineProcess engine;
  engine.Send("go infinite");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The queued search is stopped at once too, and still answers, for the side to move.
  engine.Write("position startpos moves e2e4\ngo infinite\nquit\ngo depth 1\n");
  UntilBestmove(engine);
  std::vector<std::string> second = UntilBestmove(engine);
  ASSERT_FALSE(second.empty());
  EXPECT_TRUE(second.back()[10] == '7' || second.back()[10] == '8') << second.back();
  EXPECT_EQ(engine.Wait(10000), 0);
  std::string line;
  while (engine.ReadLine(line, 200)) EXPECT_NE(line.rfind("bestmove", 0), 0u) << "search after quit";
}

TEST_F(DuringSearch, EndOfInputActsAsStopThenQuit) {
  EngineProcess engine;
  engine.Send("go infinite");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  engine.CloseInput();
  UntilBestmove(engine);
  EXPECT_EQ(engine.Wait(10000), 0);
}

TEST_F(DuringSearch, NodeLimitAloneSearchesAndAnswers) {
  EngineProcess engine;
  engine.Send("go nodes 5000");
  std::vector<std::string> lines = UntilBestmove(engine, 20000);
  ASSERT_GE(lines.size(), 2u);
  // The last info line before bestmove shows the node count: near the limit, past the
  // first iteration, and cut at the next 1024-node check.
  const std::string &info = lines[lines.size() - 2];
  size_t at = info.find(" nodes ");
  ASSERT_NE(at, std::string::npos) << info;
  EXPECT_LT(std::stoull(info.substr(at + 7)), 5000u + 1024u + 1u) << info;
}

TEST_F(DuringSearch, SearchmovesRestrictsTheRoot) {
  EngineProcess engine;
  engine.Send("go depth 4 searchmoves a2a3 h2h3");
  std::vector<std::string> lines = UntilBestmove(engine);
  ASSERT_FALSE(lines.empty());
  std::string best = lines.back().substr(9, 4);
  EXPECT_TRUE(best == "a2a3" || best == "h2h3") << lines.back();
  // The list belongs to that go only.
  engine.Send("go depth 4");
  lines = UntilBestmove(engine);
  ASSERT_FALSE(lines.empty());
  best = lines.back().substr(9, 4);
  EXPECT_TRUE(best != "a2a3" && best != "h2h3") << lines.back();
}

// A word of a searchmoves list that names no move of the position is said and left out,
// and the list goes on up to the next go word; with no move left, every move is searched.
TEST_F(DuringSearch, SearchmovesWordsThatAreNoMoveAreSaidAndLeftOut) {
  struct Case {
    std::string go;
    std::vector<std::string> said;
    std::set<std::string> allowed;  // empty: any legal move
  };
  const Case cases[] = {
      {"go depth 3 searchmoves e2e4 e2e5 d2d4", {"info string searchmoves: e2e5 is not a move here, left out"},
       {"e2e4", "d2d4"}},
      {"go searchmoves xyz h2h3 depth 2", {"info string searchmoves: xyz is not a move here, left out"}, {"h2h3"}},
      {"go depth 2 searchmoves e7e5 e2e4e", {"info string searchmoves: e7e5 is not a move here, left out",
                                             "info string searchmoves: e2e4e is not a move here, left out"},
       {}},
  };
  EngineProcess engine;
  engine.Sync();
  const std::set<std::string> legal = RootMoves(engine);
  for (const Case &c : cases) {
    engine.Send(c.go);
    std::vector<std::string> lines = UntilBestmove(engine);
    ASSERT_FALSE(lines.empty()) << c.go;
    std::vector<std::string> said;
    for (const std::string &l : lines)
      if (l.rfind("info string ", 0) == 0) said.push_back(l);
    EXPECT_EQ(said, c.said) << c.go;
    const std::string best = lines.back().substr(9, 4);
    EXPECT_TRUE(c.allowed.empty() ? legal.count(best) > 0 : c.allowed.count(best) > 0) << c.go << ": " << lines.back();
  }
}

// The bestmove, readyok and perft lines among everything the engine printed until it
// exited (not the info lines, nor start-up notes about missing libraries).
static std::vector<std::string> AnswersUntilExit(EngineProcess &engine) {
  std::vector<std::string> answers;
  std::string line;
  while (engine.ReadLine(line, 20000)) {
    if (line.rfind("bestmove", 0) == 0 || line == "readyok" || std::isdigit(line[0]))
      answers.push_back(line);
  }
  return answers;
}

// Whole sessions sent in one write, as match managers and scripts send them: each line
// is carried out in its place in the input.
TEST_F(DuringSearch, SessionsInOneWriteRunInOrder) {
  struct Case {
    std::string input;
    std::vector<std::string> answers;  // bestmove lines written as "bestmove"
  };
  const std::string pair = "go infinite\nstop\n";
  const Case cases[] = {
      {"position startpos\n" + pair + pair + "quit\n", {"bestmove", "bestmove"}},
      {"position startpos\n" + pair + pair + pair + pair + "quit\n",
       {"bestmove", "bestmove", "bestmove", "bestmove"}},
      // A perft queued during a search runs after its bestmove, an isready after the perft.
      {"position startpos\ngo infinite\nperft 4\nisready\nstop\nquit\n",
       {"bestmove", "197281", "readyok"}},
      // quit and end of input stop the search at once, then the queued perft runs.
      {"position startpos\ngo infinite\nperft 4\nquit\n", {"bestmove", "197281"}},
      {"position startpos\ngo infinite\nperft 4\n", {"bestmove", "197281"}},
      // Every blank form of stop is stop.
      {"go infinite\nstop \nisready\nquit\n", {"bestmove", "readyok"}},
      {"go infinite\n stop\nisready\nquit\n", {"bestmove", "readyok"}},
      {"go infinite\nstop\t\nisready\nquit\n", {"bestmove", "readyok"}},
      {"go infinite\nstop x\nisready\nquit\n", {"bestmove", "readyok"}},
      {"go infinite\n\t stop \t\nisready\nquit\n", {"bestmove", "readyok"}},
  };
  for (const Case &c : cases) {
    EngineProcess engine;
    engine.Write(c.input);
    if (c.input.find("quit") == std::string::npos) engine.CloseInput();
    std::vector<std::string> answers = AnswersUntilExit(engine);
    for (std::string &a : answers) {
      if (a.rfind("bestmove ", 0) == 0) a = "bestmove";
    }
    EXPECT_EQ(answers, c.answers) << c.input;
    EXPECT_EQ(engine.Wait(10000), 0) << c.input;
  }
}

TEST(CommandLoop, CommandsAreKnownByTheirFirstWordWhateverTheBlanks) {
  EngineProcess engine;
  engine.Sync();
  engine.Write("\t position  startpos\tmoves  e2e4 \n  perft\t1 \n");
  std::string line;
  ASSERT_TRUE(engine.ReadLine(line));
  EXPECT_EQ(line, "20");
  engine.Write("  isready\t\n");
  ASSERT_TRUE(engine.ReadLine(line));
  EXPECT_EQ(line, "readyok");
  engine.Write("setoption  name\tPreventTimeout value  77 \n uci \n");
  std::vector<std::string> lines = engine.ReadUntil("uciok");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "option name PreventTimeout type spin default 77 min 0 max 500"),
            lines.end());
  engine.Write(" quit \n");
  EXPECT_EQ(engine.Wait(), 0);
}

// The first line a user at a terminal sees names the program, before any note about a
// missing library.
TEST(CommandLoop, StartsWithOneIdentificationLine) {
  EngineProcess engine(MakeTempDir("ident"), {}, LoneEngineCopy("ident"));
  engine.Sync();
  EXPECT_EQ(engine.Identification(), "Orbenil 1.1 by the Orbenil developers");
  engine.Send("quit");
  EXPECT_EQ(engine.Wait(), 0);
}

// Every line the engine drops or cannot carry out is said on one info line that names it;
// the protocol's own commands with nothing to do, and lines it carries out, say nothing.
struct SaidCase {
  std::vector<std::string> commands;
  std::vector<std::string> said;
};

void PrintTo(const SaidCase &c, std::ostream *os) { *os << c.commands[0].substr(0, 60); }

class SaidOutLoud : public testing::TestWithParam<SaidCase> {};

TEST_P(SaidOutLoud, OneInfoLineForEachDroppedCommand) {
  EngineProcess engine;
  engine.Sync();
  EXPECT_EQ(Answer(engine, GetParam().commands), GetParam().said);
  // The engine goes on answering.
  EXPECT_EQ(Perft(engine, 1), "20");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SaidOutLoud,
    testing::Values(
        SaidCase{{"hello world"}, {"info string Unknown command: hello world"}},
        SaidCase{{"stop", "ponderhit", "debug on", "register later", ""}, {}},
        // Outside bytes are echoed printable and short.
        SaidCase{{"\x01\x1b[2J\x7f\xff"}, {"info string Unknown command: ??[2J??"}},
        SaidCase{{std::string(5000, 'x')}, {"info string Unknown command: " + std::string(60, 'x') + "..."}},
        SaidCase{{"setoption name Contempt value 10"}, {"info string No such option: Contempt"}},
        SaidCase{{"setoption name Clear Hashes"}, {"info string No such option: Clear Hashes"}},
        SaidCase{{"setoption name Hash"}, {"info string No value given for option Hash: it is left as it was"}},
        SaidCase{{"setoption Hash value 32"},
                 {"info string setoption needs a name: setoption name <option> value <value>"}},
        SaidCase{{"setoption name Hash value 64", "setoption name hash value 32", "setoption name Clear Hash",
                  "setoption name THREADS value 1"},
                 {}},
        SaidCase{{"setoption name Hash value 4096", "setoption name Hash value 1", "setoption name Hash value abc"},
                 {"info string Hash value 4096 is outside 2..2048: 16 is used",
                  "info string Hash value 1 is outside 2..2048: 2 is used",
                  "info string Hash value abc is outside 2..2048: 2 is used"}},
        SaidCase{{"setoption name PreventTimeout value 501", "setoption name PreventTimeout value -5",
                  "setoption name PreventTimeout value 120ms"},
                 {"info string PreventTimeout value 501 is outside 0..500: 50 is used",
                  "info string PreventTimeout value -5 is outside 0..500: 0 is used"}},
        SaidCase{{"setoption name OwnBookLimit value 11", "setoption name MultiPV value 0",
                  "setoption name MultiPV value 65", "setoption name Threads value 0"},
                 {"info string OwnBookLimit value 11 is outside 2..10: 8 is used",
                  "info string MultiPV value 0 is outside 1..64: 1 is used",
                  "info string MultiPV value 65 is outside 1..64: 64 is used",
                  "info string Threads value 0 is outside 1..128: 1 is used"}},
        SaidCase{{"setoption name EndGamesTableBasesLimit value 2", "setoption name EndGamesTableBasesLimit value 8",
                  "setoption name EndGamesTableBasesCache value 600", "setoption name EndGamesTableBasesCache value 1"},
                 {"info string EndGamesTableBasesLimit value 2 is outside 3..7: 3 is used",
                  "info string EndGamesTableBasesLimit value 8 is outside 3..7: 7 is used",
                  "info string EndGamesTableBasesCache value 600 is outside 4..512: 16 is used",
                  "info string EndGamesTableBasesCache value 1 is outside 4..512: 4 is used"}},
        // The kind's own maximum: Scorpio probes at most 6 men.
        SaidCase{{"setoption name EndGamesTableBasesPath value /tmp", "setoption name EndGamesTableBases value Scorpio",
                  "setoption name EndGamesTableBasesLimit value 7", "setoption name EndGamesTableBases value None"},
                 {"info string EndGamesTableBasesLimit value 7 is outside 3..6: 5 is used"}},
        // Values are read in their own letter case. (With the Syzygy library loaded, the
        // value Syzygy is taken: options_test.cpp.)
        SaidCase{{"setoption name UCI_Chess960 value TRUE", "setoption name Ponder value yes",
                  "setoption name UCI_Chess960CastlingSign value OO", "setoption name EndGamesTableBases value gaviota",
                  "setoption name Syzygy50MoveRule value True"},
                 {"info string UCI_Chess960 value TRUE is not true or false: false is kept",
                  "info string Ponder value yes is not true or false: false is kept",
                  "info string UCI_Chess960CastlingSign value OO is not UCI or O-O/O-O-O: UCI is kept",
                  "info string EndGamesTableBases value gaviota is not None, Gaviota or Scorpio: None is kept",
                  "info string Syzygy50MoveRule value True is not true or false: true is kept"}},
        SaidCase{{"setoption name SyzygyProbeDepth value 0", "setoption name SyzygyProbeLimit value 9"},
                 {"info string SyzygyProbeDepth value 0 is outside 1..100: 1 is used",
                  "info string SyzygyProbeLimit value 9 is outside 0..7: 7 is used"}},
        SaidCase{{"setoption name UCI_Elo value 1000", "setoption name UCI_Elo value 3000",
                  "setoption name UCI_Elo value 1800", "setoption name UCI_LimitStrength value on",
                  "setoption name UCI_ShowWDL value 1"},
                 {"info string UCI_Elo value 1000 is outside 1350.." + std::to_string(ELO_MAXIMO) + ": 1350 is used",
                  "info string UCI_Elo value 3000 is outside 1350.." + std::to_string(ELO_MAXIMO) + ": " +
                      std::to_string(ELO_MAXIMO) + " is used",
                  "info string UCI_LimitStrength value on is not true or false: false is kept",
                  "info string UCI_ShowWDL value 1 is not true or false: false is kept"}},
        SaidCase{{"setoption name EndGamesTableBasesPath value /" + std::string(300, 'd')},
                 {"info string EndGamesTableBasesPath value is longer than 254 characters: <empty> is kept"}}));

// "d" prints the board, its FEN and its key. The FENs are the published ones of the
// game 1.e4 c5 2.Nf3 (the FEN standard's own example); two move orders to one position
// give one key.
TEST(CommandLoop, DPrintsTheBoardTheFenAndTheKey) {
  EngineProcess engine;
  engine.Sync();
  struct Shown {
    std::vector<std::string> board;
    std::string fen, key;
  };
  auto show = [&](const std::string &position) {
    engine.Send(position);
    engine.Send("d");
    std::vector<std::string> lines = engine.Sync();
    Shown s;
    for (const std::string &l : lines) {
      if (l.rfind("Fen: ", 0) == 0) s.fen = l.substr(5);
      else if (l.rfind("Key: ", 0) == 0) s.key = l.substr(5);
      else s.board.push_back(l);
    }
    return s;
  };
  Shown start = show("position startpos");
  ASSERT_EQ(start.board.size(), 19u);
  EXPECT_EQ(start.board[1], " | r | n | b | q | k | b | n | r | 8");
  EXPECT_EQ(start.board[9], " |   |   |   |   |   |   |   |   | 4");
  EXPECT_EQ(start.board[15], " | R | N | B | Q | K | B | N | R | 1");
  EXPECT_EQ(start.board[17], "   a   b   c   d   e   f   g   h");
  EXPECT_EQ(start.fen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  ASSERT_EQ(start.key.size(), 8u);
  const char *const game[][2] = {
      {"e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
      {"e2e4 c7c5", "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2"},
      {"e2e4 c7c5 g1f3", "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"},
  };
  std::set<std::string> keys = {start.key};
  for (const auto &g : game) {
    Shown s = show(std::string("position startpos moves ") + g[0]);
    EXPECT_EQ(s.fen, g[1]) << g[0];
    keys.insert(s.key);
    // The FEN sets up the same position.
    EXPECT_EQ(show(std::string("position fen ") + g[1]).fen, g[1]);
  }
  EXPECT_EQ(keys.size(), 4u) << "four positions, four keys";
  // The full-move number counts on from the FEN's own, black's move closing each.
  EXPECT_EQ(show(std::string("position fen ") + game[0][1] + " moves c7c5").fen, game[1][1]);
  EXPECT_EQ(show("position fen 4k3/8/8/8/8/8/8/4K3 b - - 7 40 moves e8d8 e1d1").fen, "3k4/8/8/8/8/8/8/3K4 b - - 9 41");
  // Knights out and back: the start position again, with its key, two moves on.
  Shown back = show("position startpos moves g1f3 g8f6 f3g1 f6g8");
  EXPECT_EQ(back.key, start.key);
  EXPECT_EQ(back.fen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 4 3");
  Shown one = show("position startpos moves g1f3 g8f6 b1c3");
  Shown other = show("position startpos moves b1c3 g8f6 g1f3");
  EXPECT_EQ(one.fen, other.fen);
  EXPECT_EQ(one.key, other.key);
  EXPECT_NE(one.key, start.key);
  // Chess960 castling rights are written as the rook files the reader takes.
  engine.Send("setoption name UCI_Chess960 value true");
  Shown chess960 = show("position fen bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9");
  EXPECT_EQ(chess960.fen, "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9");
}
