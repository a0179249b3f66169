#!/usr/bin/env bash
# Checks the built manual pages with real readers: each page is clean under
# `mandoc -Tlint` and renders with `man -l`; each program's page documents
# every option that its help text lists; libvex(3) documents every function
# of vex.h, every plotter parameter the library knows, and every format of
# its format table.
#
#   man_check.sh MAN_DIR BIN_DIR SOURCE_DIR
# The programs free nothing at exit; a sanitized build must not call that a leak.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
set -uo pipefail
man_dir=$1
bin=$2
src=$3
fail=0
bad() { echo "FAIL: $*"; fail=1; }

render() { MANPAGER=cat MANWIDTH=200 man -l "$1" 2>/dev/null | col -bx; }

pages=("$man_dir"/*.[0-9])
[ ${#pages[@]} -ge 10 ] || bad "expected at least 10 pages in $man_dir, found ${#pages[@]}"
for page in "${pages[@]}"; do
  name=$(basename "$page")
  lint=$(mandoc -Tlint "$page" 2>&1 | grep -v 'outdated mandoc.db')
  [ -z "$lint" ] || bad "$name is not clean under mandoc -Tlint:"$'\n'"$lint"
  text=$(render "$page")
  grep -q '^NAME' <<< "$text" || bad "$name does not render with man -l"
  grep -q '@[A-Z_]*@' "$page" && bad "$name has a placeholder left"
done

# Every option of the help text, long and short, is in the program's page.
for prog in graph ode spline double plot termtrace fontchart glyphdemo; do
  page=$man_dir/$prog.1
  [ -f "$page" ] || { bad "no page $prog.1"; continue; }
  [ -x "$bin/$prog" ] || continue
  text=$(render "$page")
  for section in SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
    grep -q "^$section" <<< "$text" || bad "$prog.1 has no $section section"
  done
  help=$("$bin/$prog" --help)
  while read -r word; do
    grep -q -- "$word\b" <<< "$text" || bad "$prog.1 does not document $word"
  done < <(grep -oE -- '\[--[a-z0-9-]+( \| -.)?' <<< "$help" | tr -d '[|' | tr ' ' '\n' | grep -v '^$')
done

# libvex(3): the functions, parameters and formats.
lib=$(render "$man_dir/libvex.3")
for fn in $(grep -oE '\b_?vx_[a-z0-9_]+_?r?\s*\(' "$src/libvex/include/vex.h" | tr -d '( ' | sort -u); do
  grep -q "\b$fn\b" <<< "$lib" || bad "libvex.3 does not document $fn"
done
for macro in VEX_VERSION_MAJOR VEX_VERSION_MINOR VEX_VERSION; do
  grep -q "#define $macro " "$src/libvex/include/vex.h" || bad "vex.h does not define $macro"
  grep -q "\b$macro\b" <<< "$lib" || bad "libvex.3 does not name $macro"
done
params=$(sed -n '/param_table\[\]/,/^};/p' "$src/libvex/src/params.cc" | grep -oE '\{"[A-Z_]+"' | tr -d '{"')
[ "$(wc -w <<< "$params")" -ge 8 ] || bad "could not read the parameter table of params.cc"
for param in $params; do
  grep -q "\"$param\"\|“$param”" <<< "$lib" || bad "libvex.3 does not document the parameter $param"
done
formats=$(grep -oE '\{"[A-Za-z0-9]+", ' "$src/libvex/src/drivers/registry.cc" | grep -oE '[A-Za-z0-9]+')
[ "$(wc -w <<< "$formats")" -ge 10 ] || bad "could not read the format table of registry.cc"
for format in $formats; do
  grep -qE "^ {5}$format\b" <<< "$lib" || bad "libvex.3 does not list the format $format"
done

[ $fail -eq 0 ] && echo "man pages: ${#pages[@]} pages checked"
exit $fail
