"""ode's adaptive methods row by row against a plain transcription of their
step rules for one equation y' = f(t, y): the initial step, the
Runge-Kutta-Fehlberg step, halving and doubling against the relative
bounds, the shortened last step and the final pass, and the multistep
phase with its restarts. Every printed time and value must agree to
round-off, which catches a changed rule long before accuracy suffers.
Run as: check_adaptive.py path/to/ode"""
import math
import subprocess
import sys

ODE = sys.argv[1]
failures = []


class Limit(Exception):
    pass


class Run:
    def __init__(self, f, y0, t0, T, ssmax, ssmin):
        self.f, self.T, self.ssmax, self.ssmin = f, T, ssmax, ssmin
        self.abmax, self.abmin, self.hmin = 1e36, 1e-36, 1e-36
        self.hmax = abs((T - t0) * 0.5)
        h = min(abs((T - t0) * 0.5), self.hmax)
        while h >= 0.5:
            h *= 0.5
        while t0 + h == t0:
            h *= 2
        self.h = -h if t0 > T else h
        self.t0 = t0
        self.V, self.P, self.TV = [y0] * 5, [0.0] * 5, [t0] * 5
        self.sserr = 0.0
        self.rows = []

    def short(self, t):
        return t < self.T if self.h > 0 else t > self.T

    def reached(self, t):
        return t >= self.T if self.h > 0 else t <= self.T

    def rkf(self, t):
        """One Fehlberg step from V[1] with the derivative P[0]; errors."""
        f, h, v1 = self.f, self.h, self.V[1]
        k1 = h * self.P[0]
        k2 = h * f(t + h * (1 / 4), v1 + k1 * (1 / 4))
        k3 = h * f(t + h * (3 / 8), v1 + (k1 * (3 / 32) + k2 * (9 / 32)))
        k4 = h * f(t + h * (12 / 13), v1 + (k1 * (1932 / 2197) - k2 * (7200 / 2197)
                                            + k3 * (7296 / 2197)))
        k5 = h * f(t + h, v1 + (k1 * (439 / 216) - k2 * 8.0 + k3 * (3680 / 513)
                               - k4 * (845 / 4104)))
        k6 = h * f(t + h * (1 / 2), v1 + (-k1 * (8 / 27) + k2 * 2.0 - k3 * (3544 / 2565)
                                          + k4 * (1859 / 4104) - k5 * (11 / 40)))
        approx = v1 + (k1 * (25 / 216) + k3 * (1408 / 2565) + k4 * (2197 / 4104) - k5 * (1 / 5))
        self.V[0] = v1 + (k1 * (16 / 135) + k3 * (6656 / 12825) + k4 * (28561 / 56430)
                          - k5 * (9 / 50) + k6 * (2 / 55))
        if self.V[0] != 0:
            self.sserr = abs(1 - approx / self.V[0])
        return abs(self.V[0] - approx)

    def hierror(self, aberr):
        if self.TV[1] + self.h == self.TV[1]:
            raise Limit("step size below lower limit")
        if self.sserr <= self.ssmax and aberr <= self.abmax:
            return False
        if abs(self.h) >= abs(self.hmin):
            return True
        raise Limit("error limit")

    def lowerror(self, aberr):
        return (self.sserr < self.ssmin or aberr < self.abmin) and abs(self.h) <= abs(self.hmax)

    def decide(self, t, aberr, doubled, restore_all):
        """The step decision: (accepted, new t, print flag, last doubled step)."""
        if self.reached(t):
            return True, t + self.h, True, doubled
        if self.hierror(aberr):
            self.h *= 0.5
            self.V[0] = self.V[1]
            if restore_all:
                self.TV[0] = self.TV[1]
            return False, t, False, doubled
        if self.lowerror(aberr) and doubled != self.h:
            doubled = self.h
            self.h *= 2
            self.V[0] = self.V[1]
            return False, t, False, doubled
        return True, t + self.h, True, doubled

    def rka(self):
        t, pr, doubled = self.t0, True, 0.0
        extra = 1 if self.short(t) else 0
        while True:
            self.TV[0] = self.TV[1] = t
            self.P[0] = self.f(t, self.V[0])
            self.V[1], self.P[1] = self.V[0], self.P[0]
            if pr:
                self.rows.append((t, self.V[0]))
            if self.h * (t + self.h - self.T) > 0:
                self.h = self.T - t
            accepted, t, pr, doubled = self.decide(t, self.rkf(t), doubled, False)
            if accepted:
                doubled = 0.0
            if self.short(t):
                continue
            if extra > 0:
                extra -= 1
                continue
            return self.rows

    def shift(self, k):
        for a in (self.V, self.P, self.TV):
            for j in range(k, 0, -1):
                a[j + 1] = a[j]
            a[1] = a[0]

    def ama(self):
        t, base, extra, pr, doubled = self.t0, 0, 1, True, 0.0
        while True:
            it, target = base, base + 3
            run = True
            if not self.short(t):
                if extra > 0:
                    extra -= 1
                else:
                    run = False
            while run:
                self.TV[0] = t
                self.P[0] = self.f(t, self.V[0])
                if pr:
                    self.shift(it - base)
                    self.rows.append((t, self.V[0]))
                    if it == target:
                        break
                if self.h * (t + self.h - self.T) > 0:
                    self.h = self.T - t
                accepted, t, pr, doubled = self.decide(t, self.rkf(t), doubled, True)
                if accepted:
                    it += 1
                if it > target:
                    break
                if self.short(t):
                    continue
                if extra > 0:
                    extra -= 1
                    continue
                break
            if self.reached(t):
                return self.rows
            while True:
                h = self.h
                tn = t + h
                if h * (tn - self.T) > 0:
                    base, pr = it, False
                    break
                w = h / 24
                V, P = self.V, self.P
                approx = V[1] + w * (55 * P[1] - 59 * P[2] + 37 * P[3] - 9 * P[4])
                t, it = tn, it + 1
                self.TV[0] = tn
                P[0] = self.f(tn, approx)
                yc = V[1] + w * (9 * P[0] + 19 * P[1] - 5 * P[2] + P[3])
                if yc != 0:
                    self.sserr = abs(1 - approx / yc) * (19 / 270)
                aberr = abs(yc - approx) * (19 / 270)
                V[0] = yc + (approx - yc) * (19 / 270)
                high = self.hierror(aberr)
                if high or self.lowerror(aberr):
                    self.h *= 0.5 if high else 2
                    t = self.TV[1]
                    for a in (V, P, self.TV):
                        a[0] = a[1]
                    pr, base = False, it - 1
                    break
                P[0] = self.f(tn, V[0])
                for a in (V, P, self.TV):
                    a[4], a[3], a[2], a[1] = a[3], a[2], a[1], a[0]
                self.rows.append((tn, V[0]))
                if (tn >= self.T) if h > 0 else (tn <= self.T):
                    return self.rows


