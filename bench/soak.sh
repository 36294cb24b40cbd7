#!/usr/bin/env bash
# Soak: one engine process, built with AddressSanitizer and UndefinedBehaviorSanitizer,
# plays itself for many fast games from the opening lines of the default book, with random
# option changes, isready and stop between and during searches (tools/soak). Fails on an
# illegal or missing bestmove, a missing readyok, a sanitizer report, a non-zero exit, or
# resident memory that grows by more than the limit between the first and the last game.
#   bench/soak.sh [build dir] [games] [seed] [MB growth allowed]
#   (defaults: build/soak-asan 200 1 4)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${1:-build/soak-asan}
GAMES=${2:-200}
SEED=${3:-1}
GROWTH=${4:-4}
if [ ! -x "$BUILD/tools/soak/orbenil-soak" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON >/dev/null
fi
cmake --build "$BUILD" --target orbenil orbenil-soak default_book -j "$(nproc)" >/dev/null
OPENINGS=$ROOT/book/data/openings_uci.tsv
[ -f "$OPENINGS" ] || OPENINGS=/work/shared/data/openings_uci.tsv
# The allocator's quarantine of freed blocks is held at 2 MB: with the default (256 MB), or
# even 16 MB, whether a freed 16 MB hash table or tablebase cache is still held when the
# memory is measured swings the resident size by as much, and hides what the engine keeps.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=2:detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The engine runs in the build directory, beside Book.db and the bitbase library.
cd "$BUILD"
exec ./tools/soak/orbenil-soak ./orbenil "$OPENINGS" "$GAMES" "$SEED" /usr/share/gaviotatb/gtb4 "$GROWTH"
