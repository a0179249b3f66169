// Evaluation of a fitted spline at any abscissa.
#include <climits>
#include <cmath>

#include "fit.h"

double quotient_sinh_func(double a, double b) {
  const double a2 = a * a, a3 = a2 * a, a5 = a3 * a2, a7 = a5 * a2;
  return (a3 - a) + (a5 / 20.0 - a3 / 6.0 + 7.0 * a / 60.0) * (b * b) +
         (a7 / 840.0 - a5 / 120.0 + 7.0 * a3 / 360.0 - 31.0 * a / 2520.0) * (b * b * b * b);
}

double quotient_sin_func(double a, double b) {
  const double a2 = a * a, a3 = a2 * a, a5 = a3 * a2, a7 = a5 * a2;
  return -(a3 - a) + (a5 / 20.0 - a3 / 6.0 + 7.0 * a / 60.0) * (b * b) -
         (a7 / 840.0 - a5 / 120.0 + 7.0 * a3 / 360.0 - 31.0 * a / 2520.0) * (b * b * b * b);
}

namespace {

// True when x lies at or beyond t[j] in the direction of the abscissas.
inline bool at_or_past(double x, double tj, bool increasing) {
  return increasing ? x >= tj : x <= tj;
}

// The interval e in 0..n-1 whose left end is the last abscissa that x has
// reached (0 when it has reached none): the binary search, or the interval
// of *hint or its successor when x is still there.
int find_interval(int n, const double t[], double x, int *hint) {
  const bool increasing = t[n - 1] < t[n];
  if (hint != nullptr) {
    for (int e = *hint; e >= 0 && e <= *hint + 1 && e < n; e++) {
      const bool left_ok = e == 0 || at_or_past(x, t[e], increasing);
      const bool right_ok = e == n - 1 || !at_or_past(x, t[e + 1], increasing);
      if (left_ok && right_ok) {
        *hint = e;
        return e;
      }
    }
  }
  int e = 0, r = n;
  while (r > 1) {
    const int half = r / 2;
    const int j = e + half;
    if (at_or_past(x, t[j], increasing)) {
      e = j;
      r -= half;
    } else {
      r = half;
    }
  }
  if (hint != nullptr) *hint = e;
  return e;
}

}  // namespace

double interpolate_near(int n, const double t[], const double y[], const double z[], double x,
                        double sigma, int periodic, int *hint) {
  if (periodic && (x - t[0]) * (x - t[n]) > 0.0) {
    const double period = t[n] - t[0];
    const double p = std::floor((x - t[0]) / period);
    // Whole periods beyond the int range are removed in double precision.
    if (p >= INT_MIN && p <= INT_MAX)
      x -= static_cast<int>(p) * period;
    else
      x -= p * period;
  }
  const int e = find_interval(n, t, x, hint);
  const double delta = t[e + 1] - t[e];
  const double d = x - t[e];
  const double g = (t[e + 1] - x) / delta;
  const double q = d / delta;
  const double y0 = y[e], y1 = y[e + 1], z0 = z[e], z1 = z[e + 1];

  if (sigma == 0.0)
    return y0 + d * ((y1 - y0) / delta - delta * (z1 + 2.0 * z0) / 6.0 +
                     d * (0.5 * z0 + d * (z1 - z0) / (6.0 * delta)));

  const double sd = sigma * delta;
  const double s2 = sigma * sigma;
  if (std::fabs(sd) < 0.001) {
    const double c = delta * delta / 6.0;
    if (sigma > 0.0)
      return y0 * g + y1 * q + (z0 * c) * quotient_sinh_func(g, sd) +
             (z1 * c) * quotient_sinh_func(q, sd);
    return y0 * g + y1 * q + (z0 * c) * quotient_sin_func(g, sd) +
           (z1 * c) * quotient_sin_func(q, sd);
  }
  const double linear = (y0 - z0 / s2) * g + (y1 - z1 / s2) * q;
  if (sigma > 0.0 && std::fabs(sd) > 50.0) {
    // sinh(sigma*delta) would overflow: divide out its dominant exponential.
    const double u = delta < 0.0 ? -1.0 : 1.0;
    const double f = u * sigma * delta;
    const double alpha = sigma * (t[e + 1] - x);
    const double beta = sigma * d;
    return (u / s2) * (z0 * (std::exp(alpha - f) - std::exp(-alpha - f)) +
                       z1 * (std::exp(beta - f) - std::exp(-beta - f))) +
           linear;
  }
  if (sigma > 0.0)
    return (z0 * std::sinh(sigma * (t[e + 1] - x)) + z1 * std::sinh(sigma * d)) /
               (s2 * std::sinh(sd)) +
           linear;
  return (z0 * std::sin(sigma * (t[e + 1] - x)) + z1 * std::sin(sigma * d)) / (s2 * std::sin(sd)) +
         linear;
}

double interpolate(int n, const double t[], const double y[], const double z[], double x,
                   double sigma, int periodic) {
  return interpolate_near(n, t, y, z, x, sigma, periodic, nullptr);
}
