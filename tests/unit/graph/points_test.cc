// Point plotting: clipped polylines, markers, line styles, error bars.
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "fixture.h"
#include "style.h"
#include "linemode.h"

namespace {

class Points : public testing::Test {
 protected:
  void SetUp() override {
    fake_reset();
    mg = make_graph(settings, view);
  }
  void TearDown() override {
    delete_multigrapher(mg);
    fake_reset();
  }
  void remake() {
    delete_multigrapher(mg);
    mg = make_graph(settings, view);
  }
  // The path and marker calls, in user coordinates of the 0..10 axes.
  std::string drawn() const {
    std::string out;
    for (const Call &c : fake.calls) {
      if (c.name != "fmove" && c.name != "fcont" && c.name != "fmarker") continue;
      char buf[96];
      snprintf(buf, sizeof buf, "%s %.4g %.4g", c.name.c_str() + 1, (c.a[0] - LEFT_EDGE) / 245.76,
               (c.a[1] - LEFT_EDGE) / 245.76);
      out += buf;
      if (c.name == "fmarker") {
        snprintf(buf, sizeof buf, " type %g", c.a[2]);
        out += buf;
      }
      out += "\n";
    }
    return out;
  }
  GraphSettings settings;
  View view = view_of(0, 10, 0, 10);
  Multigrapher *mg = nullptr;
};

}  // namespace

TEST_F(Points, ClipModes) {
  // In, in, out right, back in, out, across a corner, out beyond it.
  const double path[][2] = {{2, 5}, {5, 5}, {15, 5}, {5, 5}, {12, 5}, {4, 12}, {4, 14}};
  const char *expected[3] = {
      // 0: only segments with both ends inside.
      "move 2 5\ncont 5 5\nmove 15 5\nmove 5 5\nmove 12 5\nmove 4 12\n"
      "move 4 14\n",
      // 1: also those with one end outside, cut at the boundary.
      "move 2 5\ncont 5 5\ncont 10 5\nmove 10 5\ncont 5 5\ncont 10 5\n"
      "move 4 12\nmove 4 14\n",
      // 2: also those that only cross the area.
      "move 2 5\ncont 2 5\ncont 5 5\ncont 10 5\nmove 15 5\nmove 10 5\n"
      "cont 5 5\ncont 10 5\nmove 12 5\nmove 10 6.75\ncont 6.286 10\n"
      "move 4 12\nmove 4 14\n",
  };
  for (int mode = 0; mode < 3; mode++) {
    settings.clip_mode = mode;
    remake();
    for (auto &xy : path) {
      Point p = make_point(xy[0], xy[1]);
      plot_point(mg, &p);
    }
    EXPECT_EQ(drawn(), expected[mode]) << "clip mode " << mode;
    // Attributes are set once, at the start of the polyline.
    EXPECT_EQ(calls_named("filltype").size(), 1u);
  }
}

TEST_F(Points, PointsFarBeyondTheLimitsStillClip) {
  // The crossing with the limit is found without overflow, and the pen
  // waits at a finite position.
  settings.clip_mode = 2;
  remake();
  const double path[][2] = {{1, 1}, {1e308, 5}, {2, 2}};
  for (auto &xy : path) {
    Point p = make_point(xy[0], xy[1]);
    plot_point(mg, &p);
  }
  auto moves = calls_named("fmove");
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[1].a[0], 1e9);
  EXPECT_NE(drawn().find("cont 10 1\n"), std::string::npos);
  EXPECT_NE(drawn().find("move 10 2\ncont 2 2\n"), std::string::npos);
}

TEST_F(Points, MarkersOnlyForPointsWithinTheLimits) {
  // Symbols only: points on a limit or within 1e-6 of the range beyond it
  // count as inside.
  Point inside = make_point(10 + 5e-6, 0, true, 0, 3);
  Point outside = make_point(10 + 2e-5, 5, true, 0, 3);
  inside.pendown = false;
  plot_point(mg, &inside);
  plot_point(mg, &outside);
  EXPECT_EQ(drawn(), "move 10 0\nmarker 10 0 type 3\nmove 10 5\n");
  EXPECT_TRUE(calls_named("savestate").empty());  // no line: no state to keep
  EXPECT_DOUBLE_EQ(calls_named("fmarker")[0].a[3], 0.03 * PLOT_SIDE);

  EXPECT_EQ(compute_outcode(mg, 10 + 5e-6, -5e-6, 1), 0);
  EXPECT_EQ(compute_outcode(mg, 10 + 5e-6, -5e-6, 0), RIGHT | BOTTOM);
  EXPECT_EQ(compute_outcode(mg, -1, 11, 1), LEFT | TOP);
}

