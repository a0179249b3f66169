#!/usr/bin/env bash
# Drawing speed of graph: 10^6 points of text data drawn as one line, against
# gnuplot and matplotlib drawing the same file, in one run.
# Goals: "svg" at least 3x faster than the faster of gnuplot's svg terminal
# and matplotlib's SVG backend; "ps" at least 2x faster than gnuplot's
# postscript terminal. ("png" against its peers is bench/raster_png.sh.)
# Usage: bench/graph_speed.sh [build-dir]
set -euo pipefail
. "$(dirname "$0")/setup.sh"
graph=$build/bin/graph
py=/usr/bin/python3
data=$work/points.txt
"$py" "$here/graph_data.py" 1000000 "$data"

gp() { echo "gnuplot -e \"set terminal $1; set output '$work/gp.$2'; plot '$data' with lines notitle\""; }

hyperfine --warmup 1 --runs 5 --export-json "$work/speed.json" \
  -n graph-svg "$graph -T svg $data > $work/g.svg" \
  -n gnuplot-svg "$(gp svg svg)" \
  -n mpl-svg "$py $here/graph_mpl.py $data $work/m.svg" \
  -n graph-ps "$graph -T ps $data > $work/g.ps" \
  -n gnuplot-ps "$(gp postscript ps)"

"$py" - "$work/speed.json" <<'PY'
import json, sys
t = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
def report(name, goal, peers):
    best = min(peers, key=lambda p: t[p])
    ratio = t[best] / t[name]
    verdict = "" if goal is None else (" (goal: %.0fx) -> %s" % (goal, "PASS" if ratio >= goal else "FAIL"))
    print("%-10s %.3f s; fastest peer %s %.3f s; %.2fx faster%s" % (name, t[name], best, t[best], ratio, verdict))
report("graph-svg", 3, ["gnuplot-svg", "mpl-svg"])
report("graph-ps", 2, ["gnuplot-ps"])
PY
