#!/usr/bin/env python3
"""The matplotlib peer of color_speed.sh: a scatter of "x y z" lines
coloured by z (viridis) with its colour bar, saved through Agg as PNG."""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

data = np.fromfile(sys.argv[1], sep=" ").reshape(-1, 3)
fig, ax = plt.subplots(figsize=(8, 8))
sc = ax.scatter(data[:, 0], data[:, 1], c=data[:, 2], s=4, cmap="viridis")
fig.colorbar(sc)
fig.savefig(sys.argv[2])
