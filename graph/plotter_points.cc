// plotter_points.cc: drawing the data. Consecutive points are joined into
// polylines; each segment is clipped to the axis limits as the clip mode
// says, then the point's marker and error bars are drawn.
#include <cmath>

#include "linemode.h"
#include "plotter.h"
#include "point.h"
#include "output.h"

void set_line_style(Multigrapher *mg, int style, int use_color) {
  Plotter *pl = mg->plotter;
  if (mg->layout.style.palette) {
    set_palette_color(mg, style, use_color);
    return;
  }
  if (!use_color) {
    if (style > 0) vx_linemod_r(pl, linemodes[(style - 1) % NO_OF_LINEMODES]);
    if (mg->layout.frame_color != nullptr) vx_colorname_r(pl, mg->layout.frame_color);
    return;
  }
  int index;
  if (style > 0) {
    vx_linemod_r(pl, linemodes[((style - 1) / NO_OF_COLORSTYLES) % NO_OF_LINEMODES]);
    index = (style - 1) % NO_OF_COLORSTYLES;
  } else if (style == 0) {
    index = 0;
  } else {
    // Negative styles cycle through the first four colours.
    index = static_cast<int>((-1LL - style) % 4);
  }
  vx_colorname_r(pl, colorstyle[index]);
}

// The box of the axis limits, where a point up to 10^-6 of the range
// beyond a limit still counts as inside (tolerant = 1) or already counts
// as outside (any other value).
static ClipBox limits_box(const Multigrapher *mg, int tolerant) {
  const Transform *xt = &mg->layout.x_trans, *yt = &mg->layout.y_trans;
  double s = tolerant == 1 ? 1.0 : -1.0;
  return ClipBox{xt->data_min,
                 yt->data_min,
                 xt->data_max,
                 yt->data_max,
                 true,
                 true,
                 true,
                 true,
                 s * 1e-6 * xt->data_range,
                 s * 1e-6 * yt->data_range};
}

int compute_outcode(Multigrapher *mg, double x, double y, int tolerant) {
  return clip_outcode(limits_box(mg, tolerant), x, y);
}

int clip_line(Multigrapher *mg, double *x0_p, double *y0_p, double *x1_p, double *y1_p) {
  return clip_segment(limits_box(mg, 1), x0_p, y0_p, x1_p, y1_p);
}

// An error bar from lo to hi across the axis `t` at `at` on the other axis
// (horizontal: along the x axis), with a serif at each end. An end cut at
// a logarithmic axis (minus infinity) stands at the axis's lower limit,
// without a serif.
struct Bar {
  const Transform *t;
  double at, lo, hi;
  bool horizontal;
};

static void draw_bar(Plotter *pl, const Bar &bar, double h) {
  const bool cut_lo = bar.lo == -HUGE_VAL, cut_hi = bar.hi == -HUGE_VAL;
  const double limit = map_data(bar.t, bar.t->data_min);
  double lo = cut_lo ? limit : map_data(bar.t, bar.lo);
  double hi = cut_hi ? limit : map_data(bar.t, bar.hi);
  if (!std::isfinite(lo) || !std::isfinite(hi)) return;
  const double a = bar.at;
  if (bar.horizontal) {
    if (!cut_lo) vx_fline_r(pl, lo, a - h, lo, a + h);
    vx_fline_r(pl, lo, a, hi, a);
    if (!cut_hi) vx_fline_r(pl, hi, a - h, hi, a + h);
  } else {
    if (!cut_lo) vx_fline_r(pl, a - h, lo, a + h, lo);
    vx_fline_r(pl, a, lo, a, hi);
    if (!cut_hi) vx_fline_r(pl, a - h, hi, a + h, hi);
  }
}

