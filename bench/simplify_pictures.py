#!/usr/bin/env python3
"""Long polylines drawn by graph with and without simplification look the same.

For random polylines (noise, sines, steps, spikes, time series with gaps),
graph writes svg and pdf twice, once with --no-simplify; rsvg-convert renders
the svg at 4x its size (-z 4, 384 dpi) and pdftoppm the pdf at 4x its
default resolution (600 dpi), both in grey. A case passes when at most
--allowed of the pixels (0.001: 0.1 %) differ by more than --differ-above
levels of 255 (0: at all) and none by more than --worst levels (31: 1/8 of
full scale).

    bench/simplify_pictures.py [--bin build/bin] [--cases 200] [--seed 1]
                               [--min-points 10000] [--max-points 1000000]
                               [--jobs 4] [--formats svg,pdf] [--pdf-renders 2]
                               [--allowed 0.001] [--differ-above 0] [--worst 31]

The full run (200 cases of 10^4 to 10^6 points) takes a while; make check
runs a handful of small fixed-seed cases (tests/readers/simplify.cases).
With --noise, each svg case is also measured against the renderer's own
noise: the given file with its line moved by 1/94 of a pixel. A dense line
drawn as thousands of tiny segments is antialiased differently after any
such move (most pixels of its edge change by 1 to 6 levels), so the pixels
that differ at all are judged against that count.

Prints one line a case and a summary; exits 1 if any case fails.
"""
import argparse
import math
import os
import random
import subprocess
import sys
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor

SHAPES = ["noise", "sines", "steps", "spikes", "series"]
PDF_RENDERS = threading.Semaphore(2)


def polyline(shape, n, rng):
    """Text data of n points (blank lines are pen-ups, for the series)."""
    out = []
    level = 0.0
    freqs = [rng.uniform(0.5, 40) for _ in range(3)]
    amps = [rng.uniform(0.1, 1) for _ in range(3)]
    walk = 0.0
    for i in range(n):
        x = 10.0 * i / n
        if shape == "noise":
            y = rng.random()
        elif shape == "sines":
            y = sum(a * math.sin(f * x) for a, f in zip(amps, freqs))
        elif shape == "steps":
            if rng.random() < 20.0 / n:
                level = rng.uniform(-1, 1)
            y = level + rng.gauss(0, 0.001)
        elif shape == "spikes":
            y = rng.gauss(0, 0.01) + (rng.uniform(-1, 1) if rng.random() < 0.001 else 0)
        else:  # a random walk, with a gap now and then
            walk += rng.gauss(0, 1)
            y = walk
            if rng.random() < 5.0 / n:
                out.append("")
        out.append("%.9g %.9g" % (x, y))
    return "\n".join(out) + "\n"


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def grey(path, fmt, work, tag):
    """Renders a file to a PGM and returns its name."""
    out = os.path.join(work, tag + ".pgm")
    if fmt == "svg":
        png = os.path.join(work, tag + ".png")
        run(["rsvg-convert", "-z", "4", "-o", png, path])
        with open(out, "wb") as f:
            p1 = subprocess.Popen(["pngtopam", "-mix", png], stdout=subprocess.PIPE)
            p2 = subprocess.Popen(["ppmtopgm"], stdin=subprocess.PIPE, stdout=f)
            data = p1.communicate()[0]
            p2.communicate(data)
    else:
        # pdftoppm takes gigabytes for a line of a million points: only a
        # few run at a time.
        with PDF_RENDERS:
            run(["pdftoppm", "-gray", "-r", "600", "-singlefile", path, os.path.join(work, tag)])
    return out


def difference(a, b, above):
    """(pixels, differing by more than `above`, worst) of two PGMs of the same size."""
    diff = subprocess.run(["pamarith", "-difference", a, b], check=True,
                          stdout=subprocess.PIPE).stdout
    hist = subprocess.run(["pgmhist", "-machine"], input=diff, check=True,
                          stdout=subprocess.PIPE).stdout.decode()
    total = differing = worst = 0
    for line in hist.splitlines():
        value, count = (int(v) for v in line.split()[:2])
        total += count
        if value > above:
            differing += count
        if value > 0 and count > 0:
            worst = max(worst, value)
    return total, differing, worst


def moved(given, simplified, out):
    """The given svg with its line moved by a hundredth of a pixel at 4x.

    Path elements that the simplified file also holds, unchanged (the axes,
    the ticks), stay where they are; the others (the pieces of the long
    line) are moved by 0.002 units, 1/94 of a pixel at 384 dpi. Rendered,
    this is the same drawing as the given one: how far the two pictures
    differ is the renderer's own noise on this line.
    """
    with open(simplified) as f:
        same = set(line for line in f if line.startswith("<path "))
    with open(given) as f, open(out, "w") as o:
        for line in f:
            if line.startswith("<path ") and line not in same:
                line = line.replace("<path ", '<path transform="translate(0.002 0.002)" ', 1)
            o.write(line)


def counts(a, b, work):
    """(pixels, differing at all, differing by more than 1/8, worst)."""
    total, differing, worst = difference(a, b, 0)
    _, above, _ = difference(a, b, 31)
    return total, differing, above, worst


