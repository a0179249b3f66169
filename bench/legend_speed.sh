#!/usr/bin/env bash
# What placing a legend costs: 10^6 points of text data drawn as one line to
# PNG with a legend at a fixed place, and with the legend placed
# automatically (which counts the drawing on the occupancy grid first).
# Goal: the automatic placement adds at most 5% to the time.
# Usage: bench/legend_speed.sh [build-dir]
set -euo pipefail
. "$(dirname "$0")/setup.sh"
graph=$build/bin/graph
py=/usr/bin/python3
data=$work/points.txt
"$py" "$here/graph_data.py" 1000000 "$data"

hyperfine --warmup 3 --runs 30 --export-json "$work/speed.json" \
  -n none "$graph -T png $data > $work/a.png" \
  -n fixed "$graph -T png --name data --legend ne $data > $work/b.png" \
  -n automatic "$graph -T png --name data $data > $work/c.png"

"$py" - "$work/speed.json" <<'PY'
import json, sys
t = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
fixed, auto = t["fixed"]["median"], t["automatic"]["median"]
added = auto / fixed - 1
user = t["automatic"]["user"] / t["fixed"]["user"] - 1
print("no legend %.3f s; fixed place %.3f s; automatic place %.3f s" % (t["none"]["median"], fixed, auto))
print("placement adds %.1f%% (of the CPU time %.1f%%) (goal: at most 5%%) -> %s"
      % (100 * added, 100 * user, "PASS" if added <= 0.05 else "FAIL"))
PY
