#!/usr/bin/env bash
# Records golden_session.out: the engine's answers to each line of golden_session.uci, one
# command at a time, with the clock's fields (time, nps) and lines (currmove, bench totals) left out.
# Usage: bash tests/shell/data/record_golden.sh build/release/orbenil
# Re-record only on purpose: the file pins the one-thread search output line for line.
set -euo pipefail
engine=$(realpath "${1:?usage: record_golden.sh path/to/orbenil}")
here=$(cd "$(dirname "$0")" && pwd)

coproc ENGINE { cd "$(dirname "$engine")" && exec "$engine"; }
exec 3>&"${ENGINE[1]}" 4<&"${ENGINE[0]}"

# Lines from the engine up to and including the first one that starts with $1, each
# without its clock fields; the clock's own lines are dropped.
read_until() {
  local line
  while IFS= read -r -t 300 line <&4; do
    if [[ $line == "$1"* ]]; then
      [[ $1 == readyok || $1 == Nodes/second: ]] || echo "$line" | sed -E 's/ (time|nps) [0-9]+//g'
      return 0
    fi
    [[ $line == "info depth "*" currmove "* || $line == "Total time (ms): "* ]] && continue
    echo "$line" | sed -E 's/ (time|nps) [0-9]+//g'
  done
  echo "record_golden.sh: no \"$1\" from the engine" >&2
  exit 1
}

echo isready >&3
read_until readyok >/dev/null  # start-up notes about missing libraries
{
  while IFS= read -r command; do
    echo "> $command"
    echo "$command" >&3
    case $command in
      go*) read_until bestmove ;;
      bench) read_until Nodes/second: ;;
    esac
    echo isready >&3
    read_until readyok
  done < "$here/golden_session.uci"
} > "$here/golden_session.out"
echo quit >&3
wait "$ENGINE_PID"
