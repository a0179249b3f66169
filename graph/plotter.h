// plotter.h: graph's drawing state (the Multigrapher), the layout of its two
// axes, and the routines that draw frames, ticks, labels and data points
// through libvex.
//
// Calling order, owned by the driver: new_multigrapher once per page; per
// graph begin_graph, set_graph_parameters, draw_frame_of_graph, the point
// plotting, end_graph; finally delete_multigrapher.
#ifndef GRAPH_PLOTTER_H
#define GRAPH_PLOTTER_H

#include "plotter_clip.h"
#include "point_store.h"
#include "vex.h"

struct Point;

// Everything graph draws is expressed in a 4096 x 4096 device space.
constexpr double PLOT_SIZE = 4096.0;

// Scale kinds of an axis.
enum { AXIS_LINEAR = 0, AXIS_LOG10 = 1 };

// Kinds of tick spacing m x 10^p, by mantissa m.
typedef int SpacingKind;
enum {
  SPACING_ONE = 0,
  SPACING_TWO = 1,
  SPACING_FIVE = 2,
  SPACING_TWO_AND_A_HALF = 3,
  SPACING_OTHER = -2
};

// Room for any text print_tick_label writes.
constexpr int TICK_LABEL_SIZE = 64;

// Maps user coordinates of one axis to device coordinates.
struct Transform {
  double data_min;      // lower limit (base-10 logarithm on a log axis)
  double data_max;      // upper limit, same units
  double data_range;    // data_max - data_min, > 0 once set up
  int reversed;         // drawn from data_max to data_min
  double frac_min;      // start of the plot area, fraction of the display
  double frac_max;      // frac_min + frac_range
  double frac_range;    // extent of the plot area, fraction of the display
  double device_min;    // 0
  double device_max;    // 4096
  double device_range;  // 4096
};

// Layout of one axis. Tick k lies at user coordinate k * tick_spacing.
// Indices are 64-bit: a large offset with a small range (time stamps,
// Julian dates) puts the ticks far beyond the int range.
struct Axis {
  const char *font_name;  // borrowed; null: the plotter's default
  double font_size;       // fraction of the plot size
  const char *label;      // borrowed; null: none
  int scale_kind;         // AXIS_LINEAR or AXIS_LOG10
  double tick_spacing;
  long long min_tick_index, max_tick_index;
  int has_subticks;
  double subtick_spacing;
  long long min_subtick_index, max_subtick_index;
  int has_log_subsubticks;    // marks at 2..9 times each power of ten
  int user_subsubticks;       // log axis with a user-given spacing
  double subsubtick_spacing;  // that spacing, in data units
  double other_axis_at;       // where along this axis the other one stands
  double other_axis_at_far;   // its alternative position
  int use_far_position;
  int omit_ticks;
  double max_label_width;   // widest y tick label drawn (device units)
  int labelled_tick_count;  // labelled ticks drawn
};

struct Multigrapher {
  Plotter *plotter;      // owned
  const char *bg_color;  // borrowed, or null
  Transform x_trans, y_trans;
  Axis x_axis, y_axis;
  int grid_style;            // 0 to 4
  double blankout_fraction;  // of the plot area
  int no_rotate_y_label;
  double tick_size;         // fraction of the plot size; sign = direction
  double subtick_size;      // 0.4 * tick_size
  double frame_line_width;  // fraction of 4096; negative: plotter default
  double half_line_width;   // device units, or 0
  const char *frame_color;  // borrowed
  char *title;              // owned copy, or null
  char *title_font_name;    // owned copy, or null
  double title_font_size;
  int clip_mode;  // 0, 1 or 2
  int new_polyline;
  double last_x, last_y;
  // The reposition of the graph in progress (begin_graph): graph units
  // map to the page as page = page_scale * v + page_shift * 4096.
  double page_scale, page_shift_x, page_shift_y;
};

// ---- set-up and axis scaling (plotter_axis.cc, plotter_setup.cc) ----

Multigrapher *new_multigrapher(const char *output_format, const char *bg_color,
                               const char *bitmap_size, const char *emulate_color,
                               const char *max_line_length, const char *meta_portable,
                               const char *page_size, const char *rotation_angle, int save_screen,
                               const char *simplify = nullptr);
