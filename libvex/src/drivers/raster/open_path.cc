/*
 * Grows a private copy of the open path by appending only its new tail, and paints that copy over
 * a duplicate of the canvas when asked.
 */
#include "open_path.h"

#include <cmath>

namespace vx {

void open_path_take(OpenPath &o, const Path &path, const PaintStyle &style) {
  // Only lengths are compared, so a different path that is no shorter needs open_path_end first.
  if (path.ops.size() < o.path.ops.size() || path.pts.size() < o.path.pts.size())
    open_path_end(o);  // not the path held: another one
  // Runs before the inserts, because the held size marks where the new points begin. One
  // non-finite point hides the path until it ends.
  for (std::size_t i = o.path.pts.size(); i < path.pts.size(); ++i)
    o.showable = o.showable && std::isfinite(path.pts[i].x) && std::isfinite(path.pts[i].y);
  o.path.ops.insert(o.path.ops.end(),
                    path.ops.begin() + static_cast<std::ptrdiff_t>(o.path.ops.size()),
                    path.ops.end());
  o.path.pts.insert(o.path.pts.end(),
                    path.pts.begin() + static_cast<std::ptrdiff_t>(o.path.pts.size()),
                    path.pts.end());
  o.style = style;
  if (path.empty()) open_path_end(o);
}

void open_path_end(OpenPath &o) {
  o.path.clear();
  o.showable = true;
}

bool open_path_shown(const OpenPath &o) { return !o.path.empty() && o.showable; }

Canvas &open_path_over(OpenPath &o, Canvas &c) {
  if (!open_path_shown(o) || !c.is_open()) return c;
  // No memory for the copy: the path is seen when it is painted.
  if (!o.over.copy_of(c)) return c;
  o.over.paint(o.path, o.style);
  return o.over;
}

void open_path_close(OpenPath &o) { o.over.close(); }

}  // namespace vx
