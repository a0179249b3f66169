// Tests of the pen-plotter, printer, terminal and CGM drivers through the
// library's C interface: what each writes for the cases where a reader
// would go wrong, decoded here independently of the drivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "drivers/driver.h"
#include "drivers/registry.h"
#include "drivers/tek_terminal.h"
#include "vex.h"

namespace {

// Draws one page (or more, when the body opens its own) and returns the file.
std::string draw(const char *format, const std::function<void(Plotter *)> &body) {
  // The file stays the caller's: the plotter is deleted first, so that whatever it writes while it
  // is taken down is in the string, and then the file is read and closed here. With an unknown
  // format the expectation fails and an empty string comes back.
  std::FILE *fp = std::tmpfile();
  Plotter *p = vx_newpl_r(format, nullptr, fp, stderr, nullptr);
  EXPECT_NE(p, nullptr) << format;
  if (p == nullptr) return "";
  body(p);
  EXPECT_EQ(vx_deletepl_r(p), 0);
  std::string out;
  std::rewind(fp);
  for (int c; (c = std::fgetc(fp)) != EOF;) out.push_back(static_cast<char>(c));
  std::fclose(fp);
  return out;
}

// One page whose user space is the device's own units.
std::function<void(Plotter *)> page(double side, const std::function<void(Plotter *)> &body,
                                    double x0 = 0) {
  // Captured by value, because the returned function runs after the arguments of page() have gone.
  // x0 shifts the user space sideways without changing its scale.
  return [=](Plotter *p) {
    vx_openpl_r(p);
    vx_fspace_r(p, x0, 0, x0 + side, side);
    body(p);
    vx_closepl_r(p);
  };
}

// ---- tek ----

struct TekVector {
  // True for the first address after graph mode is entered, which moves with the beam off; the
  // addresses after it draw.
  bool move;
  int x, y;
};

// A 4014 address decoder after the terminal's rules: high y, extra, low y,
// high x, low x, the left-out bytes taken from the last address.
std::vector<TekVector> decode_tek(const std::string &s) {
  std::vector<TekVector> out;
  int hi_y = 0, lo_y = 0, hi_x = 0;
  bool graph = false, first = false;
  std::vector<int> lows;
  bool had_high = false;
  for (std::size_t i = 0; i < s.size(); i++) {
    int b = static_cast<unsigned char>(s[i]);
    if (b == 27) {  // escapes: skip the sequence
      if (i + 1 < s.size() && s[i + 1] == '[') {
        i += 2;
        while (i < s.size() && s[i] != 'm') i++;
      } else {
        i++;
      }
      continue;
    }
    if (b == 29) {
      graph = first = true;
      lows.clear();
      had_high = false;
      continue;
    }
    if (b < 32) {
      graph = false;
      continue;
    }
    if (!graph) continue;
    int tag = (b >> 5) & 3, v = b & 31;
    if (tag == 1) {
      if (lows.empty() && !had_high)
        hi_y = v, had_high = true;
      else
        hi_x = v;
      if (lows.size() == 1) lo_y = lows[0];
    } else if (tag == 3) {
      lows.push_back(v);
    } else if (tag == 2) {
      int extra = 0;
      if (lows.size() == 1) lo_y = lows[0];
      if (lows.size() == 2) extra = lows[0], lo_y = lows[1];
      int x = ((hi_x * 32 + v) << 2) + (extra & 3),
          y = ((hi_y * 32 + lo_y) << 2) + ((extra >> 2) & 3);
      out.push_back({first, x, y});
      first = false;
      lows.clear();
      had_high = false;
    }
  }
  return out;
}

// A byte wrongly left out shows up as a wrong point, because the decoder fills it from the address
// before, as the terminal would.
TEST(Tek, AddressesLeaveOutOnlyWhatTheTerminalRemembers) {
  // A walk that changes every part of the address in turn, including the
  // low bits going back to zero.
  std::vector<std::pair<int, int>> pts = {{0, 0},       {1, 2},       {4, 2},       {4, 0},
                                          {131, 0},     {131, 128},   {4095, 3119}, {4095, 3116},
                                          {2048, 3116}, {2051, 3117}, {2051, 1},    {7, 1}};
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same 200 points on
  // every run.
  unsigned seed = 1;
  for (int i = 0; i < 200; i++) {
    seed = seed * 1103515245u + 12345u;
    int x = static_cast<int>((seed >> 8) % 4096);
    seed = seed * 1103515245u + 12345u;
    int y = static_cast<int>((seed >> 8) % 3120);
    pts.emplace_back(x, y);
  }
  std::string s = draw("tek", [&](Plotter *p) {
    vx_openpl_r(p);
    // The square of 3120 is centred on a screen 4096 wide, which leaves (4096 - 3120) / 2 = 488 on
    // each side. The points use the full width, so user x may be negative or exceed 3120.
    vx_fspace_r(p, 0, 0, 3120, 3120);  // device x = user x + 488
    vx_fmove_r(p, pts[0].first - 488, pts[0].second);
    for (std::size_t i = 1; i < pts.size(); i++) vx_fcont_r(p, pts[i].first - 488, pts[i].second);
    vx_endpath_r(p);
    vx_closepl_r(p);
  });
  std::vector<TekVector> got = decode_tek(s);
  std::vector<std::pair<int, int>> seen;
  for (const TekVector &v : got) seen.emplace_back(v.x, v.y);
  // The core may cut a long polyline; each piece starts where the last ended.
  std::vector<std::pair<int, int>> unique;
  // Dropping repeated neighbours removes the joints between pieces. The comparison below therefore
  // needs a walk in which no two successive points are equal.
  for (auto q : seen)
    if (unique.empty() || unique.back() != q) unique.push_back(q);
  EXPECT_EQ(unique, pts);
  ASSERT_FALSE(got.empty());
  EXPECT_TRUE(got[0].move);
}

// Both pages ask for the same style. A driver that took the style to survive the erase would send
// nothing on the second page, and its line would come out in the wrong style.
TEST(Tek, LineStylesAreSentAgainAfterAPageErase) {
  std::string s = draw("tek", [](Plotter *p) {
    for (int i = 0; i < 2; i++) {
      vx_openpl_r(p);
      vx_fspace_r(p, 0, 0, 100, 100);
      vx_linemod_r(p, "shortdashed");
      vx_fline_r(p, 10, 10, 90, 10);
      vx_closepl_r(p);
    }
  });
  // Each page: erase, then the style from solid to short-dashed.
  std::size_t second = s.find("\033\f", 1);
  // The search began at index 1 to pass over an erase at the very start of the file, so what is
  // found opens the second page.
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(s.find("\033c"), std::string::npos);
  EXPECT_NE(s.find("\033c", second), std::string::npos);
  EXPECT_NE(s.find("\033`", second), std::string::npos);
}

// Inside the inner square the winding number is 2: even-odd leaves it empty, nonzero fills it.
// Between the squares it is 1, where both rules fill.
TEST(Tek, FillsAreRowsOfVectorsUnderTheFillRule) {
  // Two squares of the same orientation, one inside the other.
  auto squares = [](const char *rule) {
    return draw("tek", [rule](Plotter *p) {
      vx_openpl_r(p);
      vx_fspace_r(p, 0, 0, 3120, 3120);
      vx_fillmod_r(p, rule);
      vx_filltype_r(p, 1);
      for (auto [lo, hi] : {std::pair{100, 1100}, {400, 800}}) {
        vx_fmove_r(p, lo, lo);
        vx_fcont_r(p, hi, lo);
        vx_fcont_r(p, hi, hi);
        vx_fcont_r(p, lo, hi);
        vx_closepath_r(p);
        // Ends the square but not the path, so that both squares belong to one fill; filled
        // separately, they would not show the rule.
        vx_endsubpath_r(p);
      }
      vx_endpath_r(p);
      vx_closepl_r(p);
    });
  };
  // Collects the horizontal strokes at one height, as pairs of a move and the draw right after it.
  // The heights asked for avoid the squares' own horizontal edges, which would otherwise be
  // counted as fill.
  auto row = [](const std::string &s, int y) {
    std::vector<std::pair<int, int>> spans;
    std::vector<TekVector> v = decode_tek(s);
    for (std::size_t i = 0; i + 1 < v.size(); i++)
      if (v[i].move && !v[i + 1].move && v[i].y == y && v[i + 1].y == y)
        spans.emplace_back(v[i].x, v[i + 1].x);
    return spans;
  };
  using Spans = std::vector<std::pair<int, int>>;
  // User x plus 488 gives device x: 100 to 400 becomes 588 to 888, and 800 to 1100 becomes 1288 to
  // 1588. Row 200 passes below the inner square, so it is one run even under even-odd.
  EXPECT_EQ(row(squares("even-odd"), 600), (Spans{{588, 888}, {1288, 1588}}));
  EXPECT_EQ(row(squares("nonzero"), 600), (Spans{{588, 1588}}));
  EXPECT_EQ(row(squares("even-odd"), 200), (Spans{{588, 1588}}));
}

// Covers segments inside, crossing, missing and of zero length, an end that is not a number, and
// ends so distant that double arithmetic loses the screen's size beside them.
TEST(TerminalClip, SegmentsAreCutToTheScreen) {
  struct Case {
    vx::Point a, b;
    bool visible;
    // The ends expected after clipping, in the order of a and b; left empty for segments that are
    // not visible.
    vx::Point ca, cb;
  } cases[] = {
      {{10, 10}, {20, 20}, true, {10, 10}, {20, 20}},
      {{-10, 50}, {110, 50}, true, {0, 50}, {100, 50}},
      {{50, -1e12}, {50, 1e12}, true, {50, 0}, {50, 100}},
      {{-10, -10}, {-5, 200}, false, {}, {}},
      {{200, 0}, {300, 100}, false, {}, {}},
      {{NAN, 0}, {50, 50}, false, {}, {}},
      {{50, 50}, {50, 50}, true, {50, 50}, {50, 50}},
      // From so far away that the clipping test rounds: the line across the
      // screen ends on its edges.
      {{-1e28, -1e28}, {1e11, 1e11}, true, {0, 0}, {100, 100}},
  };
  const vx::ClipRect r{0, 0, 100, 100};
  for (const Case &c : cases) {
    // clip_segment moves the ends in place, so it is given copies and the table keeps its values.
    vx::Point a = c.a, b = c.b;
    ASSERT_EQ(vx::clip_segment(r, a, b), c.visible) << c.a.x << "," << c.a.y;
    if (!c.visible) continue;
    EXPECT_NEAR(a.x, c.ca.x, 1e-9);
    EXPECT_NEAR(a.y, c.ca.y, 1e-9);
    EXPECT_NEAR(b.x, c.cb.x, 1e-9);
    EXPECT_NEAR(b.y, c.cb.y, 1e-9);
  }
  // A line from as far that only grazes the screen's edge (the test rounds
  // it in) ends on the screen, not where it started.
  vx::Point a{-2.5e28, 2.7e17}, b{-7.9e10, 100};
  // Either verdict is accepted, since it hangs on rounding. Both ends have negative x, so the line
  // never truly enters the screen; if it is let in, its ends must sit exactly on the left edge and
  // within the height.
  if (vx::clip_segment(r, a, b)) {
    for (vx::Point e : {a, b}) {
      EXPECT_EQ(e.x, 0);
      EXPECT_TRUE(e.y >= 0 && e.y <= 100) << e.y;
    }
  }
}

// ---- hpgl ----

void square_with_hole(Plotter *p) {
  // The outer square runs counterclockwise and the inner one clockwise. The winding number in the
  // hole is thus 0, and it stays empty under either fill rule.
  vx_filltype_r(p, 1);
  vx_fmove_r(p, 1000, 1000);
  for (auto [x, y] : {std::pair{5000, 1000}, {5000, 5000}, {1000, 5000}}) vx_fcont_r(p, x, y);
  vx_closepath_r(p);
  // Keeps the path open for the inner square, which would otherwise be a filled shape of its own
  // instead of a hole.
  vx_endsubpath_r(p);
  vx_fmove_r(p, 2000, 2000);
  for (auto [x, y] : {std::pair{2000, 4000}, {4000, 4000}, {4000, 2000}}) vx_fcont_r(p, x, y);
  vx_closepath_r(p);
  vx_endpath_r(p);
}

// The same at a tenth of the size, for the small screen of a terminal.
void square_with_hole_small(Plotter *p) {
  // The outer square then spans 100 to 500 and the hole 200 to 400 in user units.
  vx_fscale_r(p, 0.1, 0.1);
  square_with_hole(p);
}

TEST(Hpgl, SubpathsOfAFillShareOnePolygonAndItsRule) {
  for (auto [mode, fp] : {std::pair{"even-odd", "FP0;"}, {"nonzero-winding", "FP1;"}}) {
    std::string s = draw("hpgl", page(8636, [mode = mode](Plotter *p) {
                           vx_fillmod_r(p, mode);
                           square_with_hole(p);
                         }));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        s, m, std::regex("PM0;PD[-0-9,]*;PM1;PU[-0-9,]*;PD[-0-9,]*;PM2;(FP[01];)[^E]*EP;")))
        << s;
    EXPECT_EQ(m[1], fp) << mode;
  }
}

