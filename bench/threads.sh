#!/bin/sh
# Threads: node rate and time-to-depth speed-up at Threads 1, 2, 4 and 8 on the positions of
# "orbenil bench", all in one run, every search from fresh tables (ucinewgame).
#   1. Node rate: each position searched "go movetime MS" at each thread count; nodes and
#      time from the last info line that gives both, summed per thread count; the table
#      shows nodes per second (total nodes / total time) and the ratio to 1 thread.
#   2. Time to depth: each position's depth D is the first iteration that took at least
#      1 s in its 1-thread movetime search (DEPTH=n fixes one depth for all); then
#      "go depth D" at each thread count, wall time from go to bestmove, and the speed-up
#      sum t1 / sum tN.
#   bench/threads.sh [orbenil binary] [ms per position]
# Defaults: build/release/orbenil, 3000 ms (about 10 minutes in all). THREADS="1 2 4 8"
# picks the thread counts. Run it alone: the figures need the cores free. Needs python3.
set -eu
ORBENIL=${1:-build/release/orbenil}
MS=${2:-3000}
[ -x "$ORBENIL" ] || { echo "no engine at $ORBENIL" >&2; exit 1; }
echo "machine: $(nproc) cores; load before: $(uptime | sed 's/.*load average: //')"

"$ORBENIL" bench </dev/null | sed -n 's/^Position [0-9]*\/[0-9]*: //p' | python3 -c '
import os, subprocess, sys, time

def lines_until(p, prefix):
    while True:
        line = p.stdout.readline()
        if not line:
            raise SystemExit("engine ended early")
        yield line
        if line.startswith(prefix):
            return

class Engine:
    def __init__(self, binary, threads):
        self.p = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True, bufsize=1)
        self.send("uci")
        for _ in lines_until(self.p, "uciok"):
            pass
        self.send("setoption name Threads value %d" % threads)

    def send(self, s):
        self.p.stdin.write(s + "\n")
        self.p.stdin.flush()

    def search(self, fen, go):
        """Fresh tables, then one search: (wall s, last (depth, nodes, ms), depth -> ms)."""
        self.send("ucinewgame")
        self.send("isready")
        for _ in lines_until(self.p, "readyok"):
            pass
        self.send("position fen " + fen)
        last, times = (0, 0, 0), {}
        t0 = time.monotonic()
        self.send(go)
        for line in lines_until(self.p, "bestmove"):
            w = line.split()
            if w[:1] == ["info"] and "depth" in w and "nodes" in w and "time" in w:
                d = int(w[w.index("depth") + 1])
                ms = int(w[w.index("time") + 1])
                last = (d, int(w[w.index("nodes") + 1]), ms)
                times.setdefault(d, ms)
        return time.monotonic() - t0, last, times

    def quit(self):
        self.send("quit")
        self.p.wait(timeout=30)

binary, ms = sys.argv[1], int(sys.argv[2])
counts = [int(t) for t in os.environ.get("THREADS", "1 2 4 8").split()]
fixed = int(os.environ["DEPTH"]) if os.environ.get("DEPTH") else None
fens = [l.strip() for l in sys.stdin if l.strip()]

# 1. Node rate at a fixed time per position.
rate, depths = {}, []
for t in counts:
    e = Engine(binary, t)
    nodes = msecs = 0
    for fen in fens:
        _, (d, n, m), times = e.search(fen, "go movetime %d" % ms)
        nodes += n
        msecs += m
        if t == counts[0] and fixed is None:
            # The first iteration to take a second; the deepest one if none did.
            deep = [k for k in sorted(times) if times[k] >= 1000]
            depths.append(deep[0] if deep else d)
    e.quit()
    rate[t] = (nodes, msecs, nodes * 1000.0 / max(msecs, 1))
if fixed is not None:
    depths = [fixed] * len(fens)

print("node rate, %d positions x go movetime %d ms (nodes and time of the last info line)"
      % (len(fens), ms))
print("%8s %14s %10s %12s %8s" % ("threads", "nodes", "time ms", "nodes/s", "ratio"))
for t in counts:
    n, m, r = rate[t]
    print("%8d %14d %10d %12d %8.2f" % (t, n, m, r, r / rate[counts[0]][2]))

# 2. Time to a fixed depth.
wall = {}
for t in counts:
    e = Engine(binary, t)
    wall[t] = [e.search(fen, "go depth %d" % d)[0] for fen, d in zip(fens, depths)]
    e.quit()
print("time to depth, go depth D per position (D: %s), wall time go to bestmove"
      % (("%d" % fixed) if fixed is not None else "first 1-thread iteration of 1 s or more, "
         + "from %d to %d" % (min(depths), max(depths))))
print("%8s %10s %9s" % ("threads", "sum t s", "speed-up"))
for t in counts:
    print("%8d %10.2f %9.2f" % (t, sum(wall[t]), sum(wall[counts[0]]) / sum(wall[t])))
' "$ORBENIL" "$MS"
echo "load after: $(uptime | sed 's/.*load average: //')"
