"""ode's methods on problems with known solutions. The fixed-step rows must
agree with straight implementations of the same formulas to round-off and
with the exact solution as the order and step size allow; the adaptive
methods must meet the requested relative bound and land on tstop.
Run as: check_methods.py path/to/ode"""
import math
import subprocess
import sys

import numpy as np

ODE = sys.argv[1]  # and -v to print the errors
failures = []


def run(options, program):
    done = subprocess.run([ODE, "-p", "17"] + options, input=program.encode(),
                          capture_output=True, timeout=60)
    if done.returncode != 0 or done.stderr:
        failures.append(f"{options}: status {done.returncode}, {done.stderr.decode()!r}")
    return np.array([[float(v) for v in line.split()]
                     for line in done.stdout.decode().splitlines() if line.strip()])


# Problems: ode program text (with the print list t, then the state), the
# right-hand side f(t, u), the initial state, and the exact solution.
PROBLEMS = {
    "decay": ("y' = -y\ny = 1\nprint t, y\n",
              lambda t, u: np.array([-u[0]]), [1.0],
              lambda t: np.array([math.exp(-t)])),
    "oscillator": ("x' = v\nv' = -x\nx = 1\nv = 0\nprint t, x, v\n",
                   lambda t, u: np.array([u[1], -u[0]]), [1.0, 0.0],
                   lambda t: np.array([math.cos(t), -math.sin(t)])),
    # Eigenvalues -1 and -21: a stiff-ish linear system.
    "stiff": ("a' = -11*a + 10*b\nb' = 10*a - 11*b\na = 2\nb = 0\nprint t, a, b\n",
              lambda t, u: np.array([-11 * u[0] + 10 * u[1], 10 * u[0] - 11 * u[1]]), [2.0, 0.0],
              lambda t: np.array([math.exp(-t) + math.exp(-21 * t),
                                  math.exp(-t) - math.exp(-21 * t)])),
    "forced": ("y' = cos(t) - y + t\ny = 0\nprint t, y\n",
               lambda t, u: np.array([math.cos(t) - u[0] + t]), [0.0],
               lambda t: np.array([0.5 * (math.sin(t) + math.cos(t)) + t - 1
                                   - 0.5 * math.exp(-t) + math.exp(-t)])),
}


def euler(f, u, t0, t1, h):
    rows, it, t = [], 0, t0
    u = np.array(u, dtype=float)
    while not (t - h * 0.0625 >= t1 if h > 0 else t - h * 0.0625 <= t1):
        rows.append([t, *u])
        u = u + h * f(t, u)
        it += 1
        t = t0 + it * h
    return np.array(rows)


def rk4_step(f, t, u, h):
    k1 = h * f(t, u)
    k2 = h * f(t + h * 0.5, u + k1 * 0.5)
    k3 = h * f(t + h * 0.5, u + k2 * 0.5)
    k4 = h * f(t + h, u + k3)
    return u + (1.0 / 6.0) * (k1 + 2 * k2 + 2 * k3 + k4)


def rk4(f, u, t0, t1, h):
    rows, it, t = [], 0, t0
    u = np.array(u, dtype=float)
    while not (t - h * 0.0625 >= t1 if h > 0 else t - h * 0.0625 <= t1):
        rows.append([t, *u])
        u = rk4_step(f, t, u, h)
        it += 1
        t = t0 + it * h
    return np.array(rows)


def abm(f, u, t0, t1, h):
    w = h / 24
    rows, it, t = [], 0, t0
    u = np.array(u, dtype=float)
    hist = []  # derivatives, newest first
    end = (lambda t: t - h * 0.0625 >= t1) if h > 0 else (lambda t: t - h * 0.0625 <= t1)
    while not end(t):
        hist.insert(0, f(t, u))
        rows.append([t, *u])
        if it == 3:
            break
        u = rk4_step(f, t, u, h)
        it += 1
        t = t0 + it * h
    done = (lambda t: t + h * 0.9375 >= t1) if h > 0 else (lambda t: t + h * 0.9375 <= t1)
    while not done(t):
        p = u + w * (55 * hist[0] - 59 * hist[1] + 37 * hist[2] - 9 * hist[3])
        it += 1
        t = t0 + it * h
        c = u + w * (9 * f(t, p) + 19 * hist[0] - 5 * hist[1] + hist[2])
        u = c
        hist.insert(0, f(t, u))
        rows.append([t, *u])
    return np.array(rows)


