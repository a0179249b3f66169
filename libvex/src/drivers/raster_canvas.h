// One raster canvas for the bitmap formats ("png", "pnm", "gif") and the
// screen ("X"): a Cairo image surface that paints the core's device paths
// and native text. Device y grows upwards; the canvas flips it.
#ifndef VEX_RASTER_CANVAS_H
#define VEX_RASTER_CANVAS_H

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "driver.h"
#include "raster_lines.h"
#include "raster_thin_pool.h"

namespace vx {

struct Canvas {
  int width = 0, height = 0;
  bool antialias = true;  // false: exact colours only (palette formats)
  cairo_surface_t *surface = nullptr;
  cairo_t *cr = nullptr;
  bool drawn = false;  // something was painted since the last clear
  bool thin_lines = true;  // one-pixel lines are drawn by our own rasteriser
  CoverageMask mask;       // its scratch space
  CoverageMask fill_mask;  // the scanline filler's, beside it (raster_scan_fill.h)
  // Threads painting thin dashed lines and markers (raster_thin_pool.h),
  // started once the canvas has been given many of them.
  ThinPool *pool = nullptr;
  bool pool_tried = false;
  std::size_t thin_segments = 0;
  bool pool_markers_off = false;  // markers are painted here, not by the pool
};

// The bitmap size of a parameter set ("BITMAPSIZE", validated by the core).
void bitmap_size(const vx_plotter_params *params, int *width, int *height);

// Allocates the image; false when Cairo cannot (the size is bounded by the
// parameter check, so this means no memory).
bool canvas_open(Canvas &c, int width, int height, bool antialias);
// Paints on a surface of the caller's (the X window's back buffer).
bool canvas_attach(Canvas &c, cairo_surface_t *surface, int width, int height);
void canvas_close(Canvas &c);
// Waits until what other threads paint is in the pixels: before anything
// else reads or paints them.
void canvas_settle(Canvas &c);

void canvas_clear(Canvas &c, Color16 background);
void canvas_paint(Canvas &c, const Path &path, const PaintStyle &style);
void canvas_text(Canvas &c, const TextRun &run);

// The pixels as 8-bit RGB, row by row from the top.
std::vector<std::uint8_t> canvas_rgb(Canvas &c);

// The driver operations that every bitmap format shares.
void raster_page_size(const vx_plotter_params *params, double *width, double *height);

constexpr unsigned raster_features = feature_curves | feature_dashes | feature_fill_rules |
                                     feature_wide_lines | feature_settable_bg |
                                     feature_ps_fonts | feature_hershey_fonts |
                                     feature_unicode_text;

}  // namespace vx

#endif
