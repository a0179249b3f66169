// Thin lines painted straight into the canvas's pixels. A one-pixel line
// costs a few pixel writes per step this way, where a general stroker
// builds and scan-converts a polygon around it: a plot of a million long
// segments is drawn in a second instead of a minute.
//
// The segments of one path are gathered into a coverage mask, each pixel
// keeping the largest coverage any segment gives it, and the mask is then
// blended once in the pen colour. So, as with a stroked path, a pixel that
// several segments of the path cross is not darkened again and again.
#ifndef VEX_RASTER_LINES_H
#define VEX_RASTER_LINES_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "driver.h"

namespace vx {

struct PixelTarget {
  std::uint32_t *data;  // 0x00RRGGBB, as Cairo's RGB24 images hold them
  int stride;           // in pixels
  int width, height;
};

struct CoverageMask {
  std::vector<std::uint8_t> coverage;  // one per pixel (by its index in the
                                       // image data), 0 where untouched
  // The pixels given coverage are the first `count` of `touched`, which
  // keeps its size as room for more. A pixel may stand there twice, or at
  // coverage 0: blending it again changes nothing.
  std::vector<std::uint32_t> touched;
  std::size_t count = 0;
  // Pixels inside this box (rows y0 to y1, columns x0 to x1) may have
  // coverage without being listed: where lines are dense, sweeping a box
  // once costs less than listing every pixel they touch.
  int box_x0 = 0, box_y0 = 0, box_x1 = -1, box_y1 = -1;
  std::vector<float> cells;  // scratch of the small-shape filler (raster_fill.h)
};

// How far below a pixel boundary a coordinate may lie and still count as on
// it, when a line is snapped to the pixel row or column it runs through. A
// coordinate read back from a metafile, whose reals are single precision,
// is off by up to |v| 2^-24 pixels: 3.4e-5 on a 570-pixel page, 2e-3 on the
// largest canvas. The tolerance is 2^-10 pixels plus 16 times that error,
// so a line drawn on a pixel boundary stays on the same side of it after a
// replay, while the tolerance stays 30 times below a pixel; beyond the
// largest canvas it grows no more.
inline double snap_tolerance(double v) {
  return 0x1p-10 + std::min(std::fabs(v), 0x1p15) * 0x1p-20;
}

// floor(v), taking a v within the tolerance below an integer as that integer.
inline double snap_floor(double v) {
  if (!(std::fabs(v) < 0x1p52)) return std::floor(v);  // already whole, or not finite
  return std::floor(v + snap_tolerance(v));
}

// Whether two coordinates are the same within the snapping tolerance: a
// line between them runs along a pixel row (or column).
inline bool snap_equal(double a, double b) {
  return std::fabs(a - b) <= snap_tolerance(std::max(std::fabs(a), std::fabs(b)));
}

// Whether the span from a to b is a pixel or more long, within the snapping
// tolerance: a level or upright line that long is drawn as a crisp run, and
// a shorter one as a dot.
inline bool snap_pixel_long(double a, double b) {
  return std::fabs(b - a) >= 1.0 - snap_tolerance(std::max(std::fabs(a), std::fabs(b)));
}

// The pixel row (or column) that holds a line at `at` on an image `extent`
// pixels across: the one below (right of) it, and on the image's far edge
// the last one, so that a line along any of the four edges is drawn.
inline double snap_line(double at, int extent) {
  const double line = snap_floor(at);
  if (line == extent && std::fabs(at - extent) <= snap_tolerance(at)) return extent - 1;
  return line;
}

// Adds an antialiased one-pixel line between two points in canvas
// coordinates (y down, pixel (i, j) covering [i, i+1] x [j, j+1]).
void mask_thin_line(const PixelTarget &t, CoverageMask &m, double x0, double y0, double x1,
                    double y1);

// Whether pieces of the line from (x0, y0) to (x1, y1) may be drawn by
// mask_thin_pieces: the line lies well inside the image and is neither
// upright, level nor at 45 degrees, so that mask_thin_line would draw no
// piece of it `thin_piece_shortest` long or longer along the other axis,
// whatever the rounding of its ends. (A piece that mask_thin_line would
// draw as a crisp row or column is the caller's: ThinPieces::crisp.)
bool thin_pieces_fit(const PixelTarget &t, double x0, double y0, double x1, double y1);
constexpr double thin_piece_shortest = 1e-3;  // pixels

// The largest extent across of a piece that mask_thin_line may draw as a
// crisp row or column, if it is a pixel or more long: the snapping
// tolerance of the image's largest coordinates.
inline double thin_piece_crisp_minor(const PixelTarget &t) {
  return snap_tolerance(std::max(t.width, t.height) + 2.0);
}

// Sizes the mask for the image (all clear).
void fit_mask(const PixelTarget &t, CoverageMask &m);

// Clears the mask without blending it.
void clear_mask(CoverageMask &m);

// Room in the list of touched pixels for `more` past its count.
inline void make_touched_room(CoverageMask &m, std::size_t more) {
  if (m.touched.size() - m.count < more)
    m.touched.resize(std::max(2 * m.touched.size(), m.count + more));
}

// A pixel's coverage taken out of a mask, to be blended later.
struct Stamp {
  std::uint32_t index;
  std::uint8_t coverage;
};

// Appends the mask's coverage to `out` and clears the mask.
void take_stamps(CoverageMask &m, const PixelTarget &t, std::vector<Stamp> &out);

// Blends n stamps into the pixels in `color`, as blend_mask would have.
void blend_stamps(const PixelTarget &t, const Stamp *stamps, std::size_t n, Color16 color);

// Blends the mask into the pixels in `color` and clears it.
void blend_mask(const PixelTarget &t, CoverageMask &m, Color16 color);

}  // namespace vx

#endif
