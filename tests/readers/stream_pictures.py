#!/usr/bin/env python3
"""Feeds `graph --stream` the lines of a file through a slow pipe and watches
the pictures it sends as they come.

    stream_pictures.py FORMAT FILE PAUSE [graph options...]

Writes the lines of FILE to graph's standard input PAUSE seconds apart,
then keeps the pipe open for a second before closing it, and reads graph's
standard output as it is written, noting when each picture begins: a DCS
sixel image for "sixel", the first command of an APC G transfer for
"kitty", an erasure of the page for the portable metafile ("meta", run
with -O). Prints how many pictures began before the input ended (at least
two, or the number), whether they came at most five a second, whether the
last lines were drawn within a fifth of a second of being written although
the pipe stayed open, whether every terminal picture stands in a
synchronized update, and saves the whole stream as stream.out.
"""
import os
import re
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from live_pictures import STARTS, read_pictures

RATE = 5  # updates a second at most
SLACK = 0.08  # seconds a picture may be seen late by this reader
# The portable metafile: an erasure of the page begins each update.
STARTS["meta"] = rb"\ne\n"
START = STARTS


def main():
    fmt, path, pause = sys.argv[1], sys.argv[2], float(sys.argv[3])
    options = sys.argv[4:]
    lines = open(path, "rb").read().splitlines(keepends=True)
    command = ["graph", "--stream", "-T", fmt] + options
    graph = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
    marks = {}

    def feed():
        for line in lines:
            graph.stdin.write(line)
            graph.stdin.flush()
            time.sleep(pause)
        marks["last line"] = time.monotonic() - pause
        time.sleep(1.0)
        marks["ended"] = time.monotonic()
        graph.stdin.close()

    writer = threading.Thread(target=feed)
    writer.start()
    stream, times = read_pictures(graph, fmt)
    writer.join()
    status = graph.wait()
    with open("stream.out", "wb") as f:
        f.write(stream)
    if fmt == "meta":
        times = times[1:]  # the erasure of the page as it opens

    before = [t for t in times if t < marks["ended"]]
    print("pictures before the input ended:",
          "at least two" if len(before) >= 2 else f"{len(before)}")
    gaps = [b - a for a, b in zip(times, times[1:])]
    print(f"at most {RATE} a second:",
          "yes" if all(g >= 1.0 / RATE - SLACK for g in gaps) else f"no, gaps {gaps}")
    after_last = [t - marks["last line"] for t in before if t >= marks["last line"]]
    print("the last lines drawn within a fifth of a second:",
          "yes" if after_last and after_last[0] <= 1.0 / RATE + SLACK else f"no, {after_last}")
    if fmt != "meta":
        starts = [m.start() for m in re.finditer(START[fmt], stream)]
        begins = [m.start() for m in re.finditer(rb"\x1b\[\?2026h", stream)]
        ends = [m.start() for m in re.finditer(rb"\x1b\[\?2026l", stream)]
        # kitty: one update is one transfer, begun once.
        inside = len(begins) == len(ends) == len(starts) and all(
            b < s < e for b, s, e in zip(begins, starts, ends))
        print("every picture in a synchronized update:", "yes" if inside else
              f"no: {len(starts)} pictures, {len(begins)} begun, {len(ends)} ended")
    print("exit status:", status)


if __name__ == "__main__":
    main()
