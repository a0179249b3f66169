// The gestures of a window read against the figures of its page: which
// figure a point is over, and the limits that a zoom, a pan, a drag or a
// box asks for, as a VX_EVENT_VIEW. Points are in device units (origin at
// the lower left, y up); limits are in axis units (vex.h).
#ifndef VEX_DRIVERS_VIEW_GESTURES_H
#define VEX_DRIVERS_VIEW_GESTURES_H

#include <vector>

#include "../geometry.h"
#include "vex.h"

namespace vx {

// One figure as described: its plot area and axes, and the maps between
// its user coordinates and the device.
struct FigureNote {
  vx_figure_axis x{}, y{};
  double left = 0, bottom = 0, right = 1, top = 1;  // the plot area, user coordinates
  Affine to_device, from_device;
};

class FigureViews {
 public:
  // A new page: no figures, no full views.
  void begin_page();
  // The page is drawn again: its figures are described afresh, in order.
  void erased() { described_ = 0; }
  // The next figure described. False for one whose map cannot be undone.
  bool note(const vx_figure &figure, const Affine &to_device);
  // From now the full views stay as they are (the program reads events).
  void fix_full_views() { full_fixed_ = true; }

  int count() const { return described_; }
  const FigureNote &figure(int i) const { return notes_[i]; }
  // The figure whose plot area holds the point; -1 for none.
  int at(Point device) const;

  // The views a gesture asks for: false when the limits could not be
  // drawn (the event is then not made). `factor` below 1 zooms in.
  bool zoom(int figure, double factor, const Point *about, vx_event *out) const;
  // By fractions of the limits; right and up are positive.
  bool pan(int figure, double fx, double fy, vx_event *out) const;
  // The data under `from` in the figure as it was (`start`) brought under `to`.
  static bool drag(int figure, const FigureNote &start, Point from, Point to, vx_event *out);
  bool box(int figure, Point a, Point b, vx_event *out) const;
  bool full(int figure, vx_event *out) const;

 private:
  std::vector<FigureNote> notes_;
  std::vector<vx_figure_axis> full_x_, full_y_;
  int described_ = 0;
  bool full_fixed_ = false;
};

// The axis values at a device point of a figure: horizontal, vertical.
void axis_values_at(const FigureNote &f, Point device, double *x, double *y);

}  // namespace vx

#endif
