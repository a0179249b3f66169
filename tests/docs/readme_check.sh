#!/usr/bin/env bash
# Runs every command of the README as a new user would: in a fresh copy of
# the repository (the files git tracks, and new ones it does not ignore)
# whose build/ is the build under test, as `make demo` leaves it. The
# ```sh blocks are run in order in one shell, exactly as written, with the
# PATH of a machine where nothing of vexkit is installed.
#
# Lines that set the machine up (make, sudo, git clone, cd into the clone)
# are not run here: `make check` itself and the install test run them.
# Each command must succeed without a word on standard error, and every
# file it writes must be non-empty and, for pictures, read by a real reader.
#
#   readme_check.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

clone=$work/vexkit
mkdir -p "$clone" "$work/home"
if git -C "$src" rev-parse --git-dir > /dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
     xargs -0 cp --parents -t "$clone" 2> /dev/null) || true
else
  (cd "$src" && tar cf - --exclude='./build*' .) | (cd "$clone" && tar xf -)
fi
[ -f "$clone/README.md" ] || { echo "readme_check: could not copy the repository"; exit 1; }
ln -s "$build" "$clone/build"

# The commands, block by block; a line ending in a backslash goes on.
awk '
  /^```sh$/ { inside = 1; next }
  /^```/ { inside = 0; next }
  inside { print }' "$clone/README.md" |
  grep -vE '^(sudo |make |git clone |cd vexkit)' > "$work/commands"
[ -s "$work/commands" ] || bad "no commands found in README.md"

status=0
(cd "$clone" && env -i HOME="$work/home" PATH=/usr/local/bin:/usr/bin:/bin MANPAGER=cat \
   TERM=dumb bash -euo pipefail -x "$work/commands" > "$work/stdout" 2> "$work/trace") || status=$?
[ $status -eq 0 ] || bad "the README's commands stopped with status $status"
# Standard error holds the trace (lines beginning with +) and anything else.
if grep -v '^+' "$work/trace" > "$work/stderr"; then
  bad "the README's commands wrote on standard error:"$'\n'"$(cat "$work/stderr")"
fi
[ $status -eq 0 ] && [ $fail -eq 0 ] || { tail -20 "$work/trace"; }

# Every file written with > is there, non-empty, and pictures are readable.
for file in $(grep -oE '> *[A-Za-z0-9_./-]+' "$work/commands" | sed 's/> *//' | grep -v '^/dev/' | sort -u); do
  path=$clone/$file
  if [ ! -s "$path" ]; then
    bad "README writes $file, which is missing or empty"
    continue
  fi
  case $file in
    *.png) pngtopnm "$path" > "$work/pic.pnm" || bad "$file is not a readable png" ;;
    *.svg) rsvg-convert "$path" > /dev/null || bad "$file is not a readable svg" ;;
    *.html) ! command -v tidy > /dev/null || tidy -q -e "$path" || bad "$file is not well-formed html" ;;
    *.ps) gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "$path" || bad "$file is not readable PostScript" ;;
  esac
done

[ $fail -eq 0 ] && echo "README: $(wc -l < "$work/commands") command lines ran as written"
exit $fail
