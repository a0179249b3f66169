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
  std::vector<std::pair<double, int>> crossings;
  for (long r = first; r <= last; r++) {
    double y = static_cast<double>(r) * spacing;
    crossings.clear();
    for (const Edge &e : edges) {
      bool up = e.a.y < e.b.y;
      if (y < (up ? e.a.y : e.b.y) || y >= (up ? e.b.y : e.a.y)) continue;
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
