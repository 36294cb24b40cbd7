#!/usr/bin/env bash
# A scripted session under valgrind memcheck: start-up, options, searches of every kind,
# perft, the book (lookups and the book check), Gaviota tablebases, Scorpio bitbases and
# Syzygy tables, quit. Fails on any memcheck error or leak (definite or possible) and on a
# missing answer.
#   bench/valgrind.sh [build dir]      (default build/valgrind, a RelWithDebInfo build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/valgrind}
SYZYGY=${SYZYGY:-/work/shared/data/syzygy}   # the 3- and 4-man Syzygy tables
command -v valgrind >/dev/null || { echo "valgrind is missing (Debian: valgrind)" >&2; exit 1; }
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" --target orbenil default_book -j "$(nproc)" >/dev/null
LOG=$(mktemp)
OUT=$(mktemp)
trap 'rm -f "$LOG" "$OUT"' EXIT

# The session waits for each answer, as a GUI does: a command sent while a search runs
# would be queued behind it, and a "stop" would reach the wrong search.
cd "$BUILD"
coproc ENGINE { valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite,possible \
  --error-exitcode=1 --log-file="$LOG" ./orbenil 2>&1; }
failed=0
send() { printf '%s\n' "$@" >&"${ENGINE[1]}"; }
# Reads engine lines into the output file until one starts with the prefix.
expect() {
  local line
  while IFS= read -r -t 900 line <&"${ENGINE[0]}"; do
    printf '%s\n' "$line" >>"$OUT"
    [[ $line == "$1"* ]] && return 0
  done
  echo "no \"$1\" line came" | tee -a "$OUT"; failed=1; return 1
}
search() { send "$1"; expect bestmove; }
stopped() { send "$1"; sleep 2; send stop; expect bestmove; }

send uci; expect uciok
send "setoption name Hash value 8" isready; expect readyok
send ucinewgame "position startpos moves e2e4 e7e5 g1f3"; search "go depth 5"
send "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
send "perft 3"; expect "" ; send "perftdiv 2"; expect "Castles"
search "go wtime 3000 btime 3000 winc 20 binc 20"
search "go movetime 300"
send "go depth 30"; sleep 1; send isready; expect readyok; send stop; expect bestmove
send "setoption name OwnBook value true" "position startpos"; search "go depth 3"
send "position startpos moves e2e4"; search "go depth 3"
send "setoption name OwnBookLimit value 2" book isready; expect readyok
send "setoption name OwnBook value false" "setoption name EndGamesTableBases value Gaviota"
send "setoption name EndGamesTableBasesPath value /usr/share/gaviotatb/gtb4" isready; expect readyok
send "position fen 8/8/8/4k3/8/8/8/4KR2 w - - 0 1"; search "go depth 8"
send "setoption name EndGamesTableBasesCache value 8" isready; expect readyok
send "setoption name EndGamesTableBases value Scorpio" "setoption name EndGamesTableBasesPath value ./"
send isready; expect readyok
send "position fen 8/8/8/4k3/8/8/3Q4/4K3 b - - 0 1"; search "go depth 6"
# Syzygy: load, probe at the root and in the search, replace, free and load again (freed at quit).
send "setoption name SyzygyPath value $SYZYGY"; expect "info string Found"
send "position fen 8/8/k7/r7/8/8/K7/4Q3 w - - 0 1"; search "go depth 8"
send "position fen 8/8/4k3/3r4/8/3RK3/3P4/8 w - - 0 1"; search "go depth 8"
send "setoption name SyzygyPath value <empty>"; expect "info string Found"
send "setoption name SyzygyPath value $SYZYGY"; expect "info string Found"
send "setoption name EndGamesTableBases value None" "setoption name UCI_Chess960 value true"
send "position fen bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9"; search "go depth 4"
stopped "go infinite"
send quit
set +e
wait "$ENGINE_PID"
status=$?
set -e
grep -E "ERROR SUMMARY|in use at exit|All heap blocks|definitely lost|indirectly lost|possibly lost" "$LOG" | sed 's/^==[0-9]*== //'
grep -E 'Gaviota|Syzygy|not found|[Bb]ook|[Ee]rror|Illegal' "$OUT" | sort | uniq -c | sed 's/^/  engine: /'
echo "bestmove lines: $(grep -c '^bestmove' "$OUT" || true), exit status $status"
if [ "$status" -ne 0 ] || [ "$failed" -ne 0 ]; then
  echo "valgrind session FAILED; memcheck log:"; cat "$LOG"; echo "engine output:"; cat "$OUT"
  exit 1
fi
echo "valgrind session: no errors, no leaks"
