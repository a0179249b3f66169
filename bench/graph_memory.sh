#!/usr/bin/env bash
# Peak memory of graph.
# 1. All four limits given (plot as you go): the peak resident set must not
#    grow with the input, 10^5 against 10^7 points.
# 2. Points collected (no limits): the peak must stay below 1.5 times the
#    point array (points x the size of one Point record, 112 bytes).
# Usage: bench/graph_memory.sh [build-dir]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
graph=$build/bin/graph
point_size=112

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
array = n * int(sys.argv[3])
print('collected: %d points, array %.1f MB, peak %.1f MB, ratio %.3f (goal: < 1.5) -> %s'
      % (n, array / 1e6, peak / 1e6, peak / array, 'PASS' if peak < 1.5 * array else 'FAIL'))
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
print('identical points: peak %.1f MB, ratio %.3f to the array (goal: < 1.5) -> %s'
      % (peak / 1e6, peak / (n * 112), 'PASS' if peak < 1.5 * n * 112 else 'FAIL'))
" "$peak"
