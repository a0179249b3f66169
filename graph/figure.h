// figure.h: one graph as a model: its settings, the datasets collected for
// it, and the drawing of the whole graph for a view. A figure can be drawn
// any number of times, for any view.
//
// A graph whose four limits are all given is drawn as its input is read,
// in constant memory: it begins (frame and axes, laid out as for a
// collected graph), its points go to the plotter straight from the reader,
// and it ends. A collected graph does the same in draw().
#ifndef GRAPH_FIGURE_H
#define GRAPH_FIGURE_H

#include <string>
#include <vector>

#include "figure_decor.h"
#include "layout.h"
#include "point_store.h"
#include "reader.h"
#include "settings.h"

struct Multigrapher;

class Figure {
 public:
  // Fixes the scales of the graph (limits, spacings, logarithmic axes,
  // transposition) from the settings in force at its first file. Ends the
  // program when a given limit of a logarithmic axis is not positive.
  explicit Figure(const GraphSettings &settings);

  // The settings it is drawn with. Options given between the graph's
  // files change everything but its scales, and count from the next draw.
  const GraphSettings &settings() const { return settings_; }
  void follow(const GraphSettings &settings);

  // All four limits are given.
  bool limits_given() const;
  // The graph is drawn as it is read: its limits are given, and so is the
  // range of its colouring by value, if any.
  bool drawn_as_read() const;
  // What the reader of each file of the graph is told.
  ReaderAxes reader_axes() const;

  PointStore points;
  // The datasets read (drawn as read: listed, without points).
  std::vector<Dataset> datasets;
  // Drawn as read: the names the first file is known to hold when the
  // graph begins, for the room of its legend.
  std::vector<std::string> expected_names;

  // The given limits, and the others taken from the points collected;
  // the zoomed view when there is one.
  View autoscaled_view() const;

  // A view of the user's own (a window zoomed or panned), in axis units:
  // it is drawn with its limits as given limits are drawn, ticked afresh
  // (neither moved out to ticks nor with a given spacing). Null goes back
  // to the autoscaled view.
  void zoom(const View *view);

  // Draws the whole graph for the view.
  void draw(Multigrapher *plotter, const View &view) const;

  // The parts of draw(), for drawing as the input is read: begin draws the
  // frame (with the layout that the points are then drawn in), end draws
  // the frame again on top when asked to and closes the graph.
  void begin(Multigrapher *plotter, const View &view) const;
  void draw_points(Multigrapher *plotter) const;
  void end(Multigrapher *plotter) const;

 private:
  DecorInput decor_input() const;

  GraphSettings settings_;
  // The legend and colour bar of the view being drawn.
  mutable Decor decor_;
  // The scales' limits in axis units (base-10 logarithms on a log axis).
  Limits x_, y_;
  // The zoomed view, and the axes' settings as they were before it.
  bool zoomed_ = false;
  View zoom_;
  AxisSettings unzoomed_x_, unzoomed_y_;
};

#endif
