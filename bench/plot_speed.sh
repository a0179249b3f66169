#!/bin/sh
# Replays a binary metafile of 10^7 cont commands with `plot -T meta` and,
# in the same run, a bare loop that reads and writes the same bytes (also a
# block copy with cat, for scale). Goals: at least 20 million commands per
# second, and within 4 times the bare loop. The coordinates are whole
# numbers; a second file of coordinates with fractions (which plot reads
# as the decimals of six digits they round, when they do) is timed too,
# for the same 20 million a second.
#
#   bench/plot_speed.sh [BIN_DIR]      (default: build/bin)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../build/bin}
n=10000000
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

g++ -O2 -o "$tmp/copy" "$here/plot_copy.cc"
/usr/bin/python3 - "$tmp/conts.meta" "$n" <<'PY'
import struct, sys
path, n = sys.argv[1], int(sys.argv[2])
block = b"".join(b")" + struct.pack("<ff", i % 1000, (i * 7) % 1000) for i in range(10000))
with open(path, "wb") as f:
    f.write(b"#PLOT 1\no$" + struct.pack("<ff", 0, 0))
    for _ in range(n // 10000):
        f.write(block)
    f.write(b"x")
PY
/usr/bin/python3 - "$tmp/fractions.meta" "$n" <<'PY'
import struct, sys
path, n = sys.argv[1], int(sys.argv[2])
block = b"".join(b")" + struct.pack("<ff", (i % 1000) * 0.37 + 0.123, (i * 7) % 1000 * 1.3)
                 for i in range(10000))
with open(path, "wb") as f:
    f.write(b"#PLOT 1\no$" + struct.pack("<ff", 0, 0))
    for _ in range(n // 10000):
        f.write(block)
    f.write(b"x")
PY
size=$(wc -c < "$tmp/conts.meta")

# Best of three wall-clock seconds of a command reading the file (or
# $input).
best() {
  b=
  for _ in 1 2 3; do
    s=$(date +%s.%N)
    "$@" < "${input:-$tmp/conts.meta}" > "$tmp/out"
    e=$(date +%s.%N)
    b=$(echo "$e $s ${b:-1e9}" | awk '{t = $1 - $2; print (t < $3) ? t : $3}')
  done
  echo "$b"
}

t_plot=$(best "$bin/plot" -T meta)
cmp -s "$tmp/out" "$tmp/conts.meta" || { echo "plot -T meta did not reproduce its input"; exit 1; }
t_fractions=$(input=$tmp/fractions.meta best "$bin/plot" -T meta)
cmp -s "$tmp/out" "$tmp/fractions.meta" || { echo "plot -T meta did not reproduce its input"; exit 1; }
t_copy=$(best "$tmp/copy")
t_cat=$(best cat)

awk -v n="$n" -v size="$size" -v p="$t_plot" -v f="$t_fractions" -v c="$t_copy" -v k="$t_cat" 'BEGIN {
  printf "input: %d cont commands, %d bytes\n", n, size
  printf "plot -T meta     %7.3f s  %6.1f million commands/s\n", p, n / p / 1e6
  printf "  with fractions %7.3f s  %6.1f million commands/s\n", f, n / f / 1e6
  printf "byte copy loop   %7.3f s  (plot takes %.2f times as long)\n", c, p / c
  printf "cat              %7.3f s\n", k
  ok = (n / p >= 20e6) && (p <= 4 * c) && (n / f >= 20e6)
  printf "goals (>= 20 M/s both, <= 4x the copy loop): %s\n", ok ? "met" : "NOT met"
  exit ok ? 0 : 1
}'
