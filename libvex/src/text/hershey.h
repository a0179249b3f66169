// Stroke (Hershey) fonts. The glyph data is the text of the files of
// hershey-fonts-data, embedded at build time (hershey_data.cc in the build
// directory) and parsed on first use. Each font maps character codes onto
// glyphs of one file in one encoding; ISO Latin-1 upper halves are composed
// from base letters and accents.
#ifndef VEX_TEXT_HERSHEY_H
#define VEX_TEXT_HERSHEY_H

#include <vector>

#include "../path.h"

namespace vx {

// One embedded font file: its base name ("timesr") and contents.
struct HersheyFile {
  const char *name;
  const char *text;
};
extern const HersheyFile hershey_files[];  // ended by a null name

enum HersheyEncoding {
  henc_latin1,  // ASCII, upper half composed
  henc_symbol,  // the layout of the PostScript Symbol font (Greek)
  henc_koi8r,   // KOI8-R Cyrillic in the upper half, ASCII below
  henc_euc,     // EUC-JP: ASCII below, JIS codes from two-byte sequences
  henc_plain,   // the file's 96 glyphs at codes 32..127 as they are
};

struct HersheyFont {
  const char *name;
  const char *file;
  HersheyEncoding encoding;
  bool oblique;             // sheared from an upright file
  double weight;            // stroke width factor (bold drawn from a light file)
  bool visible;             // listed to users
  const char *symbol_font;  // where named symbols are taken from
};

extern const HersheyFont hershey_fonts[];
extern const int hershey_font_count;

// Index into hershey_fonts of a name (any letter case), or -1.
int hershey_font_index(const char *name);

// A glyph at font size 1: strokes (polylines) in em units with the origin
// at the left end of the baseline and y up. A code the font lacks gives no
// strokes and the advance of a blank. `code` is a byte, or for an EUC font
// a JIS code (row byte * 256 + cell byte) when above 255; above 255 in a
// Latin-1 font it is a Unicode character (the Latin Extended-A letters,
// dashes, quotation marks, bullet, ellipsis and replacement character U+FFFD
// that the font builds), and
// in a symbol font a Greek letter with tonos or dialytika.
struct StrokeGlyph {
  std::vector<std::vector<Point>> strokes;
  double advance = 0;
  bool found = false;
};
// The glyph stays valid until the next call of hershey_glyph on the same
// thread.
const StrokeGlyph &hershey_glyph(int font, unsigned code);

// Advance only (em units), as hershey_glyph(font, code).advance.
double hershey_advance(int font, unsigned code);

// Cap height and descent of the stroke fonts, em units.
constexpr double hershey_cap_height = 21.0 / 33.0;
constexpr double hershey_descent = 7.0 / 33.0;

}  // namespace vx

#endif
