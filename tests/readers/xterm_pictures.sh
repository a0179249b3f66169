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
#   xterm_pictures.sh tmux-sixel DATA
#                                   graph --stream -T sixel fed DATA slowly,
#                                   in tmux in xterm -ti vt340: with tmux's
#                                   allow-passthrough on, then off
#   xterm_pictures.sh kitty-stream DATA
#                                   graph --stream -T kitty fed DATA slowly,
#                                   in kitty (software OpenGL); screenshots
#                                   while it runs (shot1.png, shot2.png) and
#                                   at the end
#
# Prints one line saying whether the window agrees with the png (the
# stream modes a line or two more). Run in an empty directory; needs
# xvfb-run, xterm, xwd and ImageMagick (and tmux, kitty).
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

# A script that feeds DATA to `graph --stream OPTIONS` through a slow pipe
# (the first two lines at once, then a line every tenth of a second), then
# marks it done and waits, so that the terminal keeps the picture.
stream_script() {
  cat > slow.py <<'END'
import sys, time
lines = open(sys.argv[1]).readlines()
sys.stdout.write("".join(lines[:2]))
for line in lines[2:]:
    sys.stdout.flush()
    time.sleep(0.1)
    sys.stdout.write(line)
END
  printf 'python3 slow.py %s | graph --stream %s\ntouch %s/done\nsleep 60\n' "$input" "$1" \
    "$PWD" > stream.sh
}

# The picture in a screenshot of a terminal with a dark background: the
# bounding box of its white pixels, cropped to the picture's size.
picture_in() {
  local box
  box=$(convert "$1" -threshold 97% -format '%@' info:)
  convert "$1" -crop "$3x$3+${box#*+}" +repage "$2"
}

case $mode in
  tmux-sixel)
    stream_script "-T sixel --bitmap-size 300x300 -m 1 -S 3"
    graph -T png --bitmap-size 300x300 -m 1 -S 3 "$input" > ref.png
    for passing in on off; do
      printf 'set -g allow-passthrough %s\nset -g status off\n' $passing > tmux.conf
      in_xterm "tmux -L vexkit$$ -f tmux.conf new-session 'sh stream.sh'" -ti vt340 \
        -xrm 'XTerm*numColorRegisters: 256' -bw 0 -b 0 -geometry 100x50+0+0
      tmux -L vexkit$$ kill-server 2>/dev/null
      printf 'allow-passthrough %s: ' $passing
      cp shot.png shot-$passing.png
      # The window of 100 x 50 cells of 6 x 13 pixels, but for the first
      # two rows, where tmux leaves the cursor (the picture is below them).
      convert shot.png -crop 600x624+0+26 +repage window.png
      ink window.png w.png 2>/dev/null
      if [ "$(convert w.png -format '%[fx:round(mean*w*h)]' info:)" = 0 ]; then
        echo "nothing reaches xterm"
      else
        agree window.png ref.png
      fi
    done
    ;;
  kitty-stream)
    stream_script "-T kitty --bitmap-size 300x300"
    graph -T png --bitmap-size 300x300 "$input" > ref.png
    rm -f done
    xvfb-run -a -s '-screen 0 800x600x24' sh -c '
      LIBGL_ALWAYS_SOFTWARE=1 kitty -o initial_window_width=640 -o initial_window_height=480 \
        sh stream.sh > kitty.log 2>&1 & pid=$!
      sleep 1.5; xwd -root -silent | convert xwd:- shot1.png
      sleep 1; xwd -root -silent | convert xwd:- shot2.png
      for i in $(seq 150); do [ -e done ] && break; sleep 0.2; done
      sleep 1
      xwd -root -silent | convert xwd:- shot.png
      kill $pid'
    [ -e done ] || { echo "the stream did not finish in kitty"; exit 0; }
    for k in 1 2 ""; do picture_in shot$k.png picture$k.png 300; done
    differ=$(compare -metric AE picture.png ref.png null: 2>&1)
    [ "$differ" = 0 ] && echo "the last picture is the png exactly" ||
      echo "the last picture differs from the png in $differ pixels"
    # While the stream runs: a picture, not yet the last one, and the
    # second one with more of the line than the first.
    ink picture1.png i1.png
    ink picture2.png i2.png
    ink picture.png i.png
    growing=yes
    for pair in "picture1 picture2" "picture2 picture"; do
      set -- $pair
      [ "$(compare -metric AE $1.png $2.png null: 2>&1)" != 0 ] || growing=no
    done
    echo "pictures while it runs: $growing, growing"
    ;;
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
