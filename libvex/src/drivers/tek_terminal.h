// What the terminal formats ("tek", "regis") share: a stream written in
// chunks as it is built and at the end of each page or flush, and geometry for
// addresses that cannot leave the screen (segments cut to a rectangle,
// fills turned into rows of horizontal segments).
#ifndef VEX_DRIVERS_TEK_TERMINAL_H
#define VEX_DRIVERS_TEK_TERMINAL_H

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "../geometry.h"
#include "../path.h"
#include "driver.h"
#include "ps_out.h"

namespace vx {

struct TermStream {
  std::FILE *out = nullptr;
  OutBuf buf;
  bool failed = false;
};

inline void term_open(TermStream &t, std::FILE *out) {
  t.out = out;
  t.buf.stream_to(out);
}

// Writes what has been built; a failure is kept for term_finish.
inline void term_write(TermStream &t) {
  t.buf.send();
  if (t.buf.failed() || (t.out && std::fflush(t.out) != 0)) t.failed = true;
}

inline void term_flush(TermStream &t) {
  term_write(t);
  if (t.out) std::fflush(t.out);
}

// True once a write has been lost.
inline bool term_failed(const TermStream &t) { return t.failed || t.buf.failed(); }

// At the end of the file: 0, or -1 when anything could not be written.
inline int term_finish(TermStream &t) {
  term_write(t);
  return t.failed || t.out == nullptr || std::fflush(t.out) != 0 ? -1 : 0;
}

struct ClipRect {
  double x0, y0, x1, y1;
};

// Clips the segment a-b to the rectangle (Liang-Barsky). False when no part
// of it is inside; otherwise a and b are moved onto the visible part.
inline bool clip_segment(const ClipRect &r, Point &a, Point &b) {
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
    return false;
  double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
  if (!std::isfinite(dx) || !std::isfinite(dy)) {
    // Ends farther apart than a double holds: each half is clipped on its
    // own, and what is left of them is one piece of the line.
    const Point m{a.x / 2 + b.x / 2, a.y / 2 + b.y / 2};
    Point a0 = a, a1 = m, b0 = m, b1 = b;
    const bool first = clip_segment(r, a0, a1), second = clip_segment(r, b0, b1);
    if (!first && !second) return false;
    a = first ? a0 : b0;
    b = second ? b1 : a1;
    return true;
  }
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - r.x0, r.x1 - a.x, a.y - r.y0, r.y1 - a.y};
  int side0 = -1, side1 = -1;  // the edge that each end is moved onto
  for (int i = 0; i < 4; i++) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t, side0 = i;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t, side1 = i;
    }
  }
  const Point a0 = a;
  // An end moved from far beyond the rectangle keeps no precision in
  // a + t * d: it takes the edge's coordinate and the other from the slope,
  // kept within the rectangle.
  auto onto = [&](int side, double t) {
    Point e{a0.x + t * dx, a0.y + t * dy};
    if (e.x >= r.x0 - 1 && e.x <= r.x1 + 1 && e.y >= r.y0 - 1 && e.y <= r.y1 + 1) return e;
    if (side < 2) {
      e.x = side == 0 ? r.x0 : r.x1;
      e.y = a0.y + (e.x - a0.x) * (dy / dx);
    } else {
      e.y = side == 2 ? r.y0 : r.y1;
      e.x = a0.x + (e.y - a0.y) * (dx / dy);
    }
    return Point{std::clamp(e.x, r.x0, r.x1), std::clamp(e.y, r.y0, r.y1)};
  };
  if (t1 < 1) b = onto(side1, t1);
  if (t0 > 0) a = onto(side0, t0);
  // An end left where it was lies in the rectangle, unless rounding let
  // through a line from very far away: it then goes where the line leaves.
  auto near = [&r](Point e) {
    return e.x >= r.x0 - 1 && e.x <= r.x1 + 1 && e.y >= r.y0 - 1 && e.y <= r.y1 + 1;
  };
  if (!near(b)) b = box_exit(a, b, r.x0, r.y0, r.x1, r.y1);
  if (!near(a)) a = box_exit(b, a, r.x0, r.y0, r.x1, r.y1);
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

// The inside of a flattened path under a fill rule, as horizontal segments
// on the rows y = spacing * k between y_lo and y_hi: one segment for each
// run of a row that is inside. Every subpath counts as closed.
template <typename Row>
void fill_rows(const Path &path, FillRule rule, double spacing, double y_lo, double y_hi, Row row) {
  struct Edge {
    Point a, b;
  };
  std::vector<Edge> edges;
  double lo = 1e300, hi = -1e300;
  auto add = [&](Point a, Point b) {
    if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) return;
    edges.push_back({a, b});
    lo = std::fmin(lo, std::fmin(a.y, b.y));
    hi = std::fmax(hi, std::fmax(a.y, b.y));
  };
  std::size_t k = 0;
  Point start{0, 0}, cur{0, 0};
  bool open = false;
  for (Seg op : path.ops) {
    if (op == Seg::close) continue;
    if (op == Seg::cubic) k += 2;
    Point p = path.pts[k++];
    if (op == Seg::move) {
      if (open) add(cur, start);
      start = p;
      open = true;
    } else {
      add(cur, p);
    }
    cur = p;
  }
  if (open) add(cur, start);
  if (edges.empty() || !(spacing > 0)) return;
  // A shape wholly above or below the screen has no rows; the others have
  // rows within it, whose numbers fit a long.
  const double from = std::fmax(lo, y_lo), to = std::fmin(hi, y_hi);
  if (!(from <= to)) return;
  long first = static_cast<long>(std::ceil(from / spacing));
  long last = static_cast<long>(std::floor(to / spacing));
  // A row looks only at the edges that span it, so that a shape of many
  // edges over many rows costs their sum rather than their product. The
  // edges come in by their lowest point and leave once the rows pass their
  // highest; the active ones stay in the order of the path, so that every
  // row meets its crossings in the same order as a scan of all edges.
  std::vector<std::size_t> by_bottom(edges.size());
  for (std::size_t i = 0; i < edges.size(); i++) by_bottom[i] = i;
  auto bottom = [&edges](std::size_t i) { return std::fmin(edges[i].a.y, edges[i].b.y); };
  auto top = [&edges](std::size_t i) { return std::fmax(edges[i].a.y, edges[i].b.y); };
  std::stable_sort(by_bottom.begin(), by_bottom.end(),
                   [&](std::size_t i, std::size_t j) { return bottom(i) < bottom(j); });
  std::size_t entering = 0;
  std::vector<std::size_t> active;
  std::vector<std::pair<double, int>> crossings;
  for (long r = first; r <= last; r++) {
    double y = static_cast<double>(r) * spacing;
    for (; entering < by_bottom.size() && bottom(by_bottom[entering]) <= y; entering++) {
      std::size_t i = by_bottom[entering];
      active.insert(std::upper_bound(active.begin(), active.end(), i), i);
    }
    std::erase_if(active, [&](std::size_t i) { return y >= top(i); });
    crossings.clear();
    for (std::size_t i : active) {
      const Edge &e = edges[i];
      bool up = e.a.y < e.b.y;
      crossings.emplace_back(e.a.x + (y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y), up ? 1 : -1);
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    double enter = 0;
    auto inside = [&]() { return rule == fill_nonzero ? winding != 0 : (winding & 1) != 0; };
    for (const auto &[x, dir] : crossings) {
      bool was = inside();
      winding += rule == fill_nonzero ? dir : 1;
      if (inside() && !was) enter = x;
      if (!inside() && was) row(Point{enter, y}, Point{x, y});
    }
  }
}

}  // namespace vx

#endif
