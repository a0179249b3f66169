// Unicode of the fonts' own 8-bit encodings, both ways: the layout of the
// symbol fonts (PostScript Symbol, the stroke-font Greek) and KOI8-R (the
// stroke-font Cyrillic).
#ifndef VEX_TEXT_CHARMAPS_H
#define VEX_TEXT_CHARMAPS_H

namespace vx {

// The character a code of the Symbol layout shows, 0 for a code that the
// layout leaves empty. Codes without a letter or sign of their own are
// themselves (the figures and punctuation shared with ASCII).
char32_t symbol_to_unicode(unsigned char code);
// The Symbol code of a character, 0 when the layout has none.
unsigned char unicode_to_symbol(char32_t u);

// The KOI8-R code of a Cyrillic letter (and of the ASCII characters), 0
// for any other character.
unsigned char unicode_to_koi8r(char32_t u);

}  // namespace vx

#endif
