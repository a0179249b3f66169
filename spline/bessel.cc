// The filter's local cubic interpolation.
#include "bessel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "progname.h"

namespace {

// The sliding window of one dataset: up to three points held between reads,
// and the slopes at the ends of the next interval to write.
struct bessel_window {
  int d = 0;
  int count = 0;  // points held, 0 to 3
  double t[3] = {0.0, 0.0, 0.0};
  std::vector<double> storage;  // three ordinate and three slope vectors
  double *y[3] = {nullptr, nullptr, nullptr};
  double *first = nullptr, *left = nullptr, *right = nullptr;  // F, L and R
};

void window_allocate(bessel_window *w, int d) {
  w->d = d;
  w->storage.assign(6 * static_cast<std::size_t>(d), 0.0);
  double *p = w->storage.data();
  for (int i = 0; i < 3; i++) w->y[i] = p + static_cast<std::size_t>(i) * d;
  w->first = p + 3 * static_cast<std::size_t>(d);
  w->left = w->first + d;
  w->right = w->left + d;
}

// Slope at the middle point b of the parabola through a, b and c.
void middle_slope(double ta, double tb, double tc, const double *ya, const double *yb,
                  const double *yc, int d, double *slope) {
  const double h1 = tb - ta, h2 = tc - tb;
  for (int j = 0; j < d; j++) {
    const double d1 = (yb[j] - ya[j]) / h1, d2 = (yc[j] - yb[j]) / h2;
    slope[j] = (h2 * d1 + h1 * d2) / (tc - ta);
  }
}

// Slope at the first point of the parabola through the first three.
void start_slope(const bessel_window *w, double *slope) {
  const double t0 = w->t[0], t1 = w->t[1], t2 = w->t[2];
  for (int j = 0; j < w->d; j++) {
    const double d01 = (w->y[1][j] - w->y[0][j]) / (t1 - t0);
    const double d02 = (w->y[2][j] - w->y[0][j]) / (t2 - t0);
    slope[j] = ((t1 - t0) * d02 + (t0 - t2) * d01) / (t1 - t2);
  }
}

// Slope at the last point of the parabola through the last three.
void end_slope(const bessel_window *w, double *slope) {
  const double t0 = w->t[0], t1 = w->t[1], t2 = w->t[2];
  for (int j = 0; j < w->d; j++) {
    const double d12 = (w->y[2][j] - w->y[1][j]) / (t2 - t1);
    const double d02 = (w->y[2][j] - w->y[0][j]) / (t2 - t0);
    slope[j] = ((t0 - t2) * d12 + (t2 - t1) * d02) / (t0 - t1);
  }
}

// The last interval of a dataset, once its end is known.
void finish_dataset(bessel_window *w, double t_first, double t_last, double s, int precision,
                    bool suppress) {
  const int d = w->d;
  switch (w->count) {
    case 0: return;
    case 1:
      std::fprintf(stderr, "%s: a spline cannot be constructed from a single data point\n",
                   progname);
      return;
    case 2:
      for (int j = 0; j < d; j++)
        w->first[j] = w->left[j] = (w->y[1][j] - w->y[0][j]) / (w->t[1] - w->t[0]);
      do_bessel_range(w->t[0], w->t[1], w->y[0], w->y[1], w->first, w->left, t_first, t_last, s, d,
                      precision, 1, suppress);
      return;
    default:
      end_slope(w, w->right);
      do_bessel_range(w->t[1], w->t[2], w->y[1], w->y[2], w->left, w->right, t_first, t_last, s, d,
                      precision, 1, suppress);
      return;
  }
}

}  // namespace

int do_bessel(point_reader *in, double t_first, double t_last, double s, int precision,
              bool suppress_abscissa) {
  const int d = in->d;
  const double dir = t_last > t_first ? 1.0 : -1.0;
  const std::size_t bytes = static_cast<std::size_t>(d) * sizeof(double);
  bessel_window w;
  point_reader_restart(in);
  for (;;) {
    double tn;
    const int status = read_point(in, &tn, nullptr);
    if (status != 0) {
      finish_dataset(&w, t_first, t_last, s, precision, suppress_abscissa);
      return status == 2 ? 1 : 0;
    }
    const double *yn = point_ordinates(in);
    if (w.count == 0) window_allocate(&w, d);
    if (w.count > 0 && !((tn - w.t[w.count - 1]) * dir > 0.0)) non_monotonic_error();
    if (w.count < 3) {
      w.t[w.count] = tn;
      std::memcpy(w.y[w.count], yn, bytes);
      if (++w.count == 3) {
        start_slope(&w, w.first);
        middle_slope(w.t[0], w.t[1], w.t[2], w.y[0], w.y[1], w.y[2], d, w.left);
        do_bessel_range(w.t[0], w.t[1], w.y[0], w.y[1], w.first, w.left, t_first, t_last, s, d,
                        precision, 0, suppress_abscissa);
      }
      continue;
    }
    middle_slope(w.t[1], w.t[2], tn, w.y[1], w.y[2], yn, d, w.right);
    do_bessel_range(w.t[1], w.t[2], w.y[1], w.y[2], w.left, w.right, t_first, t_last, s, d,
                    precision, 0, suppress_abscissa);
    // Shift the window by one point; the oldest vector takes the new point.
    double *oldest = w.y[0];
    w.y[0] = w.y[1];
    w.y[1] = w.y[2];
    w.y[2] = oldest;
    std::memcpy(w.y[2], yn, bytes);
    w.t[0] = w.t[1];
    w.t[1] = w.t[2];
    w.t[2] = tn;
    std::swap(w.left, w.right);
  }
}

void do_bessel_range(double ta, double tb, const double *ya, const double *yb, const double *sa,
                     const double *sb, double t_first, double t_last, double s, int d,
                     int precision, int last, bool suppress_abscissa) {
  const double dir = t_last > t_first ? 1.0 : -1.0;
  // Grid indices that may fall in the interval, truncated towards zero. The
  // bounds are compared in double precision first: an interval far outside
  // the grid gives no index (the grid's own length is checked at start-up).
  double lower = std::trunc((ta - t_first) / s - 1.0);
  const double upper =
      std::trunc(std::fmin((tb - t_first) / s + 1.0, (t_last - t_first) / s + 1.0));
  if (lower < 0.0) lower = 0.0;
  if (!(lower <= upper)) return;
  const long k_low = static_cast<long>(lower), k_high = static_cast<long>(upper);

  const double eb = last ? (tb - ta) * 1e-07 : 0.0;
  const double el = last ? (t_last - t_first) * 1e-07 : 0.0;
  const double delta = tb - ta;
  static std::vector<double> values;
  values.resize(static_cast<std::size_t>(d));
  for (long k = k_low; k <= k_high; k++) {
    const double x = t_first + static_cast<double>(k) * s;
    if (!(dir * x >= dir * ta && dir * x >= dir * t_first && dir * x < dir * (tb + eb) &&
          dir * x <= dir * (t_last + el)))
      continue;
    const double p = tb - x, q = x - ta;
    const double d2 = delta * delta, d3 = d2 * delta;
    const double wa = -2.0 * p * p * p / d3 + 3.0 * p * p / d2;
    const double wb = -2.0 * q * q * q / d3 + 3.0 * q * q / d2;
    const double ha = p * p * p / d2 - p * p / delta;
    const double hb = q * q * q / d2 - q * q / delta;
    for (int j = 0; j < d; j++) values[j] = (yb[j] * wb + ya[j] * wa) + (sb[j] * hb - sa[j] * ha);
    if (!write_point(x, values.data(), d, precision, suppress_abscissa)) output_error();
  }
}