int delete_multigrapher(Multigrapher *multigrapher);
void begin_graph(Multigrapher *multigrapher, double scale, double trans_x, double trans_y);
void end_graph(Multigrapher *multigrapher);

// log_axis, round_to_next_tick, switch_axis_end and omit_ticks are masks:
// bit value 1 = x axis, 2 = y axis (before transposition).
void set_graph_parameters(Multigrapher *multigrapher, double frame_line_width,
                          const char *frame_color, const char *title, const char *title_font_name,
                          double title_font_size, double tick_size, int grid_style, double x_min,
                          double x_max, double x_spacing, double y_min, double y_max,
                          double y_spacing, int spec_x_spacing, int spec_y_spacing,
                          double plot_width, double plot_height, double up_shift,
                          double right_shift, const char *x_font_name, double x_font_size,
                          const char *x_label, const char *y_font_name, double y_font_size,
                          const char *y_label, int no_rotate_y_label, int log_axis,
                          int round_to_next_tick, int switch_axis_end, int omit_ticks,
                          int clip_mode, double blankout_fraction, int transpose_axes);

void prepare_axis(Axis *axis, Transform *trans, double min, double max, double spacing,
                  const char *font_name, double font_size, const char *label,
                  double subsubtick_spacing, int user_subsubticks, int round_to_next_tick,
                  int log_axis, int reverse, int switch_axis_end, int omit_ticks);
void scale1(double min, double max, double *spacing, int *kind);
int spacing_type(double spacing);
void transpose_portmanteau(int *val);

// The three mappings of a Transform to device coordinates.
// Data mapping of a user coordinate (respects `reversed`).
double map_data(const Transform *trans, double v);
// Area mapping of a fraction of the plot area (0 = left/bottom, 1 = right/top).
double map_area(const Transform *trans, double f);
// Edge mapping of a user coordinate (ignores `reversed`): axis positions.
double map_edge(const Transform *trans, double v);
// The smaller side of the plot area, in device units.
double plot_size(const Multigrapher *multigrapher);

// ---- frame, ticks, labels and grid (plotter_frame.cc) ----

void draw_frame_of_graph(Multigrapher *multigrapher, int draw_canvas);
void plot_abscissa_log_subsubtick(Multigrapher *multigrapher, double xval);
void plot_ordinate_log_subsubtick(Multigrapher *multigrapher, double yval);

// ---- tick label text (plotter_ticklabel.cc) ----

// Writes the label of a tick at `value` (data units: 10^v on a log axis)
// into labelbuf, which holds at least TICK_LABEL_SIZE bytes.
void print_tick_label(char *labelbuf, const Axis *axis, const Transform *transform, double value);

// ---- points, line styles, clipping, error bars (plotter_points.cc) ----

// Points drawn one by one as plot_point draws them, except that each run
// of points that only continues the polyline inside the limits is held
// back and handed to libvex in one call. point_plotter_send draws what is
// held; it must come before anything else draws or writes, and before
// waiting for input while drawing as the input is read.
struct ContinuedLine {
  static constexpr int capacity = 1024;
  double xy[2 * capacity];  // device coordinates
  int n = 0;
};

struct PointPlotter {
  Multigrapher *mg;
  ClipBox box;   // the limits, tolerant
  bool bounded;  // pen positions are bounded (clip mode 0)
  ContinuedLine line;
};

void point_plotter_init(PointPlotter *plotter, Multigrapher *multigrapher);
void point_plotter_add(PointPlotter *plotter, const Point *point);
void point_plotter_send(PointPlotter *plotter);

void plot_point_array(Multigrapher *multigrapher, const Point *p, int length);
void plot_point_array(Multigrapher *multigrapher, const PointStore &points);
void plot_point(Multigrapher *multigrapher, const Point *point);
void end_polyline_and_flush(Multigrapher *multigrapher);
void set_line_style(Multigrapher *multigrapher, int style, int use_color);
void plot_errorbar(Multigrapher *multigrapher, const Point *p);
int clip_line(Multigrapher *multigrapher, double *x0_p, double *y0_p, double *x1_p, double *y1_p);
int compute_outcode(Multigrapher *multigrapher, double x, double y, int tolerant);

#endif
