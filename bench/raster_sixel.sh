#!/usr/bin/env bash
# graph -T sixel of 10^6 text points at 640x480, against gnuplot's sixelgd
# terminal drawing the same file at the same size, timed side by side in
# one run. The goal: graph at least twice as fast. Then checks that both
# wrote a sixel image that libsixel's decoder reads, and that graph's
# decodes to its png of the same plot.
#
#   bench/raster_sixel.sh [build-dir]
set -euo pipefail
. "$(dirname "$0")/setup.sh"
cd "$work"

if ! echo 'set terminal' | gnuplot 2>&1 | grep -q sixelgd; then
  echo "raster_sixel: the installed gnuplot has no sixelgd terminal" >&2
  exit 1
fi

/usr/bin/python3 "$here/graph_data.py" 1000000 points.txt

cat > gnuplot.gp <<'GP'
set terminal sixelgd size 640,480
set output "gnuplot.six"
plot "points.txt" with lines notitle
GP

hyperfine --warmup 1 --runs 5 --export-json times.json --export-markdown times.md \
  -n "graph -T sixel" "$build/bin/graph -T sixel --bitmap-size 640x480 points.txt > graph.six" \
  -n "gnuplot sixelgd" "gnuplot gnuplot.gp"
cat times.md

/usr/bin/python3 - <<'PY'
import json
runs = {r["command"]: r["mean"] for r in json.load(open("times.json"))["results"]}
ratio = runs["gnuplot sixelgd"] / runs["graph -T sixel"]
print(f"graph -T sixel is {ratio:.1f}x as fast as gnuplot's sixelgd (goal: at least 2x):",
      "met" if ratio >= 2 else "NOT met")
PY

sixel2png -i gnuplot.six -o gnuplot.png
sixel2png -i graph.six -o graph.png
"$build/bin/graph" -T png --bitmap-size 640x480 points.txt > reference.png
echo "pixels of graph's decoded sixel more than 5% away from its png:"
compare -metric AE -fuzz 5% graph.png reference.png null: 2>&1 || true
echo
