#!/usr/bin/env bash
# graph reading its file on all cores (issue 31), in one run:
#   - 10^6 and 10^7 text points from a file to png, svg and ps, against
#     gnuplot (goals: at least 6x faster at 10^6, 10x at 10^7);
#   - graph -T png of 10^7 text points against the one-thread from_chars
#     loop over the same file (goal: at most 0.6x its time);
#   - 10^8 binary points autoscaled to png (goals: at most 3 s, 1.7 GB);
#   - on one core (taskset -c 0), against the build before the parallel
#     reader (goal: no case more than 5% slower).
# Usage: bench/graph_parallel.sh build-dir old-bin-dir
# (old-bin-dir: the bin directory of a build from before the parallel reader)
set -euo pipefail
. "$(dirname "$0")/setup.sh"
graph=$build/bin/graph
old=$(cd "${2:?usage: bench/graph_parallel.sh build-dir old-bin-dir}" && pwd)/graph
py=/usr/bin/python3
cd "$work"

"$py" "$here/graph_data.py" 1000000 p6.txt
"$py" "$here/graph_data.py" 10000000 p7.txt
g++ -O2 -std=c++20 "$here/graph_fromchars.cc" -o fromchars
cat > binary.cc <<'CC'
#include <cstdio>
#include <cstdlib>
#include <random>
// N points (x, y) as doubles: x rising, y uniform in [0, 1).
int main(int, char **argv) {
  long n = std::atol(argv[1]);
  std::mt19937_64 rng(1);
  std::uniform_real_distribution<double> u(0, 1);
  static double b[1 << 16];
  int k = 0;
  for (long i = 0; i < n; i++) {
    b[k++] = i * 10.0 / n, b[k++] = u(rng);
    if (k == 1 << 16) std::fwrite(b, 8, k, stdout), k = 0;
  }
  std::fwrite(b, 8, k, stdout);
}
CC
g++ -O2 binary.cc -o binary
./binary 10000000 > p7.bin

declare -A term=([png]="png size 570,570" [svg]="svg" [ps]="postscript")
gp() { echo "gnuplot -e \"set terminal ${term[$1]}; set output 'gp.$1'; plot '$2' with lines notitle\""; }

args=()
for n in 6 7; do
  for f in png svg ps; do
    args+=(-n "graph-$f-1e$n" "$graph -T $f p$n.txt > g.$f")
    args+=(-n "gnuplot-$f-1e$n" "$(gp $f p$n.txt)")
  done
done
args+=(-n from_chars "./fromchars p7.txt")
one=()
for c in "png p6.txt" "svg p6.txt" "ps p6.txt" "png p7.txt" "svg p7.txt" "png -I d p7.bin"; do
  set -- $c
  name="${c// /_}"
  one+=(-n "new-$name" "taskset -c 0 $graph -T $c > o.new")
  one+=(-n "old-$name" "taskset -c 0 $old -T $c > o.old")
done
hyperfine --warmup 1 --runs 3 --export-json t.json "${args[@]}"
hyperfine --warmup 1 --runs 5 --export-json one.json "${one[@]}"

./binary 100000000 > p8.bin
cat p8.bin > /dev/null
# Three runs: the median time, and the most memory.
for k in 1 2 3; do
  /usr/bin/time -a -f "%M %e" -o p8.time "$graph" -T png -I d p8.bin > p8.png
done
rm -f p8.bin

"$py" - t.json one.json p8.time <<'PY'
import json, sys
t = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
one = {r["command"]: r["median"] for r in json.load(open(sys.argv[2]))["results"]}
def verdict(ok): return "PASS" if ok else "FAIL"
for n, goal in (("1e6", 6), ("1e7", 10)):
    for f in ("png", "svg", "ps"):
        g, p = t["graph-%s-%s" % (f, n)], t["gnuplot-%s-%s" % (f, n)]
        print("%-4s %s: graph %.3f s, gnuplot %.3f s: %5.2fx faster (goal %dx) -> %s"
              % (f, n, g, p, p / g, goal, verdict(p / g >= goal)))
r = t["graph-png-1e7"] / t["from_chars"]
print("png 1e7 / from_chars loop: %.3f s / %.3f s = %.2f (goal <= 0.6) -> %s"
      % (t["graph-png-1e7"], t["from_chars"], r, verdict(r <= 0.6)))
runs = [line.split() for line in open(sys.argv[3]) if line.strip()]
s = sorted(float(r[1]) for r in runs)[len(runs) // 2]
gb = max(int(r[0]) for r in runs) * 1024 / 1e9
print("10^8 binary points to png: %.2f s (median of %s), %.2f GB (goals <= 3 s, <= 1.7 GB) -> %s"
      % (s, " ".join(r[1] for r in runs), gb, verdict(s <= 3 and gb <= 1.7)))
for name in [c[4:] for c in one if c.startswith("new-")]:
    new, old = one["new-" + name], one["old-" + name]
    print("one core, %-16s new %.3f s, old %.3f s: %+5.1f%% (goal <= +5%%) -> %s"
          % (name.replace("_", " "), new, old, (new / old - 1) * 100, verdict(new <= 1.05 * old)))
PY
