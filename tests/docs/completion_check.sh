#!/usr/bin/env bash
# Drives the generated bash completions as bash would, and checks what they
# offer against the programs themselves.
#
#   completion_check.sh COMPLETION_DIR BIN_DIR
# The programs free nothing at exit; a sanitized build must not call that a leak.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
set -uo pipefail
dir=$(cd "$1" && pwd)
bin=$(cd "$2" && pwd)
export PATH="$bin:$PATH"
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# complete PROG WORD... : the candidates for the last word of the line.
complete_line() {
  local prog=$1
  shift
  (
    # shellcheck disable=SC1090
    source "$dir/$prog"
    COMP_WORDS=("$prog" "$@")
    COMP_CWORD=$#
    "_vexkit_$prog"
    printf '%s\n' "${COMPREPLY[@]}"
  )
}

# Every option of the help text is offered after "--" or "-".
for prog in graph ode spline double plot termtrace fontchart glyphdemo; do
  [ -f "$dir/$prog" ] || { bad "no completion for $prog"; continue; }
  bash -n "$dir/$prog" || bad "the completion of $prog is not valid bash"
  offered=$(complete_line "$prog" -)
  for word in $("$bin/$prog" --help | grep -oE -- '\[--[a-z0-9-]+( \| -.)?' | tr -d '[|'); do
    grep -qxF -- "$word" <<< "$offered" || bad "$prog: $word is not offered"
  done
done

# Table of cases: program, words of the line, a candidate that must be
# offered ("" for none at all), a candidate that must not be.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/data.txt" "$work/prog.ode"
cd "$work"
while IFS='|' read -r prog words want unwanted; do
  read -r -a line <<< "$words"
  [ "${words: -1}" = " " ] && line+=("")
  got=$(complete_line "$prog" "${line[@]}")
  if [ -z "$want" ]; then
    [ -z "$got" ] || bad "$prog $words: expected nothing, got: $(echo $got)"
  else
    grep -qxF -- "$want" <<< "$got" || bad "$prog $words: $want not offered (got: $(echo $got))"
  fi
  if [ -n "$unwanted" ] && grep -qxF -- "$unwanted" <<< "$got"; then
    bad "$prog $words: $unwanted offered"
  fi
done <<'CASES'
graph|--out|--output-format|--help
graph|-T p|png|svg
graph|-T |meta|
graph|-T si|sixel|svg
graph|--output-format s|svg|png
graph|data|data.txt|
graph|-T ps -F Helvetica-B|Helvetica-Bold|
graph|-T ps --title-font-name Tim|Times-Roman|
graph|-L |
ode|-f |prog.ode|
ode|prog|
ode|--t|--title|--help
double|--times-file |data.txt|
double|-R |
spline|--no|--no-of-intervals|
plot|-T X --list|--list-fonts|
termtrace|--use|--use-tek-fonts|
fontchart|-T ps Cour|Courier|
fontchart|--j|--jis-row|--jis-page
glyphdemo|-T |png|
glyphdemo|x|
CASES

[ $fail -eq 0 ] && echo "completions: all checked"
exit $fail
