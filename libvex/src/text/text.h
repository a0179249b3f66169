// The text layer of libvex: label escapes (escapes.h), stroke fonts
// (hershey.h), native font metrics (metrics.h), layout and drawing.
//
// Entry points for the core:
//
//   text_width_em(font, text, encoding)
//       Width of a label at font size 1 (so multiply by the font size),
//       its bytes decoded (utf8.h) and escapes interpreted, measured by the
//       glyphs drawn, fallbacks and replacement boxes included. An unknown font is measured as the
//       default stroke font, HersheySerif.
//
//   hershey_font_table(), ps_font_table(), pcl_font_table(),
//   stick_font_table()
//       The font tables behind _vx_get_*_font_info, ended by a null name.
//
//   draw_label(request, text, sink)
//       Lays a label out and hands it to the device: glyphs of a font the
//       device has natively (request.features says which families) become
//       TextRuns through sink.text; everything else, stroke fonts first of
//       all, becomes stroked polylines through sink.paint, in device
//       coordinates. The request holds the state of the plotter: font
//       (already known to the device: the core substitutes its default for
//       an unknown name), size and angle in user units, the current point,
//       the justification and the user-to-device map. Returns the width in
//       user units.
//
//   label_font_metrics(font, &cap, &descent)
//       Cap height and descent of a font at size 1, for vertical placement.
#ifndef VEX_TEXT_TEXT_H
#define VEX_TEXT_TEXT_H

#include <cstdint>
#include <string>
#include <vector>

#include "../drivers/driver.h"
#include "../geometry.h"
#include "utf8.h"
#include "vex.h"

namespace vx {

double text_width_em(const char *font_name, const char *text,
                     TextEncoding encoding = TextEncoding::automatic);

const vx_font_info *hershey_font_table();
const vx_font_info *ps_font_table();
const vx_font_info *pcl_font_table();
const vx_font_info *stick_font_table();

struct LabelRequest {
  const char *font = "";  // font name; empty or unknown: HersheySerif
  unsigned features = 0;  // the device's Feature bits
  double size = 1;        // font size, user units
  double angle = 0;       // degrees, counter-clockwise, user space
  Point origin{0, 0};     // the current point, user coordinates
  int h = 'l', v = 'x';   // 'l' 'c' 'r'; 'b' 'x' 'c' 't'
  Affine user_to_device;
  PaintStyle style;  // pen colour and the rest; strokes adjust width, caps, dashes
  TextEncoding encoding = TextEncoding::automatic;  // how the label's bytes are read
};

struct LabelSink {
  void *ctx = nullptr;
  void (*paint)(void *ctx, const Path &path, const PaintStyle &style) = nullptr;
  void (*text)(void *ctx, const TextRun &run) = nullptr;
  // True when the device cannot draw a native font after all (its outlines
  // are missing): the glyphs are stroked in a similar stroke font instead.
  bool (*lacks)(void *ctx, const char *font) = nullptr;
};

// *missing (when given) is set to the number of characters that no font
// has, each drawn as an empty box.
double draw_label(const LabelRequest &request, const char *text, const LabelSink &sink,
                  int *missing = nullptr);

void label_font_metrics(const char *font, double *cap_height, double *descent);

// ---- Layout, exposed for the drivers' tests and for fontchart-like uses ----

// A font as layout uses it: a stroke font (index into hershey_fonts) or a
// native one (by name; measured with its metrics).
struct Face {
  bool stroke = true;
  int hershey = 0;
  std::string native;  // the native font's name when !stroke
  // An installed font standing in for characters that no font of the
  // chain has (system_fonts.h): its number, and `native` is the name of
  // the label's font it stands in for. -1 for the others.
  int system = -1;
};

// The face of a font name; an unknown name is HersheySerif.
Face face_named(const char *name);

// A glyph as layout places it. Its face is an index into the layout's
// table of faces, so that a glyph costs a few dozen bytes.
struct PlacedGlyph {
  std::uint16_t face = 0;
  // A byte of the font's encoding, a JIS code in the EUC font, or (above
  // 255, in a Latin-1 font) a Unicode character beyond the encoding.
  unsigned code = 0;
  bool box = false;     // a character no font has: an empty box
  double x = 0, y = 0;  // baseline start, em units of the label's font
  double scale = 1;     // of super- and subscripts
  double advance = 0;   // em units, scaled
};

struct LabelLayout {
  std::vector<Face> faces;  // the faces the glyphs name
  std::vector<PlacedGlyph> glyphs;
  double width = 0;                    // em units
  double cap_height = 0, descent = 0;  // of the label's own font, em units
  int missing = 0;                     // characters no font has (drawn as boxes)
};

// With keep_glyphs false only the width and metrics are worked out, at no
// cost per character.
LabelLayout layout_label(const char *font, const char *text,
                         TextEncoding encoding = TextEncoding::automatic, bool keep_glyphs = true);

}  // namespace vx

#endif
