#include "raster_canvas.h"

#include <algorithm>
#include <cmath>

#include "../geometry.h"
#include "../params.h"
#include "raster_fill.h"
#include "raster_fonts.h"
#include "raster_lines.h"
#include "raster_scan_fill.h"
#include "raster_thin.h"
#include "raster_thinner.h"

namespace vx {

namespace {

// How far a flattened curve may stray from the true one, in pixels, whether
// Cairo flattens it or the canvas does for the thin-line painter.
constexpr double curve_tolerance = 0.25;
// A small filled shape is flattened more finely: its area covers every
// pixel under it, so its outline shows even where it strays less.
constexpr double fill_tolerance = 0.05;

double channel(std::uint16_t v) { return v / 65535.0; }

void set_color(cairo_t *cr, Color16 c) {
  cairo_set_source_rgb(cr, channel(c.r), channel(c.g), channel(c.b));
}

// Where a thinned path goes: Cairo's path, or the thin-line rasteriser.
struct CairoSink {
  cairo_t *cr;
  void move_to(double x, double y) { cairo_move_to(cr, x, y); }
  void line_to(double x, double y) { cairo_line_to(cr, x, y); }
};

void add_path(Canvas &c, const Path &path, bool thin) {
  cairo_t *cr = c.cr;
  cairo_new_path(cr);
  const double h = c.height;
  CairoSink sink{cr};
  Thinner<CairoSink> thinner(sink);
  std::size_t k = 0;
  for (std::size_t i = 0; i < path.ops.size(); ++i) {
    switch (path.ops[i]) {
      case Seg::move:
        thinner.move(path.pts[k].x, h - path.pts[k].y);
        k += 1;
        break;
      case Seg::line:
        if (thin) thinner.line(path.pts[k].x, h - path.pts[k].y);
        else cairo_line_to(cr, path.pts[k].x, h - path.pts[k].y);
        k += 1;
        break;
      case Seg::cubic:
        thinner.flush();
        cairo_curve_to(cr, path.pts[k].x, h - path.pts[k].y, path.pts[k + 1].x,
                       h - path.pts[k + 1].y, path.pts[k + 2].x, h - path.pts[k + 2].y);
        k += 3;
        break;
      case Seg::close:
        thinner.flush();
        cairo_close_path(cr);
        break;
    }
  }
  thinner.flush();
}

cairo_line_cap_t cap_of(Cap cap) {
  switch (cap) {
    case cap_butt: return CAIRO_LINE_CAP_BUTT;
    case cap_projecting: return CAIRO_LINE_CAP_SQUARE;
    default: return CAIRO_LINE_CAP_ROUND;  // round, and triangular as its nearest
  }
}

cairo_line_join_t join_of(Join join) {
  switch (join) {
    case join_miter: return CAIRO_LINE_JOIN_MITER;
    case join_bevel: return CAIRO_LINE_JOIN_BEVEL;
    default: return CAIRO_LINE_JOIN_ROUND;
  }
}

// Cairo holds points within 2^23 pixels of the origin, so a pen twice as
// wide as that range already reaches from any point it can hold to any
// other; Cairo builds its pen with more sides the wider it is, and a width
// of 10^14 pixels took it minutes and gigabytes.
constexpr double widest_useful_pen = 33554432;

// Whether Cairo would walk more dashes along the path than any page shows
// (the bound the library's own dashing keeps): Cairo walks every one, and a
// dashed line far longer than the page took it many seconds. Such a line is
// drawn solid, as the library's own dashing draws it.
bool too_many_dashes(const Path &path, const std::vector<double> &dashes) {
  double period = 0;
  for (double d : dashes) period += std::max(0.0, d);
  if (!(period > 0) || !std::isfinite(period)) return false;
  double length = 0;
  Point cur = path.pts.empty() ? Point{0, 0} : path.pts[0];
  for (Point p : path.pts) {  // the control polygon is at least as long as a curve
    length += std::hypot(p.x - cur.x, p.y - cur.y);
    cur = p;
  }
  return !(length / period * static_cast<double>(dashes.size()) < 1e6);
}

}  // namespace

void bitmap_size(const vx_plotter_params *params, int *width, int *height) {
  if (!parse_bitmap_size(param_get(params, "BITMAPSIZE"), width, height)) *width = *height = 570;
}

void raster_page_size(const vx_plotter_params *params, double *width, double *height) {
  int w, h;
  bitmap_size(params, &w, &h);
  *width = w;
  *height = h;
}

namespace {

// Ends the canvas's painting threads, once what they hold is painted.
void stop_pool(Canvas &c) {
  thin_pool_stop(c.pool);
  c.pool = nullptr;
  c.pool_tried = false;
  c.thin_segments = 0;
  c.pool_markers_off = false;
}

}  // namespace

bool canvas_attach(Canvas &c, cairo_surface_t *surface, int width, int height) {
  stop_pool(c);  // its threads paint into the surface it was started on
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  c.surface = surface;
  c.cr = cairo_create(surface);
  c.width = width;
  c.height = height;
  cairo_set_antialias(c.cr, c.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_tolerance(c.cr, curve_tolerance);
  return cairo_status(c.cr) == CAIRO_STATUS_SUCCESS;
}

bool canvas_open(Canvas &c, int width, int height, bool antialias) {
  c.antialias = antialias;
  return canvas_attach(c, cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), width,
                       height);
}

void canvas_settle(Canvas &c) {
  if (c.pool == nullptr) return;
  // Markers that other painting comes between stay on the drawing thread:
  // handing them over a few at a time costs more than painting them.
  if (thin_pool_gathering(*c.pool)) c.pool_markers_off = true;
  thin_pool_settle(*c.pool);
  cairo_surface_mark_dirty(c.surface);
}

void canvas_close(Canvas &c) {
  stop_pool(c);
  if (c.cr != nullptr) cairo_destroy(c.cr);
  if (c.surface != nullptr) cairo_surface_destroy(c.surface);
  c.cr = nullptr;
  c.surface = nullptr;
}

void canvas_clear(Canvas &c, Color16 background) {
  canvas_settle(c);
  cairo_save(c.cr);
  cairo_reset_clip(c.cr);
  set_color(c.cr, background);
  cairo_set_operator(c.cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(c.cr);
  cairo_restore(c.cr);
  c.drawn = false;
}

namespace {

bool lines_only(const Path &path) {
  for (Seg s : path.ops)
    if (s == Seg::cubic) return false;
  return true;
}

// A path that is one horizontal or vertical segment (within the snapping
// tolerance), moved onto the centres of the pixel row (or column) it runs
// through, as the thin-line painter draws it; false for any other path.
bool snap_axis_segment(const Path &path, int width, int height, Path *out) {
  if (path.ops.size() != 2 || path.ops[0] != Seg::move || path.ops[1] != Seg::line) return false;
  Point a = path.pts[0], b = path.pts[1];
  // Device y grows upwards and canvas y downwards: centres lie at
  // half-integers in both, since the canvas is a whole number of pixels.
  auto place = [height](double device, bool flipped, int extent) {
    double v = flipped ? height - device : device;
    v = snap_line(v, extent) + 0.5;
    return flipped ? height - v : v;
  };
  if (snap_equal(a.y, b.y) && snap_pixel_long(a.x, b.x)) {
    a.y = b.y = place(0.5 * a.y + 0.5 * b.y, true, height);
  } else if (snap_equal(a.x, b.x) && snap_pixel_long(a.y, b.y)) {
    a.x = b.x = place(0.5 * a.x + 0.5 * b.x, false, width);
  } else {
    return false;
  }
  out->move_to(a);
  out->line_to(b);
  return true;
}

// Without antialiasing, Cairo inks the pixel row above a one-pixel line on
// a row boundary (the column left of one on a column boundary). The thin
// path's points within the snapping tolerance of a boundary are put on it,
// so that a replayed metafile draws them on the same pixels, and points on
// the image's top or left edge onto its first row or column, which the
// line would miss. False, leaving `out` alone, for a path with curves or
// with no point moved.
bool onto_boundaries(const Path &path, double height, Path *out) {
  if (!lines_only(path)) return false;
  auto place = [](double v) {
    const double boundary = std::nearbyint(v);
    if (!(std::fabs(v - boundary) <= snap_tolerance(v))) return v;
    return boundary == 0 ? 0.5 : boundary;
  };
  auto placed = [&](Point p) { return Point{place(p.x), height - place(height - p.y)}; };
  auto moves = [&](Point p) {
    const Point q = placed(p);
    return q.x != p.x || q.y != p.y;
  };
  if (std::none_of(path.pts.begin(), path.pts.end(), moves)) return false;
  *out = path;
  for (Point &p : out->pts) p = placed(p);
  return true;
}

PixelTarget pixels_of(Canvas &c) {
  cairo_surface_flush(c.surface);
  return {reinterpret_cast<std::uint32_t *>(cairo_image_surface_get_data(c.surface)),
          cairo_image_surface_get_stride(c.surface) / 4, c.width, c.height};
}

// Thin polylines skip the general stroker (see raster_lines.h): their
// coverage is gathered in the mask, which is blended once in the pen.
void paint_thin(Canvas &c, const Path &path, Color16 pen) {
  const PixelTarget t = pixels_of(c);
  mask_thin_path(t, c.mask, path, c.height);
  blend_mask(t, c.mask, pen);
  cairo_surface_mark_dirty(c.surface);
}

// Thin dashed lines and markers go to the canvas's pool of painting threads
// once they have come to so many segments, which on one thread take tens of
// milliseconds: a plot with a few of them starts no thread.
constexpr std::size_t pool_after_segments = 1 << 15;
constexpr std::size_t most_pool_workers = 3;
// The threads' masks (a byte a pixel each) take at most this much memory.
constexpr std::size_t pool_mask_bytes = std::size_t{1} << 28;

// Whether the canvas's pool takes a path of `segments` more: once it is
// started, it takes every thin dashed line and thin marker of the page.
bool pool_takes(Canvas &c, std::size_t segments) {
  if (c.pool == nullptr && !c.pool_tried) {
    c.thin_segments += segments;
    if (c.thin_segments >= pool_after_segments) {
      c.pool_tried = true;
      // The drawing thread goes on building paths meanwhile.
      const PixelTarget t = pixels_of(c);
      const std::size_t mask_bytes = static_cast<std::size_t>(t.stride) * t.height;
      const std::size_t workers =
          std::min({usable_processors() - 1, most_pool_workers,
                    pool_mask_bytes / std::max<std::size_t>(mask_bytes, 1)});
      if (workers > 0) c.pool = thin_pool_start(t, c.height, workers);
    }
  }
  return c.pool != nullptr;
}

void paint_thin_dashed(Canvas &c, const Path &path, const PaintStyle &style) {
  if (pool_takes(c, path.ops.size())) {
    thin_pool_paint(*c.pool, path, style);
    return;
  }
  const PixelTarget t = pixels_of(c);
  if (!mask_thin_dashed(t, c.mask, path, style, c.height)) {
    paint_thin(c, path, style.pen);
    return;
  }
  blend_mask(t, c.mask, style.pen);
  cairo_surface_mark_dirty(c.surface);
}

}  // namespace

void canvas_paint(Canvas &c, const Path &path, const PaintStyle &style) {
  if (path.empty()) return;
  // Only thin dashed lines and thin markers go to the painting threads, so
  // every other kind first waits for them (canvas_settle).
  const bool thin_stroke = c.antialias && style.stroke && !style.fill &&
                           style.line_width <= 1.25 && c.thin_lines &&
                           cairo_image_surface_get_data(c.surface) != nullptr;
  const bool thin_marker = thin_stroke && style.repeated_shape && style.dashes.empty();
  // Thin markers, drawn a million times in a scatter plot, go to the
  // painting threads in runs.
  if (thin_marker && !c.pool_markers_off && pool_takes(c, path.ops.size())) {
    thin_pool_shape(*c.pool, path, lines_only(path) ? 0.0 : curve_tolerance, style.pen);
    c.drawn = true;
    return;
  }
  // A thin marker outline with curves (a circle) is otherwise flattened as
  // finely as Cairo would and drawn by the thin-line painter too.
  if (thin_marker && !lines_only(path)) {
    canvas_settle(c);
    paint_thin(c, flatten(path, curve_tolerance), style.pen);
    c.drawn = true;
    return;
  }
  if (thin_stroke && lines_only(path)) {
    Path unused;
    if (style.dashes.empty()) {
      canvas_settle(c);
      paint_thin(c, path, style.pen);
      c.drawn = true;
      return;
    }
    // A thin dashed line is cut into its dashes, which the thin-line
    // painter draws; a dashed grid line keeps its snapping below.
    if (!snap_axis_segment(path, c.width, c.height, &unused)) {
      paint_thin_dashed(c, path, style);
      c.drawn = true;
      return;
    }
  }
  canvas_settle(c);
  // A small filled marker, drawn a million times in a scatter plot, is
  // filled straight into the pixels (see raster_fill.h).
  if (style.fill && !style.stroke && style.repeated_shape && c.antialias && c.thin_lines &&
      cairo_image_surface_get_data(c.surface) != nullptr) {
    const PixelTarget t = pixels_of(c);
    const bool even_odd = style.fill_rule != fill_nonzero;
    if (lines_only(path) ? mask_small_fill(t, c.mask, path, c.height, even_odd)
                         : mask_small_fill(t, c.mask, flatten(path, fill_tolerance),
                                           c.height, even_odd)) {
      blend_mask(t, c.mask, style.fill_color);
      cairo_surface_mark_dirty(c.surface);
      c.drawn = true;
      return;
    }
  }
  // A large polygon whose edges cross each row many times is filled by the
  // scanline filler (see raster_scan_fill.h), and its thin outline drawn by
  // the thin-line painter meanwhile: the general stroker would take as long
  // over it. The fill is blended first, as it would be painted.
  const bool own_pixels = c.thin_lines && cairo_image_surface_get_data(c.surface) != nullptr;
  if (style.fill && own_pixels) {
    const PixelTarget t = pixels_of(c);
    ScanFill fill(t, path, c.height, style.fill_rule != fill_nonzero, c.antialias);
    if (fill.taken()) {
      fit_mask(t, c.fill_mask);
      clear_mask(c.fill_mask);
      const bool thin = style.stroke && c.antialias && style.line_width <= 1.25;
      fill.start(c.fill_mask);
      if (thin && style.dashes.empty()) mask_thin_path(t, c.mask, path, c.height);
      fill.finish();
      blend_mask(t, c.fill_mask, style.fill_color);
      if (thin && style.dashes.empty()) blend_mask(t, c.mask, style.pen);
      cairo_surface_mark_dirty(c.surface);
      c.drawn = true;
      if (!style.stroke || (thin && style.dashes.empty())) return;
      if (thin) {
        paint_thin_dashed(c, path, style);
        return;
      }
      PaintStyle outline = style;
      outline.fill = false;
      canvas_paint(c, path, outline);
      return;
    }
  }
  cairo_t *cr = c.cr;
  if (style.fill) {
    add_path(c, path, false);
    cairo_set_fill_rule(cr, style.fill_rule == fill_nonzero ? CAIRO_FILL_RULE_WINDING
                                                            : CAIRO_FILL_RULE_EVEN_ODD);
    set_color(cr, style.fill_color);
    cairo_fill(cr);
  }
  if (style.stroke) {
    // A thin dashed or dotted grid line, like the solid ones of the
    // thin-line painter, is centred on the pixels it runs through.
    Path snapped;
    const bool snap = style.line_width <= 1.25 &&
                      (c.antialias ? snap_axis_segment(path, c.width, c.height, &snapped)
                                   : onto_boundaries(path, c.height, &snapped));
    add_path(c, snap ? snapped : path, style.dashes.empty());
    // The thinnest line a bitmap shows is one pixel wide.
    cairo_set_line_width(cr, std::max(std::min(style.line_width, widest_useful_pen), 1.0));
    cairo_set_line_cap(cr, cap_of(style.cap));
    cairo_set_line_join(cr, join_of(style.join));
    cairo_set_miter_limit(cr, style.miter_limit);
    if (style.dashes.empty() || too_many_dashes(path, style.dashes)) {
      cairo_set_dash(cr, nullptr, 0, 0);
    } else {
      cairo_set_dash(cr, style.dashes.data(), static_cast<int>(style.dashes.size()),
                     style.dash_offset);
    }
    set_color(cr, style.pen);
    cairo_stroke(cr);
  }
  c.drawn = true;
}

// FreeType refuses glyphs of 65536 pixels and more, and a Cairo font face
// that fails once stays failed for every plotter that shares it. A larger
// run is laid out at this size and its outlines are scaled up.
constexpr double largest_glyph_size = 16384;

namespace {

// Cairo draws each glyph in an image at its device position rounded to a
// whole pixel (or, in some versions, to a quarter of one). A glyph exactly
// on such a boundary in direct drawing comes back from a metafile's single
// precision a hair to either side of it, and would move by a pixel. So the
// glyphs are placed in device space, each coordinate within the snapping
// tolerance of a multiple of 1/8 pixel (every boundary is one) put on it,
// and shown through a font matrix that holds the user space's linear part.
void show_snapped_glyphs(cairo_t *cr, std::vector<cairo_glyph_t> &glyphs) {
  auto snapped = [](double v) {
    const double eighth = std::nearbyint(v * 8) / 8;
    return std::fabs(v - eighth) <= snap_tolerance(v) ? eighth : v;
  };
  for (cairo_glyph_t &g : glyphs) {
    cairo_user_to_device(cr, &g.x, &g.y);
    g.x = snapped(g.x);
    g.y = snapped(g.y);
  }
  cairo_matrix_t font, linear, device_font;
  cairo_get_font_matrix(cr, &font);
  cairo_get_matrix(cr, &linear);
  linear.x0 = linear.y0 = 0;
  cairo_matrix_multiply(&device_font, &font, &linear);
  cairo_identity_matrix(cr);
  cairo_set_font_matrix(cr, &device_font);
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
}

}  // namespace

void canvas_text(Canvas &c, const TextRun &run) {
  if (run.text.empty() || !(run.size > 0)) return;
  cairo_font_face_t *face = ps_font_face(run.font.c_str());
  if (face == nullptr) return;
  canvas_settle(c);
  cairo_t *cr = c.cr;
  cairo_save(cr);
  cairo_translate(cr, run.origin.x, c.height - run.origin.y);
  // The glyphs' own space: x along the baseline, y down across it, in
  // units of the font size.
  const bool affine = run.along_em.x != 0 || run.along_em.y != 0;
  double pixels = run.size;  // the largest extent of an em on the canvas
  if (affine) {
    // Stretched, sheared or mirrored text: the whole map of one font-size
    // unit, with y turned downwards as the canvas has it.
    const double k = 1 / run.size;
    cairo_matrix_t m;
    cairo_matrix_init(&m, run.along_em.x * k, -run.along_em.y * k, -run.across_em.x * k,
                      run.across_em.y * k, 0, 0);
    cairo_transform(cr, &m);
    pixels = std::max({pixels, std::hypot(run.along_em.x, run.along_em.y),
                       std::hypot(run.across_em.x, run.across_em.y)});
  } else {
    cairo_rotate(cr, -run.angle * M_PI / 180.0);
  }
  cairo_set_font_face(cr, face);
  const double enlarged = pixels > largest_glyph_size ? pixels / largest_glyph_size : 1.0;
  cairo_set_font_size(cr, run.size / enlarged);
  cairo_font_options_t *options = cairo_font_options_create();
  cairo_font_options_set_antialias(options,
                                   c.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);

  std::vector<cairo_glyph_t> glyphs = ps_font_glyphs(cr, run.font.c_str(), run.text, run.chars);
  // Place the glyphs so that the run has the width the library measured.
  if (!glyphs.empty() && run.width > 0) {
    cairo_text_extents_t ext;
    cairo_glyph_extents(cr, &glyphs.back(), 1, &ext);
    const double natural = glyphs.back().x + ext.x_advance;
    if (natural > 0) {
      // The measured width along the baseline, in the glyphs' own units.
      const double along = affine ? std::hypot(run.along_em.x, run.along_em.y) / run.size : 1.0;
      const double scale = run.width / along / enlarged / natural;
      for (cairo_glyph_t &g : glyphs) g.x *= scale;
    }
  }
  set_color(cr, run.color);
  if (enlarged == 1.0) {
    show_snapped_glyphs(cr, glyphs);
  } else {
    cairo_new_path(cr);
    cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_path_t *outlines = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_scale(cr, enlarged, enlarged);
    cairo_append_path(cr, outlines);
    cairo_path_destroy(outlines);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  c.drawn = true;
}

std::vector<std::uint8_t> canvas_rgb(Canvas &c) {
  canvas_settle(c);
  cairo_surface_flush(c.surface);
  const unsigned char *data = cairo_image_surface_get_data(c.surface);
  const int stride = cairo_image_surface_get_stride(c.surface);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(c.width) * c.height * 3);
  std::size_t k = 0;
  for (int y = 0; y < c.height; ++y) {
    const auto *row = reinterpret_cast<const std::uint32_t *>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < c.width; ++x) {
      const std::uint32_t px = row[x];
      rgb[k++] = static_cast<std::uint8_t>(px >> 16);
      rgb[k++] = static_cast<std::uint8_t>(px >> 8);
      rgb[k++] = static_cast<std::uint8_t>(px);
    }
  }
  return rgb;
}

}  // namespace vx