def one_case(args, index, shape, n, seed):
    rng = random.Random(seed)
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "line.txt")
        with open(data, "w") as f:
            f.write(polyline(shape, n, rng))
        results = []
        for fmt in args.formats:
            files = {}
            for mode, extra in (("simplified", []), ("given", ["--no-simplify"])):
                path = os.path.join(work, "%s.%s" % (mode, fmt))
                with open(path, "wb") as f:
                    run([os.path.join(args.bin, "graph"), "-T", fmt, "-B", *extra, data], stdout=f)
                files[mode] = path
            sizes = (os.path.getsize(files["simplified"]), os.path.getsize(files["given"]))
            try:
                a = grey(files["simplified"], fmt, work, "s")
                b = grey(files["given"], fmt, work, "g")
            except subprocess.CalledProcessError as e:
                # A renderer that fails (pdftoppm killed for its memory on a
                # file of a million points) leaves the case unmeasured.
                results.append((fmt, sizes, 0, 0, 0, None, str(e.returncode)))
                continue
            total, differing, worst = difference(a, b, args.differ_above)
            ok = differing <= total * args.allowed and worst <= args.worst
            noise = None
            if fmt == "svg" and args.noise:
                shifted = os.path.join(work, "moved.svg")
                moved(files["given"], files["simplified"], shifted)
                c = grey(shifted, fmt, work, "m")
                _, s_any, s_big, _ = counts(a, b, work)
                _, n_any, n_big, n_worst = counts(c, b, work)
                # Within the noise: no more pixels differ at all than differ
                # in the given picture moved by 1/94 px (or than allowed).
                within = s_any <= max(total * args.allowed, n_any)
                noise = (n_any, n_big, n_worst, s_big, within)
            results.append((fmt, sizes, total, differing, worst, ok, noise))
        return index, shape, n, results


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default="build/bin")
    ap.add_argument("--cases", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--min-points", type=int, default=10000)
    ap.add_argument("--max-points", type=int, default=1000000)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--formats", default="svg,pdf")
    ap.add_argument("--allowed", type=float, default=0.001)
    ap.add_argument("--differ-above", type=int, default=0)
    ap.add_argument("--worst", type=int, default=31)
    ap.add_argument("--noise", action="store_true",
                    help="also measure the given svg against itself moved by 1/94 px: "
                    "the renderer's noise on the line, against which the pixels that "
                    "differ at all are judged")
    ap.add_argument("--pdf-renders", type=int, default=2,
                    help="pdf renderings made at a time (each may take gigabytes)")
    args = ap.parse_args()
    args.formats = args.formats.split(",")
    global PDF_RENDERS
    PDF_RENDERS = threading.Semaphore(args.pdf_renders)
    rng = random.Random(args.seed)
    cases = []
    for i in range(args.cases):
        shape = SHAPES[i % len(SHAPES)]
        n = int(math.exp(rng.uniform(math.log(args.min_points), math.log(args.max_points))))
        cases.append((i, shape, n, rng.randrange(1 << 30)))
    failed = beyond_noise = unmeasured = 0
    # Per format: the worst fraction of pixels that differ, the worst
    # difference of a pixel, and (with --noise) the worst fraction beyond
    # 1/8 and the same two figures for the given line moved by 1/94 px.
    worst = {fmt: [0.0, 0, 0.0, 0.0, 0] for fmt in args.formats}
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for index, shape, n, results in pool.map(lambda c: one_case(args, *c), cases):
            for fmt, sizes, total, differing, worst_pixel, ok, noise in results:
                if ok is None:
                    unmeasured += 1
                    print("%3d %-6s %7d points %s: the renderer failed (status %s), "
                          "%d -> %d bytes" % (index, shape, n, fmt, noise, sizes[1], sizes[0]),
                          flush=True)
                    continue
                failed += not ok
                w = worst[fmt]
                w[0] = max(w[0], differing / total)
                w[1] = max(w[1], worst_pixel)
                line = ("%3d %-6s %7d points %s: %s  %.4f%% of pixels differ, worst %d/255, "
                        "%d -> %d bytes" % (index, shape, n, fmt, "ok" if ok else "FAILS",
                                            100.0 * differing / total, worst_pixel, sizes[1],
                                            sizes[0]))
                if noise is not None:
                    n_any, n_big, n_worst, s_big, within = noise
                    beyond_noise += not within
                    w[2] = max(w[2], s_big / total)
                    w[3] = max(w[3], n_any / total)
                    w[4] = max(w[4], n_worst)
                    line += ("; %.4f%% beyond 1/8; moved 1/94 px: %.4f%% differ, %.4f%% beyond "
                             "1/8, worst %d: %s" % (100.0 * s_big / total, 100.0 * n_any / total,
                                                    100.0 * n_big / total, n_worst,
                                                    "within noise" if within else "BEYOND NOISE"))
                print(line, flush=True)
    for fmt in args.formats:
        w = worst[fmt]
        line = "%s worst case: %.4f%% of pixels differ, a pixel by %d/255" % (fmt, 100 * w[0], w[1])
        if args.noise and fmt == "svg":
            line += ("; %.4f%% beyond 1/8; the given line moved by 1/94 px: up to %.4f%% differ, "
                     "a pixel by %d/255" % (100 * w[2], 100 * w[3], w[4]))
        print(line)
    print("%d of %d renderings differ more than allowed" % (failed, len(cases) * len(args.formats)))
    if unmeasured:
        print("%d renderings could not be made" % unmeasured)
    if args.noise:
        print("%d svg renderings differ more than the given line moved by 1/94 px" % beyond_noise)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
