// Build-time generator: reads the advance widths of the 35 standard
// PostScript fonts from their metric-compatible Type 1 files through
// FreeType and writes them as a C++ table (vx::ps_metrics): the widths of
// the 8-bit encoding, and every further glyph that the outlines have with
// its Unicode character, name and width (for a font with an encoding of its
// own, every encoded glyph with its code).
//
//   vex_gen_psmetrics FONTDIR OUTPUT.cc
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "../src/text/ps_font_files.h"

namespace {

using vx::latin1_glyph;
using vx::ps_font_files;

// Metrics in thousandths of the em; a missing glyph has width 0.
bool load(FT_Face face, FT_UInt index, long *advance, long *ymin, long *ymax) {
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) return false;
  double k = 1000.0 / face->units_per_EM;
  *advance = static_cast<long>(face->glyph->metrics.horiAdvance * k + 0.5);
  *ymax = static_cast<long>(face->glyph->metrics.horiBearingY * k);
  *ymin = static_cast<long>((face->glyph->metrics.horiBearingY - face->glyph->metrics.height) * k);
  return true;
}

// The glyphs beyond the 8-bit encoding, as a table named `var`, sorted by
// character: each with its character, its code in the font's own encoding
// (0 for a re-encoded font), its width and its name.
std::string glyph_table(FT_Face face, bool latin1, const std::string &var, int *count) {
  std::map<char32_t, std::pair<int, FT_UInt>> chars;  // character -> code, glyph
  std::map<FT_UInt, char32_t> unicode_of;             // glyph -> its first character
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
    FT_UInt gi;
    for (FT_ULong c = FT_Get_First_Char(face, &gi); gi != 0; c = FT_Get_Next_Char(face, c, &gi))
      if (!unicode_of.count(gi)) unicode_of[gi] = static_cast<char32_t>(c);
  }
  if (latin1) {
    for (const auto &[gi, c] : unicode_of)
      if (c >= 0x100 && !chars.count(c)) chars[c] = {0, gi};
  } else if (FT_Select_Charmap(face, FT_ENCODING_ADOBE_CUSTOM) == 0 ||
             FT_Select_Charmap(face, FT_ENCODING_ADOBE_STANDARD) == 0) {
    for (int code = 32; code < 256; code++) {
      FT_UInt gi = FT_Get_Char_Index(face, code);
      auto u = unicode_of.find(gi);
      if (gi != 0 && u != unicode_of.end() && !chars.count(u->second))
        chars[u->second] = {code, gi};
    }
  }
  std::string out = "const PsGlyph " + var + "[] = {\n";
  *count = 0;
  for (const auto &[c, cg] : chars) {
    long adv, lo, hi;
    char name[64] = "";
    if (!load(face, cg.second, &adv, &lo, &hi) ||
        FT_Get_Glyph_Name(face, cg.second, name, sizeof name) != 0 || name[0] == '\0')
      continue;
    out += "  {" + std::to_string(c) + ", " + std::to_string(cg.first) + ", " +
           std::to_string(adv) + ", \"" + name + "\"},\n";
    ++*count;
  }
  if (*count == 0) out += "  {0, 0, 0, \"\"},\n";
  return out + "};\n";
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vex_gen_psmetrics FONTDIR OUTPUT\n");
    return 2;
  }
  FT_Library lib;
  if (FT_Init_FreeType(&lib) != 0) return 1;
  std::string tables =
      "// Generated through FreeType from fonts-urw-base35; do not edit.\n"
      "#include \"text/metrics.h\"\nnamespace vx {\nnamespace {\n";
  std::string out = "}  // namespace\nconst PsFontMetrics ps_metrics[] = {\n";
  int font_number = 0;
  for (const vx::PsFontFile &f : ps_font_files) {
    std::string path = std::string(argv[1]) + "/" + f.file + ".pfb";
    FT_Face face;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
      std::fprintf(stderr, "vex_gen_psmetrics: cannot read %s\n", path.c_str());
      return 1;
    }
    long widths[256] = {0};
    long adv, lo, hi;
    long cap = 700, desc = 200;
    if (f.latin1) {
      for (int c = 32; c < 256; c++) {
        const char *name = latin1_glyph(c);
        if (name == nullptr) continue;
        if (load(face, FT_Get_Name_Index(face, const_cast<char *>(name)), &adv, &lo, &hi))
          widths[c] = adv;
      }
      if (load(face, FT_Get_Name_Index(face, const_cast<char *>("H")), &adv, &lo, &hi)) cap = hi;
      if (load(face, FT_Get_Name_Index(face, const_cast<char *>("p")), &adv, &lo, &hi)) desc = -lo;
    } else {
      if (FT_Select_Charmap(face, FT_ENCODING_ADOBE_CUSTOM) != 0 &&
          FT_Select_Charmap(face, FT_ENCODING_ADOBE_STANDARD) != 0) {
        std::fprintf(stderr, "vex_gen_psmetrics: %s has no built-in encoding\n", path.c_str());
        return 1;
      }
      long top = 0, bottom = 0;
      for (int c = 32; c < 256; c++)
        if (load(face, FT_Get_Char_Index(face, c), &adv, &lo, &hi)) {
          widths[c] = adv;
          if (hi > top) top = hi;
          if (lo < bottom) bottom = lo;
        }
      cap = top > 0 ? top * 9 / 10 : 700;
      desc = bottom < 0 ? -bottom : 200;
    }
    out += "  {\"" + std::string(f.name) + "\", " + (f.latin1 ? "true" : "false") + ", " +
           std::to_string(cap) + ", " + std::to_string(desc) + ", {";
    for (int c = 0; c < 256; c++) out += (c ? "," : "") + std::to_string(widths[c]);
    std::string var = "glyphs_" + std::to_string(font_number++);
    int count = 0;
    tables += glyph_table(face, f.latin1, var, &count);
    out += "}, " + var + ", " + std::to_string(count) + "},\n";
    FT_Done_Face(face);
  }
  out = tables + out + "  {nullptr, false, 0, 0, {}, nullptr, 0}};\n}  // namespace vx\n";
  FT_Done_FreeType(lib);
  std::FILE *fp = std::fopen(argv[2], "w");
  if (fp == nullptr || std::fputs(out.c_str(), fp) < 0 || std::fclose(fp) != 0) {
    std::fprintf(stderr, "vex_gen_psmetrics: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
