#!/usr/bin/env python3
# Fits the win/draw/loss model of search/wdl.cpp to self-play records and keeps their summary.
# Usage: fit.py [--summary OUT.tsv] RECORDS...   (records of orbenil-selfplay --wdl-data)
#        fit.py --from-summary summary.tsv       (the fit again from a kept summary)
"""The model: the side to move wins with probability 1 / (1 + exp((a - s) / b)) and loses
with 1 / (1 + exp((a + s) / b)), the rest is the draw; s is the engine's score in
centipawns, and a (the score at which a win is as likely as not) and b (the spread) depend
on the material of both sides in pawns (pawn 1, knight and bishop 3, rook 5, queen 9; 78 at
the start). The material range is cut into GRUPOS; in each, a and b maximise the
likelihood of the games' results over every recorded move of that material, and the engine
takes them at the group's mean material and interpolates linearly in between. Records are
grouped by material and by score in steps of PASO centipawns (the step's middle stands for
it); scores beyond LIMITE are left out, being decided games that add nothing to the shape."""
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


GRUPOS = [(0, 10), (11, 20), (21, 30), (31, 40), (41, 50), (51, 60), (61, 70), (71, 78)]


def probability_pair(a, b, s):
    """Win, draw and loss probabilities of a score for one a and b."""
    def sig(x):
        return 1.0 / (1.0 + math.exp(-x)) if x > -700 else 0.0
    win = sig((s - a) / b)
    loss = sig((-s - a) / b)
    return win, 1.0 - win - loss, loss


def parameters(model, m):
    """a and b at material m: linear between the groups' mean materials, flat beyond."""
    knots, a, b = model
    if m <= knots[0]:
        return a[0], b[0]
    for i in range(1, len(knots)):
        if m <= knots[i]:
            f = (m - knots[i - 1]) / (knots[i] - knots[i - 1])
            return a[i - 1] + f * (a[i] - a[i - 1]), b[i - 1] + f * (b[i] - b[i - 1])
    return a[-1], b[-1]


def probabilities(model, s, m):
    a, b = parameters(model, m)
    return probability_pair(a, b, s)


def log_likelihood_pair(p, bins):
    a, b = p
    if a <= 0.0 or b <= 1.0:
        return -1e300
    ll = 0.0
    for (_m, s), (w, d, l) in bins.items():
        for n, q in zip((w, d, l), probability_pair(a, b, s)):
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
    print("moves: %d in %d groups" % (total, len(bins)))
    knots, a, b = [], [], []
    print("material  moves  mean material     a      b")
    for lo, hi in GRUPOS:
        sub = {k: v for k, v in bins.items() if lo <= k[0] <= hi}
        n = sum(sum(v) for v in sub.values())
        mean = sum(k[0] * sum(v) for k, v in sub.items()) / n
        p, _ = nelder_mead(lambda x: log_likelihood_pair(x, sub), [100.0, 100.0], [30.0, 30.0])
        p, _ = nelder_mead(lambda x: log_likelihood_pair(x, sub), p, [5.0, 5.0])
        knots.append(mean)
        a.append(p[0])
        b.append(p[1])
        print("%3d..%-3d %7d  %13.1f  %6.1f %6.1f" % (lo, hi, n, mean, p[0], p[1]))
    # The engine interpolates between the groups, so each group's pair is then fitted
    # again over every move with the interpolated model, a few rounds, one group at a time.
    by_material = {}
    for (m, sc), c in bins.items():
        by_material.setdefault(m, {})[(m, sc)] = c
    for _round in range(3):
        for i in range(len(knots)):
            lo = knots[i - 1] if i > 0 else -1
            hi = knots[i + 1] if i + 1 < len(knots) else 1000
            near = {k: v for m, group in by_material.items() if lo < m < hi for k, v in group.items()}

            def ll(x, i=i, near=near):
                if x[0] <= 0.0 or x[1] <= 1.0:
                    return -1e300
                trial = (knots, a[:i] + [x[0]] + a[i + 1:], b[:i] + [x[1]] + b[i + 1:])
                total_ll = 0.0
                for (m, sc), counts in near.items():
                    for n, q in zip(counts, probabilities(trial, sc, m)):
                        if n:
                            total_ll += n * math.log(max(q, 1e-12))
                return total_ll
            p, _ = nelder_mead(ll, [a[i], b[i]], [5.0, 5.0])
            a[i], b[i] = p[0], p[1]
    print("after the joint rounds:")
    for i in range(len(knots)):
        print("  material %5.1f  a %6.1f  b %6.1f" % (knots[i], a[i], b[i]))
    model = (knots, a, b)
    print("static constexpr double M_WDL[%d] = {%s};" % (len(knots), ", ".join("%.1f" % x for x in knots)))
    print("static constexpr double A_WDL[%d] = {%s};" % (len(a), ", ".join("%.1f" % x for x in a)))
    print("static constexpr double B_WDL[%d] = {%s};" % (len(b), ", ".join("%.1f" % x for x in b)))
    for m, name in ((78, "full material"), (40, "middle game"), (20, "endgame")):
        for s in (0, 100, 300):
            w, d, l = probabilities(model, s, m)
            print("%-13s (material %2d) score %+4d: wdl %4d %4d %4d"
                  % (name, m, s, round(1000 * w), 1000 - round(1000 * w) - round(1000 * l),
                     round(1000 * l)))
    # How well the model meets the data: observed and predicted scores by score band.
    print("score band   moves  observed W/D/L %      model W/D/L %")
    bands = {}
    for (m, s), (w, d, l) in bins.items():
        band = max(-6, min(6, int(math.floor(s / 100.0))))
        b = bands.setdefault(band, [0, 0, 0, 0.0, 0.0, 0.0])
        r = probabilities(model, s, m)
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
