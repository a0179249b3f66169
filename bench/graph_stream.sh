#!/usr/bin/env bash
# graph drawing as it reads (all four limits given), one build against
# another on the same 10^7 text points, in one run: instructions
# (perf stat -e instructions:u, steady under load) and wall time, to meta,
# svg, ps and png.
# Usage: bench/graph_stream.sh base-build-dir [build-dir]
set -euo pipefail
base=$(cd "$1" && pwd)
shift
. "$(dirname "$0")/setup.sh"
cd "$work"
python3 "$here/graph_data.py" 10000000 p7.txt
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

for f in meta svg ps png; do
  for b in base:$base new:$build; do
    name=${b%%:*} dir=${b#*:}
    n=$(perf stat -x, -e instructions:u "$dir/bin/graph" -T $f -x 0 10 -y 0 1 p7.txt 2>&1 >/dev/null |
      awk -F, '/instructions/ { print $1 }')
    printf '%-4s %-4s %6.2f G instructions\n' $f $name "$(echo "$n / 1000000000" | bc -l)"
  done
done

args=()
for f in meta svg ps png; do
  args+=(-n "base-$f" "$base/bin/graph -T $f -x 0 10 -y 0 1 p7.txt > /dev/null")
  args+=(-n "new-$f" "$build/bin/graph -T $f -x 0 10 -y 0 1 p7.txt > /dev/null")
done
hyperfine --warmup 1 --runs 5 "${args[@]}" 2>&1 | grep -E '^Benchmark|Time \(mean'
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
