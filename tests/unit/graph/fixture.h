// Builds a Multigrapher on the recording plotter, laid out for graph's
// settings records (default: graph's defaults) and a view (default: 0 to
// 10 on both axes), which each test changes as it needs.
#ifndef GRAPHPLOT_FIXTURE_H
#define GRAPHPLOT_FIXTURE_H

#include <cstring>

#include "fake_vex.h"
#include "plotter.h"
#include "point.h"
#include "settings.h"

inline View view_of(double x_min, double x_max, double y_min, double y_max) {
  View v;
  v.x_min = x_min;
  v.x_max = x_max;
  v.y_min = y_min;
  v.y_max = y_max;
  return v;
}

// Widths as the recording plotter measures them: characters times size
// times its character width.
struct FakeMeasure : TextMeasure {
  double width(const char *, double size, const char *text) const override {
    return std::strlen(text) * size * fake.font_size_scale * fake.char_width;
  }
};

inline Layout layout_of(const GraphSettings &s, const View &v = view_of(0, 10, 0, 10),
                        bool wide_lines = false) {
  Device device;
  device.wide_lines = wide_lines;
  return lay_out(s, v, device, FakeMeasure());
}

inline Multigrapher *make_graph(const GraphSettings &s, const View &v = view_of(0, 10, 0, 10),
                                const char *bg_color = nullptr) {
  PageSettings page;
  page.bg_color = bg_color;
  Multigrapher *mg = new_multigrapher("meta", page);
  use_layout(mg, lay_out(s, v, device_of(mg, s), PlotterMeasure(mg->plotter)));
  fake.calls.clear();  // only what the test itself draws
  return mg;
}

inline Point make_point(double x, double y, bool pendown = true, int linemode = 1, int symbol = 0) {
  Point p{};
  p.x = x;
  p.y = y;
  p.pendown = pendown;
  p.linemode = linemode;
  p.symbol = symbol;
  p.symbol_size = 0.03;
  p.symbol_font_name = "ZapfDingbats";
  p.line_width = -0.001;
  p.fill_fraction = -1;
  return p;
}

// Device coordinates of the default plot area (0.2 to 0.8 of 4096).
constexpr double LEFT_EDGE = 819.2, RIGHT_EDGE = 3276.8;
// Equals 0.6 * 4096 and does not follow a test's own plot_width or plot_height.
constexpr double PLOT_SIDE = 2457.6;

#endif
