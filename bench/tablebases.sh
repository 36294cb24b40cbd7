#!/bin/sh
# Tablebase start-up times through the engine: the "isready" that builds the bitbases of
# libegbb_x86.so (KQK, KRK, KBK, KNK, KPK by retrograde analysis), and the one that starts
# the Gaviota 3-man tables, each measured in a fresh engine. Also the time of one search
# that probes each kind.
#   bench/tablebases.sh [build-dir] [runs]   (defaults: build/release, 5)
# Needs python3 (standard library only).
set -eu
BUILD=${1:-build/release}
RUNS=${2:-5}
[ -x "$BUILD/orbenil" ] || { echo "no engine at $BUILD/orbenil" >&2; exit 1; }
[ -f "$BUILD/libegbb_x86.so" ] || { echo "no $BUILD/libegbb_x86.so (build target egbb_x86)" >&2; exit 1; }
cd "$BUILD"
python3 - "$RUNS" <<'PY'
import subprocess, sys, time

def until(p, prefix):
    while True:
        line = p.stdout.readline()
        if not line:
            raise SystemExit("engine ended early")
        if line.startswith(prefix):
            return line

def one(kind):
    p = subprocess.Popen(["./orbenil"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    def send(s):
        p.stdin.write(s + "\n"); p.stdin.flush()
    send("isready"); until(p, "readyok")
    send("setoption name EndGamesTableBasesPath value /usr/share/gaviotatb/gtb4")
    send("setoption name EndGamesTableBases value " + kind)
    t0 = time.perf_counter(); send("isready"); until(p, "readyok"); start = time.perf_counter() - t0
    send("position fen 4k3/8/4K3/4P3/8/8/8/8 b - - 0 1")
    t0 = time.perf_counter(); send("go depth 12"); until(p, "bestmove"); search = time.perf_counter() - t0
    send("quit"); p.wait()
    return start, search

runs = int(sys.argv[1])
for kind in ("Scorpio", "Gaviota"):
    r = [one(kind) for _ in range(runs)]
    starts = sorted(x[0] for x in r); searches = sorted(x[1] for x in r)
    print("%-8s isready: median %.1f ms (min %.1f, max %.1f); KPK search depth 12: median %.1f ms"
          % (kind, 1000 * starts[len(r) // 2], 1000 * starts[0], 1000 * starts[-1], 1000 * searches[len(r) // 2]))
PY
