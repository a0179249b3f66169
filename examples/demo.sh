#!/usr/bin/env bash
# The demo: a damped oscillator, integrated by ode when it is built (else
# read from a shipped table of the same solution), drawn by graph with its
# envelope, as demo.png and demo.svg in the current directory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp)
trap 'rm -f "$data"' EXIT

if command -v ode > /dev/null && ode < "$here/graph/oscillator.ode" > "$data" 2> /dev/null \
   && [ -s "$data" ]; then
  source="ode"
else
  cp "$here/graph/oscillator.txt" "$data"
  source="examples/graph/oscillator.txt"
fi

draw() {
  graph -T "$1" -C --bitmap-size 640x640 -L "Damped oscillator" -X "t" -Y "x(t)" \
        "$data" -m 2 -a 0.5 0 <(awk 'BEGIN { for (t = 0; t <= 20; t += 0.5) print exp(-0.15 * t) }')
}
draw png > demo.png
draw svg > demo.svg
echo "demo: drew the solution from $source into demo.png and demo.svg"
