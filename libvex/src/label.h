// The entry point through which the core draws labels on every format but
// "meta". The core measures the label (text_width_em), works out where it
// goes and hands a LabelJob to draw_label (label_draw.cc), which lays it
// out with the text layer (text/): native text through DriverOps::draw_text
// when the device has the font, stroked glyphs through render_paint
// otherwise.
#ifndef VEX_LABEL_H
#define VEX_LABEL_H

#include "drivers/driver.h"
#include "geometry.h"
#include "text/utf8.h"

struct vx_plotter;

namespace vx {

struct LabelJob {
  vx_plotter *plotter;   // for render_paint (render.h)
  const DriverOps *ops;  // the device: ops->draw_text(dev, run)
  void *dev;
  unsigned features;      // ops->features
  const char *font;       // the font in effect (the device default for an unknown one)
  const char *text;       // as the caller gave it, escapes not yet interpreted
  int h_justify;          // 'l', 'c' or 'r'
  int v_justify;          // 'b', 'x' (baseline), 'c' or 't'
  double size;            // font size, user units
  double angle;           // text angle, degrees, user space
  double width;           // the label's width, user units (text_width_em x size)
  Point origin;           // the current point, user coordinates
  Affine to_device;       // user coordinates to device units
  Color16 color;          // the pen colour, after grey emulation
  TextEncoding encoding;  // how the text's bytes are read
};

// Returns the number of characters that no font has (drawn as boxes).
int draw_label(const LabelJob &job);

// Reports, once per plotter and font, that a native font could not be
// loaded and is drawn with a stroke font instead.
void warn_missing_font(vx_plotter *p, const char *font);

}  // namespace vx

#endif