// In UL the dashes are percentages of the whole pattern, in LT the pattern's length is in
// millimetres: {300, 100} gives 75 and 25 of 10 mm. {100, 100, 200} is sent twice over, 800 units
// or 20 mm, so 100 becomes 12.5.
TEST(Hpgl, DashesAreUserLineTypesUnlessThePatternStartsPartWay) {
  auto dashed = [](std::vector<double> dashes, double offset) {
    return draw("hpgl", page(8636, [=](Plotter *p) {
                  vx_flinedash_r(p, static_cast<int>(dashes.size()), dashes.data(), offset);
                  // User y 4000 arrives as plotter y 5270, while x is unchanged: the square page
                  // sits 1270 units up on the paper.
                  vx_fline_r(p, 0, 4000, 8000, 4000);
                }));
  };
  // 400 user units are 400 plotter units: 10 mm.
  EXPECT_NE(dashed({300, 100}, 0).find("UL8,75,25;LT8,10,1;PU0,5270;PD8000,5270;"),
            std::string::npos);
  // An odd pattern swaps on and off each time round.
  EXPECT_NE(dashed({100, 100, 200}, 0).find("UL8,12.5,12.5,25,12.5,12.5,25;LT8,20,1;"),
            std::string::npos);
  // Started part-way: cut here, so the first dash is the rest of one.
  std::string cut = dashed({300, 100}, 100);
  EXPECT_EQ(cut.find("UL"), std::string::npos);
  // The offset of 100 uses up part of the 300 dash, leaving 200. A gap of 100 follows, then a full
  // dash from 300 to 600.
  EXPECT_NE(cut.find("PU0,5270;PD200,5270;PU300,5270;PD600,5270;"), std::string::npos) << cut;
}

