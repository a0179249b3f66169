// plotter_figure.cc: describing a graph to a plotter that redraws figures
// (the html format): the frame and axes of the layout in use, which part
// of the drawing each piece is, and the points as series with the
// attributes they are drawn with. A window that lets the user zoom (X) is
// told the frame and axes only; other plotters are told nothing.
#include <algorithm>
#include <cmath>
#include <vector>

#include "plotter.h"
#include "point.h"
#include "reader.h"
#include "time_zone.h"

namespace {

vx_figure_axis axis_of(const Axis &axis, const Transform &t) {
  vx_figure_axis a{};
  a.min = t.data_min;
  a.max = t.data_max;
  a.log = axis.scale_kind == AXIS_LOG10;
  a.reversed = t.reversed;
  a.spacing = axis.time ? 0.0 : axis.tick_spacing;  // a time axis is ticked by the calendar
  a.subsubtick_spacing = axis.user_subsubticks ? axis.subsubtick_spacing : 0.0;
  a.omit_ticks = axis.omit_ticks;
  a.other_at_far = axis.use_far_position;
  return a;
}

bool describable_axis(const vx_figure_axis &a) {
  return std::isfinite(a.min) && std::isfinite(a.max) && std::isfinite(a.spacing) &&
         std::isfinite(a.subsubtick_spacing) && a.min < a.max && (!a.log || a.max < 308.0);
}

bool describable(const vx_figure &f) {
  return std::isfinite(f.left) && std::isfinite(f.right) && std::isfinite(f.bottom) &&
         std::isfinite(f.top) && f.left < f.right && f.bottom < f.top &&
         std::isfinite(f.font_size) && describable_axis(f.x) && describable_axis(f.y);
}

// The marker each point of a run shows: its symbol, a dot for a point
// with neither line nor symbol, or none.
int marker_of(const Point &p) {
  if (p.symbol > 0) return p.symbol;
  if (p.symbol == 0 && p.linemode == 0) return 1;
  return 0;
}

bool same_attributes(const Point &a, const Point &b) {
  return a.symbol == b.symbol && a.symbol_size == b.symbol_size &&
         a.symbol_font_name == b.symbol_font_name && a.linemode == b.linemode &&
         a.line_width == b.line_width && a.fill_fraction == b.fill_fraction &&
         a.use_color == b.use_color && a.have_x_errorbar == b.have_x_errorbar &&
         a.have_y_errorbar == b.have_y_errorbar;
}

// Series are handed over as the point plotter draws them: a polyline
// begun at a point takes that point's attributes, a continued one keeps
// those it has.
class SeriesWriter {
 public:
  SeriesWriter(Multigrapher *mg, const std::vector<Dataset> &datasets)
      : mg_(mg), P_(plot_size(mg->layout)), datasets_(datasets) {}

  // Consecutive points of one run, the first beginning the run or not.
  void add(const Point &attrs, bool starts_run, const PointStore::XY *xy, int n) {
    // A series is of one dataset.
    while (n > 0) {
      const int here = std::min(n, points_to_next_dataset());
      add_of_dataset(attrs, starts_run, xy, here);
      starts_run = false;
      xy += here;
      n -= here;
    }
  }

 private:
  // The points before the next dataset begins (all when none does).
  int points_to_next_dataset() {
    while (dataset_ + 1 < datasets_.size() && datasets_[dataset_ + 1].first_point <= at_) {
      flush();
      ++dataset_;
    }
    if (dataset_ + 1 < datasets_.size()) return datasets_[dataset_ + 1].first_point - at_;
    return 1 << 30;
  }
  void add_of_dataset(const Point &attrs, bool starts_run, const PointStore::XY *xy, int n) {
    at_ += n;
    if (starts_run || !same_attributes(attrs, attrs_)) flush();
    if (xy_.empty()) begin(attrs, starts_run ? attrs.pendown : true);
    for (int i = 0; i < n; i++) {
      xy_.push_back(xy[i].x);
      xy_.push_back(xy[i].y);
    }
  }

 public:
  // One point with error bars.
  void add_point(const Point &p, bool starts_run) {
    points_to_next_dataset();
    at_++;
    if (starts_run || !same_attributes(p, attrs_) || !p.pendown) flush();
    if (xy_.empty()) begin(p, p.pendown);
    xy_.push_back(p.x);
    xy_.push_back(p.y);
    bars_.insert(bars_.end(), {p.xmin, p.xmax, p.ymin, p.ymax});
  }

