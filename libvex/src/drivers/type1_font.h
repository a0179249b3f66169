// Fonts that the "pdf" and "ps" drivers embed: the Type 1 programs of
// fonts-urw-base35 cut down to the glyphs a document shows, and what a
// font dictionary says about them (glyph names, Unicode values, descriptor
// figures).
#ifndef VEX_DRIVERS_TYPE1_FONT_H
#define VEX_DRIVERS_TYPE1_FONT_H

#include <cstdint>
#include <string>
#include <vector>

namespace vx {

// A Type 1 font program taken apart: the clear text, the decrypted private
// part and the trailer of zeros, with the figures a font descriptor needs.
struct Type1Program {
  std::string clear;    // up to and including the line end after "eexec"
  std::string priv;     // decrypted, without its four leading bytes
  std::string trailer;  // zeros and "cleartomark"
  double bbox[4] = {0, 0, 1000, 1000};
  double italic_angle = 0;
  bool fixed_pitch = false;
  double stem_v = 80;
  // The built-in encoding: glyph names by code, empty where none; all
  // empty for a font in the standard encoding.
  std::vector<std::string> encoding = std::vector<std::string>(256);
};

// Reads a Type 1 font file (the printable form with a binary or hex
// encrypted part, or the segmented binary form). False when it cannot be
// read or is not laid out as a Type 1 font.
bool type1_read(const std::string &path, Type1Program *out);

// An embedded font stream: the three parts one after the other.
struct Type1Stream {
  std::string data;
  std::size_t length1 = 0, length2 = 0, length3 = 0;
};

// The program reduced to the named glyphs and .notdef and encrypted again;
// false when its character strings cannot be found.
bool type1_subset(const Type1Program &font, const std::vector<std::string> &glyphs,
                  Type1Stream *out);

// The whole program, encrypted again.
void type1_whole(const Type1Program &font, Type1Stream *out);

// Six capital letters that name a subset of a font, the same for the same
// glyphs of the same font, so that the output is the same every time.
std::string subset_tag(const std::string &font, const std::vector<std::string> &glyphs);

// The program in the printable form that a PostScript document carries
// (the encrypted part in hexadecimal), defining the font under `name`.
std::string type1_printable(const Type1Stream &stream, const std::string &name);

// The outline file of one of the 35 PostScript fonts, or "" for another name.
std::string ps_outline_path(const char *ps_name);

// The Unicode value of a code of the Dingbats font, or 0.
std::uint32_t dingbat_unicode(unsigned code);

}  // namespace vx

#endif
