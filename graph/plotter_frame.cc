// plotter_frame.cc: drawing everything of a graph's layout but the data:
// the blanked canvas, the title, the frame in one of five grid styles,
// ticks and subticks with their labels, the text at an axis's end, the
// intermediate marks of logarithmic axes, the dotted zero and grid lines,
// and the two axis labels. The title and the axis labels are placed here,
// in the font size the plotter grants: kept on the page and clear of the
// axes' end texts.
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

// Moves the anchor of a line of text (in the font in effect, of size F)
// inward just enough for the whole of it to lie on the page, at least
// `margin` from its sides, and leaves it where it is when it fits.
void fit_on_page(const Multigrapher *mg, const char *text, int h, int v, bool turned, double F,
                 double margin, double *x, double *y) {
  if (text == nullptr || text[0] == '\0' || !(mg->place.scale > 0.0)) return;
  double width = vx_flabelwidth_r(mg->plotter, text);
  // A style that fits the frame to its text keeps text on the whole page;
  // the others on the drawing area's square.
  if (!mg->layout.style.fit_text) {
    move_onto_page(mg->place, width, F, h, v, turned, margin, x, y);
    return;
  }
  // The whole page, in graph units.
  const double s = mg->place.scale;
  const PageBox page{
      (mg->page_x0 - mg->place.x * PLOT_SIZE) / s, (mg->page_y0 - mg->place.y * PLOT_SIZE) / s,
      (mg->page_x1 - mg->place.x * PLOT_SIZE) / s, (mg->page_y1 - mg->place.y * PLOT_SIZE) / s};
  move_into_box(page, width, F, h, v, turned, margin, x, y);
}

