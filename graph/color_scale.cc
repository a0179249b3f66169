// color_scale.cc: the steps of a colour scale.
#include "color_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int ColorScale::step_of(double v) const {
  const double t = color_fraction(range, v);
  const int n = static_cast<int>(steps.size());
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return n - 1;
  return std::min(n - 1, static_cast<int>(t * n));
}

ColorScale make_color_scale(const Colormap &map, const ColorRange &range, int steps) {
  ColorScale s;
  s.map = &map;
  s.range = range;
  steps = std::max(steps, 2);
  for (int i = 0; i < steps; i++) {
    const Rgb c = colormap_color(map, static_cast<double>(i) / (steps - 1));
    auto to16 = [](double f) {
      return static_cast<int>(std::lround(std::clamp(f, 0.0, 1.0) * 65535));
    };
    s.steps.push_back({to16(c.r), to16(c.g), to16(c.b)});
  }
  return s;
}

int color_steps_for_format(const char *format) {
  if (format == nullptr) return 256;
  // A gif holds 256 colours in all, the frame's and the legend's among
  // them; the pen plotters have 31 pens.
  if (std::strcmp(format, "gif") == 0) return 200;
  if (std::strcmp(format, "hpgl") == 0 || std::strcmp(format, "pcl") == 0) return 24;
  return 256;
}
