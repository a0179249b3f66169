/*
 * Feeds a path's straight segments, y flipped to run downward, through the thinner into the
 * coverage mask.
 */
#include "thin.h"

#include "thinner.h"

namespace vx {

void mask_thin_path(const PixelTarget &t, CoverageMask &m, const Path &path, double height) {
  const double h = height;
  MaskSink sink{t, m};
  Thinner<MaskSink> thinner(sink);
  Point start{0, 0};
  std::size_t k = 0;
  for (Seg s : path.ops) {
    switch (s) {
      case Seg::move:
        start = path.pts[k++];
        thinner.move(start.x, h - start.y);
        break;
      case Seg::line:
        thinner.line(path.pts[k].x, h - path.pts[k].y);
        ++k;
        break;
      case Seg::close: thinner.line(start.x, h - start.y); break;
      // Not drawn, but its points are passed over to keep `k` in step.
      case Seg::cubic: k += 3; break;
    }
  }
  // The thinner still holds the last run.
  thinner.flush();
}

}  // namespace vx
