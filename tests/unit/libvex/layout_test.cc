#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/text.h"

using namespace vx;

TEST(Metrics, PostScriptWidthsComeFromTheFontFiles) {
  // Widths of the standard fonts, thousandths of the em.
  struct Case {
    const char *font, *text;
    double em;
  } cases[] = {
      {"Times-Roman", "A", 0.722},  {"Helvetica", "H", 0.722},   {"Helvetica", "i", 0.222},
      {"Courier", "iiWW", 2.4},     {"times-roman", "A", 0.722},  // any letter case
      {"Helvetica", "\xe9", 0.556},                               // ISO Latin-1 eacute
  };
  for (const Case &c : cases) EXPECT_NEAR(text_width_em(c.font, c.text), c.em, 0.002) << c.font;
}

TEST(Metrics, WidthsOfLabels) {
  double x2 = text_width_em("HersheySerif", "x2");
  EXPECT_GT(x2, 0);
  EXPECT_LT(text_width_em("HersheySerif", "x\\sp2\\ep"), x2);  // a smaller figure
  // An unknown name and an empty one both measure as HersheySerif does, which shows that it is the
  // default.
  EXPECT_DOUBLE_EQ(text_width_em("NoSuchFont", "x2"), x2);     // the default font
  EXPECT_DOUBLE_EQ(text_width_em("", "x2"), x2);
  EXPECT_EQ(text_width_em("HersheySerif", ""), 0);
  EXPECT_EQ(text_width_em("HersheySerif", nullptr), 0);
  // Moves count; a return to the mark does not shorten the label.
  EXPECT_NEAR(text_width_em("HersheySerif", "\\r1"), 1.0, 1e-12);
  // The mark is set before "ab" and the return goes back to it, so "c" is drawn over "a". The
  // width is the furthest point reached, which is still the end of "ab".
  EXPECT_DOUBLE_EQ(text_width_em("HersheySerif", "\\mkab\\rtc"),
                   text_width_em("HersheySerif", "ab"));
}

namespace {

// Collects what a sink receives during one or more draw_label calls; points is the total over all
// painted paths.
struct Recorder {
  std::vector<TextRun> runs;
  std::vector<PaintStyle> paints;
  std::size_t points = 0;
};

// The sink keeps a bare pointer to the recorder, which therefore has to outlive every draw_label
// call made with it. The callbacks capture nothing and reach the recorder through ctx alone.
LabelSink sink_for(Recorder &r) {
  LabelSink s;
  s.ctx = &r;
  s.paint = [](void *ctx, const Path &path, const PaintStyle &style) {
    auto &rec = *static_cast<Recorder *>(ctx);
    rec.paints.push_back(style);
    rec.points += path.pts.size();
  };
  s.text = [](void *ctx, const TextRun &run) { static_cast<Recorder *>(ctx)->runs.push_back(run); };
  return s;
}

}  // namespace

TEST(DrawLabel, NativeFontsBecomeRunsWithTheSymbolFontSplitOff) {
  Recorder r;
  LabelRequest rq;
  rq.font = "Times-Roman";
  rq.features = feature_ps_fonts;
  rq.size = 10;
  rq.origin = {100, 200};
  rq.h = 'c';
  // The escape applies to the one character after it, so the label splits into "ab", "a" in the
  // Symbol font, and "c" back in the requested font.
  double w = draw_label(rq, "ab\\*ac", sink_for(r));
  ASSERT_EQ(r.runs.size(), 3u);
  EXPECT_EQ(r.runs[0].text, "ab");
  EXPECT_EQ(r.runs[1].font, "Symbol");
  EXPECT_EQ(r.runs[1].text, "a");
  EXPECT_EQ(r.runs[2].font, "Times-Roman");
  EXPECT_TRUE(r.paints.empty());
  // Centring puts half of the returned width on each side of x = 100, so the first run starts and
  // the last run ends at equal distances from it.
  EXPECT_NEAR(r.runs[0].origin.x, 100 - w / 2, 1e-9);  // centred
  EXPECT_NEAR(r.runs[2].origin.x + r.runs[2].width, 100 + w / 2, 1e-9);
  EXPECT_DOUBLE_EQ(r.runs[0].size, 10);
}

// A label is one line: TAB, newline, carriage return, vertical tab and form
// feed are one space each, measured and drawn; the other control
// characters no font has, and are boxes, in every font and encoding (the
// bytes 0x80 to 0x9F where the font reads Latin-1).
TEST(DrawLabel, ControlCharactersAreSpacesOrBoxes) {
  auto is_control = [](char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return b < ' ' || (b >= 0x7F && b < 0xA0);
  };
  for (const char *font : {"Helvetica", "HersheySerif"}) {
    for (const char *spaced : {"a\tb", "a\nb", "a\rb", "a\vb", "a\fb", "\xc3\xa9\t\xc3\xa9"}) {
      std::string space = spaced;
      std::replace_if(space.begin(), space.end(), is_control, ' ');
      EXPECT_DOUBLE_EQ(text_width_em(font, spaced), text_width_em(font, space.c_str()))
          << font << " " << spaced;
      EXPECT_EQ(layout_label(font, spaced).missing, 0);
    }
    for (const char *boxed : {"a\033b", "a\001b", "a\177b", "\xc3\xa9\033",
                              "a\x9b"
                              "b"}) {
      std::string rest = boxed;
      rest.erase(std::remove_if(rest.begin(), rest.end(), is_control), rest.end());
      EXPECT_EQ(layout_label(font, boxed).missing, 1) << font << " " << boxed;
      EXPECT_GT(text_width_em(font, boxed), text_width_em(font, rest.c_str())) << font;
    }
  }
  EXPECT_EQ(layout_label("HersheyCyrillic",
                         "a\x9b"
                         "b")
                .missing,
            0);  // KOI8-R
  Recorder r;
  LabelRequest rq;
  rq.font = "Helvetica";
  rq.features = feature_ps_fonts;
  int missing = 0;
  draw_label(rq, "a\tb\nc\033d", sink_for(r), &missing);
  EXPECT_EQ(missing, 1);
  ASSERT_EQ(r.runs.size(), 2u);  // split by the box, which is stroked
  EXPECT_EQ(r.runs[0].text, "a b c");
  EXPECT_EQ(r.runs[1].text, "d");
  EXPECT_EQ(r.paints.size(), 1u);
}

