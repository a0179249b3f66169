// Labels read as UTF-8 or Latin-1, the fallback chains of the fonts, and
// widths that are the sum of the glyphs drawn.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>
#include <vector>

#include "text/escapes.h"
#include "text/glyph_chain.h"
#include "text/hershey.h"
#include "text/text.h"
#include "text/utf8.h"
#include "vex.h"

using namespace vx;

namespace {

// The units of a decoded label: decoded characters as U+XXXX, bytes taken
// as they are as themselves (bytes above 0x7F in hex).
std::string show_units(const char *label, TextEncoding e) {
  std::string s;
  for (const TextUnit &u : decode_label(label, e)) {
    char buf[16];
    if (u.unicode)
      std::snprintf(buf, sizeof buf, "[U+%04X]", static_cast<unsigned>(u.c));
    else if (u.c >= 0x80)
      std::snprintf(buf, sizeof buf, "[%02X]", static_cast<unsigned>(u.c));
    else
      std::snprintf(buf, sizeof buf, "%c", static_cast<char>(u.c));
    s += buf;
  }
  return s;
}

constexpr auto Auto = TextEncoding::automatic;
constexpr auto Latin1 = TextEncoding::latin1;
constexpr auto Utf8 = TextEncoding::utf8;

}  // namespace

TEST(Utf8, LabelsAreDecodedByTheirEncoding) {
  struct Case {
    const char *label;
    TextEncoding encoding;
    const char *units;
  } cases[] = {
      // auto: well-formed UTF-8 with a multi-byte sequence is UTF-8 ...
      {"\xc2\xb0"
       "C",
       Auto, "[U+00B0]C"},
      {"\xe2\x80\x93", Auto, "[U+2013]"},
      {"\xf0\x9f\x98\x80!", Auto, "[U+1F600]!"},
      // ... anything else is Latin-1 bytes, as labels always were.
      {"\xb0"
       "C",
       Auto, "[B0]C"},
      {"caf\xe9 \xc2\xb0", Auto, "caf[E9] [C2][B0]"},  // one stray byte decides
      {"plain", Auto, "plain"},
      {"", Auto, ""},
      // latin1: even well-formed UTF-8 is bytes.
      {"\xc2\xb0", Latin1, "[C2][B0]"},
      // utf8: each malformed sequence (its longest well-formed beginning)
      // is one U+FFFD, and decoding goes on after it.
      {"\xb0"
       "C",
       Utf8, "[U+FFFD]C"},
      {"a\xe2\x80z", Utf8, "a[U+FFFD]z"},                              // cut short
      {"\xe2\x80", Utf8, "[U+FFFD]"},                                  // cut short by the end
      {"\xc0\xaf", Utf8, "[U+FFFD][U+FFFD]"},                          // overlong
      {"\xed\xa0\x80", Utf8, "[U+FFFD][U+FFFD][U+FFFD]"},              // a surrogate
      {"\xf4\x90\x80\x80", Utf8, "[U+FFFD][U+FFFD][U+FFFD][U+FFFD]"},  // above U+10FFFF
      {"\xf8\x88\x80\x80\x80", Utf8, "[U+FFFD][U+FFFD][U+FFFD][U+FFFD][U+FFFD]"},
      {"ok", Utf8, "ok"},
  };
  for (const Case &c : cases) EXPECT_EQ(show_units(c.label, c.encoding), c.units) << c.label;
  EXPECT_TRUE(decode_label(nullptr, Utf8).empty());
}

TEST(Utf8, EncodingNames) {
  TextEncoding e = Latin1;
  EXPECT_TRUE(parse_text_encoding("UTF8", &e));
  EXPECT_EQ(e, Utf8);
  EXPECT_TRUE(parse_text_encoding("auto", &e));
  EXPECT_EQ(e, Auto);
  EXPECT_TRUE(parse_text_encoding("latin1", &e));
  EXPECT_EQ(e, Latin1);
  for (const char *bad : {"utf-8", "", "latin-1", "ascii"})
    EXPECT_FALSE(parse_text_encoding(bad, &e)) << bad;
  EXPECT_FALSE(parse_text_encoding(nullptr, &e));
}

