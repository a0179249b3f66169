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
  std::vector<std::uint32_t> touched;  // the pixels with nonzero coverage
};

// Adds an antialiased one-pixel line between two points in canvas
// coordinates (y down, pixel (i, j) covering [i, i+1] x [j, j+1]).
void mask_thin_line(const PixelTarget &t, CoverageMask &m, double x0, double y0, double x1,
                    double y1);

// Blends the mask into the pixels in `color` and clears it.
void blend_mask(const PixelTarget &t, CoverageMask &m, Color16 color);

}  // namespace vx

#endif
