#!/bin/sh
# Losses on time at fast clocks: the engine plays itself, Toga II and Stockfish through
# tools/selfplay on two pinned cores, at 0.5 s + 10 ms and 1 s + 10 ms, with Threads 1 and 4
# on both sides. The driver keeps each side's clock with no margin; an overrun loses the game.
#   bench/timeloss.sh [build dir] [games per match]     (defaults: build/release 40)
#   CORES=0,1   the cores that the driver and both engines share
#   LOAD=1      one busy loop per core beside the games (a loaded machine)
#   PLIES=160   game length cap; TIMES="500 1000", THREADS="1 4", OPPONENTS="self toga stockfish"
# Prints each match's summary lines, the load before and after it, and a table at the end.
set -eu
BUILD=${1:-build/release}
GAMES=${2:-40}
CORES=${CORES:-0,1}
PLIES=${PLIES:-160}
TIMES=${TIMES:-"500 1000"}
THREADS=${THREADS:-"1 4"}
OPPONENTS=${OPPONENTS:-"self toga stockfish"}
INC=10
DRIVER=$BUILD/tools/selfplay/orbenil-selfplay
ENGINE=$BUILD/orbenil
for bin in /usr/games/toga2 /usr/games/stockfish; do
  [ -x "$bin" ] && continue
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y toga2 stockfish >/dev/null; break; fi
  echo "timeloss.sh: $bin missing (apt-get install toga2 stockfish)" >&2
  exit 2
done
[ -x "$DRIVER" ] || { echo "timeloss.sh: build $DRIVER first" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/orbenil-timeloss-XXXXXX")
loops=
stop_load() {
  for p in $loops; do kill "$p" 2>/dev/null || true; done
  loops=
}
trap 'stop_load; rm -rf "$work"' EXIT INT TERM
if [ "${LOAD:-0}" = 1 ]; then
  for c in $(echo "$CORES" | tr , ' '); do
    taskset -c "$c" sh -c 'while :; do :; done' &
    loops="$loops $!"
  done
fi

: > "$work/table"
for ms in $TIMES; do
  for t in $THREADS; do
    for opp in $OPPONENTS; do
      case $opp in
        self) b="--b Threads=$t" ;;
        toga) b="--engine-b /usr/games/toga2 --b Hash=16 --b OwnBook=false --b Number_of_Threads=$t" ;;
        stockfish) b="--engine-b /usr/games/stockfish --b Hash=16 --b Threads=$t" ;;
      esac
      # Option names with blanks travel with an underscore through the word splitting.
      set -- --a Threads="$t"
      for w in $b; do set -- "$@" "$(echo "$w" | tr _ ' ')"; done
      echo "== $ms ms + $INC ms, Threads $t, against $opp; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
      taskset -c "$CORES" "$DRIVER" "$@" "$ENGINE" "$GAMES" "$ms" "$INC" "$PLIES" > "$work/out" 2>&1 || true
      grep -E "overran|no bestmove|^games|^losses on time|^lowest clock|^A against B" "$work/out" || true
      after=$(cut -d' ' -f1-3 /proc/loadavg)
      echo "load after: $after"
      played=$(sed -n 's/^games \([0-9]*\):.*/\1/p' "$work/out")
      lossA=$(sed -n 's/^losses on time: A \([0-9]*\) .*/\1/p' "$work/out")
      lossB=$(sed -n 's/^losses on time: A [0-9]* (.*), B \([0-9]*\) .*/\1/p' "$work/out")
      printf '%-6s %-8s %-10s %6s %10s %10s  %s\n' "$ms" "$t" "$opp" "${played:-?}" "${lossA:-?}" "${lossB:-?}" \
        "$after" >> "$work/table"
    done
  done
done
stop_load
echo
echo "losses on time per engine (A = orbenil, B = the opponent; load = 1/5/15-minute averages after)"
printf '%-6s %-8s %-10s %6s %10s %10s  %s\n' "ms" "threads" "opponent" "games" "A on time" "B on time" "load"
cat "$work/table"
