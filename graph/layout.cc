// layout.cc: the scales of a graph's two axes for a view, and the frame's
// geometry and text placements that follow from them. The ticks are laid
// out in layout_ticks.cc.
#include "layout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "progname.h"

namespace {
int quiet_layouts = 0;
}  // namespace

QuietLayout::QuietLayout() { ++quiet_layouts; }
QuietLayout::~QuietLayout() { --quiet_layouts; }
bool layout_is_quiet() { return quiet_layouts > 0; }

double map_data(const Transform *trans, double v) {
  double t = (v - trans->data_min) / trans->data_range;
  if (trans->reversed) t = 1.0 - t;
  return trans->device_min + trans->device_range * (trans->frac_min + trans->frac_range * t);
}

double map_area(const Transform *trans, double f) {
  return trans->device_min + trans->device_range * (trans->frac_min + trans->frac_range * f);
}

double map_edge(const Transform *trans, double v) {
  return map_area(trans, (v - trans->data_min) / trans->data_range);
}

double plot_size(const Layout &layout) {
  double width = layout.x_trans.device_range * layout.x_trans.frac_range;
  double height = layout.y_trans.device_range * layout.y_trans.frac_range;
  return width < height ? width : height;
}

namespace {

// A spacing the user gave: its size counts, zero is refused.
double nonzero_spacing(double spacing) {
  if (spacing == 0.0) {
    std::fprintf(stderr, "%s: error: the spacing between ticks on an axis is zero\n", progname);
    std::exit(EXIT_FAILURE);
  }
  return std::fabs(spacing);
}

// The plan of one data axis from its settings and the view's limits,
// before equal limits are separated.
AxisPlan plan_of(const AxisSettings &axis, double min, double max, const FrameSettings &frame) {
  AxisPlan p;
  p.min = min;
  p.max = max;
  p.font_name = frame.font_name;
  p.font_size = frame.font_size;
  p.label = axis.label;
  p.round_to_next_tick = axis.round_to_next_tick;
  p.log = axis.log;
  p.omit_ticks = axis.omit_ticks;
  p.time = axis.time;
  p.zone = axis.zone;
  if (axis.log && axis.time) {
    std::fprintf(stderr, "%s: error: a logarithmic axis cannot be a time axis\n", progname);
    std::exit(EXIT_FAILURE);
  }
  // A time axis's ticks follow the calendar.
  if (axis.time && axis.limits.spec_spacing) {
    std::fprintf(stderr, "%s: the tick spacing given for a time axis is disregarded\n", progname);
    return p;
  }
  const bool given = axis.limits.spec_spacing;
  // On a log axis a given spacing places evenly spaced ticks in data
  // units; the decade layout itself stays automatic.
  if (axis.log && given) {
    p.subsubtick_spacing = axis.limits.spacing;
    p.user_subsubticks = true;
  } else if (given)
    p.spacing = axis.limits.spacing;
  // Limits given in decreasing order reverse the axis.
  if (p.max < p.min) {
    std::swap(p.min, p.max);
    p.reversed = true;
  }
  return p;
}

void separate_equal_limits(AxisPlan *p, const char *name) {
  if (p->min != p->max) return;
  if (!layout_is_quiet())
    std::fprintf(stderr, "%s: identical upper and lower %s limits are separated\n", progname, name);
  p->min -= 1.0;
  p->max += 1.0;
}

// On a log axis a zero spacing would put infinitely many marks on the
// axis, so it is refused there too.
void check_given_spacing(AxisPlan *p, const AxisSettings &axis) {
  if (!axis.limits.spec_spacing || axis.time) return;
  if (p->user_subsubticks)
    p->subsubtick_spacing = nonzero_spacing(p->subsubtick_spacing);
  else
    p->spacing = nonzero_spacing(p->spacing);
}

// The axis crossing of grid style 4: zero when the limits enclose it, else
// the limit nearer to zero. The far position is taken when the crossing
// lies nearer the right or top edge, which on a reversed axis is the
// lower limit.
void place_axis_through_origin(Axis *axis, const Transform *trans) {
  double position;
  if (trans->data_min * trans->data_max <= 0.0)
    position = 0.0;
  else if (trans->data_min > 0.0)
    position = trans->data_min;
  else
    position = trans->data_max;
  axis->other_axis_at = position;
  axis->other_axis_at_far = position;
  double below = position - trans->data_min;
  double above = trans->data_max - position;
  axis->use_far_position = trans->reversed ? below < above : above < below;
}

void place_area(Transform *t, double shift, double extent) {
  t->frac_min = shift;
  t->frac_range = extent;
  t->frac_max = shift + extent;
  t->device_min = 0.0;
  t->device_max = PLOT_SIZE;
  t->device_range = PLOT_SIZE;
}

// The two axes as drawn: their scales, the plot area, and where they cross.
// A time axis that ends on ticks ends on calendar ticks, not numeric ones.
void lay_out_axes(Layout *l, const GraphSettings &s, const View &view, const TextMeasure &m) {
  AxisPlan x = plan_of(s.x, view.x_min, view.x_max, s.frame);
  AxisPlan y = plan_of(s.y, view.y_min, view.y_max, s.frame);
  separate_equal_limits(&x, "x");
  separate_equal_limits(&y, "y");
  check_given_spacing(&x, s.x);
  check_given_spacing(&y, s.y);
  // The other axis stands at this one's far end when that one is switched.
  x.far_position = s.y.far_end;
  y.far_position = s.x.far_end;
  // Transposition: the data take their settings onto the other axis, so
  // that an axis switched to its far end stays the axis of its data.
  if (s.transpose_axes) std::swap(x, y);
  const bool round_x_time = x.time && x.round_to_next_tick;
  const bool round_y_time = y.time && y.round_to_next_tick;
  if (x.time) x.round_to_next_tick = false;
  if (y.time) y.round_to_next_tick = false;
  prepare_axis(&l->x_axis, &l->x_trans, x);
  prepare_axis(&l->y_axis, &l->y_trans, y);
  place_area(&l->x_trans, s.frame.right_shift, s.frame.width);
  place_area(&l->y_trans, s.frame.up_shift, s.frame.height);
  if (round_x_time) round_time_axis(l, true, m);
  if (round_y_time) round_time_axis(l, false, m);
  if (s.frame.grid_style != 4) {
    l->x_axis.other_axis_at = l->x_trans.data_min;
    l->x_axis.other_axis_at_far = l->x_trans.data_max;
    l->y_axis.other_axis_at = l->y_trans.data_min;
    l->y_axis.other_axis_at_far = l->y_trans.data_max;
  } else {
    place_axis_through_origin(&l->x_axis, &l->x_trans);
    place_axis_through_origin(&l->y_axis, &l->y_trans);
  }
}

// Lengthens a tick (or subtick) by half the frame line, so that it reaches
// its full length beyond the inner edge of a wide frame line.
double tick_vector(double length, double h) { return length > 0.0 ? length + h : length - h; }

}  // namespace

