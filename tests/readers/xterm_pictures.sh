#!/bin/bash
# Shows our terminal formats in a real terminal, xterm under a virtual X
# display, and compares a screenshot of its window with the png of the
# same drawing.
#
#   xterm_pictures.sh sixel DATA    graph -T sixel DATA in xterm -ti vt340,
#                                   sized by the terminal's own window
#   xterm_pictures.sh tek META [REF]
#                                   plot -T tek META in the Tektronix window,
#                                   against the png of REF (default META)
#   xterm_pictures.sh regis META    plot -T regis META in xterm -ti vt340,
#                                   when this xterm has ReGIS built in
#
# Prints one line saying whether the window agrees with the png. Run in an
# empty directory; needs xvfb-run, xterm, xwd and ImageMagick.
set -u
mode=$1 input=$2

# Runs a command in an xterm with the given options and takes a
# screenshot of the whole screen into shot.png once it is done.
in_xterm() {
  local command=$1
  shift
  rm -f done
  printf '%s\ntouch done\nsleep 60\n' "$command" > inside.sh
  xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '
    xterm "$@" -e sh inside.sh 2>/dev/null & pid=$!
    for i in $(seq 150); do [ -e done ] && break; sleep 0.2; done
    sleep 1
    xwd -root -silent | convert xwd:- shot.png
    kill $pid' sh "$@"
  [ -e done ] || { echo "the command did not finish in the terminal"; exit 0; }
}

# The window in a screenshot: what is not the black of the empty screen.
window() {
  convert "$1" -bordercolor black -border 1 -trim +repage "$2"
}

# The ink (dark pixels) of a picture, cropped to its bounding box and
# scaled to 400 x 400, white on black.
ink() {
  convert "$1" -colorspace gray -threshold 60% -negate -trim +repage -resize '400x400!' \
    -threshold 10% "$2"
}

# Two pictures of lines agree when each one's ink lies within 3 pixels of
# the other's, but for 3% of it and the terminal's cursor (a block of at
# most 20 x 20 pixels at this scale).
agree() {
  ink "$1" a.png
  ink "$2" b.png
  local worst=0
  for pair in "a.png b.png" "b.png a.png"; do
    set -- $pair
    convert "$2" -morphology Dilate Disk:3 near.png
    local missing total
    missing=$(convert "$1" \( near.png -negate \) -compose multiply -composite \
      -format '%[fx:round(mean*w*h)]' info:)
    total=$(convert "$1" -format '%[fx:round(mean*w*h)]' info:)
    [ "$total" -gt 0 ] || { echo "no ink in $1"; return; }
    [ $((missing * 100)) -le $((total * 3 + 400 * 100)) ] || worst=1
    [ -z "${VERBOSE:-}" ] || echo "$1: $missing of $total away from $2"
  done
  [ $worst -eq 0 ] && echo "the window agrees with the png" || echo "the window differs from the png"
}

case $mode in
  sixel)
    # 100 x 50 cells of 6 x 13 pixels, no borders: the picture begins at
    # the window's corner and its size comes from the terminal.
    in_xterm "graph -T sixel -C -m 1 -S 3 $input" -ti vt340 -xrm 'XTerm*numColorRegisters: 256' \
      -bw 0 -b 0 -geometry 100x50+0+0
    side=$((100 * 6 < 50 * 13 - 2 * 13 ? 100 * 6 : 50 * 13 - 2 * 13))
    graph -T png --bitmap-size ${side}x$side -C -m 1 -S 3 "$input" > ref.png
    convert shot.png -crop ${side}x$side+0+0 +repage window.png
    # Colours of the sixel palette are whole percentages: allow that much.
    differ=$(compare -metric AE -fuzz 5% window.png ref.png null: 2>&1)
    [ "$differ" = 0 ] && echo "the window shows the png exactly" ||
      echo "the window differs from the png in $differ pixels"
    ;;
  tek)
    in_xterm "plot -T tek $input" -t -bw 0
    plot -T png "${3:-$input}" > ref.png
    window shot.png window.png
    agree window.png ref.png
    ;;
  regis)
    # Primary device attributes: 3 among them means ReGIS graphics.
    cat > da.py <<'END'
import os, select, sys, termios, tty
fd = sys.stdin.fileno()
tty.setraw(fd)
os.write(sys.stdout.fileno(), b"\033[c")
answer = b""
while not answer.endswith(b"c") and select.select([fd], [], [], 2)[0]:
    answer += os.read(fd, 64)
open("da", "wb").write(answer)
END
    in_xterm "python3 da.py" -ti vt340
    if ! grep -Eq '^.\[\?[0-9;]*;3(;|c)' da 2>/dev/null; then
      echo "this xterm has no ReGIS"
      exit 0
    fi
    in_xterm "plot -T regis $input" -ti vt340 -bw 0
    plot -T png "$input" > ref.png
    window shot.png window.png
    agree window.png ref.png
    ;;
esac
