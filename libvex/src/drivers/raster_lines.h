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

// Adds an antialiased one-pixel line between two points in canvas
// coordinates (y down, pixel (i, j) covering [i, i+1] x [j, j+1]).
void mask_thin_line(const PixelTarget &t, CoverageMask &m, double x0, double y0, double x1,
                    double y1);

// Whether pieces of the line from (x0, y0) to (x1, y1) may be drawn by
// mask_thin_pieces: the line lies well inside the image and is neither
// upright, level nor at 45 degrees, so that mask_thin_line would draw no
// piece of it `thin_piece_shortest` long or longer as a crisp row or
// column, or along the other axis, whatever the rounding of its ends.
bool thin_pieces_fit(const PixelTarget &t, double x0, double y0, double x1, double y1);
constexpr double thin_piece_shortest = 1e-3;  // pixels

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
