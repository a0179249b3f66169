"""A metafile replayed by plot draws in png what direct drawing draws.

  meta_replay_pixels.py GALLERY_SCRIPT [--only KIND] [--random N] [-v]

The programs are on PATH. Each picture is drawn twice, once with `-T png`
and once with `-T meta` piped through `plot -T png`, and the two are
decoded by netpbm (pngtopnm) and compared pixel by pixel. The kinds of
picture, and how far they may differ:

  exact    identical: a six-point line, lines on the page's edges,
           glyphdemo, and fontchart's pages, the lower half of every font
           it offers and a few other pages (upper halves, octal and
           hexadecimal numbering, boxes, rows of the EUC font). Their
           numbers have six significant digits or fewer, which the
           metafile's single precision gives back exactly.
  gallery  the gallery's commands (the list in scripts/gallery): no
           channel differs by more than a level, at a rounding tie.
  random   N random graphs (default 50): datasets, line modes, symbols,
           grids, log axes, colours, fills, widths, fonts and limits drawn
           from a seeded generator, some with data of ten digits. graph
           computes its own coordinates, which single precision keeps to
           about 1e-5 of a pixel: no channel may differ by more than an
           antialiasing shade (SHADE levels).

Prints a line for each picture that fails (for each picture with -v), and
then "every picture agrees" or how many did; with --only random, also how
many came out identical, how many within a shade, and the largest
difference seen. Exits 1 when a
picture fails.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

# The largest difference of a channel that counts as a shade of
# antialiasing, in levels of 255.
SHADE = 4


def gallery_commands(gallery):
    """(name, command writing a png to stdout) from the gallery's list."""
    text = open(gallery, encoding="utf-8").read()
    for m in re.finditer(r'^  "(\w+)\|[^|]*\|(.*)"$', text, re.M):
        command = re.sub(r"\s*>\s*\w+\.png$", "", m.group(2).replace('\\"', '"'))
        yield m.group(1), command


def pixels(png):
    """(size, RGB bytes) of a png, decoded by pngtopnm."""
    ppm = subprocess.run(["pngtopnm"], input=png, capture_output=True, check=True).stdout
    magic, width, height, maxval, data = ppm.split(maxsplit=4)
    assert magic == b"P6" and maxval == b"255", "pngtopnm should give an 8-bit pixmap"
    return (int(width), int(height)), data


def draw(command, cwd):
    p = subprocess.run(["bash", "-o", "pipefail", "-c", command], capture_output=True, cwd=cwd,
                       timeout=120)
    if p.returncode != 0:
        raise RuntimeError(f"{command}: exit {p.returncode}: {p.stderr[:300]!r}")
    return p.stdout


def compare(direct, replayed):
    """(pixels that differ, the largest difference of a channel)."""
    size_a, a = pixels(direct)
    size_b, b = pixels(replayed)
    if size_a != size_b:
        raise RuntimeError(f"the replay is {size_b}, the direct picture {size_a}")
    if a == b:
        return 0, 0
    differing = largest = 0
    row = 3 * size_a[0]
    for start in range(0, len(a), row):
        if a[start:start + row] == b[start:start + row]:
            continue
        for i in range(start, start + row, 3):
            if a[i:i + 3] != b[i:i + 3]:
                differing += 1
                largest = max(largest, *(abs(a[i + k] - b[i + k]) for k in range(3)))
    return differing, largest


def to_meta(command):
    """The command drawing a metafile replayed by plot instead of a png;
    options of the page that the metafile does not keep go to plot."""
    replaced = re.sub(r"-T png", "-T meta", command, count=1)
    assert replaced != command, command
    page = " ".join(re.findall(r"--bitmap-size \S+", command))
    return f"{replaced} | plot -T png {page}".rstrip()


def fontchart_pages():
    fonts = subprocess.run(["fontchart", "-T", "png", "--list-fonts"], capture_output=True,
                           text=True, check=True).stdout.split()
    assert len(fonts) > 30, fonts
    pages = [(f"fontchart {font}", f"fontchart -T png {font}") for font in fonts]
    for options in ("-2 HersheySerif", "-2 Times-Roman", "-2 HersheySerifSymbol-BoldOblique",
                    "-o --box HersheyGothicGerman", "-x --box -2 Helvetica-Oblique",
                    "-j 36 HersheyEUC", "-j 48 --box HersheyEUC",
                    "--numbering-font-name Courier --title-font-name Times-Bold HersheyScript",
                    "--bitmap-size 301x217 HersheyMusic"):
        pages.append((f"fontchart {options}", f"fontchart -T png {options}"))
    return pages


