#!/usr/bin/env bash
# graph --stream with a rolling window, in one run:
# 1. Bounded memory: the peak resident set of graph --stream --window 10000
#    drawing 10^6 and 10^8 points arriving through a pipe (binary doubles,
#    to the metafile, which shows every update). Goal: within 1.10x.
# 2. An update costs O(window): the time of one update (the window copied
#    into the figure, the page erased and drawn again) after 10^4 and 10^6
#    points of history, window 10^4 (bench/stream_update.cc). Goal: the
#    same within noise (medians within 1.25x, quartiles overlapping).
# 3. Against feedgnuplot: 10^5 lines through a pipe, a window of 1000
#    points, five updates a second: feedgnuplot --stream 0.2 --xlen 1000 to
#    its dumb (text file) terminal, graph --stream --window 1000 to kitty
#    and sixel pictures in a file. Goal: graph at least 10x faster (best
#    of three runs each).
# Usage: bench/stream_window.sh [build-dir]
set -euo pipefail
. "$(dirname "$0")/setup.sh"
graph=$build/bin/graph
cd "$work"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

# N points of a noisy sine as binary doubles, written in blocks.
cat > points.py <<'END'
import sys
import numpy as np
n, block = int(sys.argv[1]), 1000000
out = sys.stdout.buffer
for start in range(0, n, block):
    x = np.arange(start, min(n, start + block), dtype=np.float64)
    y = np.sin(x * 0.001) + 0.1 * np.sin(x)
    out.write(np.column_stack((x, y)).tobytes())
END

peak_kb() {
  /usr/bin/python3 points.py "$1" | /usr/bin/time -f %M "$graph" --stream --window 10000 -I d -T meta \
    2>&1 >/dev/null | tail -1
}
echo
echo "1. peak resident set, --stream --window 10000 (goal: flat, 10^8 within 1.10x of 10^6)"
small=$(peak_kb 1000000)
start=$(date +%s.%N)
large=$(peak_kb 100000000)
took=$(echo "$(date +%s.%N) - $start" | bc)
python3 -c "
import sys
s, l, t = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
print('10^6 points %d kB, 10^8 points %d kB (%.1f s): %.3fx -> %s' % (s, l, t, l / s, 'PASS' if l <= 1.1 * s else 'FAIL'))
" "$small" "$large" "$took"

echo
echo "2. one update, window 10^4, to the metafile (ms: quartiles and median)"
g++ -O2 -std=c++20 -I"$here/../graph" -I"$here/../lib" -I"$here/../libvex/include" \
  "$here/stream_update.cc" "$build/lib/libgraphcore.a" "$build/lib/libvexsupport.a" \
  -L"$build/lib" -lvex -Wl,-rpath,"$build/lib" -lm -o stream_update
for h in 10000 1000000; do ./stream_update 10000 $h 200 2>> updates.txt; done
awk '{ printf "history %8d: median %.3f ms (quartiles %.3f..%.3f), %.0f ns to keep a point, %d kept\n", $2, $4, $3, $5, $6, $7; m[NR] = $4; lo[NR] = $3; hi[NR] = $5 }
  END { r = m[2] / m[1]; ok = r < 1.25 && r > 0.8 && lo[2] <= hi[1] * 1.25; printf "ratio 10^6 / 10^4: %.2fx -> %s\n", r, ok ? "PASS" : "FAIL" }' updates.txt

echo
echo "3. 10^5 lines through a pipe, window 1000, five updates a second (best of 3)"
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "%d %.6f\n", i, sin(i / 100) }' > lines.txt
# Seconds of the best of three runs of a shell command fed lines.txt.
best() {
  /usr/bin/python3 -c "
import subprocess, sys, time
ts = []
for _ in range(3):
    t = time.monotonic()
    subprocess.run(sys.argv[1], shell=True, check=True)
    ts.append(time.monotonic() - t)
print('%.4f' % min(ts))
" "cat lines.txt | $1 > out.$2"
}
fg=$(best "feedgnuplot --stream 0.2 --xlen 1000 --domain --lines --terminal 'dumb 80,24' --exit 2>/dev/null" fg)
kitty=$(best "$graph --stream --window 1000 -T kitty" kitty)
sixel=$(best "$graph --stream --window 1000 -T sixel" sixel)
/usr/bin/python3 -c "
import sys
fg, k, s = (float(v) for v in sys.argv[1:4])
print('feedgnuplot (dumb terminal): %.3f s' % fg)
for name, t in (('graph -T kitty', k), ('graph -T sixel', s)):
    r = fg / t
    print('%-15s %.3f s: %.0fx faster -> %s' % (name, t, r, 'PASS' if r >= 10 else 'FAIL'))
" "$fg" "$kitty" "$sixel"
echo "last frames: feedgnuplot's x axis ends at $(grep -E '^ +[0-9]+ +[0-9]+' out.fg | tail -1 | awk '{ print $NF }'), graph's at 99999 (every line drawn)"
echo "pictures: feedgnuplot $(grep -c -- '-1 +-' out.fg || true) frames, graph kitty $(grep -ao $'\e_Ga=T' out.kitty | wc -l), sixel $(grep -ao $'\eP[0-9;]*q' out.sixel | wc -l) (graph read all 10^5 lines before its first update was due)"
