#!/usr/bin/env bash
# A short match of the engine against itself in xboard, through polyglot, with pondering
# on: every game must end by the rules (no time forfeit, no illegal move), the engines
# must ponder (go ... ponder, ponderhit and stop arrive) and every go gets one bestmove.
# Usage: ponder_match.sh ENGINE [GAMES]
set -euo pipefail
engine=$(realpath "$1")
games=${2:-2}
export PATH=/usr/games:$PATH
for tool in xboard polyglot xvfb-run; do
  command -v "$tool" > /dev/null || { echo "missing $tool (apt-get install xboard polyglot xvfb)"; exit 1; }
done
dir=$(mktemp -d "${TMPDIR:-/tmp}/orbenil-ponder-XXXXXX")
trap 'rm -rf "$dir"' EXIT
enginedir=$(dirname "$engine")
# 10 s + 0.1 s a move: short games that still leave every clock far from its end. xboard
# saves its settings in a file of this run's own, never in the user's ~/.xboardrc (which
# the system settings file names, found through the password file, not HOME), and plays
# no sounds (the sound player would write the user's audio settings).
timeout 280 xvfb-run -a xboard -noGUI -xexit -matchMode true -mg "$games" \
  -settingsFile "$dir/xboardrc" -saveSettingsFile "$dir/xboardrc" -soundProgram "" \
  -fcp "$engine" -fd "$enginedir" -fUCI -scp "$engine" -sd "$enginedir" -sUCI \
  -tc 0:10 -inc 0.1 -ponder \
  -adapterCommand "polyglot -noini -log true -lf $dir/polyglot.log -ec \"%fcp\" -ed \"%fd\"" \
  -sgf "$dir/games.pgn" -debug -nameOfDebugFile "$dir/xboard.log" > "$dir/out.txt" 2>&1 || {
  echo "xboard failed or hung"; tail -20 "$dir/xboard.log" 2>/dev/null; exit 1; }

fail=0
# xboard saves its settings when it ends: into this run's file, so not into the user's.
[ -s "$dir/xboardrc" ] || { echo "xboard saved its settings elsewhere than $dir/xboardrc"; fail=1; }
results=$(grep -c '^\[Result "\(1-0\|0-1\|1/2-1/2\)"\]' "$dir/games.pgn" || true)
[ "$results" -eq "$games" ] || { echo "$results finished games of $games"; fail=1; }
# The comment before each game's result says how it ended.
endings=$(grep -oE '\{[^}]*\} (1-0|0-1|1/2-1/2)[[:space:]]*$' "$dir/games.pgn" || true)
echo "$endings"
[ "$(printf '%s\n' "$endings" | grep -c .)" -eq "$games" ] || { echo "a game without its ending"; fail=1; }
if printf '%s\n' "$endings" | grep -viqE 'checkmate|mates|stalemate|repetition|50 move|50-move|fifty|insufficient'; then
  echo "a game did not end by the rules"; fail=1
fi
log=$dir/polyglot.log
gos=$(grep -c 'Adapter->Engine: go' "$log" || true)
bests=$(grep -c 'Engine->Adapter: bestmove' "$log" || true)
ponders=$(grep -c 'Adapter->Engine: go .*ponder' "$log" || true)
hits=$(grep -c 'Adapter->Engine: ponderhit' "$log" || true)
stops=$(grep -c 'Adapter->Engine: stop' "$log" || true)
echo "go $gos, bestmove $bests, go ponder $ponders, ponderhit $hits, stop $stops"
[ "$gos" -gt 0 ] && [ "$gos" -eq "$bests" ] || { echo "a go without exactly one bestmove"; fail=1; }
[ "$ponders" -gt 0 ] && [ "$hits" -gt 0 ] || { echo "the engines did not ponder"; fail=1; }
grep -q 'Adapter->Engine: setoption name Ponder value true' "$log" || { echo "Ponder option not set"; fail=1; }
if [ "$fail" -ne 0 ]; then
  tail -40 "$log"
  exit 1
fi
echo "ponder match: $games games by the rules"
