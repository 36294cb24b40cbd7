#!/bin/sh
# Evaluation speed: builds the release evaluation benchmark and runs it.
#   bench/eval.sh [build-dir] [rounds]   (defaults: build/evalbench, 20000 rounds of 52 positions)
set -e
cd "$(dirname "$0")/.."
BUILD=${1:-build/evalbench}
ROUNDS=${2:-20000}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target orbenil-evalbench >/dev/null
"$BUILD/tools/evalbench/orbenil-evalbench" "$ROUNDS"
