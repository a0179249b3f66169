#!/bin/sh
# Draws 400 random graphs directly in png and through a metafile replayed
# by plot, and compares them pixel by pixel (the generator and the
# comparison of tests/readers/meta_replay_pixels.py). Goal: no channel of
# any pixel differs by more than an antialiasing shade (4 levels of 255);
# prints how many graphs came out identical and the largest difference.
#
#   bench/replay_pixels.sh [BIN_DIR] [COUNT]      (default: build/bin, 400)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../build/bin}" && pwd)
count=${2:-400}
PATH="$bin:$PATH" exec python3 "$here/../tests/readers/meta_replay_pixels.py" \
  "$here/../scripts/gallery" --only random --random "$count"
