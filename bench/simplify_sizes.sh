#!/usr/bin/env bash
# File sizes of a 10^6-point line in svg and pdf, in one run: graph with its
# simplification of long polylines, graph with --no-simplify, and
# matplotlib's Agg-based svg and pdf backends (whose path simplification is
# on by default), for the three lines below.
#
#   bench/simplify_sizes.sh [build]
#
# Goal: graph's simplified files no larger than matplotlib's.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
py=/usr/bin/python3
n=1000000

"$py" - "$work" "$n" <<'EOF'
import math, random, sys
work, n = sys.argv[1], int(sys.argv[2])
rng = random.Random(1)
walk = 0.0
with open(work + "/noise.txt", "w") as noise, open(work + "/sine.txt", "w") as sine, \
        open(work + "/walk.txt", "w") as walkf:
    for i in range(n):
        x = i * 10.0 / n
        walk += rng.gauss(0, 1)
        noise.write("%.6g %.6g\n" % (x, rng.random()))
        sine.write("%.6g %.6g\n" % (x, math.sin(3 * x) + 0.3 * math.sin(40 * x)))
        walkf.write("%.6g %.6g\n" % (x, walk))
EOF

size() { stat -c %s "$1"; }
mb() { awk -v b="$1" 'BEGIN { printf "%.3f MB", b / 1e6 }'; }
status=0
printf '%-6s %-4s %14s %14s %14s\n' line fmt graph no-simplify matplotlib
for line in noise sine walk; do
  for fmt in svg pdf; do
    "$build/bin/graph" -T "$fmt" "$work/$line.txt" > "$work/g.$fmt"
    "$build/bin/graph" -T "$fmt" --no-simplify "$work/$line.txt" > "$work/n.$fmt"
    "$py" "$here/graph_mpl.py" "$work/$line.txt" "$work/m.$fmt"
    g=$(size "$work/g.$fmt") u=$(size "$work/n.$fmt") m=$(size "$work/m.$fmt")
    verdict=ok
    if [ "$g" -gt "$m" ]; then verdict="LARGER than matplotlib"; status=1; fi
    printf '%-6s %-4s %14s %14s %14s  %s\n' "$line" "$fmt" "$(mb "$g")" "$(mb "$u")" "$(mb "$m")" "$verdict"
  done
done
exit $status