// A box of upright text, in device units.
struct TextBox {
  bool drawn = false;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

TextBox box_of(const TickLabel &t, double width, double F) {
  if (t.text.empty()) return {};
  double x0 = t.h == 'r' ? t.x - width : t.h == 'c' ? t.x - width / 2 : t.x;
  double base = t.v == 'b' ? t.y + TEXT_BELOW * F : t.v == 't' ? t.y - TEXT_CAP * F : t.y;
  return {true, x0, x0 + width, base - TEXT_BELOW * F, base + TEXT_ABOVE * F};
}

bool meet(const TextBox &a, const TextBox &b) {
  return a.drawn && b.drawn && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The font size of an axis's end text.
double end_text_size(const Layout &l, const Axis *axis, const AxisMarks &marks) {
  return l.frame.P * axis->font_size * marks.label_scale;
}

TextBox end_text_box(const Layout &l, bool horizontal) {
  const AxisMarks &marks = horizontal ? l.x_marks : l.y_marks;
  const Axis *axis = horizontal ? &l.x_axis : &l.y_axis;
  return box_of(marks.end, marks.end_width, end_text_size(l, axis, marks));
}

// The title, above the plot; above the y axis's end text, too, where the
// two would meet.
TextBox draw_title(const Multigrapher *mg, const TextPlacement &p) {
  if (p.text == nullptr) return {};
  Plotter *pl = mg->plotter;
  vx_fontname_r(pl, p.font_name);
  double F = vx_ffontsize_r(pl, p.font_size);
  double x, y;
  text_anchor(p, F, 0.0, &x, &y);
  TextBox end = end_text_box(mg->layout, false);
  if (end.drawn) {
    // Justified at its bottom: the box starts at the anchor.
    TextBox title = box_of({p.text, x, y, p.h, p.v}, vx_flabelwidth_r(pl, p.text), F);
    if (meet(title, end)) y = end.y1 + LABEL_GAP * F;
  }
  fit_on_page(mg, p.text, p.h, p.v, false, F, 0.0, &x, &y);
  vx_fmove_r(pl, x, y);
  vx_alabel_r(pl, p.h, p.v, p.text);
  return box_of({p.text, x, y, p.h, p.v}, vx_flabelwidth_r(pl, p.text), F);
}

// The x label stands on the line of the axis's end text, unless the two
// would meet: then a line further out or, where the page has no room for
// that, clear of it to its left.
void draw_x_label(const Multigrapher *mg, const TextPlacement &p, double W) {
  if (p.text == nullptr) return;
  Plotter *pl = mg->plotter;
  const Layout &l = mg->layout;
  vx_fontname_r(pl, p.font_name);
  double F = vx_ffontsize_r(pl, p.font_size);
  double x, y;
  text_anchor(p, F, W, &x, &y);
  const double end_width = l.x_marks.end_width;
  bool meets = false;
  double half = 0.0;
  if (!l.x_marks.end.text.empty() && p.text[0] != '\0') {
    half = vx_flabelwidth_r(pl, p.text) / 2;
    meets = x + half + LABEL_GAP * F > l.frame.right - end_width;
    if (meets) y += p.far ? LABEL_LINE * F : -LABEL_LINE * F;
  }
  double wanted_y = y;
  fit_on_page(mg, p.text, p.h, p.v, false, F, 0.0, &x, &y);
  if (meets && std::fabs(y - wanted_y) > (LABEL_LINE - 1.0) * F) {
    x = std::min(x, l.frame.right - end_width - LABEL_GAP * F - half);
    y = wanted_y + (p.far ? -LABEL_LINE * F : LABEL_LINE * F);
    fit_on_page(mg, p.text, p.h, p.v, false, F, 0.0, &x, &y);
  }
  vx_fmove_r(pl, x, y);
  vx_alabel_r(pl, p.h, p.v, p.text);
}

// The y label beyond the widest tick label W. Upright (-Q), it keeps the
// tick labels' gap to the frame from the page's edge; where it has no room
// beside the tick labels it goes over the axis's top end (under the bottom
// end when the x axis is at the top), over its end text, and over the
// title if they would meet. Turned, a label longer than the axis keeps
// below the axis's end text.
void draw_y_label(const Multigrapher *mg, const TextPlacement &p, double W, const TextBox &title) {
  if (p.text == nullptr) return;
  Plotter *pl = mg->plotter;
  const Layout &l = mg->layout;
  const FrameGeometry &f = l.frame;
  vx_fontname_r(pl, p.font_name);
  double F = vx_ffontsize_r(pl, p.font_size);
  double x, y;
  text_anchor(p, F, W, &x, &y);
  int h = p.h, v = p.v;
  const bool end_text = !l.y_marks.end.text.empty();
  if (!p.turned) {
    double w = vx_flabelwidth_r(pl, p.text);
    double x0 = 0, x1 = 0;
    if (mg->place.scale > 0.0) {
      double s = mg->place.scale;
      x0 = -mg->place.x * PLOT_SIZE / s;
      x1 = x0 + PLOT_SIZE / s;
    }
    // Beside, it may come as near the tick labels as a word space.
    double nearest = f.c + W + LABEL_GAP * F;
    bool beside =
        !(mg->place.scale > 0.0) || (p.far ? x + w <= x1 - f.c || x1 - f.c - w >= f.xa + nearest
                                           : x - w >= x0 + f.c || x0 + f.c + w <= f.xa - nearest);
    if (!beside) {
      double line = (TEXT_ABOVE + TEXT_BELOW + LABEL_GAP) * F;
      double out = 0.75 * F + f.h + (end_text ? line : 0.0);
      x = p.far ? f.xa + f.c : f.xa - f.c;
      y = f.x_axis_at_top ? f.bottom - out : f.top + out;
      v = f.x_axis_at_top ? 't' : 'b';
      double lo = h == 'r' ? x - w : x;
      fit_on_page(mg, p.text, 'l', v, false, F, f.c, &lo, &y);
      x = h == 'r' ? lo + w : lo;
      TextBox box = box_of({p.text, x, y, h, v}, w, F);
      if (v == 'b' && meet(box, title)) y = title.y1 + LABEL_GAP * F;
    }
    fit_on_page(mg, p.text, h, v, false, F, f.c, &x, &y);
    vx_fmove_r(pl, x, y);
    vx_alabel_r(pl, h, v, p.text);
    return;
  }
  if (end_text && !f.x_axis_at_top) {
    double top = y + vx_flabelwidth_r(pl, p.text) / 2;
    double end_bottom = end_text_box(l, false).y0 - LABEL_GAP * F;
    if (top > end_bottom) y -= top - end_bottom;
  }
  fit_on_page(mg, p.text, h, v, true, F, 0.0, &x, &y);
  vx_fmove_r(pl, x, y);
  vx_textangle_r(pl, 90);
  vx_alabel_r(pl, h, v, p.text);
  vx_textangle_r(pl, 0);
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

// The text at an axis's end, in the font of its tick labels.
void draw_end_text(const Multigrapher *mg, const AxisMarks &marks, double F) {
  const TickLabel &e = marks.end;
  if (e.text.empty()) return;
  double x = e.x, y = e.y;
  fit_on_page(mg, e.text.c_str(), e.h, e.v, false, F, 0.0, &x, &y);
  vx_fmove_r(mg->plotter, x, y);
  vx_alabel_r(mg->plotter, e.h, e.v, e.text.c_str());
}

void draw_ticks(const Multigrapher *mg, const AxisMarks &marks, const Axis *axis, double *widest) {
  if (!marks.ticks_drawn) return;
  Plotter *pl = mg->plotter;
  const Layout &l = mg->layout;
  double F = set_font(pl, l, axis);
  if (marks.label_scale < 1.0) F = vx_ffontsize_r(pl, F * marks.label_scale);
  for (const TickMark &m : marks.ticks) draw_mark(pl, m, marks.measured, widest);
  for (const TickMark &m : marks.subticks) draw_mark(pl, m, marks.measured, widest);
  if (marks.zero_line) {
    const Segment &z = marks.zero;
    vx_linemod_r(pl, "dotted");
    vx_fline_r(pl, z.x0, z.y0, z.x1, z.y1);
    vx_linemod_r(pl, "solid");
  }
  draw_end_text(mg, marks, F);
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
  // A time axis chooses its own step: it is not told of.
  if ((!l.x_axis.omit_ticks && !l.x_axis.time && l.x_marks.labelled <= 2) ||
      (!l.y_axis.omit_ticks && !l.y_axis.time && l.y_marks.labelled <= 2)) {
    std::fprintf(stderr,
                 "%s: the tick spacing is adjusted, as there were too few labelled axis ticks\n",
                 progname);
    tick_warning_printed = true;
  }
}

}  // namespace

void draw_frame_of_graph(Multigrapher *mg, bool draw_canvas_first, bool warn) {
  Plotter *pl = mg->plotter;
  const Layout &l = mg->layout;
  vx_savestate_r(pl);
  if (l.frame_color != nullptr) vx_pencolorname_r(pl, l.frame_color);
  vx_flinewidth_r(pl, l.frame_line_width * PLOT_SIZE);
  vx_linemod_r(pl, "solid");
  vx_filltype_r(pl, 0);

  if (draw_canvas_first) {
    figure_part(mg, VX_PART_STATIC);
    draw_canvas(mg);
  }

  figure_part(mg, VX_PART_TITLE);
  TextBox title = draw_title(mg, l.title);
  if (l.grid_style != 0) {
    double widest = 0.0;  // of the y tick labels
    figure_part(mg, VX_PART_FRAME);
    draw_lines(pl, l);
    draw_ticks(mg, l.x_marks, &l.x_axis, &widest);
    draw_ticks(mg, l.y_marks, &l.y_axis, &widest);
    draw_subsubticks(pl, l, l.x_marks, &l.x_axis, &widest);
    draw_subsubticks(pl, l, l.y_marks, &l.y_axis, &widest);
    figure_part(mg, VX_PART_X_LABEL);
    draw_x_label(mg, l.x_label, widest);
    figure_part(mg, VX_PART_Y_LABEL);
    draw_y_label(mg, l.y_label, widest, title);
  }
  if (!mg->hold_flushes) vx_flushpl_r(pl);
  vx_restorestate_r(pl);
  if (warn) warn_of_few_labels(l);
}
