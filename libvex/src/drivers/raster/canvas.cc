#include "canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "../../params.h"
#include "fonts.h"
#include "lines.h"

namespace vx {

namespace {

// How far a flattened curve may stray from the true one, in pixels, where
// Cairo flattens it (painters.cc keeps the same for its own).
constexpr double curve_tolerance = 0.25;

double channel(std::uint16_t v) { return v / 65535.0; }

// Thin dashed lines and markers go to the canvas's pool of painting threads
// once they have come to so many segments, which on one thread take tens of
// milliseconds: a plot with a few of them starts no thread.
constexpr std::size_t pool_after_segments = 1 << 15;
constexpr std::size_t most_pool_workers = 3;
// The threads' masks (a byte a pixel each) take at most this much memory.
constexpr std::size_t pool_mask_bytes = std::size_t{1} << 28;

}  // namespace

void set_cairo_color(cairo_t *cr, Color16 c) {
  cairo_set_source_rgb(cr, channel(c.r), channel(c.g), channel(c.b));
}

void bitmap_size(const vx_plotter_params *params, int *width, int *height) {
  if (!parse_bitmap_size(param_get(params, "BITMAPSIZE"), width, height)) *width = *height = 570;
}

void raster_page_size(const vx_plotter_params *params, double *width, double *height) {
  int w, h;
  bitmap_size(params, &w, &h);
  *width = w;
  *height = h;
}

PixelLease::PixelLease(Canvas &c) : canvas_(c) {
  c.settle();
  cairo_surface_flush(c.surface_);
  surface_ = c.surface_;
  data_ = reinterpret_cast<std::uint32_t *>(cairo_image_surface_get_data(c.surface_));
  stride_ = cairo_image_surface_get_stride(c.surface_) / 4;
  width_ = c.width_;
  height_ = c.height_;
  ++c.leases_;
}

PixelLease::~PixelLease() {
  cairo_surface_mark_dirty(surface_);
  --canvas_.leases_;
}

void Canvas::stop_pool() {
  thin_pool_stop(pool_);
  pool_ = nullptr;
  pool_tried_ = false;
  thin_segments_ = 0;
  pool_markers_off_ = false;
}

bool Canvas::open(int width, int height, bool antialias) {
  close();
  antialias_ = antialias;
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    return false;
  }
  cr_ = cairo_create(surface_);
  width_ = width;
  height_ = height;
  cairo_set_antialias(cr_, antialias_ ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_tolerance(cr_, curve_tolerance);
  return cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

void Canvas::close() {
  assert(leases_ == 0);
  stop_pool();  // its threads paint into the surface
  if (cr_ != nullptr) cairo_destroy(cr_);
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
  cr_ = nullptr;
  surface_ = nullptr;
  drawn_ = false;
}

void Canvas::settle() {
  if (pool_ == nullptr) return;
  // Markers that other painting comes between stay on the drawing thread:
  // handing them over a few at a time costs more than painting them.
  if (thin_pool_gathering(*pool_)) pool_markers_off_ = true;
  thin_pool_settle(*pool_);
  cairo_surface_mark_dirty(surface_);
}

void Canvas::end_page() {
  settle();  // a failure on a painting thread is this call's
  stop_pool();
}

PixelTarget Canvas::target() {
  assert(leases_ == 0);
  cairo_surface_flush(surface_);
  return {reinterpret_cast<std::uint32_t *>(cairo_image_surface_get_data(surface_)),
          cairo_image_surface_get_stride(surface_) / 4, width_, height_};
}

bool Canvas::pool_takes(std::size_t segments) {
  if (pool_ == nullptr && !pool_tried_) {
    thin_segments_ += segments;
    if (thin_segments_ >= pool_after_segments) {
      pool_tried_ = true;
      // The drawing thread goes on building paths meanwhile.
      const PixelTarget t = target();
      const std::size_t mask_bytes = static_cast<std::size_t>(t.stride) * t.height;
      const std::size_t workers =
          std::min({usable_processors() - 1, most_pool_workers,
                    pool_mask_bytes / std::max<std::size_t>(mask_bytes, 1)});
      if (workers > 0) pool_ = thin_pool_start(t, height_, workers);
    }
  }
  return pool_ != nullptr;
}

void Canvas::clear(Color16 background) {
  settle();
  cairo_save(cr_);
  cairo_reset_clip(cr_);
  set_cairo_color(cr_, background);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr_);
  cairo_restore(cr_);
  drawn_ = false;
}

bool Canvas::copy_of(Canvas &from) {
  PixelLease source = from.pixels();
  if (surface_ == nullptr || width_ != from.width_ || height_ != from.height_ ||
      antialias_ != from.antialias_) {
    if (!open(from.width_, from.height_, from.antialias_)) {
      close();
      return false;
    }
  }
  PixelLease copy = pixels();
  std::memcpy(copy.row(0), source.row(0), source.row_bytes() * from.height_);
  return true;
}

std::vector<std::uint8_t> Canvas::rgb() {
  const PixelLease px = pixels();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) * height_ * 3);
  std::size_t k = 0;
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t *row = px.row(y);
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t p = row[x];
      rgb[k++] = static_cast<std::uint8_t>(p >> 16);
      rgb[k++] = static_cast<std::uint8_t>(p >> 8);
      rgb[k++] = static_cast<std::uint8_t>(p);
    }
  }
  return rgb;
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

void Canvas::text(const TextRun &run) {
  if (run.text.empty() || !(run.size > 0)) return;
  cairo_font_face_t *face = ps_font_face(run.font.c_str());
  if (face == nullptr) return;
  settle();
  cairo_t *cr = cr_;
  cairo_save(cr);
  cairo_translate(cr, run.origin.x, height_ - run.origin.y);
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
                                   antialias_ ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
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
  set_cairo_color(cr, run.color);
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
  drawn_ = true;
}

}  // namespace vx
