#!/usr/bin/env bash
# Runs the libFuzzer targets (fuzz/) from a clang build of their own.
#   bench/fuzz.sh [seconds-per-target] [runs-per-target] [parallel-targets]
# Defaults: 3600 s and 10 million executions per target (whichever comes first), two targets
# at a time. "make fuzz-short" runs it with 60 s per target. Each target first replays its
# committed corpus and found inputs (fuzz/regressions/), then fuzzes a scratch copy of its
# corpus; a crash, a timeout or a leak fails the script and leaves the input under
# build/libfuzzer/artifacts/<target>/. Prints executions and findings per target.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECONDS_PER_TARGET=${1:-3600}
RUNS_PER_TARGET=${2:-10000000}
PARALLEL=${3:-2}
BUILD=${FUZZ_BUILD:-$ROOT/build/libfuzzer}   # FUZZ_BUILD: another build directory
SEED=${FUZZ_SEED:-0}                         # FUZZ_SEED: fixed mutation seed (0 = random)
TARGETS=(fen dispatcher book encoders)
# Longest input per target: a position line, a short session, a move text, a board.
declare -A MAX_LEN=([fen]=400 [dispatcher]=4096 [book]=300 [encoders]=80)

command -v clang++ >/dev/null || { echo "clang++ is missing (Debian: clang libclang-rt-14-dev)" >&2; exit 1; }
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build "$BUILD" --target "${TARGETS[@]/#/fuzz_}" -j "$(nproc)"

run_target() {
  local t=$1 work=$BUILD/work/$t art=$BUILD/artifacts/$t
  rm -rf "$work" && mkdir -p "$work/corpus" "$art"
  cp "$ROOT/fuzz/corpus/$t/"* "$work/corpus/"
  # Paths are absolute: the targets change their working directory at start.
  # Only targets that have found inputs have a folder of them (git keeps no empty folder).
  local inputs=("$ROOT/fuzz/corpus/$t")
  [ -d "$ROOT/fuzz/regressions/$t" ] && inputs+=("$ROOT/fuzz/regressions/$t")
  if ! "$BUILD/fuzz/fuzz_$t" -runs=0 "${inputs[@]}" >"$work/replay.log" 2>&1; then
    echo "$t: replay of the committed inputs FAILED (see $work/replay.log)"; return 1
  fi
  local status=0 dict=()
  [ -f "$ROOT/fuzz/dict/$t.dict" ] && dict=(-dict="$ROOT/fuzz/dict/$t.dict")
  "$BUILD/fuzz/fuzz_$t" "${dict[@]}" -max_total_time="$SECONDS_PER_TARGET" -runs="$RUNS_PER_TARGET" \
    -max_len="${MAX_LEN[$t]}" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 -seed="$SEED" \
    -artifact_prefix="$art/" "$work/corpus" >"$work/fuzz.log" 2>&1 || status=$?
  local runs seconds
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/fuzz.log" | grep -o '[0-9]*$' || true)
  seconds=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$work/fuzz.log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' || true)
  if [ "$status" -ne 0 ]; then
    echo "$t: FINDING after ${runs:-?} executions (exit $status): $(ls "$art" | head -1); log $work/fuzz.log"
    grep -m3 -E 'FUZZ FINDING|ERROR: |runtime error' "$work/fuzz.log" | sed 's/^/    /' || true
    return 1
  fi
  echo "$t: ${runs:-?} executions in ${seconds:-?} s, 0 findings"
}

failed=0
pids=()
for t in "${TARGETS[@]}"; do
  run_target "$t" > "$BUILD/$t.result" 2>&1 &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$PARALLEL" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done

for t in "${TARGETS[@]}"; do cat "$BUILD/$t.result"; done
exit $failed
