#!/usr/bin/env python3
"""Figures in graph's paper style, checked by the programs that read them.

    figures.py BIN_DIR

One figure for an 86 mm journal column (three lines, labels, a title) is
made in pdf, ps, svg and png at --figure-size 86mmx60mm:
  - the pdf's page is the figure; pdffonts lists every font as an
    embedded Type 1 font; its text (mutool's structured text) is 7 to 9 pt;
  - the eps carries every font it uses as a resource of its own, and
    ghostscript draws it without its font map or the system's fonts;
  - rendered at 300 dpi (mupdf, ghostscript, rsvg-convert, and the png
    itself, which records 300 dpi), the four agree: the ink's bounding
    boxes within 2 % of the page, the frame's and the lines' widths within
    a pixel; the frame covers at least 60 % of the page, and no ink
    touches the page's edge.
A wide bitmap (--bitmap-size 800x400) is filled: the frame spans at least
80 % of its width.
"""
import os
import re
import subprocess
import sys
import tempfile

import numpy as np

BIN = os.path.abspath(sys.argv[1])
failures = []


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw)


def graph(args, data):
    return run([os.path.join(BIN, "graph")] + args, input=data).stdout


def load_png(path):
    """The picture as an array of RGB rows, read by netpbm."""
    ppm = run(["pngtopnm", "-mix", "-background", "white", path]).stdout
    magic, w, h, _, pixels = ppm.split(maxsplit=4)
    assert magic == b"P6"
    w, h = int(w), int(h)
    return np.frombuffer(pixels, dtype=np.uint8)[: w * h * 3].reshape(h, w, 3).astype(int)


def ink_box(img):
    ys, xs = np.nonzero((img < 200).any(axis=2))
    return xs.min(), ys.min(), xs.max(), ys.max()


def frame_of(img):
    """The frame: the rows and columns more than half of which are black."""
    black = (img < 90).all(axis=2)
    rows = np.nonzero(black.sum(axis=1) > 0.5 * img.shape[1])[0]
    cols = np.nonzero(black.sum(axis=0) > 0.5 * img.shape[0])[0]
    return cols.min(), rows.min(), cols.max(), rows.max(), len(cols) // 2


def coverage(values, ink):
    """The pixels a line covers across a run of one channel's values, from
    white (255) to the line's ink: antialiased edges count in part."""
    return float(np.clip((255 - values) / (255 - ink), 0, 1).sum())


DATA = b"".join(b"%g 0.5\n" % (i / 10) for i in range(101)) + b"\n" + \
    b"".join(b"%g %g\n" % (i / 10, np.sin(i / 10)) for i in range(101))
FIGURE = ["--style", "paper", "--figure-size", "86mmx60mm", "-X", "Time (s)", "-Y",
          "Amplitude", "-L", "A damped wave"]
W_PT, H_PT = 86 / 25.4 * 72, 60 / 25.4 * 72

