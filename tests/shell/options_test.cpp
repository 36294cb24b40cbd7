// The options: the option lines after start, the range mappings of every setoption
// handler as shown by the next "uci" of the real engine, and the fields that no option
// line shows (reload flags, book table), checked on the handlers themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "book/book.h"
#include "search/search.h"
#include "shell/control.h"
#include "shell/shell.h"
#include "support/engine_process.h"
#include "tablebases/tablebases.h"

// The option lines that "uci" prints.
static std::vector<std::string> OptionLines(EngineProcess &engine) {
  // The answer runs up to "uciok" and also holds the id lines and whatever was printed by earlier
  // commands, so the lines have to be filtered below.
  engine.Send("uci");
  std::vector<std::string> lines = engine.ReadUntil("uciok");
  std::vector<std::string> options;
  for (const auto &l : lines) {
    // rfind with start position 0 can match only at the beginning of the line, which makes it a
    // prefix test.
    if (l.rfind("option name ", 0) == 0) options.push_back(l);
  }
  return options;
}

// The option line of one option, or "" when it is not shown.
static std::string OptionLine(const std::vector<std::string> &lines, const std::string &name) {
  for (const auto &l : lines) {
    // The " type " after the name makes the match exact: without it "OwnBook" would also find
    // "OwnBookLimit", and "UCI_Chess960" would find "UCI_Chess960CastlingSign".
    if (l.rfind("option name " + name + " type ", 0) == 0) return l;
  }
  return "";
}

// Compares the whole answer to the first "uci" of a fresh engine, so a new, missing, reordered or
// reworded option line fails here. The parameterized cases further down look at one option line
// each and would not notice such a change.
TEST(UciCommand, IdentificationAndDefaultOptionsInOrder) {
  EngineProcess engine(MakeTempDir("uci"));
  engine.Send("uci");
  std::vector<std::string> lines = engine.ReadUntil("uciok");
  // A library missing at start is reported before anything is asked.
  auto id = std::find(lines.begin(), lines.end(), "id name Orbenil 1.1 x86");
  // This has to stop the test: with no id line the erase below would remove everything, and the
  // comparison would only show an empty list.
  ASSERT_NE(id, lines.end());
  lines.erase(lines.begin(), id);
  // The vectors are compared element by element, so order counts as well as text. Defaults and
  // limits are written out as numbers, and a change in the engine must be repeated here; only the
  // Elo maximum follows its constant.
  std::vector<std::string> expected = {
      "id name Orbenil 1.1 x86",
      "id author Velmorant",
      "option name Hash type spin default 16 min 2 max 2048",
      "option name OwnBook type check default false",
      "option name OwnBookLimit type spin default 8 min 2 max 10",
      "option name PreventTimeout type spin default 50 min 0 max 500",
      "option name Move Overhead type spin default 50 min 0 max 5000",
      "option name EndGamesTableBases type combo default None var None var Gaviota var Scorpio",
      "option name EndGamesTableBasesPath type string default <empty>",
      "option name EndGamesTableBasesLimit type spin default 5 min 3 max 7",
      "option name EndGamesTableBasesCache type spin default 16 min 4 max 512",
      "option name UCI_Chess960 type check default false",
      "option name UCI_Chess960CastlingSign type combo default UCI var UCI var O-O/O-O-O",
      "option name MultiPV type spin default 1 min 1 max 64",
      "option name Ponder type check default false",
      "option name Clear Hash type button",
      "option name Threads type spin default 1 min 1 max 128",
      "option name SyzygyPath type string default <empty>",
      "option name SyzygyProbeDepth type spin default 1 min 1 max 100",
      "option name Syzygy50MoveRule type check default true",
      "option name SyzygyProbeLimit type spin default 7 min 0 max 7",
      "option name UCI_LimitStrength type check default false",
      "option name UCI_Elo type spin default 1350 min 1350 max " + std::to_string(ELO_MAXIMO),
      "option name UCI_ShowWDL type check default false",
      "uciok",
  };
  // The two book options are shown only when the SQLite library was loaded, which it
  // always is here (tests/book has the engine built without it).
  EXPECT_EQ(lines, expected);
}

