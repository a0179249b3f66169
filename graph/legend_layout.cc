// legend_layout.cc: the geometry of a legend's box and rows.
#include "legend_layout.h"

#include <algorithm>

namespace {

// In units of the font size: the padding inside the box, the height of a
// row, the length of a line sample, and the gap between sample and name.
constexpr double PAD_X = 0.5, PAD_Y = 0.35, ROW = 1.4, SAMPLE = 2.4, GAP = 0.6;
// A marker alone needs less room than a line.
constexpr double MARKER_SAMPLE = 1.2;

bool any_line(const std::vector<LegendEntry> &entries) {
  for (const LegendEntry &e : entries)
    if (e.attrs.linemode > 0) return true;
  return false;
}

double sample_length(const std::vector<LegendEntry> &entries) {
  return any_line(entries) ? SAMPLE : MARKER_SAMPLE;
}

}  // namespace

void legend_box_size(const std::vector<LegendEntry> &entries, const LegendMetrics &m, double *w,
                     double *h) {
  double widest = 0;
  for (double t : m.text_widths) widest = std::max(widest, t);
  *w = m.F * (2 * PAD_X + sample_length(entries) + GAP) + widest;
  *h = m.F * (2 * PAD_Y + ROW * static_cast<double>(entries.size()));
}

double legend_inset(const LegendMetrics &m) { return 0.5 * m.F; }

void place_legend(LegendLayout *l, const LegendMetrics &m, double x0, double y1, double plot_size) {
  double w, h;
  legend_box_size(l->entries, m, &w, &h);
  l->x0 = x0;
  l->x1 = x0 + w;
  l->y1 = y1;
  l->y0 = y1 - h;
  l->granted = m.F;
  l->rows.clear();
  const double sample = sample_length(l->entries) * m.F;
  for (std::size_t i = 0; i < l->entries.size(); i++) {
    LegendRow r;
    r.sample_x0 = x0 + PAD_X * m.F;
    r.sample_x1 = r.sample_x0 + sample;
    r.y = y1 - m.F * (PAD_Y + ROW * (static_cast<double>(i) + 0.5));
    r.text_x = r.sample_x1 + GAP * m.F;
    r.marker_size = std::min(l->entries[i].attrs.symbol_size * plot_size, 1.1 * m.F);
    l->rows.push_back(r);
  }
}
