// The special functions of the input language: gamma, the regularized
// incomplete gamma and beta functions, the normal distribution and the
// inverses of the error and normal distribution functions. The rational
// approximations and continued fractions are good to about single precision;
// every convergence test uses the single-precision epsilon.
#include "specfun.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "float.h"

namespace {

constexpr double epsilon = 1.1920928955078125e-07;  // 2^-23
constexpr double flt_max = 3.4028234663852886e+38;
// Rounds allowed before an expansion gives up and clears *ok; the 0 it then returns is discarded
// by igamma and ibeta.
constexpr int maxround = 200;

// P(a, x) by the Legendre continued fraction for the upper function, for
// x > 1 and x >= a + 2. Sets *ok to false when it does not converge.
double igamma_cf(double a, double x, double f, bool *ok) {
  // p and q are successive numerators and denominators of the fraction, built by a three-term
  // recurrence from the two previous pairs.
  double g = 1 - a;
  double b = x - a + 2;
  double p2 = 1, q2 = x, p1 = x + 1, q1 = x * b;
  double r0 = p1 / q1;
  bool checkit = true;
  for (int n = 1; n <= maxround; n++) {
    g += 1;
    b += 2;
    const double p = b * p1 - n * g * p2;
    const double q = b * q1 - n * g * q2;
    if (q == 0) {
      // There is no quotient this round, so r0 is out of date and the next round only stores its
      // own without testing convergence.
      checkit = false;
    } else {
      const double r = p / q;
      if (checkit && std::fabs(r - r0) <= epsilon * std::min(std::fabs(r), 1.0))
        return 1 - f * a * r;
      checkit = true;
      r0 = r;
    }
    p2 = p1;
    q2 = q1;
    p1 = p;
    q1 = q;
    // Dividing the four carried terms by the same number keeps them from overflowing and leaves
    // their quotients unchanged.
    if (std::fabs(p) >= flt_max) {
      p2 /= flt_max;
      q2 /= flt_max;
      p1 /= flt_max;
      q1 /= flt_max;
    }
  }
  *ok = false;
  return 0;
}

// P(a, x) by its power series.
double igamma_series(double a, double x, double f, bool *ok) {
  // Each term is the previous one times x / (a + n), and f scales the sum. For a = x = 1 the sum
  // tends to 1.71828 and f is 0.36788, giving 0.63212.
  double term = 1, sum = 1, d = a + 1;
  for (int n = 0; n <= maxround; n++) {
    term = term * x / d;
    sum += term;
    if (term < sum * epsilon) return f * sum;
    d += 1;
  }
  *ok = false;
  return 0;
}

// I_x(a, b) by its continued fraction with renormalised recurrence.
double ibeta_cf(double a, double b, double x, bool *ok) {
  // Prefactor x^a (1-x)^b / (a B(a, b)), formed from logarithms so that large gamma values cannot
  // overflow; x must lie strictly between 0 and 1.
  const double k = std::exp(a * std::log(x) + b * std::log(1 - x) + std::lgamma(a + b) -
                            std::lgamma(a + 1) - std::lgamma(b));
  double am1 = 1, a0 = 1, bm1 = 0, b0 = 1;
  double f0 = 1;
  bool checkit = true;
  for (int i = 1; i <= maxround; i++) {
    const int m = i / 2;
    // Even and odd rounds use different coefficients. For a = b = 1 and x = 0.25, round one gives
    // f = 0.75, round two adds 0, and k / f = 0.1875 / 0.75 = 0.25.
    const double d = (i % 2 == 0) ? m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m))
                                  : -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1));
    double an = a0 + d * am1;
    double bn = b0 + d * bm1;
    double f = f0;
    if (bn == 0) {
      checkit = false;
    } else {
      // Scaling bn to 1 makes an the current convergent and keeps the recurrence terms from
      // growing.
      an /= bn;
      a0 /= bn;
      b0 /= bn;
      bn = 1;
      f = an;
      if (checkit && std::fabs(f - f0) <= epsilon * std::min(std::fabs(f), 1.0)) return k / f;
      checkit = true;
    }
    am1 = a0;
    a0 = an;
    bm1 = b0;
    b0 = bn;
    f0 = f;
  }
  *ok = false;
  return 0;
}

// Cubic in u by Horner's rule, coefficients in ascending order.
double poly3(double u, double c0, double c1, double c2, double c3) {
  return c0 + u * (c1 + u * (c2 + u * c3));
}

}  // namespace

