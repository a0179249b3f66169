#!/bin/bash
# double's text reading and writing against bare std::from_chars and
# std::to_chars loops on the same 10^7 numbers, in one run.
#   bench/double_speed.sh [BUILD_DIR]   (default: build, a Release build)
# Goal: each double run within 1.5 times its bare loop.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
double=$build/bin/double
[ -x "$double" ] || { echo "no $double: build first (make build)" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed (scripts/install-deps)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -o "$work/bare" "$here/double_bare.cc"
"$work/bare" gen 10000000 "$work/numbers.txt"
"$double" -I a -O d < "$work/numbers.txt" > "$work/numbers.d"

hyperfine --warmup 1 --runs 5 --export-json "$work/read.json" \
  -n "double -I a -O d" "$double -I a -O d < $work/numbers.txt > /dev/null" \
  -n "bare from_chars" "$work/bare parse $work/numbers.txt > /dev/null"
hyperfine --warmup 1 --runs 5 --export-json "$work/write.json" \
  -n "double -I d -O a" "$double -I d -O a < $work/numbers.d > /dev/null" \
  -n "bare to_chars" "$work/bare format $work/numbers.d > /dev/null"

# The bare writer must print what double prints, or the comparison is void.
cmp <("$double" -I d -O a < "$work/numbers.d") <("$work/bare" format "$work/numbers.d")

python3 - "$work/read.json" "$work/write.json" <<'PY'
import json, sys
ok = True
for path in sys.argv[1:]:
    ours, bare = (r["median"] for r in json.load(open(path))["results"])
    ratio = ours / bare
    name = json.load(open(path))["results"][0]["command"]
    print(f"{name}: {ours:.3f} s, bare loop {bare:.3f} s, ratio {ratio:.2f} (goal <= 1.5)")
    ok = ok and ratio <= 1.5
sys.exit(0 if ok else 1)
PY