TEST_F(Points, MarkerChoice) {
  const struct {
    int linemode, symbol;
    const char *calls;  // savestate, fontname and fmarker calls
  } cases[] = {
      {0, 0, "marker 1"},               // a dot
      {0, 4, "marker 4"},               // markers only
      {1, 4, "save marker 4 restore"},  // line and markers
      {1, 0, ""},                       // line only
      {-1, 0, ""},
      {1, 65, "save font ZapfDingbats marker 65 restore"},
  };
  for (auto &c : cases) {
    fake.calls.clear();
    mg->new_polyline = 1;
    Point p = make_point(5, 5, true, c.linemode, c.symbol);
    plot_point(mg, &p);
    std::string got;
    for (const Call &call : fake.calls) {
      if (call.name == "savestate") got += "save ";
      if (call.name == "restorestate") got += "restore ";
      if (call.name == "fontname") got += "font " + call.s + " ";
      if (call.name == "fmarker")
        got += "marker " + std::to_string(static_cast<int>(call.a[2])) + " ";
    }
    if (!got.empty()) got.pop_back();
    EXPECT_EQ(got, c.calls) << c.linemode << " " << c.symbol;
  }
}

TEST_F(Points, PenUpStartsANewPolylineWithItsOwnAttributes) {
  Point a = make_point(1, 1, false, 1);
  Point b = make_point(2, 2, true, 1);
  Point c = make_point(3, 3, false, 2);
  Point d = make_point(4, 4, true, 2);
  c.use_color = d.use_color = true;
  for (Point *p : {&a, &b, &c, &d}) plot_point(mg, p);
  EXPECT_EQ(drawn(), "move 1 1\ncont 2 2\nmove 3 3\ncont 4 4\n");
  // In colour, style 2 is the second colour, solid.
  EXPECT_NE(call_log().find("linemod \"solid\"\ncolorname \"green\""), std::string::npos);
  EXPECT_EQ(calls_named("flinewidth").size(), 2u);

  // After a flush the next point starts afresh even with the pen down.
  fake.calls.clear();
  end_polyline_and_flush(mg);
  EXPECT_EQ(call_log(), "endpath\nflushpl\n");
  EXPECT_EQ(mg->new_polyline, 1);
  Point e = make_point(5, 5, true, 1);
  plot_point(mg, &e);
  EXPECT_EQ(drawn(), "move 5 5\n");
  EXPECT_EQ(calls_named("flinewidth").size(), 1u);
}

TEST_F(Points, PointsThatAreNotNumbersBreakTheLine) {
  Point a = make_point(1, 1, false);
  Point bad = make_point(NAN, 2);
  Point inf = make_point(3, INFINITY);
  Point b = make_point(4, 4);
  for (Point *p : {&a, &bad, &inf, &b}) plot_point(mg, p);
  EXPECT_EQ(drawn(), "move 1 1\nmove 4 4\n");
}

TEST_F(Points, FillLevels) {
  const std::pair<double, int> cases[] = {{1.0, 1},      {0.0, 65535}, {0.5, 32768},
                                          {0.25, 49152}, {-1, 0},      {-0.5, 0}};
  for (auto [fraction, level] : cases) {
    fake.calls.clear();
    Point p = make_point(5, 5, false);
    p.fill_fraction = fraction;
    plot_point(mg, &p);
    EXPECT_EQ(calls_named("filltype").at(0).a[0], level) << fraction;
  }
}

