// Stand-in fonts from the installed ones. fontconfig sorts the fonts for
// each style once; a character is then looked for in that order, and each
// answer, each opened font and each outline is kept for the run. One lock
// guards all of it: fontconfig's configuration and FreeType's faces are
// not safe to use from several threads at once, and lookups are rare (a
// character no PostScript or stroke font has).
#include "system_fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>
#include <map>
#include <mutex>
#include <strings.h>
#include <vector>

namespace vx {

namespace {

// Finds an installed font that has a given character, and serves that font's outlines, measures
// and raw tables. A search walks fontconfig's order for the style, opens candidates through
// FreeType and returns a font number, which is an index into the shared font table. The later
// queries take that number, so they yield something only after a search has put the font there.
// The public functions that touch the shared store take its lock first; the helpers expect it to
// be held and must not take it again.
struct StandIn {
  std::string path;
  int index = 0;
  std::string family;
  FT_Face face = nullptr;  // null when FreeType cannot open the file
  double units = 1000;     // per em
};

// Must cover the largest value style_key gives, since the per-style arrays are indexed by it.
constexpr int style_count = 12;  // 3 generic families x bold x italic
// Answers and outlines kept at the most; beyond, they are worked out anew
// (a label of many thousand different rare characters).
constexpr std::size_t most_kept = 1u << 14;

// The font list only grows, because its indexes are handed out as font numbers and are keys of the
// outline cache. Failed searches are kept in found too, with font -1.
struct Store {
  std::mutex mutex;
  bool tried = false;
  FcConfig *config = nullptr;
  FT_Library library = nullptr;
  FcFontSet *sorted[style_count] = {};
  bool sorted_tried[style_count] = {};
  std::vector<StandIn> fonts;
  std::map<std::pair<int, char32_t>, SystemGlyph> found;
  std::map<std::pair<int, char32_t>, Path> outlines;
};

// Kept for the whole run, as the PostScript fonts' faces are.
Store &store() {
  static Store *s = new Store;
  return *s;
}

int style_key(const FallbackStyle &st) {
  // Each combination gets its own slot: generic value 2, bold and upright, gives 2 * 4 + 2 = 10.
  return static_cast<int>(st.generic) * 4 + (st.bold ? 2 : 0) + (st.italic ? 1 : 0);
}

// fontconfig's order of the installed fonts for a style.
FcFontSet *sorted_fonts(Store &s, const FallbackStyle &st) {
  const int key = style_key(st);
  if (s.sorted_tried[key]) return s.sorted[key];
  // Marked before the work, so that a failure is remembered as null and not tried again for each
  // character.
  s.sorted_tried[key] = true;
  if (s.config == nullptr) return nullptr;
  FcPattern *pattern = FcPatternCreate();
  if (pattern == nullptr) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY,
                     reinterpret_cast<const FcChar8 *>(generic_family_name(st.generic)));
  FcPatternAddInteger(pattern, FC_WEIGHT, st.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, st.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  // Both substitutions must come before the sort: they add the configured aliases and fill in the
  // defaults it matches against.
  FcConfigSubstitute(s.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  s.sorted[key] = FcFontSort(s.config, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  return s.sorted[key];
}

// The number of a font in the table, opened when it is new.
int open_font(Store &s, const char *path, int index, const char *family) {
  // Several styles can lead to the same file; reusing its entry keeps one face and one number for
  // it. The index tells apart the fonts of a collection.
  for (std::size_t i = 0; i < s.fonts.size(); i++)
    if (s.fonts[i].path == path && s.fonts[i].index == index) return static_cast<int>(i);
  StandIn f;
  f.path = path;
  f.index = index;
  f.family = family ? family : "";
  if (s.library != nullptr && FT_New_Face(s.library, path, index, &f.face) != 0) f.face = nullptr;
  // Bitmap-only faces are refused, and so is a zero em size, by which the advances and outlines
  // are later divided. The entry is still added without a face, so the file is not opened again.
  if (f.face != nullptr && (!FT_IS_SCALABLE(f.face) || f.face->units_per_EM == 0)) {
    FT_Done_Face(f.face);
    f.face = nullptr;
  }
  if (f.face != nullptr) f.units = f.face->units_per_EM;
  s.fonts.push_back(std::move(f));
  return static_cast<int>(s.fonts.size() - 1);
}

// Characters that are never drawn from a stand-in: the controls, the
// surrogates and the non-characters.
bool drawable_char(char32_t u) {
  // The mask catches the last two codes of each plane: both 0x1FFFE and 0x1FFFF give 0xFFFE.
  return u >= 0x20 && !(u >= 0x7F && u < 0xA0) && !(u >= 0xD800 && u < 0xE000) &&
         !(u >= 0xFDD0 && u <= 0xFDEF) && (u & 0xFFFE) != 0xFFFE && u <= 0x10FFFF;
}

bool lookup(Store &s, char32_t u, const FallbackStyle &st, SystemGlyph *out) {
  if (!s.tried) {
    s.tried = true;
    s.config = FcInitLoadConfigAndFonts();
    if (FT_Init_FreeType(&s.library) != 0) s.library = nullptr;
  }
  FcFontSet *set = sorted_fonts(s, st);
  if (set == nullptr || s.library == nullptr) return false;
  for (int k = 0; k < set->nfont; k++) {
    FcPattern *p = set->fonts[k];
    FcCharSet *chars = nullptr;
    FcBool outline = FcFalse;
    FcChar8 *file = nullptr, *family = nullptr;
    int index = 0;
    // fontconfig's own character set is asked first, so files that lack the character are not
    // opened.
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &chars) != FcResultMatch ||
        !FcCharSetHasChar(chars, u) || FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch)
      continue;
    if (FcPatternGetBool(p, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
    FcPatternGetInteger(p, FC_INDEX, 0, &index);
    FcPatternGetString(p, FC_FAMILY, 0, &family);
    int n = open_font(s, reinterpret_cast<const char *>(file), index,
                      reinterpret_cast<const char *>(family));
    FT_Face face = s.fonts[static_cast<std::size_t>(n)].face;
    if (face == nullptr) continue;
    // The face has the last word: glyph 0 is the missing-glyph shape, so the walk goes on to the
    // next font.
    FT_UInt glyph = FT_Get_Char_Index(face, u);
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
      continue;
    out->font = n;
    // Unscaled loading gives font units, so 1024 in a font of 2048 units per em is 0.5 em.
    out->advance = face->glyph->metrics.horiAdvance / s.fonts[static_cast<std::size_t>(n)].units;
    return true;
  }
  return false;
}

// FreeType's outline as a path, quadratic pieces raised to cubic ones.
struct Decomposed {
  Path path;
  double scale;
  // End of the last segment; FreeType does not pass a curve's starting point, which conic_to
  // needs.
  Point at{0, 0};
  Point point(const FT_Vector *v) const { return {v->x * scale, v->y * scale}; }
};

int move_to(const FT_Vector *to, void *user) {
  auto &d = *static_cast<Decomposed *>(user);
  // FreeType does not announce the end of a contour, so the next one closes it; outline_of closes
  // the last.
  if (!d.path.empty()) d.path.close();
  d.at = d.point(to);
  d.path.move_to(d.at);
  return 0;
}

int line_to(const FT_Vector *to, void *user) {
  auto &d = *static_cast<Decomposed *>(user);
  d.at = d.point(to);
  d.path.line_to(d.at);
  return 0;
}

int conic_to(const FT_Vector *control, const FT_Vector *to, void *user) {
  auto &d = *static_cast<Decomposed *>(user);
  Point c = d.point(control), p = d.point(to);
  // Each cubic control lies two thirds of the way from an end point to the quadratic control,
  // which leaves the curve unchanged. With start 0, control 3 and end 6 they fall at 2 and 4.
  d.path.cubic_to({d.at.x + 2.0 / 3 * (c.x - d.at.x), d.at.y + 2.0 / 3 * (c.y - d.at.y)},
                  {p.x + 2.0 / 3 * (c.x - p.x), p.y + 2.0 / 3 * (c.y - p.y)}, p);
  d.at = p;
  return 0;
}

int cubic_to(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user) {
  auto &d = *static_cast<Decomposed *>(user);
  d.at = d.point(to);
  d.path.cubic_to(d.point(c1), d.point(c2), d.at);
  return 0;
}

Path outline_of(Store &s, int font, char32_t u) {
  Decomposed d;
  if (font < 0 || static_cast<std::size_t>(font) >= s.fonts.size()) return d.path;
  const StandIn &f = s.fonts[static_cast<std::size_t>(font)];
  if (f.face == nullptr) return d.path;
  FT_UInt glyph = FT_Get_Char_Index(f.face, u);
  // A face holds one loaded glyph at a time, so the outline has to be read before another load on
  // that face, under the same lock.
  if (glyph == 0 || FT_Load_Glyph(f.face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 ||
      f.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return d.path;
  d.scale = 1 / f.units;
  FT_Outline_Funcs funcs{move_to, line_to, conic_to, cubic_to, 0, 0};
  // A decomposition that stops midway leaves a partial path in d, so an empty one is returned
  // instead.
  if (FT_Outline_Decompose(&f.face->glyph->outline, &funcs, &d) != 0) return Path{};
  if (!d.path.empty()) d.path.close();
  return d.path;
}

}  // namespace

const char *generic_family_name(Generic g) {
  switch (g) {
    case Generic::serif: return "serif";
    case Generic::mono: return "monospace";
    case Generic::sans: break;
  }
  return "sans-serif";
}

FallbackStyle fallback_style_of(const char *font) {
  FallbackStyle st;
  static const char *const serifs[] = {
      "Times",        "NewCentury",    "Palatino",      "Bookman",         "ZapfChancery",
      "HersheySerif", "HersheyScript", "HersheyGothic", "HersheyCyrillic", "HersheyEUC"};
  // Prefixes cover whole families: Times-BoldItalic is serif here, and its bold and italic are
  // found below by searching the rest of the name. A name that matches no prefix keeps the default
  // generic family.
  for (const char *prefix : serifs)
    if (strncasecmp(font, prefix, std::strlen(prefix)) == 0) st.generic = Generic::serif;
  if (strncasecmp(font, "Courier", 7) == 0) st.generic = Generic::mono;
  st.bold = strcasestr(font, "bold") != nullptr || strcasestr(font, "demi") != nullptr;
  st.italic = strcasestr(font, "italic") != nullptr || strcasestr(font, "oblique") != nullptr;
  return st;
}

bool find_system_glyph(char32_t u, const FallbackStyle &style, SystemGlyph *out) {
  if (!drawable_char(u)) return false;
  Store &s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The style is part of the key because the same character may come from different fonts in
  // different styles.
  const auto key = std::make_pair(style_key(style), u);
  auto it = s.found.find(key);
  if (it != s.found.end()) {
    if (it->second.font < 0) return false;
    *out = it->second;
    return true;
  }
  SystemGlyph g;
  if (!lookup(s, u, style, &g)) g.font = -1;
  // A full cache only stops taking new answers; this one is still returned.
  if (s.found.size() < most_kept) s.found.emplace(key, g);
  if (g.font < 0) return false;
  *out = g;
  return true;
}

std::string system_font_family(int font) {
  Store &s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (font < 0 || static_cast<std::size_t>(font) >= s.fonts.size()) return "";
  return s.fonts[static_cast<std::size_t>(font)].family;
}

namespace {

// The face of a font of the table, or null; the lock must be held.
FT_Face face_of(Store &s, int font) {
  if (font < 0 || static_cast<std::size_t>(font) >= s.fonts.size()) return nullptr;
  return s.fonts[static_cast<std::size_t>(font)].face;
}

}  // namespace

bool system_font_info(int font, SystemFontInfo *out) {
  Store &s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  FT_Face f = face_of(s, font);
  if (f == nullptr) return false;
  // The division relies on open_font having dropped faces with zero units.
  const double k = 1.0 / f->units_per_EM;
  out->units = f->units_per_EM;
  const char *ps = FT_Get_Postscript_Name(f);
  std::string name = ps != nullptr ? ps : s.fonts[static_cast<std::size_t>(font)].family;
  out->postscript_name.clear();
  // Keeps printable ASCII except the delimiters of PostScript and PDF names, so "Some Font (X)"
  // becomes "SomeFontX". Bytes above 127 fail one of the two comparisons whether char is signed or
  // not.
  for (char c : name)
    if (c > ' ' && c < 127 && std::strchr("()<>[]{}/%#", c) == nullptr) out->postscript_name += c;
  if (out->postscript_name.empty()) out->postscript_name = "StandIn";
  FT_ULong length = 0;
  // With no buffer and a zero length FreeType only reports the table's size; fonts with CFF
  // outlines have no glyf table.
  out->truetype =
      FT_IS_SFNT(f) &&
      FT_Load_Sfnt_Table(f, FT_MAKE_TAG('g', 'l', 'y', 'f'), 0, nullptr, &length) == 0 &&
      length > 0;
  out->bbox[0] = f->bbox.xMin * k;
  out->bbox[1] = f->bbox.yMin * k;
  out->bbox[2] = f->bbox.xMax * k;
  out->bbox[3] = f->bbox.yMax * k;
  out->ascent = f->ascender * k;
  out->descent = f->descender * k;
  const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  // The OS/2 table has a cap height from version 2 on; otherwise it is estimated, an ascent of 0.9
  // giving 0.63.
  out->cap_height = os2 != nullptr && os2->version >= 2 && os2->sCapHeight > 0 ? os2->sCapHeight * k
                                                                               : 0.7 * out->ascent;
  out->italic = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  return true;
}

unsigned system_glyph_id(int font, char32_t u) {
  Store &s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  FT_Face f = face_of(s, font);
  // An unknown font number and a character the font lacks both give 0.
  return f != nullptr ? FT_Get_Char_Index(f, u) : 0;
}

bool system_font_table(int font, const char tag[4], std::string *out) {
  Store &s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  FT_Face f = face_of(s, font);
  if (f == nullptr || !FT_IS_SFNT(f)) return false;
  const FT_ULong t = FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]);
  FT_ULong length = 0;
  // The first call asks for the size, the second fills the buffer; an empty table counts as found.
  if (FT_Load_Sfnt_Table(f, t, 0, nullptr, &length) != 0) return false;
  out->assign(length, '\0');
  return length == 0 ||
         FT_Load_Sfnt_Table(f, t, 0, reinterpret_cast<FT_Byte *>(out->data()), &length) == 0;
}

Path system_glyph_outline(int font, char32_t u) {
  Store &s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  const auto key = std::make_pair(font, u);
  auto it = s.outlines.find(key);
  // Returns a copy, as the map may change once the lock is released. Empty outlines are cached as
  // well.
  if (it != s.outlines.end()) return it->second;
  Path path = outline_of(s, font, u);
  if (s.outlines.size() < most_kept) s.outlines.emplace(key, path);
  return path;
}

}  // namespace vx
