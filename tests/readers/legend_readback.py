#!/usr/bin/env python3
"""Reads a graph back and checks that its legend's names are where the
layout says.

    legend_readback.py FORMAT FILE REPORT
    legend_readback.py spot SPOT REPORT

FORMAT is svg, pdf or ps; FILE the output of graph run with
--report-layout, whose standard error is in REPORT. The names are read by
real readers: the svg's text elements, pdftotext -bbox for pdf, and
ghostscript's txtwrite device for ps. Every entry's name must start at the
name anchor the layout gives (within 2 points) and lie on its row (its
middle within 0.4 font sizes of the row's), inside the legend's box.
Prints "FORMAT ok N" (N names found) or what is wrong, and exits 1 then.
With --reposition each graph's legend is checked against its own box, and
the line says how many legends there were.

    legend_readback.py clear FILE REPORT

With `clear`, FILE is an svg: no text but the legend's names meets the
legend's box, the colour bar meets neither, and the legend stays on the
page.

With `spot`, checks the report alone: the legend is at SPOT (ne ... c)
inside the plot area, a small gap from the frame, or (outside) right of
it, and prints "SPOT ok".
"""
import html
import re
import subprocess
import sys
import xml.etree.ElementTree as ET


def legends_of(path):
    """The legends of a report, one a graph (--reposition makes several):
    each its box and its entries."""
    legends = []
    for line in open(path, encoding="utf-8"):
        m = re.match(r"graph: legend (?:auto )?(\S+) (\S+) (\S+) (\S+) (\S+)$", line)
        if m and m.group(1) != "entry":
            legends.append(([float(v) for v in m.groups()[1:]], []))
        m = re.match(r"graph: legend entry \d+ (\S+) (\S+) (\S+) (.*)$", line)
        if m and legends:
            legends[-1][1].append((float(m.group(1)), float(m.group(2)), float(m.group(3)),
                                   m.group(4)))
    return legends


def report_of(path):
    """The last legend of a report."""
    legends = legends_of(path)
    return legends[-1] if legends else (None, [])


# Each reader gives (text, left x, middle y) in points, y from the top.
def svg_texts(path):
    texts = []
    for el in ET.parse(path).getroot().iter("{http://www.w3.org/2000/svg}text"):
        m = re.match(r"translate\(([-\d.]+),([-\d.]+)\)", el.get("transform", ""))
        if not m:
            continue
        size = float(el.get("font-size"))
        # Left-justified names: the anchor is their start; the baseline
        # lies half a cap height below the middle.
        texts.append(("".join(el.itertext()), float(m.group(1)), float(m.group(2)) - 0.36 * size))
    root = ET.parse(path).getroot()
    w, h = [float(v) for v in root.get("viewBox").split()[2:]]
    return texts, w, h


def pdf_texts(path):
    out = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True,
                         check=True).stdout
    page = re.search(r'<page width="([\d.]+)" height="([\d.]+)"', out)
    texts = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">'
                         r"([^<]*)</word>", out):
        y0, y1 = float(m.group(2)), float(m.group(3))
        # The box runs from the ascent to the descent: the middle of the
        # letters stands a little above its middle.
        texts.append((unescape(m.group(4)), float(m.group(1)), 0.5 * (y0 + y1) - 0.06 * (y1 - y0)))
    return texts, float(page.group(1)), float(page.group(2))


def ps_texts(path):
    out = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sPAPERSIZE=letter",
                          "-sDEVICE=txtwrite", "-dTextFormat=0", "-sOutputFile=-", path],
                         capture_output=True, text=True, check=True).stdout
    texts = []
    for m in re.finditer(r'<span bbox="(\d+) (\d+) \d+ \d+" font="[^"]*" size="([\d.]+)">(.*?)</span>',
                         out, re.S):
        chars = "".join(unescape(c) for c in re.findall(r'c="([^"]*)"', m.group(4)))
        size = float(m.group(3))
        texts.append((chars, float(m.group(1)), float(m.group(2)) - 0.36 * size))
    return texts, 612.0, 792.0


def unescape(s):
    return html.unescape(s)


def plot_area_of(path):
    for line in open(path, encoding="utf-8"):
        m = re.match(r"graph: plot area (\S+) (\S+) (\S+) (\S+)$", line)
        if m:
            return [float(v) for v in m.groups()]
    return None


