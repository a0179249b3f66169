#!/usr/bin/python3
"""Compares spline's numbers with independent references.

Run with Debian's python (numpy and scipy): reference_check.py PATH-TO-SPLINE.
The program's output is read in double-precision binary, so the comparison is
made before any printing. Each check prints one line; the exit status is 1 if
any failed.
"""
import subprocess
import sys

import numpy as np
from scipy.interpolate import CubicHermiteSpline, CubicSpline

SPLINE = sys.argv[1]
SEPARATOR = np.finfo(np.float64).max
failures = []


def run(args, points):
    """Runs spline on the rows of `points` (text input), returns its output
    records as an array of shape (count, width) per dataset."""
    text = "".join(" ".join(repr(float(v)) for v in row) + "\n" for row in points)
    done = subprocess.run([SPLINE, "-O", "d"] + args, input=text.encode(),
                          capture_output=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"spline {args} failed: {done.stderr.decode()}")
    return np.frombuffer(done.stdout, dtype=np.float64)


def records(raw, width):
    assert SEPARATOR not in raw
    return raw.reshape(-1, width)


def check(name, error, tolerance):
    ok = error <= tolerance
    print(f"{'ok  ' if ok else 'FAIL'} {name}: {error:.3g} (tolerance {tolerance:.3g})")
    if not ok:
        failures.append(name)


rng = np.random.default_rng(20261220)
t = np.cumsum(rng.uniform(0.2, 1.5, 25))
t -= t[0]
y = np.sin(t) + rng.normal(0, 0.3, t.size)
data = np.column_stack([t, y])


def max_rel(got, want):
    return np.max(np.abs(got - want)) / np.max(np.abs(want))


# Natural cubic spline (k = 0, no tension), increasing and decreasing data.
out = records(run(["-k", "0", "-n", "997"], data), 2)
want = CubicSpline(t, y, bc_type="natural")(out[:, 0])
check("natural cubic vs CubicSpline", max_rel(out[:, 1], want), 1e-13)
out_dec = records(run(["-k", "0", "-t", str(t[0]), str(t[-1]), "0.01"], data[::-1]), 2)
want = CubicSpline(t, y, bc_type="natural")(out_dec[:, 0])
check("natural cubic, decreasing abscissas", max_rel(out_dec[:, 1], want), 1e-13)

# Periodic: the last ordinate equals the first; evaluated over three periods.
yp = y.copy()
yp[-1] = yp[0]
period = t[-1] - t[0]
out = records(run(["-p", "-t", str(t[0] - period), str(t[-1] + period), "0.03"],
                  np.column_stack([t, yp])), 2)
want = CubicSpline(t, yp, bc_type="periodic")(out[:, 0])
check("periodic vs CubicSpline periodic", max_rel(out[:, 1], want), 1e-12)


def spline_from_second_derivatives(t, y, z, x):
    """The piecewise cubic with values y and second derivatives z at t."""
    i = np.clip(np.searchsorted(t, x, side="right") - 1, 0, t.size - 2)
    h = t[i + 1] - t[i]
    a, b = (t[i + 1] - x) / h, (x - t[i]) / h
    return (a * y[i] + b * y[i + 1]
            + ((a ** 3 - a) * z[i] + (b ** 3 - b) * z[i + 1]) * h * h / 6)


def cubic_with_end_factor(t, y, k):
    """Second derivatives of the cubic spline with z0 = k z1, zN = k zN-1,
    from a dense solve of the whole system."""
    n = t.size - 1
    h = np.diff(t)
    m = np.zeros((n + 1, n + 1))
    rhs = np.zeros(n + 1)
    for i in range(1, n):
        m[i, i - 1], m[i, i], m[i, i + 1] = h[i - 1], 2 * (h[i - 1] + h[i]), h[i]
        rhs[i] = 6 * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1])
    m[0, 0], m[0, 1] = 1, -k
    m[n, n], m[n, n - 1] = 1, -k
    return np.linalg.solve(m, rhs)


for k in (1.0, 0.5, -0.7):
    out = records(run(["-k", str(k), "-n", "500"], data), 2)
    want = spline_from_second_derivatives(t, y, cubic_with_end_factor(t, y, k), out[:, 0])
    check(f"end condition k = {k}", max_rel(out[:, 1], want), 1e-12)


def tension_spline(t, y, sigma, x):
    """Natural spline under tension from its defining property: on each
    interval f'''' = sigma^2 f'' (sigma > 0: hyperbolic; sigma < 0:
    f'''' = -sigma^2 f'', trigonometric), C2 at the knots, f'' = 0 at the
    ends. Solved densely with four unknowns per interval."""
    n = t.size - 1
    s = abs(sigma)
    if sigma > 0:
        def basis(u, der):
            rows = [[1, u, np.sinh(s * u), np.cosh(s * u)],
                    [0, 1, s * np.cosh(s * u), s * np.sinh(s * u)],
                    [0, 0, s * s * np.sinh(s * u), s * s * np.cosh(s * u)]]
            return np.array(rows[der], dtype=float)
    else:
        def basis(u, der):
            rows = [[1, u, np.sin(s * u), np.cos(s * u)],
                    [0, 1, s * np.cos(s * u), -s * np.sin(s * u)],
                    [0, 0, -s * s * np.sin(s * u), -s * s * np.cos(s * u)]]
            return np.array(rows[der], dtype=float)
    m = np.zeros((4 * n, 4 * n))
    rhs = np.zeros(4 * n)
    row = 0
    for i in range(n):
        h = t[i + 1] - t[i]
        m[row, 4 * i:4 * i + 4] = basis(0.0, 0); rhs[row] = y[i]; row += 1
        m[row, 4 * i:4 * i + 4] = basis(h, 0); rhs[row] = y[i + 1]; row += 1
        if i < n - 1:
            for der in (1, 2):
                m[row, 4 * i:4 * i + 4] = basis(h, der)
                m[row, 4 * i + 4:4 * i + 8] = -basis(0.0, der)
                row += 1
    m[row, 0:4] = basis(0.0, 2); row += 1
    m[row, 4 * n - 4:4 * n] = basis(t[n] - t[n - 1], 2); row += 1
    c = np.linalg.solve(m, rhs)
    i = np.clip(np.searchsorted(t, x, side="right") - 1, 0, n - 1)
    return np.array([basis(xv - t[j], 0) @ c[4 * j:4 * j + 4] for xv, j in zip(x, i)])