TEST_F(Points, LineStylesAndColours) {
  const struct {
    int style, color;
    const char *linemod, *colorname;
  } cases[] = {
      {1, 0, "solid", "black"},    {2, 0, "dotted", "black"}, {7, 0, "dotted", "black"},
      {0, 0, nullptr, "black"},    {-3, 0, nullptr, "black"}, {1, 1, "solid", "red"},
      {5, 1, "solid", "cyan"},     {7, 1, "dotted", "green"}, {25, 1, "longdashed", "cyan"},
      {26, 1, "solid", "red"},     {0, 1, nullptr, "red"},    {-1, 1, nullptr, "red"},
      {-4, 1, nullptr, "magenta"}, {-5, 1, nullptr, "red"},
  };
  for (auto &c : cases) {
    fake.calls.clear();
    set_line_style(mg, c.style, c.color);
    auto modes = calls_named("linemod");
    auto colours = calls_named("colorname");
    if (c.linemod) {
      ASSERT_EQ(modes.size(), 1u) << c.style;
      EXPECT_EQ(modes[0].s, c.linemod) << c.style;
    } else {
      EXPECT_TRUE(modes.empty()) << c.style;
    }
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0].s, c.colorname) << c.style << " " << c.color;
  }
  // The pen-colour option replaces table entries.
  const char *saved = colorstyle[1];
  colorstyle[1] = "orange";
  fake.calls.clear();
  set_line_style(mg, 2, 1);
  EXPECT_EQ(calls_named("colorname")[0].s, "orange");
  colorstyle[1] = saved;
}

// The paper style: line mode n takes colour n and dash pattern n of the
// style together, with dashes in units of the line's width (the style's
// 1 pt unless the points give one); not in colour, the frame's colour.
TEST_F(Points, PaperStyleColoursAndDashesGoTogether) {
  style_named("paper", &settings.style);
  fake.page_unit = 0.05;  // 20 units a point
  remake();
  struct {
    int mode;
    int colour;
    const char *colorname;
    std::vector<double> dashes;  // empty: solid
  } cases[] = {
      {1, 1, "#0072b2", {}},       {2, 1, "#d55e00", {80, 40}},
      {3, 1, "#009e73", {20, 32}}, {6, 1, "#000000", {80, 32, 20, 32, 20, 32}},
      {9, 1, "#0072b2", {}},       {2, 0, "black", {80, 40}},
  };
  for (auto &c : cases) {
    fake.calls.clear();
    Point p = make_point(1, 1, false, c.mode);
    p.use_color = c.colour;
    plot_point(mg, &p);
    EXPECT_EQ(calls_named("colorname").at(0).s, c.colorname) << c.mode;
    EXPECT_DOUBLE_EQ(calls_named("flinewidth").at(0).a[0], 20) << c.mode;
    auto dashes = calls_named("flinedash");
    if (c.dashes.empty()) {
      EXPECT_TRUE(dashes.empty()) << c.mode;
      continue;
    }
    ASSERT_EQ(dashes.size(), 1u) << c.mode;
    std::vector<double> got(dashes[0].a.begin() + 1, dashes[0].a.end() - 1);
    ASSERT_EQ(got.size(), c.dashes.size()) << c.mode;
    for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], c.dashes[i], 1e-9) << c.mode;
  }
  // A width the points give scales the dashes.
  fake.calls.clear();
  Point p = make_point(1, 1, false, 2);
  p.line_width = 0.001;
  plot_point(mg, &p);
  EXPECT_NEAR(calls_named("flinedash").at(0).a[1], 4 * 4.096, 1e-9);
}

TEST_F(Points, ErrorBars) {
  Point p = make_point(5, 5, false, 1);
  p.have_y_errorbar = true;
  p.ymin = 4;
  p.ymax = 7;
  plot_point(mg, &p);
  auto lines = calls_named("fline");
  ASSERT_EQ(lines.size(), 3u);
  const double h = 0.5 * 0.03 * PLOT_SIDE;  // serifs 73.728 long
  const double x = LEFT_EDGE + 5 * 245.76;
  EXPECT_DOUBLE_EQ(lines[0].a[0], x - h);
  EXPECT_DOUBLE_EQ(lines[0].a[2], x + h);
  EXPECT_DOUBLE_EQ(lines[0].a[1], LEFT_EDGE + 4 * 245.76);
  EXPECT_DOUBLE_EQ(lines[1].a[3], LEFT_EDGE + 7 * 245.76);
  EXPECT_NE(call_log().find("savestate\nlinemod \"solid\"\nfline"), std::string::npos);

  // A horizontal bar (transposed data); none for a point outside.
  fake.calls.clear();
  Point q = make_point(5, 2, false, 0, 0);
  q.have_x_errorbar = true;
  q.xmin = 1.5;
  q.xmax = 12;  // bars are not clipped
  plot_point(mg, &q);
  lines = calls_named("fline");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_DOUBLE_EQ(lines[1].a[0], LEFT_EDGE + 1.5 * 245.76);
  EXPECT_DOUBLE_EQ(lines[1].a[2], LEFT_EDGE + 12 * 245.76);
  EXPECT_NEAR(lines[0].a[3] - lines[0].a[1], 2 * h, 1e-9);

  fake.calls.clear();
  Point r = make_point(5, 11, false, 1);
  r.have_y_errorbar = true;
  r.ymin = 9;
  r.ymax = 13;
  plot_point(mg, &r);
  EXPECT_TRUE(calls_named("fline").empty());
}

