#!/usr/bin/env python3
"""Draws random graphs as SVG and reads the text back: no two labels may
overlap and none may leave the page.

Each graph gets random axis ranges (ordinary ones, small ranges at large
offsets such as Unix times and Julian dates, logarithmic axes, time axes),
given or automatic tick spacings, grid styles, axis ends, tick sizes, font
names and sizes, plot sizes, and label and title lengths. Every <text>
element of the SVG is measured with the font's own metrics (the AFM files
of the URW base 35 fonts the SVG names): each character's ink box, placed
along the baseline by the advance widths, turned with the element. The
runs of one label (a mantissa, its "x10" and its exponent are three
elements) are joined back into the label they make.

The frame keeps at least an eighth of the page from each edge: nearer,
no size of tick label leaves room for them and the axis label.

Two labels overlap when ink boxes of the two meet by more than a tenth of
an em both across and along; the one place the frame's layout lets labels
touch, the corner where the first label of each axis stands, comes within
that (less than a tenth of an em).

  label_collisions.py --bin BUILD/bin [--count N] [--seed S]
"""
import argparse
import html
import os
import random
import re
import subprocess
import sys

AFM_DIR = "/usr/share/fonts/type1/urw-base35"
FONTS = {
    "Helvetica": "NimbusSans-Regular",
    "Helvetica-Bold": "NimbusSans-Bold",
    "Times-Roman": "NimbusRoman-Regular",
    "Times-Bold": "NimbusRoman-Bold",
    "Courier": "NimbusMonoPS-Regular",
}
# Characters outside ASCII that labels use, by their glyph names.
GLYPH_NAMES = {"\u00d7": "multiply", "\u2212": "minus", "\u00b5": "mu", "\u00b0": "degree"}
TOLERANCE = 0.1  # ems


def read_afm(name):
    by_code, by_name = {}, {}
    with open(os.path.join(AFM_DIR, name + ".afm"), encoding="latin-1") as f:
        for line in f:
            if not line.startswith("C "):
                continue
            fields = dict(p.strip().split(" ", 1) for p in line.split(";") if p.strip())
            code = int(fields["C"])
            box = [int(v) for v in fields["B"].split()]
            metric = (int(fields["WX"]), box)
            by_name[fields["N"]] = metric
            if code >= 0:
                by_code[chr(code)] = metric
    return by_code, by_name


METRICS = {}


def metrics(family):
    name = FONTS.get(family, "NimbusSans-Regular")
    if name not in METRICS:
        METRICS[name] = read_afm(name)
    return METRICS[name]


def glyph(family, ch):
    by_code, by_name = metrics(family)
    if ch in by_code and ch not in GLYPH_NAMES:
        return by_code[ch]
    if ch in GLYPH_NAMES and GLYPH_NAMES[ch] in by_name:
        return by_name[GLYPH_NAMES[ch]]
    return (556, [0, 0, 556, 723])


TEXT = re.compile(r'<text transform="translate\(([-0-9.e]+),([-0-9.e]+)\)(?: rotate\(([-0-9.e]+)\))?"'
                  r'[^>]*font-family="([^",]*)[^"]*"[^>]*font-size="([0-9.e]+)"[^>]*>(.*?)</text>', re.S)


def runs_of(svg):
    """Each text element: its ink boxes (page coordinates), the end of its
    baseline, its font size and angle."""
    out = []
    for m in TEXT.finditer(svg):
        x, y = float(m.group(1)), float(m.group(2))
        angle = float(m.group(3) or 0)
        family, size = m.group(4), float(m.group(5))
        text = html.unescape(re.sub(r"<[^>]*>", "", m.group(6)))
        boxes, advance = [], 0.0
        for ch in text:
            wx, (llx, lly, urx, ury) = glyph(family, ch)
            if ch != " " and urx > llx:
                # Along the baseline u, and up v (SVG's y points down).
                boxes.append((advance + llx * size / 1000, advance + urx * size / 1000,
                              lly * size / 1000, ury * size / 1000))
            advance += wx * size / 1000
        placed = [place(b, x, y, angle) for b in boxes]
        end = place((advance, advance, 0, 0), x, y, angle)
        out.append({"boxes": placed, "start": (x, y), "end": (end[0], end[2]), "size": size,
                    "angle": angle, "text": text})
    return out


def place(box, x, y, angle):
    u0, u1, v0, v1 = box
    if angle == 0:
        return (x + u0, x + u1, y - v1, y - v0)
    if abs(angle + 90) < 1e-6:  # the baseline runs up the page
        return (x - v1, x - v0, y - u1, y - u0)
    if abs(angle - 90) < 1e-6:
        return (x + v0, x + v1, y + u0, y + u1)
    return (x + u0, x + u1, y - v1, y - v0)


def labels_of(runs):
    """Joins runs that continue one another along one baseline."""
    labels = []
    for r in runs:
        last = labels[-1] if labels else None
        if last is not None and last["angle"] == r["angle"] and r["boxes"]:
            ex, ey = last["end"]
            sx, sy = r["start"]
            em = max(last["size"], r["size"])
            along = abs(sx - ex) if r["angle"] == 0 else abs(sy - ey)
            across = abs(sy - ey) if r["angle"] == 0 else abs(sx - ex)
            if along < 0.3 * em and across < 0.8 * em:
                last["boxes"] += r["boxes"]
                last["end"] = r["end"]
                last["text"] += "|" + r["text"]
                last["size"] = em
                continue
        labels.append(dict(r))
    return [l for l in labels if l["boxes"]]