FrameGeometry frame_of(const Layout &l, double half_line_width) {
  FrameGeometry f;
  f.P = plot_size(l);
  f.h = half_line_width;
  f.T = l.tick_size;
  f.c = f.P * (f.T >= 0.0 ? 0.75 : 1.75) * std::fabs(f.T) + f.h;
  f.L = tick_vector(f.P * f.T, f.h);
  f.x_axis_at_top = l.y_axis.use_far_position != 0;
  f.y_axis_at_right = l.x_axis.use_far_position != 0;
  // The frame's sides stand at the edges of the plot area whatever the
  // direction of an axis; axes through the origin stand at a data value,
  // so on a reversed axis they follow the data.
  double (*place)(const Transform *, double) = l.grid_style == 4 ? map_data : map_edge;
  double y_near = place(&l.y_trans, l.y_axis.other_axis_at);
  double y_far = place(&l.y_trans, l.y_axis.other_axis_at_far);
  double x_near = place(&l.x_trans, l.x_axis.other_axis_at);
  double x_far = place(&l.x_trans, l.x_axis.other_axis_at_far);
  f.ya = f.x_axis_at_top ? y_far : y_near;
  f.yb = f.x_axis_at_top ? y_near : y_far;
  f.xa = f.y_axis_at_right ? x_far : x_near;
  f.xb = f.y_axis_at_right ? x_near : x_far;
  f.left = map_area(&l.x_trans, 0.0);
  f.right = map_area(&l.x_trans, 1.0);
  f.bottom = map_area(&l.y_trans, 0.0);
  f.top = map_area(&l.y_trans, 1.0);
  return f;
}

