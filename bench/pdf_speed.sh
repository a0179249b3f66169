#!/usr/bin/env bash
# graph -T pdf against gnuplot's pdfcairo terminal and matplotlib's PDF
# backend, drawing the same text file of points as one line, in one run.
# Goals:
#   - 10^6 points: at least 3x faster than the faster peer;
#   - 10^7 points: faster than both peers;
#   - the file no larger than pdfcairo's for the same drawing (the same
#     letter-size page; pdfcairo's own default 5x3in page is shown too);
#   - peak memory no more than graph -T ps needs for the same drawing.
# Usage: bench/pdf_speed.sh [build-dir] [runs]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
graph=$build/bin/graph
py=/usr/bin/python3

gp() {  # terminal options, output file, data file
  echo "gnuplot -e \"set terminal pdfcairo $1; set output '$2'; plot '$3' with lines notitle\""
}
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

for n in 1000000 10000000; do
  data=$work/points-$n.txt
  "$py" "$here/graph_data.py" $n "$data"
  r=$runs
  [ $n -gt 1000000 ] && r=2
  hyperfine --warmup 1 --runs $r --export-json "$work/speed-$n.json" \
    -n graph-pdf "$graph -T pdf $data > $work/g.pdf" \
    -n gnuplot-pdfcairo "$(gp "size 8.5in,11in" "$work/gp.pdf" "$data")" \
    -n mpl-pdf "$py $here/graph_mpl.py $data $work/m.pdf" > /dev/null
  eval "$(gp "" "$work/gp-default.pdf" "$data")"
  pdf_kb=$(peak_kb "$graph" -T pdf "$data")
  ps_kb=$(peak_kb "$graph" -T ps "$data")
  "$py" - "$work/speed-$n.json" $n "$work/g.pdf" "$work/gp.pdf" "$work/gp-default.pdf" \
    "$work/m.pdf" "$pdf_kb" "$ps_kb" <<'PY'
import json, os, sys
speed, n, ours, gp, gp_default, mpl, pdf_kb, ps_kb = sys.argv[1:]
n = int(n)
t = {r["command"]: r["median"] for r in json.load(open(speed))["results"]}
peers = ["gnuplot-pdfcairo", "mpl-pdf"]
best = min(peers, key=lambda p: t[p])
ratio = t[best] / t["graph-pdf"]
goal = 3 if n == 1000000 else 1
print("%d points: graph-pdf %.3f s; gnuplot-pdfcairo %.3f s; mpl-pdf %.3f s" %
      (n, t["graph-pdf"], t["gnuplot-pdfcairo"], t["mpl-pdf"]))
print("  speed: %.2fx the faster peer (%s) (goal: %s) -> %s" %
      (ratio, best, "%dx" % goal if goal > 1 else "faster than both",
       "PASS" if ratio >= goal and t["graph-pdf"] < min(t[p] for p in peers) else "FAIL"))
size = {k: os.path.getsize(f) for k, f in
        [("ours", ours), ("gp", gp), ("gp_default", gp_default), ("mpl", mpl)]}
print("  file: %.2f MB; pdfcairo %.2f MB on the same page (%.2f MB on its 5x3in default); "
      "matplotlib %.2f MB -> %s" %
      (size["ours"] / 1e6, size["gp"] / 1e6, size["gp_default"] / 1e6, size["mpl"] / 1e6,
       "PASS" if size["ours"] <= size["gp"] else "FAIL"))
pdf_kb, ps_kb = int(pdf_kb), int(ps_kb)
print("  peak memory: pdf %.1f MB, ps %.1f MB -> %s" %
      (pdf_kb / 1024, ps_kb / 1024, "PASS" if pdf_kb <= ps_kb else "FAIL"))
PY
done
