#!/bin/sh
# A thousand random graphs (ranges, offsets, log and time axes, fonts,
# sizes, label lengths) drawn as SVG and read back: labels that overlap or
# leave the page are listed. make check runs a smaller fixed-seed count.
#   bench/label_collisions.sh [BUILD] [SEED]
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
exec python3 "$here/../tests/layout/label_collisions.py" --bin "$build/bin" --count 1000 --seed "${2:-27}"
