// misc.h: the data bounds of a collected graph, taken from what will be
// visible within the limits the user gave.
#ifndef GRAPH_MISC_H
#define GRAPH_MISC_H

#include "point.h"
#include "point_store.h"

// Writes each limit whose `spec_` flag is false from the points; leaves the
// given ones untouched. With transpose_axes the limits apply to the values
// as they were read (x is taken from each point's y and vice versa).
void array_bounds(const Point *p, int length, bool transpose_axes, int clip_mode, double *min_x,
                  double *min_y, double *max_x, double *max_y, bool spec_min_x, bool spec_min_y,
                  bool spec_max_x, bool spec_max_y);
// The same for the points of a store.
void array_bounds(const PointStore &points, bool transpose_axes, int clip_mode, double *min_x,
                  double *min_y, double *max_x, double *max_y, bool spec_min_x, bool spec_min_y,
                  bool spec_max_x, bool spec_max_y);

#endif