// One row of the mapping table. The commands are sent in order to a fresh engine, and then only
// the option called name is compared with line. Rows with two commands first move the option away
// from its default, to show whether the second command replaces, clears or keeps that value.
struct OptionCase {
  std::vector<std::string> commands;
  std::string name;
  std::string line;  // the option line after the commands
};

// The fixture has no state of its own; it only hands an OptionCase to the test body.
class OptionMapping : public testing::TestWithParam<OptionCase> {};

// Observes a handler from outside: the "default" field of an option line shows the current value,
// so sending "uci" after the setoption commands reads back what was stored. Spelling and type of
// name matter, since a name that is not found gives an empty text and fails the comparison.
TEST_P(OptionMapping, NextUciShowsTheMappedValue) {
  const OptionCase &c = GetParam();
  // Each case starts a process of its own, so all options begin at their defaults and the order of
  // the cases does not matter.
  EngineProcess engine(MakeTempDir("opt"));
  // Replies are not read here. Anything a command prints comes out ahead of the option lines, and
  // OptionLines filters it out.
  for (const auto &command : c.commands) engine.Send(command);
  std::vector<std::string> options = OptionLines(engine);
  // Without any option lines the lookup would compare an empty text; stopping here shows that the
  // answer itself is missing.
  ASSERT_FALSE(options.empty());
  EXPECT_EQ(OptionLine(options, c.name), c.line);
}

// The two sides of the length limit: 254 characters plus the added "/" make 255 and are accepted,
// while 255 plus "/" make 256 and are refused.
static const std::string kPath254(254, 'p');
static const std::string kPath255(255, 'q');