def check_spot(spot, report):
    box, entries = report_of(report)
    area = plot_area_of(report)
    if box is None or area is None:
        print(f"{spot}: no legend in the report")
        return 1
    x0, y0, x1, y1 = box
    l, b, r, t = area
    gap = 0.6 * entries[0][2]  # half a font size, and some
    want = []
    if spot == "outside":
        want.append(("right of the frame", x0 > r))
        want.append(("on the page", x1 <= 1.0))
        want.append(("level with the top", abs(y1 - t) < 1e-3))
    else:
        inside = l < x0 < x1 < r and b < y0 < y1 < t
        want.append(("inside", inside))
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        if "e" in spot and spot != "c":
            want.append(("at the right", 0 < r - x1 < gap))
        if "w" in spot:
            want.append(("at the left", 0 < x0 - l < gap))
        if "n" in spot:
            want.append(("at the top", 0 < t - y1 < gap))
        if "s" in spot:
            want.append(("at the bottom", 0 < y0 - b < gap))
        if spot in ("n", "s", "c"):
            want.append(("centred across", abs(cx - (l + r) / 2) < 1e-3))
        if spot in ("e", "w", "c"):
            want.append(("centred up and down", abs(cy - (b + t) / 2) < 1e-3))
    bad = [what for what, ok in want if not ok]
    print(f"{spot} ok" if not bad else f"{spot}: not " + ", ".join(bad))
    return 1 if bad else 0


def svg_text_boxes(path):
    """Every text of an svg with its box (points, y down), from its anchor
    (the start of its baseline), size and length: Helvetica's letters
    average well under 0.6 em, so the box is if anything too large."""
    boxes = []
    for el in ET.parse(path).getroot().iter("{http://www.w3.org/2000/svg}text"):
        m = re.match(r"translate\(([-\d.]+),([-\d.]+)\)( rotate\(-90\))?", el.get("transform", ""))
        if not m:
            continue
        text = "".join(el.itertext())
        size, length = float(el.get("font-size")), 0.6 * float(el.get("font-size")) * len(text)
        x, y = float(m.group(1)), float(m.group(2))
        if m.group(3):  # reading upwards: the top of the letters to the left
            boxes.append((text, (x - 0.75 * size, y - length, x + 0.22 * size, y)))
        else:
            boxes.append((text, (x, y - 0.75 * size, x + length, y + 0.22 * size)))
    return boxes


def check_clear(path, report):
    """In an svg: no text but the legend's own meets the legend's box, and
    the colour bar, if any, meets neither the legend nor any text."""
    legends = legends_of(report)
    root = ET.parse(path).getroot()
    w, h = [float(v) for v in root.get("viewBox").split()[2:]]
    side = min(w, h)
    ox, oy = (w - side) / 2, (h - side) / 2
    page = lambda b: (ox + b[0] * side, oy + (1 - b[3]) * side, ox + b[2] * side,
                      oy + (1 - b[1]) * side)
    meet = lambda a, b: a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
    bar = None
    for line in open(report, encoding="utf-8"):
        m = re.match(r"graph: color bar (\S+) (\S+) (\S+) (\S+)$", line)
        if m:
            bar = page([float(v) for v in m.groups()])
    names = {e[3] for _, entries in legends for e in entries}
    bad = []
    for text, box in svg_text_boxes(path):
        for lbox, _ in legends:
            if text not in names and meet(box, page(lbox)):
                bad.append(f"{text!r} meets the legend")
        if bar is not None and meet(box, bar):
            bad.append(f"{text!r} meets the colour bar")
    for lbox, _ in legends:
        if bar is not None and meet(page(lbox), bar):
            bad.append("the legend meets the colour bar")
        if page(lbox)[2] > w:
            bad.append("the legend leaves the page")
    for b in bad:
        print(f"clear: {b}")
    if not bad:
        print("clear ok")
    return 1 if bad else 0


def main():
    if sys.argv[1] == "spot":
        return check_spot(sys.argv[2], sys.argv[3])
    if sys.argv[1] == "clear":
        return check_clear(sys.argv[2], sys.argv[3])
    fmt, path, report = sys.argv[1:4]
    legends = legends_of(report)
    if not legends or not any(entries for _, entries in legends):
        print(f"{fmt}: no legend in the report")
        return 1
    texts, w, h = {"svg": svg_texts, "pdf": pdf_texts, "ps": ps_texts}[fmt](path)
    # The graph's square page fills the width and is centred in the height.
    side = min(w, h)
    ox, oy = (w - side) / 2, (h - side) / 2
    px = lambda f: ox + f * side
    py = lambda f: oy + (1 - f) * side
    bad, found_names = [], 0
    for box, entries in legends:
        for x, y, size, name in entries:
            found = [t for t in texts if t[0] == name]
            if not found:
                bad.append(f"{name!r} is not in the {fmt}")
                continue
            found_names += 1
            F = size * side
            near = min(found, key=lambda t: abs(t[1] - px(x)) + abs(t[2] - py(y)))
            if abs(near[1] - px(x)) > 2 or abs(near[2] - py(y)) > 0.4 * F:
                bad.append(f"{name!r} is at ({near[1]:.1f}, {near[2]:.1f}), "
                           f"the layout says ({px(x):.1f}, {py(y):.1f})")
            if not (px(box[0]) <= near[1] <= px(box[2]) and py(box[3]) <= near[2] <= py(box[1])):
                bad.append(f"{name!r} is outside the legend's box")
    for b in bad:
        print(f"{fmt}: {b}")
    if not bad:
        print(f"{fmt} ok {found_names}" + (f" in {len(legends)} legends" if len(legends) > 1 else ""))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