TEST(Utf8, EscapesWorkInsideUtf8Labels) {
  // Tokens: U for a decoded character, B for a byte, the escapes by name.
  auto show = [](const char *label, TextEncoding e) {
    std::string s;
    for (const TextToken &t : parse_label(label, e)) {
      char buf[24];
      switch (t.op) {
        case TextOp::unicode: std::snprintf(buf, sizeof buf, "U%X ", t.code); break;
        case TextOp::byte: std::snprintf(buf, sizeof buf, "B%X ", t.code); break;
        case TextOp::symbol:
          std::snprintf(buf, sizeof buf, "S%c ", static_cast<char>(t.code));
          break;
        case TextOp::jis: std::snprintf(buf, sizeof buf, "J%X ", t.code); break;
        case TextOp::sup_begin: std::snprintf(buf, sizeof buf, "sp "); break;
        case TextOp::sup_end: std::snprintf(buf, sizeof buf, "ep "); break;
        case TextOp::move: std::snprintf(buf, sizeof buf, "m "); break;
        default: std::snprintf(buf, sizeof buf, "? "); break;
      }
      s += buf;
    }
    return s;
  };
  struct Case {
    const char *label;
    TextEncoding encoding;
    const char *tokens;
  } cases[] = {
      {"\xc2\xb5m\\sp2\\ep", Auto, "UB5 B6D sp B32 ep "},
      {"\\*a\xe2\x89\xa4\\*b", Auto, "Sa U2264 Sb "},
      {"10\\r6\\mu10\\sp\xe2\x88\x92"
       "3\\ep",
       Auto, "B31 B30 m BD7 B31 B30 sp U2212 B33 ep "},
      {"\\#J2422\xd0\x96", Auto, "J2422 U416 "},
      // A decoded character never continues an escape.
      {"\\\xc2\xb0", Auto, "B5C UB0 "},
      {"\\s\xc2\xb0", Auto, "B5C B73 UB0 "},
      // Escapes read the same when a malformed byte is replaced.
      {"\\sp\xff\\ep", Utf8, "sp UFFFD ep "},
      {"\\sp\xff\\ep", Auto, "sp BFF ep "},
  };
  for (const Case &c : cases) EXPECT_EQ(show(c.label, c.encoding), c.tokens) << c.label;
}

TEST(Utf8, CharactersComeFromTheFallbackChain) {
  struct Case {
    const char *font;
    char32_t c;
    const char *from;  // the font that draws it; null when none does
    unsigned code;     // its code there
  } cases[] = {
      // PostScript fonts: Latin-1, then the same font's further glyphs ...
      {"Times-Roman", 0xB0, "Times-Roman", 0xB0},
      {"Times-Roman", 0x416, "Times-Roman", 0x416},        // Cyrillic Zhe
      {"Helvetica-Bold", 0x3B1, "Helvetica-Bold", 0x3B1},  // Greek alpha
      {"Courier", 0x10D, "Courier", 0x10D},                // c with caron
      {"Palatino-Italic", 0x2013, "Palatino-Italic", 0x2013},
      // ... then the symbol font, for a font without them.
      {"ZapfDingbats", 0x3B1, "Symbol", 'a'},
      {"ZapfDingbats", 0x222B, "Symbol", 0xF2},
      {"Symbol", 0x2264, "Symbol", 0xA3},
      // Printer fonts are measured with the PostScript font of their design.
      {"CGTimes", 0x416, "CGTimes", 0x416},
      {"Times-Roman", 0x2603, nullptr, 0},  // a snowman: no font has it
      // Stroke fonts: their own encoding, with the punctuation they build ...
      {"HersheySerif", 0xB0, "HersheySerif", 0xB0},
      {"HersheySerif", 0x2013, "HersheySerif", 0x2013},
      {"HersheySans", 0x201C, "HersheySans", 0x201C},
      // ... then their symbol font, the Cyrillic font and a Latin font.
      {"HersheySerif", 0x3B1, "HersheySerifSymbol", 'a'},
      {"HersheySans", 0x393, "HersheySansSymbol", 'G'},
      {"HersheySerif", 0x221E, "HersheySerifSymbol", 0xA5},
      {"HersheySerif", 0x222B, "HersheySerifSymbol", 0xF2},
      {"HersheySans", 0x416, "HersheyCyrillic", 0xF6},
      {"HersheySans-Oblique", 0x416, "HersheyCyrillic-Oblique", 0xF6},
      {"HersheyCyrillic", 0x416, "HersheyCyrillic", 0xF6},
      {"HersheyCyrillic", 0xB0, "HersheySerif", 0xB0},
      {"HersheySerifSymbol", 0xE9, "HersheySerif", 0xE9},
      {"HersheySerif", 0x304B, "HersheyEUC", 0x242B},  // hiragana ka
      {"HersheySerif", 0x10D, "HersheySerif", 0x10D},  // Latin Extended-A, composed
      {"HersheySans-Bold", 0x142, "HersheySans-Bold", 0x142},
      {"HersheySerif", 0x180, nullptr, 0},
      {"HersheySerif", 0x3AD, "HersheySerifSymbol", 0x3AD},  // epsilon with tonos
      {"HersheySans", 0x38F, "HersheySansSymbol", 0x38F},
      // The replacement character: built by the stroke fonts, which the
      // PostScript fonts borrow it from.
      {"HersheySerif", 0xFFFD, "HersheySerif", 0xFFFD},
      {"HersheyCyrillic", 0xFFFD, "HersheySerif", 0xFFFD},
      {"Times-Roman", 0xFFFD, "HersheySerif", 0xFFFD},
      {"ZapfDingbats", 0xFFFD, "HersheySerif", 0xFFFD},
  };
  for (const Case &c : cases) {
    Face from;
    unsigned code = 0;
    bool found = find_glyph(face_named(c.font), c.c, &from, &code);
    EXPECT_EQ(found, c.from != nullptr)
        << c.font << " U+" << std::hex << static_cast<unsigned>(c.c);
    if (!found || !c.from) continue;
    std::string name = from.stroke ? hershey_fonts[from.hershey].name : from.native;
    EXPECT_EQ(name, c.from) << c.font << " U+" << std::hex << static_cast<unsigned>(c.c);
    EXPECT_EQ(code, c.code) << c.font << " U+" << std::hex << static_cast<unsigned>(c.c);
  }
}