// Works from the logarithm of the magnitude. lgamma leaves the sign in the global signgam, so it
// must run before signgam is read; gamma(-0.5) comes out negative this way.
double f_gamma(double x) {
  const double l = mcall1(::lgamma, "lgamma", x);
  if (l > 128) return materr(ME_OVERFLOW, "gamma", x, 0, HUGE_VAL);
  return signgam * std::exp(l);
}

double norm(double x) { return (std::erf(x * 0.7071067811865476) + 1) * 0.5; }

// Inverts norm through inverf: p = 0.975 gives inverf(-0.95), about -1.386, and so about 1.96. The
// ends 0 and 1 have no finite answer.
double invnorm(double p) {
  if (p <= 0 || p >= 1) return materr(ME_DOMAIN, "invnorm", p, 0, HUGE_VAL);
  return inverf(1 - 2 * p) * -1.4142135623730951;
}

double inverf(double x) {
  if (x <= -1 || x >= 1) return materr(ME_DOMAIN, "inverf", x, 0, x < 0 ? -HUGE_VAL : HUGE_VAL);
  // The function is odd, so the approximations handle only the magnitude and the sign is put back
  // at the end.
  const double s = x >= 0 ? 1 : -1;
  const double y = x >= 0 ? x : -x;
  double r;
  if (y <= 0.85) {
    const double g = y * y;
    r = y * poly3(g, -6.075593, 9.577584, -4.026908, 0.3110567) /
        poly3(g, -6.855572, 12.601905, -6.855985, 1);
  } else {
    // Near 1 the inverse grows without bound, so the fit is made in w instead: y = 0.95 gives w of
    // about 1.53, the first of three ranges.
    const double w = std::sqrt(-std::log(1 - y * y));
    if (w <= 2.5)
      r = w * poly3(w, -39.202359, 19.332985, -6.95305, 0.9360732) /
          poly3(w, -44.27977, 21.98546, -7.586103, 1);
    else if (w <= 4)
      r = w * poly3(w, -5.911558, 4.795462, -3.111584, 1.005405) /
          poly3(w, -6.266786, 4.666263, -2.962883, 1);
    else {
      // Beyond w = 4 the polynomials take 1 / w, which stays below 0.25.
      const double u = 1 / w;
      r = w * poly3(u, 0.09952975, 0.51914515, -0.2187214, 1.0107864) /
          poly3(u, 0.09952975, 0.5211733, -0.06888301, 1);
    }
  }
  return s * r;
}

double igamma(double a, double x) {
  if (x < 0 || a <= 0) return materr(ME_DOMAIN, "igamma", a, x, HUGE_VAL);
  if (x > 38) return materr(ME_TLOSS, "igamma", a, x, 1);
  if (x == 0) return 0;
  // Logarithm of the factor x^a e^-x / Gamma(a + 1) that both expansions share. The zero test
  // above must come first, since log(0) is infinite.
  const double l = a * std::log(x) - x - std::lgamma(a + 1);
  if (l < -125) return materr(ME_TLOSS, "igamma", a, x, 0);
  const double f = std::exp(l);
  bool ok = true;
  // Picks the expansion that suits x: for a = 1, x = 2 uses the series and x = 3 the continued
  // fraction.
  const double r = (x > 1 && x >= a + 2) ? igamma_cf(a, x, f, &ok) : igamma_series(a, x, f, &ok);
  return ok ? r : materr(ME_TLOSS, "igamma", a, x, HUGE_VAL);
}

double ibeta(double a, double b, double x) {
  if (x < 0 || x > 1 || a <= 0 || b <= 0) return materr(ME_DOMAIN, "ibeta", a, b, HUGE_VAL);
  // The ends are exact and would put log(0) into ibeta_cf.
  if (x == 0 || x == 1) return x;
  bool ok = true;
  // Above a / (a + b) the fraction converges slowly, so the symmetry I_x(a, b) = 1 - I_(1-x)(b, a)
  // is used: I_0.9(2, 2) becomes 1 - I_0.1(2, 2) = 1 - 0.028 = 0.972.
  const double r = (a < x * (a + b)) ? 1 - ibeta_cf(b, a, 1 - x, &ok) : ibeta_cf(a, b, x, &ok);
  return ok ? r : materr(ME_TLOSS, "ibeta", a, b, HUGE_VAL);
}
