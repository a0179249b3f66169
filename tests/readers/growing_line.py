#!/usr/bin/env python3
"""Feeds graph one line a point at a time and looks at every picture sent.

    growing_line.py FORMAT [POINTS PAUSE]

Writes POINTS points (default 41) of a sine, PAUSE seconds apart (default
0.1), to `graph -T FORMAT -x 0 40 -y -1 1` (all four limits: drawn as it
reads), decodes every picture of its output ("kitty" through the protocol
decoder kitty_decode.py, "sixel" through sixel2png) and prints how many
came while the input was being written (at least five, or the number),
whether each picture shows more of the line than the one before (so that
no picture is sent twice in a row), and whether the last picture is what
`graph -T png` draws of the whole line. Needs pngtopnm.
"""
import math
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kitty_decode  # noqa: E402
import live_pictures  # noqa: E402

LIMITS = ["-x", "0", "40", "-y", "-1", "1"]


def ppm_pixels(png):
    """The pixels of a PNG, as (width, height, bytes of RGB)."""
    ppm = subprocess.run(["pngtopnm"], input=png, capture_output=True, check=True).stdout
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
    return int(m.group(1)), int(m.group(2)), ppm[m.end():]


def ink(png):
    """Pixels that are not white."""
    _, _, rgb = ppm_pixels(png)
    return sum(1 for i in range(0, len(rgb), 3) if rgb[i:i + 3] != b"\xff\xff\xff")


def pictures(fmt, stream):
    if fmt == "kitty":
        return [png for _, png in kitty_decode.pictures(stream)]
    pngs = []
    with tempfile.TemporaryDirectory() as tmp:
        for k, six in enumerate(re.findall(rb"\x1bP[0-9;]*q.*?\x1b\\", stream, re.S)):
            src, dst = os.path.join(tmp, f"{k}.six"), os.path.join(tmp, f"{k}.png")
            with open(src, "wb") as f:
                f.write(six)
            subprocess.run(["sixel2png", "-i", src, "-o", dst], check=True)
            with open(dst, "rb") as f:
                pngs.append(f.read())
    return pngs


def main():
    fmt = sys.argv[1]
    points = int(sys.argv[2]) if len(sys.argv) > 2 else 41
    pause = float(sys.argv[3]) if len(sys.argv) > 3 else 0.1
    lines = [f"{i} {math.sin(i / 5):.6f}\n" for i in range(points)]
    graph = subprocess.Popen(["graph", "-T", fmt] + LIMITS, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, bufsize=0)
    ended = []

    def feed():
        for line in lines:
            graph.stdin.write(line.encode())
            time.sleep(pause)
        ended.append(time.monotonic())
        graph.stdin.close()

    writer = threading.Thread(target=feed)
    writer.start()
    stream, begun = live_pictures.read_pictures(graph, fmt)
    writer.join()
    print("exit status:", graph.wait())

    during = sum(1 for t in begun if t < ended[0])
    print("pictures while the line grew:", "at least five" if during >= 5 else during)
    pngs = pictures(fmt, stream)
    counts = [ink(png) for png in pngs]
    growing = all(b > a for a, b in zip(counts, counts[1:]))
    print("each picture shows more than the one before:", "yes" if growing else f"no, {counts}")
    whole = subprocess.run(["graph", "-T", "png"] + LIMITS, input="".join(lines).encode(),
                           capture_output=True, check=True).stdout
    same = ppm_pixels(whole) == ppm_pixels(pngs[-1]) if pngs else False
    if fmt == "sixel" and pngs:  # a palette of its own: compare the ink
        same = abs(ink(whole) - counts[-1]) <= counts[-1] // 100
    print("the last picture is the whole line:", "yes" if same else "no")


if __name__ == "__main__":
    main()
