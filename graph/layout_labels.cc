// layout_labels.cc: the decisions about tick labels that measure text.
// What an axis's labels say (an offset where they would read alike, the
// calendar ticks of a time axis with a step fitted to the axis's room) and
// which ticks carry one (every second, fifth, ... where they would
// overlap); then, once both axes have their marks, x labels moved onto the
// page, y labels written smaller where the page has no room for them, the
// lowest y label clear of an x label at the corner, and the text at each
// axis's end.
//
// Every rule leaves an axis whose labels keep apart, on the page, as it
// was: the labels change only where they would overlap, read alike or
// leave the page.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "layout.h"
#include "tick_offset.h"
#include "time_axis.h"

namespace {

struct Side {
  const Layout &l;
  bool horizontal;
  const Axis *axis;
  const Transform *t;
  double F;  // the axis's font size, device units
};

Side side_of(const Layout &l, bool horizontal) {
  const Axis *axis = horizontal ? &l.x_axis : &l.y_axis;
  return {l, horizontal, axis, horizontal ? &l.x_trans : &l.y_trans,
          plot_size(l) * axis->font_size};
}

bool within(const Transform *t, double v) {
  double epsilon = 1e-6 * t->data_range;
  return v >= t->data_min - epsilon && v <= t->data_max + epsilon;
}

double label_width(const Side &s, const TextMeasure &m, const char *text) {
  return m.width(s.axis->font_name, s.F, text);
}

// Whether labels at increasing (or decreasing) positions along an axis
// keep apart: side by side on a horizontal axis, one above the other on a
// vertical one, where only the font size counts.
bool labels_apart(const std::vector<double> &pos, const std::vector<double> &width, bool horizontal,
                  double F, double gap) {
  for (size_t i = 1; i < pos.size(); i++) {
    double needed = horizontal ? (width[i - 1] + width[i]) / 2 + gap * F : LABEL_LINE * F;
    if (std::fabs(pos[i] - pos[i - 1]) < needed) return false;
  }
  return true;
}

// The least n of 1, 2, 5, 10, 20, 50, ... for which labels on every n-th
// tick keep apart; 1 when they do already, so that such axes are drawn as
// they always were.
long long numeric_label_step(const Side &s, const TickOffset &offset, const TextMeasure &m) {
  const Axis *axis = s.axis;
  std::vector<long long> index;
  std::vector<double> pos, width;
  char text[TICK_LABEL_SIZE];
  for (long long k = axis->min_tick_index; k <= axis->max_tick_index; k++) {
    double v = static_cast<double>(k) * axis->tick_spacing;
    if (!within(s.t, v) || skips_origin_label(s.l, s.horizontal, v)) continue;
    // An axis given ticks by the million is not labelled any less legibly
    // for being measured at the first few thousand.
    if (index.size() >= 5000) break;
    index.push_back(k);
    pos.push_back(map_data(s.t, v));
    if (s.horizontal) {
      print_axis_tick_label(text, axis, s.t, offset,
                            axis->scale_kind == AXIS_LOG10 ? std::pow(10.0, v) : v);
      width.push_back(label_width(s, m, text));
    } else {
      width.push_back(0.0);
    }
  }
  static const int series[] = {1, 2, 5};
  for (long long power = 1; power < (1LL << 40); power *= 10)
    for (int n : series) {
      long long every = n * power;
      std::vector<double> p, w;
      for (size_t i = 0; i < index.size(); i++)
        if (index[i] % every == 0) {
          p.push_back(pos[i]);
          w.push_back(width[i]);
        }
      if (p.size() <= 1 || labels_apart(p, w, s.horizontal, s.F, LABEL_GAP)) return every;
    }
  return 1;
}

// The time layout with the most intervals, up to the axis's room, whose
// labels keep apart; *fitted gets the room it was laid out in.
TimeAxisLayout fitted_time_layout(const Side &s, const TextMeasure &m, int *fitted) {
  TimeAxisLayout layout;
  for (int room = s.horizontal ? TIME_ROOM_X : TIME_ROOM_Y; room >= 1; room--) {
    *fitted = room;
    layout = lay_out_time_axis({s.t->data_min, s.t->data_max, s.axis->zone, room});
    std::vector<double> pos, width;
    for (const TimeTick &tick : layout.ticks) {
      if (skips_origin_label(s.l, s.horizontal, tick.at)) continue;
      pos.push_back(map_data(s.t, tick.at));
      width.push_back(s.horizontal ? label_width(s, m, tick.label.c_str()) : 0.0);
    }
    if (labels_apart(pos, width, s.horizontal, s.F, TIME_LABEL_GAP)) break;
  }
  return layout;
}

// Shifts [lo, hi] by the least amount that brings it into [min, max]; an
// extent larger than that keeps its start on the page.
double inward(double lo, double hi, double min, double max) {
  if (lo < min) return min - lo;
  if (hi > max) return std::max(max - hi, min - lo);
  return 0.0;
}

// The page in graph units.
void page_of(const Placement &place, double *x0, double *y0, double *x1, double *y1) {
  double s = place.scale;
  *x0 = -place.x * PLOT_SIZE / s;
  *y0 = -place.y * PLOT_SIZE / s;
  *x1 = *x0 + PLOT_SIZE / s;
  *y1 = *y0 + PLOT_SIZE / s;
}

// Tick labels of the x axis that would leave the page move onto it, as the
// axis labels do.
void x_labels_onto_page(Layout *l, const Placement &place, const TextMeasure &m) {
  Side s = side_of(*l, true);
  for (std::vector<TickMark> *marks : {&l->x_marks.ticks, &l->x_marks.subsubticks})
    for (TickMark &t : *marks) {
      if (!t.labelled) continue;
      double w = label_width(s, m, t.label.text.c_str());
      move_onto_page(place, w, s.F, t.label.h, t.label.v, false, 0.0, &t.label.x, &t.label.y);
    }
}

double widest_label(const Side &s, const AxisMarks &marks, const TextMeasure &m) {
  double widest = 0.0;
  for (const std::vector<TickMark> *list : {&marks.ticks, &marks.subsubticks})
    for (const TickMark &t : *list)
      if (t.labelled) widest = std::max(widest, label_width(s, m, t.label.text.c_str()));
  return widest;
}

// The y labels' column, and the axis label beyond it, are what a frame near
// the page's side has no room for: where they would leave the page, the
// tick labels are written smaller (to a quarter at the least), the one case
// where anything shrinks.
double y_label_scale(const Layout &l, const GraphSettings &gs, const TextMeasure &m) {
  if (!(gs.place.scale > 0.0) || l.y_marks.labelled == 0) return 1.0;
  const FrameGeometry &f = l.frame;
  Side s = side_of(l, false);
  double x0, y0, x1, y1;
  page_of(gs.place, &x0, &y0, &x1, &y1);
  double room = f.y_axis_at_right ? x1 - (f.xa + f.c) : (f.xa - f.c) - x0;
  const char *label = l.y_axis.label;
  bool turned_label = label != nullptr && label[0] != '\0' && !gs.frame.no_rotate_y_label;
  // Beyond the column the label stands 0.15 of it and half an em out, and
  // reaches an em further (text_anchor).
  double beyond = turned_label ? 1.4 * s.F : 0.0;
  double widest = widest_label(s, l.y_marks, m);
  double needed = (turned_label ? 1.15 : 1.0) * widest;
  if (!(widest > 0.0) || needed + beyond <= room) return 1.0;
  return std::clamp((room - beyond) / needed, 0.25, 1.0);
}

// At the corner an x label reaching under the y labels' column leaves the
// lowest y label (the highest, with the x axis at the top) the room of the
// x axis above it: the layout lets the two touch by less than 0.08 of an em.
void y_labels_clear_of_corner(Layout *l, const TextMeasure &m) {
  const FrameGeometry &f = l->frame;
  Side xs = side_of(*l, true), ys = side_of(*l, false);
  double reach = 0.0;
  bool raised = false;
  for (const TickMark &t : l->x_marks.ticks) {
    if (!t.labelled) continue;
    const char *text = t.label.text.c_str();
    double half = label_width(xs, m, text) / 2;
    double x = t.label.x;
    double r = f.y_axis_at_right ? x + half - f.xa : f.xa - (x - half);
    reach = std::max(reach, r);
    // A superscript (at the end of the label) raises the part of it under
    // the y labels only if it reaches there.
    const char *sp = std::strstr(text, "\\sp");
    if (r > f.c && sp != nullptr) {
      std::string before(text, static_cast<size_t>(sp - text));
      double start = x - half + label_width(xs, m, before.c_str());
      if (f.y_axis_at_right || start < f.xa - f.c) raised = true;
    }
  }
  if (!(reach > f.c)) return;
  double F = ys.F * l->y_marks.label_scale;
  double rise = raised ? (TEXT_ABOVE - TEXT_CAP) * xs.F : 0.0;
  for (TickMark &t : l->y_marks.ticks) {
    if (!t.labelled) continue;
    double y = t.label.y;
    double into = f.x_axis_at_top ? (y + TEXT_CAP * F / 2) - (f.ya + f.c - rise)
                                  : (f.ya - f.c + rise) - (y - TEXT_CAP * F / 2);
    if (into > 0.08 * F && into < TEXT_CAP * F + f.c) t.label.y += f.x_axis_at_top ? -into : into;
  }
}

// The x axis's end text goes right-aligned with the axis's end on the line
// of the axis label; the y axis's over (or under, when the x axis is at the
// top) its column of tick labels.
void place_end_text(Layout *l, bool horizontal, const std::string &text, const TextMeasure &m) {
  AxisMarks &marks = horizontal ? l->x_marks : l->y_marks;
  if (text.empty()) return;
  const FrameGeometry &f = l->frame;
  Side s = side_of(*l, horizontal);
  double F = s.F * marks.label_scale;
  TickLabel &e = marks.end;
  e.text = text;
  if (horizontal) {
    double out = f.P * (f.T >= 0.0 ? 0.875 : 2.125) * std::fabs(f.T) + 1.2 * F + f.h;
    e.x = f.right;
    e.y = f.x_axis_at_top ? f.ya + out : f.ya - out;
    e.h = 'r';
    e.v = f.x_axis_at_top ? 'b' : 't';
  } else {
    e.x = f.y_axis_at_right ? f.xa + f.c : f.xa - f.c;
    e.h = f.y_axis_at_right ? 'l' : 'r';
    e.y = f.x_axis_at_top ? f.bottom - 0.75 * F - f.h : f.top + 0.75 * F + f.h;
    e.v = f.x_axis_at_top ? 't' : 'b';
  }
  marks.end_width = m.width(s.axis->font_name, F, text.c_str());
}

}  // namespace