TEST(DrawLabel, RotationAndScriptsReachTheRun) {
  Recorder r;
  LabelRequest rq;
  rq.font = "Helvetica";
  rq.features = feature_ps_fonts;
  rq.size = 10;
  rq.angle = 90;
  draw_label(rq, "x\\sp2\\ep", sink_for(r));
  ASSERT_EQ(r.runs.size(), 2u);
  EXPECT_NEAR(r.runs[0].angle, 90, 1e-9);
  EXPECT_LT(r.runs[1].size, r.runs[0].size);
  EXPECT_LT(r.runs[1].origin.x, 0);  // raised: to the left when turned by 90 degrees
}

TEST(DrawLabel, FontsTheDeviceLacksAreStroked) {
  for (const char *font : {"HersheySans", "Times-Roman", "NoSuchFont"}) {
    Recorder r;
    LabelRequest rq;
    rq.font = font;
    // With no native fonts even Times-Roman and the symbol character have to be stroked, and no
    // run may reach the text callback.
    rq.features = 0;
    rq.size = 20;
    draw_label(rq, "Ag\\*a", sink_for(r));
    EXPECT_TRUE(r.runs.empty()) << font;
    EXPECT_GT(r.points, 10u) << font;
    for (const PaintStyle &s : r.paints) {
      EXPECT_TRUE(s.stroke && !s.fill);
      EXPECT_GT(s.line_width, 0);
    }
  }
}

TEST(DrawLabel, BadInputDrawsNothingOrSomethingButNeverFails) {
  const char *labels[] = {
      "", "\\", "\\#J", "\\#JFFFF\\#J0000", "\\sp\\sp\\sp\\ep", "\\ep\\eb\\rt", "\xff\xfe\x80\x81"};
  for (const char *font : {"HersheyEUC", "HersheyCyrillic", "Symbol", "ZapfDingbats"})
    for (const char *label : labels) {
      Recorder r;
      LabelRequest rq;
      rq.font = font;
      rq.features = feature_ps_fonts;
      rq.size = 1e300;
      double w = draw_label(rq, label, sink_for(r));
      EXPECT_GE(w, 0) << font << " " << label;
      EXPECT_TRUE(r.runs.empty() && r.paints.empty());  // larger than any page
    }
  Recorder r;
  LabelRequest rq;
  rq.size = 1e300;
  EXPECT_GT(draw_label(rq, "A", sink_for(r)), 1e299);  // still measured
}

TEST(DrawLabel, ALongStrokedLabelIsPaintedInPiecesOfWholeGlyphs) {
  // Repeating one word: every piece holds whole copies, so the points add
  // up to those of the word times the count, and no piece grows with the
  // label.
  const std::string word = "Wavy";
  std::string label;
  for (int i = 0; i < 5000; i++) label += word;
  LabelRequest rq;
  rq.font = "HersheySerif";
  rq.size = 10;
  Recorder one, many;
  draw_label(rq, word.c_str(), sink_for(one));
  std::size_t biggest = 0;
  LabelSink sink = sink_for(many);
  // The replaced paint callback casts ctx to this type, so ctx and paint have to be changed
  // together.
  struct Counting {
    Recorder *r;
    std::size_t *biggest;
  } ctx{&many, &biggest};
  sink.ctx = &ctx;
  sink.paint = [](void *c, const Path &path, const PaintStyle &style) {
    auto &k = *static_cast<Counting *>(c);
    k.r->paints.push_back(style);
    k.r->points += path.pts.size();
    *k.biggest = std::max(*k.biggest, path.pts.size());
  };
  double width = draw_label(rq, label.c_str(), sink);
  // Equality holds only if pieces are cut between strokes. Cutting inside one would repeat the
  // point at the joint and raise the total.
  EXPECT_EQ(many.points, one.points * 5000);
  EXPECT_GT(many.paints.size(), 1u);
  EXPECT_LT(biggest, 70000u);
  // Measuring alone gives the width that drawing gives.
  EXPECT_DOUBLE_EQ(text_width_em("HersheySerif", label.c_str()) * rq.size, width);
  EXPECT_DOUBLE_EQ(layout_label("HersheySerif", "a\\spb\\ep\\r6c").width,
                   text_width_em("HersheySerif", "a\\spb\\ep\\r6c"));
}
