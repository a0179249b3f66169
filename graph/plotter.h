// plotter.h: graph's page plotter (the Multigrapher) and the routines that
// draw a graph's frame, ticks, labels and data points through libvex.
//
// Calling order, owned by the figure: new_multigrapher once per page; per
// graph begin_graph, use_layout, draw_frame_of_graph, the point plotting,
// end_graph; finally delete_multigrapher.
#ifndef GRAPH_PLOTTER_H
#define GRAPH_PLOTTER_H

#include "layout.h"
#include "plotter_clip.h"
#include "point_store.h"
#include "settings.h"
#include "vex.h"

struct Point;

struct Multigrapher {
  Plotter *plotter = nullptr;      // owned
  const char *bg_color = nullptr;  // borrowed, or null
  // The graph in progress (begin_graph): graph units map to the page as
  // page = scale * v + shift * 4096.
  Placement place;
  Layout layout{};  // of the graph in progress
  int new_polyline = 1;
  double last_x = 0.0, last_y = 0.0;
  // The page is being drawn again (graph --stream): its drawing shows
  // nothing until it is whole, when the one drawing it flushes.
  bool hold_flushes = false;
};

// ---- set-up (plotter_setup.cc) ----

Multigrapher *new_multigrapher(const char *output_format, const PageSettings &page);
int delete_multigrapher(Multigrapher *multigrapher);
void begin_graph(Multigrapher *multigrapher, const Placement &place);
void end_graph(Multigrapher *multigrapher);
// What the layout needs to know of the plotter for these settings.
Device device_of(Multigrapher *multigrapher, const GraphSettings &settings);
// Makes a layout the one the graph's frame and points are drawn in.
void use_layout(Multigrapher *multigrapher, Layout layout);

// ---- frame, ticks, labels and grid (plotter_frame.cc) ----

// Draws the frame of the layout in use, blanking the plot's surroundings
// first when asked to.
void draw_frame_of_graph(Multigrapher *multigrapher, bool draw_canvas);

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
void plot_point(Multigrapher *multigrapher, const Point *point);
void end_polyline_and_flush(Multigrapher *multigrapher);
void set_line_style(Multigrapher *multigrapher, int style, int use_color);
void plot_errorbar(Multigrapher *multigrapher, const Point *p);
int clip_line(Multigrapher *multigrapher, double *x0_p, double *y0_p, double *x1_p, double *y1_p);
int compute_outcode(Multigrapher *multigrapher, double x, double y, int tolerant);

#endif
