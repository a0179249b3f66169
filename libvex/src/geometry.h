// Plane geometry for the core: affine maps, and the turning of curves,
// dashes and long polylines into what a device can draw.
#ifndef VEX_GEOMETRY_H
#define VEX_GEOMETRY_H

#include <vector>

#include "path.h"

namespace vx {

// x' = a x + c y + e,  y' = b x + d y + f  (the six entries m0..m5).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // Applies the linear part only (for offsets and lengths).
  Point apply_vector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  double det() const { return a * d - b * c; }
};

// The map that applies `first`, then `second` (inline: every marker needs
// one).
inline Affine affine_then(const Affine &m, const Affine &n) {
  return Affine{m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
                m.c * n.b + m.d * n.d, m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
}

// The inverse map; false when the map is singular.
bool affine_invert(const Affine &m, Affine *out);

// The factor by which the map scales lengths on average (sqrt |det|).
double affine_scale(const Affine &m);

// Curves as cubic Bézier segments appended to `path` (which must already
// hold the start point as its current point). Angles in radians.
// A circular or elliptic arc from angle t0 to t1 of the ellipse
// centre + cos(t) u + sin(t) v.
void append_elliptic_arc(Path &path, Point centre, Point u, Point v, double t0, double t1);
void append_quadratic(Path &path, Point p0, Point p1, Point p2);

// The path with every cubic segment replaced by line segments, so that no
// point strays more than `tolerance` from the curve.
Path flatten(const Path &path, double tolerance);

// Where the line from `from`, in the box [x0, x1] x [y0, y1], towards `to`
// leaves the box (`to` itself when it lies inside), kept within the box.
// Clippers use it for an end that rounding left far outside: from very far
// away, a line that grazes the box can pass a clipping test it fails.
Point box_exit(Point from, Point to, double x0, double y0, double x1, double y1);

// Dash segments of a path without curves: the "on" pieces of the pattern
// (lengths on, off, on, ...) starting `offset` into it, as open subpaths.
// A pattern whose total is not positive leaves the path solid.
Path dash_path(const Path &path, const std::vector<double> &pattern, double offset);

}  // namespace vx

#endif