// Values below a minimum end at that minimum, but values above a maximum differ by option: Hash
// 4096 shows 16, PreventTimeout 501 shows 50 and EndGamesTableBasesCache 600 shows 16, while
// MultiPV 65 and Threads 129 stop at 64 and 128. Check options take only the exact words "true"
// and "false"; another word leaves the value alone, so "True" after "true" still shows true and
// "TRUE" on a fresh engine shows false. UCI_Elo given "x" ends at its minimum, 1350.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionMapping,
    testing::Values(
        OptionCase{{"setoption name Hash value 1"}, "Hash",
                   "option name Hash type spin default 2 min 2 max 2048"},
        OptionCase{{"setoption name Hash value 4096"}, "Hash",
                   "option name Hash type spin default 16 min 2 max 2048"},
        OptionCase{{"setoption name Hash value 64"}, "Hash",
                   "option name Hash type spin default 64 min 2 max 2048"},
        OptionCase{{"setoption name Hash value -9"}, "Hash",
                   "option name Hash type spin default 2 min 2 max 2048"},
        // Option names in any letter case, as the protocol says; values in their own.
        OptionCase{{"setoption name Hash value 64", "setoption name hash value 8"}, "Hash",
                   "option name Hash type spin default 8 min 2 max 2048"},
        OptionCase{{"setoption name MULTIPV value 3"}, "MultiPV",
                   "option name MultiPV type spin default 3 min 1 max 64"},
        OptionCase{{"setoption name uci_chess960 value true"}, "UCI_Chess960",
                   "option name UCI_Chess960 type check default true"},
        OptionCase{{"setoption name uci_chess960 value TRUE"}, "UCI_Chess960",
                   "option name UCI_Chess960 type check default false"},
        OptionCase{{"setoption name ownbooklimit value 4"}, "OwnBookLimit",
                   "option name OwnBookLimit type spin default 4 min 2 max 10"},
        OptionCase{{"setoption name endgamestablebasespath value /tb"}, "EndGamesTableBasesPath",
                   "option name EndGamesTableBasesPath type string default /tb/"},
        // An empty value is the empty text: the path is cleared.
        OptionCase{{"setoption name EndGamesTableBasesPath value /tb", "setoption name EndGamesTableBasesPath value "},
                   "EndGamesTableBasesPath", "option name EndGamesTableBasesPath type string default <empty>"},
        OptionCase{{"setoption name Hash value 99999999999"}, "Hash",
                   "option name Hash type spin default 16 min 2 max 2048"},
        OptionCase{{"setoption name PreventTimeout value -5"}, "PreventTimeout",
                   "option name PreventTimeout type spin default 0 min 0 max 500"},
        OptionCase{{"setoption name PreventTimeout value 501"}, "PreventTimeout",
                   "option name PreventTimeout type spin default 50 min 0 max 500"},
        OptionCase{{"setoption name PreventTimeout value  120ms"}, "PreventTimeout",
                   "option name PreventTimeout type spin default 120 min 0 max 500"},
        // One margin under two names: either sets both, each line within its own range.
        OptionCase{{"setoption name PreventTimeout value 120"}, "Move Overhead",
                   "option name Move Overhead type spin default 120 min 0 max 5000"},
        OptionCase{{"setoption name Move Overhead value 300"}, "PreventTimeout",
                   "option name PreventTimeout type spin default 300 min 0 max 500"},
        OptionCase{{"setoption name Move Overhead value 1200"}, "Move Overhead",
                   "option name Move Overhead type spin default 1200 min 0 max 5000"},
        OptionCase{{"setoption name Move Overhead value 1200"}, "PreventTimeout",
                   "option name PreventTimeout type spin default 500 min 0 max 500"},
        OptionCase{{"setoption name Move Overhead value 9000"}, "Move Overhead",
                   "option name Move Overhead type spin default 5000 min 0 max 5000"},
        OptionCase{{"setoption name Move Overhead value -3"}, "Move Overhead",
                   "option name Move Overhead type spin default 0 min 0 max 5000"},
        // With the Syzygy library loaded the kind can be chosen by name, though the combo
        // does not offer it (GUIs switch Syzygy on by SyzygyPath).
        OptionCase{{"setoption name EndGamesTableBases value Syzygy"}, "EndGamesTableBases",
                   "option name EndGamesTableBases type combo default Syzygy var None var Gaviota var Scorpio"},
        OptionCase{{"setoption name EndGamesTableBasesPath value C:\\tb\\gaviota"},
                   "EndGamesTableBasesPath",
                   "option name EndGamesTableBasesPath type string default C:/tb/gaviota/"},
        OptionCase{{"setoption name EndGamesTableBasesPath value /data/tb/"}, "EndGamesTableBasesPath",
                   "option name EndGamesTableBasesPath type string default /data/tb/"},
        OptionCase{{"setoption name EndGamesTableBasesPath value " + kPath254},
                   "EndGamesTableBasesPath",
                   "option name EndGamesTableBasesPath type string default " + kPath254 + "/"},
        // Too long for the path field with its final "/": refused, the old path stays.
        OptionCase{{"setoption name EndGamesTableBasesPath value /tb",
                    "setoption name EndGamesTableBasesPath value " + kPath255},
                   "EndGamesTableBasesPath",
                   "option name EndGamesTableBasesPath type string default /tb/"},
        OptionCase{{"setoption name EndGamesTableBasesLimit value 2"}, "EndGamesTableBasesLimit",
                   "option name EndGamesTableBasesLimit type spin default 3 min 3 max 7"},
        OptionCase{{"setoption name EndGamesTableBasesLimit value 6"}, "EndGamesTableBasesLimit",
                   "option name EndGamesTableBasesLimit type spin default 6 min 3 max 7"},
        // Every default stays within its min and max, whatever value was sent.
        OptionCase{{"setoption name EndGamesTableBasesLimit value 8"}, "EndGamesTableBasesLimit",
                   "option name EndGamesTableBasesLimit type spin default 7 min 3 max 7"},
        OptionCase{{"setoption name EndGamesTableBasesLimit value 99999999999"}, "EndGamesTableBasesLimit",
                   "option name EndGamesTableBasesLimit type spin default 7 min 3 max 7"},

        OptionCase{{"setoption name EndGamesTableBasesCache value 600"}, "EndGamesTableBasesCache",
                   "option name EndGamesTableBasesCache type spin default 16 min 4 max 512"},
        OptionCase{{"setoption name EndGamesTableBasesCache value 1"}, "EndGamesTableBasesCache",
                   "option name EndGamesTableBasesCache type spin default 4 min 4 max 512"},
        OptionCase{{"setoption name EndGamesTableBasesCache value 512"}, "EndGamesTableBasesCache",
                   "option name EndGamesTableBasesCache type spin default 512 min 4 max 512"},
        OptionCase{{"setoption name UCI_Chess960 value true"}, "UCI_Chess960",
                   "option name UCI_Chess960 type check default true"},
        OptionCase{{"setoption name UCI_Chess960 value true", "setoption name UCI_Chess960 value True"},
                   "UCI_Chess960", "option name UCI_Chess960 type check default true"},
        // Blanks around the words are no part of them: "true " is true.
        OptionCase{{"setoption name UCI_Chess960 value true "}, "UCI_Chess960",
                   "option name UCI_Chess960 type check default true"},
        OptionCase{{"setoption name UCI_Chess960 value tr ue"}, "UCI_Chess960",
                   "option name UCI_Chess960 type check default false"},
        OptionCase{{"setoption name UCI_Chess960CastlingSign value O-O/O-O-O"},
                   "UCI_Chess960CastlingSign",
                   "option name UCI_Chess960CastlingSign type combo default O-O/O-O-O var UCI var O-O/O-O-O"},
        OptionCase{{"setoption name UCI_Chess960CastlingSign value O-O/O-O-O",
                    "setoption name UCI_Chess960CastlingSign value UCI"},
                   "UCI_Chess960CastlingSign",
                   "option name UCI_Chess960CastlingSign type combo default UCI var UCI var O-O/O-O-O"},
        OptionCase{{"setoption name MultiPV value 7"}, "MultiPV",
                   "option name MultiPV type spin default 7 min 1 max 64"},
        OptionCase{{"setoption name MultiPV value 0"}, "MultiPV",
                   "option name MultiPV type spin default 1 min 1 max 64"},
        OptionCase{{"setoption name MultiPV value 65"}, "MultiPV",
                   "option name MultiPV type spin default 64 min 1 max 64"},
        OptionCase{{"setoption name Ponder value true"}, "Ponder",
                   "option name Ponder type check default true"},
        OptionCase{{"setoption name Ponder value true", "setoption name Ponder value yes"}, "Ponder",
                   "option name Ponder type check default true"},
        // The button takes no value and changes no option line.
        OptionCase{{"setoption name Hash value 64", "setoption name Clear Hash"}, "Hash",
                   "option name Hash type spin default 64 min 2 max 2048"},
        OptionCase{{"setoption name Clear Hash"}, "Clear Hash", "option name Clear Hash type button"},
        // More threads than cores is allowed; values outside 1..128 are held to the range.
        OptionCase{{"setoption name Threads value 4"}, "Threads",
                   "option name Threads type spin default 4 min 1 max 128"},
        OptionCase{{"setoption name Threads value 6", "setoption name Threads value 1"}, "Threads",
                   "option name Threads type spin default 1 min 1 max 128"},
        OptionCase{{"setoption name Threads value 0"}, "Threads",
                   "option name Threads type spin default 1 min 1 max 128"},
        OptionCase{{"setoption name Threads value 129"}, "Threads",
                   "option name Threads type spin default 128 min 1 max 128"},
        // The Syzygy spins hold values outside their range to the nearest end.
        OptionCase{{"setoption name SyzygyProbeDepth value 0"}, "SyzygyProbeDepth",
                   "option name SyzygyProbeDepth type spin default 1 min 1 max 100"},
        OptionCase{{"setoption name SyzygyProbeDepth value 101"}, "SyzygyProbeDepth",
                   "option name SyzygyProbeDepth type spin default 100 min 1 max 100"},
        OptionCase{{"setoption name SyzygyProbeDepth value 12"}, "SyzygyProbeDepth",
                   "option name SyzygyProbeDepth type spin default 12 min 1 max 100"},
        OptionCase{{"setoption name SyzygyProbeLimit value -1"}, "SyzygyProbeLimit",
                   "option name SyzygyProbeLimit type spin default 0 min 0 max 7"},
        OptionCase{{"setoption name SyzygyProbeLimit value 8"}, "SyzygyProbeLimit",
                   "option name SyzygyProbeLimit type spin default 7 min 0 max 7"},
        OptionCase{{"setoption name Syzygy50MoveRule value false"}, "Syzygy50MoveRule",
                   "option name Syzygy50MoveRule type check default false"},
        OptionCase{{"setoption name Syzygy50MoveRule value false", "setoption name Syzygy50MoveRule value no"},
                   "Syzygy50MoveRule", "option name Syzygy50MoveRule type check default false"},
        // The path is shown as it was set, also a long one; <empty> or no value clears it.
        OptionCase{{"setoption name SyzygyPath value /tb/a b:/tb/c"}, "SyzygyPath",
                   "option name SyzygyPath type string default /tb/a b:/tb/c"},
        OptionCase{{"setoption name SyzygyPath value /" + std::string(3000, 'x')}, "SyzygyPath",
                   "option name SyzygyPath type string default /" + std::string(3000, 'x')},
        OptionCase{{"setoption name SyzygyPath value /tb", "setoption name SyzygyPath value <empty>"},
                   "SyzygyPath", "option name SyzygyPath type string default <empty>"},
        OptionCase{{"setoption name SyzygyPath value /tb", "setoption name SyzygyPath value"},
                   "SyzygyPath", "option name SyzygyPath type string default <empty>"},
        OptionCase{{"setoption name UCI_LimitStrength value true"}, "UCI_LimitStrength",
                   "option name UCI_LimitStrength type check default true"},
        OptionCase{{"setoption name UCI_LimitStrength value true", "setoption name UCI_LimitStrength value 1"},
                   "UCI_LimitStrength", "option name UCI_LimitStrength type check default true"},
        OptionCase{{"setoption name UCI_ShowWDL value true", "setoption name UCI_ShowWDL value false"},
                   "UCI_ShowWDL", "option name UCI_ShowWDL type check default false"},
        // Ratings outside the calibrated range are held to it, as MultiPV and Threads are.
        OptionCase{{"setoption name UCI_Elo value 1800"}, "UCI_Elo",
                   "option name UCI_Elo type spin default 1800 min 1350 max " + std::to_string(ELO_MAXIMO)},
        OptionCase{{"setoption name UCI_Elo value 1000"}, "UCI_Elo",
                   "option name UCI_Elo type spin default 1350 min 1350 max " + std::to_string(ELO_MAXIMO)},
        OptionCase{{"setoption name UCI_Elo value 99999999999"}, "UCI_Elo",
                   "option name UCI_Elo type spin default " + std::to_string(ELO_MAXIMO) +
                       " min 1350 max " + std::to_string(ELO_MAXIMO)},
        OptionCase{{"setoption name UCI_Elo value 1900", "setoption name UCI_Elo value x"}, "UCI_Elo",
                   "option name UCI_Elo type spin default 1350 min 1350 max " + std::to_string(ELO_MAXIMO)}));

