#!/bin/sh
# Node rate of Orbenil beside Toga II (Debian package toga2) and, when it is installed,
# Glaurung (Debian package glaurung), each at one thread, on the positions of
# "orbenil bench", measured in one run: first Orbenil's own bench (fixed depth), then
# every engine searching each bench position for the same fixed time per move. Two
# ratios per opponent: the last reported node count over the wall clock of the whole
# search (which misses the nodes an engine searched after its last info line), and each
# engine's own nodes and time from the last info line that gives both.
#   bench/toga.sh [orbenil binary] [ms per position]
# Defaults: build/release/orbenil, 1000 ms. TOGA and GLAURUNG name the opponents' binaries
# (GLAURUNG= leaves Glaurung out). Needs python3 (standard library only).
set -eu
ORBENIL=${1:-build/release/orbenil}
MS=${2:-1000}
TOGA=${TOGA:-/usr/games/toga2}
GLAURUNG=${GLAURUNG-/usr/games/glaurung}
[ -x "$ORBENIL" ] || { echo "no engine at $ORBENIL" >&2; exit 1; }
[ -x "$TOGA" ] || { echo "Toga II not found at $TOGA (apt-get install -y toga2)" >&2; exit 1; }
if [ -n "$GLAURUNG" ] && [ ! -x "$GLAURUNG" ]; then
  echo "Glaurung not found at $GLAURUNG (apt-get install -y glaurung); measured without it" >&2
  GLAURUNG=
fi

BENCH=$("$ORBENIL" bench </dev/null)
echo "$BENCH" | tail -2 | sed 's/^/orbenil bench: /'

echo "$BENCH" | sed -n 's/^Position [0-9]*\/[0-9]*: //p' | python3 -c '
import subprocess, sys, time

def lines_until(p, prefix):
    while True:
        line = p.stdout.readline()
        if not line:
            raise SystemExit("engine ended early")
        yield line
        if line.startswith(prefix):
            return

def run(cmd, fens, ms, setup):
    p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    def send(s):
        p.stdin.write(s + "\n")
        p.stdin.flush()
    send("uci")
    for _ in lines_until(p, "uciok"):
        pass
    for s in setup:
        send(s)
    nodes, wall, reported_nodes, reported_ms = 0, 0.0, 0, 0
    for fen in fens:
        send("ucinewgame")
        send("isready")
        for _ in lines_until(p, "readyok"):
            pass
        send("position fen " + fen)
        last, last_pair = 0, (0, 0)
        t0 = time.monotonic()
        send("go movetime %d" % ms)
        for line in lines_until(p, "bestmove"):
            w = line.split()
            if "nodes" in w:
                last = int(w[w.index("nodes") + 1])
                if "time" in w:
                    last_pair = (last, int(w[w.index("time") + 1]))
        wall += time.monotonic() - t0
        nodes += last
        reported_nodes += last_pair[0]
        reported_ms += last_pair[1]
    send("quit")
    p.wait(timeout=10)
    return nodes, wall, reported_nodes, reported_ms

fens = [l.strip() for l in sys.stdin if l.strip()]
ms = int(sys.argv[3])
engines = [("orbenil", [sys.argv[1]], []),
           ("toga2", [sys.argv[2]], ["setoption name Number of Threads value 1"])]
if sys.argv[4]:
    engines.append(("glaurung", [sys.argv[4]], ["setoption name Threads value 1"]))
rates, own = [], []
for name, cmd, setup in engines:
    nodes, wall, rnodes, rms = run(cmd, fens, ms, setup)
    rates.append(nodes / wall)
    own.append(rnodes * 1000.0 / max(rms, 1))
    print("%-8s %d positions x %d ms: nodes %d, time %.1f s, nodes/second %d; "
          "by its own info lines: nodes %d in %d ms, nodes/second %d"
          % (name, len(fens), ms, nodes, wall, nodes / wall, rnodes, rms, own[-1]))
for i in range(1, len(engines)):
    print("ratio orbenil/%s: %.2f (wall clock), %.2f (each engine, own nodes and time)"
          % (engines[i][0], rates[0] / rates[i], own[0] / own[i]))
' "$ORBENIL" "$TOGA" "$MS" "$GLAURUNG"
