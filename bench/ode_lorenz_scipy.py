"""The Lorenz system with scipy's RK45 at rtol 1e-9, printing every step as
ode prints its rows (t x y z, %.7g)."""
import sys

import numpy as np
from scipy.integrate import solve_ivp


def lorenz(t, u):
    x, y, z = u
    return [10.0 * (y - x), x * (28.0 - z) - y, x * y - 8.0 / 3.0 * z]


def main():
    sol = solve_ivp(lorenz, (0.0, 100.0), [1.0, 1.0, 1.0], method="RK45", rtol=1e-9, atol=1e-12)
    out = sys.stdout
    for t, (x, y, z) in zip(sol.t, sol.y.T):
        out.write("%.7g %.7g %.7g %.7g\n" % (t, x, y, z))
    out.write("\n")


if __name__ == "__main__":
    main()