// Runs one setoption line through the handlers of this process.
static void Set(const std::string &line) {
  // The handler takes a writable char buffer, so the line is copied into a vector. The 64 zero
  // bytes added below terminate the text and leave spare room behind it.
  std::vector<char> text(line.begin(), line.end());
  text.resize(line.size() + 64, '\0');
  // A result of 1 means that the line was taken as a setoption line, not that its value was
  // accepted; callers check the fields themselves. A failed ASSERT leaves only this helper, and
  // the calling test goes on.
  ASSERT_EQ(EjecutarSetOption(text.data()), 1) << line;
}

// The upper bound depends on the kind. Kinds 0 and 1 allow 7, and for kind 0 both 8 and 40 end at
// 7. Kind 2 turns 7 into 5. Kind 3 keeps 6 but turns 7 into 5, so there a value that is too high
// does not stop at the highest one allowed. Values that are too low become 3, as 2 and -4 show.
TEST(SetOption, TablebaseLimitDependsOnTheKind) {
  struct Case { int kind; int value; int limit; };
  const Case cases[] = {{2, 7, 5}, {2, 5, 5}, {3, 7, 5}, {3, 6, 6}, {1, 7, 7},
                        {0, 7, 7}, {0, 8, 7}, {0, 40, 7}, {3, 2, 3}, {2, -4, 3}};
  for (const auto &c : cases) {
    // Written straight to the field, because the handler turns down a kind whose library is not
    // loaded, as the next test shows for Syzygy.
    TablaDeFinales.Tipo = c.kind;
    Set("setoption name EndGamesTableBasesLimit value " + std::to_string(c.value));
    EXPECT_EQ(TablaDeFinales.Limite, c.limit) << "kind " << c.kind << " value " << c.value;
  }
  // The handlers work on globals that outlive a test in the same process, so the kind is put back
  // to none.
  TablaDeFinales.Tipo = 0;
}

