#!/usr/bin/env bash
# Tables: graph -T png of a 10^6-row CSV with a header, an ISO 8601 time
# column and three numeric columns, against gnuplot (datafile separator,
# columnheader, timefmt) and pandas read_csv(parse_dates) with matplotlib's
# Agg backend, on the same file and picture size (570x570), in one run.
# Goal: graph at least 4x faster than each. And the table reader against
# the plain-text reader of the same numbers: the library's readers alone
# (bench/table_read.cc) and graph drawing x and one column as it reads
# (all four limits), from CSV and from plain text. Goal: within 1.3x.
# Usage: bench/table_speed.sh [build-dir]
set -euo pipefail
. "$(dirname "$0")/setup.sh"
graph=$build/bin/graph
py=/usr/bin/python3
"$py" "$here/table_data.py" 1000000 "$work/log"
csv=$work/log.csv
awk -F, 'NR > 1 { print $1 " " $2 }' "$work/log.num.csv" > "$work/xy.txt"
awk -F, 'NR == 1 { print "i,temp"; next } { print $1 "," $2 }' "$work/log.num.csv" > "$work/xy.csv"
g++ -O2 -std=c++20 -I"$here/../lib" "$here/table_read.cc" "$build/lib/libvexsupport.a" \
  -o "$work/table_read"
echo "data: $(du -h "$csv" | cut -f1), 10^6 rows of a time and three numbers"

cat > "$work/plot.gp" <<GP
set terminal png size 570,570
set output '$work/gp.png'
set datafile separator ","
set xdata time
set timefmt "%Y-%m-%dT%H:%M:%SZ"
set key autotitle columnheader
plot '$csv' using 1:2 with lines, '' using 1:3 with lines, '' using 1:4 with lines
GP

peers=()
command -v gnuplot > /dev/null && peers+=(-n gnuplot "gnuplot $work/plot.gp")
"$py" -c 'import pandas, matplotlib' 2> /dev/null &&
  peers+=(-n pandas "$py $here/table_pandas.py $csv $work/pd.png")
hyperfine --warmup 1 --runs 5 --export-json "$work/speed.json" \
  -n graph "$graph -T png $csv > $work/g.png" "${peers[@]}" \
  -n reader-table "$work/table_read table $work/log.num.csv" \
  -n reader-text "$work/table_read text $work/log.txt 4" \
  -n graph-table "$graph -T meta -x 0 1000000 -y 0 40 $work/xy.csv > /dev/null" \
  -n graph-text "$graph -T meta -x 0 1000000 -y 0 40 $work/xy.txt > /dev/null"
pngtopnm "$work/g.png" > /dev/null

"$py" - "$work/speed.json" <<'PY'
import json, sys
t = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
for peer in ("gnuplot", "pandas"):
    if peer not in t:
        print(f"{peer}: not installed (scripts/install-deps tests)")
        continue
    ratio = t[peer] / t["graph"]
    print(f"graph -T png {t['graph']:.3f} s, {peer} {t[peer]:.3f} s: {ratio:.1f}x faster"
          f" (goal: 4x) -> {'PASS' if ratio >= 4 else 'FAIL'}")
for what in ("reader", "graph"):
    ratio = t[what + "-table"] / t[what + "-text"]
    print(f"{what}: table {t[what + '-table']:.3f} s, plain text {t[what + '-text']:.3f} s:"
          f" {ratio:.2f}x (goal: at most 1.3x) -> {'PASS' if ratio <= 1.3 else 'FAIL'}")
PY