def overlap(a, b, tol):
    for (ax0, ax1, ay0, ay1) in a["boxes"]:
        for (bx0, bx1, by0, by1) in b["boxes"]:
            if min(ax1, bx1) - max(ax0, bx0) > tol and min(ay1, by1) - max(ay0, by0) > tol:
                return True
    return False


def page_size(svg):
    m = re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)"', svg)
    return float(m.group(1)), float(m.group(2))


def problems(svg):
    w, h = page_size(svg)
    labels = labels_of(runs_of(svg))
    found = []
    for i, a in enumerate(labels):
        xs = [v for b in a["boxes"] for v in b[:2]]
        ys = [v for b in a["boxes"] for v in b[2:]]
        if min(xs) < -0.5 or max(xs) > w + 0.5 or min(ys) < -0.5 or max(ys) > h + 0.5:
            found.append("off the page: %r" % a["text"])
        for b in labels[i + 1:]:
            tol = TOLERANCE * min(a["size"], b["size"])
            if overlap(a, b, tol):
                found.append("overlap: %r and %r" % (a["text"], b["text"]))
    return found


def random_words(rng, most):
    n = rng.randint(0, most)
    return "".join(rng.choice("abcdefghijklmnopqrstuvwxyz ABCXYZ0123(),") for _ in range(n)).strip()


def random_range(rng, log):
    if log:
        lo = 10 ** rng.uniform(-8, 8)
        return lo, lo * 10 ** rng.uniform(0.3, 12)
    kind = rng.random()
    if kind < 0.4:
        lo = rng.choice([-1, 1]) * 10 ** rng.uniform(-6, 8) * rng.random()
        return lo, lo + 10 ** rng.uniform(-6, 9)
    if kind < 0.7:
        base = rng.choice([1.7e9, 2460000.5, 6.4e6, 1e15, 1.7e12, -1.7e9])
        return base, base + 10 ** rng.uniform(-3, 3) * abs(base) * 1e-9 * rng.uniform(1, 10)
    lo = rng.uniform(-100, 100)
    return lo, lo + rng.uniform(0.001, 1000)


def random_graph(rng):
    args = ["-T", "svg"]
    axes = {}
    for axis in "xy":
        log = rng.random() < 0.15
        time = not log and axis == "x" and rng.random() < 0.15
        if time:
            lo = rng.uniform(-2e9, 4e9)
            hi = lo + 10 ** rng.uniform(-3, 10)
            args += ["--time-axis", "x"]
            if rng.random() < 0.5:
                args += ["--time-zone", rng.choice(["Europe/Berlin", "America/New_York", "UTC"])]
        else:
            lo, hi = random_range(rng, log)
        if log:
            args += ["-l", axis]
        axes[axis] = (lo, hi)
        if rng.random() < 0.5:
            limits = ["-" + axis, repr(lo), repr(hi)]
            if not log and rng.random() < 0.3:
                limits.append(repr((hi - lo) / rng.choice([3, 7, 20, 50, 200])))
            args += limits
    args += ["-g", str(rng.choice([1, 2, 2, 3, 4]))]
    args += ["-f", "%.3f" % rng.uniform(0.03, 0.08)]
    args += ["--title-font-size", "%.3f" % rng.uniform(0.04, 0.09)]
    args += ["-k", "%.3f" % rng.choice([0.02, 0.02, -0.02, 0.03, -0.01])]
    args += ["-F", rng.choice(list(FONTS))]
    width = rng.uniform(0.35, 0.7)
    height = rng.uniform(0.35, 0.7)
    args += ["-w", "%.3f" % width, "-h", "%.3f" % height,
             "-r", "%.3f" % rng.uniform(0.15, 0.88 - width), "-u", "%.3f" % rng.uniform(0.15, 0.85 - height)]
    args += ["--bitmap-size", rng.choice(["300x300", "570x570", "1000x1000"])]
    if rng.random() < 0.3:
        args.append("-Q")
    if rng.random() < 0.2:
        args += ["-E", rng.choice("xy")]
    for option, most in (("-X", 24), ("-Y", 20), ("-L", 20)):
        words = random_words(rng, most)
        if words:
            args += [option, words]
    data = "%r %r\n%r %r\n" % (axes["x"][0], axes["y"][0], axes["x"][1], axes["y"][1])
    return args, data


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=27)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    graph = os.path.join(args.bin, "graph")
    failures = 0
    for n in range(args.count):
        options, data = random_graph(rng)
        done = subprocess.run([graph] + options, input=data.encode(), capture_output=True,
                              timeout=60)
        if done.returncode != 0:
            print("graph %d failed: %s" % (n, done.stderr.decode(errors="replace")))
            failures += 1
            continue
        found = problems(done.stdout.decode("utf-8", errors="replace"))
        if found:
            failures += 1
            quoted = " ".join("'%s'" % a for a in options)
            print("graph %d: printf '%s' | graph %s" % (n, data.replace("\n", "\\n"), quoted))
            for p in found[:5]:
                print("   ", p)
    print("%d of %d graphs with labels that overlap or leave the page" % (failures, args.count))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
