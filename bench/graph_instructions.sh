#!/usr/bin/env bash
# User instructions of two builds of graph drawing the same files, counted
# by callgrind (every thread's, so that the count does not depend on the
# machine's load): 10^6 and 10^7 text points as one line, to png, svg and
# ps, autoscaled. Goal: the second build within 2% of the first.
# Usage: bench/graph_instructions.sh OLD_BUILD NEW_BUILD [SIZE...]
# (sizes default to 1000000 10000000)
set -euo pipefail
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
shift 2
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000 10000000)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

count() {  # build, format, file: prints the instruction count
  valgrind --tool=callgrind --callgrind-out-file=cg.out "$1/bin/graph" -T "$2" "$3" \
    > /dev/null 2> cg.log
  awk '/^(summary|totals):/ { print $2; exit }' cg.out
}

printf '%-10s %-4s %16s %16s %8s\n' points fmt old new change
fail=0
for n in "${sizes[@]}"; do
  /usr/bin/python3 "$here/graph_data.py" "$n" p.txt
  for f in png svg ps; do
    a=$(count "$old" "$f" p.txt)
    b=$(count "$new" "$f" p.txt)
    verdict=$(awk -v a="$a" -v b="$b" 'BEGIN {
      d = (b - a) / a * 100; printf "%+7.2f%% %s", d, (d <= 2 && d >= -2) ? "PASS" : "FAIL" }')
    case $verdict in *FAIL) fail=1 ;; esac
    printf '%-10s %-4s %16s %16s %s\n' "$n" "$f" "$a" "$b" "$verdict"
  done
done
exit $fail
