#!/bin/bash
# ode against its peers, in one run:
#  1. the Lorenz system (sigma 10, rho 28, beta 8/3, from (1,1,1), t 0..100)
#     with the default adaptive method at -r 1e-9, every step printed, against
#     scipy's solve_ivp RK45 at rtol 1e-9 printing its steps the same way.
#     Goal: ode at least 20 times faster.
#  2. fixed-step Runge-Kutta (-R 0.001, print every 100) against a
#     hand-written C++ RK4 loop that computes and prints the same rows (the
#     rows are compared byte for byte). Goal: ode within 4 times the loop.
#   bench/ode_speed.sh [BUILD_DIR]   (default: build, a Release build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
ode=$build/bin/ode
[ -x "$ode" ] || { echo "no $ode: build first (make build)" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed (scripts/install-deps)" >&2; exit 1; }
python=/usr/bin/python3  # Debian's, with scipy
"$python" -c 'import scipy' 2>/dev/null || { echo "python3-scipy is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/lorenz.ode" <<'ODE'
sigma = 10; rho = 28; beta = 8/3
x' = sigma*(y - x)
y' = x*(rho - z) - y
z' = x*y - beta*z
x = 1; y = 1; z = 1
print t, x, y, z
step 0, 100
ODE
sed 's/^print t, x, y, z$/print t, x, y, z every 100/' "$work/lorenz.ode" > "$work/lorenz100.ode"
g++ -std=c++20 -O2 -o "$work/rk4" "$here/ode_rk4_bare.cc"

# The fixed-step rows must be those of the independent loop.
"$ode" -R 0.001 -f "$work/lorenz100.ode" < /dev/null > "$work/ode.out"
"$work/rk4" > "$work/rk4.out"
cmp "$work/ode.out" "$work/rk4.out"
echo "adaptive rows: ode $("$ode" -r 1e-9 -f "$work/lorenz.ode" < /dev/null | grep -c .)," \
     "scipy $("$python" "$here/ode_lorenz_scipy.py" | grep -c .)"

# Both sides write their rows to a file.
hyperfine --warmup 1 --runs 5 --export-json "$work/adaptive.json" \
  -n "ode -r 1e-9" "$ode -r 1e-9 -f $work/lorenz.ode < /dev/null > $work/a.out" \
  -n "scipy RK45" "$python $here/ode_lorenz_scipy.py > $work/b.out"
hyperfine --warmup 3 --runs 30 --export-json "$work/fixed.json" \
  -n "ode -R 0.001" "$ode -R 0.001 -f $work/lorenz100.ode < /dev/null > $work/c.out" \
  -n "C++ RK4 loop" "$work/rk4 > $work/d.out"

"$python" - "$work/adaptive.json" "$work/fixed.json" <<'PY'
import json, sys
def means(path):
    return [r["mean"] for r in json.load(open(path))["results"]]
ode_a, scipy_a = means(sys.argv[1])
ode_f, bare_f = means(sys.argv[2])
print(f"adaptive Lorenz: ode {ode_a*1e3:.1f} ms, scipy {scipy_a*1e3:.1f} ms: "
      f"ode {scipy_a/ode_a:.1f}x faster (goal >= 20x)")
print(f"fixed-step RK:   ode {ode_f*1e3:.1f} ms, C++ loop {bare_f*1e3:.1f} ms: "
      f"ode {ode_f/bare_f:.2f}x the loop (goal <= 4x)")
ok = scipy_a / ode_a >= 20 and ode_f / bare_f <= 4
sys.exit(0 if ok else 1)
PY