bool skips_origin_label(const Layout &l, bool horizontal, double v) {
  const Axis *axis = horizontal ? &l.x_axis : &l.y_axis;
  const Transform *t = horizontal ? &l.x_trans : &l.y_trans;
  const Axis *other = horizontal ? &l.y_axis : &l.x_axis;
  const Transform *other_t = horizontal ? &l.y_trans : &l.x_trans;
  return l.grid_style == 4 && other->other_axis_at != other_t->data_min &&
         other->other_axis_at != other_t->data_max &&
         std::fabs(v - axis->other_axis_at) < 1e-6 * std::fabs(t->data_range);
}

void move_into_box(const PageBox &box, double width, double F, int h, int v, bool turned,
                   double margin, double *x, double *y) {
  if (!std::isfinite(width) || !std::isfinite(F)) return;
  // Along the baseline from the anchor, and across it (upwards).
  double along_lo = h == 'c' ? -width / 2 : h == 'r' ? -width : 0.0;
  double base = v == 'b'   ? TEXT_BELOW * F
                : v == 'c' ? -TEXT_CAP * F / 2
                : v == 't' ? -TEXT_CAP * F
                           : 0.0;
  double across_lo = base - TEXT_BELOW * F, across_hi = base + TEXT_ABOVE * F;
  const double x0 = box.x0 + margin, x1 = box.x1 - margin, y0 = box.y0, y1 = box.y1;
  if (turned) {
    // Turned by 90 degrees: the baseline runs up, and "up" points left.
    *x += inward(*x - across_hi, *x - across_lo, x0, x1);
    *y += inward(*y + along_lo, *y + along_lo + width, y0, y1);
  } else {
    *x += inward(*x + along_lo, *x + along_lo + width, x0, x1);
    *y += inward(*y + across_lo, *y + across_hi, y0, y1);
  }
}

