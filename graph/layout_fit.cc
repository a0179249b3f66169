// layout_fit.cc: the plot area of a style that fits the frame to its text.
// The frame fills the whole page (any shape) but for margins measured from
// what stands beside it: the tick labels (their widths as the device draws
// them), the axis labels and the title. Sizes are in points at the page's
// real size, so that a figure looks the same in every format.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "layout.h"

namespace {

// The extent of a line of text across its baseline, in ems, as the drawing
// assumes it (plotter_frame.cc): above and below the baseline, and the cap
// height that vertical justification aligns with. A superscript rises
// about this far above the cap height.
constexpr double SUPERSCRIPT = 0.45;  // the rise of a superscript, of the font size

bool has_superscript(const std::string &text) { return text.find("\\sp") != std::string::npos; }

// What the labels of one axis need: the widest, whether any has a
// superscript, and the widths of those at the two ends of the axis.
struct LabelExtent {
  double widest = 0.0;
  bool superscript = false;
  double at_start = 0.0, at_end = 0.0;  // widths of labels at the ends
  bool any = false;
};

LabelExtent extent_of(const AxisMarks &marks, const Transform &t, const Device &d, const Axis &axis,
                      double F) {
  LabelExtent e;
  const double lo = map_area(&t, 0.0), hi = map_area(&t, 1.0);
  const double near = 1e-6 * std::fabs(hi - lo);
  for (const std::vector<TickMark> *list : {&marks.ticks, &marks.subsubticks})
    for (const TickMark &m : *list) {
      if (!m.labelled || !m.shown) continue;
      const double w = d.label_width ? d.label_width(axis.font_name, F, m.label.text.c_str())
                                     : 0.6 * F * static_cast<double>(m.label.text.size());
      e.any = true;
      e.widest = std::max(e.widest, w);
      e.superscript = e.superscript || has_superscript(m.label.text);
      // A horizontal axis's labels stand at their x, a vertical one's at y.
      const double pos = marks.measured ? m.label.y : m.label.x;
      if (std::fabs(pos - lo) <= near) e.at_start = std::max(e.at_start, w);
      if (std::fabs(pos - hi) <= near) e.at_end = std::max(e.at_end, w);
    }
  return e;
}

void place(Transform *t, double from, double to) {
  t->frac_min = from / PLOT_SIZE;
  t->frac_range = (to - from) / PLOT_SIZE;
  t->frac_max = to / PLOT_SIZE;
  t->device_min = 0.0;
  t->device_max = PLOT_SIZE;
  t->device_range = PLOT_SIZE;
}

// Margins beyond the frame on its four sides.
struct Margins {
  double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
};

// Shrinks margins that leave less than a fifth of the page's side for the
// frame, in proportion.
void keep_room(double *a, double *b, double side) {
  const double most = 0.8 * side;
  if (*a + *b > most && *a + *b > 0.0) {
    const double k = most / (*a + *b);
    *a *= k;
    *b *= k;
  }
}

}  // namespace

