// colormap.h: colour maps, which turn a value into a colour for graph's
// colouring by value, and the range that maps values onto them.
#ifndef GRAPH_COLORMAP_H
#define GRAPH_COLORMAP_H

#include <string>
#include <string_view>

struct Rgb {
  double r, g, b;  // 0 to 1
};

// A map is a table of colours at even steps from its low end (0) to its
// high end (1); colours between two entries are interpolated linearly.
struct Colormap {
  const char *name;
  const float (*table)[3];
  int size;
};

// The map of that name (viridis, cividis, magma, inferno, plasma, gray,
// rdbu), or null. The first, viridis, is the default.
const Colormap *find_colormap(std::string_view name);
const Colormap &default_colormap();
// The names, as "viridis, cividis, ..." for messages and help.
std::string colormap_names();

// The colour at fraction t of the map; t is clamped to [0, 1], and a t
// that is not a number gives the low end.
Rgb colormap_color(const Colormap &map, double t);

// The values that map onto a colour map's ends, linearly or logarithmically.
struct ColorRange {
  double min = 0, max = 1;
  bool log = false;
};

// Where v falls in the range, 0 at min and 1 at max (not clamped); NaN
// when v cannot be placed (not a number, or not positive on a log range).
double color_fraction(const ColorRange &range, double v);

#endif