  void flush() {
    if (xy_.empty()) return;
    Plotter *pl = mg_->plotter;
    const Point &a = attrs_;
    vx_figure_series s{};
    s.n = static_cast<int>(xy_.size() / 2);
    s.xy = xy_.data();
    if (!bars_.empty()) {
      s.bars = bars_.data();
      s.bar_axes = (a.have_x_errorbar ? 1 : 0) | (a.have_y_errorbar ? 2 : 0);
    }
    s.bar_serif = 0.5 * a.symbol_size * P_;
    s.joined = a.linemode > 0;
    s.continues = continues_;
    s.marker = marker_of(a);
    s.marker_size = a.symbol_size * P_;
    if (dataset_ < datasets_.size() && !datasets_[dataset_].name.empty())
      s.label = datasets_[dataset_].name.c_str();
    // A marker drawn as a character is one of the symbol font's.
    bool font = s.marker >= 32;
    if (font) {
      vx_savestate_r(pl);
      vx_fontname_r(pl, a.symbol_font_name);
    }
    vx_figureseries_r(pl, &s);
    if (font) vx_restorestate_r(pl);
    xy_.clear();
    bars_.clear();
  }

 private:
  void begin(const Point &attrs, bool pendown) {
    attrs_ = attrs;
    continues_ = pendown && !fresh_;
    if (!continues_) set_point_attributes(mg_, attrs);
    fresh_ = false;
  }

  Multigrapher *mg_;
  double P_;
  const std::vector<Dataset> &datasets_;
  int at_ = 0;               // the points handed over
  std::size_t dataset_ = 0;  // of the series being gathered
  bool fresh_ = true;        // nothing handed over yet: the first point begins a polyline
  Point attrs_{};
  bool continues_ = false;
  std::vector<double> xy_, bars_;
};

}  // namespace

void figure_part(Multigrapher *mg, int part) {
  if (mg->describes_figures && mg->figure_open) vx_figurepart_r(mg->plotter, part);
}

void begin_figure(Multigrapher *mg) {
  if (!mg->describes_figures && !mg->describes_frames) return;
  const Layout &l = mg->layout;
  Plotter *pl = mg->plotter;
  vx_figure f{};
  f.left = map_area(&l.x_trans, 0.0);
  f.right = map_area(&l.x_trans, 1.0);
  f.bottom = map_area(&l.y_trans, 0.0);
  f.top = map_area(&l.y_trans, 1.0);
  f.x = axis_of(l.x_axis, l.x_trans);
  f.y = axis_of(l.y_axis, l.y_trans);
  f.grid_style = l.grid_style;
  f.tick_size = l.tick_size;
  f.subtick_size = l.subtick_size;
  f.line_width = l.frame_line_width * PLOT_SIZE;  // negative: the default
  f.color = l.frame_color;
  f.font_name = l.x_axis.font_name;
  // The tick labels' size, as the device grants it.
  vx_savestate_r(pl);
  vx_fontname_r(pl, l.x_axis.font_name);
  f.font_size = vx_ffontsize_r(pl, l.frame.P * l.x_axis.font_size);
  vx_restorestate_r(pl);
  f.clip_mode = l.clip_mode;
  // A window is not told of a graph that libvex would refuse (a
  // logarithmic axis beyond the doubles): it only cannot be zoomed.
  if (!mg->describes_figures && !describable(f)) return;
  vx_beginfigure_r(pl, &f);
  mg->figure_open = true;
  // A time axis is ticked in its zone, named only when it is not UTC
  // throughout.
  for (const Axis *axis : {&l.x_axis, &l.y_axis}) {
    if (!axis->time) continue;
    const char *zone =
        axis->zone != nullptr && !axis->zone->is_utc() ? axis->zone->name().c_str() : nullptr;
    vx_figuretimeaxis_r(pl, axis == &l.x_axis ? 'x' : 'y', zone);
  }
}

void end_figure(Multigrapher *mg) {
  if (!mg->figure_open) return;
  mg->figure_open = false;
  vx_endfigure_r(mg->plotter);
}

void legend_part(Multigrapher *mg, const char *name) {
  if (mg->describes_figures && mg->figure_open) vx_figurelegend_r(mg->plotter, name);
}

void describe_points(Multigrapher *mg, const PointStore &points,
                     const std::vector<Dataset> &datasets) {
  if (!mg->describes_figures || !mg->figure_open) return;
  Plotter *pl = mg->plotter;
  vx_savestate_r(pl);
  SeriesWriter w(mg, datasets);
  bool last_had_bars = false;
  points.walk(
      [&](const PointStore::Span &s) {
        last_had_bars = false;
        w.add(*s.attrs, s.starts_run, s.xy, s.n);
      },
      [&](const Point &p) {
        // The first point of a run with error bars begins it.
        w.add_point(p, !last_had_bars || !p.pendown);
        last_had_bars = true;
      });
  w.flush();
  vx_restorestate_r(pl);
}