TEST(Hpgl, ColoursBeyondThePaletteReuseTheNearestPen) {
  std::string s = draw("hpgl", page(8636, [](Plotter *p) {
                         for (int i = 0; i < 40; i++) {
                           // Red rises and green falls with i, which makes 40 different colours,
                           // more than there are pens. The largest component, 65535, and the
                           // smallest, 0, are still within range.
                           vx_pencolor_r(p, i * 1600, 65535 - i * 1600, (i % 3) * 30000);
                           vx_fline_r(p, 100, 100 + i * 50, 3000, 100 + i * 50);
                         }
                       }));
  // PC with a number and a comma defines a pen's colour; SP selects a pen.
  std::regex pc("PC(\\d+),"), sp("SP(\\d+);");
  int defined = 0;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), pc); it != std::sregex_iterator(); ++it) {
    defined++;
    EXPECT_LE(std::stoi((*it)[1]), 31);
  }
  // Exactly 31 definitions for 40 colours: the remaining nine define nothing and draw with pens
  // that exist.
  EXPECT_EQ(defined, 31);
  for (auto it = std::sregex_iterator(s.begin(), s.end(), sp); it != std::sregex_iterator(); ++it)
    EXPECT_LE(std::stoi((*it)[1]), 31);
}

TEST(Hpgl, LabelsCannotEndEarlyAndCoordinatesStayInRange) {
  std::string s = draw("hpgl", page(8636, [](Plotter *p) {
                         vx_fontname_r(p, "Stick");
                         vx_fmove_r(p, 1000, 1000);
                         vx_alabel_r(p, 'l', 'x', "a\003b\tc");
                         vx_fline_r(p, 0, 0, 1e15, -1e15);
                       }));
  // As in every format, ETX is a box between two labels and TAB a space;
  // the only ETX bytes end the labels.
  EXPECT_NE(s.find("LBa\003"), std::string::npos) << s;
  EXPECT_NE(s.find("LBb c\003"), std::string::npos) << s;
  EXPECT_EQ(std::count(s.begin(), s.end(), '\003'), 2) << s;
  std::regex number("-?\\d+");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), number); it != std::sregex_iterator();
       ++it)
    EXPECT_LE(std::fabs(std::stod((*it)[0])), 1073741823.0);
}

