#!/bin/sh
# Moves over the clock with more threads than cores: each engine answers a series of clock
# go commands on positions along one game, and the time from go to bestmove (as a GUI
# sees it) is compared with the clock it was given. Orbenil and Stockfish in the same run.
#   bench/overclock.sh [orbenil binary]
#   CORES=0,1        the cores every engine is pinned to
#   ENGINES="..."    the engines compared (default: the orbenil binary and Stockfish)
# Series: Threads 128 with "go wtime 100 btime 100 winc 10 binc 10" (20 moves), and
# Threads 16 with "go wtime W btime W" for W = 30, 60, 100, ..., 300 (18 moves each).
# Needs python3.
set -eu
ORBENIL=${1:-build/release/orbenil}
CORES=${CORES:-0,1}
ENGINES=${ENGINES:-"$ORBENIL /usr/games/stockfish"}
for e in $ENGINES; do [ -x "$e" ] || { echo "no engine at $e" >&2; exit 1; }; done
echo "cores $CORES; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-28s %7s %-40s %4s %5s %8s %8s\n' engine threads go moves over median max
for e in $ENGINES; do
  for serie in "128 20 100:10" "16 18 30:0 60:0 100:0 140:0 180:0 220:0 260:0 300:0"; do
    taskset -c "$CORES" python3 - "$e" $serie <<'PROBE'
import os, select, statistics, subprocess, sys, time
engine, threads, moves = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
clocks = [tuple(int(x) for x in c.split(":")) for c in sys.argv[4:]]
p = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
pending = b""
def send(line): p.stdin.write((line + "\n").encode())
def until(prefix, timeout=60):
    global pending
    end = time.monotonic() + timeout
    while True:
        while b"\n" in pending:
            line, pending = pending.split(b"\n", 1)
            if line.decode(errors="replace").startswith(prefix): return True
        ready, _, _ = select.select([p.stdout], [], [], max(0, end - time.monotonic()))
        if not ready: return False
        data = os.read(p.stdout.fileno(), 65536)
        if not data: return False
        pending += data
send("uci"); until("uciok")
send("setoption name Threads value %d" % threads)
send("isready"); until("readyok")
game = ("e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 "
        "h2h3 c6a5 b3c2 c7c5 d2d4 d8c7 b1d2 c5d4 c3d4 a5c6 d2b3 a6a5 c1e3 a5a4").split()
for wtime, inc in clocks:
    go = "go wtime %d btime %d" % (wtime, wtime) + (" winc %d binc %d" % (inc, inc) if inc else "")
    times = []
    for i in range(moves):
        send("position startpos moves " + " ".join(game[:2 * (i % (len(game) // 2))]))
        send("isready"); until("readyok")
        start = time.monotonic()
        send(go)
        until("bestmove")
        times.append((time.monotonic() - start) * 1000)
    over = sum(1 for t in times if t > wtime)
    print("%-28s %7d %-40s %4d %5d %8.1f %8.1f" % (engine[-28:], threads, go, moves, over,
          statistics.median(times), max(times)), flush=True)
send("quit"); p.wait()
PROBE
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
