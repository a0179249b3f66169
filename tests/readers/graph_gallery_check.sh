#!/usr/bin/env bash
# Renders the graph gallery and has real programs read every picture: each
# PNG through netpbm, each SVG through rsvg-convert. The SVG, rendered by
# rsvg-convert, must show the same picture as graph's own PNG (compared
# blurred, so that font rendering and anti-aliasing do not count), and no
# picture may be blank.
set -euo pipefail
gallery=${1:?usage: graph_gallery_check.sh GALLERY_SCRIPT}
bash "$gallery" out
convert -size 570x570 xc:white blank.png
convert blank.png -blur 0x4 blank_b.png
for png in out/*.png; do
  name=$(basename "$png" .png)
  pngtopnm "$png" > picture.ppm && pnmfile picture.ppm > info.txt && grep -q '570 by 570' info.txt \
    || { echo "$name: bad png"; continue; }
  rsvg-convert -b white -w 570 -h 570 -o "svg_$name.png" "out/$name.svg" || { echo "$name: bad svg"; continue; }
  convert "$png" -blur 0x4 a.png
  convert "svg_$name.png" -blur 0x4 b.png
  same=$( (compare -metric RMSE a.png b.png null: 2>&1 || true) | sed 's/.*(\(.*\))/\1/')
  blank=$( (compare -metric RMSE a.png blank_b.png null: 2>&1 || true) | sed 's/.*(\(.*\))/\1/')
  if python3 -c "import sys; s, b = map(float, sys.argv[1:]); sys.exit(not (s < 0.025 and s < 0.5 * b))" "$same" "$blank"; then
    echo "$name ok"
  else
    echo "$name: svg and png differ ($same) or the picture is blank ($blank)"
  fi
done
