#!/usr/bin/env bash
# Both goals of the legend's automatic placement, in one run: over 200
# random plots it covers no more drawn pixels of the PNG than the best of
# the nine fixed places (legend_placement.py), and it adds at most 5% to
# the time of a 10^6-point PNG (legend_speed.sh).
# Usage: bench/legend_goals.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
python3 "$here/legend_placement.py" --graph "$build/bin/graph" --count 200 | tail -1
bash "$here/legend_speed.sh" "$build" | tail -2
