#!/usr/bin/env python3
"""The matplotlib peer of graph_speed.sh: draw a text file of x y lines as one
line plot into the given file (format from its extension)."""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

data = np.fromfile(sys.argv[1], sep=" ").reshape(-1, 2)
fig, ax = plt.subplots(figsize=(8, 8))
ax.plot(data[:, 0], data[:, 1], linewidth=0.5)
fig.savefig(sys.argv[2])