// The steps build on each other: every Set is compared with what the one before it stored, so they
// cannot be reordered. The cache and kind flags are written again by each call and can fall back
// to 0, whereas the path flag is only raised by a change and otherwise keeps its value.
TEST(SetOption, ReloadFlagsFollowChanges) {
  // Fixes the value that the first request is compared with, whatever was stored before.
  TablaDeFinales.Cache = 16;
  Set("setoption name EndGamesTableBasesCache value 600");
  EXPECT_EQ(TablaDeFinales.Cache, 16);
  EXPECT_EQ(TablaDeFinales.CacheCambiada, 1);  // 600 differs from 16, even though 16 is kept
  Set("setoption name EndGamesTableBasesCache value 16");
  // The request equals the stored 16, so the flag drops, although nothing has used the change it
  // announced before.
  EXPECT_EQ(TablaDeFinales.CacheCambiada, 0);
  // 2 is raised to the minimum 4, which differs from the stored 16.
  Set("setoption name EndGamesTableBasesCache value 2");
  EXPECT_EQ(TablaDeFinales.Cache, 4);
  EXPECT_EQ(TablaDeFinales.CacheCambiada, 1);
  // 0 is raised to 4 as well, and that equals the stored 4, so no reload is flagged. Low values
  // are thus compared after being raised, while 600 above counted as a change although 16 stayed
  // stored.
  Set("setoption name EndGamesTableBasesCache value 0");
  EXPECT_EQ(TablaDeFinales.CacheCambiada, 0);

  // A change waits for "isready" (which clears the flag); the same path again, or one
  // refused as too long, leaves both the path and the pending change as they were.
  std::memset(TablaDeFinales.Ruta, 0, sizeof TablaDeFinales.Ruta);
  // With an empty path and no pending change, the 1 expected below can come only from the next
  // Set.
  TablaDeFinales.RutaCambiada = 0;
  Set("setoption name EndGamesTableBasesPath value /tb/");
  EXPECT_EQ(TablaDeFinales.RutaCambiada, 1);
  // Both starting values are needed: 1 shows that a repeated or refused path does not cancel a
  // pending change, 0 that it does not announce one.
  for (int pendiente : {1, 0}) {
    TablaDeFinales.RutaCambiada = pendiente;
    Set("setoption name EndGamesTableBasesPath value /tb/");
    EXPECT_EQ(TablaDeFinales.RutaCambiada, pendiente);
    // 300 characters are beyond the 254 that fit together with the final "/", so this takes the
    // refusal path.
    Set("setoption name EndGamesTableBasesPath value " + std::string(300, 'x'));
    EXPECT_EQ(TablaDeFinales.RutaCambiada, pendiente);
    EXPECT_STREQ(TablaDeFinales.Ruta, "/tb/");
  }

  // No kind is chosen and the Syzygy library counts as not loaded, so the request below has to be
  // refused. The change flag is preset to 1 to show that a refusal also clears it.
  TablaDeFinales.Tipo = 0;
  TablaDeFinales.SyzygyCargada = 0;
  TablaDeFinales.TipoCambiado = 1;
  Set("setoption name EndGamesTableBases value Syzygy");
  EXPECT_EQ(TablaDeFinales.Tipo, 0);
  EXPECT_EQ(TablaDeFinales.TipoCambiado, 0);
  TablaDeFinales.GaviotaCargada = 1;  // as if the library had loaded at start
  Set("setoption name EndGamesTableBases value Gaviota");
  EXPECT_EQ(TablaDeFinales.Tipo, 2);
  EXPECT_EQ(TablaDeFinales.TipoCambiado, 1);
  // The kind is 2 before and after this line, so the flag falls to 0 even though the previous
  // change was never acted on.
  Set("setoption name EndGamesTableBases value gaviota");
  EXPECT_EQ(TablaDeFinales.Tipo, 2);
  EXPECT_EQ(TablaDeFinales.TipoCambiado, 0);
  // None needs no library, and leaving kind 2 counts as a change like choosing it did.
  Set("setoption name EndGamesTableBases value None");
  EXPECT_EQ(TablaDeFinales.Tipo, 0);
  EXPECT_EQ(TablaDeFinales.TipoCambiado, 1);
  // Undoes the pretended load, so that later tests in this process do not take Gaviota for
  // available.
  TablaDeFinales.GaviotaCargada = 0;
}

