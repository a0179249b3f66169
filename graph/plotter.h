// plotter.h: graph's page plotter (the Multigrapher) and the routines that
// draw a graph's frame, ticks, labels and data points through libvex.
//
// Calling order, owned by the figure: new_multigrapher once per page; per
// graph begin_graph, use_layout, draw_frame_of_graph, the point plotting,
// end_graph; finally delete_multigrapher.
#ifndef GRAPH_PLOTTER_H
#define GRAPH_PLOTTER_H

#include "color_scale.h"
#include "layout.h"
#include "plotter_clip.h"
#include "point_store.h"
#include "settings.h"
#include "vex.h"

struct Point;

struct Multigrapher {
  Plotter *plotter = nullptr;           // owned
  const char *bg_color = nullptr;       // borrowed, or null
  const char *output_format = nullptr;  // borrowed
  // The graph in progress (begin_graph): graph units map to the page as
  // page = scale * v + shift * 4096.
  Placement place;
  Layout layout{};  // of the graph in progress
  // The whole page in the user coordinates of the page (before a graph's
  // placement), and the points in one of them at the page's real size.
  double page_x0 = 0.0, page_y0 = 0.0, page_x1 = PLOT_SIZE, page_y1 = PLOT_SIZE;
  double unit_pt = 0.0;
  // A pixel in points: of the bitmap formats at their resolution, of a
  // screen at 96 dots an inch for the others.
  double pixel_pt = 0.75;
  int new_polyline = 1;
  double last_x = 0.0, last_y = 0.0;
  // The plotter redraws figures described to it (an html page): each graph
  // is described as well as drawn (plotter_figure.cc).
  bool describes_figures = false;
  // The plotter is a window that lets the user zoom and pan (X): each
  // graph's frame and axes are described, for the gestures to be read
  // against, but not its points.
  bool describes_frames = false;
  bool figure_open = false;  // a graph's description has begun
  // Colouring by value: the scale (borrowed; null: none), the value of the
  // last point and the step whose colour is set (-1: another colour).
  const ColorScale *color_scale = nullptr;
  double last_value = 0.0;
  int color_step = -1;
  // The page is being drawn again (graph --stream): its drawing shows
  // nothing until it is whole, when the one drawing it flushes.
  bool hold_flushes = false;
};

// ---- set-up (plotter_setup.cc) ----

// Null when the device cannot be opened; ends the program, with a message,
// when the page settings ask for a bitmap that cannot be made.
Multigrapher *new_multigrapher(const char *output_format, const PageSettings &page);
int delete_multigrapher(Multigrapher *multigrapher);
void begin_graph(Multigrapher *multigrapher, const Placement &place);
void end_graph(Multigrapher *multigrapher);
// What the layout needs to know of the plotter for these settings.
Device device_of(Multigrapher *multigrapher, const GraphSettings &settings);

// Text measured as the plotter will draw it, without drawing or writing.
class PlotterMeasure : public TextMeasure {
 public:
  explicit PlotterMeasure(Plotter *plotter) : plotter_(plotter) {}
  double width(const char *font_name, double size, const char *text) const override;

 private:
  Plotter *plotter_;
};
// Makes a layout the one the graph's frame and points are drawn in.
void use_layout(Multigrapher *multigrapher, Layout layout);

// ---- frame, ticks, labels and grid (plotter_frame.cc) ----

// Draws the frame of the layout in use, blanking the plot's surroundings
// first when asked to. Too few labelled ticks are said once a run, unless
// the frame is not a graph's own (a colour bar's).
void draw_frame_of_graph(Multigrapher *multigrapher, bool draw_canvas,
                         bool warn_of_few_labels = true);

// ---- describing the graph to a plotter that redraws it (plotter_figure.cc) ----

// What is drawn next is this part of the figure (VX_PART_* of vex.h).
void figure_part(Multigrapher *multigrapher, int part);
// The figure of the layout in use begins, and ends.
void begin_figure(Multigrapher *multigrapher);
void end_figure(Multigrapher *multigrapher);
// The points, as series of the figure, each named after its dataset
// (datasets begin at their first points), so that the legend's entries
// name their series.
struct Dataset;
void describe_points(Multigrapher *multigrapher, const PointStore &points,
                     const std::vector<Dataset> &datasets);
// What is drawn next is the legend's entry of a dataset so named, or (null)
// the rest of the legend.
void legend_part(Multigrapher *multigrapher, const char *name);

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

void plot_point_array(Multigrapher *multigrapher, const PointStore &points);
// Sets the colour of a value, under colouring by value.
void set_value_color(Multigrapher *multigrapher, double value);
void plot_point(Multigrapher *multigrapher, const Point *point);
void end_polyline_and_flush(Multigrapher *multigrapher);
void set_line_style(Multigrapher *multigrapher, int style, int use_color);
// The line style, width and fill that a polyline begun at the point has.
void set_point_attributes(Multigrapher *multigrapher, const Point &point);
// The paper style's line styles (plotter_palette.cc): a colour of the
// palette (black when not in colour), and the dash pattern paired with it
// for a line of the given width, set after the width.
void set_palette_color(Multigrapher *multigrapher, int style, int use_color);
void set_palette_dashes(Multigrapher *multigrapher, int style, double width);
// The fill level of a dataset's fill fraction (0: not filled).
int fill_level(double fill_fraction);
void plot_errorbar(Multigrapher *multigrapher, const Point *p);
int clip_line(Multigrapher *multigrapher, double *x0_p, double *y0_p, double *x1_p, double *y1_p);
int compute_outcode(Multigrapher *multigrapher, double x, double y, int tolerant);

#endif