void move_onto_page(const Placement &place, double width, double F, int h, int v, bool turned,
                    double margin, double *x, double *y) {
  if (!(place.scale > 0.0)) return;
  PageBox box;
  page_of(place, &box.x0, &box.y0, &box.x1, &box.y1);
  move_into_box(box, width, F, h, v, turned, margin, x, y);
}

LabelPlan plan_labels(const Layout &l, bool horizontal, const TextMeasure &m) {
  LabelPlan plan;
  Side s = side_of(l, horizontal);
  const Axis *axis = s.axis;
  if (axis->omit_ticks || axis->user_subsubticks) return plan;
  if (axis->time) {
    int room = 1;
    TimeAxisLayout t = fitted_time_layout(s, m, &room);
    for (const TimeTick &tick : t.ticks) plan.time_ticks.push_back({tick.at, tick.label});
    plan.time_subticks = std::move(t.subticks);
    plan.step = t.step;
    plan.end_text = t.common;
    return plan;
  }
  plan.offset = choose_tick_offset(axis, s.t);
  plan.every = numeric_label_step(s, plan.offset, m);
  if (plan.offset.used) plan.end_text = plan.offset.text;
  return plan;
}

void round_time_axis(Layout *l, bool horizontal, const TextMeasure &m) {
  Transform *t = horizontal ? &l->x_trans : &l->y_trans;
  // A wider span may call for a longer step, which is rounded to again.
  for (int pass = 0; pass < 3; pass++) {
    Side s = side_of(*l, horizontal);
    int room = 1;
    fitted_time_layout(s, m, &room);
    double lo, hi;
    round_out_time_span({t->data_min, t->data_max, s.axis->zone, room}, &lo, &hi);
    if (lo == t->data_min && hi == t->data_max) break;
    t->data_min = lo;
    t->data_max = hi;
    t->data_range = hi - lo;
  }
}

void fit_labels(Layout *l, const GraphSettings &gs, const LabelPlan &x, const LabelPlan &y,
                const TextMeasure &m) {
  // A style that fits the frame to its text has made room for the labels
  // on the whole page, which the rules for the drawing area's square do
  // not know of.
  if (!l->style.fit_text) {
    x_labels_onto_page(l, gs.place, m);
    l->y_marks.label_scale = y_label_scale(*l, gs, m);
    y_labels_clear_of_corner(l, m);
  }
  place_end_text(l, true, x.end_text, m);
  place_end_text(l, false, y.end_text, m);
}
