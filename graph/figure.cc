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
  axis->time = now.time;
  axis->zone = now.zone;
}

}  // namespace

Figure::Figure(const GraphSettings &settings) : settings_(settings) {
  x_ = axis_limits(settings.x);
  y_ = axis_limits(settings.y);
  // An axis scaled from the data always ends on a tick.
  if (!x_.spec_min && !x_.spec_max) settings_.x.round_to_next_tick = true;
  if (!y_.spec_min && !y_.spec_max) settings_.y.round_to_next_tick = true;
  if (settings.color.source != nullptr) points.keep_values();
}

void Figure::follow(const GraphSettings &now) {
  settings_.frame = now.frame;
  follow_axis(&settings_.x, now.x);
  follow_axis(&settings_.y, now.y);
  settings_.clip_mode = now.clip_mode;
  settings_.place = now.place;
  settings_.legend = now.legend;
  // What is coloured by stays; how it is shown may change.
  const char *source = settings_.color.source;
  settings_.color = now.color;
  settings_.color.source = source;
}

bool Figure::limits_given() const {
  return x_.spec_min && x_.spec_max && y_.spec_min && y_.spec_max;
}

bool Figure::drawn_as_read() const {
  return limits_given() && (settings_.color.source == nullptr || settings_.color.range_given);
}

ReaderAxes Figure::reader_axes() const {
  ReaderAxes axes;
  axes.transpose_axes = settings_.transpose_axes;
  axes.log_x = settings_.x.log;
  axes.log_y = settings_.y.log;
  return axes;
}

View Figure::autoscaled_view() const {
  if (zoomed_) return zoom_;
  BoundsRequest request;
  request.x = x_;
  request.y = y_;
  request.transpose_axes = settings_.transpose_axes;
  request.clip_mode = settings_.clip_mode;
  return data_bounds(points, request);
}

void Figure::zoom(const View *view) {
  if (zoomed_) {
    settings_.x = unzoomed_x_;
    settings_.y = unzoomed_y_;
    zoomed_ = false;
  }
  if (view == nullptr) return;
  unzoomed_x_ = settings_.x;
  unzoomed_y_ = settings_.y;
  for (AxisSettings *axis : {&settings_.x, &settings_.y}) {
    axis->round_to_next_tick = false;
    axis->limits.spec_spacing = false;
  }
  zoom_ = *view;
  zoomed_ = true;
}

DecorInput Figure::decor_input() const {
  DecorInput in;
  in.settings = &settings_;
  in.points = &points;
  in.datasets = &datasets;
  in.expected = &expected_names;
  in.drawn_as_read = drawn_as_read();
  return in;
}

void Figure::begin(Multigrapher *mg, const View &view) const {
  begin_graph(mg, settings_.place);
  use_layout(mg, lay_out_decorated(mg, decor_input(), view, &decor_));
  mg->color_scale = decor_.bar.drawn ? &decor_.bar.scale : nullptr;
  begin_figure(mg);
  draw_frame_of_graph(mg, view.blank_canvas);
  draw_color_bar(mg, decor_.bar);
  figure_part(mg, VX_PART_DATA);
}

void Figure::draw_points(Multigrapher *mg) const {
  // Described first: how the data are drawn may depend on how many there are.
  describe_points(mg, points, datasets);
  plot_point_array(mg, points);
}

void Figure::end(Multigrapher *mg) const {
  if (settings_.frame.on_top) {
    end_polyline_and_flush(mg);
    draw_frame_of_graph(mg, false);
  }
  if (decor_.drawn_as_read) lay_out_late_legend(mg, decor_input(), &decor_);
  draw_legend(mg);
  if (settings_.legend.report) report_layout(mg, decor_);
  mg->color_scale = nullptr;
  end_figure(mg);
  end_graph(mg);
}

void Figure::draw(Multigrapher *mg, const View &view) const {
  begin(mg, view);
  draw_points(mg);
  end(mg);
}
