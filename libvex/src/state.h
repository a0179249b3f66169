// One level of the drawing-state stack: everything that savestate keeps and
// restorestate brings back. Lengths are in user units.
#ifndef VEX_STATE_H
#define VEX_STATE_H

#include <string>
#include <vector>

#include "drivers/driver.h"
#include "geometry.h"

namespace vx {

enum LineMode {
  line_solid,
  line_dotted,
  line_dotdashed,
  line_shortdashed,
  line_longdashed,
  line_dotdotdashed,
  line_dotdotdotdashed,
  line_disconnected,
};

struct DrawState {
  Affine user_to_ndc;  // user coordinates to the unit square of the page
  Point pos;           // the current point, user coordinates

  LineMode line_mode = line_solid;
  std::vector<double> dashes;  // set by linedash; used when user_dashes
  double dash_offset = 0;
  bool user_dashes = false;
  Cap cap = cap_butt;
  Join join = join_miter;
  double miter_limit = 10.4334305246;  // the PostScript default
  double line_width = -1;              // negative: the device's default

  Color16 pen{0, 0, 0};
  Color16 fill{0, 0, 0};
  Color16 bg{0xFFFF, 0xFFFF, 0xFFFF};
  int fill_level = 0;  // 0: no fill; 1 the colour; 0xFFFF white
  FillRule fill_rule = fill_even_odd;
  int pen_type = 1;     // 0: no outline is drawn
  int orientation = 1;  // 1 counter-clockwise, -1 clockwise (circles, boxes)

  double text_angle = 0;  // degrees, in user space
  std::string font_name;  // empty: the device's default font
  double font_size = 0;   // user units, valid when !font_size_default
  bool font_size_default = true;
};

}  // namespace vx

#endif
