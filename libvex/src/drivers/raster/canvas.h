// One raster canvas for the bitmap formats ("png", "pnm", "gif"), the
// terminals' pictures ("sixel", "kitty") and the screen ("X"): a Cairo image
// surface that paints the core's device paths and native text. Device y
// grows upwards; the canvas flips it.
//
// The canvas owns its painting threads (thin_pool.h): some paths are
// painted on them while the drawing goes on. Its pixels are therefore
// reached only through a lease (PixelLease), which the canvas hands out once
// everything handed to the threads is in the pixels; the threads end at the
// end of the page (end_page) or when the canvas closes. A failure on a
// painting thread (no memory) is rethrown by the call that next waits for
// the threads: a paint, the text, a clear, a lease or the end of the page.
#ifndef VEX_RASTER_CANVAS_H
#define VEX_RASTER_CANVAS_H

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "../driver.h"
#include "lines.h"
#include "thin_pool.h"

namespace vx {

class Canvas;

// The pixels of a settled canvas, 32 bits each (x8r8g8b8), rows from the
// top. While a lease is held the canvas paints nothing; writing through it
// is seen by the canvas once the lease ends.
class PixelLease {
 public:
  PixelLease(const PixelLease &) = delete;
  PixelLease &operator=(const PixelLease &) = delete;
  ~PixelLease();

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t row_bytes() const { return static_cast<std::size_t>(stride_) * 4; }
  const std::uint32_t *row(int y) const { return data_ + static_cast<std::size_t>(y) * stride_; }
  std::uint32_t *row(int y) { return data_ + static_cast<std::size_t>(y) * stride_; }
  // The surface itself, as a source for painting it elsewhere (a window).
  cairo_surface_t *surface() const { return surface_; }

 private:
  friend class Canvas;
  explicit PixelLease(Canvas &c);
  Canvas &canvas_;
  cairo_surface_t *surface_;
  std::uint32_t *data_;
  int stride_, width_, height_;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(const Canvas &) = delete;
  Canvas &operator=(const Canvas &) = delete;
  ~Canvas() { close(); }

  // Allocates the image; false when Cairo cannot (the size is bounded by
  // the parameter check, so this means no memory).
  bool open(int width, int height, bool antialias);
  // Ends the painting threads and frees the image.
  void close();
  bool is_open() const { return cr_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool antialias() const { return antialias_; }
  // Something was painted since the last clear.
  bool drawn() const { return drawn_; }
  // Cairo keeps an error in its context instead of reporting it.
  cairo_status_t status() const { return cairo_status(cr_); }

  void clear(Color16 background);
  // Paints a path by the first row of the painter table that takes it.
  void paint(const Path &path, const PaintStyle &style);
  // Many small shapes (markers) in one style, each painted on its own.
  void paint_markers(std::span<const Path> shapes, const PaintStyle &style);
  void text(const TextRun &run);
  // The page is over: waits for the painting threads and ends them; the
  // pixels stay, for a window that shows them again.
  void end_page();

  // The pixels, once every path handed to the painting threads is in them.
  PixelLease pixels() { return PixelLease(*this); }
  // Makes this canvas a copy of `from` (its size, antialiasing and
  // pixels); false when there is no memory for it.
  bool copy_of(Canvas &from);
  // The pixels as 8-bit RGB, row by row from the top.
  std::vector<std::uint8_t> rgb();

 private:
  friend class PixelLease;
  friend struct Painters;  // the painter table (painters.cc)

  // Waits until what the threads paint is in the pixels.
  void settle();
  void stop_pool();
  // The pixels for a painter of this thread (the canvas is settled).
  PixelTarget target();
  // Whether the pool takes a path of `segments` more; it is started once
  // the canvas has been given many.
  bool pool_takes(std::size_t segments);

  int width_ = 0, height_ = 0;
  bool antialias_ = true;  // false: exact colours only (palette formats)
  cairo_surface_t *surface_ = nullptr;
  cairo_t *cr_ = nullptr;
  bool drawn_ = false;
  bool thin_lines_ = true;  // one-pixel lines are drawn by our own rasteriser
  CoverageMask mask_;       // its scratch space
  CoverageMask fill_mask_;  // the scanline filler's, beside it (scan_fill.h)
  // Threads painting thin dashed lines and markers, started once the
  // canvas has been given many of them.
  ThinPool *pool_ = nullptr;
  bool pool_tried_ = false;
  std::size_t thin_segments_ = 0;
  bool pool_markers_off_ = false;  // markers are painted here, not by the pool
  int leases_ = 0;                 // leases held: nothing is painted meanwhile
};

// Cairo's source colour for a colour of 16-bit channels.
void set_cairo_color(cairo_t *cr, Color16 c);

// The bitmap size of a parameter set ("BITMAPSIZE", validated by the core).
void bitmap_size(const vx_plotter_params *params, int *width, int *height);

// The driver operations that every bitmap format shares.
void raster_page_size(const vx_plotter_params *params, double *width, double *height);

constexpr unsigned raster_features = feature_curves | feature_dashes | feature_fill_rules |
                                     feature_wide_lines | feature_settable_bg | feature_ps_fonts |
                                     feature_hershey_fonts | feature_unicode_text;

}  // namespace vx

#endif
