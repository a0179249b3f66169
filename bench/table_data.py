#!/usr/bin/env python3
"""Writes a logger table of N rows: an ISO time column and three numeric
columns, as CSV with a header (FILE.csv), the same numbers with a row
number for the time as CSV (FILE.num.csv) and as plain text (FILE.txt).

Usage: table_data.py N FILE"""
import datetime
import math
import random
import sys

n, base = int(sys.argv[1]), sys.argv[2]
rng = random.Random(7)
start = datetime.datetime(2026, 3, 1)
with open(base + ".csv", "w") as f, open(base + ".num.csv", "w") as g, \
        open(base + ".txt", "w") as h:
    f.write("time,temp,hum,pres\n")
    g.write("i,temp,hum,pres\n")
    for i in range(n):
        temp = "%.2f" % (20 + 5 * math.sin(i / 5000) + rng.gauss(0, 0.3))
        hum = "%.1f" % (50 + 10 * math.cos(i / 7000) + rng.gauss(0, 1))
        pres = "%.2f" % (1013 + 3 * math.sin(i / 20000) + rng.gauss(0, 0.2))
        stamp = (start + datetime.timedelta(seconds=i)).strftime("%Y-%m-%dT%H:%M:%SZ")
        f.write(f"{stamp},{temp},{hum},{pres}\n")
        g.write(f"{i},{temp},{hum},{pres}\n")
        h.write(f"{i} {temp} {hum} {pres}\n")