// Covers fields that follow from an option without being shown in its line: the book table, the
// standard-chess flag and the variant text all change together with UCI_Chess960.
TEST(SetOption, BookOptionsAndTheChess960Table) {
  // Each pair is the value sent and the limit expected. 0 and 1 are raised to 2, the bounds 2 and
  // 10 are kept, and 11 gives 8 rather than the maximum 10.
  for (auto [value, limit] : {std::pair<int, int>{11, 8}, {0, 2}, {1, 2}, {2, 2}, {10, 10}, {5, 5}}) {
    Set("setoption name OwnBookLimit value " + std::to_string(value));
    EXPECT_EQ(LibroSql.LimiteLibro, limit) << value;
  }
  // The book is switched off first, so a handler that ignored the missing library would show up as
  // a 1 below.
  LibroSql.SqliteCargada = 0;
  LibroSql.UsarLibro = 0;
  Set("setoption name OwnBook value true");
  EXPECT_EQ(LibroSql.UsarLibro, 0) << "OwnBook needs the SQLite library";

  Set("setoption name UCI_Chess960 value true");
  EXPECT_EQ(TipoJuego.Ajedrez960, 1);
  EXPECT_STREQ(LibroSql.Tabla, "Chess960");
  EXPECT_EQ(LibroSql.Estandar, 0);
  // A non-empty variant is planted here, because only then does the empty text expected at the end
  // prove that returning to standard chess clears it.
  std::strcpy(LibroSql.Variante, "RNBQKBNR");
  Set("setoption name UCI_Chess960 value false");
  EXPECT_EQ(TipoJuego.Ajedrez960, 0);
  EXPECT_STREQ(LibroSql.Tabla, "Book");
  EXPECT_EQ(LibroSql.Estandar, 1);
  EXPECT_STREQ(LibroSql.Variante, "");
}

