"""The special functions of ode against scipy.special, to the accuracy their
formulas have: about single precision for inverf, invnorm, igamma and ibeta
(a few parts in 10^4 in the far tails of inverf, where w > 4), round-off for
gamma, and for norm the cancellation of 1 + erf in the lower tail.
Run as: check_specfun.py path/to/ode"""
import math
import subprocess
import sys

import numpy as np
from scipy import special

ODE = sys.argv[1]

# (expression, reference, relative tolerance)
CASES = []
for x in [0.5, 1, 2.5, 5, 10, 20.5, 34, -0.5, -1.5, -2.5, 0.01]:
    CASES.append((f"gamma({x})", special.gamma(x), 1e-13))
for x in [-5, -2, -1, -0.3, 0, 0.3, 1, 2, 5]:
    CASES.append((f"norm({x})", special.ndtr(x), 1e-14 if x > -1 else 1e-9))
# inverf: both approximations around 0.85, the three ranges of w, symmetry.
for x in [0, 0.1, 0.5, 0.8, 0.85, 0.850001, 0.9, 0.99, 0.999, 0.999999, -0.5, -0.95]:
    CASES.append((f"inverf({x!r})", special.erfinv(x), 2e-6))
for x in [1 - 1e-9, 1 - 1e-13]:
    CASES.append((f"inverf({x!r})", special.erfinv(x), 3e-4))
for p in [1e-4, 0.01, 0.1, 0.3, 0.7, 0.9, 0.999]:
    CASES.append((f"invnorm({p!r})", special.ndtri(p), 2e-6))
CASES.append(("invnorm(1e-10)", special.ndtri(1e-10), 3e-4))
# igamma: the series (x < a + 2 or x <= 1) and the continued fraction.
for a, x in [(1, 0.5), (1, 3), (0.5, 0.1), (0.5, 2), (2, 1), (2, 5), (3.5, 2), (5, 10), (10, 3),
             (10, 20), (25, 30), (0.1, 37), (30, 10)]:
    CASES.append((f"igamma({a}, {x})", special.gammainc(a, x), 5e-6))
# ibeta: both sides of the symmetry test.
for a, b, x in [(2, 3, 0.9), (2, 3, 0.1), (0.5, 0.5, 0.3), (1, 1, 0.42), (5, 2, 0.7), (10, 10, 0.5),
                (0.3, 4, 0.05), (8, 0.7, 0.95), (50, 40, 0.55)]:
    CASES.append((f"ibeta({a}, {b}, {x})", special.betainc(a, b, x), 5e-6))
# Exact values.
CASES += [("igamma(2, 0)", 0.0, 0), ("ibeta(2, 3, 0)", 0.0, 0), ("ibeta(2, 3, 1)", 1.0, 0),
          ("invnorm(0.5)", 0.0, 0), ("inverf(0)", 0.0, 0)]


def main():
    program = "v' = 0\nprint v\n" + "".join(f"v = {e}\nstep 0, 0\n" for e, _, _ in CASES)
    done = subprocess.run([ODE, "-p", "17"], input=program.encode(), capture_output=True,
                          timeout=60)
    rows = [float(line) for line in done.stdout.decode().split()]
    failures = []
    if done.stderr:
        failures.append("unexpected messages:\n" + done.stderr.decode())
    if len(rows) != len(CASES):
        failures.append(f"{len(rows)} rows for {len(CASES)} cases")
    for (expr, want, tol), got in zip(CASES, rows):
        err = abs(got - want) if want == 0 else abs(got - want) / abs(want)
        if not err <= tol:
            failures.append(f"{expr}: got {got!r}, scipy {want!r} (error {err:.3g} > {tol})")
    # inverf(-x) is exactly -inverf(x); invnorm(0.5) is a negative zero.
    sign_rows = subprocess.run([ODE, "-p", "17"], capture_output=True, timeout=60, input=(
        "v' = 0\nprint v\nv = inverf(0.5) + inverf(-0.5)\nstep 0, 0\n"
        "v = invnorm(0.5)\nstep 0, 0\n").encode()).stdout.decode().split()
    if [float(r) for r in sign_rows] != [0.0, 0.0] or not sign_rows[1].startswith("-0"):
        failures.append(f"symmetry rows {sign_rows}")
    for f in failures:
        print("FAIL", f)
    print(f"{len(CASES)} values checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