void plot_errorbar(Multigrapher *mg, const Point *p) {
  if (!p->have_x_errorbar && !p->have_y_errorbar) return;
  Plotter *pl = mg->plotter;
  const Transform *xt = &mg->layout.x_trans, *yt = &mg->layout.y_trans;
  vx_savestate_r(pl);
  vx_linemod_r(pl, "solid");
  // A serif is as long as a marker is wide.
  double h = 0.5 * p->symbol_size * plot_size(mg->layout);
  if (p->have_x_errorbar) draw_bar(pl, {xt, map_data(yt, p->y), p->xmin, p->xmax, true}, h);
  if (p->have_y_errorbar) draw_bar(pl, {yt, map_data(xt, p->x), p->ymin, p->ymax, false}, h);
  vx_restorestate_r(pl);
}

// Fill level of a region: 1 is the full colour, 65535 white.
int fill_level(double fill_fraction) {
  if (fill_fraction < 0.0) return 0;
  double v = (1.0 - fill_fraction) * 65534.0;
  v = v > 0.0 ? v + 0.5 : v - 0.5;
  return 1 + static_cast<int>(v);
}

void set_point_attributes(Multigrapher *mg, const Point &point) {
  set_line_style(mg, point.linemode, point.use_color);
  // A style's width stands in for the device's default.
  const double given = point.line_width * PLOT_SIZE, own = mg->layout.data_line_width;
  const double width = given < 0.0 && own >= 0.0 ? own : given;
  vx_flinewidth_r(mg->plotter, width);
  if (mg->layout.style.palette) set_palette_dashes(mg, point.linemode, width);
  vx_filltype_r(mg->plotter, fill_level(point.fill_fraction));
}

static void draw_marker(Multigrapher *mg, const Point *p) {
  Plotter *pl = mg->plotter;
  double x = map_data(&mg->layout.x_trans, p->x);
  double y = map_data(&mg->layout.y_trans, p->y);
  double size = p->symbol_size * plot_size(mg->layout);
  if (p->symbol >= 32) {
    vx_savestate_r(pl);
    plot_errorbar(mg, p);
    vx_fontname_r(pl, p->symbol_font_name);
    vx_fmarker_r(pl, x, y, p->symbol, size);
    vx_restorestate_r(pl);
  } else if (p->symbol > 0 && p->linemode > 0) {
    vx_savestate_r(pl);
    plot_errorbar(mg, p);
    vx_fmarker_r(pl, x, y, p->symbol, size);
    vx_restorestate_r(pl);
  } else if (p->symbol > 0) {
    plot_errorbar(mg, p);
    vx_fmarker_r(pl, x, y, p->symbol, size);
  } else if (p->symbol == 0 && p->linemode == 0) {
    // Neither line nor symbol: show the point as a dot.
    plot_errorbar(mg, p);
    vx_fmarker_r(pl, x, y, 1, size);
  } else {
    plot_errorbar(mg, p);
  }
}

// The pen is moved to points far outside the limits but never draws from
// them, so their device position may be bounded; that keeps it finite
// (and within what integer device formats hold) for any finite input.
static double pen_position(double v) {
  const double bound = 1e9;
  return v > bound ? bound : v < -bound ? -bound : v;
}