// ---- regis ----

TEST(Regis, APathWithAHoleIsFilledRowByRowAndASinglePolygonNatively) {
  std::string donut = draw("regis", page(480, square_with_hole_small, 0));
  EXPECT_EQ(donut.find("F("), std::string::npos);
  // Device y 240 is terminal row 239: through the hole, two runs.
  std::regex row("P\\[(\\d+),239\\]V\\[(\\d+),239\\]");
  std::vector<std::pair<int, int>> runs;
  for (auto it = std::sregex_iterator(donut.begin(), donut.end(), row);
       it != std::sregex_iterator(); ++it)
    runs.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{260, 360}, {560, 660}}));
  std::string box = draw("regis", page(480, [](Plotter *p) {
                           vx_filltype_r(p, 1);
                           vx_fbox_r(p, 100, 100, 380, 380);
                         }));
  EXPECT_NE(box.find("F(V"), std::string::npos);
}

// ---- cgm ----

struct CgmElement {
  int cls, id;
  // Bytes of parameters, without the padding byte or the partition words. An element in the short
  // form has 0 partitions.
  std::size_t length;
  int partitions;
};

std::vector<CgmElement> parse_cgm(const std::string &s) {
  std::vector<CgmElement> out;
  std::size_t at = 0;
  auto word = [&](std::size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(s[i]) << 8 |
                                 static_cast<unsigned char>(s[i + 1]));
  };
  while (at + 2 <= s.size()) {
    unsigned w = word(at);
    at += 2;
    CgmElement e{static_cast<int>(w >> 12), static_cast<int>((w >> 5) & 127), w & 31, 0};
    if (e.length == 31) {
      e.length = 0;
      for (bool more = true; more;) {
        EXPECT_LE(at + 2, s.size());
        if (at + 2 > s.size()) return out;
        unsigned part = word(at);
        at += 2;
        more = part & 0x8000;
        e.length += part & 0x7FFF;
        at += part & 0x7FFF;
        e.partitions++;
      }
    } else {
      at += e.length;
    }
    at += e.length % 2;
    out.push_back(e);
  }
  EXPECT_EQ(at, s.size());
  return out;
}

