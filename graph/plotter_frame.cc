// plotter_frame.cc: drawing everything of a graph's layout but the data:
// the blanked canvas, the title, the frame in one of five grid styles,
// ticks and subticks with their labels, the intermediate marks of
// logarithmic axes, the dotted zero and grid lines, and the two axis
// labels. Text is measured here, by the plotter that draws it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plotter.h"
#include "progname.h"

namespace {

void segment(Plotter *plotter, const Segment &s) {
  vx_fmove_r(plotter, s.x0, s.y0);
  vx_fcont_r(plotter, s.x1, s.y1);
}

double set_font(Plotter *plotter, const Layout &l, const Axis *axis) {
  vx_fontname_r(plotter, axis->font_name);
  return vx_ffontsize_r(plotter, l.frame.P * axis->font_size);
}

// ---- keeping the axis labels and the title on the page ----

// The extent of a line of text across its baseline, in ems: what stands
// above the baseline (capitals, accents, superscripts) and below it, and
// the cap height that vertical justification aligns with.
constexpr double TEXT_ABOVE = 0.9, TEXT_BELOW = 0.25, TEXT_CAP = 0.72;

// Shifts [lo, hi] by the least amount that brings it into [min, max]; an
// extent larger than that keeps its start on the page.
double inward(double lo, double hi, double min, double max) {
  if (lo < min) return min - lo;
  if (hi > max) return std::max(max - hi, min - lo);
  return 0.0;
}

// Moves the anchor of a placed label (in font size F) inward just enough
// for the whole label to lie on the page, and leaves it where it is when
// the label fits.
void fit_on_page(const Multigrapher *mg, const TextPlacement &p, double F, double *x, double *y) {
  const char *text = p.text;
  if (text == nullptr || text[0] == '\0' || !(mg->place.scale > 0.0)) return;
  double width = vx_flabelwidth_r(mg->plotter, text);
  if (!std::isfinite(width) || !std::isfinite(F)) return;
  // Along the baseline from the anchor, and across it (upwards).
  double along_lo = p.h == 'c' ? -width / 2 : p.h == 'r' ? -width : 0.0;
  double base = p.v == 'b'   ? TEXT_BELOW * F
                : p.v == 'c' ? -TEXT_CAP * F / 2
                : p.v == 't' ? -TEXT_CAP * F
                             : 0.0;
  double across_lo = base - TEXT_BELOW * F, across_hi = base + TEXT_ABOVE * F;
  // The page in graph units.
  double s = mg->place.scale;
  double page_x0 = -mg->place.x * PLOT_SIZE / s;
  double page_y0 = -mg->place.y * PLOT_SIZE / s;
  double page_x1 = page_x0 + PLOT_SIZE / s, page_y1 = page_y0 + PLOT_SIZE / s;
  if (p.turned) {
    // Turned by 90 degrees: the baseline runs up, and "up" points left.
    *x += inward(*x - across_hi, *x - across_lo, page_x0, page_x1);
    *y += inward(*y + along_lo, *y + along_lo + width, page_y0, page_y1);
  } else {
    *x += inward(*x + along_lo, *x + along_lo + width, page_x0, page_x1);
    *y += inward(*y + across_lo, *y + across_hi, page_y0, page_y1);
  }
}

// A title or axis label; W is the width of the widest y tick label.
void draw_text(const Multigrapher *mg, const TextPlacement &p, double W) {
  if (p.text == nullptr) return;
  Plotter *pl = mg->plotter;
  vx_fontname_r(pl, p.font_name);
  double F = vx_ffontsize_r(pl, p.font_size);
  double x, y;
  text_anchor(p, F, W, &x, &y);
  fit_on_page(mg, p, F, &x, &y);
  vx_fmove_r(pl, x, y);
  if (p.turned) vx_textangle_r(pl, 90);
  vx_alabel_r(pl, p.h, p.v, p.text);
  if (p.turned) vx_textangle_r(pl, 0);
}

void draw_canvas(const Multigrapher *mg) {
  Plotter *pl = mg->plotter;
  const Layout &l = mg->layout;
  double b = l.blankout_fraction;
  vx_savestate_r(pl);
  if (vx_havecap_r(pl, "SETTABLE_BACKGROUND") != 0 && mg->bg_color != nullptr)
    vx_colorname_r(pl, mg->bg_color);
  else
    vx_colorname_r(pl, "white");
  vx_filltype_r(pl, 1);
  vx_fbox_r(pl, map_area(&l.x_trans, 0.5 - b / 2.0), map_area(&l.y_trans, 0.5 - b / 2.0),
            map_area(&l.x_trans, 0.5 + b / 2.0), map_area(&l.y_trans, 0.5 + b / 2.0));
  vx_restorestate_r(pl);
}

void draw_lines(Plotter *pl, const Layout &l) {
  const FrameGeometry &f = l.frame;
  double h = f.h;
  switch (l.grid_style) {
    case 1: {
      // Axis lines only; the free ends reach out over half the line width.
      double x_end = f.xb > f.xa ? f.xb + h : f.xb - h;
      double y_end = f.yb > f.ya ? f.yb + h : f.yb - h;
      vx_fmove_r(pl, x_end, f.ya);
      vx_fcont_r(pl, f.xa, f.ya);
      vx_fcont_r(pl, f.xa, y_end);
      break;
    }
    case 2:
    case 3: vx_fbox_r(pl, f.left, f.bottom, f.right, f.top); break;
    case 4:
      vx_fline_r(pl, f.xa, f.bottom - h, f.xa, f.top + h);
      vx_fline_r(pl, f.left - h, f.ya, f.right + h, f.ya);
      break;
    default: break;
  }
}

// One mark: its label, its grid line and its ticks. The widths of the
// labels of a measured axis are taken for the axis label's place.
void draw_mark(Plotter *pl, const TickMark &m, bool measured, double *widest) {
  if (m.labelled) {
    const char *text = m.label.text.c_str();
    if (measured) *widest = std::max(*widest, vx_flabelwidth_r(pl, text));
    vx_fmove_r(pl, m.label.x, m.label.y);
    vx_alabel_r(pl, m.label.h, m.label.v, text);
  }
  if (m.grid) {
    vx_linemod_r(pl, "dotted");
    segment(pl, m.grid_line);
    vx_linemod_r(pl, "solid");
  }
  for (int i = 0; i < m.marks; i++) segment(pl, m.mark[i]);
}

void draw_ticks(Plotter *pl, const Layout &l, const AxisMarks &marks, const Axis *axis,
                double *widest) {
  if (!marks.ticks_drawn) return;
  set_font(pl, l, axis);
  for (const TickMark &m : marks.ticks) draw_mark(pl, m, marks.measured, widest);
  for (const TickMark &m : marks.subticks) draw_mark(pl, m, marks.measured, widest);
  if (marks.zero_line) {
    const Segment &z = marks.zero;
    vx_linemod_r(pl, "dotted");
    vx_fline_r(pl, z.x0, z.y0, z.x1, z.y1);
    vx_linemod_r(pl, "solid");
  }
}

// Every intermediate mark sets the axis's font, also one outside the
// limits, which draws nothing.
void draw_subsubticks(Plotter *pl, const Layout &l, const AxisMarks &marks, const Axis *axis,
                      double *widest) {
  if (!marks.subsubticks_drawn) return;
  for (const TickMark &m : marks.subsubticks) {
    set_font(pl, l, axis);
    if (m.shown) draw_mark(pl, m, marks.measured, widest);
  }
}

bool tick_warning_printed = false;

// Too few labelled ticks tell too little; said once a run.
void warn_of_few_labels(const Layout &l) {
  if (l.grid_style == 0 || tick_warning_printed) return;
  if ((!l.x_axis.omit_ticks && l.x_marks.labelled <= 2) ||
      (!l.y_axis.omit_ticks && l.y_marks.labelled <= 2)) {
    std::fprintf(stderr,
                 "%s: the tick spacing is adjusted, as there were too few labelled axis ticks\n",
                 progname);
    tick_warning_printed = true;
  }
}

}  // namespace

