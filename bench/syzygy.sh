#!/usr/bin/env bash
# Syzygy tables: a match of the engine with SyzygyPath set (A) against itself without (B)
# from endgames of 5 and 6 men that trade down into the 3- and 4-man tables
# (bench/syzygy_endgames.epd, each played twice with colours swapped) at 10 s + 0.1 s, then
# the node rate with the tables set beside none on the bench's middle-game positions.
#   bench/syzygy.sh [build dir] [games] [games at once]
# Defaults: build/release 100 2. SYZYGY names the tables (default /work/shared/data/syzygy),
# MS and INC the clock (10000, 100), DEPTH and RUNS the node-rate searches (12, 3 rounds,
# the two configurations interleaved, each keeping its best round). Run it on free cores,
# e.g. taskset -c 9-14 bench/syzygy.sh.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
GAMES=${2:-100}
JOBS=${3:-2}
SYZYGY=${SYZYGY:-/work/shared/data/syzygy}
echo "load before: $(uptime | sed 's/.*load average: //')"
status=0
"$BUILD/tools/selfplay/orbenil-selfplay" -j "$JOBS" --fens bench/syzygy_endgames.epd \
  --a "SyzygyPath=$SYZYGY" "$BUILD/orbenil" "$GAMES" "${MS:-10000}" "${INC:-100}" 400 || status=$?

# Node rate: the middle-game positions of the bench list (those with 20 men or more), each
# searched to DEPTH; nodes and milliseconds of the last info line before each bestmove.
POS=$(sed -n 's/^ *"\([^"]*\/[^"]*\)",$/\1/p' search/bench.cpp | awk '{ n = gsub(/[pnbrqkPNBRQK]/, "&", $1); if (n >= 20) print }')
# Each search is awaited before the next is sent: a quit (or the end of input) would stop it.
rate() {
  local line N=0 T=0 n=0 t=0
  coproc ENGINE { "$BUILD/orbenil" 2>/dev/null; }
  [ "$1" = none ] || echo "setoption name SyzygyPath value $SYZYGY" >&"${ENGINE[1]}"
  while IFS= read -r fen; do
    printf 'ucinewgame\nposition fen %s\ngo depth %s\n' "$fen" "${DEPTH:-12}" >&"${ENGINE[1]}"
    while IFS= read -r line <&"${ENGINE[0]}"; do
      case $line in
        "info depth"*) n=$(echo "$line" | sed 's/.* nodes \([0-9]*\).*/\1/'); t=$(echo "$line" | sed 's/.* time \([0-9]*\).*/\1/') ;;
        bestmove*) N=$((N + n)); T=$((T + t)); break ;;
      esac
    done
  done <<< "$POS"
  echo quit >&"${ENGINE[1]}"
  wait "$ENGINE_PID" || true
  echo "$N $T"
}
best_none=0 best_tables=0
for r in $(seq "${RUNS:-3}"); do
  for c in none tables; do
    set -- $(rate $c)
    nps=$(( $1 * 1000 / ($2 > 0 ? $2 : 1) ))
    echo "round $r $c: $1 nodes in $2 ms, $nps nodes/s"
    if [ $c = none ]; then [ $nps -gt $best_none ] && best_none=$nps; else [ $nps -gt $best_tables ] && best_tables=$nps; fi
  done
done
echo "node rate with tables / without: $best_tables / $best_none = $(awk "BEGIN { printf \"%.3f\", $best_tables / $best_none }")"
echo "load after: $(uptime | sed 's/.*load average: //')"
exit $status
