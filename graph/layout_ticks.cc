// layout_ticks.cc: the marks of one axis of a layout: ticks with their
// labels and grid lines, subticks, the dotted line at zero, and the
// intermediate marks of a logarithmic axis, each with the segments it is
// drawn with.
#include <cmath>

#include "layout.h"
#include "tick_offset.h"

namespace {

double tick_vector(double length, double h) { return length > 0.0 ? length + h : length - h; }

// One axis of a layout: its scale, and what its labels say.
struct AxisView {
  const Layout &l;
  bool horizontal;
  const Axis *axis;
  const Transform *t;
  const LabelPlan &plan;
};

AxisView view_of(const Layout &l, bool horizontal, const LabelPlan &plan) {
  if (horizontal) return {l, true, &l.x_axis, &l.x_trans, plan};
  return {l, false, &l.y_axis, &l.y_trans, plan};
}

bool within(const Transform *t, double v) {
  double epsilon = 1e-6 * t->data_range;
  return v >= t->data_min - epsilon && v <= t->data_max + epsilon;
}

// The near mark stands on the axis, the far one on the opposite side;
// both point into the plot area when the tick size is positive. The far
// one is drawn first.
void set_marks(const AxisView &a, double pos, double vec, TickMark *m) {
  const FrameGeometry &f = a.l.frame;
  const int g = a.l.grid_style;
  m->marks = 0;
  if (a.horizontal) {
    double inward = f.x_axis_at_top ? -vec : vec;
    if (g == 2 || g == 3) m->mark[m->marks++] = {pos, f.yb, pos, f.yb - inward};
    if (g >= 1 && g <= 4) m->mark[m->marks++] = {pos, f.ya, pos, f.ya + inward};
  } else {
    double inward = f.y_axis_at_right ? -vec : vec;
    if (g == 2 || g == 3) m->mark[m->marks++] = {f.xb, pos, f.xb - inward, pos};
    if (g >= 1 && g <= 4) m->mark[m->marks++] = {f.xa, pos, f.xa + inward, pos};
  }
}

void set_grid_line(const AxisView &a, double pos, TickMark *m) {
  const FrameGeometry &f = a.l.frame;
  m->grid = a.l.grid_style == 3;
  if (!m->grid) return;
  if (a.horizontal)
    m->grid_line = {pos, f.bottom, pos, f.top};
  else
    m->grid_line = {f.left, pos, f.right, pos};
}

void set_label_text(const AxisView &a, double pos, const char *text, TickMark *m) {
  const FrameGeometry &f = a.l.frame;
  m->labelled = true;
  m->label.text = text;
  if (a.horizontal) {
    m->label.x = pos;
    m->label.y = f.x_axis_at_top ? f.ya + f.c : f.ya - f.c;
    m->label.h = 'c';
    m->label.v = f.x_axis_at_top ? 'b' : 't';
  } else {
    m->label.x = f.y_axis_at_right ? f.xa + f.c : f.xa - f.c;
    m->label.y = pos;
    m->label.h = f.y_axis_at_right ? 'l' : 'r';
    m->label.v = 'c';
  }
}

void set_label(const AxisView &a, double pos, double value, TickMark *m) {
  char text[TICK_LABEL_SIZE];
  // A style's rules for the text; labels relative to an offset keep the
  // usual ones.
  if ((a.l.style.true_minus || a.l.style.common_exponent) && !a.plan.offset.used)
    print_styled_tick_label(text, a.axis, a.t, value, a.l.style);
  else
    print_axis_tick_label(text, a.axis, a.t, a.plan.offset, value);
  set_label_text(a, pos, text, m);
}

TickMark mark_at(const AxisView &a, double v, double vec) {
  TickMark m{};
  m.value = v;
  m.shown = true;
  set_grid_line(a, map_data(a.t, v), &m);
  set_marks(a, map_data(a.t, v), vec, &m);
  return m;
}

void lay_out_major_ticks(const AxisView &a, AxisMarks *out) {
  const Axis *axis = a.axis;
  const Transform *t = a.t;
  for (long long k = axis->min_tick_index; k <= axis->max_tick_index; k++) {
    double v = static_cast<double>(k) * axis->tick_spacing;
    if (!within(t, v)) continue;
    TickMark m = mark_at(a, v, a.l.frame.L);
    if (!skips_origin_label(a.l, a.horizontal, v) && k % a.plan.every == 0)
      set_label(a, map_data(t, v), axis->scale_kind == AXIS_LOG10 ? std::pow(10.0, v) : v, &m);
    out->ticks.push_back(m);
  }
}

// A time axis: calendar ticks, and subticks on the next smaller unit.
void lay_out_time_ticks(const AxisView &a, AxisMarks *out) {
  for (const LabelPlan::TimeMark &tick : a.plan.time_ticks) {
    TickMark m = mark_at(a, tick.at, a.l.frame.L);
    if (!skips_origin_label(a.l, a.horizontal, tick.at))
      set_label_text(a, map_data(a.t, tick.at), tick.label.c_str(), &m);
    out->ticks.push_back(m);
  }
  const FrameGeometry &f = a.l.frame;
  double vec = tick_vector(f.P * a.l.subtick_size, f.h);
  for (double at : a.plan.time_subticks) {
    TickMark m{};
    m.value = at;
    m.shown = true;
    set_marks(a, map_data(a.t, at), vec, &m);
    out->subticks.push_back(m);
  }
}

void lay_out_subticks(const AxisView &a, AxisMarks *out) {
  const Axis *axis = a.axis;
  if (!axis->has_subticks) return;
  const FrameGeometry &f = a.l.frame;
  double size = axis->scale_kind == AXIS_LOG10 ? a.l.tick_size : a.l.subtick_size;
  double vec = tick_vector(f.P * size, f.h);
  for (long long k = axis->min_subtick_index; k <= axis->max_subtick_index; k++) {
    double v = static_cast<double>(k) * axis->subtick_spacing;
    if (!within(a.t, v)) continue;
    TickMark m{};
    m.value = v;
    m.shown = true;
    set_marks(a, map_data(a.t, v), vec, &m);
    out->subticks.push_back(m);
  }
}

void lay_out_zero_line(const AxisView &a, AxisMarks *out) {
  const Transform *t = a.t;
  const FrameGeometry &f = a.l.frame;
  if (!a.l.style.zero_line || a.l.grid_style == 4 || a.axis->scale_kind != AXIS_LINEAR ||
      !(t->data_min * t->data_max < 0.0))
    return;
  double zero = map_data(t, 0.0);
  out->zero_line = true;
  if (a.horizontal)
    out->zero = {zero, f.bottom, zero, f.top};
  else
    out->zero = {f.left, zero, f.right, zero};
}

// One intermediate mark of a logarithmic axis, with its label when the
// user gave the spacing; its ticks have the subtick length.
void add_subsubtick(const AxisView &a, double v, AxisMarks *out) {
  TickMark m{};
  m.value = v;
  if (within(a.t, v)) {
    const FrameGeometry &f = a.l.frame;
    m = mark_at(a, v, tick_vector(f.P * a.l.subtick_size, f.h));
    if (a.axis->user_subsubticks) set_label(a, map_data(a.t, v), std::pow(10.0, v), &m);
  }
  out->subsubticks.push_back(m);
}

// The marks between the decades of a logarithmic axis: at 1 to 9 times
// each power of ten, or at the multiples of a user's spacing.
void lay_out_subsubticks(const AxisView &a, AxisMarks *out) {
  const Axis *axis = a.axis;
  const Transform *t = a.t;
  if (axis->omit_ticks) return;
  out->subsubticks_drawn = true;
  double epsilon = 1e-6 * t->data_range;
  if (axis->user_subsubticks) {
    double s = axis->subsubtick_spacing;
    double first = std::floor(std::pow(10.0, t->data_min - epsilon) / s);
    double last = std::ceil(std::pow(10.0, t->data_max + epsilon) / s);
    // Counted from the first multiple: far from zero, adding one to the
    // multiple itself may leave it unchanged, and the loop would not end.
    for (double n = 0.0; n <= last - first; n++)
      add_subsubtick(a, std::log10((first + n) * s), out);
  } else if (axis->has_log_subsubticks) {
    double first = std::floor(t->data_min - epsilon);
    double last = std::ceil(t->data_max + epsilon) - 1.0;
    for (double d = first; d <= last; d++)
      for (int m = 1; m <= 9; m++) add_subsubtick(a, d + std::log10(static_cast<double>(m)), out);
  }
}

}  // namespace

void lay_out_ticks(Layout *l, bool horizontal, const LabelPlan &plan) {
  const AxisView a = view_of(*l, horizontal, plan);
  AxisMarks out;
  out.measured = !horizontal;
  out.ticks_drawn = !a.axis->omit_ticks && !a.axis->user_subsubticks;
  out.every = plan.every;
  out.step = plan.step;
  if (out.ticks_drawn && a.axis->time) {
    lay_out_time_ticks(a, &out);
  } else if (out.ticks_drawn) {
    lay_out_major_ticks(a, &out);
    lay_out_subticks(a, &out);
    lay_out_zero_line(a, &out);
  }
  lay_out_subsubticks(a, &out);
  for (const std::vector<TickMark> *marks : {&out.ticks, &out.subsubticks})
    for (const TickMark &m : *marks) out.labelled += m.labelled;
  (horizontal ? l->x_marks : l->y_marks) = std::move(out);
}