TextFit fit_area_to_text(Layout *l, const GraphSettings &s, const Device &d, FrameSettings *frame) {
  const Style &st = s.style;
  // Graph units in a point; a page of unknown size counts as 8.5 inches.
  const double pt = d.unit_pt > 0.0 ? 1.0 / d.unit_pt : PLOT_SIZE / 612.0;
  const double F = st.text_pt * pt, Ft = st.title_pt * pt, pad = st.pad_pt * pt;
  const double tick = st.tick_pt * pt;
  const double lw =
      frame->line_width >= 0.0 ? frame->line_width * PLOT_SIZE : st.frame_line_pt * pt;
  frame->line_width = lw / PLOT_SIZE;
  l->data_line_width = st.line_pt * pt;
  const double h = d.wide_lines ? 0.5 * lw : 0.0;
  const bool outward = s.frame.tick_size < 0.0;

  // The labels' texts, from a probe laid out on the whole page.
  const double X0 = d.page_x0, X1 = d.page_x1, Y0 = d.page_y0, Y1 = d.page_y1;
  Layout probe = *l;
  probe.grid_style = frame->grid_style;
  probe.tick_size = 0.02;
  probe.subtick_size = 0.008;
  place(&probe.x_trans, X0, X1);
  place(&probe.y_trans, Y0, Y1);
  probe.frame = frame_of(probe, h);
  LabelExtent xe, ye;
  if (probe.grid_style != 0) {
    // Every tick labelled as the seed labels it: the widest the labels get.
    lay_out_ticks(&probe, true, LabelPlan{});
    lay_out_ticks(&probe, false, LabelPlan{});
    xe = extent_of(probe.x_marks, probe.x_trans, d, probe.x_axis, F);
    ye = extent_of(probe.y_marks, probe.y_trans, d, probe.y_axis, F);
  }

  // Tick labels keep clear of the axis line and, at the corner where both
  // axes have their first labels, of each other: an x label's top stays a
  // point below the lowest y label's half height (with superscripts, which
  // raise the x labels and lower the centred y labels, a quarter em more).
  const bool raised = xe.superscript || ye.superscript;
  const double corner = 0.5 * TEXT_CAP * F + pt + (raised ? 0.25 * F : 0.0);
  const double clearance = std::max((outward ? 1.75 : 0.75) * tick + h, corner);

  // The side of each axis's labels, and the opposite side.
  const bool x_top = probe.frame.x_axis_at_top, y_right = probe.frame.y_axis_at_right;
  const bool framed = frame->grid_style != 0;
  const double x_ticks_h =
      xe.any ? clearance + (TEXT_CAP + TEXT_BELOW) * F + (xe.superscript ? SUPERSCRIPT * F : 0.0)
             : 0.0;
  // The axes as drawn (after transposition) carry their labels.
  const char *y_text = l->y_axis.label;
  const bool x_label = framed && l->x_axis.label != nullptr;
  const bool y_label = framed && y_text != nullptr && y_text[0] != '\0';
  // The x label's cap height stands 2.5 pt below the tick labels (or the
  // ticks, pointing out).
  const double x_label_top =
      std::max(x_ticks_h - TEXT_BELOW * F, (outward ? 2.125 : 0.875) * tick + h) + 2.5 * pt;
  const double x_label_h = x_label ? x_label_top + (TEXT_CAP + TEXT_BELOW) * F : 0.0;
  double x_side = std::max({x_ticks_h, x_label_h, h});
  double y_side = ye.any ? clearance + ye.widest : h;
  if (y_label) {
    double across = TEXT_ABOVE * F;
    if (s.frame.no_rotate_y_label)
      across = d.label_width ? d.label_width(l->y_axis.font_name, F, y_text) : 0.0;
    y_side = std::max(y_side, clearance + 1.15 * ye.widest + 0.5 * F + across);
  }
  // The title stands above the frame unless the x axis does.
  double title_h = 0.0;
  if (framed && !x_top && s.frame.title != nullptr && s.frame.title[0] != '\0') {
    const double lift = (frame->grid_style == 1 || frame->grid_style == 2) && outward ? 1.0 : 0.5;
    title_h = lift * tick + 0.65 * Ft + h + (TEXT_BELOW + TEXT_ABOVE) * Ft;
  }
  // A label at the end of an axis reaches beyond the frame by half itself
  // along it, a y label also by half its height (more with a superscript).
  const double y_over =
      ye.any ? 0.5 * TEXT_CAP * F + (ye.superscript ? SUPERSCRIPT * F : 0.0) : 0.0;
  Margins m;
  double &x_near = x_top ? m.top : m.bottom, &x_far = x_top ? m.bottom : m.top;
  double &y_near = y_right ? m.right : m.left, &y_far = y_right ? m.left : m.right;
  x_near = std::max(x_side, y_over);
  x_far = std::max({title_h, y_over, h});
  y_near = y_side;
  y_far = h;
  m.left = std::max(m.left, 0.5 * xe.at_start);
  m.right = std::max(m.right, 0.5 * xe.at_end);
  m.left += pad;
  m.right += pad + std::max(0.0, frame->right_room);
  m.bottom += pad;
  m.top += pad;
  keep_room(&m.left, &m.right, X1 - X0);
  keep_room(&m.bottom, &m.top, Y1 - Y0);

  place(&l->x_trans, X0 + m.left, X1 - m.right);
  place(&l->y_trans, Y0 + m.bottom, Y1 - m.top);
  const double P = plot_size(*l);
  l->x_axis.font_size = l->y_axis.font_size = F / P;
  frame->font_size = F / P;
  frame->title_font_size = Ft / P;
  frame->tick_size = (outward ? -tick : tick) / P;
  TextFit fit;
  fit.clearance = clearance;
  // The anchor of the x label lies its gap, 1.2 em and half the frame line
  // beyond the axis (text_anchor).
  fit.x_label_gap = x_label_top - 1.2 * F - h;
  return fit;
}
