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

namespace {

struct FontFile {
  const char *name;  // the PostScript name users type
  const char *file;  // the Type 1 file with the same metrics
  bool latin1;       // re-encoded to ISO Latin-1 (else its own encoding)
};

const FontFile fonts[] = {
    {"AvantGarde-Book", "URWGothic-Book", true},
    {"AvantGarde-BookOblique", "URWGothic-BookOblique", true},
    {"AvantGarde-Demi", "URWGothic-Demi", true},
    {"AvantGarde-DemiOblique", "URWGothic-DemiOblique", true},
    {"Bookman-Demi", "URWBookman-Demi", true},
    {"Bookman-DemiItalic", "URWBookman-DemiItalic", true},
    {"Bookman-Light", "URWBookman-Light", true},
    {"Bookman-LightItalic", "URWBookman-LightItalic", true},
    {"Courier", "NimbusMonoPS-Regular", true},
    {"Courier-Bold", "NimbusMonoPS-Bold", true},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic", true},
    {"Courier-Oblique", "NimbusMonoPS-Italic", true},
    {"Helvetica", "NimbusSans-Regular", true},
    {"Helvetica-Bold", "NimbusSans-Bold", true},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic", true},
    {"Helvetica-Narrow", "NimbusSansNarrow-Regular", true},
    {"Helvetica-Narrow-Bold", "NimbusSansNarrow-Bold", true},
    {"Helvetica-Narrow-BoldOblique", "NimbusSansNarrow-BoldOblique", true},
    {"Helvetica-Narrow-Oblique", "NimbusSansNarrow-Oblique", true},
    {"Helvetica-Oblique", "NimbusSans-Italic", true},
    {"NewCenturySchlbk-Bold", "C059-Bold", true},
    {"NewCenturySchlbk-BoldItalic", "C059-BdIta", true},
    {"NewCenturySchlbk-Italic", "C059-Italic", true},
    {"NewCenturySchlbk-Roman", "C059-Roman", true},
    {"Palatino-Bold", "P052-Bold", true},
    {"Palatino-BoldItalic", "P052-BoldItalic", true},
    {"Palatino-Italic", "P052-Italic", true},
    {"Palatino-Roman", "P052-Roman", true},
    {"Symbol", "StandardSymbolsPS", false},
    {"Times-Bold", "NimbusRoman-Bold", true},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic", true},
    {"Times-Italic", "NimbusRoman-Italic", true},
    {"Times-Roman", "NimbusRoman-Regular", true},
    {"ZapfChancery-MediumItalic", "Z003-MediumItalic", true},
    {"ZapfDingbats", "D050000L", false},
};

// Glyph names of ISO Latin-1 codes 32..126 and 160..255: the PostScript
// ISOLatin1Encoding vector, except that the apostrophe, hyphen and grave
// accent of ASCII are themselves (the drivers encode fonts the same way).
const char *const latin1_low[95] = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand",
    "quotesingle", "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen",
    "period", "slash", "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question", "at",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash",
    "bracketright", "asciicircum", "underscore", "grave", "a", "b", "c", "d", "e",
    "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde"};
const char *const latin1_high[96] = {
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar",
    "section", "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot",
    "hyphen", "registered", "macron", "degree", "plusminus", "twosuperior",
    "threesuperior", "acute", "mu", "paragraph", "periodcentered", "cedilla",
    "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf",
    "threequarters", "questiondown", "Agrave", "Aacute", "Acircumflex", "Atilde",
    "Adieresis", "Aring", "AE", "Ccedilla", "Egrave", "Eacute", "Ecircumflex",
    "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis", "Eth", "Ntilde",
    "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply", "Oslash",
    "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls",
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex",
    "idieresis", "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde",
    "odieresis", "divide", "oslash", "ugrave", "uacute", "ucircumflex", "udieresis",
    "yacute", "thorn", "ydieresis"};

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
  std::map<FT_UInt, char32_t> unicode_of;              // glyph -> its first character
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
  std::string tables = "// Generated through FreeType from fonts-urw-base35; do not edit.\n"
                       "#include \"text/metrics.h\"\nnamespace vx {\nnamespace {\n";
  std::string out = "}  // namespace\nconst PsFontMetrics ps_metrics[] = {\n";
  int font_number = 0;
  for (const FontFile &f : fonts) {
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
        const char *name = c < 127 ? latin1_low[c - 32] : c >= 160 ? latin1_high[c - 160] : nullptr;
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