// The starting move and 9000 further points make 9001 at 6 bytes each, 54006 bytes. That is more
// than one partition can hold, yet it must remain a single element.
TEST(Cgm, AFillOfManyPointsIsOnePartitionedPolygonSet) {
  const int n = 9000;
  std::string s = draw("cgm", page(1000, [](Plotter *p) {
                         vx_filltype_r(p, 1);
                         vx_fmove_r(p, 500, 500);
                         for (int i = 0; i < n; i++) {
                           double a = 2 * M_PI * i / n, r = 300 + 100 * std::sin(7 * a);
                           vx_fcont_r(p, 500 + r * std::cos(a), 500 + r * std::sin(a));
                         }
                         vx_endpath_r(p);
                       }));
  std::vector<CgmElement> els = parse_cgm(s);
  ASSERT_GE(els.size(), 2u);
  // Class 0 holds the delimiters: id 1 begins the metafile and id 2 ends it.
  EXPECT_EQ(els.front().cls, 0);
  EXPECT_EQ(els.front().id, 1);
  EXPECT_EQ(els.back().cls, 0);
  EXPECT_EQ(els.back().id, 2);
  int sets = 0;
  // Class 4, id 8 is the polygon set.
  for (const CgmElement &e : els)
    if (e.cls == 4 && e.id == 8) {
      sets++;
      EXPECT_EQ(e.length, static_cast<std::size_t>(n + 1) * 6);  // x, y, edge flag
      EXPECT_GE(e.partitions, 2);
    }
  EXPECT_EQ(sets, 1);
}

// ---- every format ----

