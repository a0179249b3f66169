#!/usr/bin/env python3
"""Measures graph's automatic legend placement on the pixels it covers.

    legend_placement.py [--count N] [--seed S] [--graph PATH]

Draws N random plots (2 to 6 datasets each: lines, scatters, clusters,
steps, noisy curves) to PNG. For each plot the legend's automatic place is
read from --report-layout, and the boxes of the nine fixed places (ne nw
se sw n s e w c) from the same plot drawn with each; then the plot is drawn
without a legend or frame and the drawn (non-white) pixels inside each box are
counted. The automatic place should cover no more than the best fixed one
(a legend placed outside the frame covers nothing). Prints each plot where
it covers more, a summary line, and exits 1 when one covers more than the
best fixed place by more than --tolerance (a share; default 0).
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

SPOTS = ["ne", "nw", "se", "sw", "n", "s", "e", "w", "c"]


def random_plot(rng):
    """Plain text of 2 to 6 datasets, and graph's options for them."""
    n = rng.randint(2, 6)
    lines, opts = [], []
    for k in range(n):
        kind = rng.choice(["line", "scatter", "cluster", "curve", "step"])
        m = rng.randint(20, 300)
        pts = []
        if kind == "line":
            a, b = rng.uniform(-1, 1), rng.uniform(-1, 1)
            pts = [(i / m, 0.5 + a * (i / m - 0.5) + b * 0.1) for i in range(m)]
        elif kind == "scatter":
            pts = [(rng.random(), rng.random()) for _ in range(m // 3)]
        elif kind == "cluster":
            cx, cy, s = rng.random(), rng.random(), rng.uniform(0.03, 0.15)
            pts = [(rng.gauss(cx, s), rng.gauss(cy, s)) for _ in range(m)]
        elif kind == "curve":
            f, p, a = rng.uniform(0.5, 4), rng.uniform(0, 6.3), rng.uniform(0.1, 0.5)
            import math
            pts = [(i / m, 0.5 + a * math.sin(2 * math.pi * f * i / m + p) + rng.gauss(0, 0.02))
                   for i in range(m)]
        else:
            y = rng.random()
            for i in range(m):
                y = min(1, max(0, y + rng.choice([-0.05, 0, 0.05])))
                pts.append((i / m, y))
        lines += [f"{x:.5f} {y:.5f}" for x, y in pts] + [""]
        opts.append(kind)
    return "\n".join(lines), opts


def pixels(png):
    """Width, height and the rows of a PNG as bytes (RGB), through netpbm."""
    ppm = subprocess.run(["pngtopnm", png], capture_output=True, check=True).stdout
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
    w, h = int(m.group(1)), int(m.group(2))
    return w, h, ppm[m.end():]


def drawn_in(img, box):
    """Drawn pixels inside a box given in page fractions."""
    w, h, data = img
    x0, y0, x1, y1 = box
    c0, c1 = int(x0 * w), int(x1 * w + 0.999)
    r0, r1 = int((1 - y1) * h), int((1 - y0) * h + 0.999)
    count = 0
    for r in range(max(0, r0), min(h, r1)):
        row = data[3 * (r * w + max(0, c0)):3 * (r * w + min(w, c1))]
        count += sum(1 for i in range(0, len(row), 3) if row[i:i + 3] != b"\xff\xff\xff")
    return count


def legend_box(stderr):
    m = re.search(r"graph: legend (auto )?(\S+) (\S+) (\S+) (\S+) (\S+)", stderr)
    return m.group(2), [float(v) for v in m.groups()[2:]]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--count", type=int, default=200)
    ap.add_argument("--seed", type=int, default=28)
    ap.add_argument("--graph", default="graph")
    ap.add_argument("--tolerance", type=float, default=0.0)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    failures, outside, ties, beyond, worst = 0, 0, 0, 0, 0.0
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "d.txt")
        png = os.path.join(tmp, "p.png")
        for i in range(args.count):
            text, kinds = random_plot(rng)
            open(data, "w").write(text)
            base = [args.graph, "-T", "png", "--report-layout"]
            # Symbols for the scatters: the options apply to the whole file,
            # so a plot with a scatter draws every dataset with a small mark.
            if "scatter" in kinds or "cluster" in kinds:
                base += ["-S", "4", "0.015"]
            base += ["--name", "data %d"]

            def run(*extra, out=os.devnull):
                with open(out, "wb") as f:
                    r = subprocess.run(base[:-2] + list(extra) + base[-2:] + [data], stdout=f,
                                       stderr=subprocess.PIPE, text=True, check=True)
                return r.stderr

            spot, auto_box = legend_box(run("--legend", "auto"))
            # The data alone are counted: the frame's ticks and labels are
            # left out (-g 0 keeps the plot area where it is).
            run("--legend", "none", "-g", "0", out=png)
            img = pixels(png)
            fixed = {s: legend_box(run("--legend", s))[1] for s in SPOTS}
            covered = {s: drawn_in(img, b) for s, b in fixed.items()}
            best = min(covered.values())
            auto = 0 if spot == "outside" else drawn_in(img, auto_box)
            outside += spot == "outside"
            ties += auto == best
            if auto > best:
                failures += 1
                worst = max(worst, auto / max(best, 1) - 1)
                beyond += auto > best * (1 + args.tolerance)
                print(f"plot {i}: automatic ({spot}) covers {auto} pixels, "
                      f"{min(covered, key=covered.get)} only {best}")
    print(f"{args.count} plots: automatic no worse than the best fixed place in "
          f"{args.count - failures}, as good in {ties}, outside in {outside}; "
          f"at most {100 * worst:.0f}% worse; beyond the tolerance in {beyond}")
    return 1 if beyond else 0


if __name__ == "__main__":
    sys.exit(main())
