# Sourced by the benchmark scripts: the build directory (the script's first
# argument, build/ by default), the bench directory, and a scratch
# directory removed when the script ends.
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
