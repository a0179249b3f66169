// Marker shapes 1 to 31 in a unit frame: centred on (0, 0), the marker size
// being 1 (so the shapes reach about ±0.5). The core scales and places them
// and paints `outline` stroked and `filled` filled in the pen colour. Type 1
// is a dot: a small filled disc. Types 32 and above are characters of the
// current font, drawn centred by the core through draw_label.
#ifndef VEX_MARKERS_H
#define VEX_MARKERS_H

#include "path.h"

namespace vx {

struct MarkerShape {
  Path outline;  // stroked
  Path filled;   // filled (even-odd), not stroked
};

// False for a type outside 1..31 (nothing to draw as a shape).
bool marker_shape(int type, MarkerShape *out);
// The shape of a type, built once for all plotters; null outside 1..31.
const MarkerShape *unit_marker(int type);

}  // namespace vx

#endif
