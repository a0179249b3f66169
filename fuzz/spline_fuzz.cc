// Fuzz target for spline's input side: the first two bytes choose the
// encoding, the ordinate count, the abscissa mode, the tension, the end
// condition and periodicity; the rest is the stream. Every dataset is read,
// fitted and evaluated inside and beyond its range. Datasets that the
// program would reject with a fatal message (non-monotonic abscissas, a
// singular negative tension) are skipped, as that message exits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "dataset.h"
#include "fit.h"
#include "io.h"
#include "settings.h"

const char *progname = "spline_fuzz";

namespace {

const double tensions[] = {0.0, 1.0, 80.0, -0.5};

void exercise(const spline_settings *s, dataset *ds) {
  const int n = ds->last;
  if (n < 1 || !is_monotonic(n, ds->t)) return;
  for (int i = 0; i < n; i++)
    if (s->sigma < 0 && std::sin(s->sigma * (ds->t[i + 1] - ds->t[i])) == 0.0) return;
  if (s->periodic) {
    dataset_reserve_one(ds);
    ds->t[n + 1] = ds->t[n] + (ds->t[1] - ds->t[0]);
    if (!is_monotonic(n + 1, ds->t)) return;
    for (int j = 0; j < ds->d; j++) {
      double *y = dataset_y(ds, j);
      y[n] = y[0];
      y[n + 1] = y[1];
    }
  }
  const int intervals = s->periodic ? n + 1 : n;
  const double span = ds->t[n] - ds->t[0];
  for (int j = 0; j < ds->d; j++) {
    fit(intervals, ds->t, dataset_y(ds, j), dataset_z(ds, j), s->periodic ? 0.0 : s->k, s->sigma,
        s->periodic);
    int hint = 0;
    for (double f : {-1.5, 0.0, 0.25, 0.5, 1.0, 3.5}) {
      const double x = ds->t[0] + f * span;
      volatile double a =
          interpolate(n, ds->t, dataset_y(ds, j), dataset_z(ds, j), x, s->sigma, s->periodic);
      volatile double b = interpolate_near(n, ds->t, dataset_y(ds, j), dataset_z(ds, j), x,
                                           s->sigma, s->periodic, &hint);
      (void)a;
      (void)b;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  spline_settings s;
  s.input_type = data[0] & 3;
  s.d = 1 + (data[0] >> 2) % 3;
  s.abscissa_mode = (data[0] >> 4) % 3;
  s.sigma = tensions[data[1] & 3];
  s.k = (data[1] >> 2) & 1;
  s.periodic = (data[1] >> 3) & 1;

  FILE *fp = std::tmpfile();
  if (fp == nullptr) return 0;
  // The reader's messages about the input would only fill the log.
  static std::FILE *quiet = std::fopen("/dev/null", "w");
  std::FILE *saved_stderr = stderr;
  stderr = quiet;
  std::fwrite(data + 2, 1, size - 2, fp);
  std::fflush(fp);
  std::rewind(fp);
  point_reader in;
  point_reader_init(&in, fp, &s);
  for (int more = 1, datasets = 0; more && datasets < 10000; datasets++) {
    dataset ds;
    dataset_init(&ds, s.d);
    more = read_data(&in, &ds);
    exercise(&s, &ds);
    dataset_free(&ds);
  }
  std::fclose(fp);
  stderr = saved_stderr;
  return 0;
}
