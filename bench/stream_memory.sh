#!/usr/bin/env bash
# Memory of output that grows with the page, not with the input.
# 1. Plot as you go (all four limits given): the peak resident set of
#    graph drawing 10^5 and 10^7 points in every format whose page can be
#    streamed or spooled (svg, ps, fig, hpgl, pcl, tek, regis, cgm, meta).
#    Limit: flat, the 10^7-point peak within 1.10x of the 10^5-point one.
# 2. Labels: plot replaying a metafile with one label of 10^5 and 10^6
#    characters; the cost per character, and a label of 5 MB, which is too
#    long to draw, refused with a message at no cost.
# gnuplot drawing the same 10^7 points as it reads them is shown beside
# the svg, ps and hpgl figures (the peer has the same terminals).
# Usage: bench/stream_memory.sh [build-dir]
set -euo pipefail
. "$(dirname "$0")/setup.sh"
graph=$build/bin/graph
plot=$build/bin/plot

peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

/usr/bin/python3 "$here/graph_data.py" 100000 "$work/small.txt"
/usr/bin/python3 "$here/graph_data.py" 10000000 "$work/large.txt"

declare -A gp_term=([svg]=svg [ps]=postscript [hpgl]=hpgl)
echo "plot as you go, peak resident set (limit: flat, < 1.10x from 10^5 to 10^7 points)"
printf '%-6s %12s %12s %7s  %s\n' format "10^5 pts" "10^7 pts" growth "gnuplot 10^7"
for f in svg ps hpgl fig pcl tek regis cgm meta; do
  small=$(peak_kb "$graph" -T $f -x 0 10 -y 0 1 "$work/small.txt")
  large=$(peak_kb "$graph" -T $f -x 0 10 -y 0 1 "$work/large.txt")
  peer=""
  if [ -n "${gp_term[$f]:-}" ]; then
    peer="$(peak_kb gnuplot -e "set terminal ${gp_term[$f]}; set output '/dev/null'; set xrange [0:10]; set yrange [0:1]; plot '$work/large.txt' with lines notitle") kB"
  fi
  /usr/bin/python3 -c "
import sys
f, s, l, peer = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
print('%-6s %9d kB %9d kB %6.2fx  %s -> %s' % (f, s, l, l / s, peer, 'PASS' if l < 1.1 * s else 'FAIL'))
" "$f" "$small" "$large" "$peer"
done

# A metafile with one label of n characters, made by graph and edited.
label_file() {
  printf '0 0\n1 1\n' > "$work/two.txt"
  "$graph" -T meta -L LABELMARK "$work/two.txt" > "$work/two.meta"
  /usr/bin/python3 -c "
import sys
d = open(sys.argv[1], 'rb').read()
i = d.index(b'LABELMARK')
open(sys.argv[2], 'wb').write(d[:i] + b'abcdefghij' * (int(sys.argv[3]) // 10) + d[i + 9:])
" "$work/two.meta" "$1" "$2"
}
label_file "$work/l0.meta" 10
label_file "$work/l5.meta" 100000
label_file "$work/l6.meta" 1000000
label_file "$work/big.meta" 5000000
echo
echo "labels: plot replaying one label, peak resident set and bytes per character"
for f in svg ps hpgl png meta; do
  base=$(peak_kb "$plot" -T $f "$work/l0.meta")
  m5=$(peak_kb "$plot" -T $f "$work/l5.meta")
  m6=$(peak_kb "$plot" -T $f "$work/l6.meta")
  /usr/bin/python3 -c "
import sys
f, b, a, c = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
print('%-5s 10^5 chars %7d kB (%5.1f B/char)   10^6 chars %8d kB (%5.1f B/char)'
      % (f, a, (a - b) * 1024 / 1e5, c, (c - b) * 1024 / 1e6))
" "$f" "$base" "$m5" "$m6"
done
msg=$("$plot" -T svg "$work/big.meta" 2>&1 >/dev/null || true)
echo "a label of 5 MB: $(peak_kb "$plot" -T svg "$work/big.meta") kB; message: $msg"
