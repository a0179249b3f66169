"""A metafile replayed by plot draws in png what direct drawing draws.

  meta_replay_pixels.py GALLERY_SCRIPT [-v]

The programs are on PATH. Each picture is drawn twice, once with `-T png`
and once with `-T meta` piped through `plot -T png`, and the two are
decoded by netpbm (pngtopnm) and compared pixel by pixel:

- a six-point line, and lines on the last row and column, come out
  identical;
- the gallery's commands (the list in scripts/gallery, fontchart's page
  among them) differ by no more than a level of coverage at rounding ties;
- random graphs differ only by antialiasing shades, since the metafile
  keeps coordinates in single precision: no pixel by more than a few
  levels.

Prints a line for each picture that fails (for each picture with -v) and
a count of those that agree; exits 1 when one fails.
"""
import os
import re
import subprocess
import sys
import tempfile

GALLERY = sys.argv[1]
# The largest difference of a channel that counts as a shade of
# antialiasing, in levels of 255.
SHADE = 4


def gallery_commands():
    """(name, command writing a png to stdout) from the gallery's list."""
    text = open(GALLERY, encoding="utf-8").read()
    for m in re.finditer(r'^  "(\w+)\|[^|]*\|(.*)"$', text, re.M):
        command = re.sub(r"\s*>\s*\w+\.png$", "", m.group(2).replace('\\"', '"'))
        yield m.group(1), command


def pixels(png):
    """The RGB bytes of a png, decoded by pngtopnm."""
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
    differing = largest = 0
    for i in range(0, len(a), 3):
        if a[i:i + 3] != b[i:i + 3]:
            differing += 1
            largest = max(largest, *(abs(a[i + k] - b[i + k]) for k in range(3)))
    return differing, largest


def random_graph(seed):
    """A command drawing a random graph: a few datasets, symbols, a grid
    style and log axes chosen by an awk generator from the seed."""
    gen = ("awk -v s=%d 'function r() { s = (s * 16807) %% 2147483647; return s / 2147483647 } "
           "BEGIN { n = 3 + int(r() * 40); for (i = 0; i < n; i++) print i + r(), 1 + r() * 100 }'"
           % seed)
    options = ["-g %d" % (seed % 4), "-m %d" % (seed % 5), "-S %d" % (seed % 6),
               "-l y" if seed % 3 == 0 else "", "-C" if seed % 2 else ""]
    return f"{gen} | graph -T png {' '.join(o for o in options if o)}"


def to_meta(command):
    """The command drawing a metafile replayed by plot instead of a png."""
    replaced = re.sub(r"-T png", "-T meta", command)
    assert replaced != command, command
    return f"{replaced} | plot -T png"


# The label layout of the PostScript fonts is measured in the metafile's own
# font, so the graphs here label in a Hershey font, which both ways draw.
# A figure-sized page is not in the metafile, which keeps a square page: such
# pictures are left out.
gallery = [(name, command + (" -F HersheySerif" if "graph -T png" in command else ""))
           for name, command in gallery_commands()
           if command != "glyphdemo -T png" and "--figure-size" not in command]

exact = [("six-point line", "printf '0 0\\n1 1\\n2 4\\n3 9\\n4 16\\n5 25\\n' | graph -T png"),
         ("a frame on the page's edges", "printf '0 0\\n1 1\\n' | graph -T png -w 1 -h 1 -u 0 -r 0"),
         ("glyphdemo", "glyphdemo -T png")]
random = [(f"random graph {seed}", random_graph(seed)) for seed in range(1, 25)]
# A point every pixel: segments a pixel long, level ones among them.
random.append(("a curve with a point a pixel", "seq 0 342 | awk '{ print $1, int(20 * sin($1 / 7)) / 20 }' "
               "| graph -T png -x 0 342 -F HersheySerif"))

failures = 0
with tempfile.TemporaryDirectory() as work:
    # The gallery's commands read examples/ from the current directory.
    os.symlink(os.path.join(os.path.dirname(os.path.abspath(GALLERY)), "..", "examples"),
               os.path.join(work, "examples"))
    # A coverage that falls on a rounding tie of the 255 levels (such as
    # 1/6 or 0.9, common in glyphs and gallery curves) may round either
    # way after a replay: the gallery and fontchart may differ by a level.
    for pictures, most in ((exact, 0), (gallery, 1), (random, SHADE)):
        for name, command in pictures:
            try:
                differing, largest = compare(draw(command, work), draw(to_meta(command), work))
            except RuntimeError as e:
                print(f"{name}: {e}")
                failures += 1
                continue
            if largest > most:
                print(f"{name}: {differing} pixels differ, by up to {largest} levels: {command}")
                failures += 1
            elif "-v" in sys.argv[2:]:
                print(f"{name}: " + ("identical" if differing == 0 else
                                     f"{differing} pixels by up to {largest} levels"))
count = len(exact) + len(gallery) + len(random)
# The count follows the gallery's list, so that only a failure changes the line.
print("every picture agrees" if failures == 0 else f"{count - failures} of {count} pictures agree")
sys.exit(1 if failures else 0)
