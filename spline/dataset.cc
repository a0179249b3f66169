// Storage of a dataset and reading it from an input.
#include "dataset.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "progname.h"
#include "xmalloc.h"

// Keeps points in arrays that grow on demand and fills them from a reader. Reading makes room
// first, then advances last, then stores the abscissa and its ordinates. Growth doubles the
// capacity, which is also the stride between components, so pointers taken from the arrays earlier
// go stale. Freeing leaves an empty dataset with the same d, ready to be filled again.
void dataset_init(dataset *ds, int d) {
  *ds = dataset();
  ds->d = d;
}

void dataset_free(dataset *ds) {
  std::free(ds->t);
  std::free(ds->y);
  std::free(ds->z);
  dataset_init(ds, ds->d);
}

namespace {

// A copy of the first `count` points of each component at the new stride
// (calloc checks the product of d and the stride for overflow).
double *regrow(const double *old, int d, int old_stride, int count, int new_stride) {
  double *fresh = static_cast<double *>(
      xcalloc(static_cast<std::size_t>(d), static_cast<std::size_t>(new_stride) * sizeof(double)));
  if (old != nullptr)
    for (int j = 0; j < d; j++)
      std::memcpy(fresh + static_cast<std::size_t>(j) * new_stride,
                  old + static_cast<std::size_t>(j) * old_stride, count * sizeof(double));
  return fresh;
}

}  // namespace

void dataset_reserve_one(dataset *ds) {
  // With capacity 16, last = 14 returns here, while last = 15 grows the arrays to 32.
  if (ds->last + 1 < ds->capacity) return;
  if (ds->capacity >= INT_MAX / 2) {
    std::fprintf(stderr, "%s: error: a dataset holds too many points\n", progname);
    std::exit(EXIT_FAILURE);
  }
  const int capacity = ds->capacity == 0 ? 16 : 2 * ds->capacity;
  const int count = ds->last + 1;
  ds->t =
      static_cast<double *>(xrealloc(ds->t, static_cast<std::size_t>(capacity) * sizeof(double)));
  // A plain realloc would leave later components at the old stride: going from 16 to 32, component
  // 1 moves from y[16] to y[32].
  double *y = regrow(ds->y, ds->d, ds->capacity, count, capacity);
  // Second derivatives are not carried over; the new array is all zeros until a fit fills it.
  double *z = regrow(nullptr, ds->d, ds->capacity, 0, capacity);
  std::free(ds->y);
  std::free(ds->z);
  ds->y = y;
  ds->z = z;
  ds->capacity = capacity;
}

int read_data(point_reader *in, dataset *ds) {
  point_reader_restart(in);
  for (;;) {
    double t;
    switch (read_point(in, &t, nullptr)) {
      case 1: return 0;
      case 2: return 1;
      default: break;
    }
    dataset_reserve_one(ds);
    const int i = ++ds->last;
    ds->t[i] = t;
    const double *point = point_ordinates(in);
    for (int j = 0; j < ds->d; j++) dataset_y(ds, j)[i] = point[j];
  }
}