def compare_rows(name, got, want, tol):
    if got.shape != want.shape:
        failures.append(f"{name}: {got.shape[0]} rows, straight implementation {want.shape[0]}")
        return
    err = np.max(np.abs(got - want) / np.maximum(1, np.abs(want)))
    if not err <= tol:
        failures.append(f"{name}: differs from the straight implementation by {err:.3g}")


def exact_error(rows, exact):
    return max(np.max(np.abs(r[1:] - exact(r[0]))) for r in rows)


# Runs backwards only where the problem is stable that way: the fast mode of
# the stiff system grows as e^(21 t) when run backwards.
SPANS = {"decay": [(0, 2), (2, 0)], "oscillator": [(0, 2), (2, 0)], "stiff": [(0, 2)],
         "forced": [(0, 2), (2, 0)]}


def fixed_step():
    # method option, straight implementation, error bounds at h = 0.05 and,
    # for the stiff system, h = 0.01, over two units of time.
    methods = [("-E", euler, 0.08, 0.08), ("-R", rk4, 3e-7, 2e-5), ("-A", abm, 1e-6, 6e-5)]
    for pname, (program, f, u0, exact) in PROBLEMS.items():
        for option, straight, bound, stiff_bound in methods:
            h = 0.01 if pname == "stiff" else 0.05
            if pname == "stiff":
                bound = stiff_bound
            for t0, t1 in SPANS[pname]:
                name = f"{pname} {option} {h} from {t0} to {t1}"
                start = u0 if t0 == 0 else list(exact(t0))
                prog = program
                if t0 != 0:
                    # Start from the exact solution at t0 for the backward run.
                    for var, val in zip(program.split("print t, ")[1].strip().split(", "), start):
                        prog += f"{var} = {val!r}\n"
                prog += f"step {t0}, {t1}\n"
                got = run([option, str(h)], prog)
                want = straight(f, start, t0, t1, -h if t1 < t0 else h)
                compare_rows(name, got, want, 1e-12)
                if "-v" in sys.argv:
                    print(name, exact_error(got, exact))
                if len(got) and exact_error(got, exact) > bound:
                    failures.append(f"{name}: error {exact_error(got, exact):.3g} > {bound}")
    # Halving the step divides the Runge-Kutta error by about 16.
    program, f, u0, exact = PROBLEMS["oscillator"]
    e1 = exact_error(run(["-R", "0.1"], program + "step 0, 2\n"), exact)
    e2 = exact_error(run(["-R", "0.05"], program + "step 0, 2\n"), exact)
    if not 12 < e1 / e2 < 20:
        failures.append(f"Runge-Kutta error ratio {e1 / e2:.3g} for half the step")


def adaptive():
    for pname, (program, f, u0, exact) in PROBLEMS.items():
        for option in ([], ["-A"]):
            for bound in (1e-6, 1e-9):
                for t0, t1 in [(a * 1.5, b * 1.5) for a, b in SPANS[pname]]:
                    name = f"{pname} {option} -r {bound} from {t0} to {t1}"
                    prog = program
                    if t0 != 0:
                        for var, val in zip(program.split("print t, ")[1].strip().split(", "),
                                            exact(t0)):
                            prog += f"{var} = {val!r}\n"
                    rows = run(option + ["-r", str(bound)], prog + f"step {t0}, {t1}\n")
                    if not len(rows):
                        failures.append(f"{name}: no rows")
                        continue
                    if rows[-1][0] != t1 or rows[0][0] != t0:
                        failures.append(f"{name}: rows from {rows[0][0]} to {rows[-1][0]}")
                    steps = np.diff(rows[:, 0]) * (1 if t1 > t0 else -1)
                    if not np.all(steps > 0):
                        failures.append(f"{name}: times not strictly monotonic")
                    # The local bound is relative (taken as absolute for values
                    # below 1); over the run the error grows with the steps.
                    rel = max(np.max(np.abs(r[1:] - exact(r[0])) / np.maximum(np.abs(exact(r[0])), 1))
                              for r in rows)
                    if not rel <= bound * 200 * max(1, len(rows) / 10):
                        failures.append(f"{name}: relative error {rel:.3g} over {len(rows)} rows")


fixed_step()
adaptive()
for f in failures:
    print("FAIL", f)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
