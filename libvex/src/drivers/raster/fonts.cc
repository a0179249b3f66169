#include "fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <strings.h>

#include "../../text/ps_font_files.h"

namespace vx {

namespace {

constexpr std::size_t font_count = ps_font_file_count;

struct Loaded {
  std::atomic<bool> ready{false};  // the lookup below has been made
  FT_Face face = nullptr;
  cairo_font_face_t *cairo_face = nullptr;
  bool own_encoding = false;  // Symbol and ZapfDingbats: bytes are the font's codes
  FT_UInt index[256] = {};    // the glyph of each byte
};

// Faces are looked up once, on first use, by whichever thread needs one
// first; the lock serialises the lookups (an FT_Library is not safe to use
// from several threads at once). After that, faces are only read: the
// glyph indices are kept here, and Cairo locks a face when it renders it.
std::mutex load_mutex;
FT_Library library = nullptr;
bool library_tried = false;
Loaded loaded[font_count];

// The font of a name, Helvetica for an unknown one.
std::size_t font_index(const char *name) {
  std::size_t helvetica = 0;
  for (std::size_t i = 0; i < font_count; ++i) {
    if (strcasecmp(ps_font_files[i].name, name) == 0 ||
        strcasecmp(ps_font_files[i].file, name) == 0)
      return i;
    if (std::strcmp(ps_font_files[i].name, "Helvetica") == 0) helvetica = i;
  }
  return helvetica;
}

void open_face(std::size_t i, Loaded &f) {
  if (!library_tried) {
    library_tried = true;
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  if (library == nullptr) return;
  const std::string path = ps_outline_file(ps_font_files[i]);
  if (path.empty() || FT_New_Face(library, path.c_str(), 0, &f.face) != 0) {
    f.face = nullptr;
    return;
  }
  f.own_encoding = !ps_font_files[i].latin1;
  if (f.own_encoding) {
    FT_Select_Charmap(f.face, FT_ENCODING_ADOBE_CUSTOM);
  } else if (FT_Select_Charmap(f.face, FT_ENCODING_UNICODE) != 0) {
    FT_Select_Charmap(f.face, FT_ENCODING_ADOBE_STANDARD);
  }
  // ISO Latin-1 codes are Unicode code points.
  for (unsigned byte = 0; byte < 256; ++byte) f.index[byte] = FT_Get_Char_Index(f.face, byte);
  f.cairo_face = cairo_ft_font_face_create_for_ft_face(f.face, 0);
  if (cairo_font_face_status(f.cairo_face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(f.cairo_face);
    f.cairo_face = nullptr;
  }
}

// The glyph of a character beyond the table kept for the first 256 codes,
// looked up under the lock that guards the face's other users here.
FT_UInt glyph_index(Loaded &f, FT_ULong code) {
  std::lock_guard<std::mutex> lock(load_mutex);
  return FT_Get_Char_Index(f.face, code);
}

Loaded &load(std::size_t i) {
  Loaded &f = loaded[i];
  if (f.ready.load(std::memory_order_acquire)) return f;
  std::lock_guard<std::mutex> lock(load_mutex);
  if (!f.ready.load(std::memory_order_relaxed)) {
    open_face(i, f);
    f.ready.store(true, std::memory_order_release);
  }
  return f;
}

}  // namespace

cairo_font_face_t *ps_font_face(const char *ps_name) {
  return load(font_index(ps_name)).cairo_face;
}

std::vector<cairo_glyph_t> ps_font_glyphs(cairo_t *cr, const char *ps_name, const std::string &text,
                                          const std::u32string &chars) {
  std::vector<cairo_glyph_t> glyphs;
  Loaded &f = load(font_index(ps_name));
  if (f.cairo_face == nullptr) return glyphs;
  glyphs.reserve(text.size());
  double x = 0;
  for (std::size_t i = 0; i < text.size(); i++) {
    // ISO Latin-1 codes are Unicode code points.
    unsigned char byte = static_cast<unsigned char>(text[i]);
    FT_ULong code = byte == 0 && i < chars.size() && !f.own_encoding ? chars[i] : byte;
    cairo_glyph_t g{code < 256 ? f.index[code] : glyph_index(f, code), x, 0};
    cairo_text_extents_t ext;
    cairo_glyph_extents(cr, &g, 1, &ext);
    glyphs.push_back(g);
    x += ext.x_advance;
  }
  return glyphs;
}

}  // namespace vx
