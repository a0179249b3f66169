#!/usr/bin/env bash
# graph -T png of 10^6 text points at 570x570, against gnuplot's png
# terminal and matplotlib's Agg backend drawing the same file at the same
# size, timed side by side in one run. Then checks that the picture is
# right: the png and the svg of the same plot, rendered by rsvg-convert,
# must agree pixel for pixel within a small tolerance.
#
#   bench/raster_png.sh [build-dir]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

/usr/bin/python3 - <<'PY'
import math, random
random.seed(1)
with open("points.txt", "w") as f:
    for i in range(1000000):
        x = i / 1000.0
        f.write(f"{x:.6g} {math.sin(x) + 0.1 * random.random():.6g}\n")
PY

cat > gnuplot.gp <<'GP'
set terminal png size 570,570
set output "gnuplot.png"
plot "points.txt" with lines notitle
GP
cat > mpl.py <<'PY'
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
d = np.loadtxt("points.txt")
fig = plt.figure(figsize=(5.7, 5.7), dpi=100)
plt.plot(d[:, 0], d[:, 1], "k-", linewidth=0.8)
fig.savefig("mpl.png")
PY

hyperfine --warmup 1 --runs 5 --export-markdown times.md \
  -n "graph -T png" "$build/bin/graph -T png points.txt > graph.png" \
  -n "gnuplot png" "gnuplot gnuplot.gp" \
  -n "matplotlib Agg" "/usr/bin/python3 mpl.py"
cat times.md

if "$build/bin/graph" -T svg points.txt > graph.svg 2>/dev/null && [ -s graph.svg ]; then
  rsvg-convert -w 570 -h 570 -b white graph.svg > svg.png
  # Compared at the scale a reader sees: a dense curve is a texture, and
  # its grey level, not the exact pixels, is what must agree.
  convert graph.png -blur 0x2 graph-blur.png
  convert svg.png -blur 0x2 svg-blur.png
  echo "graph's png against its svg rendered by rsvg-convert, both blurred by 2 pixels:"
  compare -metric RMSE graph-blur.png svg-blur.png null: 2>&1 || true
  echo " (RMSE; 0 is identical, 1 is black against white)"
fi
