// Fitting: the second derivatives of an interpolating spline from a
// tridiagonal (or, for a periodic spline, cyclic tridiagonal) linear system.
#include "fit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "progname.h"
#include "xmalloc.h"

// Computes the second derivatives of a spline, one ordinate component per call. The fit takes
// interval lengths and scaled slopes, turns the lengths into matrix coefficients, eliminates
// forward and then substitutes backward into z. The four series replace closed forms near zero.
// The monotonicity test is a separate step that must come before the fit, which divides by the
// interval lengths.
double sinh_func(double x) { return 1.0 - (7.0 / 60.0) * x * x + (31.0 / 2520.0) * x * x * x * x; }

double tanh_func(double x) { return 1.0 - (1.0 / 15.0) * x * x + (2.0 / 315.0) * x * x * x * x; }

double sin_func(double x) { return -1.0 - (7.0 / 60.0) * x * x - (31.0 / 2520.0) * x * x * x * x; }

double tan_func(double x) { return -1.0 - (1.0 / 15.0) * x * x - (2.0 / 315.0) * x * x * x * x; }

namespace {

[[noreturn]] void singular_error(double *work) {
  std::free(work);
  std::fprintf(stderr, "%s: error: as posed, the problem of computing a spline is singular\n",
               progname);
  std::exit(EXIT_FAILURE);
}

// Off-diagonal and diagonal coefficients of interval length h.
void tension_coefficients(double h, double sigma, double *a, double *d) {
  // Plain cubic case, handled apart because w below divides by sigma squared.
  if (sigma == 0.0) {
    *a = h;
    *d = 2.0 * h;
    return;
  }
  const double x = sigma * h;
  // h is negative for decreasing abscissas, so the thresholds compare the magnitude of x.
  const double ax = std::fabs(x);
  const double w = 6.0 / (sigma * sigma);
  if (sigma > 0.0) {
    // At x = 0.0005 the two terms of the closed form for a differ by only about 4e-8 of their
    // size, so subtracting them would lose digits.
    if (ax < 0.001) {
      *a = h * sinh_func(x);
      *d = 2.0 * h * tanh_func(x);
    } else if (ax > 50.0) {
      // sinh and tanh would overflow; their asymptotic forms are exact here.
      const double sgn = x < 0.0 ? -1.0 : 1.0;
      *a = w * (1.0 / h - 2.0 * sigma * sgn * std::exp(-ax));
      *d = w * (sgn * sigma - 1.0 / h);
    } else {
      *a = w * (1.0 / h - sigma / std::sinh(x));
      *d = w * (sigma / std::tanh(x) - 1.0 / h);
    }
  } else {
    // These coefficients tend to -h and -2h as x nears zero, the opposite sign of the cubic ones,
    // which is why z comes out negated for negative sigma.
    if (ax < 0.001) {
      *a = h * sin_func(x);
      *d = 2.0 * h * tan_func(x);
    } else {
      *a = w * (1.0 / h - sigma / std::sin(x));
      *d = w * (sigma / std::tan(x) - 1.0 / h);
    }
  }
}

}  // namespace

