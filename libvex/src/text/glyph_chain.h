// Where a character of a decoded label is drawn from: the label's font
// when it has the character, otherwise the first font of its fallback
// chain that has it.
//   PostScript fonts (and the printer fonts measured with them): the
//   font's ISO Latin-1 encoding, then the further glyphs of the same
//   font's outlines (Latin Extended, Greek, Cyrillic, ...), then the
//   symbol font; for U+FFFD, which the outlines lack, the stroke fonts' one.
//   Stroke fonts: the font's own encoding (with the punctuation the Latin
//   fonts build), then for a Latin-1 character a Latin font (the symbol and
//   Cyrillic fonts lack them), then its symbol font (Greek and mathematical
//   signs), then the Cyrillic font, then the Japanese font's kana.
// A character that no font of the chain has is then looked for among the
// installed fonts (system_fonts.h), and drawn as a box only when none has it.
#ifndef VEX_TEXT_GLYPH_CHAIN_H
#define VEX_TEXT_GLYPH_CHAIN_H

#include "text.h"

namespace vx {

// True when a font of the chain of `face` has the character: *out is that
// font and *code the glyph's code in it (for a Latin-1 PostScript font the
// character itself, which is above 255 for a glyph beyond the encoding).
bool find_glyph(const Face &face, char32_t u, Face *out, unsigned *code);

// The same within the stroke fonts, starting from stroke font `font`.
bool find_stroke_glyph(int font, char32_t u, int *out, unsigned *code);

}  // namespace vx

#endif