with tempfile.TemporaryDirectory() as tmp:
    os.chdir(tmp)
    for fmt in ("pdf", "ps", "svg", "png"):
        with open("f." + fmt, "wb") as f:
            f.write(graph(["-T", fmt] + FIGURE, DATA))

    # The pdf: its page, its fonts and its text.
    info = run(["pdfinfo", "f.pdf"]).stdout.decode()
    size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info)
    check(abs(float(size.group(1)) - W_PT) < 0.05 and abs(float(size.group(2)) - H_PT) < 0.05,
          "the pdf's page is 86 mm x 60 mm")
    fonts = run(["pdffonts", "f.pdf"]).stdout.decode().splitlines()[2:]
    check(fonts and all(" Type 1 " in line and " yes yes " in line for line in fonts),
          "pdffonts lists every font as an embedded Type 1 font: " + "; ".join(fonts))
    stext = run(["mutool", "draw", "-q", "-F", "stext", "-o", "-", "f.pdf"]).stdout.decode()
    sizes = [float(s) for s in re.findall(r'<font name="[^"]*" size="([\d.]+)"', stext)]
    check(sizes and all(7 <= s <= 9 for s in sizes), f"the text is 7 to 9 pt: {sorted(set(sizes))}")

    # The eps: every font it names is a resource of its own.
    eps = open("f.ps", encoding="latin-1").read()
    supplied = re.findall(r"^%%(?:DocumentSuppliedResources:|\+) font (\S+)", eps, re.M)
    check(eps.startswith("%!PS-Adobe-3.0 EPSF-3.0") and supplied and
          "%%DocumentNeededResources" not in eps and
          all(f"%%BeginResource: font {f}" in eps for f in supplied),
          f"the eps carries its fonts as resources: {supplied}")

    # The same figure rendered at 300 dpi by each format's reader.
    run(["mutool", "draw", "-q", "-r", "300", "-o", "pdf.png", "f.pdf"])
    gs = run(["gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-dNOFONTMAP", "-dNOPLATFONTS",
              "-sDEVICE=png16m", "-r300", "-dGraphicsAlphaBits=4", "-dTextAlphaBits=4",
              f"-dDEVICEWIDTHPOINTS={W_PT:.2f}",
              f"-dDEVICEHEIGHTPOINTS={H_PT:.2f}", "-dFIXEDMEDIA", "-sOutputFile=ps.png", "f.ps"])
    said = (gs.stdout + gs.stderr).decode()
    check("Substitut" not in said and "Can't find" not in said and "Error" not in said,
          "ghostscript draws the eps with no font substituted: " + said.strip()[:200])
    run(["rsvg-convert", "-d", "300", "-p", "300", "-b", "white", "-o", "svg.png", "f.svg"])
    identified = run(["identify", "-units", "PixelsPerInch", "-format", "%w %h %x %y",
                      "f.png"]).stdout.split()
    check([int(identified[0]), int(identified[1])] == [1016, 709] and
          all(abs(float(v) - 300) < 0.5 for v in identified[2:]),
          f"the png is the figure at 300 dpi, recorded: {identified}")

    pictures = {name: load_png(name + ".png") for name in ("f", "pdf", "ps", "svg")}
    ref = pictures["pdf"]
    h, w = ref.shape[:2]
    for name, img in pictures.items():
        check(img.shape == ref.shape, f"{name}: {img.shape[1]}x{img.shape[0]} pixels")
        if img.shape != ref.shape:
            continue
        box, ref_box = ink_box(img), ink_box(ref)
        off = max(abs(a - b) / (w if i % 2 == 0 else h) for i, (a, b) in enumerate(zip(box, ref_box)))
        check(off <= 0.02, f"{name}: the ink's box {box} is within 2 % of the pdf's {ref_box}")
        x0, y0, x1, y1 = box
        check(x0 > 0 and y0 > 0 and x1 < w - 1 and y1 < h - 1,
              f"{name}: no ink touches the page's edge {box}")
        fx0, fy0, fx1, fy1, _ = frame_of(img)
        covered = (fx1 - fx0) * (fy1 - fy0) / (w * h)
        check(covered >= 0.6, f"{name}: the frame covers {covered:.0%} of the page")

    # Line widths: the frame's left side between two ticks, and the solid
    # blue line at y = 0.5 where the sine is far from it (x = 4.7).
    widths = {}
    for name, img in pictures.items():
        if img.shape != ref.shape:
            continue
        fx0, fy0, fx1, fy1, _ = frame_of(img)
        row = fy0 + int(0.025 * (fy1 - fy0))
        frame_w = coverage(img[row, fx0 - 8:fx0 + 8, 1], 0)
        column = fx0 + int(0.47 * (fx1 - fx0))
        line_w = coverage(img[fy0 + 5:(fy0 + fy1) // 2, column, 0], 0x00)
        widths[name] = (round(frame_w, 2), round(line_w, 2))
    spread = [max(v[i] for v in widths.values()) - min(v[i] for v in widths.values())
              for i in range(2)]
    check(all(s <= 1 for s in spread) and all(3.5 <= v[1] <= 5 for v in widths.values()),
          f"the frame's and the 1 pt line's widths agree within a pixel: {widths}")

    # A wide canvas is filled.
    with open("w.png", "wb") as f:
        f.write(graph(["-T", "png", "--style", "paper", "--bitmap-size", "800x400"], DATA))
    img = load_png("w.png")
    fx0, _, fx1, _, _ = frame_of(img)
    check((fx1 - fx0) / img.shape[1] >= 0.8,
          f"an 800x400 bitmap's frame spans {(fx1 - fx0) / img.shape[1]:.0%} of its width")

sys.exit(1 if failures else 0)
