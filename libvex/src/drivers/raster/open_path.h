// The path still being drawn, as a live view shows it: over a copy of the
// canvas, never painted into the canvas itself, so that once the path ends
// and is painted the canvas is the one drawing without a live view makes.
// The view keeps its own copy of the path, taken as it grows, so that it
// can show it from a thread of its own while the drawing waits for input.
#ifndef VEX_RASTER_OPEN_PATH_H
#define VEX_RASTER_OPEN_PATH_H

#include "../../path.h"
#include "../driver.h"
#include "canvas.h"

namespace vx {

struct OpenPath {
  Path path;
  PaintStyle style;
  bool showable = true;  // every point is finite
  Canvas over;           // the canvas with the path over it
};

// Takes what is new of `path`, the open path so far; an empty path ends it.
void open_path_take(OpenPath &o, const Path &path, const PaintStyle &style);
void open_path_end(OpenPath &o);
// Whether there is an open path to show.
bool open_path_shown(const OpenPath &o);
// The canvas to show: `c` itself, or a copy of it with the open path over it.
Canvas &open_path_over(OpenPath &o, Canvas &c);
// Frees the copy (at the end of the page).
void open_path_close(OpenPath &o);

}  // namespace vx

#endif