TEST(Utf8, Latin1AndUtf8SpellingsMeasureAlike) {
  for (const char *font : {"Times-Roman", "Helvetica", "HersheySerif", "HersheySans-Bold"}) {
    double latin1 = text_width_em(font,
                                  "25\xb0"
                                  "C \xb5m \xb1"
                                  "1");
    EXPECT_GT(latin1, 0);
    EXPECT_DOUBLE_EQ(text_width_em(font,
                                   "25\xc2\xb0"
                                   "C \xc2\xb5m \xc2\xb1"
                                   "1"),
                     latin1)
        << font;
    // Forced readings: the same bytes taken the other way measure otherwise.
    EXPECT_NE(text_width_em(font, "\xc2\xb0", Latin1), text_width_em(font, "\xc2\xb0")) << font;
  }
}

TEST(Utf8, WidthIsTheSumOfTheOutlinesAdvances) {
  // Read the advances straight from the outlines through FreeType and add
  // them up, character by character.
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  // And through the public interface, at a font size of 10 user units.
  FILE *sink = std::fopen("/dev/null", "wb");
  Plotter *p = vx_newpl_r("meta", nullptr, sink, nullptr, nullptr);
  ASSERT_NE(p, nullptr);
  ASSERT_GE(vx_openpl_r(p), 0);
  vx_fspace_r(p, 0, 0, 1000, 1000);
  struct Case {
    const char *font, *file, *label;
  } cases[] = {
      {"Times-Roman", "NimbusRoman-Regular",
       "\xd0\x96\xd1\x83\xd0\xba \xce\xb1\xce\xb2\xce\xb3 \xc4\x8d\xc5\x91\xc5\x82 \xe2\x80\x93"
       "\xe2\x80\x9cq\xe2\x80\x9d \xc2\xb0"},
      {"Helvetica", "NimbusSans-Regular",
       "\xe2\x88\xab\xe2\x89\xa4\xe2\x89\xa5\xe2\x88\x9e\xe2\x88\x9a \xc2\xb1\xc3\x97\xc3\xb7"},
      {"Courier-Bold", "NimbusMonoPS-Bold", "\xce\xa9=\xd0\xaf"},
      {"Palatino-BoldItalic", "P052-BoldItalic",
       "\xce\x91\xce\x92\xce\x93\xce\x94\xce\x95\xce\x96\xce\x97\xce\x98"},
      {"NewCenturySchlbk-Roman", "C059-Roman", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"},
      {"Bookman-Light", "URWBookman-Light",
       "\xe2\x80\x98"
       "a\xe2\x80\x99 \xe2\x80\xa6"},
  };
  for (const Case &c : cases) {
    std::string path = std::string("/usr/share/fonts/type1/urw-base35/") + c.file + ".t1";
    FT_Face face;
    ASSERT_EQ(FT_New_Face(lib, path.c_str(), 0, &face), 0) << path;
    ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0);
    double sum = 0;
    int glyphs = 0;
    for (const TextUnit &u : decode_label(c.label, Auto)) {
      FT_UInt gi = FT_Get_Char_Index(face, u.c);
      ASSERT_NE(gi, 0u) << c.font << " U+" << std::hex << static_cast<unsigned>(u.c);
      ASSERT_EQ(FT_Load_Glyph(face, gi, FT_LOAD_NO_SCALE), 0);
      sum += static_cast<double>(face->glyph->metrics.horiAdvance) / face->units_per_EM;
      glyphs++;
    }
    // The library keeps widths to the thousandth of the em.
    EXPECT_NEAR(text_width_em(c.font, c.label), sum, 0.0005 * glyphs + 1e-9) << c.font;
    vx_fontname_r(p, c.font);
    vx_ffontsize_r(p, 10);
    EXPECT_NEAR(vx_flabelwidth_r(p, c.label), 10 * sum, 0.005 * glyphs + 1e-9) << c.font;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  vx_closepl_r(p);
  vx_deletepl_r(p);
  std::fclose(sink);
}

TEST(Utf8, AMissingCharacterIsABoxOfTheCapHeight) {
  struct Recorder {
    std::vector<Path> paths;
    std::vector<TextRun> runs;
  } r;
  LabelSink sink;
  sink.ctx = &r;
  sink.paint = [](void *ctx, const Path &path, const PaintStyle &) {
    static_cast<Recorder *>(ctx)->paths.push_back(path);
  };
  sink.text = [](void *ctx, const TextRun &run) {
    static_cast<Recorder *>(ctx)->runs.push_back(run);
  };
  LabelRequest rq;
  rq.font = "Times-Roman";
  rq.features = feature_ps_fonts | feature_unicode_text;
  rq.size = 100;
  int missing = -1;
  // a, U+0378 (unassigned, so that no installed font has it either), b:
  // the box stands between two runs.
  double w = draw_label(rq,
                        "a\xcd\xb8"
                        "b",
                        sink, &missing);
  EXPECT_EQ(missing, 1);
  ASSERT_EQ(r.runs.size(), 2u);
  ASSERT_EQ(r.paths.size(), 1u);
  double cap, descent;
  label_font_metrics("Times-Roman", &cap, &descent);
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (Point p : r.paths[0].pts) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  EXPECT_NEAR(y0, 0, 1e-9);
  EXPECT_NEAR(y1, cap * rq.size, 1e-9);
  EXPECT_GT(x0, r.runs[0].width);
  EXPECT_LT(x1, r.runs[1].origin.x);
  EXPECT_EQ(r.paths[0].ops.back(), Seg::close);
  // The width is that of what is drawn: both runs and the box's advance.
  EXPECT_NEAR(r.runs[1].origin.x + r.runs[1].width, w, 1e-9);
  // A label whose characters all exist has no box.
  draw_label(rq, "\xce\xb1\xce\xb2", sink, &missing);
  EXPECT_EQ(missing, 0);
  // A malformed byte under "utf8" is the replacement character, which the
  // stroke fonts draw: strokes between the runs, and nothing missing.
  r.paths.clear();
  r.runs.clear();
  rq.encoding = TextEncoding::utf8;
  draw_label(rq,
             "a\xff"
             "b",
             sink, &missing);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(r.runs.size(), 2u);
  EXPECT_FALSE(r.paths.empty());
}

TEST(Utf8, RunsCarryTheCharactersAndMarkGlyphsBeyondTheEncoding) {
  struct Recorder {
    std::vector<TextRun> runs;
    int paints = 0;
  };
  auto draw = [](const char *font, unsigned features, const char *label) {
    Recorder r;
    LabelSink sink;
    sink.ctx = &r;
    sink.paint = [](void *ctx, const Path &, const PaintStyle &) {
      static_cast<Recorder *>(ctx)->paints++;
    };
    sink.text = [](void *ctx, const TextRun &run) {
      static_cast<Recorder *>(ctx)->runs.push_back(run);
    };
    LabelRequest rq;
    rq.font = font;
    rq.features = features;
    rq.size = 10;
    draw_label(rq, label, sink);
    return r;
  };
  // "°Ж" and a Greek alpha from the symbol escape.
  const char *label = "\xc2\xb0\xd0\x96\\*a";
  Recorder all = draw("Times-Roman", feature_ps_fonts | feature_unicode_text, label);
  ASSERT_EQ(all.runs.size(), 2u);
  EXPECT_EQ(all.runs[0].text, std::string("\xb0\0", 2));
  EXPECT_EQ(all.runs[0].chars, U"\u00b0\u0416");
  EXPECT_EQ(all.runs[1].font, "Symbol");
  EXPECT_EQ(all.runs[1].text, "a");
  EXPECT_EQ(all.runs[1].chars, U"\u03b1");
  EXPECT_EQ(all.paints, 0);
  // A device that draws only the 8-bit encodings gets the Zhe stroked.
  Recorder some = draw("Times-Roman", feature_ps_fonts, label);
  ASSERT_EQ(some.runs.size(), 2u);
  EXPECT_EQ(some.runs[0].text, "\xb0");
  EXPECT_GT(some.paints, 0);
  EXPECT_EQ(some.runs[1].origin.x, all.runs[1].origin.x);  // the same width either way
}
