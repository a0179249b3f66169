// color_scale.h: a colour map applied to a range of values in a fixed
// number of steps, as graph colours points by value. The steps are the
// map's own table when the device can show that many colours; a device
// with a small palette gets fewer, so that every step keeps its colour (a
// gif's palette, a pen plotter's pens).
#ifndef GRAPH_COLOR_SCALE_H
#define GRAPH_COLOR_SCALE_H

#include <vector>

#include "colormap.h"

struct ColorScale {
  const Colormap *map = nullptr;
  ColorRange range;
  struct Rgb16 {
    int r, g, b;  // 0 to 65535, as libvex takes them
  };
  std::vector<Rgb16> steps;  // from the map's low end to its high end

  // The step of a value; one outside the range takes the nearer end, and
  // one that cannot be placed (not positive on a log range) the low end.
  int step_of(double v) const;
};

ColorScale make_color_scale(const Colormap &map, const ColorRange &range, int steps);

// The number of steps for an output format: its palette's room, or the
// map's table.
int color_steps_for_format(const char *output_format);

#endif
