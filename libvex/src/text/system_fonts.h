// The installed fonts that stand in for a character which the label's font
// and its whole fallback chain lack (DejaVu, Noto, ...), found through
// fontconfig, so that it is drawn before an empty box is. Their glyphs are
// measured and outlined through FreeType; a device that draws text in them
// itself names their family.
#ifndef VEX_TEXT_SYSTEM_FONTS_H
#define VEX_TEXT_SYSTEM_FONTS_H

#include <string>

#include "../path.h"

namespace vx {

// The look asked of the stand-in: the generic family of the label's font,
// its weight and its slant.
enum class Generic : unsigned char { sans, serif, mono };

struct FallbackStyle {
  Generic generic = Generic::sans;
  bool bold = false, italic = false;
};

// The style of a font name (PostScript or stroke font): serif for the
// Times, Century, Palatino, Bookman and Chancery designs and the serif
// stroke fonts, monospace for Courier, sans-serif otherwise.
FallbackStyle fallback_style_of(const char *font);

// A character in an installed font: the font's number in this run's table
// of stand-ins, and the advance in em units.
struct SystemGlyph {
  int font = -1;
  double advance = 0;
};

// The first installed font, in fontconfig's order for the style, that has
// the character; false when none has it (or fontconfig finds no fonts).
bool find_system_glyph(char32_t u, const FallbackStyle &style, SystemGlyph *out);

// The family name of a stand-in font, as fontconfig gives it.
std::string system_font_family(int font);

// The character's outline at font size 1, in em units with the origin at
// the left end of the baseline and y up; filled by the non-zero rule.
Path system_glyph_outline(int font, char32_t u);

// What a document that embeds a stand-in font needs of it. `truetype` is
// false for outlines of another kind (CFF), which are not embedded.
struct SystemFontInfo {
  std::string postscript_name;    // without blanks; the family's when the font has none
  bool truetype = false;          // an sfnt with a glyf table
  double units = 1000;            // per em
  double bbox[4] = {0, 0, 0, 0};  // em units
  double ascent = 0, descent = 0, cap_height = 0;  // em units
  bool italic = false;
};
bool system_font_info(int font, SystemFontInfo *out);

// The font's glyph number of a character, 0 when it has none.
unsigned system_glyph_id(int font, char32_t u);

// The bytes of one table of the font ("glyf", "head", ...); false when it
// has no such table.
bool system_font_table(int font, const char tag[4], std::string *out);

// The generic CSS family of a style: "sans-serif", "serif", "monospace".
const char *generic_family_name(Generic g);

}  // namespace vx

#endif
