#!/usr/bin/env bash
# graph against gnuplot and matplotlib drawing the same files, in one run:
#   - 10^6 and 10^7 text points as one line, to png, svg and ps
#     (goal: at least 4x faster than the fastest peer in each format);
#   - 10^6 circles (graph -S 4 -m 0, gnuplot "with points pt 6"), png and svg
#     (goal: at least 3x faster than gnuplot);
#   - ten dashed datasets of 10^5 points, png (goal: at least 2x faster
#     than gnuplot);
#   - peak memory of 10^7 autoscaled points (goal: at most 0.4x gnuplot's,
#     about 26 bytes a point or less);
#   - with HUGE=1, 10^8 autoscaled points to png (goal: within 4 GB).
# matplotlib is timed at 10^6 points; at 10^7 it takes minutes a format
# and is left out, gnuplot being the faster peer at every size measured.
# Usage: [HUGE=1] bench/graph_goals.sh [build-dir]
set -euo pipefail
. "$(dirname "$0")/setup.sh"
graph=$build/bin/graph
py=/usr/bin/python3
cd "$work"

"$py" "$here/graph_data.py" 1000000 p6.txt
"$py" "$here/graph_data.py" 10000000 p7.txt
for i in $(seq 1 10); do "$py" "$here/graph_data.py" 100000 d$i.txt; done

cat > mpl.py <<'PY'
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
d = np.fromfile(sys.argv[1], sep=" ").reshape(-1, 2)
fig = plt.figure(figsize=(5.7, 5.7), dpi=100)
plt.plot(d[:, 0], d[:, 1], "k-", linewidth=0.5)
fig.savefig(sys.argv[2])
PY

declare -A term=([png]="png size 570,570" [svg]="svg" [ps]="postscript")
gp() {  # gnuplot terminal, output, plot command
  echo "gnuplot -e \"set terminal ${term[$1]}; set output '$2'; $3\""
}

args=()
for f in png svg ps; do
  args+=(-n "graph-$f-1e6" "$graph -T $f p6.txt > g.$f")
  args+=(-n "gnuplot-$f-1e6" "$(gp $f gp.$f "plot 'p6.txt' with lines notitle")")
  args+=(-n "mpl-$f-1e6" "$py mpl.py p6.txt m.$f")
done
for f in png svg; do
  args+=(-n "graph-$f-circles" "$graph -T $f -S 4 -m 0 p6.txt > c.$f")
  args+=(-n "gnuplot-$f-circles" "$(gp $f gc.$f "plot 'p6.txt' with points pt 6 notitle")")
done
dashed=""
gdashed=""
for i in $(seq 1 10); do dashed+=" -m 4 d$i.txt"; done
args+=(-n "graph-png-dashed" "$graph -T png $dashed > dashed.png")
args+=(-n "gnuplot-png-dashed" "$(gp png gd.png "plot for [i=1:10] 'd'.i.'.txt' with lines dashtype 2 notitle")")
hyperfine --warmup 1 --runs 3 --export-json t6.json "${args[@]}"

args=()
for f in png svg ps; do
  args+=(-n "graph-$f-1e7" "$graph -T $f p7.txt > g.$f")
  args+=(-n "gnuplot-$f-1e7" "$(gp $f gp.$f "plot 'p7.txt' with lines notitle")")
done
# Three runs each: one run of a few seconds swings by a quarter on a shared
# machine. Each run writes a fresh file, as the first one would.
hyperfine --runs 3 --prepare 'rm -f g.png g.svg g.ps gp.png gp.svg gp.ps' --export-json t7.json "${args[@]}"

peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
graph_mem=$(peak_kb "$graph" -T png p7.txt)
gnuplot_mem=$(peak_kb gnuplot -e "set terminal png size 570,570; set output '/dev/null'; plot 'p7.txt' with lines notitle")

"$py" - t6.json t7.json "$graph_mem" "$gnuplot_mem" <<'PY'
import json, sys
t = {}
for f in sys.argv[1:3]:
    t.update({r["command"]: r["median"] for r in json.load(open(f))["results"]})
def report(name, goal, peers):
    peers = [p for p in peers if p in t]
    best = min(peers, key=lambda p: t[p])
    ratio = t[best] / t[name]
    print("%-18s %7.3f s; fastest peer %-18s %7.3f s; %5.2fx faster (goal %gx) -> %s"
          % (name, t[name], best, t[best], ratio, goal, "PASS" if ratio >= goal else "FAIL"))
for n in ("1e6", "1e7"):
    for f in ("png", "svg", "ps"):
        report("graph-%s-%s" % (f, n), 4, ["gnuplot-%s-%s" % (f, n), "mpl-%s-%s" % (f, n)])
for f in ("png", "svg"):
    report("graph-%s-circles" % f, 3, ["gnuplot-%s-circles" % f])
report("graph-png-dashed", 2, ["gnuplot-png-dashed"])
g, p = int(sys.argv[3]) * 1024, int(sys.argv[4]) * 1024
print("peak memory, 10^7 points autoscaled: graph %.1f MB (%.1f B/point), gnuplot %.1f MB; "
      "%.2fx (goal <= 0.4x) -> %s" % (g / 1e6, g / 1e7, p / 1e6, g / p, "PASS" if g <= 0.4 * p else "FAIL"))
PY

if [ "${HUGE:-0}" = 1 ]; then
  "$py" "$here/graph_data.py" 100000000 p8.txt
  /usr/bin/time -f "%M kB %e s" -o p8.time "$graph" -T png p8.txt > p8.png
  "$py" -c "
import sys
kb, s = open(sys.argv[1]).read().split()[:3:2]
print('10^8 points autoscaled to png: %.2f GB in %s s (goal: within 4 GB) -> %s'
      % (int(kb) * 1024 / 1e9, s, 'PASS' if int(kb) * 1024 <= 4e9 else 'FAIL'))
" p8.time
fi
