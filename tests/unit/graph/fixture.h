// Builds a Multigrapher on the recording plotter with graph's default
// settings, which each test changes as it needs.
#ifndef GRAPHPLOT_FIXTURE_H
#define GRAPHPLOT_FIXTURE_H

#include "fake_vex.h"
#include "plotter.h"
#include "point.h"

// The strings are borrowed pointers, and a new field has no effect until make_graph passes it on.
struct GraphSettings {
  // A fraction of the 4096-unit page: -0.001 reaches the plotter as flinewidth -4.096.
  double frame_line_width = -0.001;
  const char *frame_color = "black";
  const char *title = nullptr;
  const char *title_font_name = nullptr;
  double title_font_size = 0.07;
  // A fraction of the plot side, so 0.02 is 49.152 units; a negative size turns the ticks outward.
  double tick_size = 0.02;
  int grid_style = 2;
  // On a log axis the limits are exponents: 0 to 3 spans 1 to 1000.
  double x_min = 0, x_max = 10, x_spacing = 0;
  double y_min = 0, y_max = 10, y_spacing = 0;
  int spec_x_spacing = 0, spec_y_spacing = 0;
  double plot_width = 0.6, plot_height = 0.6, up_shift = 0.2,
         right_shift = 0.2;
  const char *x_font_name = nullptr;
  double x_font_size = 0.0525;
  const char *x_label = nullptr;
  const char *y_font_name = nullptr;
  double y_font_size = 0.0525;
  const char *y_label = nullptr;
  int no_rotate_y_label = 0;
  // In log_axis, 1 selects x and 2 selects y.
  int log_axis = 0, round_to_next_tick = 0, switch_axis_end = 0,
      omit_ticks = 0;
  int clip_mode = 1;
  double blankout_fraction = 1.3;
  int transpose_axes = 0;
};

// The caller must free the result with delete_multigrapher. Only the call list is cleared, so
// fake.wide_lines set beforehand still holds.
inline Multigrapher *make_graph(const GraphSettings &s,
                                const char *bg_color = nullptr)
{
  Multigrapher *mg = new_multigrapher("meta", bg_color, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, 0);
  // Arguments go by position, and swapping two doubles would still compile.
  set_graph_parameters(
      mg, s.frame_line_width, s.frame_color, s.title, s.title_font_name,
      s.title_font_size, s.tick_size, s.grid_style, s.x_min, s.x_max,
      s.x_spacing, s.y_min, s.y_max, s.y_spacing, s.spec_x_spacing,
      s.spec_y_spacing, s.plot_width, s.plot_height, s.up_shift,
      s.right_shift, s.x_font_name, s.x_font_size, s.x_label, s.y_font_name,
      s.y_font_size, s.y_label, s.no_rotate_y_label, s.log_axis,
      s.round_to_next_tick, s.switch_axis_end, s.omit_ticks, s.clip_mode,
      s.blankout_fraction, s.transpose_axes);
  fake.calls.clear(); // only what the test itself draws
  return mg;
}

inline Point make_point(double x, double y, bool pendown = true,
                        int linemode = 1, int symbol = 0)
{
  // Zeroing leaves both error bar flags false.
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
