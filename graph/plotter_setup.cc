// plotter_setup.cc: creating and deleting the Multigrapher with its plotter,
// bracketing each graph in a saved plotter state, and taking a graph's
// layout into use.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "figure_page.h"
#include "plotter.h"

namespace {

// A parameter's value, or null for its default.
const char *or_null(const std::string &value) { return value.empty() ? nullptr : value.c_str(); }

}  // namespace

Multigrapher *new_multigrapher(const char *output_format, const PageSettings &page) {
  const FigurePage figure = figure_page(output_format, page);
  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "BG_COLOR", page.bg_color);
  vx_setplparam(params, "BITMAPSIZE", or_null(figure.bitmap_size));
  if (!figure.embed_fonts.empty()) vx_setplparam(params, "EMBED_FONTS", figure.embed_fonts.c_str());
  vx_setplparam(params, "EMULATE_COLOR", page.emulate_color);
  vx_setplparam(params, "MAX_LINE_LENGTH", page.max_line_length);
  vx_setplparam(params, "META_PORTABLE", page.meta_portable);
  vx_setplparam(params, "PAGESIZE", or_null(figure.page_size));
  if (!figure.resolution.empty()) vx_setplparam(params, "RESOLUTION", figure.resolution.c_str());
  vx_setplparam(params, "ROTATION", page.rotation);
  if (page.simplify != nullptr) vx_setplparam(params, "SIMPLIFY", page.simplify);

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
  multigrapher->describes_figures = vx_havecap_r(plotter, "FIGURES") > 0;
  multigrapher->describes_frames = vx_havecap_r(plotter, "EVENTS") > 0;
  multigrapher->output_format = output_format;
  if (!figure.resolution.empty()) {
    const double dpi = std::atof(figure.resolution.c_str());
    if (dpi > 0) multigrapher->pixel_pt = 72.0 / dpi;
  }
  // Keep the screen only when asked to and no background colour would
  // have to be painted anyway.
  if (!page.save_screen || page.bg_color != nullptr) vx_erase_r(plotter);
  vx_fspace_r(plotter, 0.0, 0.0, PLOT_SIZE, PLOT_SIZE);
  vx_fpagebox_r(plotter, &multigrapher->page_x0, &multigrapher->page_y0, &multigrapher->page_x1,
                &multigrapher->page_y1, &multigrapher->unit_pt);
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
  Plotter *pl = multigrapher->plotter;
  const bool fit = settings.style.fit_text;
  device.wide_lines =
      (settings.frame.line_width >= 0.0 || fit) && vx_havecap_r(pl, "WIDE_LINES") != 0;
  if (!fit) return device;
  // The graph fills the page as its placement maps it: with --reposition a
  // part of the page, in which text and lines keep their sizes in points.
  device.page_x0 = multigrapher->page_x0;
  device.page_y0 = multigrapher->page_y0;
  device.page_x1 = multigrapher->page_x1;
  device.page_y1 = multigrapher->page_y1;
  device.unit_pt = multigrapher->unit_pt * std::fabs(multigrapher->place.scale);
  // Measured as the axes' layout measures text (PlotterMeasure), so that
  // the margins and the labels in them agree.
  device.label_width = [pl](const char *font, double size, const char *text) {
    return PlotterMeasure(pl).width(font, size, text);
  };
  return device;
}

double PlotterMeasure::width(const char *font_name, double size, const char *text) const {
  return vx_ftextwidth_r(plotter_, font_name, size, text);
}

void use_layout(Multigrapher *multigrapher, Layout layout) {
  multigrapher->layout = std::move(layout);
  multigrapher->new_polyline = 1;
  multigrapher->last_x = 0.0;
  multigrapher->last_y = 0.0;
}
