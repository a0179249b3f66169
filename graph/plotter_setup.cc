// plotter_setup.cc: creating and deleting the Multigrapher with its plotter,
// bracketing each graph in a saved plotter state, and turning the driver's
// per-graph settings into the two axis layouts and transforms.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "plotter.h"
#include "progname.h"
#include "xmalloc.h"

Multigrapher *new_multigrapher(const char *output_format, const char *bg_color,
                               const char *bitmap_size, const char *emulate_color,
                               const char *max_line_length, const char *meta_portable,
                               const char *page_size, const char *rotation_angle, int save_screen,
                               const char *simplify) {
  Multigrapher *multigrapher = static_cast<Multigrapher *>(xcalloc(1, sizeof(Multigrapher)));

  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "BG_COLOR", bg_color);
  vx_setplparam(params, "BITMAPSIZE", bitmap_size);
  vx_setplparam(params, "EMULATE_COLOR", emulate_color);
  vx_setplparam(params, "MAX_LINE_LENGTH", max_line_length);
  vx_setplparam(params, "META_PORTABLE", meta_portable);
  vx_setplparam(params, "PAGESIZE", page_size);
  vx_setplparam(params, "ROTATION", rotation_angle);
  if (simplify != nullptr) vx_setplparam(params, "SIMPLIFY", simplify);

  Plotter *plotter = vx_newpl_r(output_format, nullptr, stdout, stderr, params);
  vx_deleteplparams(params);
  if (plotter == nullptr) {
    free(multigrapher);
    return nullptr;
  }
  multigrapher->plotter = plotter;
  if (vx_openpl_r(plotter) < 0) {
    vx_deletepl_r(plotter);
    free(multigrapher);
    return nullptr;
  }

  multigrapher->bg_color = bg_color;
  multigrapher->page_scale = 1.0;
  // Keep the screen only when asked to and no background colour would
  // have to be painted anyway.
  if (!save_screen || bg_color != nullptr) vx_erase_r(plotter);
  vx_fspace_r(plotter, 0.0, 0.0, PLOT_SIZE, PLOT_SIZE);
  return multigrapher;
}

int delete_multigrapher(Multigrapher *multigrapher) {
  int status = vx_closepl_r(multigrapher->plotter);
  if (status >= 0) status = vx_deletepl_r(multigrapher->plotter);
  free(multigrapher->title);
  free(multigrapher->title_font_name);
  free(multigrapher);
  return status;
}

void begin_graph(Multigrapher *multigrapher, double scale, double trans_x, double trans_y) {
  vx_savestate_r(multigrapher->plotter);
  vx_fconcat_r(multigrapher->plotter, scale, 0.0, 0.0, scale, trans_x * PLOT_SIZE,
               trans_y * PLOT_SIZE);
  multigrapher->page_scale = scale;
  multigrapher->page_shift_x = trans_x;
  multigrapher->page_shift_y = trans_y;
}

void end_graph(Multigrapher *multigrapher) { vx_restorestate_r(multigrapher->plotter); }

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

double plot_size(const Multigrapher *multigrapher) {
  double width = multigrapher->x_trans.device_range * multigrapher->x_trans.frac_range;
  double height = multigrapher->y_trans.device_range * multigrapher->y_trans.frac_range;
  return width < height ? width : height;
}

