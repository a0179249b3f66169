/*
 * Inverts and measures affine maps, turns arcs and quadratics into cubics, flattens cubics into
 * lines, finds where a segment leaves a box, and cuts paths into dashes. A path is a list of
 * operations beside a flat list of points: a move or line uses one point, a cubic three and a
 * close none, so a reader has to advance its own index in step. The two append functions add only
 * cubics, so the path must already stand at the start of the curve.
 */
#include "geometry.h"

#include "dash_walk.h"

#include <algorithm>
#include <cmath>

namespace vx {

bool affine_invert(const Affine &m, Affine *out) {
  double det = m.det();
  if (!(det != 0) || !std::isfinite(det)) return false;
  // Building the result in a local lets `out` be the same object as `m`.
  Affine r;
  r.a = m.d / det;
  r.b = -m.b / det;
  r.c = -m.c / det;
  r.d = m.a / det;
  r.e = -(m.e * r.a + m.f * r.c);
  r.f = -(m.e * r.b + m.f * r.d);
  *out = r;
  return true;
}

// The geometric mean of the scaling: factors 2 and 8 give 4. A mirrored map still gives a positive
// value, and a singular one gives 0.
double affine_scale(const Affine &m) { return std::sqrt(std::fabs(m.det())); }

void append_elliptic_arc(Path &path, Point c, Point u, Point v, double t0, double t1) {
  // At most a quarter turn per cubic keeps the error far below a pixel.
  int n = std::max(1, static_cast<int>(std::ceil(std::fabs(t1 - t0) / (M_PI / 2) - 1e-9)));
  double step = (t1 - t0) / n;
  // The handle length as a share of the tangent, about 0.5523 for a quarter turn. It takes the
  // sign of the step, so arcs with t1 below t0 work too.
  double k = 4.0 / 3.0 * std::tan(step / 4);
  auto at = [&](double t) {
    return Point{c.x + std::cos(t) * u.x + std::sin(t) * v.x,
                 c.y + std::cos(t) * u.y + std::sin(t) * v.y};
  };
  auto tangent = [&](double t) {
    return Point{-std::sin(t) * u.x + std::cos(t) * v.x, -std::sin(t) * u.y + std::cos(t) * v.y};
  };
  for (int i = 0; i < n; i++) {
    // The last piece ends at t1 itself, so rounding in the steps cannot leave a gap.
    double a = t0 + i * step, b = (i + 1 == n) ? t1 : a + step;
    Point pa = at(a), pb = at(b), ta = tangent(a), tb = tangent(b);
    path.cubic_to({pa.x + k * ta.x, pa.y + k * ta.y}, {pb.x - k * tb.x, pb.y - k * tb.y}, pb);
  }
}

void append_quadratic(Path &path, Point p0, Point p1, Point p2) {
  path.cubic_to({p0.x + 2.0 / 3 * (p1.x - p0.x), p0.y + 2.0 / 3 * (p1.y - p0.y)},
                {p2.x + 2.0 / 3 * (p1.x - p2.x), p2.y + 2.0 / 3 * (p1.y - p2.y)}, p2);
}

namespace {

// Line segments for one cubic, by uniform subdivision fine enough for the
// tolerance (the second difference bounds the chord error).
void flatten_cubic(Path &out, Point p0, Point p1, Point p2, Point p3, double tol) {
  // The curve's second derivative is at most 6 dd, so n equal steps stay within 0.75 dd / n² of
  // the chord. With dd 12 and a tolerance of 0.1 that takes 10 segments.
  double dd = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                       std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
  // The count is bounded before it becomes an int: a curve far off any
  // device makes a second difference no int can hold.
  int n = 1;
  if (dd > 0 && tol > 0)
    n = static_cast<int>(std::fmin(std::ceil(std::sqrt(0.75 * dd / tol)), 1000.0));
  n = std::clamp(n, 1, 1000);
  for (int i = 1; i <= n; i++) {
    // At i == n, s is exactly 0, so the last line ends on p3.
    double t = double(i) / n, s = 1 - t;
    double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    out.line_to(
        {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
}

}  // namespace

Path flatten(const Path &path, double tolerance) {
  Path out;
  std::size_t k = 0;
  Point cur{0, 0};
  for (Seg s : path.ops) {
    switch (s) {
      case Seg::move:
        cur = path.pts[k++];
        out.move_to(cur);
        break;
      case Seg::line:
        cur = path.pts[k++];
        out.line_to(cur);
        break;
      case Seg::cubic:
        flatten_cubic(out, cur, path.pts[k], path.pts[k + 1], path.pts[k + 2], tolerance);
        cur = path.pts[k + 2];
        k += 3;
        break;
      case Seg::close: out.close(); break;
    }
  }
  return out;
}

Point box_exit(Point from, Point to, double x0, double y0, double x1, double y1) {
  const double ex = to.x - from.x, ey = to.y - from.y;
  // Starting at 1 means a target inside the box is returned unchanged. From (0, 0) towards (20,
  // 10) in a box from 0 to 10, s drops to 0.5 and the exit is (10, 5).
  double s = 1;
  if (ex > 0)
    s = std::min(s, (x1 - from.x) / ex);
  else if (ex < 0)
    s = std::min(s, (x0 - from.x) / ex);
  if (ey > 0)
    s = std::min(s, (y1 - from.y) / ey);
  else if (ey < 0)
    s = std::min(s, (y0 - from.y) / ey);
  s = std::max(s, 0.0);
  // The clamp removes rounding past an edge and also brings a start outside the box onto it.
  return {std::clamp(from.x + s * ex, x0, x1), std::clamp(from.y + s * ey, y0, y1)};
}

namespace {

// Builds the dashes as open subpaths.
struct DashPathSink {
  Path &out;
  Point from{0, 0}, to{0, 0};
  double length = 0;
  void segment(Point a, Point b, double len) {
    from = a;
    to = b;
    length = len;
  }
  Point at(double t) const { return {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)}; }
  void dash(double d0, double d1) {
    // A segment without length would divide by zero, so its dash runs from end to end instead.
    out.move_to(at(length > 0 ? d0 / length : 0));
    out.line_to(at(length > 0 ? d1 / length : 1));
  }
  void move_to(Point p, double) { out.move_to(p); }
  void line_to(Point p, double) { out.line_to(p); }
};

}  // namespace

Path dash_path(const Path &path, const std::vector<double> &pattern, double offset) {
  Path out;
  DashPathSink sink{out};
  // When the walk reports false, the path comes back undashed and anything gathered in `out` is
  // dropped.
  if (!walk_dashes(path, pattern, offset, sink)) return path;
  return out;
}

}  // namespace vx
