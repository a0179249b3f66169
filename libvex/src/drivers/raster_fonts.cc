/*
 * Turns a PostScript font name and a string into a Cairo font face and a row of positioned glyphs.
 * Both entry points resolve the name and share one table of loaded fonts, so a font file is opened
 * at its first use. The face must already be set on the Cairo context, at the wanted size, when
 * glyphs are requested, because advances are measured with the context's current font.
 */
#include "raster_fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <string>
#include <strings.h>

#include "../text/ps_font_files.h"

namespace vx {

namespace {

constexpr std::size_t font_count = ps_font_file_count;

struct Loaded {
  bool tried = false;
  FT_Face face = nullptr;
  cairo_font_face_t *cairo_face = nullptr;
  bool own_encoding = false;  // Symbol and ZapfDingbats: bytes are the font's codes
};

FT_Library library = nullptr;
Loaded loaded[font_count];

// The font of a name, Helvetica for an unknown one.
std::size_t font_index(const char *name) {
  std::size_t helvetica = 0;
  for (std::size_t i = 0; i < font_count; ++i) {
    if (strcasecmp(ps_font_files[i].name, name) == 0 || strcasecmp(ps_font_files[i].file, name) == 0)
      return i;
    if (std::strcmp(ps_font_files[i].name, "Helvetica") == 0) helvetica = i;
  }
  return helvetica;
}

Loaded &load(std::size_t i) {
  Loaded &f = loaded[i];
  if (f.tried) return f;
  // Set before anything can fail, so a font that cannot be opened is not tried again and keeps its
  // null faces.
  f.tried = true;
  if (library == nullptr && FT_Init_FreeType(&library) != 0) return f;
  const std::string path = std::string(VEX_URW_FONT_DIR) + "/" + ps_font_files[i].file + ".t1";
  if (FT_New_Face(library, path.c_str(), 0, &f.face) != 0) {
    f.face = nullptr;
    return f;
  }
  f.own_encoding = !ps_font_files[i].latin1;
  if (f.own_encoding) {
    FT_Select_Charmap(f.face, FT_ENCODING_ADOBE_CUSTOM);
  } else if (FT_Select_Charmap(f.face, FT_ENCODING_UNICODE) != 0) {
    FT_Select_Charmap(f.face, FT_ENCODING_ADOBE_STANDARD);
  }
  // Cairo does not take over the FT_Face, which has to outlive the Cairo face made from it.
  f.cairo_face = cairo_ft_font_face_create_for_ft_face(f.face, 0);
  return f;
}

}  // namespace

// The table keeps the reference; null when the font could not be opened.
cairo_font_face_t *ps_font_face(const char *ps_name) {
  return load(font_index(ps_name)).cairo_face;
}

std::vector<cairo_glyph_t> ps_font_glyphs(cairo_t *cr, const char *ps_name,
                                          const std::string &text,
                                          const std::u32string &chars) {
  std::vector<cairo_glyph_t> glyphs;
  Loaded &f = load(font_index(ps_name));
  if (f.face == nullptr) return glyphs;
  glyphs.reserve(text.size());
  double x = 0;
  for (std::size_t i = 0; i < text.size(); i++) {
    // ISO Latin-1 codes are Unicode code points.
    unsigned char byte = static_cast<unsigned char>(text[i]);
    // A zero byte defers to chars at the same index: text "A\0" with chars {U+0041, U+20AC} looks
    // up 0x41, then U+20AC.
    FT_ULong code = byte == 0 && i < chars.size() && !f.own_encoding ? chars[i] : byte;
    // A character the font lacks yields index 0 and still gets a glyph and an advance.
    FT_UInt index = FT_Get_Char_Index(f.face, code);
    cairo_glyph_t g{index, x, 0};
    cairo_text_extents_t ext;
    cairo_glyph_extents(cr, &g, 1, &ext);
    glyphs.push_back(g);
    x += ext.x_advance;
  }
  return glyphs;
}

}  // namespace vx
