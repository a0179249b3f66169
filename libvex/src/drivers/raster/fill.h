// Small filled shapes (the filled markers of a scatter plot, drawn a
// million times) painted straight into the coverage mask of the thin-line
// painter: each pixel is covered by the part of its area inside the shape,
// which is how an antialiasing filler shades it, without the set-up of a
// general one for every copy.
#ifndef VEX_RASTER_FILL_H
#define VEX_RASTER_FILL_H

#include "path.h"
#include "lines.h"

namespace vx {

// The largest shape taken, in pixels across.
constexpr int small_fill_side = 64;

// Adds the area of `path` (lines only, in device coordinates with y up on a
// canvas `height` pixels high; every subpath closed) to the mask, by the
// even-odd or the nonzero rule. False, adding nothing, when the shape is
// wider or taller than small_fill_side or comes within a pixel of the
// image's edges.
bool mask_small_fill(const PixelTarget &t, CoverageMask &m, const Path &path, double height,
                     bool even_odd);

}  // namespace vx

#endif
