// legend_layout.h: a graph's legend as laid out for one view: its box, and
// for each named dataset the sample of its drawing and the place of its
// name. The sizes follow from the font size that the device grants and the
// widths of the names it measures; the rest is plain geometry, kept in the
// graph's Layout so that the drawing and the tests read the same record.
#ifndef GRAPH_LEGEND_LAYOUT_H
#define GRAPH_LEGEND_LAYOUT_H

#include <string>
#include <vector>

#include "legend_place.h"
#include "settings.h"

// What an entry shows: a dataset's name and how the dataset is drawn.
struct LegendEntry {
  std::string text;
  DatasetAttributes attrs;
  bool colored = false;  // coloured by value: the sample is in the frame's colour
};

// One entry's place: the sample's line from x0 to x1 at height y, its
// marker at the middle, and the name's anchor (left, centred on y).
struct LegendRow {
  double sample_x0, sample_x1, y;
  double text_x;
  double marker_size;  // device units; the dataset's, but no higher than a row
};

struct LegendLayout {
  bool drawn = false;
  LegendSpot spot = LegendSpot::ne;
  bool automatic = false;                 // the spot was chosen from the drawing
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the box, device units
  const char *font_name = nullptr;        // borrowed; null: the plotter's default
  double font_size = 0;                   // as asked, device units
  double granted = 0;                     // as the device grants it
  std::vector<LegendEntry> entries;
  std::vector<LegendRow> rows;
};

// The measures of a legend in units of its granted font size F.
struct LegendMetrics {
  double F = 0;                     // granted font size, device units
  std::vector<double> text_widths;  // of the entries' names, device units
};

// The size of the box for these entries and measures.
void legend_box_size(const std::vector<LegendEntry> &entries, const LegendMetrics &m, double *w,
                     double *h);
// The gap between the frame and a legend inside it, device units.
double legend_inset(const LegendMetrics &m);
// Fills in the box with its top left corner at (x0, y1) and its rows.
void place_legend(LegendLayout *legend, const LegendMetrics &m, double x0, double y1,
                  double plot_size);

#endif
