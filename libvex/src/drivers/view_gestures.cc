/*
 * Turns device points and gestures into new axis limits for a figure, delivered as a VX_EVENT_VIEW
 * event. As a page is drawn, note() stores each figure's plot area, axes and both maps; the
 * gesture methods compute limits from such a note and pass them to make_view, which refuses what
 * cannot be drawn. After erased() the notes stay and are overwritten in order, so an index carries
 * over to the redrawn page. The methods taking an index do not check it, so the figure must have
 * been noted before.
 */
#include "view_gestures.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

bool invert(const Affine &m, Affine *out) {
  const double det = m.det();
  if (!(std::isfinite(det) && det != 0)) return false;
  out->a = m.d / det;
  out->b = -m.b / det;
  out->c = -m.c / det;
  out->d = m.a / det;
  // The offsets use the inverted linear part just stored, so they come last, and `out` must not be
  // the same object as `m`.
  out->e = -(out->a * m.e + out->c * m.f);
  out->f = -(out->b * m.e + out->d * m.f);
  return true;
}

// A value at a fraction of the plot area along an axis.
double value_at(const vx_figure_axis &a, double fraction) {
  // With limits 0 to 10, a fraction of 0.25 gives 2.5, or 7.5 on a reversed axis. Fractions
  // outside 0 to 1 extrapolate.
  const double span = a.max - a.min;
  return a.reversed ? a.max - fraction * span : a.min + fraction * span;
}

// Limits that an axis can be drawn with: apart by more than rounding
// would blur, and on a logarithmic axis powers of ten that a double holds.
bool drawable(double lo, double hi, int log) {
  if (!(std::isfinite(lo) && std::isfinite(hi) && lo < hi)) return false;
  if (hi - lo <= 1e-12 * std::max(std::fabs(lo), std::fabs(hi))) return false;
  return !log || (lo >= -307.0 && hi <= 307.0);
}

bool make_view(int figure, const FigureNote &f, double x0, double x1, double y0, double y1,
               vx_event *out) {
  // Both axes are tested before the event is touched, so a refusal leaves `out` as it was.
  if (!drawable(x0, x1, f.x.log) || !drawable(y0, y1, f.y.log)) return false;
  *out = vx_event{};
  out->type = VX_EVENT_VIEW;
  out->figure = figure;
  out->x_min = x0;
  out->x_max = x1;
  out->y_min = y0;
  out->y_max = y1;
  return true;
}

}  // namespace

void axis_values_at(const FigureNote &f, Point device, double *x, double *y) {
  const Point user = f.from_device.apply(device);
  *x = value_at(f.x, (user.x - f.left) / (f.right - f.left));
  *y = value_at(f.y, (user.y - f.bottom) / (f.top - f.bottom));
}

void FigureViews::begin_page() {
  notes_.clear();
  full_x_.clear();
  full_y_.clear();
  described_ = 0;
  full_fixed_ = false;
}

bool FigureViews::note(const vx_figure &figure, const Affine &to_device) {
  FigureNote n;
  n.x = figure.x;
  n.y = figure.y;
  n.left = figure.left;
  n.bottom = figure.bottom;
  n.right = figure.right;
  n.top = figure.top;
  n.to_device = to_device;
  if (!invert(to_device, &n.from_device)) return false;
  // A figure refused above takes no index; the next one accepted gets it.
  const auto i = static_cast<std::size_t>(described_++);
  if (i < notes_.size())
    notes_[i] = n;
  else
    notes_.push_back(n);
  if (i >= full_x_.size()) {
    full_x_.push_back(n.x);
    // Until the full views are fixed a redraw replaces them; afterwards only figures with a new
    // index add theirs.
    full_y_.push_back(n.y);
  } else if (!full_fixed_) {
    full_x_[i] = n.x;
    full_y_[i] = n.y;
  }
  return true;
}

int FigureViews::at(Point device) const {
  // The last described is drawn on top.
  for (int i = described_ - 1; i >= 0; i--) {
    const FigureNote &f = notes_[i];
    const Point u = f.from_device.apply(device);
    if (u.x >= f.left && u.x <= f.right && u.y >= f.bottom && u.y <= f.top) return i;
  }
  return -1;
}

bool FigureViews::zoom(int figure, double factor, const Point *about, vx_event *out) const {
  const FigureNote &f = notes_[figure];
  double cx = (f.x.min + f.x.max) / 2, cy = (f.y.min + f.y.max) / 2;
  if (about != nullptr) axis_values_at(f, *about, &cx, &cy);
  // The value at the centre keeps its place: limits 0 to 10 zoomed by 0.5 about 2 become 1 to 6,
  // with 2 still a fifth of the way along.
  return make_view(figure, f, cx - (cx - f.x.min) * factor, cx + (f.x.max - cx) * factor,
                   cy - (cy - f.y.min) * factor, cy + (f.y.max - cy) * factor, out);
}

bool FigureViews::pan(int figure, double fx, double fy, vx_event *out) const {
  const FigureNote &f = notes_[figure];
  const double dx = (f.x.max - f.x.min) * fx * (f.x.reversed ? -1 : 1);
  const double dy = (f.y.max - f.y.min) * fy * (f.y.reversed ? -1 : 1);
  return make_view(figure, f, f.x.min + dx, f.x.max + dx, f.y.min + dy, f.y.max + dy, out);
}

bool FigureViews::drag(int figure, const FigureNote &start, Point from, Point to, vx_event *out) {
  double x0, y0, x1, y1;
  axis_values_at(start, from, &x0, &y0);
  axis_values_at(start, to, &x1, &y1);
  // Both points are read in `start`, so redraws during the drag do not add up. Dragging from value
  // 3 to 5 shifts limits 0 to 10 to -2 to 8.
  const double dx = x0 - x1, dy = y0 - y1;
  return make_view(figure, start, start.x.min + dx, start.x.max + dx, start.y.min + dy,
                   start.y.max + dy, out);
}

bool FigureViews::box(int figure, Point a, Point b, vx_event *out) const {
  const FigureNote &f = notes_[figure];
  double xa, ya, xb, yb;
  axis_values_at(f, a, &xa, &ya);
  axis_values_at(f, b, &xb, &yb);
  // Sorting lets the corners come in either order and on reversed axes; a box without width or
  // height is refused.
  return make_view(figure, f, std::min(xa, xb), std::max(xa, xb), std::min(ya, yb),
                   std::max(ya, yb), out);
}

bool FigureViews::full(int figure, vx_event *out) const {
  const vx_figure_axis &x = full_x_[figure], &y = full_y_[figure];
  if (!make_view(figure, notes_[figure], x.min, x.max, y.min, y.max, out)) return false;
  // Set last, because make_view clears the whole event.
  out->full = 1;
  return true;
}

}  // namespace vx