void plot_point(Multigrapher *mg, const Point *point) {
  Plotter *pl = mg->plotter;
  const Transform *xt = &mg->layout.x_trans, *yt = &mg->layout.y_trans;

  // A point that is not a finite number cannot be placed: it breaks the
  // polyline, and the next point starts a new one.
  if (!std::isfinite(point->x) || !std::isfinite(point->y)) {
    mg->new_polyline = 1;
    return;
  }

  if (!point->pendown || mg->new_polyline) {
    set_point_attributes(mg, *point);
    mg->color_step = -1;
  }
  // Coloured by value, a segment takes the mean of its ends' values.
  const bool colored = mg->color_scale != nullptr;
  double segment_value = 0.0;
  if (colored) {
    segment_value = mg->new_polyline ? point->value : 0.5 * (mg->last_value + point->value);
    mg->last_value = point->value;
  }

  double x0 = mg->new_polyline ? point->x : mg->last_x;
  double y0 = mg->new_polyline ? point->y : mg->last_y;
  double x1 = point->x, y1 = point->y;
  mg->last_x = point->x;
  mg->last_y = point->y;

  double px = pen_position(map_data(xt, point->x));
  double py = pen_position(map_data(yt, point->y));
  int clipval = clip_line(mg, &x0, &y0, &x1, &y1);
  if (clipval == 0) {
    vx_fmove_r(pl, px, py);
    mg->new_polyline = 0;
    return;
  }

  bool continuing = !mg->new_polyline;
  bool first_clipped = clipval & CLIPPED_FIRST;
  bool second_clipped = clipval & CLIPPED_SECOND;
  if (point->pendown && point->linemode > 0) {
    if (colored) set_value_color(mg, segment_value);
    switch (mg->layout.clip_mode) {
      case 0:
        if (!first_clipped && !second_clipped && continuing)
          vx_fcont_r(pl, px, py);
        else
          vx_fmove_r(pl, px, py);
        break;
      case 2:
        if (first_clipped || !continuing) {
          vx_fmove_r(pl, map_data(xt, x0), map_data(yt, y0));
          vx_fcont_r(pl, map_data(xt, x1), map_data(yt, y1));
        } else {
          vx_fcont_r(pl, map_data(xt, x1), map_data(yt, y1));
        }
        if (second_clipped) vx_fmove_r(pl, px, py);
        break;
      default:
        if (!first_clipped && continuing) {
          vx_fcont_r(pl, map_data(xt, x1), map_data(yt, y1));
        } else if (first_clipped && !second_clipped && continuing) {
          vx_fmove_r(pl, map_data(xt, x0), map_data(yt, y0));
          vx_fcont_r(pl, px, py);
        } else {
          vx_fmove_r(pl, px, py);
        }
        break;
    }
  } else {
    vx_fmove_r(pl, px, py);
  }
  mg->new_polyline = 0;

  if (second_clipped) return;
  if (colored) set_value_color(mg, point->value);
  draw_marker(mg, point);
}

void set_value_color(Multigrapher *mg, double value) {
  const int step = mg->color_scale->step_of(value);
  if (step == mg->color_step) return;
  mg->color_step = step;
  const ColorScale::Rgb16 &c = mg->color_scale->steps[static_cast<std::size_t>(step)];
  vx_color_r(mg->plotter, c.r, c.g, c.b);
}

