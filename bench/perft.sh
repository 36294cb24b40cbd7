#!/usr/bin/env bash
# Perft speed: leaves per second of the engine (perft 6 of the start position, perft 5 of
# Kiwipete) beside Stockfish's "go perft 6" in the same run, and their ratio. Times are
# wall clock of the whole process, start-up included (Stockfish's is about 0.2 s).
#   bench/perft.sh            speed figures
#   bench/perft.sh --deep     also checks the deeper published counts of bench/perft_deep.epd
# ORBENIL=path picks the engine binary; by default a Release build is made in build/bench.
# RUNS=n rounds (default 3); each figure is the best of its rounds.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${ORBENIL:-}" ]; then
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/bench --target orbenil >/dev/null
  ORBENIL=build/bench/orbenil
fi

STOCKFISH=${STOCKFISH:-/usr/games/stockfish}
if [ ! -x "$STOCKFISH" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update >/dev/null && apt-get install -y stockfish >/dev/null
  else
    echo "Stockfish not found: apt-get install -y stockfish" >&2
    exit 1
  fi
fi

now_ms() { date +%s%3N; }

# engine_perft "<position command>" depth [chess960] -> prints "count ms"
engine_perft() {
  local pos=$1 depth=$2 opt=""
  [ "${3:-0}" = 1 ] && opt="setoption name UCI_Chess960 value true"$'\n'
  local t0 t1 out
  t0=$(now_ms)
  out=$(printf '%s%s\nperft %s\nquit\n' "$opt" "$pos" "$depth" | "$ORBENIL" | tail -n 1)
  t1=$(now_ms)
  echo "$out $((t1 - t0))"
}

stockfish_perft() {
  local pos=$1 depth=$2 t0 t1 out
  t0=$(now_ms)
  out=$(printf '%s\ngo perft %s\nquit\n' "$pos" "$depth" | "$STOCKFISH" | sed -n 's/^Nodes searched: //p')
  t1=$(now_ms)
  echo "$out $((t1 - t0))"
}

rate() { awk -v n="$1" -v ms="$2" 'BEGIN { printf "%.0f", n / (ms > 0 ? ms : 1) * 1000 }'; }

check() {
  if [ "$1" != "$2" ]; then echo "  WRONG COUNT: expected $2, got $1"; fi
}

KIWIPETE="position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"

# RUNS rounds (default 3), the three measurements interleaved in each; the best time of
# each is kept, the one least disturbed by other load on a shared machine. Each round's
# own ratios (its three runs close together in time) and their median are printed too.
RUNS=${RUNS:-3}
best1="" best2="" best3=""
ratios1=() ratios2=()
for ((round = 1; round <= RUNS; round++)); do
  read -r n1 ms1 < <(engine_perft "position startpos" 6)
  check "$n1" 119060324
  read -r n2 ms2 < <(engine_perft "$KIWIPETE" 5)
  check "$n2" 193690690
  read -r n3 ms3 < <(stockfish_perft "position startpos" 6)
  check "$n3" 119060324
  q1=$(awk -v n="$n1" -v a="$ms1" -v s="$n3" -v b="$ms3" 'BEGIN { printf "%.2f", (n / a) / (s / b) }')
  q2=$(awk -v n="$n2" -v a="$ms2" -v s="$n3" -v b="$ms3" 'BEGIN { printf "%.2f", (n / a) / (s / b) }')
  ratios1+=("$q1") ratios2+=("$q2")
  echo "round $round: orbenil start $ms1 ms, orbenil Kiwipete $ms2 ms, stockfish start $ms3 ms; ratios $q1, $q2"
  if [ -z "$best1" ] || [ "$ms1" -lt "$best1" ]; then best1=$ms1; fi
  if [ -z "$best2" ] || [ "$ms2" -lt "$best2" ]; then best2=$ms2; fi
  if [ -z "$best3" ] || [ "$ms3" -lt "$best3" ]; then best3=$ms3; fi
done

r1=$(rate "$n1" "$best1")
r2=$(rate "$n2" "$best2")
r3=$(rate "$n3" "$best3")
echo "orbenil   perft 6 start position: $n1 leaves in $best1 ms, $r1 leaves/s"
echo "orbenil   perft 5 Kiwipete:       $n2 leaves in $best2 ms, $r2 leaves/s"
echo "stockfish go perft 6 start:       $n3 leaves in $best3 ms, $r3 leaves/s"

awk -v a="$r1" -v b="$r2" -v s="$r3" 'BEGIN {
  printf "ratio orbenil/stockfish: start position %.2f, Kiwipete %.2f (target 0.50)\n", a / s, b / s }'
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "median of the rounds' ratios: start position $(median "${ratios1[@]}"), Kiwipete $(median "${ratios2[@]}")"

if [ "${1:-}" = "--deep" ]; then
  echo "deep published counts (bench/perft_deep.epd):"
  chess960=0
  while IFS= read -r line; do
    case "$line" in
      "# chess960") chess960=1; continue ;;
      "#"*|"") continue ;;
    esac
    fen=${line%% ;*}
    rest=${line#* ;}
    IFS=';' read -ra fields <<< "$rest"
    for f in "${fields[@]}"; do
      f=$(echo "$f" | xargs)
      d=${f%% *}; d=${d#D}; expected=${f#* }
      read -r got ms < <(engine_perft "position fen $fen" "$d" "$chess960")
      status=ok; [ "$got" = "$expected" ] || status="WRONG (expected $expected)"
      echo "  depth $d: $got in $ms ms, $status  $fen"
    done
  done < bench/perft_deep.epd
fi
