#!/usr/bin/env bash
# Renders the graph gallery and has real programs read every picture: each
# PNG through netpbm, each SVG through rsvg-convert. The SVG, rendered by
# rsvg-convert, must show the same picture as graph's own PNG (compared
# blurred, so that font rendering and anti-aliasing do not count), and no
# picture may be blank. Inside the plot area, where there is no text, the
# two must agree almost pixel for pixel: a curve missing from one of them
# is a few hundred pixels, which the blurred whole would hide.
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
  convert "$png" -crop 336x336+117+117 +repage -blur 0x1 a_in.png
  convert "svg_$name.png" -crop 336x336+117+117 +repage -blur 0x1 b_in.png
  inside=$( (compare -metric AE -fuzz 25% a_in.png b_in.png null: 2>&1 || true) | sed 's/ .*//')
  blank=$( (compare -metric RMSE a.png blank_b.png null: 2>&1 || true) | sed 's/.*(\(.*\))/\1/')
  if python3 -c "import sys; s, b = map(float, sys.argv[1:]); sys.exit(not (s < 0.025 and s < 0.5 * b))" "$same" "$blank"; then
    if [ "${inside:-0}" -lt 100 ] 2>/dev/null; then
      echo "$name ok"
    else
      echo "$name: svg and png differ inside the plot area ($inside pixels)"
    fi
  else
    echo "$name: svg and png differ ($same) or the picture is blank ($blank)"
  fi
done
