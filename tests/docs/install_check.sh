#!/usr/bin/env bash
# Builds vexkit from the source tree as a user would, without the tests and
# with GoogleTest and Python hidden from CMake, installs it with
# `make install` into staged trees (DESTDIR), and checks the result:
#   - every file in its place: programs, libvex.so.2 and its links, vex.h,
#     vex.pc, the manual pages, the completions, README, LICENSE, examples;
#   - for prefix /usr with the multiarch libdir, and for another prefix with
#     the libdir lib64, vex.pc leads pkg-config to the installed tree: the C
#     and C++ examples, built from the installed copies with their Makefile,
#     compile, link and run, and what they draw is read by real readers;
#   - the installed programs find the installed libvex by themselves;
#   - `make uninstall` removes every file again.
#
#   install_check.sh SOURCE_DIR WORK_DIR [JOBS]
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
jobs=${3:-4}
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
build=$work/build
# Run from inside make check: the inner make must not join the outer one.
unset MAKEFLAGS MFLAGS MAKELEVEL
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# Never installs outside the staged tree.
make_install() {  # make_install TARGET PREFIX STAGE
  [ -n "$3" ] || { echo "install_check: no staging directory" >&2; exit 2; }
  make -s -C "$src" "$1" BUILD="$build" PREFIX="$2" DESTDIR="$3" JOBS="$jobs" > "$work/$1.log" 2>&1 ||
    { cat "$work/$1.log"; bad "make $1 PREFIX=$2 failed"; return 1; }
}

# The programs and library configure and build without the test tools.
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON \
      > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
grep -q 'VEXKIT_TESTS:BOOL=OFF' "$build/CMakeCache.txt" || bad "tests are configured by default"

multiarch=$(gcc -print-multiarch)
check_tree() {  # check_tree STAGE PREFIX LIBDIR
  local root=$1$2 libdir=$3 f
  for f in bin/graph bin/ode bin/spline bin/double bin/plot bin/termtrace bin/fontchart \
           bin/glyphdemo include/vex.h "$libdir/libvex.so.2.6.0" "$libdir/pkgconfig/vex.pc" \
           share/man/man3/libvex.3 share/man/man5/vexmeta.5 \
           share/doc/vexkit/README.md share/doc/vexkit/LICENSE \
           share/doc/vexkit/examples/api/spiral.c share/doc/vexkit/examples/api/markers.cc \
           share/doc/vexkit/examples/api/Makefile; do
    [ -f "$root/$f" ] || bad "$2: $f is not installed"
  done
  for f in graph ode spline double plot termtrace fontchart glyphdemo; do
    [ -f "$root/share/man/man1/$f.1" ] || bad "$2: the page $f.1 is not installed"
    [ -f "$root/share/bash-completion/completions/$f" ] || bad "$2: the completion of $f is not installed"
  done
  [ "$(readlink "$root/$libdir/libvex.so.2")" = libvex.so.2.6.0 ] || bad "$2: libvex.so.2 is not a link to libvex.so.2.6.0"
  [ "$(readlink "$root/$libdir/libvex.so")" = libvex.so.2 ] || bad "$2: libvex.so is not a link to libvex.so.2"
  # Nothing lands outside the prefix.
  local outside
  outside=$(cd "$1" && find . \( -type f -o -type l \) ! -path ".$2/*")
  [ -z "$outside" ] || bad "$2: installed outside the prefix: $outside"

  # The installed programs find the installed library through their run path.
  local lib
  lib=$(ldd "$root/bin/graph" | awk '/libvex/ { print $3 }')
  [ "$(readlink -f "$lib")" = "$(readlink -f "$root/$libdir/libvex.so.2.6.0")" ] ||
    bad "$2: graph loads libvex from '$lib', not from the installed tree"
  printf '0 0\n1 1\n' | "$root/bin/graph" -T svg > "$work/graph.svg" || bad "$2: the installed graph fails"
  rsvg-convert "$work/graph.svg" > /dev/null || bad "$2: the installed graph wrote a bad svg"

  # The examples, built from their installed copies through pkg-config.
  local pc=$root/$libdir/pkgconfig ex=$work/examples
  rm -rf "$ex"
  cp -r "$root/share/doc/vexkit/examples/api" "$ex"
  [ "$(PKG_CONFIG_PATH=$pc pkg-config --modversion vex)" = \
    "$(sed -n 's/^#define VEX_VERSION "\(.*\)"/\1/p' "$root/include/vex.h")" ] ||
    bad "$2: vex.pc and vex.h disagree on the version"
  if make -s -C "$ex" PKG_CONFIG_PATH="$pc" > "$work/examples.log" 2>&1; then
    export LD_LIBRARY_PATH=$root/$libdir
    "$ex/spiral" svg > "$ex/spiral.svg" && rsvg-convert "$ex/spiral.svg" > /dev/null ||
      bad "$2: the C example does not draw a readable svg"
    "$ex/markers" png > "$ex/markers.png" && pngtopnm "$ex/markers.png" > "$ex/markers.pnm" &&
      pnmfile "$ex/markers.pnm" | grep '400 by 400' > /dev/null ||
      bad "$2: the C++ example does not draw a readable 400x400 png"
    if "$ex/spiral" nosuchformat > /dev/null 2> "$ex/err"; then
      bad "$2: the C example accepts an unknown format"
    fi
    grep -q 'libvex 2\.6' "$ex/err" || bad "$2: the C example does not report the version macro"
    unset LD_LIBRARY_PATH
  else
    cat "$work/examples.log"
    bad "$2: the examples do not build against the installed tree"
  fi
}

# Prefix /usr: the multiarch libdir, staged with DESTDIR.
stage=$work/stage-usr
if make_install install /usr "$stage"; then
  [ -f "$stage/usr/lib/$multiarch/pkgconfig/vex.pc" ] || bad "/usr: vex.pc is not in lib/$multiarch/pkgconfig"
  check_tree "$stage" /usr "lib/$multiarch"
  make_install uninstall /usr "$stage" &&
    left=$(find "$stage" \( -type f -o -type l \)) &&
    { [ -z "$left" ] || bad "make uninstall left: $left"; }
fi

# Another prefix with a libdir of another depth.
cmake -S "$src" -B "$build" -DCMAKE_INSTALL_LIBDIR=lib64 > /dev/null
stage=$work/stage-opt
if make_install install /opt/vexkit "$stage"; then
  check_tree "$stage" /opt/vexkit lib64
fi

[ $fail -eq 0 ] && echo "install: all checked" && rm -rf "$work"
exit $fail
