// Thin lines of a path, solid or dashed, gathered into the coverage mask
// by the thin-line painter (see lines.h); the caller blends it.
#ifndef VEX_RASTER_THIN_H
#define VEX_RASTER_THIN_H

#include "../../path.h"
#include "../driver.h"
#include "lines.h"

namespace vx {

// The path's lines (its curves are the caller's to flatten), in canvas
// coordinates of an image `height` pixels high with device y up.
void mask_thin_path(const PixelTarget &t, CoverageMask &m, const Path &path, double height);

// The dashes of the style's pattern along the path's lines. The mask takes
// the largest coverage any dash gives a pixel, so the order they come in
// makes no difference. False, with nothing painted, when the pattern draws
// the path solid.
bool mask_thin_dashed(const PixelTarget &t, CoverageMask &m, const Path &path,
                      const PaintStyle &style, double height);

}  // namespace vx

#endif
