// Thin lines painted straight into the canvas's pixels. A one-pixel line
// costs a few pixel writes per step this way, where a general stroker
// builds and scan-converts a polygon around it: a plot of a million long
// segments is drawn in a second instead of a minute.
#ifndef VEX_RASTER_LINES_H
#define VEX_RASTER_LINES_H

#include <cstdint>

#include "driver.h"

namespace vx {

struct PixelTarget {
  std::uint32_t *data;  // 0x00RRGGBB, as Cairo's RGB24 images hold them
  int stride;           // in pixels
  int width, height;
};

// Antialiased one-pixel line between two points in canvas coordinates
// (y down, pixel (i, j) covering [i, i+1] x [j, j+1]), blended in `color`.
void draw_thin_line(const PixelTarget &t, double x0, double y0, double x1, double y1,
                    Color16 color);

}  // namespace vx

#endif
