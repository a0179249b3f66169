#include "simplify.h"

#include <algorithm>

#include "drivers/driver.h"

namespace vx {

SimplifyLimits simplify_limits(double tolerance, double grid, double width, int join,
                               double miter_limit) {
  SimplifyLimits l;
  l.tolerance = tolerance;
  l.grid = grid;
  // Dense runs of points (noise, a random walk: lines that go up and down
  // many times within a column of the device) are cut down to their
  // extremes in columns twice the tolerance wide. A run counts as dense
  // when it spans four times the line's width: the strokes between its
  // extremes then cover what its other points drew, and the joins of its
  // small steps (which stick out of a narrower band) are far apart. (A
  // hairline covers too little for that.) On a format whose coordinates
  // are coarser than the tolerance, the columns are those of its grid: the
  // points of a run then lie on one vertical.
  if (width > 0) {
    l.column = grid < tolerance ? 2 * tolerance : grid;
    l.dense = 4 * std::max(width, tolerance);
  }
  // A round join draws the line as a disc swept along it: within the
  // tolerance of the line, within the tolerance on the page.
  if (join == join_round || !(width > 0)) return l;
  l.corners = true;
  // Segments shorter than half the width lie within the stroke of their
  // neighbours, and so do the turns between them.
  l.corner_span = std::max(tolerance, width / 2);
  // A corner turning by t sticks out of the swept disc by a mitre of
  // (w/2)(1/cos(t/2) - 1), or falls short of it by a bevel of
  // (w/2)(1 - cos(t/2)); either stays within the tolerance up to the
  // smaller of the two turns.
  const double r = tolerance / (width / 2);
  // A kept corner turns by its own turn and by what the stretches on
  // either side of it turned through: a third of that each.
  l.max_turn = 2 * std::min(std::acos(1 / (1 + r)), std::acos(std::max(-1.0, 1 - r))) / 3;
  // Mitres are drawn up to the mitre limit; bevelled joins are treated as
  // mitres of the default limit (past it, both bevel).
  const double limit = join == join_miter ? miter_limit : 10.4334305246;
  l.mitre_cos = limit > 1 ? 1 / limit : 2;
  return l;
}

Path simplify_path(const Path &path, const SimplifyLimits &limits) {
  Path out;
  out.ops.reserve(path.ops.size());
  out.pts.reserve(path.pts.size());
  LineSimplifier line;
  bool in_line = false;  // points of line segments are going through `line`
  auto keep = [&out](Point q) { out.line_to(q); };
  auto settle = [&] {
    if (in_line) line.finish(keep);
    in_line = false;
  };
  std::size_t k = 0;
  for (Seg op : path.ops) {
    switch (op) {
      case Seg::move:
        settle();
        out.move_to(path.pts[k++]);
        break;
      case Seg::line:
        if (!in_line) {
          line.start(out.pts.empty() ? path.pts[k] : out.pts.back(), limits);
          in_line = true;
        }
        line.add(path.pts[k++], keep);
        break;
      case Seg::cubic:
        settle();
        out.cubic_to(path.pts[k], path.pts[k + 1], path.pts[k + 2]);
        k += 3;
        break;
      case Seg::close:
        settle();
        out.close();
        break;
    }
  }
  settle();
  return out;
}

}  // namespace vx