// Every setoption line is taken by the handlers: run, or said as no option (and then
// nothing changes); a line of another command is not.
TEST(SetOption, UnknownOptionsAreSaidAndChangeNothing) {
  // taken is the handler's return value, said is its exact standard output, and megas is the hash
  // size stored afterwards.
  struct Case { const char *line; int taken; const char *said; uint32_t megas; };
  // A size of 16 in a row means that nothing changed. The name runs up to " value ", so the
  // doubled blank in "Hash  value 32" leaves "Hash " with a blank at its end, which matches no
  // option. LeerComandos folds blanks before a line gets this far, so such a line arises only when
  // the handler is called directly. "setoptions" is another word and is not taken.
  const Case cases[] = {
      {"setoption name hash value 32", 1, "", 32},
      {"setoption name Contempt value 10", 1, "info string No such option: Contempt\n", 16},
      {"setoption name Hash  value 32", 1, "info string No such option: Hash \n", 16},
      {"setoption name Hash", 1, "info string No value given for option Hash: it is left as it was\n", 16},
      {"setoption  name Hash value 32", 1,
       "info string setoption needs a name: setoption name <option> value <value>\n", 16},
      {"setoptions name Hash value 32", 0, "", 16},
      {"position startpos", 0, "", 16},
  };
  // Gives the first row the same starting size that the end of the loop restores for the others.
  Set("setoption name Hash value 16");
  for (const Case &c : cases) {
    // The range leaves out the terminator of the literal; the zero padding added next supplies it.
    std::vector<char> text(c.line, c.line + std::strlen(c.line));
    text.resize(std::strlen(c.line) + 64, '\0');
    // The capture has to begin before the handler runs and is ended by GetCapturedStdout, so each
    // round opens and closes exactly one.
    testing::internal::CaptureStdout();
    EXPECT_EQ(EjecutarSetOption(text.data()), c.taken) << c.line;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said) << c.line;
    EXPECT_EQ(TT_Opciones.Megas, c.megas) << c.line;
    // Back to 16 after every row; otherwise the 32 stored by the first one would make the later
    // rows fail.
    Set("setoption name Hash value 16");
  }
}