// A run of points in one vx_fcontv_r call writes, in every format, the
// bytes that one vx_fcont_r call a point writes (the metafile records the
// same commands).
TEST(AllFormats, ARunOfPointsWritesWhatOneContPerPointWrites) {
  std::vector<double> xy;
  for (int i = 0; i < 1500; i++)
    xy.insert(xy.end(), {0.1 + 0.8 * i / 1500.0, 0.5 + 0.4 * std::sin(i * 0.05)});
  auto body = [&](bool bulk) {
    return page(1, [&, bulk](Plotter *p) {
      vx_fmove_r(p, 0.1, 0.1);
      if (bulk)
        vx_fcontv_r(p, static_cast<int>(xy.size() / 2), xy.data());
      else
        for (std::size_t i = 0; i < xy.size(); i += 2) vx_fcont_r(p, xy[i], xy[i + 1]);
      vx_linemod_r(p, "dotted");
      vx_fmove_r(p, 0.9, 0.1);
      if (bulk)
        vx_fcontv_r(p, 100, xy.data());
      else
        for (std::size_t i = 0; i < 200; i += 2) vx_fcont_r(p, xy[i], xy[i + 1]);
    });
  };
  for (const char *format : {"meta", "svg", "ps", "ai", "fig", "cgm", "pdf", "hpgl", "pcl", "tek",
                             "regis", "png", "pnm", "gif"}) {
    SCOPED_TRACE(format);
    std::string one = draw(format, body(false)), run = draw(format, body(true));
    EXPECT_GT(one.size(), 100u);
    EXPECT_TRUE(one == run);
  }
}

// Writes to /dev/full fail for lack of space. As stdio buffers a small drawing, the failure may
// not appear until the stream is flushed, so the result of the deletion is the one checked.
TEST(AllFormats, AWriteErrorIsReportedWhenThePlotterIsDeleted) {
  for (const char *format : {"hpgl", "pcl", "tek", "regis", "cgm"}) {
    std::FILE *full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    Plotter *p = vx_newpl_r(format, nullptr, full, stderr, nullptr);
    ASSERT_NE(p, nullptr) << format;
    vx_openpl_r(p);
    vx_fline_r(p, 0, 0, 1, 1);
    vx_closepl_r(p);
    EXPECT_LT(vx_deletepl_r(p), 0) << format;
    std::fclose(full);
  }
}

}  // namespace

TEST(AllFormats, ALabelTooLongToDrawIsRefusedWithAMessage) {
  // The limit itself, 1048576 bytes, is still allowed; one byte more is refused.
  const std::string longest(1u << 20, 'a'), too_long((1u << 20) + 1, 'a');
  for (const char *format : {"meta", "svg", "hpgl"}) {
    FILE *out = std::tmpfile(), *err = std::tmpfile();
    Plotter *p = vx_newpl_r(format, nullptr, out, err, nullptr);
    ASSERT_NE(p, nullptr);
    vx_openpl_r(p);
    vx_fspace_r(p, 0, 0, 1, 1);
    EXPECT_LT(vx_label_r(p, too_long.c_str()), 0) << format;
    EXPECT_LT(vx_alabel_r(p, 'c', 'c', too_long.c_str()), 0) << format;
    // Measuring obeys the same limit, and a negative width marks the refusal.
    EXPECT_LT(vx_flabelwidth_r(p, too_long.c_str()), 0) << format;
    // The longest label that is drawn is measured as any other.
    if (std::string(format) == "meta") {
      EXPECT_GT(vx_flabelwidth_r(p, longest.c_str()), 0);
    }
    // A refusal leaves the plotter usable: a short label still succeeds, and the deletion does not
    // count the refused ones as errors.
    EXPECT_EQ(vx_label_r(p, "short"), 0) << format;
    EXPECT_EQ(vx_deletepl_r(p), 0) << format;
    std::rewind(err);
    char line[256] = "";
    ASSERT_NE(std::fgets(line, sizeof line, err), nullptr) << format;
    EXPECT_NE(std::string(line).find(
                  "a label of 1048577 bytes, more than 1048576, is too long to be drawn and is "
                  "disregarded\n"),
              std::string::npos)
        << line;
    // Nothing of the refused labels reached the file.
    std::fseek(out, 0, SEEK_END);
    // A single refused label would add about a million bytes, so this bound is generous and still
    // tells the two cases apart.
    EXPECT_LT(std::ftell(out), 100000) << format;
    std::fclose(out);
    std::fclose(err);
  }
}

