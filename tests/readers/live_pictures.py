#!/usr/bin/env python3
"""Feeds graph a slow pipe and watches the pictures it sends as they come.

    live_pictures.py FORMAT WRITES PAUSE [--one-dataset] [graph options...]

Writes WRITES small datasets to graph's standard input, PAUSE seconds
apart (with --one-dataset, WRITES pieces of 600 points of one long
dataset instead), and reads graph's standard output (a pipe) as it is written, noting
when each picture begins: a DCS sixel image for "sixel", the first command
of an APC G transfer for "kitty". Prints how many pictures began before the
input ended (at least two, or "fewer than two"), whether consecutive pictures
were at least the rate's interval apart, how the pictures are placed (saved
cursor, restored cursor), and saves the whole stream as live.out.
"""
import math
import os
import re
import subprocess
import sys
import threading
import time

RATE = 5  # pictures a second at most, as the terminal formats document
SLACK = 0.05  # seconds the reader may see a picture late


# Where a picture begins, by format.
STARTS = {"sixel": rb"\x1bP[0-9;]*q", "kitty": rb"\x1b_Ga=T"}


def read_pictures(graph, fmt):
    """Reads graph's output to its end: the stream, and when each picture began."""
    start = re.compile(STARTS[fmt])
    stream, times, seen = b"", [], 0
    while True:
        chunk = os.read(graph.stdout.fileno(), 65536)
        if not chunk:
            break
        now = time.monotonic()
        stream += chunk
        # A picture's beginning may straddle two reads: look back a little.
        for m in start.finditer(stream, max(0, seen - 16)):
            if m.start() >= seen:
                times.append(now)
                seen = m.end()
    return stream, times


def main():
    fmt, datasets, pause = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    options = sys.argv[4:]
    one_dataset = options[:1] == ["--one-dataset"]
    if one_dataset:
        options = options[1:]
    graph = subprocess.Popen(["graph", "-T", fmt, "-x", "0", "10", "-y", "0", "10"] + options,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
    ended = []

    def feed():
        for k in range(datasets):
            if one_dataset:
                n = 600 * datasets
                piece = "".join(f"{10 * i / n:.5f} {5 + 4 * math.sin(i / 50):.5f}\n"
                                for i in range(600 * k, 600 * (k + 1)))
                graph.stdin.write(piece.encode())
            else:
                y = k % 11
                graph.stdin.write(f"0 {y}\n10 {10 - y}\n\n".encode())
            graph.stdin.flush()
            time.sleep(pause)
        ended.append(time.monotonic())
        graph.stdin.close()

    writer = threading.Thread(target=feed)
    writer.start()
    stream, times = read_pictures(graph, fmt)
    writer.join()
    status = graph.wait()
    with open("live.out", "wb") as f:
        f.write(stream)

    before = sum(1 for t in times if t < ended[0])
    print("pictures before the input ended:", "at least two" if before >= 2 else f"{before}")
    gaps = [b - a for a, b in zip(times, times[1:])]
    slow = all(g >= 1.0 / RATE - SLACK for g in gaps)
    print(f"at most {RATE} a second:", "yes" if slow else f"no, gaps {gaps}")
    # In place: the first picture saves the cursor, every later one goes
    # back; when the last picture is the one shown already, the end of the
    # page only goes back to move below it.
    marks = re.findall(rb"\x1b7|\x1b8", stream)
    print("placed in place:", "yes" if marks and marks[0] == b"\x1b7" and
          all(m == b"\x1b8" for m in marks[1:]) and
          len(marks) in (len(times), len(times) + 1) else f"no, {marks}")
    print("exit status:", status)


if __name__ == "__main__":
    main()