namespace {

// Whether an axis of grid style 4 crosses the other strictly between the
// other's limits (then labels at the crossing would sit on that axis).
bool crosses_inside(const Axis *crossing, const Transform *t) {
  return crossing->other_axis_at != t->data_min && crossing->other_axis_at != t->data_max;
}

// Centre of an axis label: the middle of the axis, or with grid style 4 the
// middle of the longer part beside the crossing.
double label_centre(const Layout &l, const Axis *axis, const Transform *t, bool crossing_inside) {
  if (l.grid_style == 4 && crossing_inside) {
    double p = axis->other_axis_at;
    return t->data_max - p < p - t->data_min ? (p + t->data_min) / 2.0 : (t->data_max + p) / 2.0;
  }
  return (t->data_min + t->data_max) / 2.0;
}

TextPlacement title_placement(const Layout &l, const FrameSettings &s) {
  TextPlacement p;
  const FrameGeometry &f = l.frame;
  if (l.grid_style == 0 || f.x_axis_at_top || s.title == nullptr || s.title[0] == '\0') return p;
  p.text = s.title;
  p.font_name = s.title_font_name != nullptr ? s.title_font_name : s.font_name;
  p.font_size = f.P * s.title_font_size;
  p.role = ROLE_TITLE;
  double lift = ((l.grid_style == 1 || l.grid_style == 2) && f.T <= 0.0) ? 1.0 : 0.5;
  p.x = map_area(&l.x_trans, 0.5);
  p.y = map_area(&l.y_trans, 1.0 + lift * std::fabs(f.T));
  p.gap = f.h;
  p.h = 'c';
  p.v = 'b';
  return p;
}

TextPlacement x_label_placement(const Layout &l) {
  TextPlacement p;
  const Axis *axis = &l.x_axis;
  const FrameGeometry &f = l.frame;
  if (axis->label == nullptr) return p;
  p.text = axis->label;
  p.font_name = axis->font_name;
  p.font_size = f.P * axis->font_size;
  p.role = ROLE_X_LABEL;
  double u = label_centre(l, axis, &l.x_trans, crosses_inside(&l.y_axis, &l.y_trans));
  p.x = map_data(&l.x_trans, u);
  p.y = f.ya;
  p.gap = f.P * (f.T >= 0.0 ? 0.875 : 2.125) * std::fabs(f.T);
  p.line = f.h;
  p.far = f.x_axis_at_top;
  p.h = 'c';
  p.v = f.x_axis_at_top ? 'b' : 't';
  return p;
}

TextPlacement y_label_placement(const Layout &l, const FrameSettings &s) {
  TextPlacement p;
  const Axis *axis = &l.y_axis;
  const FrameGeometry &f = l.frame;
  if (axis->label == nullptr || axis->label[0] == '\0') return p;
  p.text = axis->label;
  p.font_name = axis->font_name;
  p.font_size = f.P * axis->font_size;
  p.role = ROLE_Y_LABEL;
  double u = label_centre(l, axis, &l.y_trans, crosses_inside(&l.x_axis, &l.x_trans));
  p.x = f.xa;
  p.y = map_data(&l.y_trans, u);
  p.gap = f.c;
  p.far = f.y_axis_at_right;
  p.turned = !s.no_rotate_y_label;
  if (p.turned) {
    p.h = 'c';
    p.v = f.y_axis_at_right ? 't' : 'x';
  } else {
    p.h = f.y_axis_at_right ? 'l' : 'r';
    p.v = 'c';
  }
  return p;
}

}  // namespace

void text_anchor(const TextPlacement &p, double F, double W, double *x, double *y) {
  *x = p.x;
  *y = p.y;
  double e;
  switch (p.role) {
    case ROLE_TITLE: *y = p.y + 0.65 * F + p.gap; break;
    case ROLE_X_LABEL:
      e = p.gap + 1.2 * F + p.line;
      *y = p.far ? p.y + e : p.y - e;
      break;
    case ROLE_Y_LABEL:
      // Beyond the widest tick label.
      e = p.gap + 1.15 * W + 0.5 * F;
      *x = p.far ? p.x + e : p.x - e;
      break;
    default: break;
  }
}

Layout lay_out(const GraphSettings &s, const View &view, const Device &device,
               const TextMeasure &measure) {
  Layout l{};
  l.style = s.style;
  lay_out_axes(&l, s, view, measure);
  FrameSettings frame = s.frame;
  const TextFit fit = s.style.fit_text ? fit_area_to_text(&l, s, device, &frame) : TextFit{};
  l.grid_style = frame.grid_style;
  l.clip_mode = s.clip_mode;
  l.tick_size = frame.tick_size;
  l.subtick_size = 0.4 * frame.tick_size;
  l.frame_line_width = frame.line_width;
  l.frame_color = frame.color;
  l.blankout_fraction = frame.blankout;
  // Frame lines are centred on the frame; ticks start at its inner edge.
  const double half_line_width =
      frame.line_width >= 0.0 && device.wide_lines ? 0.5 * frame.line_width * PLOT_SIZE : 0.0;
  l.frame = frame_of(l, half_line_width);
  if (fit.clearance > l.frame.c) l.frame.c = fit.clearance;
  l.title = title_placement(l, frame);
  if (l.grid_style != 0) {
    const LabelPlan x = plan_labels(l, true, measure);
    const LabelPlan y = plan_labels(l, false, measure);
    lay_out_ticks(&l, true, x);
    lay_out_ticks(&l, false, y);
    fit_labels(&l, s, x, y, measure);
    l.x_label = x_label_placement(l);
    if (s.style.fit_text) l.x_label.gap = fit.x_label_gap;
    l.y_label = y_label_placement(l, frame);
  }
  return l;
}
