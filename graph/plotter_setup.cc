// plotter_setup.cc: creating and deleting the Multigrapher with its plotter,
// bracketing each graph in a saved plotter state, and taking a graph's
// layout into use.
#include <utility>

#include "plotter.h"

Multigrapher *new_multigrapher(const char *output_format, const PageSettings &page) {
  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "BG_COLOR", page.bg_color);
  vx_setplparam(params, "BITMAPSIZE", page.bitmap_size);
  vx_setplparam(params, "EMULATE_COLOR", page.emulate_color);
  vx_setplparam(params, "MAX_LINE_LENGTH", page.max_line_length);
  vx_setplparam(params, "META_PORTABLE", page.meta_portable);
  vx_setplparam(params, "PAGESIZE", page.page_size);
  vx_setplparam(params, "ROTATION", page.rotation);

  Plotter *plotter = vx_newpl_r(output_format, nullptr, stdout, stderr, params);
  vx_deleteplparams(params);
  if (plotter == nullptr) return nullptr;
  if (vx_openpl_r(plotter) < 0) {
    vx_deletepl_r(plotter);
    return nullptr;
  }
  Multigrapher *multigrapher = new Multigrapher;
  multigrapher->plotter = plotter;
  multigrapher->bg_color = page.bg_color;
  multigrapher->output_format = output_format;
  // Keep the screen only when asked to and no background colour would
  // have to be painted anyway.
  if (!page.save_screen || page.bg_color != nullptr) vx_erase_r(plotter);
  vx_fspace_r(plotter, 0.0, 0.0, PLOT_SIZE, PLOT_SIZE);
  return multigrapher;
}

int delete_multigrapher(Multigrapher *multigrapher) {
  int status = vx_closepl_r(multigrapher->plotter);
  if (status >= 0) status = vx_deletepl_r(multigrapher->plotter);
  delete multigrapher;
  return status;
}

void begin_graph(Multigrapher *multigrapher, const Placement &place) {
  vx_savestate_r(multigrapher->plotter);
  vx_fconcat_r(multigrapher->plotter, place.scale, 0.0, 0.0, place.scale, place.x * PLOT_SIZE,
               place.y * PLOT_SIZE);
  multigrapher->place = place;
}

void end_graph(Multigrapher *multigrapher) { vx_restorestate_r(multigrapher->plotter); }

Device device_of(Multigrapher *multigrapher, const GraphSettings &settings) {
  Device device;
  // Asked only when it matters: a frame line of the default width has no
  // width to allow for.
  device.wide_lines =
      settings.frame.line_width >= 0.0 && vx_havecap_r(multigrapher->plotter, "WIDE_LINES") != 0;
  return device;
}

void use_layout(Multigrapher *multigrapher, Layout layout) {
  multigrapher->layout = std::move(layout);
  multigrapher->new_polyline = 1;
  multigrapher->last_x = 0.0;
  multigrapher->last_y = 0.0;
}
