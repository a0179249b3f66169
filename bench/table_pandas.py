#!/usr/bin/env python3
"""The peer of graph for a logger table: pandas reads the CSV with its time
column parsed as dates, and matplotlib's Agg backend draws the three
numeric columns against it as lines into a PNG of the same size as
graph's (570 by 570 pixels).

Usage: table_pandas.py FILE.csv OUT.png"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import pandas as pd  # noqa: E402

frame = pd.read_csv(sys.argv[1], parse_dates=["time"])
figure = plt.figure(figsize=(5.7, 5.7), dpi=100)
axes = figure.add_subplot()
for column in frame.columns[1:]:
    axes.plot(frame["time"], frame[column], linewidth=0.5)
axes.set_xlabel("time")
figure.savefig(sys.argv[2])
