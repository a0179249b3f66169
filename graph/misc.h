// misc.h: the data bounds of a collected graph, taken from what will be
// visible within the limits the user gave.
#ifndef GRAPH_MISC_H
#define GRAPH_MISC_H

#include "layout.h"
#include "point_store.h"
#include "settings.h"

// The limits of the data as read (before transposition), in axis units
// (base-10 logarithms on a logarithmic axis), and how the points are drawn.
struct BoundsRequest {
  Limits x, y;
  bool transpose_axes = false;
  int clip_mode = 1;
};

// The view of the points: each limit that is not given is taken from the
// points; the given ones are kept. With transpose_axes the limits apply to
// the values as they were read (x is taken from each point's y and vice
// versa).
View data_bounds(const PointStore &points, const BoundsRequest &request);
// The same, taken one point at a time without the shortcuts for runs of
// plain points: the reference that data_bounds is tested against.
View data_bounds_by_point(const PointStore &points, const BoundsRequest &request);

#endif
