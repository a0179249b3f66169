// The "html" format: one self-contained HTML page (no network, opens from
// a file) that holds the picture as the svg format draws it, so that it
// shows with scripts off, and, for each figure described to it (vex.h,
// vx_beginfigure_r), the figure's data and a script that zooms and pans
// it, ticking the axes afresh at each view.
//
// The parts of a figure's drawing are groups of the picture, which the
// script takes over: the frame and the data it redraws; the rest it keeps,
// moving the axis labels with their axes.
#include <memory>
#include <string>

#include "../params.h"
#include "html_figures.h"
#include "html_raster.h"
#include "svg_writer.h"

namespace vx {

// The page's script (html_script.js, built into the library).
extern const char html_script[];

namespace {

const char *const part_names[] = {"static", "title", "xlabel", "ylabel", "frame", "data"};

// A figure with more points than this has its data drawn as an image in
// the static picture.
constexpr std::size_t raster_above_points = 10000;
// The side of that image in pixels a point of the page: two, and one for
// the largest figures, whose data already take most of the page's bytes.
double raster_pixels_per_point(std::size_t points) { return points > 200000 ? 1.0 : 2.0; }

struct HtmlDoc {
  std::FILE *out;
  SvgDoc *svg;
  HtmlFigures figures;
  int figure = -1;                     // the figure begun and not ended, or -1
  bool part_open = false;              // a group of a part is open
  int figure_count = 0;                // of the page
  bool in_data = false;                // the part open is the data
  std::size_t points_before = 0;       // of the figures before this one
  std::unique_ptr<DataRaster> raster;  // the data drawn as an image
};

HtmlDoc &doc(void *dev) { return *static_cast<HtmlDoc *>(dev); }

const char prologue[] =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>vexkit plot</title>\n"
    "<style>\n"
    "body{margin:0}\n"
    ".vx-page{position:relative;display:inline-block;line-height:0;"
    "max-width:100vw;touch-action:none;user-select:none}\n"
    ".vx-page>svg.vx-picture{max-width:100vw;height:auto}\n"
    ".vx-layer{position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none}\n"
    ".vx-tip{position:absolute;pointer-events:none;font:12px sans-serif;line-height:1.3;"
    "background:#ffffe8;border:1px solid #888;padding:1px 4px;white-space:nowrap;display:none}\n"
    "</style>\n</head>\n<body>\n<div class=\"vx-page\">\n";

void close_part(HtmlDoc &d) {
  if (d.raster) {
    svg_markup(*d.svg, d.raster->finish());
    d.raster.reset();
  }
  d.in_data = false;
  if (!d.part_open) return;
  svg_markup(*d.svg, "</g>\n");
  d.part_open = false;
}

void open_part(HtmlDoc &d, int part) {
  close_part(d);
  std::string g = "<g class=\"vx-part\" data-figure=\"" + std::to_string(d.figure) +
                  "\" data-part=\"" + part_names[part] + "\">\n";
  svg_markup(*d.svg, g);
  d.part_open = true;
  d.in_data = part == VX_PART_DATA;
}

// A part of the legend, which stays over the data; an entry names the
// series that a click on it hides or shows.
void open_legend_part(HtmlDoc &d, const char *label) {
  close_part(d);
  std::string g =
      "<g class=\"vx-part\" data-figure=\"" + std::to_string(d.figure) + "\" data-part=\"legend\"";
  if (label != nullptr) g += " data-series=\"" + d.figures.series_labelled(label) + "\"";
  svg_markup(*d.svg, g + ">\n");
  d.part_open = true;
}

// Where the data of a large figure are drawn in the static picture.
DataRaster *data_raster(HtmlDoc &d) {
  if (!d.in_data || d.figures.points() - d.points_before <= raster_above_points) return nullptr;
  if (!d.raster) {
    const double side = svg_side(*d.svg);
    const double k = raster_pixels_per_point(d.figures.points() - d.points_before);
    d.raster = std::make_unique<DataRaster>(side, static_cast<int>(side * k));
  }
  return d.raster->ok() ? d.raster.get() : nullptr;
}

void paint(void *dev, const Path &path, const PaintStyle &s) {
  HtmlDoc &d = doc(dev);
  if (DataRaster *r = data_raster(d))
    r->paint(path, s);
  else
    svg_paint(*d.svg, path, s);
}

void text(void *dev, const TextRun &run) {
  HtmlDoc &d = doc(dev);
  if (DataRaster *r = data_raster(d))
    r->text(run);
  else
    svg_text(*d.svg, run);
}

void end_figure(HtmlDoc &d) {
  close_part(d);
  d.figure = -1;
}

int finish(void *dev) {
  HtmlDoc &d = doc(dev);
  end_figure(d);
  if (svg_finish(*d.svg) < 0) return -1;
  OutBuf o;
  o.put("</div>\n");
  if (!d.figures.empty()) {
    o.put("<script type=\"application/json\" id=\"vx-figures\">");
    d.figures.write_json(o);
    o.put("</script>\n<script type=\"application/octet-stream\" id=\"vx-data\" data-bytes=\"");
    o.put(d.figures.value_bytes() == 8 ? "8" : "4");
    o.put("\">");
    if (!d.figures.write_data(o)) return -1;
    o.put("</script>\n<script>\n");
    o.put(html_script);
    o.put("</script>\n");
  }
  o.put("</body>\n</html>\n");
  return write_all(d.out, o) ? 0 : -1;
}

}  // namespace

extern constexpr DriverOps driver_html = {
    .features = feature_curves | feature_dashes | feature_fill_rules | feature_wide_lines |
                feature_settable_bg | feature_ps_fonts | feature_hershey_fonts |
                feature_unicode_text | feature_fallback_text | feature_figures,
    .default_line_width = 0.6,
    .units_per_inch = 72.0,
    .page_size = svg_page_size,
    .create = [](std::FILE *out, std::FILE *, const vx_plotter_params *) -> void * {
      HtmlDoc *d = new HtmlDoc;
      d->out = out;
      d->svg = svg_create(out, SvgEmbedding{true, prologue});
      return d;
    },
    .begin_page =
        [](void *dev, const PageSetup &page) {
          // A later page replaces an earlier one, figures and all.
          HtmlDoc &d = doc(dev);
          d.figure = -1;
          d.part_open = false;
          d.figure_count = 0;
          d.figures.clear();
          svg_begin_page(*d.svg, page);
        },
    .end_page = [](void *dev) { end_figure(doc(dev)); },
    .erase = [](void *dev, Color16 bg) { svg_erase(*doc(dev).svg, bg); },
    .paint_path = paint,
    .draw_text = text,
    .finish = finish,
    .destroy =
        [](void *dev) {
          HtmlDoc *d = static_cast<HtmlDoc *>(dev);
          svg_destroy(d->svg);
          delete d;
        },
    .failed = [](const void *dev) { return svg_failed(*static_cast<const HtmlDoc *>(dev)->svg); },
    .begin_figure =
        [](void *dev, const FigureFrame &f) {
          HtmlDoc &d = doc(dev);
          end_figure(d);
          d.figure = d.figure_count++;
          d.figures.begin(f, svg_side(*d.svg));
          open_part(d, VX_PART_STATIC);
        },
    .figure_part =
        [](void *dev, int part) {
          HtmlDoc &d = doc(dev);
          if (d.figure >= 0) open_part(d, part);
        },
    .figure_series =
        [](void *dev, const FigureSeries &s) {
          HtmlDoc &d = doc(dev);
          if (d.figure >= 0) d.figures.add_series(s);
        },
    .end_figure = [](void *dev) { end_figure(doc(dev)); },
    .figure_legend =
        [](void *dev, const char *label) {
          HtmlDoc &d = doc(dev);
          if (d.figure >= 0) open_legend_part(d, label);
        },
    .figure_time_axis =
        [](void *dev, int axis, const char *zone) {
          HtmlDoc &d = doc(dev);
          if (d.figure >= 0) d.figures.set_time_axis(axis, zone);
        },
};
VX_CHECK_DRIVER(driver_html);

}  // namespace vx