TEST_F(Points, ReversedAxisAndStores) {
  view = view_of(10, 0, 0, 10);
  remake();
  PointStore store;
  plot_point_array(mg, store);
  EXPECT_EQ(drawn(), "");
  store.append(make_point(10, 0, false));
  store.append(make_point(0, 10));
  plot_point_array(mg, store);
  EXPECT_EQ(drawn(), "move 0 0\ncont 10 10\n");
}

// The store's plotter sends the points that only continue the polyline in
// runs; the calls it makes are those of plot_point for each point, in
// every clip mode, across pen-ups, markers, error bars, points outside and
// points that are not numbers.
TEST_F(Points, StoresMakeTheCallsOfEachPointInTurn) {
  std::vector<Point> pts;
  for (int i = 0; i <= 3000; i++) {
    double x = i / 300.0;
    pts.push_back(make_point(x, 5 + 6 * std::sin(x * 3)));  // leaves at the top
  }
  pts[700].pendown = false;
  pts[700].y = 20;  // a run that starts outside the limits
  pts[900].x = std::nan("");
  pts[1200].symbol = 3;
  pts[1500].have_y_errorbar = true;
  pts[1500].ymin = 4;
  pts[1500].ymax = 6;
  for (int i = 1800; i < 1900; i++) pts[i].linemode = 2;
  pts[2000].linemode = 0;
  for (int mode = 0; mode < 3; mode++) {
    settings.clip_mode = mode;
    remake();
    fake.calls.clear();
    for (const Point &p : pts) plot_point(mg, &p);
    const std::vector<Call> each = fake.calls;
    // The same points collected in a store make the same calls.
    PointStore store;
    for (const Point &p : pts) store.append(p);
    remake();
    fake.calls.clear();
    plot_point_array(mg, store);
    ASSERT_EQ(fake.calls.size(), each.size()) << "store, clip mode " << mode;
    EXPECT_GT(calls_named("fcont").size(), 1500u);
    for (std::size_t i = 0; i < each.size(); i++) {
      EXPECT_EQ(fake.calls[i].name, each[i].name) << i;
      EXPECT_EQ(fake.calls[i].a, each[i].a) << i;
      EXPECT_EQ(fake.calls[i].s, each[i].s) << i;
    }
  }
}

TEST(ClipLine, ResultBits) {
  fake_reset();
  GraphSettings s;
  Multigrapher *mg = make_graph(s);
  const struct {
    double x0, y0, x1, y1;
    int result;
    double cx0, cy0, cx1, cy1;
  } cases[] = {
      {1, 1, 2, 2, ACCEPTED, 1, 1, 2, 2},
      {-5, 5, 5, 5, ACCEPTED | CLIPPED_FIRST, 0, 5, 5, 5},
      {5, 5, 5, 20, ACCEPTED | CLIPPED_SECOND, 5, 5, 5, 10},
      {-1, 5, 11, 5, ACCEPTED | CLIPPED_FIRST | CLIPPED_SECOND, 0, 5, 10, 5},
      {-1, -1, -2, 5, 0, -1, -1, -2, 5},
      {11, 0, 20, 10, 0, 11, 0, 20, 10},
      {9, -2, 12, 1, 0, 9, -2, 12, 1},  // passes below the corner
  };
  for (auto &c : cases) {
    double x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    EXPECT_EQ(clip_line(mg, &x0, &y0, &x1, &y1), c.result) << c.x0 << c.y0;
    if (c.result) {
      EXPECT_DOUBLE_EQ(x0, c.cx0);
      EXPECT_DOUBLE_EQ(y0, c.cy0);
      EXPECT_DOUBLE_EQ(x1, c.cx1);
      EXPECT_DOUBLE_EQ(y1, c.cy1);
    }
  }
  // Coordinates too large for the arithmetic are rejected, not drawn.
  double x0 = -1e308, y0 = -1e308, x1 = 1e308, y1 = 1e308;
  EXPECT_EQ(clip_line(mg, &x0, &y0, &x1, &y1), 0);
  delete_multigrapher(mg);
}
