#!/usr/bin/env python3
# Fits the win/draw/loss model of search/wdl.cpp to self-play records and keeps their summary.
# Usage: fit.py [--summary OUT.tsv] RECORDS...   (records of orbenil-selfplay --wdl-data)
#        fit.py --from-summary summary.tsv       (the fit again from a kept summary)
"""The model: the side to move wins with probability 1 / (1 + exp((a - s) / b)) and loses
with 1 / (1 + exp((a + s) / b)), the rest is the draw; s is the engine's score in
centipawns and a, b are quadratic in t = material / 78 (material of both sides in pawns,
pawn 1, knight and bishop 3, rook 5, queen 9). The coefficients maximise the likelihood of
the games' results over every recorded move. Records are grouped by material and by score
in steps of PASO centipawns (the step's middle stands for it); scores beyond LIMITE are left
out, being decided games that add nothing to the shape of the curve."""
import math
import sys

PASO = 10
LIMITE = 2000


def read_records(paths):
    """Counts of (material, score bin) -> [wins, draws, losses] for the side to move."""
    bins = {}
    total = 0
    for path in paths:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) != 4:
                    continue
                s, m, _ply, r = (int(x) for x in parts)
                if abs(s) > LIMITE:
                    continue
                key = (m, int(math.floor(s / PASO)) * PASO + PASO // 2)
                c = bins.setdefault(key, [0, 0, 0])
                c[0 if r > 0 else (1 if r == 0 else 2)] += 1
                total += 1
    return bins, total


def write_summary(path, bins, total, sources):
    with open(path, "w") as f:
        f.write("# Self-play records of the win/draw/loss model, grouped (tools/wdl/fit.py).\n")
        f.write("# %d moves from %s; scores in steps of %d cp, |score| <= %d.\n"
                % (total, sources, PASO, LIMITE))
        f.write("# material\tscore\twins\tdraws\tlosses\n")
        for (m, s) in sorted(bins):
            w, d, l = bins[(m, s)]
            f.write("%d\t%d\t%d\t%d\t%d\n" % (m, s, w, d, l))


def read_summary(path):
    bins = {}
    total = 0
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            m, s, w, d, l = (int(x) for x in line.split())
            bins[(m, s)] = [w, d, l]
            total += w + d + l
    return bins, total


def probabilities(p, s, m):
    t = min(max(m / 78.0, 0.0), 1.0)
    a = p[0] + p[1] * t + p[2] * t * t
    b = p[3] + p[4] * t + p[5] * t * t
    if b <= 1.0 or a <= 0.0:
        return None
    def sig(x):
        return 1.0 / (1.0 + math.exp(-x)) if x > -700 else 0.0
    win = sig((s - a) / b)
    loss = sig((-s - a) / b)
    return win, 1.0 - win - loss, loss


def log_likelihood(p, bins):
    ll = 0.0
    for (m, s), (w, d, l) in bins.items():
        r = probabilities(p, s, m)
        if r is None:
            return -1e300
        for n, q in zip((w, d, l), r):
            if n:
                ll += n * math.log(max(q, 1e-12))
    return ll


def nelder_mead(f, x0, steps, iterations=4000, tolerance=1e-7):
    """Maximises f from x0 (the downhill simplex method)."""
    n = len(x0)
    simplex = [list(x0)]
    for i in range(n):
        x = list(x0)
        x[i] += steps[i]
        simplex.append(x)
    values = [f(x) for x in simplex]
    for _ in range(iterations):
        order = sorted(range(n + 1), key=lambda i: -values[i])
        simplex = [simplex[i] for i in order]
        values = [values[i] for i in order]
        if abs(values[0] - values[-1]) <= tolerance * (abs(values[0]) + 1e-9):
            break
        centre = [sum(x[j] for x in simplex[:-1]) / n for j in range(n)]
        worst = simplex[-1]
        reflected = [centre[j] + (centre[j] - worst[j]) for j in range(n)]
        fr = f(reflected)
        if fr > values[0]:
            expanded = [centre[j] + 2 * (centre[j] - worst[j]) for j in range(n)]
            fe = f(expanded)
            simplex[-1], values[-1] = (expanded, fe) if fe > fr else (reflected, fr)
        elif fr > values[-2]:
            simplex[-1], values[-1] = reflected, fr
        else:
            contracted = [centre[j] + 0.5 * (worst[j] - centre[j]) for j in range(n)]
            fc = f(contracted)
            if fc > values[-1]:
                simplex[-1], values[-1] = contracted, fc
            else:
                best = simplex[0]
                simplex = [best] + [[best[j] + 0.5 * (x[j] - best[j]) for j in range(n)]
                                    for x in simplex[1:]]
                values = [values[0]] + [f(x) for x in simplex[1:]]
    return simplex[0], values[0]


def main(argv):
    summary_out = None
    from_summary = None
    paths = []
    i = 0
    while i < len(argv):
        if argv[i] == "--summary" and i + 1 < len(argv):
            summary_out = argv[i + 1]
            i += 2
        elif argv[i] == "--from-summary" and i + 1 < len(argv):
            from_summary = argv[i + 1]
            i += 2
        else:
            paths.append(argv[i])
            i += 1
    if from_summary:
        bins, total = read_summary(from_summary)
    elif paths:
        bins, total = read_records(paths)
        if summary_out:
            write_summary(summary_out, bins, total, " ".join(p.split("/")[-1] for p in paths))
    else:
        print(__doc__)
        print("usage: fit.py [--summary OUT.tsv] RECORDS... | --from-summary FILE")
        return 2
    games = sum(w + d + l for w, d, l in bins.values())
    print("moves: %d in %d groups" % (total, len(bins)))
    p, ll = nelder_mead(lambda x: log_likelihood(x, bins), [100.0, 100.0, 0.0, 60.0, 40.0, 0.0],
                        [30.0, 30.0, 30.0, 20.0, 20.0, 20.0])
    # Restart from the result once: the simplex can stall on a ridge.
    p, ll = nelder_mead(lambda x: log_likelihood(x, bins), p, [10.0, 10.0, 10.0, 5.0, 5.0, 5.0])
    print("log-likelihood per move: %.5f" % (ll / games))
    print("static constexpr double A_WDL[3] = {%.1f, %.1f, %.1f};" % tuple(p[:3]))
    print("static constexpr double B_WDL[3] = {%.1f, %.1f, %.1f};" % tuple(p[3:]))
    for m, name in ((78, "full material"), (40, "middle game"), (20, "endgame")):
        for s in (0, 100, 300):
            w, d, l = probabilities(p, s, m)
            print("%-13s (material %2d) score %+4d: wdl %4d %4d %4d"
                  % (name, m, s, round(1000 * w), 1000 - round(1000 * w) - round(1000 * l),
                     round(1000 * l)))
    # How well the model meets the data: observed and predicted scores by score band.
    print("score band   moves  observed W/D/L %      model W/D/L %")
    bands = {}
    for (m, s), (w, d, l) in bins.items():
        band = max(-6, min(6, int(math.floor(s / 100.0))))
        b = bands.setdefault(band, [0, 0, 0, 0.0, 0.0, 0.0])
        r = probabilities(p, s, m)
        n = w + d + l
        b[0] += w; b[1] += d; b[2] += l
        b[3] += n * r[0]; b[4] += n * r[1]; b[5] += n * r[2]
    for band in sorted(bands):
        w, d, l, pw, pd, pl = bands[band]
        n = w + d + l
        print("%5d..%-5d %6d  %5.1f %5.1f %5.1f      %5.1f %5.1f %5.1f"
              % (band * 100, band * 100 + 99, n, 100.0 * w / n, 100.0 * d / n, 100.0 * l / n,
                 100.0 * pw / n, 100.0 * pd / n, 100.0 * pl / n))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
