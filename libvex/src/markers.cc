// The 31 marker shapes.
#include "markers.h"

#include <cmath>
#include <vector>

namespace vx {

namespace {

constexpr double R = 0.5;  // reach of the shapes from the centre

// Reads pts[0] without a check, so the list must hold at least one point. The lists passed in this
// file have three or more, including the ones cut by lower_half.
void polygon(Path &p, const std::vector<Point> &pts) {
  p.move_to(pts[0]);
  for (std::size_t i = 1; i < pts.size(); i++) p.line_to(pts[i]);
  p.close();
}

// Each call starts a new open subpath, so bars and rays added one after another are not joined to
// each other.
void segment(Path &p, Point a, Point b) {
  p.move_to(a);
  p.line_to(b);
}

// A regular polygon of n corners on radius r, the first at angle a0 (deg).
std::vector<Point> regular(int n, double r, double a0) {
  // regular(3, R, 90) puts corners at 90, 210 and 330 degrees: (0, 0.5), (-0.433, -0.25) and
  // (0.433, -0.25), a triangle pointing to positive y. Passing -90 turns it over.
  std::vector<Point> v;
  for (int i = 0; i < n; i++) {
    double a = (a0 + 360.0 * i / n) * M_PI / 180.0;
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return v;
}

void circle(Path &p, double r) {
  // Four cubic quarter arcs.
  const double k = 0.5522847498307936 * r;
  // The last arc ends where the first began, so close() adds no visible edge but joins the ends. k
  // places the control points so that the middle of each cubic lies on the circle too.
  p.move_to({r, 0});
  p.cubic_to({r, k}, {k, r}, {0, r});
  p.cubic_to({-k, r}, {-r, k}, {-r, 0});
  p.cubic_to({-r, -k}, {-k, -r}, {0, -r});
  p.cubic_to({k, -r}, {r, -k}, {r, 0});
  p.close();
}

// Runs from (-r, 0) through (0, -r) to (r, 0); close() then draws the diameter along y = 0.
void lower_half_disc(Path &p, double r) {
  const double k = 0.5522847498307936 * r;
  p.move_to({-r, 0});
  p.cubic_to({-r, -k}, {-k, -r}, {0, -r});
  p.cubic_to({k, -r}, {r, -k}, {r, 0});
  p.close();
}

// The part of a convex polygon below y = 0 (for the half-filled shapes).
std::vector<Point> lower_half(const std::vector<Point> &poly) {
  std::vector<Point> out;
  for (std::size_t i = 0; i < poly.size(); i++) {
    Point a = poly[i], b = poly[(i + 1) % poly.size()];
    if (a.y <= 0) out.push_back(a);
    // An edge that crosses y = 0 adds its crossing point. For the triangle's edge from y = 0.5 to
    // y = -0.25, t is 0.5 / 0.75 = 2/3, which gives x = -0.289. The diamond has corners exactly on
    // the axis, and these are pushed twice; the repeats are zero-length edges and do not change
    // the fill.
    if ((a.y < 0) != (b.y < 0) && a.y != b.y) {
      double t = a.y / (a.y - b.y);
      out.push_back({a.x + t * (b.x - a.x), 0});
    }
  }
  return out;
}

// These lists are filled during static initialisation, so marker_shape must not be called from
// another file's static initialiser: the lists could still be empty there.
const std::vector<Point> square = {
    {-R * 0.8, -R * 0.8}, {R * 0.8, -R * 0.8}, {R * 0.8, R * 0.8}, {-R * 0.8, R * 0.8}};
const std::vector<Point> diamond = {{0, -R}, {R, 0}, {0, R}, {-R, 0}};
const std::vector<Point> triangle = regular(3, R, 90);
const std::vector<Point> inverted = regular(3, R, -90);
const std::vector<Point> octagon = regular(8, R, 22.5);
// The fancy square and diamond: the plain shape with a smaller one inside.
const std::vector<Point> inner_square = {
    {-R * 0.45, -R * 0.45}, {R * 0.45, -R * 0.45}, {R * 0.45, R * 0.45}, {-R * 0.45, R * 0.45}};
const std::vector<Point> inner_diamond = {
    {0, -R * 0.55}, {R * 0.55, 0}, {0, R * 0.55}, {-R * 0.55, 0}};

void plus(Path &p, double r) {
  segment(p, {-r, 0}, {r, 0});
  segment(p, {0, -r}, {0, r});
}

void cross(Path &p, double r) {
  // Dividing by the square root of two puts the arm ends at distance r from the centre, as in
  // plus; for r = 0.5, d is about 0.354.
  double d = r * M_SQRT1_2;
  segment(p, {-d, -d}, {d, d});
  segment(p, {-d, d}, {d, -d});
}

}  // namespace

// The result is cleared first, so an unknown type leaves an empty shape behind as well as
// returning false.
bool marker_shape(int type, MarkerShape *out) {
  *out = MarkerShape{};
  Path &o = out->outline, &f = out->filled;
  switch (type) {
    case 1: circle(f, R * 0.12); break;  // dot
    case 2: plus(o, R); break;           // plus
    case 3:
      plus(o, R);
      cross(o, R);
      break;                              // asterisk
    case 4: circle(o, R); break;          // circle
    case 5: cross(o, R); break;           // cross
    case 6: polygon(o, square); break;    // square
    case 7: polygon(o, triangle); break;  // triangle
    case 8: polygon(o, diamond); break;   // diamond
    case 9: {                             // star
      std::vector<Point> outer = regular(5, R, 90), star;
      // Taking every second corner, in the order 0, 2, 4, 1, 3, gives a five-pointed star as one
      // closed line that crosses itself.
      for (int i = 0; i < 5; i++) star.push_back(outer[(2 * i) % 5]);
      polygon(o, star);
      break;
    }
    case 10: polygon(o, inverted); break;  // inverted triangle
    case 11:                               // starburst
      plus(o, R);
      cross(o, R);
      // The rays start at 22.5 degrees and so fall midway between the eight arms of the plus and
      // cross. Each runs from radius 0.25 to 0.5.
      for (const Point &q : regular(8, R, 22.5)) segment(o, {q.x * 0.5, q.y * 0.5}, q);
      break;
    case 12:  // fancy plus
      plus(o, R);
      segment(o, {-R, -R * 0.3}, {-R, R * 0.3});
      segment(o, {R, -R * 0.3}, {R, R * 0.3});
      segment(o, {-R * 0.3, -R}, {R * 0.3, -R});
      segment(o, {-R * 0.3, R}, {R * 0.3, R});
      break;
    case 13: {  // fancy cross
      cross(o, R);
      // e is the x and y part of a bar's half length, 0.3 R, turned by 45 degrees. The first bar
      // is centred on (d, d) and runs along (1, -1), square to its arm.
      double d = R * M_SQRT1_2, e = R * 0.3 * M_SQRT1_2;
      segment(o, {d - e, d + e}, {d + e, d - e});
      segment(o, {-d - e, -d + e}, {-d + e, -d - e});
      segment(o, {-d - e, d - e}, {-d + e, d + e});
      segment(o, {d - e, -d - e}, {d + e, -d + e});
      break;
    }
    case 14:
      polygon(o, square);
      polygon(o, inner_square);
      break;  // fancy square
    case 15:
      polygon(o, diamond);
      polygon(o, inner_diamond);
      break;  // fancy diamond
    case 16: circle(f, R); break;
    case 17: polygon(f, square); break;
    case 18: polygon(f, triangle); break;
    case 19: polygon(f, diamond); break;
    case 20: polygon(f, inverted); break;
    case 21:
      polygon(o, square);
      polygon(f, inner_square);
      break;  // filled fancy square
    case 22:
      polygon(o, diamond);
      polygon(f, inner_diamond);
      break;  // filled fancy diamond
    case 23:
      circle(o, R);
      lower_half_disc(f, R);
      break;  // half-filled shapes
    case 24:
      polygon(o, square);
      polygon(f, lower_half(square));
      break;
    case 25:
      polygon(o, triangle);
      polygon(f, lower_half(triangle));
      break;
    case 26:
      polygon(o, diamond);
      polygon(f, lower_half(diamond));
      break;
    case 27:
      polygon(o, inverted);
      polygon(f, lower_half(inverted));
      break;
    case 28:
      polygon(o, square);
      polygon(o, inner_square);
      polygon(f, lower_half(inner_square));
      break;
    case 29:
      polygon(o, diamond);
      polygon(o, inner_diamond);
      polygon(f, lower_half(inner_diamond));
      break;
    case 30: polygon(o, octagon); break;
    case 31: polygon(f, octagon); break;
    default: return false;
  }
  return true;
}

const MarkerShape *unit_marker(int type) {
  // Built on first use; a static's initialisation is thread-safe.
  static const std::vector<MarkerShape> shapes = [] {
    // Slot 0 stays empty so that a type is its own index.
    std::vector<MarkerShape> v(32);
    for (int t = 1; t < 32; t++) marker_shape(t, &v[t]);
    return v;
  }();
  return type >= 1 && type < 32 ? &shapes[type] : nullptr;
}

}  // namespace vx