# Problems: the derivative as ode writes it and as Python computes it.
PROBLEMS = [
    ("y", lambda t, y: y, 1.0),
    ("-y*t + sin(t)", lambda t, y: -y * t + math.sin(t), 2.0),
    ("-2*y", lambda t, y: -2 * y, 1.0),
    # Steps that grow and shrink all the way along.
    ("5*cos(5*t)*y", lambda t, y: 5 * math.cos(5 * t) * y, 1.0),
    ("-50*(y - cos(t))", lambda t, y: -50 * (y - math.cos(t)), 0.0),
]
SPANS = [(0.0, 1.0), (0.0, 3.0), (1.0, 0.0), (0.25, 2.75)]
BOUNDS = [[], ["-r", "1e-6"], ["-r", "1e-10", "1e-13"]]


def bound_values(option):
    if not option:
        return 1e-8, 1e-11
    if len(option) == 2:
        return float(option[1]), float(option[1]) * 0.0001
    return float(option[1]), float(option[2])


for text, f, y0 in PROBLEMS:
    for t0, t1 in SPANS:
        for bound in BOUNDS:
            for method in ("rka", "ama"):
                run = Run(f, y0, t0, t1, *bound_values(bound))
                want = getattr(run, method)()
                # The word after -r is an option, so a lone bound gets the
                # lower bound max x 0.0001.
                options = (["-A"] if method == "ama" else []) + bound + ["-p", "17"]
                program = f"y' = {text}; y = {y0!r}; print t, y; step {t0!r}, {t1!r}\n"
                done = subprocess.run([ODE] + options, input=program.encode(),
                                      capture_output=True, timeout=60)
                got = [tuple(float(v) for v in line.split())
                       for line in done.stdout.decode().splitlines() if line.strip()]
                name = f"{method} y' = {text} from {t0} to {t1} {' '.join(bound)}"
                if done.returncode != 0 or done.stderr:
                    failures.append(f"{name}: status {done.returncode}, {done.stderr.decode()!r}")
                if len(got) != len(want):
                    failures.append(f"{name}: {len(got)} rows, expected {len(want)}")
                    continue
                for g, w in zip(got, want):
                    if any(abs(a - b) > 4e-16 * max(1.0, abs(b)) for a, b in zip(g, w)):
                        failures.append(f"{name}: row {g}, expected {w}")
                        break

for f in failures:
    print("FAIL", f)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
