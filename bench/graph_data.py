#!/usr/bin/env python3
"""Writes N points of text data (x y per line) for the graph benchmarks."""
import random
import sys

n = int(sys.argv[1])
out = sys.argv[2]
same = len(sys.argv) > 3 and sys.argv[3] == "same"
rng = random.Random(1)
with open(out, "w") as f:
    chunk = []
    for i in range(n):
        if same:
            chunk.append("0.5 0.5\n")
        else:
            chunk.append("%.6g %.6g\n" % (i * 10.0 / n, rng.random()))
        if len(chunk) == 100000:
            f.write("".join(chunk))
            chunk = []
    f.write("".join(chunk))
