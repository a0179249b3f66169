// figure_decor.h: what a figure draws beside its data: the legend of its
// named datasets and the colour bar of its colouring by value. Both are
// planned when the figure begins, from the settings, the datasets and the
// measures of the device; both may take room right of the frame, which
// narrows the plot area.
#ifndef GRAPH_FIGURE_DECOR_H
#define GRAPH_FIGURE_DECOR_H

#include <string>
#include <vector>

#include "color_scale.h"
#include "layout.h"
#include "point_store.h"
#include "reader.h"
#include "settings.h"

struct Multigrapher;

// The colour bar: its scale, and its own layout (an axis on the right of
// a narrow frame, laid out by the axes' rules).
struct ColorBar {
  bool drawn = false;
  bool range_given = false;  // else the data's, moved out to ticks
  ColorScale scale;
  const char *label = nullptr;  // borrowed
  Layout layout{};
};

// What begin and end share.
struct Decor {
  ColorBar bar;
  bool legend_planned = false;  // a legend is drawn (its entries may still come)
  bool drawn_as_read = false;
  double right_room = 0;  // device units right of the frame that the bar takes
};

// What decor planning needs of a figure.
struct DecorInput {
  const GraphSettings *settings;
  const PointStore *points;
  const std::vector<Dataset> *datasets;      // collected, or listed so far
  const std::vector<std::string> *expected;  // names known before reading
  bool drawn_as_read;
  const char *value_label;  // the table's name of the column coloured by; null: none
};

// Lays out the graph for the view with its legend and colour bar, which
// may narrow its plot area, and plans the rest in *decor.
Layout lay_out_decorated(Multigrapher *mg, const DecorInput &in, const View &view, Decor *decor);
// The colour bar, after the frame.
void draw_color_bar(Multigrapher *mg, const ColorBar &bar);
// The legend of a graph drawn as it was read, once its datasets are known.
void lay_out_late_legend(Multigrapher *mg, const DecorInput &in, Decor *decor);
// The legend of the layout in use, over everything else.
void draw_legend(Multigrapher *mg);
// Says where the legend and the colour bar went (--report-layout).
void report_layout(const Multigrapher *mg, const Decor &decor);

#endif
