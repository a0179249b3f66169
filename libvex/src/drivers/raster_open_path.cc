/*
 * Holds a path that is still growing and shows it over a canvas without painting it there. Each
 * take appends what the path has gained; asking for the view copies the canvas's pixels to a
 * second canvas and paints the held path on that. The second canvas is kept between calls until
 * its size or antialiasing no longer matches.
 */
#include "raster_open_path.h"

#include <cmath>
#include <cstring>

namespace vx {

void open_path_take(OpenPath &o, const Path &path, const PaintStyle &style) {
  if (path.ops.size() < o.path.ops.size() || path.pts.size() < o.path.pts.size())
    open_path_end(o);  // not the path held: another one
  // Only the new tail is tested and copied, so the given path must begin with the one held: with 3
  // points held and 5 given, points 3 and 4 are read.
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
  if (!open_path_shown(o) || c.surface == nullptr) return c;
  canvas_settle(c);
  cairo_surface_flush(c.surface);
  const unsigned char *from = cairo_image_surface_get_data(c.surface);
  if (from == nullptr) return c;
  if (o.over.surface == nullptr || o.over.width != c.width || o.over.height != c.height ||
      o.over.antialias != c.antialias) {
    open_path_close(o);
    if (!canvas_open(o.over, c.width, c.height, c.antialias)) {
      open_path_close(o);
      return c;  // no memory for the copy: the path is seen when it is painted
    }
  }
  cairo_surface_flush(o.over.surface);
  std::memcpy(cairo_image_surface_get_data(o.over.surface), from,
              static_cast<std::size_t>(cairo_image_surface_get_stride(c.surface)) * c.height);
  // Cairo has to be told of pixels written directly, before it draws on them again.
  cairo_surface_mark_dirty(o.over.surface);
  canvas_paint(o.over, o.path, o.style);
  canvas_settle(o.over);
  return o.over;
}

void open_path_close(OpenPath &o) { canvas_close(o.over); }

}  // namespace vx
