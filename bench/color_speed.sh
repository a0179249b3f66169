#!/usr/bin/env bash
# Colouring by value: 10^6 points "x y z" drawn as a scatter coloured by z
# through viridis, with a colour bar, to PNG, against gnuplot's `with points
# lc palette` and matplotlib's scatter(c=...) with Agg, in one run.
# Goals: at least 3x faster than gnuplot and 5x faster than matplotlib.
# Usage: bench/color_speed.sh [build-dir]
set -euo pipefail
. "$(dirname "$0")/setup.sh"
graph=$build/bin/graph
py=/usr/bin/python3
data=$work/cloud.txt
"$py" "$here/color_data.py" 1000000 "$data"

gp="gnuplot -e \"set terminal pngcairo size 800,800; set output '$work/gp.png'; set palette viridis; plot '$data' using 1:2:3 with points pt 7 ps 0.3 lc palette notitle\""
# Older gnuplot has no viridis by name: the same map from its own formulae.
gnuplot -e "set palette viridis" 2>/dev/null ||
  gp="gnuplot -e \"set terminal pngcairo size 800,800; set output '$work/gp.png'; set palette rgbformulae 30,31,32; plot '$data' using 1:2:3 with points pt 7 ps 0.3 lc palette notitle\""

hyperfine --warmup 1 --runs 5 --export-json "$work/speed.json" \
  -n graph "$graph -T png --bitmap-size 800x800 -I a -m -1 -S 16 0.004 --color-by z $data > $work/g.png" \
  -n gnuplot "$gp" \
  -n matplotlib "$py $here/color_mpl.py $data $work/m.png"

"$py" - "$work/speed.json" <<'PY'
import json, sys
t = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
for peer, goal in (("gnuplot", 3), ("matplotlib", 5)):
    ratio = t[peer] / t["graph"]
    print("graph %.3f s; %s %.3f s; %.1fx faster (goal: %dx) -> %s"
          % (t["graph"], peer, t[peer], ratio, goal, "PASS" if ratio >= goal else "FAIL"))
PY