small = data[:10]
for sigma in (3.0, 0.3, -0.5, -2.0):
    out = records(run(["-k", "0", "-T", str(sigma), "-n", "300"], small), 2)
    want = tension_spline(small[:, 0], small[:, 1], sigma, out[:, 0])
    check(f"tension {sigma} vs dense tension spline", max_rel(out[:, 1], want), 1e-9)

# Large tension (every sigma*h above 50) tends to the piecewise-linear
# interpolant; a vanishing one (series branch) to the cubic spline.
out = records(run(["-k", "0", "-T", "2000", "-n", "800"], data), 2)
check("large tension vs piecewise linear",
      max_rel(out[:, 1], np.interp(out[:, 0], t, y)), 2e-3)
for sigma in ("1e-5", "-1e-5"):
    out = records(run(["-k", "0", "-T", sigma, "-n", "800"], data), 2)
    want = CubicSpline(t, y, bc_type="natural")(out[:, 0])
    check(f"tension {sigma} vs natural cubic", max_rel(out[:, 1], want), 1e-8)

# Every spline passes through its data: abscissas on a grid of 0.25, which the
# output grid hits exactly.
tg = np.cumsum(rng.integers(1, 6, 12)) * 0.25
tg -= tg[0]
grid_data = np.column_stack([tg, np.cos(tg) * 3])
for args in (["-k", "0"], [], ["-k", "2"], ["-T", "0.0004"], ["-T", "1"], ["-T", "300"],
             ["-T", "-0.5"], ["-p"]):
    yg = grid_data[:, 1].copy()
    if "-p" in args:
        yg[-1] = yg[0]
    out = records(run(args + ["-t", "0", str(tg[-1]), "0.25"], np.column_stack([tg, yg])), 2)
    at = np.isin(out[:, 0], tg)
    assert at.sum() == tg.size
    check(f"passes through the data {args}",
          np.max(np.abs(out[at, 1] - yg)) / np.max(np.abs(yg)), 1e-12)

# Several ordinates are fitted separately with the same abscissas; the
# distance abscissas are the arc length of the polyline.
curve = np.column_stack([t, y, np.cos(t)])
out = records(run(["-k", "0", "-d", "2", "-n", "200"], curve), 3)
for j in (1, 2):
    want = CubicSpline(t, curve[:, j], bc_type="natural")(out[:, 0])
    check(f"component {j} of two", max_rel(out[:, j], want), 1e-13)
arc = np.concatenate([[0], np.cumsum(np.hypot(np.diff(y), np.diff(np.cos(t))))])
out = records(run(["-A", "-k", "0", "-d", "2", "-n", "200"], curve[:, 1:]), 3)
want = CubicSpline(arc, curve[:, 1], bc_type="natural")(out[:, 0])
check("distance abscissas", max_rel(out[:, 1], want), 1e-12)


def bessel_reference(t, y, x):
    """Cubic Hermite interpolation with Bessel slopes inside and the slopes of
    the end parabolas at both ends."""
    h = np.diff(t)
    dd = np.diff(y) / h
    slopes = np.empty_like(y)
    slopes[1:-1] = (h[1:] * dd[:-1] + h[:-1] * dd[1:]) / (h[:-1] + h[1:])
    # Parabola through the first (last) three points, differentiated at its end.
    c0 = np.polyfit(t[:3], y[:3], 2)
    c1 = np.polyfit(t[-3:], y[-3:], 2)
    slopes[0] = np.polyval(np.polyder(c0), t[0])
    slopes[-1] = np.polyval(np.polyder(c1), t[-1])
    return CubicHermiteSpline(t, y, slopes)(x)


# The filter, over a grid that begins before the data and ends beyond it,
# for increasing data and (with the grid reversed) decreasing data.
for rows, lo, hi, step in ((data, -1.0, t[-1] + 1, 0.05), (data[::-1], t[-1] + 1, -1.0, -0.05)):
    out = records(run(["-f", "-t", str(lo), str(hi), str(step)], rows), 2)
    grid = lo + step * np.arange(int(round((hi - lo) / step)) + 1)
    inside = grid[(grid >= t[0]) & (grid <= t[-1])]
    ok = out[:, 0].size == inside.size and np.allclose(out[:, 0], inside, rtol=0, atol=1e-12)
    check(f"filter writes the grid points inside the data, step {step}", 0.0 if ok else 1.0, 0.0)
    if ok:
        check(f"filter vs Bessel reference, step {step}",
              max_rel(out[:, 1], bessel_reference(t, y, out[:, 0])), 1e-12)

sys.exit(1 if failures else 0)
