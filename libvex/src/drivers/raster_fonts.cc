#include "raster_fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <string>
#include <strings.h>

namespace vx {

namespace {

#ifndef VEX_URW_FONT_DIR
#define VEX_URW_FONT_DIR "/usr/share/fonts/type1/urw-base35"
#endif

struct FontFile {
  const char *ps_name;
  const char *file;  // outline file in VEX_URW_FONT_DIR, without ".t1"
};

const FontFile font_files[] = {
    {"Times-Roman", "NimbusRoman-Regular"},
    {"Times-Bold", "NimbusRoman-Bold"},
    {"Times-Italic", "NimbusRoman-Italic"},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
    {"Helvetica", "NimbusSans-Regular"},
    {"Helvetica-Bold", "NimbusSans-Bold"},
    {"Helvetica-Oblique", "NimbusSans-Italic"},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
    {"Helvetica-Narrow", "NimbusSansNarrow-Regular"},
    {"Helvetica-Narrow-Bold", "NimbusSansNarrow-Bold"},
    {"Helvetica-Narrow-Oblique", "NimbusSansNarrow-Oblique"},
    {"Helvetica-Narrow-BoldOblique", "NimbusSansNarrow-BoldOblique"},
    {"Courier", "NimbusMonoPS-Regular"},
    {"Courier-Bold", "NimbusMonoPS-Bold"},
    {"Courier-Oblique", "NimbusMonoPS-Italic"},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"},
    {"AvantGarde-Book", "URWGothic-Book"},
    {"AvantGarde-BookOblique", "URWGothic-BookOblique"},
    {"AvantGarde-Demi", "URWGothic-Demi"},
    {"AvantGarde-DemiOblique", "URWGothic-DemiOblique"},
    {"Bookman-Light", "URWBookman-Light"},
    {"Bookman-LightItalic", "URWBookman-LightItalic"},
    {"Bookman-Demi", "URWBookman-Demi"},
    {"Bookman-DemiItalic", "URWBookman-DemiItalic"},
    {"NewCenturySchlbk-Roman", "C059-Roman"},
    {"NewCenturySchlbk-Italic", "C059-Italic"},
    {"NewCenturySchlbk-Bold", "C059-Bold"},
    {"NewCenturySchlbk-BoldItalic", "C059-BdIta"},
    {"Palatino-Roman", "P052-Roman"},
    {"Palatino-Italic", "P052-Italic"},
    {"Palatino-Bold", "P052-Bold"},
    {"Palatino-BoldItalic", "P052-BoldItalic"},
    {"ZapfChancery-MediumItalic", "Z003-MediumItalic"},
    {"Symbol", "StandardSymbolsPS"},
    {"ZapfDingbats", "D050000L"},
};
constexpr std::size_t font_count = sizeof font_files / sizeof font_files[0];

struct Loaded {
  bool tried = false;
  FT_Face face = nullptr;
  cairo_font_face_t *cairo_face = nullptr;
  bool own_encoding = false;  // Symbol and ZapfDingbats: bytes are the font's codes
};

FT_Library library = nullptr;
Loaded loaded[font_count];

std::size_t font_index(const char *name) {
  for (std::size_t i = 0; i < font_count; ++i)
    if (strcasecmp(font_files[i].ps_name, name) == 0 || strcasecmp(font_files[i].file, name) == 0)
      return i;
  return 4;  // Helvetica
}

Loaded &load(std::size_t i) {
  Loaded &f = loaded[i];
  if (f.tried) return f;
  f.tried = true;
  if (library == nullptr && FT_Init_FreeType(&library) != 0) return f;
  const std::string path = std::string(VEX_URW_FONT_DIR) + "/" + font_files[i].file + ".t1";
  if (FT_New_Face(library, path.c_str(), 0, &f.face) != 0) {
    f.face = nullptr;
    return f;
  }
  f.own_encoding = i >= font_count - 2;
  if (f.own_encoding) {
    FT_Select_Charmap(f.face, FT_ENCODING_ADOBE_CUSTOM);
  } else if (FT_Select_Charmap(f.face, FT_ENCODING_UNICODE) != 0) {
    FT_Select_Charmap(f.face, FT_ENCODING_ADOBE_STANDARD);
  }
  f.cairo_face = cairo_ft_font_face_create_for_ft_face(f.face, 0);
  return f;
}

}  // namespace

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
    FT_ULong code = byte == 0 && i < chars.size() && !f.own_encoding ? chars[i] : byte;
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
