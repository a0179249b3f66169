// colormap.cc: the table of colour maps and their evaluation.
#include "colormap.h"

#include <cmath>

#include "colormap_tables.h"

namespace {

// Finds colour maps by name and turns values into colours. color_fraction places a value in a
// range, unclamped, and colormap_color clamps such a fraction and interpolates the map's table
// there, so NaN ends as the low colour. The first entry is the default.
const Colormap colormaps[] = {
    {"viridis", viridis_table, 256}, {"cividis", cividis_table, 256}, {"magma", magma_table, 256},
    {"inferno", inferno_table, 256}, {"plasma", plasma_table, 256},   {"gray", gray_table, 2},
    {"rdbu", rdbu_table, 11},
};

}  // namespace

const Colormap *find_colormap(std::string_view name) {
  for (const Colormap &map : colormaps)
    if (name == map.name) return &map;
  return nullptr;
}

const Colormap &default_colormap() { return colormaps[0]; }

std::string colormap_names() {
  std::string names;
  for (const Colormap &map : colormaps) {
    if (!names.empty()) names += ", ";
    names += map.name;
  }
  return names;
}

Rgb colormap_color(const Colormap &map, double t) {
  if (!(t > 0)) t = 0;  // also NaN
  if (t > 1) t = 1;
  double pos = t * (map.size - 1);
  int i = static_cast<int>(pos);
  // At t = 1 pos is the last index, which has no entry after it; stepping back makes f 1, the last
  // colour. A map needs two entries or more.
  if (i >= map.size - 1) i = map.size - 2;
  double f = pos - i;
  const float *a = map.table[i], *b = map.table[i + 1];
  return {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])};
}

double color_fraction(const ColorRange &range, double v) {
  double lo = range.min, hi = range.max;
  if (range.log) {
    if (!(v > 0) || !(lo > 0) || !(hi > 0)) return NAN;
    // For a range of 1 to 100, v = 10 gives (1 - 0) / (2 - 0) = 0.5.
    v = std::log10(v), lo = std::log10(lo), hi = std::log10(hi);
  }
  if (std::isnan(v)) return NAN;
  if (hi == lo) return 0.5;  // a range of one value: the map's middle
  return (v - lo) / (hi - lo);
}
