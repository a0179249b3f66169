#!/usr/bin/env bash
# The fill of a self-intersecting polygon of 10^5 random vertices, in png
# against ps, timed side by side in one run: the polygon alone from a
# metafile (plot), then as graph fills and outlines a dataset (-q). The
# goal: png within 10 times ps. Then checks that the fill is right: the
# png and the svg of the same metafile, rendered by rsvg-convert and both
# blurred (the fill is a texture), must agree.
#
#   bench/raster_fill.sh [build-dir] [baseline-build-dir]
#
# With a baseline build, its png of the metafile is timed beside (once: it
# takes seconds).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
baseline=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

awk 'BEGIN { s = 7; for (i = 0; i < 100000; i++) { s = (s * 16807) % 2147483647; x = s / 2147483647; s = (s * 16807) % 2147483647; printf "%.6f %.6f\n", x, s / 2147483647 } }' > points.txt
awk 'BEGIN { print "#PLOT 2"; print "o"; print "* 0 0 1 1"; print "h 0"; print "L 1" }
     { printf "%s %s %s\n", (NR > 1 ? ")" : "$"), $1, $2 }
     END { print "x" }' points.txt > polygon.meta

plot=$build/bin/plot graph=$build/bin/graph
hyperfine --warmup 1 --runs 10 --export-markdown times.md \
  -n "plot -T png (fill)" "$plot -T png polygon.meta > fill.png" \
  -n "plot -T ps (fill)" "$plot -T ps polygon.meta > fill.ps" \
  -n "graph -T png -q 0.5 (fill and outline)" "$graph -T png -q 0.5 points.txt > graph.png" \
  -n "graph -T ps -q 0.5 (fill and outline)" "$graph -T ps -q 0.5 points.txt > graph.ps"
cat times.md
if [ -n "$baseline" ]; then
  echo "baseline plot -T png (fill), one run:"
  /usr/bin/time -f "%e s" "$baseline/bin/plot" -T png polygon.meta > baseline.png
fi

"$plot" -T svg polygon.meta | rsvg-convert -w 570 -h 570 -b white > svg.png
convert fill.png -blur 0x2 fill-blur.png
convert svg.png -blur 0x2 svg-blur.png
echo "the png fill against its svg rendered by rsvg-convert, both blurred by 2 pixels:"
compare -metric RMSE fill-blur.png svg-blur.png null: 2>&1 || true
echo " (RMSE; 0 is identical, 1 is black against white)"