void draw_frame_of_graph(Multigrapher *mg, bool draw_canvas_first) {
  Plotter *pl = mg->plotter;
  const Layout &l = mg->layout;
  vx_savestate_r(pl);
  if (l.frame_color != nullptr) vx_pencolorname_r(pl, l.frame_color);
  vx_flinewidth_r(pl, l.frame_line_width * PLOT_SIZE);
  vx_linemod_r(pl, "solid");
  vx_filltype_r(pl, 0);

  if (draw_canvas_first) draw_canvas(mg);

  draw_text(mg, l.title, 0.0);
  if (l.grid_style != 0) {
    double widest = 0.0;  // of the y tick labels
    draw_lines(pl, l);
    draw_ticks(pl, l, l.x_marks, &l.x_axis, &widest);
    draw_ticks(pl, l, l.y_marks, &l.y_axis, &widest);
    draw_subsubticks(pl, l, l.x_marks, &l.x_axis, &widest);
    draw_subsubticks(pl, l, l.y_marks, &l.y_axis, &widest);
    draw_text(mg, l.x_label, widest);
    draw_text(mg, l.y_label, widest);
  }
  if (!mg->hold_flushes) vx_flushpl_r(pl);
  vx_restorestate_r(pl);
  warn_of_few_labels(l);
}
