#!/usr/bin/env bash
# Peak memory of graph.
# 1. All four limits given (plot as you go): the peak resident set must not
#    grow with the input, 10^5 against 10^7 points.
# 2. Points collected (no limits): at most 26 bytes a point at the peak
#    (the store keeps x and y per point, 16 bytes, and the attributes once
#    per run).
# Usage: bench/graph_memory.sh [build-dir]
set -euo pipefail
. "$(dirname "$0")/setup.sh"
graph=$build/bin/graph
point_size=26

peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

python3 "$here/graph_data.py" 100000 "$work/small.txt"
python3 "$here/graph_data.py" 10000000 "$work/large.txt"

small=$(peak_kb "$graph" -T meta -x 0 10 -y 0 1 "$work/small.txt")
large=$(peak_kb "$graph" -T meta -x 0 10 -y 0 1 "$work/large.txt")
echo "plot as you go: 10^5 points ${small} kB, 10^7 points ${large} kB"
python3 -c "import sys; s,l=int(sys.argv[1]),int(sys.argv[2]); print('  growth %.2fx (goal: none beyond noise, < 1.10x) -> %s' % (l/s, 'PASS' if l < 1.1*s else 'FAIL'))" "$small" "$large"

for n in 1000000 10000000; do
  python3 "$here/graph_data.py" $n "$work/c.txt"
  peak=$(peak_kb "$graph" -T meta "$work/c.txt")
  python3 -c "
import sys
n, peak = int(sys.argv[1]), int(sys.argv[2]) * 1024
limit = n * int(sys.argv[3])
print('collected: %d points, peak %.1f MB, %.1f bytes a point (goal: at most %s) -> %s'
      % (n, peak / 1e6, peak / n, sys.argv[3], 'PASS' if peak <= limit else 'FAIL'))
" $n "$peak" $point_size
done

# Bad input at scale: 10^7 identical points make a zero-range graph, which
# must still be drawn (the limits are separated) within the same bound.
python3 "$here/graph_data.py" 10000000 "$work/same.txt" same
/usr/bin/time -f %M -o "$work/peak" "$graph" -T svg "$work/same.txt" > "$work/same.svg" 2> "$work/same.err"
peak=$(tail -1 "$work/peak")
grep -c 'limits are separated' "$work/same.err" | sed 's/^/identical points: separation messages: /'
python3 -c "
import sys
n, peak = 10**7, int(sys.argv[1]) * 1024
print('identical points: peak %.1f MB, %.1f bytes a point (goal: at most 26) -> %s'
      % (peak / 1e6, peak / n, 'PASS' if peak <= 26 * n else 'FAIL'))
" "$peak"
