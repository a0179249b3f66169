// Fallback chains for characters that a font lacks.
#include "glyph_chain.h"

#include <cstring>

#include "charmaps.h"
#include "hershey.h"
#include "metrics.h"
#include "utf8.h"

namespace vx {

namespace {

// The code of a character in one stroke font's encoding, when it has a
// glyph there; 0 otherwise.
unsigned stroke_code(int font, char32_t u) {
  if (font < 0) return 0;
  unsigned code = 0;
  switch (hershey_fonts[font].encoding) {
    case henc_latin1: code = (u >= 0xA0 && u <= 0xFF) || u > 0xFF ? u : 0; break;
    case henc_symbol:
      code = unicode_to_symbol(u);
      if (code == 0 && u > 0xFF) code = u;  // the accented Greek it composes
      break;
    case henc_koi8r: code = u >= 0x80 ? unicode_to_koi8r(u) : 0; break;
    case henc_euc:
      // Hiragana and katakana in the order of JIS X 0208 rows 4 and 5.
      if (u >= 0x3041 && u <= 0x3093)
        code = 0x2421 + (u - 0x3041);
      else if (u >= 0x30A1 && u <= 0x30F6)
        code = 0x2521 + (u - 0x30A1);
      break;
    case henc_plain: break;
  }
  return code != 0 && hershey_glyph(font, code).found ? code : 0;
}

// The Latin font that stands beside a stroke font's symbol or Cyrillic
// glyphs: the sans-serif one beside the sans-serif symbols.
int latin_companion(int font) {
  const HersheyFont &f = hershey_fonts[font];
  bool sans = std::strncmp(f.name, "HersheySans", 11) == 0;
  return hershey_font_index(sans ? (f.oblique ? "HersheySans-Oblique" : "HersheySans")
                                 : "HersheySerif");
}

bool try_native(const char *font_name, char32_t u, unsigned *code) {
  NativeFont nf;
  if (!find_native_font(font_name, &nf) || nf.metrics == nullptr) return false;
  const PsFontMetrics *m = nf.metrics;
  if (m->latin1) {
    if (u >= 0xA0 && u <= 0xFF && m->widths[u] > 0) {
      *code = u;
      return true;
    }
    if (u > 0xFF && ps_glyph(m, u) != nullptr) {
      *code = u;
      return true;
    }
    return false;
  }
  if (const PsGlyph *g = ps_glyph(m, u); g != nullptr && g->code != 0) {
    *code = g->code;
    return true;
  }
  return false;
}

}  // namespace

bool find_stroke_glyph(int font, char32_t u, int *out, unsigned *code) {
  if (font < 0 || font >= hershey_font_count) return false;
  const HersheyFont &f = hershey_fonts[font];
  // Latin-1 letters and signs are taken from a Latin font before the
  // symbol font's versions of the few signs it has.
  const int chain[] = {
      font,
      u <= 0xFF ? latin_companion(font) : -1,
      hershey_font_index(f.symbol_font),
      hershey_font_index(f.oblique ? "HersheyCyrillic-Oblique" : "HersheyCyrillic"),
      latin_companion(font),
      hershey_font_index("HersheyEUC"),
  };
  for (int c : chain)
    if (unsigned k = stroke_code(c, u)) {
      *out = c;
      *code = k;
      return true;
    }
  return false;
}

bool find_glyph(const Face &face, char32_t u, Face *out, unsigned *code) {
  if (face.stroke) {
    int font;
    if (!find_stroke_glyph(face.hershey, u, &font, code)) return false;
    out->stroke = true;
    out->hershey = font;
    out->native.clear();
    return true;
  }
  if (try_native(face.native.c_str(), u, code)) {
    *out = face;
    return true;
  }
  // The symbol font of the family: the PostScript Symbol font, or for the
  // stick fonts (which have none) the stroke fonts' symbols.
  NativeFont nf;
  if (find_native_font(face.native.c_str(), &nf) && find_native_font(nf.symbol_font, &nf) &&
      nf.kind != native_stick) {
    if (try_native(nf.name, u, code)) {
      *out = face_named(nf.name);
      return true;
    }
    // The outlines have no replacement character: the stroke fonts' one
    // shows where a malformed sequence was.
    if (u == replacement_character) return find_glyph(face_named("HersheySerif"), u, out, code);
    return false;
  }
  return find_glyph(face_named("HersheySerifSymbol"), u, out, code);
}

}  // namespace vx
