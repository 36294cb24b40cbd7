#!/bin/sh
# Match: Threads 4 (A) against Threads 1 (B) at 10 s + 0.1 s through tools/selfplay, 200
# games (100 openings, each played twice with colours swapped), at most 400 plies a game
# (then a draw); prints every game and A's wins, draws, losses, score and Elo with its 95 %
# error bar, and fails on a clock overrun or an illegal move.
#   bench/match.sh [build dir] [games] [games at once] [A's threads] [B's threads]
# Defaults: build/release 200 2 4 1. Each game holds five threads (one engine thinks at a
# time): leave cores free for it. About 40 s a game, so 200 games two at once take about
# an hour. MS and INC change the clock (defaults 10000 and 100).
set -eu
BUILD=${1:-build/release}
GAMES=${2:-200}
JOBS=${3:-2}
echo "load before: $(uptime | sed 's/.*load average: //')"
status=0
"$BUILD/tools/selfplay/orbenil-selfplay" -j "$JOBS" --a "Threads=${4:-4}" --b "Threads=${5:-1}" \
  "$BUILD/orbenil" "$GAMES" "${MS:-10000}" "${INC:-100}" 400 || status=$?
echo "load after: $(uptime | sed 's/.*load average: //')"
exit $status