namespace {

std::string read_file(const std::string &path) {
  std::string s;
  // A file that cannot be opened gives an empty string, which the caller's counts then expose.
  if (FILE *f = std::fopen(path.c_str(), "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    std::fclose(f);
  }
  return s;
}

// An svg page of the given shapes, each painted at many places, written
// through the driver with the shapes marked as repeated or not.
std::string svg_of_shapes(const std::vector<std::pair<vx::Path, vx::PaintStyle>> &shapes,
                          bool repeated, const std::string &path) {
  const vx::DriverOps &driver_svg = *vx::find_format("svg")->ops;
  FILE *fp = std::fopen(path.c_str(), "wb");
  void *dev = driver_svg.create(fp, stderr, nullptr);
  vx::PageSetup page;
  page.width = page.height = 612;
  page.background = {0xFFFF, 0xFFFF, 0xFFFF};
  driver_svg.begin_page(dev, page);
  for (int i = 0; i < 400; i++)
    for (const auto &[shape, style] : shapes) {
      vx::Path moved = shape;
      for (vx::Point &q : moved.pts) q = {q.x + (i % 20) * 29.3 + 10, q.y + (i / 20) * 29.7 + 10};
      vx::PaintStyle s = style;
      s.repeated_shape = repeated;
      driver_svg.paint_path(dev, moved, s);
      if (i == 200) {  // a path drawn in full between the copies
        vx::Path line;
        line.move_to({0, 0});
        line.line_to({612, 612});
        driver_svg.paint_path(dev, line, vx::PaintStyle{});
      }
    }
  EXPECT_EQ(driver_svg.finish(dev), 0);
  driver_svg.destroy(dev);
  std::fclose(fp);
  return read_file(path);
}

}  // namespace

TEST(Svg, RepeatedShapesAreDefinedOnceAndPlacedWithTheSamePicture) {
  vx::Path circle, triangle;
  circle.move_to({5, 0});
  circle.cubic_to({5, 3}, {3, 5}, {0, 5});
  circle.cubic_to({-3, 5}, {-5, 3}, {-5, 0});
  circle.close();
  triangle.move_to({0, 4});
  triangle.line_to({-4, -3});
  triangle.line_to({4, -3});
  triangle.close();
  vx::PaintStyle outline, filled, red;
  outline.line_width = 0.6;
  filled.stroke = false;
  filled.fill = true;
  filled.fill_color = {0, 0, 0x8000};
  red = outline;
  red.pen = {0xFFFF, 0, 0};
  const std::vector<std::pair<vx::Path, vx::PaintStyle>> shapes = {
      {circle, outline}, {triangle, filled}, {circle, red}};
  const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  const std::string placed = dir + "/vex_shapes_placed.svg", full = dir + "/vex_shapes_full.svg";
  std::string a = svg_of_shapes(shapes, true, placed);
  std::string b = svg_of_shapes(shapes, false, full);
  // One definition for each shape and paint; every copy a use.
  std::size_t defs = 0, uses = 0;
  for (std::size_t at = 0; (at = a.find("<defs>", at)) != std::string::npos; at++) defs++;
  for (std::size_t at = 0; (at = a.find("<use ", at)) != std::string::npos; at++) uses++;
  EXPECT_EQ(defs, 3u);
  EXPECT_EQ(uses, 1200u);
  EXPECT_LT(a.size() * 2, b.size());
  auto render = [](const std::string &f) {
    return std::system(("rsvg-convert -b white -o " + f + ".png " + f).c_str());
  };
  ASSERT_EQ(render(placed), 0);
  ASSERT_EQ(render(full), 0);
  // Placing moves a copy by less than a hundredth of a point: no pixel
  // differs by more than a few per cent.
  FILE *p = popen(
      ("compare -fuzz 8% -metric AE " + placed + ".png " + full + ".png null: 2>&1").c_str(), "r");
  char buf[64] = "";
  ASSERT_NE(std::fgets(buf, sizeof buf, p), nullptr);
  pclose(p);
  EXPECT_EQ(std::string(buf), "0");
  for (const std::string &f : {placed, full}) {
    std::remove(f.c_str());
    std::remove((f + ".png").c_str());
  }
}
