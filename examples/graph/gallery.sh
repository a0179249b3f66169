#!/usr/bin/env bash
# Renders the graph gallery: typical plots, each as PNG and SVG.
# Usage: gallery.sh OUTDIR   (graph must be on PATH)
set -euo pipefail
out=${1:?usage: gallery.sh OUTDIR}
mkdir -p "$out"
d=$(cd "$(dirname "$0")" && pwd)

# Each picture is drawn once per format from the same arguments, so every
# input must be a file that can be read twice (a pipe is read only once).
plot() {
  local name=$1
  shift
  for format in png svg; do
    graph -T "$format" "$@" > "$out/$name.$format"
  done
}

plot linear -C -L "Damped oscillator" -X "t" -Y "x(t)" "$d/oscillator.txt"
plot loglog -C -l x -l y -L "Power laws" -X "x" -Y "y" -S 4 "$d/powerlaw.txt"
plot errorbars -I e -S 16 -m 0 -L "Measurements" -X "x" -Y "y" "$d/measurements_e.txt" \
     -I a -m 1 -S 0 -a 11 0 "$d/measurements_fit.txt"
plot family -C -L "exp(-x/k), k = 1 to 5" "$d/family.txt"
for g in 0 1 2 3 4; do
  plot "grid$g" -g "$g" -L "Grid style $g" "$d/trig.txt"
done
plot reposition --reposition 0 0.25 0.5 -C -L "Oscillator" "$d/oscillator.txt" \
     --reposition 0.5 0.25 0.5 -L "Its first swing" -x 0 5 -y -1 1 -m 2 "$d/oscillator.txt"
plot transposed -t -C -L "Transposed" -X "t" -Y "x(t)" "$d/oscillator.txt"
plot symbols -m 0 -S 3 0.02 -L "Symbols only" "$d/scatter.txt"
plot filled -C -q 0.3 -L "A filled region" "$d/region.txt" -q 0.8 -m 3 "$d/trig.txt"
plot framed -H -q 0.5 -C -x 0 6.3 -y -1 1 -L "Clipped fill, frame on top" "$d/trig.txt"
