#!/bin/sh
# A polyline of 10^6 points written to "svg" and to "ps" through the
# library, side by side with a bare loop that formats the same coordinates
# with the same number of digits. Goal: within 2 times the bare loop.
#
#   bench/vector_speed.sh [BUILD_DIR]      (default: build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
n=1000000
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

g++ -std=c++20 -O2 -o "$tmp/bare" "$here/vector_bare.cc"
g++ -std=c++20 -O2 -I"$here/../libvex/include" -o "$tmp/api" "$here/vector_api.cc" \
    -L"$build/lib" -lvex -Wl,-rpath,"$build/lib"

# Best of three wall-clock seconds.
best() {
  b=
  for _ in 1 2 3; do
    s=$(date +%s.%N)
    "$@" > "$tmp/out"
    e=$(date +%s.%N)
    b=$(echo "$e $s ${b:-1e9}" | awk '{t = $1 - $2; print (t < $3) ? t : $3}')
  done
  echo "$b"
}

t_bare=$(best "$tmp/bare" $n)
printf '%-28s %8.3f s\n' "bare loop" "$t_bare"
status=0
for fmt in svg ps; do
  t=$(best "$tmp/api" $fmt $n)
  ratio=$(echo "$t $t_bare" | awk '{printf "%.2f", $1 / $2}')
  verdict=$(echo "$ratio" | awk '{print ($1 <= 2.0) ? "ok" : "SLOW"}')
  printf '%-28s %8.3f s  %5sx bare  %s\n' "libvex -T $fmt ($n points)" "$t" "$ratio" "$verdict"
  [ "$verdict" = ok ] || status=1
done
exit $status
