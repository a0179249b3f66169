// A zoomable figure as the core hands it to a driver that redraws figures
// (feature_figures): the caller's description (vex.h) in its own user
// units, with everything that depends on the device resolved: the map to
// device units, the frame's paint, the tick labels' native font and its
// metrics, and each series' paint.
#ifndef VEX_DRIVERS_FIGURE_H
#define VEX_DRIVERS_FIGURE_H

#include <string>
#include <vector>

#include "../geometry.h"
#include "driver.h"
#include "vex.h"

namespace vx {

struct FigureFrame {
  vx_figure desc;              // strings cleared: copies below
  Affine to_device;            // user coordinates to device units
  double device_scale = 1;     // device units per user unit
  PaintStyle line;             // the frame's lines, solid
  std::vector<double> dotted;  // dashes of its dotted lines, device units
  Color16 text_color;
  std::string font;                    // the tick labels' font as the device names it
  bool native_font = true;             // drawn as text (not stroked)
  double font_size = 0;                // user units
  double advance[256] = {};            // ems of each code of the font's 8-bit encoding
  double cap_height = 0, descent = 0;  // ems
};

struct FigureSeries {
  vx_figure_series desc;  // pointers valid during the call; label cleared
  std::string label;
  PaintStyle line;  // of the joining lines (dashes, fill)
  PaintStyle bar;   // of the error bars: solid, unfilled
  // The marker: a shape (types 1 to 31) stroked in `outline` and filled in
  // the pen colour, or a character of a font (type 32 and above).
  int marker = 0;
  double marker_size = 0;  // device units
  PaintStyle outline;
  Color16 pen;
  std::string marker_font;  // a character marker's native font
  char32_t marker_char = 0;
  double marker_dx = 0, marker_dy = 0;  // its baseline start from the point, device units
  double bar_serif = 0;                 // device units
};

}  // namespace vx

#endif
