// misc.cc: data bounds for autoscaling. Only what will be drawn inside the
// limits the user gave counts: lone points inside the box, the visible parts
// of line segments, clipped the way the point plotter will clip them, and
// the error bars of points inside the box.
#include "misc.h"

#include "plotter_clip.h"

#include <cfloat>
#include <cmath>
#include <algorithm>
#include <utility>

namespace {

// Segment modes: a point on its own, a segment drawn as clip mode 1 draws
// it, and a segment drawn as clip mode 2 (or a filled polyline) draws it.
enum { MODE_POINT = 0, MODE_CLIP_ONE = 1, MODE_CLIP_TWO = 2 };

// What of the segment from the last point to this one counts: 0, nothing;
// 1, the point itself (its second end); 2, both ends of *s, clipped. Out
// of line: the walk over runs of plain points comes here only for what
// the limits cut, and its loop stays small without it.
[[gnu::noinline]] int compute_relevant_points(Segment *s, int mode, const ClipBox &box) {
  if (mode == MODE_POINT) return clip_outcode(box, s->x1, s->y1) != 0 ? 0 : 1;
  // Both ends inside the box (and numbers): the clipper would keep the
  // segment as it is.
  if (clip_outcode(box, s->x0, s->y0) == 0 && clip_outcode(box, s->x1, s->y1) == 0 &&
      !std::isnan(s->x0 + s->y0 + s->x1 + s->y1))
    return 2;
  int result = clip_segment(box, &s->x0, &s->y0, &s->x1, &s->y1);
  if (result == 0) return 0;
  if (mode == MODE_CLIP_ONE &&
      (result & (CLIPPED_FIRST | CLIPPED_SECOND)) == (CLIPPED_FIRST | CLIPPED_SECOND))
    return 0;
  return 2;
}

// The bounds, taken point by point.
struct Bounds {
  ClipBox box;
  bool transpose_axes;
  int clip_mode;
  bool spec_min_x, spec_min_y, spec_max_x, spec_max_y;
  double lo_x, lo_y, hi_x, hi_y;
  bool any_relevant = false;
  bool first = true;
  double prev_x = 0.0, prev_y = 0.0;

  // The segment mode of a point after the first whose pen is down.
  int joined_mode(const Point &q) const {
    if (q.fill_fraction >= 0.0) return MODE_CLIP_TWO;
    if (q.linemode <= 0) return MODE_POINT;
    return clip_mode;
  }

  // The point (x, y), already transposed, drawn in the given mode.
  void add_xy(double x, double y, int mode) {
    Segment s{prev_x, prev_y, x, y};
    int n = compute_relevant_points(&s, mode, box);
    if (n == 0) return;
    any_relevant = true;
    if (n == 2) take(s.x0, s.y0);
    take(s.x1, s.y1);
  }

  // An end of an error bar: one cut at a logarithmic axis (minus
  // infinity) reaches whatever the axis's lower limit becomes.
  static void widen(double *lo, double *hi, bool spec_lo, bool spec_hi, double v) {
    if (!std::isfinite(v)) return;
    if (!spec_lo) *lo = std::min(*lo, v);
    if (!spec_hi) *hi = std::max(*hi, v);
  }

  void take(double x, double y) {
    if (!spec_min_x && x < lo_x) lo_x = x;
    if (!spec_max_x && x > hi_x) hi_x = x;
    if (!spec_min_y && y < lo_y) lo_y = y;
    if (!spec_max_y && y > hi_y) hi_y = y;
  }

  void add(const Point &q) {
    double x = transpose_axes ? q.y : q.x;
    double y = transpose_axes ? q.x : q.y;
    add_xy(x, y, first || !q.pendown ? MODE_POINT : joined_mode(q));
    first = false;
    // An error bar is drawn in full for a point inside the limits, so
    // its ends must be on the graph too.
    const bool bar_y = transpose_axes ? q.have_x_errorbar : q.have_y_errorbar;
    const bool bar_x = transpose_axes ? q.have_y_errorbar : q.have_x_errorbar;
    if ((bar_x || bar_y) && clip_outcode(box, x, y) == 0) {
      any_relevant = true;
      double lo = transpose_axes ? q.xmin : q.ymin;
      double hi = transpose_axes ? q.xmax : q.ymax;
      if (bar_y) {
        widen(&lo_y, &hi_y, spec_min_y, spec_max_y, lo);
        widen(&lo_y, &hi_y, spec_min_y, spec_max_y, hi);
      }
      lo = transpose_axes ? q.ymin : q.xmin;
      hi = transpose_axes ? q.ymax : q.xmax;
      if (bar_x) {
        widen(&lo_x, &hi_x, spec_min_x, spec_max_x, lo);
        widen(&lo_x, &hi_x, spec_min_x, spec_max_x, hi);
      }
    }
    prev_x = x, prev_y = y;
  }

