#!/bin/sh
# Self-play at a fast clock: the engine plays itself through tools/selfplay, which checks
# every move with the engine's own board code and fails on an overrun clock.
#   bench/selfplay.sh [build dir] [games] [ms] [inc]     (defaults: build/release 10 2000 20)
set -eu
BUILD=${1:-build/release}
exec "$BUILD/tools/selfplay/orbenil-selfplay" "$BUILD/orbenil" "${2:-10}" "${3:-2000}" "${4:-20}" 300
