// figure.cc: a graph's model and its drawing for a view.
#include "figure.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "misc.h"
#include "plotter.h"
#include "progname.h"

namespace {

// Converts a given limit of a logarithmic axis to logarithmic units.
void log_limit(double *limit, bool given) {
  if (!given) return;
  if (!(*limit > 0.0)) {
    std::fprintf(stderr, "%s: error: the limit %g on a logarithmic axis is nonpositive\n", progname,
                 *limit);
    std::exit(EXIT_FAILURE);
  }
  *limit = std::log10(*limit);
}

// The limits of an axis in axis units. The settings keep them in data
// units, so that they keep their meaning for every later graph.
Limits axis_limits(const AxisSettings &axis) {
  Limits l = axis.limits;
  if (axis.log) {
    log_limit(&l.min, l.spec_min);
    log_limit(&l.max, l.spec_max);
  }
  return l;
}

// What options may change between the files of a graph: everything but
// the scale.
void follow_axis(AxisSettings *axis, const AxisSettings &now) {
  axis->label = now.label;
  axis->far_end = now.far_end;
  axis->omit_ticks = now.omit_ticks;
}

}  // namespace

Figure::Figure(const GraphSettings &settings) : settings_(settings) {
  x_ = axis_limits(settings.x);
  y_ = axis_limits(settings.y);
  // An axis scaled from the data always ends on a tick.
  if (!x_.spec_min && !x_.spec_max) settings_.x.round_to_next_tick = true;
  if (!y_.spec_min && !y_.spec_max) settings_.y.round_to_next_tick = true;
}

void Figure::follow(const GraphSettings &now) {
  settings_.frame = now.frame;
  follow_axis(&settings_.x, now.x);
  follow_axis(&settings_.y, now.y);
  settings_.clip_mode = now.clip_mode;
  settings_.place = now.place;
}

bool Figure::limits_given() const {
  return x_.spec_min && x_.spec_max && y_.spec_min && y_.spec_max;
}

ReaderAxes Figure::reader_axes() const {
  ReaderAxes axes;
  axes.transpose_axes = settings_.transpose_axes;
  axes.log_x = settings_.x.log;
  axes.log_y = settings_.y.log;
  return axes;
}

View Figure::autoscaled_view() const {
  BoundsRequest request;
  request.x = x_;
  request.y = y_;
  request.transpose_axes = settings_.transpose_axes;
  request.clip_mode = settings_.clip_mode;
  return data_bounds(points, request);
}

void Figure::begin(Multigrapher *mg, const View &view) const {
  begin_graph(mg, settings_.place);
  use_layout(mg, lay_out(settings_, view, device_of(mg, settings_)));
  draw_frame_of_graph(mg, view.blank_canvas);
}

void Figure::draw_points(Multigrapher *mg) const { plot_point_array(mg, points); }

void Figure::end(Multigrapher *mg) const {
  if (settings_.frame.on_top) {
    end_polyline_and_flush(mg);
    draw_frame_of_graph(mg, false);
  }
  end_graph(mg);
}

void Figure::draw(Multigrapher *mg, const View &view) const {
  begin(mg, view);
  draw_points(mg);
  end(mg);
}
