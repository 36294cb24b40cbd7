#!/bin/sh
# The self-play driver against scripted engines: each side gets its own options and the
# score is counted from A's side whichever colour A has; an illegal move, a late bestmove,
# a missing one and an option the engine lacks each fail the run and are counted apart, and
# a late or missing bestmove loses the game on time for the side that was to move; the
# score records keep line 1's centipawn score, the material, the ply and the result.
# Usage: selfplay_driver.sh DRIVER
set -eu
driver=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/orbenil-selfplay-XXXXXX")
trap 'rm -rf "$dir"' EXIT
# The scripted engine. Role A mates in both colours (Qh5 against f6 and g5, Qh4 against
# f3 and g4), role B plays the weakening pawn moves; FAKE=illegal, slow or hang misbehave.
cat > "$dir/engine" <<'ENGINE'
#!/bin/sh
role=B
plies=0
while read -r line; do
  set -- $line
  case "$1" in
    uci) echo "id name scripted"; echo "option name Role type string default B"; echo uciok ;;
    isready) echo readyok ;;
    setoption) [ "$3" = Role ] && role=$5 ;;
    position) plies=$(( $# > 3 ? $# - 3 : 0 )) ;;
    go)
      case "${FAKE:-}" in
        illegal) echo "bestmove a1a1"; continue ;;
        slow) sleep 1 ;;
        hang) continue ;;
      esac
      case "$role$(( plies % 2 ))" in
        A0) set -- e2e4 d2d4 d1h5 ;;
        A1) set -- e7e5 d8h4 ;;
        B0) set -- f2f3 g2g4 ;;
        B1) set -- f7f6 g7g5 ;;
      esac
      shift $(( plies / 2 ))
      # A scores its moves; B gives a mate score as line 1 and a centipawn line 2.
      case "$role" in
        A) echo "info depth 1 seldepth 1 score cp 123 pv $1" ;;
        *) echo "info depth 1 multipv 1 score mate 2 pv $1"; echo "info depth 1 multipv 2 score cp 999 pv $1" ;;
      esac
      echo "bestmove $1" ;;
    quit) exit 0 ;;
  esac
done
ENGINE
chmod +x "$dir/engine"
# The same engine, always slow: a second binary for side B.
printf '#!/bin/sh\nFAKE=slow exec "%s" "$@"\n' "$dir/engine" > "$dir/slow"
chmod +x "$dir/slow"

fail=0
# check NAME EXPECTED-STATUS PATTERN... -- ARGS: runs the driver, wants every pattern.
check() {
  name=$1 want=$2
  shift 2
  patterns=
  while [ "$1" != -- ]; do patterns="$patterns
$1"; shift; done
  shift
  status=0
  "$driver" "$@" > "$dir/out" 2>&1 || status=$?
  ok=1
  [ "$status" -eq "$want" ] || ok=0
  echo "$patterns" | while read -r p; do
    [ -z "$p" ] || grep -qF "$p" "$dir/out" || { echo "missing: $p"; exit 1; }
  done || ok=0
  if [ "$ok" -eq 1 ]; then echo "ok: $name"; else echo "FAILED: $name (status $status)"; cat "$dir/out"; fail=1; fi
}

check "score from A's side" 0 "game 0: 1-0 (checkmate), A plays white" \
  "game 1: 0-1 (checkmate), A plays black" "games 2: white 1, black 1, draws 0, failures 0" \
  "A against B: wins 2, draws 0, losses 0, score 100.0 %" "losses on time: A 0 (" ", B 0 (" \
  -- --a Role=A -j 2 "$dir/engine" 2 1000 0 20
check "options on the other side" 0 "A against B: wins 0, draws 0, losses 2" \
  -- --b Role=A "$dir/engine" 2 1000 0 20
export FAKE=illegal
check "illegal move" 1 'illegal move "a1a1"' \
  "failures: clock overruns 0, illegal moves 2, other 0" -- -j 2 "$dir/engine" 2 1000 0 20
FAKE=slow
check "late bestmove" 1 "white overran its clock by" "game 0: 0-1 (white lost on time), A plays white" \
  "failures: clock overruns 1, illegal moves 0, other 0" "losses on time: A 1 (" ", B 0 (" \
  "A against B: wins 0, draws 0, losses 1" -- "$dir/engine" 1 300 0 20
FAKE=hang
check "no bestmove" 1 "white gave no bestmove within its clock" "game 0: 0-1 (white lost on time)" \
  "failures: clock overruns 1, illegal moves 0, other 0" "losses on time: A 1 (" -- "$dir/engine" 1 300 0 20
unset FAKE
# With B as black, its late answer to A's first move loses B the game.
check "late bestmove of the second side" 1 "black overran its clock by" \
  "game 0: 1-0 (black lost on time), A plays white" "losses on time: A 0 (" ", B 1 (" \
  "A against B: wins 1, draws 0, losses 0" -- --engine-b "$dir/slow" "$dir/engine" 1 300 0 20
check "score records" 0 "games 2: white 1, black 1, draws 0, failures 0" \
  -- --a Role=A --wdl-data "$dir/wdl" "$dir/engine" 2 1000 0 20
printf '123 78 0 1\n123 78 2 1\n123 78 4 1\n123 78 1 1\n123 78 3 1\n' > "$dir/wdl.expected"
if cmp -s "$dir/wdl" "$dir/wdl.expected"; then echo "ok: score records' lines"; else
  echo "FAILED: score records' lines"; cat "$dir/wdl"; fail=1; fi
check "option the engine lacks" 1 "the engine has no option Hash" \
  "failures: clock overruns 0, illegal moves 0, other 1" -- --a Hash=16 "$dir/engine" 1 1000 0 20
exit $fail
