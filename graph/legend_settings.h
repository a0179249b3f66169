// legend_settings.h: the settings of a graph's legend and of its colouring
// by value, as the command line gives them.
#ifndef GRAPH_LEGEND_SETTINGS_H
#define GRAPH_LEGEND_SETTINGS_H

#include "colormap.h"
#include "legend_place.h"

// --legend: not asked for (drawn when the datasets have names), off, at
// the least covered place, or at a named spot.
enum class LegendRequest { unset, none, automatic, spot };

struct LegendSettings {
  LegendRequest request = LegendRequest::unset;
  LegendSpot spot = LegendSpot::ne;  // with LegendRequest::spot
  bool report = false;               // say where it went (--report-layout)
};

// --color-by and the options that go with it.
struct ColorBySettings {
  const char *source = nullptr;   // "z", or a table's column; null: no colouring
  const Colormap *map = nullptr;  // null: the default map
  ColorRange range;               // range.log: --color-log
  bool range_given = false;
  const char *label = nullptr;  // --color-label; null: the column's name
};

#endif
