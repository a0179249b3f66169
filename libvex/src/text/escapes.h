// The text model of a label: the label's bytes with its backslash escapes
// parsed once into tokens, which layout then places in any font.
//
// Escapes (two characters after the backslash):
//   \sp \ep  begin / end a superscript      \sb \eb  begin / end a subscript
//   \mk \rt  mark the position / return to the mark
//   \r1 \r2 \r4 \r6 \r8  move right by that fraction of the em; \l1 ... left
//   \fR \fI \fB \fX \f0 \fP  upright, italic, bold, bold italic, the label's
//            own font, the previous font
//   \#J + four hex digits   a JIS character (the EUC font)
//   \\       a backslash
//   named symbols: \*a ... \*w Greek, \mu (the multiplication sign), \de,
//            \+-, \if, \<=, ... (escapes.cc)
// A backslash that begins no known escape, and an escape cut short by the
// end of the label, are drawn as the characters they are. Characters that
// are not ASCII in a UTF-8 label are `unicode` tokens.
#ifndef VEX_TEXT_ESCAPES_H
#define VEX_TEXT_ESCAPES_H

#include <cstdint>
#include <vector>

#include "utf8.h"

namespace vx {

enum class TextOp : std::uint8_t {
  byte,     // a character of the font, `code` 0..255
  unicode,  // a decoded character, `code` a Unicode code point
  symbol,   // `code` in the symbol font (Symbol encoding)
  jis,      // `code` a JIS X 0208 code
  sup_begin,
  sup_end,
  sub_begin,
  sub_end,
  mark,
  back_to_mark,
  move,        // `amount` em to the right (negative: left)
  font_style,  // `code`: 'R', 'I', 'B', 'X', '0' or 'P'
};

struct TextToken {
  TextOp op;
  unsigned code = 0;
  double amount = 0;
};

// The label's characters (decode_label) with the escapes taken out; the
// escapes themselves are ASCII, so they work the same in a UTF-8 label.
std::vector<TextToken> parse_label(const char *text,
                                   TextEncoding encoding = TextEncoding::automatic);

}  // namespace vx

#endif
