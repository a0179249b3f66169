#!/usr/bin/env python3
"""Writes N points "x y z" of a Gaussian cloud, z the squared distance from
its centre, for the colour-by-value benchmark.

    color_data.py N FILE
"""
import random
import sys

n, path = int(sys.argv[1]), sys.argv[2]
rng = random.Random(28)
with open(path, "w") as f:
    for _ in range(n):
        x, y = rng.gauss(0, 1), rng.gauss(0, 1)
        f.write(f"{x:.5f} {y:.5f} {x * x + y * y:.5f}\n")
