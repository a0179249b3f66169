// Fitting one dataset and writing the spline sampled over the output range.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dataset.h"
#include "fit.h"
#include "progname.h"

namespace {

// Makes a periodic spline's last ordinates equal to its first and appends
// the point one period after the second, which the periodic fit expects.
void close_period(dataset *ds) {
  // Needs at least two points, since t[1] and y[1] are read below.
  const int n = ds->last;
  bool changed = false;
  for (int j = 0; j < ds->d; j++) {
    double *y = dataset_y(ds, j);
    if (y[n] != y[0]) changed = true;
    y[n] = y[0];
  }
  if (changed)
    std::fprintf(stderr,
                 "%s: the final y value is set equal to the initial value, to ensure "
                 "periodicity\n",
                 progname);
  // This may move the arrays and change the stride, so component pointers are fetched again
  // afterwards. It copies points 0 to n, including the ordinates just changed. last stays at n, so
  // the appended point is not counted as data.
  dataset_reserve_one(ds);
  ds->t[n + 1] = ds->t[n] + (ds->t[1] - ds->t[0]);
  for (int j = 0; j < ds->d; j++) dataset_y(ds, j)[n + 1] = dataset_y(ds, j)[1];
}

}  // namespace

void do_spline(const spline_settings *s, dataset *ds) {
  const int n = ds->last;
  if (n < 0) return;
  if (n == 0) {
    std::fprintf(stderr, "%s: a spline cannot be constructed from a single data point\n", progname);
    return;
  }
  // Both branches check the order of the abscissas before fitting, because the fit divides by
  // interval lengths.
  if (!s->periodic) {
    double k = s->k;
    if (n == 1) {
      if (s->k_given)
        std::fprintf(stderr,
                     "%s: the specified boundary condition is ignored, as there are only 2 "
                     "data points\n",
                     progname);
      // Two points give a straight line, whatever k was asked for.
      k = 0.0;
    }
    if (!is_monotonic(n, ds->t)) non_monotonic_error();
    for (int j = 0; j < ds->d; j++)
      fit(n, ds->t, dataset_y(ds, j), dataset_z(ds, j), k, s->sigma, 0);
  } else {
    if (!is_monotonic(n, ds->t)) non_monotonic_error();
    close_period(ds);
    // The appended point makes n + 1 intervals here, but evaluation below still uses n, the real
    // period.
    for (int j = 0; j < ds->d; j++)
      fit(n + 1, ds->t, dataset_y(ds, j), dataset_z(ds, j), 0.0, s->sigma, 1);
  }

  // Taken only now, because closing the period may have reallocated t.
  const double *t = ds->t;
  const double t_min = s->t_min_given ? s->t_min : t[0];
  const double t_max = s->t_max_given ? s->t_max : t[n];
  double spacing;
  long count;
  if (!s->spacing_given) {
    // May be negative: a range from 5 down to 0 in 10 intervals steps by -0.5.
    spacing = (t_max - t_min) / s->n_int;
    count = s->n_int;
  } else {
    spacing = s->spacing;
    if ((t_max - t_min) * spacing < 0.0) {
      std::fprintf(stderr,
                   "%s: the requested spacing is of the wrong sign, so it has been corrected\n",
                   progname);
      spacing = -spacing;
    }
    if (s->n_int_given)
      std::fprintf(stderr, "%s: the requested number of intervals is disregarded\n", progname);
    // The small addition keeps rounding from losing an interval: 0.3 / 0.1 comes out just under 3
    // and would truncate to 2.
    const double intervals = std::fabs((t_max - t_min) / spacing) + 1e-07;
    // A count beyond the int range (or not a number) cannot be stepped through.
    if (!(intervals < static_cast<double>(INT_MAX))) subdivision_error();
    count = static_cast<long>(intervals);
  }

  std::vector<double> values(static_cast<std::size_t>(ds->d));
  // Shared by all components and kept from one x to the next, so the interval search starts where
  // the last one ended.
  int hint = 0;
  long skipped = 0;
  for (long i = 0; i <= count; i++) {
    double x = t_min + spacing * static_cast<double>(i);
    if (i == count) {
      // The final point lands exactly on the data end it was aimed at.
      if (t_max == t[0])
        x = t[0];
      else if (t_max == t[n])
        x = t[n];
    }
    // The product is positive only when x lies on the same side of both ends, so the test works
    // for increasing and decreasing data. At an end it is zero and the point is kept. Periodic
    // splines skip the test because evaluation wraps x into the period.
    if (!s->periodic && (x - t[0]) * (x - t[n]) > 0.0) {
      skipped++;
      continue;
    }
    for (int j = 0; j < ds->d; j++)
      values[j] = interpolate_near(n, t, dataset_y(ds, j), dataset_z(ds, j), x, s->sigma,
                                   s->periodic, &hint);
    if (!write_point(x, values.data(), ds->d, s->precision, s->suppress_abscissa)) output_error();
  }
  if (skipped == 1)
    std::fprintf(stderr,
                 "%s: one requested point could not be computed (as it was out of the data "
                 "range)\n",
                 progname);
  else if (skipped > 1)
    std::fprintf(stderr,
                 "%s: %ld requested points could not be computed (as they were out of the "
                 "data range)\n",
                 progname, skipped);
}
