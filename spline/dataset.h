// One dataset held in memory for fitting: abscissas and, per ordinate
// component, ordinates and second derivatives.
#ifndef SPLINE_DATASET_H
#define SPLINE_DATASET_H

#include "io.h"
#include "settings.h"

struct dataset {
  int d = 1;
  int capacity = 0;  // points that fit in the arrays
  int last = -1;     // index of the last point read; -1 when empty
  double *t = nullptr;
  double *y = nullptr;  // component j of point i at y[j * capacity + i]
  double *z = nullptr;  // laid out as y
};

void dataset_init(dataset *ds, int d);
void dataset_free(dataset *ds);
// Ordinate and second-derivative arrays of component j.
inline double *dataset_y(dataset *ds, int j) { return ds->y + static_cast<long>(j) * ds->capacity; }
inline double *dataset_z(dataset *ds, int j) { return ds->z + static_cast<long>(j) * ds->capacity; }
// Room for at least one more point.
void dataset_reserve_one(dataset *ds);

// Reads one dataset; returns 1 when it ended at a separator (more data may
// follow) and 0 at the end of the input.
int read_data(point_reader *in, dataset *ds);

// Fits a spline through the dataset and writes it sampled as the settings
// ask.
void do_spline(const spline_settings *s, dataset *ds);

#endif
