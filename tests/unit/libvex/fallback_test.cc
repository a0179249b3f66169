// Characters that no PostScript or stroke font has, taken from an installed
// font (fonts-dejavu-core is among the test dependencies).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "text/system_fonts.h"
#include "text/text.h"

using namespace vx;

namespace {

struct Drawn {
  std::vector<std::pair<Path, PaintStyle>> paths;
  std::vector<TextRun> runs;
};

LabelSink recording(Drawn *d) {
  LabelSink sink;
  sink.ctx = d;
  sink.paint = [](void *ctx, const Path &path, const PaintStyle &style) {
    static_cast<Drawn *>(ctx)->paths.emplace_back(path, style);
  };
  sink.text = [](void *ctx, const TextRun &run) { static_cast<Drawn *>(ctx)->runs.push_back(run); };
  return sink;
}

// Subscript zero, superscript minus, a snowman: none is in the PostScript
// fonts or Symbol.
const char *const label = "x\xe2\x82\x80\xe2\x81\xbb\xe2\x98\x83y";

}  // namespace

TEST(Fallback, AGlyphNoFontHasIsTheFilledOutlineOfAnInstalledFont) {
  Drawn d;
  LabelRequest rq;
  rq.font = "Helvetica";
  rq.features = feature_ps_fonts | feature_unicode_text | feature_fill_rules;
  rq.size = 100;
  rq.style.pen = {0x1000, 0x2000, 0x3000};
  int missing = -1;
  double w = draw_label(rq, label, recording(&d), &missing);
  EXPECT_EQ(missing, 0);
  // "x", three outlines, "y": the outlines filled in the pen colour, in
  // their own advances between the runs.
  ASSERT_EQ(d.runs.size(), 2u);
  ASSERT_EQ(d.paths.size(), 3u);
  double cap, descent;
  label_font_metrics("Helvetica", &cap, &descent);
  double last = d.runs[0].origin.x + d.runs[0].width;
  for (const auto &[path, style] : d.paths) {
    EXPECT_TRUE(style.fill && !style.stroke);
    EXPECT_EQ(style.fill_rule, fill_nonzero);
    EXPECT_EQ(style.fill_color.g, 0x2000);
    EXPECT_GT(path.ops.size(), 4u);
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (Point p : path.pts) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    EXPECT_GE(x0, last - 5);  // side bearings may be a little negative
    EXPECT_GT(y1, 0);
    EXPECT_LT(y0, 0.9 * cap * rq.size);
    last = x1;
  }
  // The subscript lies low, the superscript minus high.
  EXPECT_LT(d.paths[0].first.pts[0].y, 0.5 * cap * rq.size);
  auto lowest = [](const Path &p) {
    double y = 1e9;
    for (Point q : p.pts) y = std::min(y, q.y);
    return y;
  };
  EXPECT_GT(lowest(d.paths[1].first), 0.3 * cap * rq.size);
  EXPECT_LT(lowest(d.paths[0].first), 0.05 * cap * rq.size);
  EXPECT_LE(last, d.runs[1].origin.x + 5);
  // The width that text_width_em gives is the width drawn.
  EXPECT_NEAR(d.runs[1].origin.x + d.runs[1].width, w, 1e-9);
  EXPECT_NEAR(text_width_em("Helvetica", label) * rq.size, w, 1e-9);
  // Stroke fonts take them from the installed fonts too.
  Drawn h;
  rq.font = "HersheySans";
  draw_label(rq, label, recording(&h), &missing);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(
      std::count_if(h.paths.begin(), h.paths.end(), [](const auto &p) { return p.second.fill; }),
      3);
  // A device that cannot fill by the non-zero rule would fill the
  // counters too: it draws boxes, and says so.
  Drawn b;
  rq.features &= ~feature_fill_rules;
  draw_label(rq, label, recording(&b), &missing);
  EXPECT_EQ(missing, 3);
  EXPECT_EQ(
      std::count_if(b.paths.begin(), b.paths.end(), [](const auto &p) { return p.second.fill; }),
      0);
}

TEST(Fallback, ADeviceThatNamesFontsIsGivenTheInstalledFontsFamily) {
  Drawn d;
  LabelRequest rq;
  rq.font = "Times-BoldItalic";
  rq.features = feature_ps_fonts | feature_unicode_text | feature_fallback_text;
  rq.size = 10;
  int missing = -1;
  draw_label(rq, label, recording(&d), &missing);
  EXPECT_EQ(missing, 0);
  EXPECT_TRUE(d.paths.empty());
  ASSERT_EQ(d.runs.size(), 5u);
  for (int i : {1, 2, 3}) {
    const TextRun &r = d.runs[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.fallback.generic, "serif");
    EXPECT_TRUE(r.fallback.bold && r.fallback.italic);
    EXPECT_FALSE(r.font.empty());
    EXPECT_EQ(r.text, std::string(1, '\0'));
    ASSERT_EQ(r.chars.size(), 1u);
  }
  EXPECT_EQ(d.runs[1].chars[0], U'\u2080');
  EXPECT_EQ(d.runs[3].chars[0], U'\u2603');
  EXPECT_TRUE(d.runs[0].fallback.generic.empty());
  EXPECT_EQ(d.runs[0].font, "Times-BoldItalic");
}

TEST(Fallback, StylesAndWhatNoFontHas) {
  struct Case {
    const char *font;
    Generic generic;
    bool bold, italic;
  } cases[] = {
      {"Helvetica-Narrow-BoldOblique", Generic::sans, true, true},
      {"Times-Roman", Generic::serif, false, false},
      {"Palatino-Italic", Generic::serif, false, true},
      {"Courier-Bold", Generic::mono, true, false},
      {"AvantGarde-Demi", Generic::sans, true, false},
      {"HersheySerif-BoldItalic", Generic::serif, true, true},
      {"HersheySans", Generic::sans, false, false},
  };
  for (const Case &c : cases) {
    FallbackStyle st = fallback_style_of(c.font);
    EXPECT_EQ(st.generic, c.generic) << c.font;
    EXPECT_EQ(st.bold, c.bold) << c.font;
    EXPECT_EQ(st.italic, c.italic) << c.font;
  }
  SystemGlyph g;
  EXPECT_TRUE(find_system_glyph(U'\u2080', FallbackStyle{}, &g));
  EXPECT_GT(g.advance, 0.2);
  EXPECT_LT(g.advance, 1.0);
  EXPECT_FALSE(system_font_family(g.font).empty());
  // Unassigned, controls, surrogates and non-characters are never drawn
  // from an installed font.
  for (char32_t u : {U'\u0378', char32_t{9}, char32_t{0x85}, char32_t{0xD800}, char32_t{0xFFFF},
                     char32_t{0x10FFFE}, char32_t{0x110000}})
    EXPECT_FALSE(find_system_glyph(u, FallbackStyle{}, &g)) << static_cast<unsigned>(u);
  int missing = -1;
  Drawn d;
  LabelRequest rq;
  rq.font = "Helvetica";
  rq.features = feature_ps_fonts;
  draw_label(rq, "a\xcd\xb8", recording(&d), &missing);
  EXPECT_EQ(missing, 1);
}