void fit(int n, const double t[], const double y[], double z[], double k, double sigma,
         int periodic) {
  if (n == 1) {
    z[0] = z[1] = 0.0;
    return;
  }
  const std::size_t len = static_cast<std::size_t>(n);
  // One block is cut into arrays of n elements each; the last three serve only the periodic
  // system.
  double *work = static_cast<double *>(xmalloc(len * (periodic ? 9 : 6) * sizeof(double)));
  double *h = work, *b = h + len, *a = b + len, *d = a + len, *l = d + len, *m = l + len;
  double *p = periodic ? m + len : nullptr, *q = periodic ? p + len : nullptr,
         *r = periodic ? q + len : nullptr;

  for (int i = 0; i < n; i++) {
    h[i] = t[i + 1] - t[i];
    b[i] = ((y[i + 1] - y[i]) * 6.0) / h[i];
  }
  if (sigma < 0.0)
    for (int i = 0; i < n; i++)
      if (std::sin(sigma * h[i]) == 0.0) {
        std::free(work);
        std::fprintf(stderr, "%s: error: the specified negative tension value is singular\n",
                     progname);
        std::exit(EXIT_FAILURE);
      }
  for (int i = 0; i < n; i++) tension_coefficients(h[i], sigma, &a[i], &d[i]);

  // Forward elimination; the end conditions are folded into the first and
  // last equations.
  l[1] = (d[0] + d[1]) + k * a[0];
  // With two intervals the single equation holds both end conditions, so z[0] and z[2] each add a
  // multiple of z[1] to its diagonal.
  if (n == 2 && !periodic) l[1] += k * a[1];
  m[1] = b[1] - b[0];
  if (l[1] == 0.0) singular_error(work);
  if (periodic) {
    // In the periodic system z[0] equals z[n - 1], so the first row's a[0] belongs to the column
    // of that last unknown.
    p[1] = a[0];
    q[1] = 0.0;
    r[1] = 0.0;
  }
  for (int i = 2; i <= n - 1; i++) {
    // The last row's a[n - 1] * z[n] equals k * a[n - 1] * z[n - 1], so it moves onto the
    // diagonal.
    const double e = (i == n - 1) ? k * a[n - 1] : 0.0;
    l[i] = ((d[i] + d[i - 1]) - a[i - 1] * a[i - 1] / l[i - 1]) + e;
    if (l[i] == 0.0) singular_error(work);
    m[i] = (b[i] - b[i - 1]) - a[i - 1] * m[i - 1] / l[i - 1];
    if (periodic) {
      // The fill-in column of the cyclic system, its contribution to the
      // last diagonal element and to the last right-hand side.
      p[i] = (-p[i - 1] * a[i - 1]) / l[i - 1];
      q[i] = q[i - 1] - p[i - 1] * p[i - 1] / l[i - 1];
      r[i] = r[i - 1] - m[i - 1] * p[i - 1] / l[i - 1];
    }
  }

  if (!periodic) {
    // Zero during back substitution, since the end condition is already in l[n - 1]; the real
    // value is set after the loop.
    z[n] = 0.0;
    for (int i = n - 1; i >= 1; i--) z[i] = (m[i] - a[i] * z[i + 1]) / l[i];
    z[0] = k * z[1];
    z[n] = k * z[n - 1];
  } else if (n == 2) {
    // All three values are equal here and a[1] equals a[0], because the appended interval repeats
    // the first, so one equation remains.
    z[1] = (b[1] - b[0]) / (d[0] + d[1] + 2.0 * a[0]);
    z[0] = z[1];
    z[2] = z[1];
  } else {
    // Eliminating row n - 2 squares a + p; the cross term gives 2 * p[n - 1], and the squares of p
    // are summed in q.
    z[n - 1] = (m[n - 1] + r[n - 1]) / (l[n - 1] + q[n - 1] + 2.0 * p[n - 1]);
    for (int i = n - 2; i >= 1; i--) z[i] = (m[i] - a[i] * z[i + 1] - p[i] * z[n - 1]) / l[i];
    z[0] = z[n - 1];
    z[n] = z[1];
  }
  std::free(work);
}

int is_monotonic(int n, const double t[]) {
  // The last pair fixes the direction, so n must be at least 1. An equal last pair falls through
  // to 0.
  if (t[n - 1] < t[n]) {
    for (int j = n - 1; j >= 0; j--)
      if (!(t[j] < t[j + 1])) return 0;
    return 1;
  }
  if (t[n - 1] > t[n]) {
    for (int j = n - 1; j >= 0; j--)
      if (!(t[j] > t[j + 1])) return 0;
    return 1;
  }
  return 0;
}
