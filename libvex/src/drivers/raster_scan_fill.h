// Large filled polygons whose edges cross every pixel row many times (a
// self-intersecting polygon of many random vertices, the area under dense
// noise), filled by a sweep of sample rows over a table of their edges.
// A general filler keeps the edges crossing a row sorted, and re-sorts
// them at every crossing of two: many edges that cross each other cost it
// time quadratic in their number. Here each sample row only counts where
// the edges cross it, in sample columns, and the winding rule is applied
// to the running count: the time is that of stepping the edges down the
// rows, near-linear in the polygon's size.
#ifndef VEX_RASTER_SCAN_FILL_H
#define VEX_RASTER_SCAN_FILL_H

#include "path.h"
#include "raster_lines.h"

namespace vx {

// Adds the area of `path` (lines only, in device coordinates with y up on a
// canvas `height` pixels high; every subpath closed) to the mask, by the
// even-odd or the nonzero rule: each pixel covered by the share of its
// samples inside (4 rows of 16 with antialiasing, its centre without).
// False, adding nothing, unless the path is large and dense: other paths
// are left to the general filler, which shades their edges more finely.
bool mask_scan_fill(const PixelTarget &t, CoverageMask &m, const Path &path, double height,
                    bool even_odd, bool antialias);

}  // namespace vx

#endif
