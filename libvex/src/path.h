// A path in device coordinates, as the rendering core hands it to drivers.
// Arcs and ellipses arrive as cubic Béziers, or already flattened to lines
// for a device that draws no curves.
#ifndef VEX_PATH_H
#define VEX_PATH_H

#include <cstdint>
#include <vector>

namespace vx {

struct Point {
  double x, y;
};

enum class Seg : std::uint8_t {
  move,   // one point: starts a subpath
  line,   // one point
  cubic,  // three points: two controls, then the end
  close,  // no point: closes the current subpath
};

struct Path {
  std::vector<Seg> ops;
  std::vector<Point> pts;  // the points of all ops, in order

  void move_to(Point p) {
    ops.push_back(Seg::move);
    pts.push_back(p);
  }
  void line_to(Point p) {
    ops.push_back(Seg::line);
    pts.push_back(p);
  }
  void cubic_to(Point c1, Point c2, Point p) {
    ops.push_back(Seg::cubic);
    pts.push_back(c1);
    pts.push_back(c2);
    pts.push_back(p);
  }
  void close() { ops.push_back(Seg::close); }
  bool empty() const { return ops.empty(); }
  void clear() {
    ops.clear();
    pts.clear();
  }
};

}  // namespace vx

#endif
