#!/bin/sh
# Calibration of UCI_LimitStrength/UCI_Elo: the engine at UCI_Elo X against Stockfish 15.1
# (Debian's stockfish, /usr/games/stockfish) at its own UCI_LimitStrength and the same
# UCI_Elo, and the engine at X + 300 against itself at X, through tools/selfplay at 10 s +
# 0.1 s, one thread each, from the openings of ../shared/data/openings_uci.tsv (each played
# twice with colours swapped), at most 400 plies a game (then a draw). One table row per
# cell: A's score with its 95 % interval, the games, wins, draws and losses, and the Elo
# difference with its 95 % interval.
#   bench/strength.sh [build dir] [games] [games at once]
# Defaults: build/release 200 5. CELLS picks the cells (default "sf:1500 sf:2000 sf:2100
# sf:2500 self:1800:1500 self:2100:1800"; sf:X is X against Stockfish at X, self:Y:X is Y
# against X); MS and INC change the clock (defaults 10000 and 100);
# OPENINGS the openings file; STOCKFISH the Stockfish binary; OVERHEAD Stockfish's Move
# Overhead (default 100 ms). Run it on free cores, e.g.
# under taskset -c 9-14 with 5 games at once (one engine thinks at a time in each game).
set -eu
BUILD=${1:-build/release}
GAMES=${2:-200}
JOBS=${3:-5}
MS=${MS:-10000}
INC=${INC:-100}
HERE=$(cd "$(dirname "$0")" && pwd)
OPENINGS=${OPENINGS:-$HERE/../../shared/data/openings_uci.tsv}
STOCKFISH=${STOCKFISH:-/usr/games/stockfish}
# Stockfish keeps this many ms of its clock for the time a move takes to reach the driver
# (its Move Overhead, 10 by default, too little on a loaded machine at this clock).
OVERHEAD=${OVERHEAD:-100}
CELLS=${CELLS:-"sf:1500 sf:2000 sf:2100 sf:2500 self:1800:1500 self:2100:1800"}
if [ ! -x "$STOCKFISH" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y stockfish >/dev/null
  else
    echo "Stockfish missing: apt-get install -y stockfish" >&2
    exit 1
  fi
fi
DRIVER="$BUILD/tools/selfplay/orbenil-selfplay"
ENGINE="$BUILD/orbenil"
LOG=${LOG:-$BUILD/strength}
mkdir -p "$LOG"
echo "load before: $(uptime | sed 's/.*load average: //')"
echo "| cell | A's score (95 %) | games | W-D-L | Elo difference (95 %) |"
echo "|---|---|---|---|---|"
status=0
for cell in $CELLS; do
  kind=${cell%%:*}
  rest=${cell#*:}
  if [ "$kind" = sf ]; then
    x=$rest
    name="Orbenil $x vs Stockfish $x"
    set -- --engine-b "$STOCKFISH" --b UCI_LimitStrength=true --b "UCI_Elo=$x" \
      --b "Move Overhead=$OVERHEAD" --a UCI_LimitStrength=true --a "UCI_Elo=$x"
  else
    y=${rest%%:*}
    x=${rest#*:}
    name="Orbenil $y vs Orbenil $x"
    set -- --a UCI_LimitStrength=true --a "UCI_Elo=$y" --b UCI_LimitStrength=true --b "UCI_Elo=$x"
  fi
  out="$LOG/$kind-$rest.log"
  "$DRIVER" -j "$JOBS" --openings "$OPENINGS" "$@" "$ENGINE" "$GAMES" "$MS" "$INC" 400 \
    >"$out" 2>&1 || status=1
  # "A against B: wins W, draws D, losses L, score S %, ..."
  sed -n 's/^A against B: wins \([0-9]*\), draws \([0-9]*\), losses \([0-9]*\),.*/\1 \2 \3/p' "$out" |
    awk -v name="$name" '{
      w = $1; d = $2; l = $3; n = w + d + l
      s = (w + 0.5 * d) / n
      v = (w * (1 - s) ^ 2 + d * (0.5 - s) ^ 2 + l * s ^ 2) / n
      m = 1.959964 * sqrt(v / n)
      lo = s - m; hi = s + m
      if (lo < 0.0005) lo = 0.0005
      if (hi > 0.9995) hi = 0.9995
      e = (s > 0 && s < 1) ? sprintf("%+.0f", -400 * log(1 / s - 1) / log(10)) : (s > 0 ? "+inf" : "-inf")
      printf "| %s | %.1f %% +/- %.1f | %d | %d-%d-%d | %s (%+.0f to %+.0f) |\n", name, 100 * s,
        100 * m, n, w, d, l, e, -400 * log(1 / lo - 1) / log(10), -400 * log(1 / hi - 1) / log(10)
    }'
  grep '^failures:' "$out" | sed 's/^/    /'
done
echo "load after: $(uptime | sed 's/.*load average: //')"
exit $status