  // A span of points without error bars: the same as add() for each,
  // with the attributes looked at once.
  void add_span(const PointStore::Span &s) {
    int k = 0;
    if (s.starts_run || first) {
      Point q = *s.attrs;
      q.x = s.xy[0].x, q.y = s.xy[0].y;
      if (!s.starts_run) q.pendown = true;
      add(q);
      k = 1;
    }
    const int mode = joined_mode(*s.attrs);
    // A segment with both ends inside counts both ends, as add_xy() does;
    // its first end is the last one's second, so it need not be taken again.
    bool prev_inside = false;  // false: not known
    bool prev_taken = false;
    for (; k < s.n; k++) {
      const double x = transpose_axes ? s.xy[k].y : s.xy[k].x;
      const double y = transpose_axes ? s.xy[k].x : s.xy[k].y;
      const bool inside = clip_outcode(box, x, y) == 0;
      if (mode != MODE_POINT && inside && (prev_inside || clip_outcode(box, prev_x, prev_y) == 0) &&
          !std::isnan(prev_x + prev_y + x + y)) {
        any_relevant = true;
        if (!prev_taken) take(prev_x, prev_y);
        take(x, y);
        prev_taken = true;
      } else {
        add_xy(x, y, mode);
        prev_taken = false;
      }
      prev_inside = inside;
      prev_x = x, prev_y = y;
    }
  }
};

Bounds start_bounds(const BoundsRequest &r) {
  const Limits &x = r.x, &y = r.y;
  ClipBox box = {x.min,      y.min,      x.max,      y.max, x.spec_min,
                 y.spec_min, x.spec_max, y.spec_max, 0.0,   0.0};
  if (x.spec_min && x.spec_max && box.x_min > box.x_max) std::swap(box.x_min, box.x_max);
  if (y.spec_min && y.spec_max && box.y_min > box.y_max) std::swap(box.y_min, box.y_max);
  // The point plotter counts a point up to 10^-6 of the range beyond a
  // limit as inside; so do the bounds, where both limits give a range.
  if (x.spec_min && x.spec_max) box.x_slack = 1e-6 * (box.x_max - box.x_min);
  if (y.spec_min && y.spec_max) box.y_slack = 1e-6 * (box.y_max - box.y_min);
  return Bounds{box,
                r.transpose_axes,
                r.clip_mode,
                x.spec_min,
                y.spec_min,
                x.spec_max,
                y.spec_max,
                x.spec_min ? x.min : DBL_MAX,
                y.spec_min ? y.min : DBL_MAX,
                x.spec_max ? x.max : -DBL_MAX,
                y.spec_max ? y.max : -DBL_MAX};
}

// The given limits, and for the others those of no points: zero.
View given_view(const BoundsRequest &r) {
  View v;
  v.x_min = r.x.spec_min ? r.x.min : 0.0;
  v.y_min = r.y.spec_min ? r.y.min : 0.0;
  v.x_max = r.x.spec_max ? r.x.max : v.x_min;
  v.y_max = r.y.spec_max ? r.y.max : v.y_min;
  return v;
}

View finish_bounds(const Bounds &b, const BoundsRequest &r) {
  double lo_x = b.lo_x, lo_y = b.lo_y, hi_x = b.hi_x, hi_y = b.hi_y;
  if (!b.any_relevant) lo_x = lo_y = hi_x = hi_y = 0.0;
  View v;
  v.x_min = b.spec_min_x ? r.x.min : lo_x;
  v.y_min = b.spec_min_y ? r.y.min : lo_y;
  v.x_max = b.spec_max_x ? r.x.max : hi_x;
  v.y_max = b.spec_max_y ? r.y.max : hi_y;
  return v;
}

}  // namespace

View data_bounds(const PointStore &points, const BoundsRequest &request) {
  if (points.size() == 0) return given_view(request);
  Bounds b = start_bounds(request);
  // Without limits, every finite point is drawn in every mode, and so
  // counts: the store's extent is the bounds.
  const Limits &x = request.x, &y = request.y;
  const PointStore::Extent &e = points.extent();
  if (!x.spec_min && !x.spec_max && !y.spec_min && !y.spec_max && !points.any_bars() && e.finite) {
    b.any_relevant = true;
    b.lo_x = request.transpose_axes ? e.y_min : e.x_min;
    b.hi_x = request.transpose_axes ? e.y_max : e.x_max;
    b.lo_y = request.transpose_axes ? e.x_min : e.y_min;
    b.hi_y = request.transpose_axes ? e.x_max : e.y_max;
    return finish_bounds(b, request);
  }
  points.walk([&b](const PointStore::Span &s) { b.add_span(s); },
              [&b](const Point &q) { b.add(q); });
  return finish_bounds(b, request);
}

View data_bounds_by_point(const PointStore &points, const BoundsRequest &request) {
  if (points.size() == 0) return given_view(request);
  Bounds b = start_bounds(request);
  PointStore::Cursor cursor(points);
  for (int i = 0; i < points.size(); i++) b.add(cursor.next());
  return finish_bounds(b, request);
}