namespace {

void send_line(Multigrapher *mg, ContinuedLine &line) {
  if (line.n == 0) return;
  vx_fcontv_r(mg->plotter, line.n, line.xy);
  line.n = 0;
}

// True when plot_point would only continue the polyline to the point: a
// finite point that keeps the pen down and the attributes of the line,
// draws no marker or error bar, and whose segment from the last point
// lies inside the limits, so that nothing is clipped.
bool only_continues(const Multigrapher *mg, const ClipBox &box, const Point &p) {
  return p.pendown && !mg->new_polyline && mg->color_scale == nullptr && p.linemode > 0 &&
         p.symbol <= 0 && !p.have_x_errorbar && !p.have_y_errorbar && std::isfinite(p.x) &&
         std::isfinite(p.y) && clip_outcode(box, p.x, p.y) == 0 &&
         clip_outcode(box, mg->last_x, mg->last_y) == 0;
}

// A point inside the limits that only continues the polyline.
void continue_to(PointPlotter *pp, double px, double py) {
  Multigrapher *mg = pp->mg;
  ContinuedLine &line = pp->line;
  double x = map_data(&mg->layout.x_trans, px), y = map_data(&mg->layout.y_trans, py);
  if (pp->bounded) {
    x = pen_position(x);
    y = pen_position(y);
  }
  line.xy[2 * line.n] = x;
  line.xy[2 * line.n + 1] = y;
  if (++line.n == ContinuedLine::capacity) send_line(mg, line);
  mg->last_x = px;
  mg->last_y = py;
}

// continue_to for the points from xy[k] on that only continue the
// polyline as the one before does (finite, and inside the limits, as the
// one before is), up to xy[n]: the transforms and limits are held in
// registers, not read again for each point. Returns the index of the first
// point that does not.
int continue_to_each(PointPlotter *pp, const PointStore::XY *xy, int k, int n) {
  Multigrapher *mg = pp->mg;
  const Transform xt = mg->layout.x_trans, yt = mg->layout.y_trans;
  const ClipBox box = pp->box;
  const bool bounded = pp->bounded;
  ContinuedLine &line = pp->line;
  const int start = k;
  int m = line.n;
  for (; k < n; k++) {
    const double px = xy[k].x, py = xy[k].y;
    if (!std::isfinite(px) || !std::isfinite(py) || clip_outcode(box, px, py) != 0) break;
    double x = map_data(&xt, px), y = map_data(&yt, py);
    if (bounded) {
      x = pen_position(x);
      y = pen_position(y);
    }
    line.xy[2 * m] = x;
    line.xy[2 * m + 1] = y;
    if (++m == ContinuedLine::capacity) {
      line.n = m;
      send_line(mg, line);
      m = 0;
    }
  }
  line.n = m;
  if (k > start) {
    mg->last_x = xy[k - 1].x;
    mg->last_y = xy[k - 1].y;
  }
  return k;
}

// A span of a run without error bars: the same as point_plotter_add for
// each of its points, with the run's attributes looked at once.
void add_span(PointPlotter *pp, const PointStore::Span &s) {
  Multigrapher *mg = pp->mg;
  int k = 0;
  Point q = *s.attrs;
  if (s.starts_run) {
    q.x = s.xy[0].x, q.y = s.xy[0].y;
    if (s.value) q.value = s.value[0];
    point_plotter_add(pp, &q);
    k = 1;
  }
  q.pendown = true;
  const bool lines_only = q.linemode > 0 && q.symbol <= 0 && mg->color_scale == nullptr;
  bool last_inside = false;  // not known yet
  for (; k < s.n; k++) {
    const double x = s.xy[k].x, y = s.xy[k].y;
    if (!lines_only || mg->new_polyline || !std::isfinite(x) || !std::isfinite(y) ||
        clip_outcode(pp->box, x, y) != 0 ||
        (!last_inside && clip_outcode(pp->box, mg->last_x, mg->last_y) != 0)) {
      q.x = x, q.y = y;
      if (s.value) q.value = s.value[k];
      send_line(mg, pp->line);
      plot_point(mg, &q);
      last_inside = false;
      continue;
    }
    // This point and those after it that only continue the line too.
    k = continue_to_each(pp, s.xy, k, s.n) - 1;
    last_inside = true;
  }
}

}  // namespace

void point_plotter_init(PointPlotter *pp, Multigrapher *mg) {
  pp->mg = mg;
  pp->box = limits_box(mg, 1);
  // Clip mode 0 moves to bounded pen positions; inside the limits they are
  // the mapped points themselves, but the same function keeps it exact.
  pp->bounded = mg->layout.clip_mode == 0;
  pp->line.n = 0;
}

void point_plotter_add(PointPlotter *pp, const Point *p) {
  if (!only_continues(pp->mg, pp->box, *p)) {
    send_line(pp->mg, pp->line);
    plot_point(pp->mg, p);
    return;
  }
  continue_to(pp, p->x, p->y);
}

void point_plotter_send(PointPlotter *pp) { send_line(pp->mg, pp->line); }

void plot_point_array(Multigrapher *mg, const PointStore &points) {
  PointPlotter plotter;
  point_plotter_init(&plotter, mg);
  points.walk([&plotter](const PointStore::Span &s) { add_span(&plotter, s); },
              [&plotter](const Point &p) { point_plotter_add(&plotter, &p); });
  point_plotter_send(&plotter);
}

void end_polyline_and_flush(Multigrapher *mg) {
  vx_endpath_r(mg->plotter);
  if (!mg->hold_flushes && vx_flushpl_r(mg->plotter) < 0 && stdout_failed()) exit_output_error();
  mg->new_polyline = 1;
}
