// plotter_frame.cc: everything of a graph but the data: the blanked canvas,
// the title, the frame in one of five grid styles, ticks and subticks with
// their labels, the intermediate marks of logarithmic axes, the dotted zero
// and grid lines, and the two axis labels.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plotter.h"
#include "progname.h"

namespace {

// Where things go on the page for one graph, in device units.
struct Frame {
  Plotter *plotter;
  double P;       // plot size
  double h;       // half the frame line width
  double T;       // signed tick size
  double c;       // clearance between an axis line and its tick labels
  double L;       // tick vector from a bottom or left line
  double xa, xb;  // abscissa of the y axis, and of the opposite side
  double ya, yb;  // height of the x axis, and of the opposite side
  bool x_axis_at_top;
  bool y_axis_at_right;
};

// Lengthens a tick (or subtick) by half the frame line, so that it reaches
// its full length beyond the inner edge of a wide frame line.
double tick_vector(double length, double h) { return length > 0.0 ? length + h : length - h; }

double label_clearance(double P, double T, double h) {
  return P * (T >= 0.0 ? 0.75 : 1.75) * fabs(T) + h;
}

Frame frame_of(const Multigrapher *mg) {
  Frame f;
  f.plotter = mg->plotter;
  f.P = plot_size(mg);
  f.h = mg->half_line_width;
  f.T = mg->tick_size;
  f.c = label_clearance(f.P, f.T, f.h);
  f.L = tick_vector(f.P * f.T, f.h);
  f.x_axis_at_top = mg->y_axis.use_far_position != 0;
  f.y_axis_at_right = mg->x_axis.use_far_position != 0;
  // The frame's sides stand at the edges of the plot area whatever the
  // direction of an axis; axes through the origin stand at a data value,
  // so on a reversed axis they follow the data.
  double (*place)(const Transform *, double) = mg->grid_style == 4 ? map_data : map_edge;
  double y_near = place(&mg->y_trans, mg->y_axis.other_axis_at);
  double y_far = place(&mg->y_trans, mg->y_axis.other_axis_at_far);
  double x_near = place(&mg->x_trans, mg->x_axis.other_axis_at);
  double x_far = place(&mg->x_trans, mg->x_axis.other_axis_at_far);
  f.ya = f.x_axis_at_top ? y_far : y_near;
  f.yb = f.x_axis_at_top ? y_near : y_far;
  f.xa = f.y_axis_at_right ? x_far : x_near;
  f.xb = f.y_axis_at_right ? x_near : x_far;
  return f;
}

double ax(const Multigrapher *mg, double f) { return map_area(&mg->x_trans, f); }
double ay(const Multigrapher *mg, double f) { return map_area(&mg->y_trans, f); }

void segment(Plotter *plotter, double x0, double y0, double x1, double y1) {
  vx_fmove_r(plotter, x0, y0);
  vx_fcont_r(plotter, x1, y1);
}

// The near tick stands on the x axis, the far one on the opposite side;
// both point into the plot area when the tick size is positive.
void x_ticks(const Multigrapher *mg, const Frame &f, double x, double vec) {
  double inward = f.x_axis_at_top ? -vec : vec;
  if (mg->grid_style == 2 || mg->grid_style == 3) segment(f.plotter, x, f.yb, x, f.yb - inward);
  if (mg->grid_style >= 1 && mg->grid_style <= 4) segment(f.plotter, x, f.ya, x, f.ya + inward);
}

void y_ticks(const Multigrapher *mg, const Frame &f, double y, double vec) {
  double inward = f.y_axis_at_right ? -vec : vec;
  if (mg->grid_style == 2 || mg->grid_style == 3) segment(f.plotter, f.xb, y, f.xb - inward, y);
  if (mg->grid_style >= 1 && mg->grid_style <= 4) segment(f.plotter, f.xa, y, f.xa + inward, y);
}

void x_grid_line(const Multigrapher *mg, const Frame &f, double x) {
  vx_linemod_r(f.plotter, "dotted");
  segment(f.plotter, x, ay(mg, 0.0), x, ay(mg, 1.0));
  vx_linemod_r(f.plotter, "solid");
}

void y_grid_line(const Multigrapher *mg, const Frame &f, double y) {
  vx_linemod_r(f.plotter, "dotted");
  segment(f.plotter, ax(mg, 0.0), y, ax(mg, 1.0), y);
  vx_linemod_r(f.plotter, "solid");
}

double set_font(const Frame &f, const Axis *axis) {
  vx_fontname_r(f.plotter, axis->font_name);
  return vx_ffontsize_r(f.plotter, f.P * axis->font_size);
}

void x_tick_label(Multigrapher *mg, const Frame &f, double x, double value) {
  char text[TICK_LABEL_SIZE];
  print_tick_label(text, &mg->x_axis, &mg->x_trans, value);
  if (f.x_axis_at_top) {
    vx_fmove_r(f.plotter, x, f.ya + f.c);
    vx_alabel_r(f.plotter, 'c', 'b', text);
  } else {
    vx_fmove_r(f.plotter, x, f.ya - f.c);
    vx_alabel_r(f.plotter, 'c', 't', text);
  }
  mg->x_axis.labelled_tick_count++;
}

void y_tick_label(Multigrapher *mg, const Frame &f, double y, double value) {
  char text[TICK_LABEL_SIZE];
  print_tick_label(text, &mg->y_axis, &mg->y_trans, value);
  double width = vx_flabelwidth_r(f.plotter, text);
  if (width > mg->y_axis.max_label_width) mg->y_axis.max_label_width = width;
  if (f.y_axis_at_right) {
    vx_fmove_r(f.plotter, f.xa + f.c, y);
    vx_alabel_r(f.plotter, 'l', 'c', text);
  } else {
    vx_fmove_r(f.plotter, f.xa - f.c, y);
    vx_alabel_r(f.plotter, 'r', 'c', text);
  }
  mg->y_axis.labelled_tick_count++;
}

bool within(const Transform *t, double v) {
  double epsilon = 1e-6 * t->data_range;
  return v >= t->data_min - epsilon && v <= t->data_max + epsilon;
}

// Whether an axis of grid style 4 crosses the other strictly between the
// other's limits (then labels at the crossing would sit on that axis).
bool crosses_inside(const Axis *crossing, const Transform *t) {
  return crossing->other_axis_at != t->data_min && crossing->other_axis_at != t->data_max;
}

// Centre of an axis label: the middle of the axis, or with grid style 4 the
// middle of the longer part beside the crossing.
double label_centre(const Multigrapher *mg, const Axis *axis, const Transform *t,
                    bool crossing_inside) {
  if (mg->grid_style == 4 && crossing_inside) {
    double p = axis->other_axis_at;
    return t->data_max - p < p - t->data_min ? (p + t->data_min) / 2.0 : (t->data_max + p) / 2.0;
  }
  return (t->data_min + t->data_max) / 2.0;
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

// Moves the anchor of a label (justified h, v; upright or turned by 90
// degrees) inward just enough for the whole label to lie on the page,
// and leaves it where it is when the label fits.
void fit_on_page(const Multigrapher *mg, double *x, double *y, int h, int v, bool turned,
                 const char *text, double F) {
  if (text == nullptr || text[0] == '\0' || !(mg->page_scale > 0.0)) return;
  double width = vx_flabelwidth_r(mg->plotter, text);
  if (!std::isfinite(width) || !std::isfinite(F)) return;
  // Along the baseline from the anchor, and across it (upwards).
  double along_lo = h == 'c' ? -width / 2 : h == 'r' ? -width : 0.0;
  double base = v == 'b'   ? TEXT_BELOW * F
                : v == 'c' ? -TEXT_CAP * F / 2
                : v == 't' ? -TEXT_CAP * F
                           : 0.0;
  double across_lo = base - TEXT_BELOW * F, across_hi = base + TEXT_ABOVE * F;
  // The page in graph units.
  double s = mg->page_scale;
  double page_x0 = -mg->page_shift_x * PLOT_SIZE / s;
  double page_y0 = -mg->page_shift_y * PLOT_SIZE / s;
  double page_x1 = page_x0 + PLOT_SIZE / s, page_y1 = page_y0 + PLOT_SIZE / s;
  if (turned) {
    // Turned by 90 degrees: the baseline runs up, and "up" points left.
    *x += inward(*x - across_hi, *x - across_lo, page_x0, page_x1);
    *y += inward(*y + along_lo, *y + along_lo + width, page_y0, page_y1);
  } else {
    *x += inward(*x + along_lo, *x + along_lo + width, page_x0, page_x1);
    *y += inward(*y + across_lo, *y + across_hi, page_y0, page_y1);
  }
}

void draw_canvas(Multigrapher *mg) {
  Plotter *pl = mg->plotter;
  double b = mg->blankout_fraction;
  vx_savestate_r(pl);
  if (vx_havecap_r(pl, "SETTABLE_BACKGROUND") != 0 && mg->bg_color != nullptr)
    vx_colorname_r(pl, mg->bg_color);
  else
    vx_colorname_r(pl, "white");
  vx_filltype_r(pl, 1);
  vx_fbox_r(pl, ax(mg, 0.5 - b / 2.0), ay(mg, 0.5 - b / 2.0), ax(mg, 0.5 + b / 2.0),
            ay(mg, 0.5 + b / 2.0));
  vx_restorestate_r(pl);
}

void draw_title(Multigrapher *mg, const Frame &f) {
  if (mg->grid_style == 0 || f.x_axis_at_top || mg->title == nullptr || mg->title[0] == '\0')
    return;
  vx_fontname_r(f.plotter, mg->title_font_name);
  double F = vx_ffontsize_r(f.plotter, f.P * mg->title_font_size);
  double lift = ((mg->grid_style == 1 || mg->grid_style == 2) && f.T <= 0.0) ? 1.0 : 0.5;
  double x = ax(mg, 0.5), y = ay(mg, 1.0 + lift * fabs(f.T)) + 0.65 * F + f.h;
  fit_on_page(mg, &x, &y, 'c', 'b', false, mg->title, F);
  vx_fmove_r(f.plotter, x, y);
  vx_alabel_r(f.plotter, 'c', 'b', mg->title);
}

void draw_lines(Multigrapher *mg, const Frame &f) {
  Plotter *pl = f.plotter;
  double h = f.h;
  switch (mg->grid_style) {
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
    case 3: vx_fbox_r(pl, ax(mg, 0.0), ay(mg, 0.0), ax(mg, 1.0), ay(mg, 1.0)); break;
    case 4:
      vx_fline_r(pl, f.xa, ay(mg, 0.0) - h, f.xa, ay(mg, 1.0) + h);
      vx_fline_r(pl, ax(mg, 0.0) - h, f.ya, ax(mg, 1.0) + h, f.ya);
      break;
    default: break;
  }
}

double subtick_vector(const Multigrapher *mg, const Frame &f, const Axis *axis) {
  double size = axis->scale_kind == AXIS_LOG10 ? mg->tick_size : mg->subtick_size;
  return tick_vector(f.P * size, f.h);
}

// One drawing routine serves both axes: `horizontal` picks the x axis,
// whose ticks stand on a horizontal line, else the y axis.
void ticks_at(const Multigrapher *mg, const Frame &f, bool horizontal, double pos, double vec) {
  if (horizontal)
    x_ticks(mg, f, pos, vec);
  else
    y_ticks(mg, f, pos, vec);
}

void grid_line_at(const Multigrapher *mg, const Frame &f, bool horizontal, double pos) {
  if (horizontal)
    x_grid_line(mg, f, pos);
  else
    y_grid_line(mg, f, pos);
}

void tick_label_at(Multigrapher *mg, const Frame &f, bool horizontal, double pos, double value) {
  if (horizontal)
    x_tick_label(mg, f, pos, value);
  else
    y_tick_label(mg, f, pos, value);
}

// Ticks with their labels (and grid lines), subticks and the dotted line
// at zero of one axis.
void draw_ticks(Multigrapher *mg, const Frame &f, bool horizontal) {
  const Axis *axis = horizontal ? &mg->x_axis : &mg->y_axis;
  const Transform *t = horizontal ? &mg->x_trans : &mg->y_trans;
  const Axis *other = horizontal ? &mg->y_axis : &mg->x_axis;
  const Transform *other_t = horizontal ? &mg->y_trans : &mg->x_trans;
  if (axis->omit_ticks || axis->user_subsubticks) return;
  set_font(f, axis);
  bool skip_origin_label = mg->grid_style == 4 && crosses_inside(other, other_t);
  for (long long k = axis->min_tick_index; k <= axis->max_tick_index; k++) {
    double v = static_cast<double>(k) * axis->tick_spacing;
    if (!within(t, v)) continue;
    double pos = map_data(t, v);
    if (!(skip_origin_label && fabs(v - axis->other_axis_at) < 1e-6 * fabs(t->data_range)))
      tick_label_at(mg, f, horizontal, pos, axis->scale_kind == AXIS_LOG10 ? pow(10.0, v) : v);
    if (mg->grid_style == 3) grid_line_at(mg, f, horizontal, pos);
    ticks_at(mg, f, horizontal, pos, f.L);
  }
  if (axis->has_subticks) {
    double vec = subtick_vector(mg, f, axis);
    for (long long k = axis->min_subtick_index; k <= axis->max_subtick_index; k++) {
      double v = static_cast<double>(k) * axis->subtick_spacing;
      if (within(t, v)) ticks_at(mg, f, horizontal, map_data(t, v), vec);
    }
  }
  if (mg->grid_style != 4 && axis->scale_kind == AXIS_LINEAR && t->data_min * t->data_max < 0.0) {
    double zero = map_data(t, 0.0);
    vx_linemod_r(f.plotter, "dotted");
    if (horizontal)
      vx_fline_r(f.plotter, zero, ay(mg, 0.0), zero, ay(mg, 1.0));
    else
      vx_fline_r(f.plotter, ax(mg, 0.0), zero, ax(mg, 1.0), zero);
    vx_linemod_r(f.plotter, "solid");
  }
}

// The marks between the decades of a logarithmic axis: at 1 to 9 times
// each power of ten, or at the multiples of a user's spacing.
void draw_log_subsubticks(Multigrapher *mg, const Axis *axis, const Transform *t,
                          void (*mark)(Multigrapher *, double)) {
  if (axis->omit_ticks) return;
  double epsilon = 1e-6 * t->data_range;
  if (axis->user_subsubticks) {
    double s = axis->subsubtick_spacing;
    double first = floor(pow(10.0, t->data_min - epsilon) / s);
    double last = ceil(pow(10.0, t->data_max + epsilon) / s);
    // Counted from the first multiple: far from zero, adding one to the
    // multiple itself may leave it unchanged, and the loop would not end.
    for (double n = 0.0; n <= last - first; n++) mark(mg, log10((first + n) * s));
  } else if (axis->has_log_subsubticks) {
    double first = floor(t->data_min - epsilon);
    double last = ceil(t->data_max + epsilon) - 1.0;
    for (double d = first; d <= last; d++)
      for (int m = 1; m <= 9; m++) mark(mg, d + log10(static_cast<double>(m)));
  }
}

void draw_x_label(Multigrapher *mg, const Frame &f) {
  const Axis *axis = &mg->x_axis;
  if (axis->label == nullptr) return;
  double F = set_font(f, axis);
  double u = label_centre(mg, axis, &mg->x_trans, crosses_inside(&mg->y_axis, &mg->y_trans));
  double e = f.P * (f.T >= 0.0 ? 0.875 : 2.125) * fabs(f.T) + 1.2 * F + f.h;
  double x = map_data(&mg->x_trans, u);
  double y = f.x_axis_at_top ? f.ya + e : f.ya - e;
  int v = f.x_axis_at_top ? 'b' : 't';
  fit_on_page(mg, &x, &y, 'c', v, false, axis->label, F);
  vx_fmove_r(f.plotter, x, y);
  vx_alabel_r(f.plotter, 'c', v, axis->label);
}

void draw_y_label(Multigrapher *mg, const Frame &f) {
  const Axis *axis = &mg->y_axis;
  if (axis->label == nullptr || axis->label[0] == '\0') return;
  double F = set_font(f, axis);
  double u = label_centre(mg, axis, &mg->y_trans, crosses_inside(&mg->x_axis, &mg->x_trans));
  // Beyond the widest tick label.
  double e = f.c + 1.15 * axis->max_label_width + 0.5 * F;
  double y = map_data(&mg->y_trans, u);
  double x = f.y_axis_at_right ? f.xa + e : f.xa - e;
  Plotter *pl = f.plotter;
  if (mg->no_rotate_y_label) {
    int h = f.y_axis_at_right ? 'l' : 'r';
    fit_on_page(mg, &x, &y, h, 'c', false, axis->label, F);
    vx_fmove_r(pl, x, y);
    vx_alabel_r(pl, h, 'c', axis->label);
  } else {
    int v = f.y_axis_at_right ? 't' : 'x';
    fit_on_page(mg, &x, &y, 'c', v, true, axis->label, F);
    vx_fmove_r(pl, x, y);
    vx_textangle_r(pl, 90);
    vx_alabel_r(pl, 'c', v, axis->label);
    vx_textangle_r(pl, 0);
  }
}

bool tick_warning_printed = false;

}  // namespace

void draw_frame_of_graph(Multigrapher *mg, int draw_canvas_first) {
  Plotter *pl = mg->plotter;
  vx_savestate_r(pl);
  if (mg->frame_color != nullptr) vx_pencolorname_r(pl, mg->frame_color);
  vx_flinewidth_r(pl, mg->frame_line_width * PLOT_SIZE);
  vx_linemod_r(pl, "solid");
  vx_filltype_r(pl, 0);

  if (draw_canvas_first) draw_canvas(mg);

  Frame f = frame_of(mg);
  draw_title(mg, f);
  if (mg->grid_style != 0) {
    draw_lines(mg, f);
    draw_ticks(mg, f, true);
    draw_ticks(mg, f, false);
    draw_log_subsubticks(mg, &mg->x_axis, &mg->x_trans, plot_abscissa_log_subsubtick);
    draw_log_subsubticks(mg, &mg->y_axis, &mg->y_trans, plot_ordinate_log_subsubtick);
    draw_x_label(mg, f);
    draw_y_label(mg, f);
  }
  vx_flushpl_r(pl);
  vx_restorestate_r(pl);

  if (mg->grid_style != 0 && !tick_warning_printed &&
      ((!mg->x_axis.omit_ticks && mg->x_axis.labelled_tick_count <= 2) ||
       (!mg->y_axis.omit_ticks && mg->y_axis.labelled_tick_count <= 2))) {
    fprintf(stderr,
            "%s: the tick spacing is adjusted, as there were too few labelled "
            "axis ticks\n",
            progname);
    tick_warning_printed = true;
  }
}

// One intermediate mark of a logarithmic axis, with its label when the
// user gave the spacing; its ticks have the subtick length.
static void plot_log_subsubtick(Multigrapher *mg, bool horizontal, double v) {
  Axis *axis = horizontal ? &mg->x_axis : &mg->y_axis;
  const Transform *t = horizontal ? &mg->x_trans : &mg->y_trans;
  Frame f = frame_of(mg);
  double vec = tick_vector(f.P * mg->subtick_size, f.h);
  set_font(f, axis);
  if (!within(t, v)) return;
  double pos = map_data(t, v);
  if (axis->user_subsubticks) tick_label_at(mg, f, horizontal, pos, pow(10.0, v));
  if (mg->grid_style == 3) grid_line_at(mg, f, horizontal, pos);
  ticks_at(mg, f, horizontal, pos, vec);
}

void plot_abscissa_log_subsubtick(Multigrapher *mg, double xval) {
  plot_log_subsubtick(mg, true, xval);
}

void plot_ordinate_log_subsubtick(Multigrapher *mg, double yval) {
  plot_log_subsubtick(mg, false, yval);
}