// The axis crossing of grid style 4: zero when the limits enclose it, else
// the limit nearer to zero. The far position is taken when the crossing
// lies nearer the right or top edge, which on a reversed axis is the
// lower limit.
static void place_axis_through_origin(Axis *axis, const Transform *trans) {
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

// A spacing the user gave: its size counts, zero is refused.
static double nonzero_spacing(double spacing) {
  if (spacing == 0.0) {
    fprintf(stderr, "%s: error: the spacing between ticks on an axis is zero\n", progname);
    exit(EXIT_FAILURE);
  }
  return fabs(spacing);
}

static char *copy_or_null(const char *s) { return s != nullptr ? xstrdup(s) : nullptr; }

void set_graph_parameters(Multigrapher *multigrapher, double frame_line_width,
                          const char *frame_color, const char *title, const char *title_font_name,
                          double title_font_size, double tick_size, int grid_style, double x_min,
                          double x_max, double x_spacing, double y_min, double y_max,
                          double y_spacing, int spec_x_spacing, int spec_y_spacing,
                          double plot_width, double plot_height, double up_shift,
                          double right_shift, const char *x_font_name, double x_font_size,
                          const char *x_label, const char *y_font_name, double y_font_size,
                          const char *y_label, int no_rotate_y_label, int log_axis,
                          int round_to_next_tick, int switch_axis_end, int omit_ticks,
                          int clip_mode, double blankout_fraction, int transpose_axes) {
  // 1. On a log axis a given spacing places evenly spaced ticks in data
  // units; the decade layout itself stays automatic.
  int user_subsubticks = 0;
  double x_subsubtick_spacing = 0.0, y_subsubtick_spacing = 0.0;
  if ((log_axis & 1) && spec_x_spacing) {
    x_subsubtick_spacing = x_spacing;
    user_subsubticks |= 1;
    spec_x_spacing = 0;
  }
  if ((log_axis & 2) && spec_y_spacing) {
    y_subsubtick_spacing = y_spacing;
    user_subsubticks |= 2;
    spec_y_spacing = 0;
  }

  // 2. Limits given in decreasing order reverse the axis.
  int reversed = 0;
  if (x_max < x_min) {
    std::swap(x_min, x_max);
    reversed |= 1;
  }
  if (y_max < y_min) {
    std::swap(y_min, y_max);
    reversed |= 2;
  }

  // 3. Equal limits.
  if (x_min == x_max) {
    fprintf(stderr, "%s: identical upper and lower x limits are separated\n", progname);
    x_min -= 1.0;
    x_max += 1.0;
  }
  if (y_min == y_max) {
    fprintf(stderr, "%s: identical upper and lower y limits are separated\n", progname);
    y_min -= 1.0;
    y_max += 1.0;
  }

  // 4. Given spacings. On a log axis a zero spacing would put infinitely
  // many marks on the axis, so it is refused there too.
  if (spec_x_spacing) x_spacing = nonzero_spacing(x_spacing);
  if (spec_y_spacing) y_spacing = nonzero_spacing(y_spacing);
  if (user_subsubticks & 1) x_subsubtick_spacing = nonzero_spacing(x_subsubtick_spacing);
  if (user_subsubticks & 2) y_subsubtick_spacing = nonzero_spacing(y_subsubtick_spacing);

  // 5. Transposition: the masks and values follow their data onto the
  // other axis; fonts stay with the axis.
  if (transpose_axes) {
    transpose_portmanteau(&log_axis);
    transpose_portmanteau(&round_to_next_tick);
    transpose_portmanteau(&switch_axis_end);
    transpose_portmanteau(&omit_ticks);
    transpose_portmanteau(&reversed);
    transpose_portmanteau(&user_subsubticks);
    std::swap(x_label, y_label);
    std::swap(x_min, y_min);
    std::swap(x_max, y_max);
    std::swap(x_spacing, y_spacing);
    std::swap(x_subsubtick_spacing, y_subsubtick_spacing);
  }

  // 6. Per-graph fields.
  multigrapher->frame_line_width = frame_line_width;
  multigrapher->no_rotate_y_label = no_rotate_y_label;
  multigrapher->frame_color = frame_color;
  multigrapher->blankout_fraction = blankout_fraction;
  free(multigrapher->title);
  multigrapher->title = copy_or_null(title);
  free(multigrapher->title_font_name);
  multigrapher->title_font_name = copy_or_null(title_font_name);
  multigrapher->grid_style = grid_style;
  multigrapher->title_font_size = title_font_size;
  multigrapher->tick_size = tick_size;
  multigrapher->subtick_size = 0.4 * tick_size;
  multigrapher->clip_mode = clip_mode;

  // 7, 8. The two axes.
  prepare_axis(&multigrapher->x_axis, &multigrapher->x_trans, x_min, x_max, x_spacing, x_font_name,
               x_font_size, x_label, x_subsubtick_spacing, user_subsubticks & 1,
               round_to_next_tick & 1, log_axis & 1, reversed & 1, switch_axis_end & 1,
               omit_ticks & 1);
  prepare_axis(&multigrapher->y_axis, &multigrapher->y_trans, y_min, y_max, y_spacing, y_font_name,
               y_font_size, y_label, y_subsubtick_spacing, (user_subsubticks & 2) != 0,
               (round_to_next_tick & 2) != 0, (log_axis & 2) != 0, (reversed & 2) != 0,
               (switch_axis_end & 2) != 0, (omit_ticks & 2) != 0);

  // 9. Plot area.
  Transform *xt = &multigrapher->x_trans, *yt = &multigrapher->y_trans;
  xt->frac_min = right_shift;
  xt->frac_range = plot_width;
  xt->frac_max = right_shift + plot_width;
  yt->frac_min = up_shift;
  yt->frac_range = plot_height;
  yt->frac_max = up_shift + plot_height;
  for (Transform *t : {xt, yt}) {
    t->device_min = 0.0;
    t->device_max = PLOT_SIZE;
    t->device_range = PLOT_SIZE;
  }

  // 10. Where the axes cross.
  if (grid_style != 4) {
    multigrapher->x_axis.other_axis_at = xt->data_min;
    multigrapher->x_axis.other_axis_at_far = xt->data_max;
    multigrapher->y_axis.other_axis_at = yt->data_min;
    multigrapher->y_axis.other_axis_at_far = yt->data_max;
  } else {
    place_axis_through_origin(&multigrapher->x_axis, xt);
    place_axis_through_origin(&multigrapher->y_axis, yt);
  }

  // 11. Frame lines are centred on the frame; ticks start at its inner edge.
  if (frame_line_width >= 0.0 && vx_havecap_r(multigrapher->plotter, "WIDE_LINES") != 0)
    multigrapher->half_line_width = 0.5 * frame_line_width * PLOT_SIZE;
  else
    multigrapher->half_line_width = 0.0;

  // 12.
  multigrapher->new_polyline = 1;
  multigrapher->last_x = 0.0;
  multigrapher->last_y = 0.0;
}