def random_graph(seed, work):
    """(name, command) of a random graph whose datasets are files in `work`."""
    r = random.Random(seed)
    log_x, log_y = r.random() < 0.2, r.random() < 0.25
    digits = r.choice([6, 6, 10])  # data as text of six or of ten digits
    options = []
    if log_x: options.append("-l x")
    if log_y: options.append("-l y")
    if r.random() < 0.5: options.append("-C")
    options.append(f"-g {r.choice([0, 1, 2, 2, 3, 4])}")
    if r.random() < 0.3: options.append(f"-W {r.choice(['0', '0.001', '0.004', '0.01'])}")
    if r.random() < 0.3: options.append(f"-F {r.choice(['HersheySerif', 'HersheySans', 'Times-Roman'])}")
    if r.random() < 0.4: options.append("-L 'A random graph' -X abscissa -Y ordinate")
    if r.random() < 0.2: options.append(f"-f {r.choice(['0.03', '0.05'])}")
    if r.random() < 0.2: options.append("-r 0.15 -u 0.2 -w 0.7 -h 0.6")
    if r.random() < 0.2: options.append(f"--bitmap-size {r.choice(['300x300', '640x480', '1000x700'])}")
    if r.random() < 0.15: options.append("-t")
    scale_x, scale_y = 10 ** r.uniform(-3, 4), 10 ** r.uniform(-3, 4)
    datasets = []
    for k in range(r.randint(1, 3)):
        n = r.choice([2, 5, 20, 60, 300])
        x = 1 + r.random() if log_x else r.uniform(-1, 1)
        rows = []
        for _ in range(n):
            x += r.random() * (0.5 if log_x else 0.1)
            y = (1.5 + r.uniform(-1, 1)) if log_y else r.uniform(-1, 1)
            rows.append(f"{x * scale_x:.{digits}g} {y * scale_y:.{digits}g}\n")
        path = os.path.join(work, f"random{seed}-{k}.txt")
        with open(path, "w") as f:
            f.writelines(rows)
        each = [f"-m {r.choice([1, 1, 1, 2, 3, 4, 5, 0])}"]
        if r.random() < 0.4: each.append(f"-S {r.randint(1, 31)} {r.choice(['0.02', '0.04'])}")
        if r.random() < 0.15: each.append(f"-q {r.choice(['0.3', '1'])}")
        datasets.append(" ".join(each) + " " + os.path.basename(path))
    # A graph whose datasets draw neither lines nor symbols draws a line.
    if all(d.startswith("-m 0") and "-S" not in d for d in datasets):
        datasets[0] = "-m 1" + datasets[0][len("-m 0"):]
    return f"random graph {seed}", f"graph -T png {' '.join(options)} {' '.join(datasets)}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("gallery")
    ap.add_argument("--only", choices=["exact", "gallery", "random"])
    ap.add_argument("--random", type=int, default=50)
    ap.add_argument("-v", action="store_true")
    args = ap.parse_args()

    # The label layout of the PostScript fonts is measured in the metafile's
    # own font; the graphs here label in a Hershey font, drawn by the same
    # thin-line painter as the lines. A figure-sized page is not in the
    # metafile, which keeps a square page: such pictures are left out.
    gallery = [(name, command + (" -F HersheySerif" if "graph -T png" in command else ""))
               for name, command in gallery_commands(args.gallery)
               if command != "glyphdemo -T png" and "--figure-size" not in command]
    failures = count = identical = within = largest_seen = 0
    with tempfile.TemporaryDirectory() as work:
        # The gallery's commands read examples/ from the current directory.
        os.symlink(os.path.join(os.path.dirname(os.path.abspath(args.gallery)), "..", "examples"),
                   os.path.join(work, "examples"))
        exact = [("six-point line", "printf '0 0\\n1 1\\n2 4\\n3 9\\n4 16\\n5 25\\n' | graph -T png"),
                 ("a frame on the page's edges",
                  "printf '0 0\\n1 1\\n' | graph -T png -w 1 -h 1 -u 0 -r 0"),
                 ("glyphdemo", "glyphdemo -T png")] + fontchart_pages()
        randoms = [random_graph(seed, work) for seed in range(1, args.random + 1)]
        # A point every pixel: segments a pixel long, level ones among them.
        randoms.append(("a curve with a point a pixel",
                        "seq 0 342 | awk '{ print $1, int(20 * sin($1 / 7)) / 20 }' "
                        "| graph -T png -x 0 342 -F HersheySerif"))
        kinds = [("exact", exact, 0), ("gallery", gallery, 1), ("random", randoms, SHADE)]
        for kind, pictures, most in kinds:
            if args.only not in (None, kind):
                continue
            for name, command in pictures:
                count += 1
                try:
                    differing, largest = compare(draw(command, work), draw(to_meta(command), work))
                except RuntimeError as e:
                    print(f"{name}: {e}")
                    failures += 1
                    continue
                if kind == "random":
                    identical += differing == 0
                    within += largest <= SHADE
                    largest_seen = max(largest_seen, largest)
                if largest > most:
                    print(f"{name}: {differing} pixels differ, by up to {largest} levels: {command}")
                    failures += 1
                elif args.v:
                    print(f"{name}: " + ("identical" if differing == 0 else
                                         f"{differing} pixels by up to {largest} levels"))
    if args.only == "random":
        print(f"random graphs: {identical} of {args.random + 1} identical, {within} within "
              f"{SHADE} levels; the largest difference of a channel {largest_seen} levels")
    print("every picture agrees" if failures == 0 else f"{count - failures} of {count} pictures agree")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
