#!/usr/bin/env bash
# Drawing speed of graph's vector formats against gnuplot, in one run: 10^6
# and 10^7 text points from a file (bench/graph_data.py) drawn as one line
# to svg and ps. Goals: at least 10x faster than gnuplot at 10^7 points and
# at least 6x at 10^6. graph -T meta of the same file (reading and storing
# the points, no drawing) is timed beside them: what is left to the drawing
# of the vector formats is the difference.
#
#   bench/vector_goals.sh [build]
set -euo pipefail
source "$(dirname "$0")/setup.sh"
graph=$build/bin/graph
py=/usr/bin/python3
cd "$work"

"$py" "$here/graph_data.py" 1000000 p6.txt
"$py" "$here/graph_data.py" 10000000 p7.txt

declare -A term=([svg]="svg" [ps]="postscript")
args=()
for n in 1e6 1e7; do
  data=p${n#1e}.txt
  for f in svg ps; do
    args+=(-n "graph-$f-$n" "$graph -T $f $data > g.$f")
    args+=(-n "gnuplot-$f-$n" "gnuplot -e \"set terminal ${term[$f]}; set output 'gp.$f'; plot '$data' with lines notitle\"")
  done
  args+=(-n "graph-meta-$n" "$graph -T meta $data > g.meta")
done
hyperfine --warmup 1 --runs 5 --export-json times.json "${args[@]}" > /dev/null

"$py" - times.json <<'PY'
import json, sys
t = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
status = 0
for n, goal in (("1e6", 6), ("1e7", 10)):
    for f in ("svg", "ps"):
        g, p = t["graph-%s-%s" % (f, n)], t["gnuplot-%s-%s" % (f, n)]
        ok = p / g >= goal
        status |= not ok
        print("%-4s %s points: graph %.3f s, gnuplot %.3f s: %5.2fx faster (goal %dx) -> %s"
              % (f, n, g, p, p / g, goal, "PASS" if ok else "FAIL"))
    print("     %s points: graph -T meta (reading, no drawing) %.3f s" % (n, t["graph-meta-%s" % n]))
sys.exit(status)
PY
