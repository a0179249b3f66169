#!/usr/bin/env bash
# Reading speed of graph: 10^7 text points with all four limits given (each
# point drawn as it is read), to "meta", against a bare std::from_chars loop
# over the same file. Goal: graph within 2x of the loop.
# Usage: bench/graph_read.sh [build-dir]
set -euo pipefail
. "$(dirname "$0")/setup.sh"

python3 "$here/graph_data.py" 10000000 "$work/points.txt"
g++ -O2 -std=c++20 "$here/graph_fromchars.cc" -o "$work/fromchars"
echo "data: $(du -h "$work/points.txt" | cut -f1), 10^7 points"

hyperfine --warmup 1 --runs 5 --export-json "$work/read.json" \
  -n from_chars "$work/fromchars $work/points.txt" \
  -n graph "$build/bin/graph -T meta -x 0 10 -y 0 1 $work/points.txt > /dev/null"
python3 - "$work/read.json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
ratio = r["graph"] / r["from_chars"]
print(f"graph / from_chars = {ratio:.2f} (goal: at most 2.00) -> {'PASS' if ratio <= 2 else 'FAIL'}")
PY
