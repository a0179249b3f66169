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

#include <memory>

#include "path.h"
#include "raster_lines.h"

namespace vx {

// The fill of a path by the scanline filler: started on other threads and
// finished on the caller's, so that the caller may paint meanwhile (the
// path's outline). It stops and waits for its threads when destroyed.
class ScanFill {
 public:
  // Takes `path` (lines only, in device coordinates with y up on a canvas
  // `height` pixels high; every subpath closed) when it is large and dense;
  // other paths are left to the general filler, which shades their edges
  // more finely. The even-odd or the nonzero rule; each pixel is covered
  // by the share of its samples inside (4 rows of 16 with antialiasing,
  // its centre without).
  ScanFill(const PixelTarget &t, const Path &path, double height, bool even_odd, bool antialias);
  ~ScanFill();
  ScanFill(const ScanFill &) = delete;
  ScanFill &operator=(const ScanFill &) = delete;

  bool taken() const { return taken_; }
  // Starts adding the area into `m` (fitted to the image and clear), which
  // is the fill's until finish().
  void start(CoverageMask &m);
  // Adds what is left, on this thread, and waits for the others: the area
  // is then in the mask, inside its box.
  void finish();

 private:
  struct Work;
  std::unique_ptr<Work> work_;
  PixelTarget target_{};
  int rule_ = 0;
  bool taken_ = false;
};

}  // namespace vx

#endif
