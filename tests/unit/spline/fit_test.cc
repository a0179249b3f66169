// Properties of the fitting and evaluation code that the reference
// comparison (reference_check.py) does not reach.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fit.h"

const char *progname = "spline";

namespace {

struct curve {
  std::vector<double> t, y, z;
};

curve fitted(std::vector<double> t, std::vector<double> y, double k, double sigma) {
  curve c{std::move(t), std::move(y), {}};
  c.z.assign(c.t.size(), 0.0);
  fit(static_cast<int>(c.t.size()) - 1, c.t.data(), c.y.data(), c.z.data(), k, sigma, 0);
  return c;
}

double at(const curve &c, double x, double sigma) {
  return interpolate(static_cast<int>(c.t.size()) - 1, c.t.data(), c.y.data(), c.z.data(), x, sigma,
                     0);
}

TEST(IsMonotonic, Cases) {
  struct {
    std::vector<double> t;
    int want;
  } cases[] = {
      {{0, 1}, 1},      {{1, 0}, 1},      {{0, 1, 2, 5}, 1}, {{5, 2, 1, 0}, 1},
      {{0, 1, 1}, 0},   {{0, 0, 1}, 0},   {{0, 2, 1, 3}, 0}, {{3, 1, 2, 0}, 0},
      {{0, NAN, 2}, 0}, {{0, 1, NAN}, 0}, {{2, 2}, 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(is_monotonic(static_cast<int>(c.t.size()) - 1, c.t.data()), c.want)
        << c.t[0] << " " << c.t[1];
}

// Two points give the straight line whatever the tension and end condition.
TEST(Fit, TwoPointsAreAStraightLine) {
  for (double sigma : {0.0, 1e-6, 2.0, 500.0, -0.5})
    for (double k : {0.0, 1.0, 3.0}) {
      const curve c = fitted({1, 3}, {2, 6}, k, sigma);
      EXPECT_EQ(c.z[0], 0.0);
      EXPECT_EQ(c.z[1], 0.0);
      for (double x : {1.0, 1.5, 2.0, 2.75, 3.0}) EXPECT_NEAR(at(c, x, sigma), 2 * x, 1e-12);
    }
}

// Three points: the single equation carries both end terms on its diagonal.
TEST(Fit, ThreePointsWithEndCondition) {
  const double k = 0.5, h0 = 1.0, h1 = 3.0;
  const curve c = fitted({0, h0, h0 + h1}, {0, 2, -1}, k, 0.0);
  const double rhs = 6 * ((-1 - 2) / h1 - (2 - 0) / h0);
  const double z1 = rhs / (2 * (h0 + h1) + k * h0 + k * h1);
  EXPECT_NEAR(c.z[1], z1, 1e-14);
  EXPECT_NEAR(c.z[0], k * z1, 1e-14);
  EXPECT_NEAR(c.z[2], k * z1, 1e-14);
}

// The same data listed backwards give the same curve, in every tension
// range (series, closed form, asymptotic form, trigonometric).
TEST(Fit, DecreasingAbscissasGiveTheSameCurve) {
  const std::vector<double> t = {0, 0.7, 1.1, 2.6, 3.0, 4.4};
  const std::vector<double> y = {1, -0.5, 0.3, 2.0, 1.2, -1.0};
  for (double sigma : {0.0, 1e-4, 0.8, 40.0, 80.0, -0.6}) {
    const curve up = fitted(t, y, 1.0, sigma);
    const curve down = fitted({t.rbegin(), t.rend()}, {y.rbegin(), y.rend()}, 1.0, sigma);
    for (double x = 0.0; x <= 4.4; x += 0.05)
      EXPECT_NEAR(at(up, x, sigma), at(down, x, sigma), 1e-10) << sigma << " " << x;
  }
}

// On both sides of the bounds where the evaluation switches formula, the
// values agree (to the rounding of the closed forms, which cancel there).
TEST(Fit, BranchBoundsAgree) {
  const std::vector<double> t = {0, 1, 2, 3};
  const std::vector<double> y = {0, 1, -1, 0.5};
  for (double bound : {0.001, 50.0})
    for (double sign : {1.0, -1.0}) {
      if (bound == 50.0 && sign < 0) continue;  // no asymptotic form for sigma < 0
      const double on = sign * bound, below = sign * std::nextafter(bound, 0.0);
      const curve a = fitted(t, y, 0.0, on), b = fitted(t, y, 0.0, below);
      for (double x = 0.05; x < 3.0; x += 0.1)
        EXPECT_NEAR(at(a, x, on), at(b, x, below), 1e-8) << on << " " << x;
    }
}

// The series stand for the closed forms they replace near zero.
TEST(Fit, SeriesMatchClosedForms) {
  for (double x : {0.02, -0.03}) {
    EXPECT_NEAR(sinh_func(x), 6 / (x * x) * (1 - x / std::sinh(x)), 1e-8);
    EXPECT_NEAR(tanh_func(x), 3 / (x * x) * (x / std::tanh(x) - 1), 1e-8);
    EXPECT_NEAR(sin_func(x), 6 / (x * x) * (1 - x / std::sin(x)), 1e-8);
    EXPECT_NEAR(tan_func(x), 3 / (x * x) * (x / std::tan(x) - 1), 1e-8);
  }
}

TEST(Fit, NegativeTensionNearPiIsNotSingular) {
  // sigma*h = -3.14159 in the middle interval: sin is small but not zero.
  const curve c = fitted({0, 1, 4.14159, 5}, {0, 1, 0, 1}, 0.0, -1.0);
  for (double x : {0.0, 1.0, 4.14159, 5.0}) EXPECT_TRUE(std::isfinite(at(c, x, -1.0)));
  EXPECT_NEAR(at(c, 1.0, -1.0), 1.0, 1e-9);
}

TEST(Interpolate, PeriodicReduction) {
  // Periodic data carry one appended point, one period after the second.
  std::vector<double> t = {0, 1, 2.5, 4, 5}, y = {1, 3, 0, 1, 3}, z(5);
  fit(4, t.data(), y.data(), z.data(), 0.0, 0.0, 1);
  const int n = 3;
  const double period = t[n] - t[0];
  for (double x : {0.5, 1.7, 3.9}) {
    const double inside = interpolate(n, t.data(), y.data(), z.data(), x, 0.0, 1);
    for (double shift : {-3.0, -1.0, 1.0, 2.0, 7.0})
      EXPECT_NEAR(interpolate(n, t.data(), y.data(), z.data(), x + shift * period, 0.0, 1), inside,
                  1e-9);
  }
  // Far beyond the int range of whole periods the value is still periodic.
  EXPECT_NEAR(interpolate(n, t.data(), y.data(), z.data(), 0.5 + 4e10 * period, 0.0, 1),
              interpolate(n, t.data(), y.data(), z.data(), 0.5, 0.0, 1), 1e-3);
  EXPECT_NEAR(interpolate(n, t.data(), y.data(), z.data(), 2.5 * period, 0.0, 1),
              interpolate(n, t.data(), y.data(), z.data(), 0.5 * period, 0.0, 1), 1e-12);
}

// The search that starts from the previous interval finds the binary
// search's interval, whatever order the abscissas come in.
TEST(Interpolate, NearSearchMatchesBinarySearch) {
  for (bool decreasing : {false, true}) {
    std::vector<double> t, y;
    for (int i = 0; i <= 40; i++) {
      t.push_back(decreasing ? -i * 0.5 - (i % 3) * 0.1 : i * 0.5 + (i % 3) * 0.1);
      y.push_back(std::sin(i * 0.7));
    }
    const curve c = fitted(t, y, 1.0, 0.0);
    int hint = 0;
    for (double x : {-3.0, 0.0, 0.2, 0.2, 5.0, 4.9, 19.0, 20.1, 25.0, 0.55, -20.0, -0.3, -9.0, -8.8,
                     std::nan(""), 1.0})
      for (double xs : {x, -x}) {
        const double a = interpolate(40, c.t.data(), c.y.data(), c.z.data(), xs, 0.0, 0);
        const double b =
            interpolate_near(40, c.t.data(), c.y.data(), c.z.data(), xs, 0.0, 0, &hint);
        if (std::isnan(a))
          EXPECT_TRUE(std::isnan(b));
        else
          EXPECT_EQ(a, b) << xs;
      }
  }
}

}  // namespace