// Threads the system refuses: the search runs on those started, and that is said.
TEST(SetOption, RefusedThreadsAreSaid) {
  // Makes thread starts fail without exhausting the system: with 4 here, a request for 8 ends with
  // 4 running. It must be set before the option is, since the threads are started while the option
  // is handled.
  HilosSimularFallo = 4;
  testing::internal::CaptureStdout();
  Set("setoption name Threads value 8");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "info string 4 of 8 threads started\n");
  // The count is that of the threads that run, not the 8 asked for.
  EXPECT_EQ(NumeroHilos(), 4);
  // Ends the simulation before the next request, which must succeed without a message and leaves
  // this process with a single thread for the tests after it.
  HilosSimularFallo = 0;
  testing::internal::CaptureStdout();
  Set("setoption name Threads value 1");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(NumeroHilos(), 1);
}

// The same refused by the system itself, through the real engine: an address space too
// small for eight thread stacks.
TEST(SetOption, ThreadsTheSystemRefusesAreSaid) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's own memory does not fit a small address space";
#endif
  // The engine's address space at rest, and room for about two more stacks of 8 MB.
  long resto = 0;
  {
    // This engine serves only for measuring. It lives in its own block, so it is gone before the
    // limited one starts.
    EngineProcess engine(MakeTempDir("threads"));
    // Waits for an answer first, so that the size is read after startup and not in the middle of
    // it.
    engine.Sync();
    // Linux gives VmSize in kB after the label. Dropping the seven characters of "VmSize:" leaves
    // blanks, the number and the unit, and stol skips the blanks and stops at the unit.
    std::ifstream status("/proc/" + std::to_string(engine.Pid()) + "/status");
    for (std::string l; std::getline(status, l);)
      if (l.rfind("VmSize:", 0) == 0) resto = std::stol(l.substr(7));
  }
  // Still 0 when the status file or its VmSize line could not be read; a limit built on that would
  // keep the engine from starting at all.
  ASSERT_GT(resto, 0);
  // ulimit counts in kB, as VmSize does, so the two can be added. Of the 20000 kB extra, two
  // stacks of 8192 take 16384, and the remaining 3616 cannot hold a third. Each && stops the chain
  // if a limit cannot be set, and exec puts the engine in the shell's place, so that the process
  // waited for at the end is the engine itself.
  const std::string limite = "ulimit -s 8192 && ulimit -v " + std::to_string(resto + 20000) + " && exec '" +
                             ORBENIL_BINARY + "'";
  // The shell is started instead of the engine, because the limits must be in force before the
  // engine begins.
  EngineProcess engine(MakeTempDir("threads"), {"-c", limite}, "/bin/sh");
  // Takes in whatever is printed at start, so that the next Sync returns only the reply to the
  // Threads option.
  engine.Sync();
  engine.Send("setoption name Threads value 8");
  std::vector<std::string> said = engine.Sync();
  ASSERT_EQ(said.size(), 1u);
  int started = 0, asked = 0;
  ASSERT_EQ(std::sscanf(said[0].c_str(), "info string %d of %d threads started", &started, &asked), 2) << said[0];
  EXPECT_EQ(asked, 8);
  // The exact number depends on how much memory the rest of the process takes, so only the range
  // is fixed: at least one thread runs and fewer than the eight asked for.
  EXPECT_GE(started, 1);
  EXPECT_LT(started, 8);
  // The option line must show the number started, so a GUI that asks again does not read 8.
  std::vector<std::string> options = OptionLines(engine);
  EXPECT_EQ(OptionLine(options, "Threads"),
            "option name Threads type spin default " + std::to_string(started) + " min 1 max 128");
  // The search runs on the threads started.
  engine.Send("go depth 6");
  std::vector<std::string> lines = engine.ReadUntil("bestmove", 30000);
  ASSERT_FALSE(lines.empty());
  // "0000" is the null move of the protocol; getting it here would mean that the search came back
  // without a move from a position that has legal ones.
  EXPECT_NE(lines.back(), "bestmove 0000");
  engine.Send("quit");
  // Exit status 0 shows that the engine ended normally after "quit", even with threads missing.
  EXPECT_EQ(engine.Wait(), 0);
}
