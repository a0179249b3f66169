// Segment clipping for the terminal formats ("tek", "regis"), whose
// addresses cannot leave the screen: a segment is cut to the rectangle, or
// dropped when it misses it.
#ifndef VEX_DRIVERS_TEK_CLIP_H
#define VEX_DRIVERS_TEK_CLIP_H

#include <cmath>

#include "../path.h"

namespace vx {

struct ClipRect {
  double x0, y0, x1, y1;
};

// Clips the segment a-b to the rectangle (Liang-Barsky). False when no part
// of it is inside; otherwise a and b are moved onto the visible part.
inline bool clip_segment(const ClipRect &r, Point &a, Point &b) {
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
    return false;
  double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - r.x0, r.x1 - a.x, a.y - r.y0, r.y1 - a.y};
  for (int i = 0; i < 4; i++) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  Point a0 = a;
  if (t1 < 1) b = {a0.x + t1 * dx, a0.y + t1 * dy};
  if (t0 > 0) a = {a0.x + t0 * dx, a0.y + t0 * dy};
  return true;
}

// The segments of a flattened path, subpath by subpath (a closed subpath
// ends back at its start); a lone point comes as a segment of length zero.
template <typename Segment>
void for_each_segment(const Path &path, Segment segment) {
  std::size_t k = 0;
  Point start{0, 0}, cur{0, 0};
  bool open = false, drew = false;
  auto end_subpath = [&]() {
    if (open && !drew) segment(start, start, true);
    open = false;
  };
  for (Seg op : path.ops) {
    switch (op) {
      case Seg::move:
        end_subpath();
        start = cur = path.pts[k++];
        open = true;
        drew = false;
        break;
      case Seg::cubic:
        k += 2;  // curves arrive flattened; take the end point
        [[fallthrough]];
      case Seg::line: {
        Point to = path.pts[k++];
        if (!open) {
          start = cur;
          open = true;
        }
        segment(cur, to, !drew);
        drew = true;
        cur = to;
        break;
      }
      case Seg::close:
        if (open && drew && (cur.x != start.x || cur.y != start.y)) segment(cur, start, false);
        end_subpath();
        cur = start;
        break;
    }
  }
  end_subpath();
}

}  // namespace vx

#endif
