// The frame of a graph: its layout (ticks, labels, grid lines, where the
// title and axis labels go) read from the layout record, and what drawing
// it asks of the recording plotter.
#include <cmath>
#include <gtest/gtest.h>

#include "fixture.h"
#include "style.h"

namespace {

struct Drawn {
  double x0, y0, x1, y1;
};

// Segments drawn as a move followed by a continue, and as lines.
std::vector<Drawn> segments() {
  std::vector<Drawn> out;
  const auto &calls = fake.calls;
  for (size_t i = 0; i < calls.size(); i++) {
    if (calls[i].name == "fline")
      out.push_back({calls[i].a[0], calls[i].a[1], calls[i].a[2], calls[i].a[3]});
    if (calls[i].name == "fmove" && i + 1 < calls.size() && calls[i + 1].name == "fcont")
      out.push_back({calls[i].a[0], calls[i].a[1], calls[i + 1].a[0], calls[i + 1].a[1]});
  }
  return out;
}

// The position of the move before the alabel call with this text.
std::pair<double, double> label_position(const std::string &text, Call *label = nullptr) {
  double x = NAN, y = NAN;
  for (const Call &c : fake.calls) {
    if (c.name == "fmove") {
      x = c.a[0];
      y = c.a[1];
    }
    if (c.name == "alabel" && c.s == text) {
      if (label) *label = c;
      return {x, y};
    }
  }
  ADD_FAILURE() << "no label " << text;
  return {NAN, NAN};
}

// The label texts of an axis's ticks and intermediate marks, in order.
std::vector<std::string> texts(const AxisMarks &m) {
  std::vector<std::string> out;
  for (const auto *marks : {&m.ticks, &m.subsubticks})
    for (const TickMark &t : *marks)
      if (t.labelled) out.push_back(t.label.text);
  return out;
}

const TickMark &mark_at(const std::vector<TickMark> &marks, double value) {
  for (const TickMark &m : marks)
    if (fabs(m.value - value) < 1e-9) return m;
  ADD_FAILURE() << "no mark at " << value;
  return marks.front();
}

const TickMark &label_of(const AxisMarks &m, const std::string &text) {
  for (const auto *marks : {&m.ticks, &m.subsubticks})
    for (const TickMark &t : *marks)
      if (t.labelled && t.label.text == text) return t;
  ADD_FAILURE() << "no label " << text;
  return m.ticks.front();
}

void expect_segment(const Segment &s, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(s.x0, x0, 1e-6);
  EXPECT_NEAR(s.y0, y0, 1e-6);
  EXPECT_NEAR(s.x1, x1, 1e-6);
  EXPECT_NEAR(s.y1, y1, 1e-6);
}

double X(const Layout &l, double v) { return map_data(&l.x_trans, v); }
double Y(const Layout &l, double v) { return map_data(&l.y_trans, v); }

const double F = PLOT_SIDE * 0.0525;       // the axes' font size granted
const double c = PLOT_SIDE * 0.75 * 0.02;  // tick label clearance
const double L = PLOT_SIDE * 0.02;         // tick length

class Frame : public testing::Test {
 protected:
  void SetUp() override { fake_reset(); }
  void TearDown() override {
    if (mg) delete_multigrapher(mg);
    fake_reset();
  }
  void draw(const GraphSettings &s, const View &v = view_of(0, 10, 0, 10), bool canvas = false) {
    if (mg) delete_multigrapher(mg);
    mg = make_graph(s, v);
    draw_frame_of_graph(mg, canvas);
  }
  Multigrapher *mg = nullptr;
};

}  // namespace

TEST(FrameLayout, BoxedTicksLabelsAndSubticks) {
  Layout l = layout_of(GraphSettings(), view_of(0, 10, -1, 1));
  EXPECT_EQ(texts(l.x_marks), (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
  EXPECT_EQ(texts(l.y_marks), (std::vector<std::string>{"-1.0", "-0.5", "0.0", "0.5", "1.0"}));
  // Tick at x = 4: inward from the top, then from the bottom.
  const TickMark &t = mark_at(l.x_marks.ticks, 4);
  ASSERT_EQ(t.marks, 2);
  expect_segment(t.mark[0], X(l, 4), RIGHT_EDGE, X(l, 4), RIGHT_EDGE - L);
  expect_segment(t.mark[1], X(l, 4), LEFT_EDGE, X(l, 4), LEFT_EDGE + L);
  EXPECT_DOUBLE_EQ(t.label.x, X(l, 4));
  EXPECT_DOUBLE_EQ(t.label.y, LEFT_EDGE - c);
  EXPECT_EQ(t.label.h, 'c');
  EXPECT_EQ(t.label.v, 't');
  // Subtick at x = 3, 0.4 as long; y ticks from the left and the right.
  expect_segment(mark_at(l.x_marks.subticks, 3).mark[1], X(l, 3), LEFT_EDGE, X(l, 3),
                 LEFT_EDGE + 0.4 * L);
  const TickMark &y = mark_at(l.y_marks.ticks, 0.5);
  expect_segment(y.mark[0], RIGHT_EDGE, Y(l, 0.5), RIGHT_EDGE - L, Y(l, 0.5));
  expect_segment(y.mark[1], LEFT_EDGE, Y(l, 0.5), LEFT_EDGE + L, Y(l, 0.5));
  const TickMark &m = label_of(l.y_marks, "-0.5");
  EXPECT_DOUBLE_EQ(m.label.x, LEFT_EDGE - c);
  EXPECT_EQ(m.label.h, 'r');
  EXPECT_EQ(m.label.v, 'c');
  // A dotted line at y = 0, none at x = 0 (the x limits do not span it).
  EXPECT_TRUE(l.y_marks.zero_line);
  expect_segment(l.y_marks.zero, LEFT_EDGE, 2048, RIGHT_EDGE, 2048);
  EXPECT_FALSE(l.x_marks.zero_line);
  EXPECT_EQ(l.x_marks.labelled, 6);
}

TEST_F(Frame, DrawsTheLayoutInOneSavedState) {
  draw(GraphSettings(), view_of(0, 10, -1, 1));
  EXPECT_EQ(calls_named("fbox").size(), 1u);
  EXPECT_NE(call_log().find("linemod \"dotted\"\nfline 819.2 2048 3276.8 2048\n"
                            "linemod \"solid\"\n"),
            std::string::npos);
  EXPECT_EQ(calls_named("linemod").size(), 3u);
  Call label;
  auto [x, y] = label_position("4", &label);
  EXPECT_DOUBLE_EQ(x, mg->layout.x_marks.ticks[2].label.x);
  EXPECT_DOUBLE_EQ(y, LEFT_EDGE - c);
  EXPECT_EQ(label.a, (std::vector<double>{'c', 't'}));
  // Everything is undone for the data.
  EXPECT_EQ(calls_named("savestate").size(), calls_named("restorestate").size());
  EXPECT_EQ(fake.calls.front().name, "savestate");
  EXPECT_EQ(fake.calls.back().name, "restorestate");
}

TEST_F(Frame, GridStyleOneIsTwoAxisLines) {
  fake.wide_lines = true;
  GraphSettings s;
  s.frame.grid_style = 1;
  s.frame.line_width = 0.01;
  draw(s);
  EXPECT_NE(call_log().find("fmove 3297.28 819.2\nfcont 819.2 819.2\n"
                            "fcont 819.2 3297.28\n"),
            std::string::npos);
  EXPECT_EQ(calls_named("flinewidth")[0].a[0], 0.01 * 4096);
  // Ticks reach their length beyond the inner edge of the wide line; no
  // ticks on the far sides.
  const Layout &l = mg->layout;
  const TickMark &t = mark_at(l.x_marks.ticks, 4);
  ASSERT_EQ(t.marks, 1);
  expect_segment(t.mark[0], X(l, 4), LEFT_EDGE, X(l, 4), LEFT_EDGE + L + 20.48);
}

TEST(FrameLayout, GridStyleFourAxesThroughTheOrigin) {
  GraphSettings s;
  s.frame.grid_style = 4;
  s.x.label = "x";
  Layout l = layout_of(s, view_of(-2, 5, -1, 1));
  double x0 = X(l, 0), y0 = Y(l, 0);
  EXPECT_DOUBLE_EQ(l.frame.xa, x0);
  EXPECT_DOUBLE_EQ(l.frame.ya, y0);
  // No labels at the crossing, but the ticks there are drawn.
  EXPECT_EQ(texts(l.x_marks), (std::vector<std::string>{"-2", "-1", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(texts(l.y_marks), (std::vector<std::string>{"-1.0", "-0.5", "0.5", "1.0"}));
  const TickMark &t = mark_at(l.x_marks.ticks, 0);
  ASSERT_EQ(t.marks, 1);
  expect_segment(t.mark[0], x0, y0, x0, y0 + L);
  expect_segment(mark_at(l.y_marks.ticks, 0).mark[0], x0, y0, x0 + L, y0);
  EXPECT_FALSE(l.x_marks.zero_line || l.y_marks.zero_line);
  // The x label is centred over the longer part, 0 to 5.
  EXPECT_DOUBLE_EQ(l.x_label.x, X(l, 2.5));
}

TEST_F(Frame, GridStyleFourDrawsTheAxesThroughTheOrigin) {
  GraphSettings s;
  s.frame.grid_style = 4;
  draw(s, view_of(-2, 5, -1, 1));
  const Layout &l = mg->layout;
  auto lines = calls_named("fline");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].a, (std::vector<double>{X(l, 0), LEFT_EDGE, X(l, 0), RIGHT_EDGE}));
  EXPECT_EQ(lines[1].a, (std::vector<double>{LEFT_EDGE, Y(l, 0), RIGHT_EDGE, Y(l, 0)}));
  EXPECT_TRUE(calls_named("linemod").size() == 1u);  // no dotted lines
}

TEST(FrameLayout, GridStyleFourFollowsAReversedAxis) {
  // x runs from 5 at the left to -2 at the right: the y axis stands where
  // x is 0, nearer the right edge, with its labels on its right.
  GraphSettings s;
  s.frame.grid_style = 4;
  Layout l = layout_of(s, view_of(5, -2, -1, 1));
  double x0 = X(l, 0), y0 = Y(l, 0);
  EXPECT_GT(x0, 2048);
  EXPECT_EQ(l.x_axis.use_far_position, 1);
  EXPECT_DOUBLE_EQ(l.frame.xa, x0);
  EXPECT_DOUBLE_EQ(l.frame.ya, y0);
  expect_segment(mark_at(l.y_marks.ticks, 0.5).mark[0], x0, Y(l, 0.5), x0 - L, Y(l, 0.5));
  const TickMark &m = label_of(l.y_marks, "0.5");
  EXPECT_DOUBLE_EQ(m.label.x, x0 + c);
  EXPECT_EQ(m.label.h, 'l');
  // The labels at the crossing stay out, as on a forward axis.
  for (const std::string &text : texts(l.x_marks)) EXPECT_NE(text, "0");
}

TEST(FrameLayout, GridStyleThreeHasDottedGridLines) {
  GraphSettings s;
  s.frame.grid_style = 3;
  Layout l = layout_of(s, view_of(-1, 1, 0, 10));
  expect_segment(mark_at(l.x_marks.ticks, 0.5).grid_line, X(l, 0.5), LEFT_EDGE, X(l, 0.5),
                 RIGHT_EDGE);
  expect_segment(mark_at(l.y_marks.ticks, 4).grid_line, LEFT_EDGE, Y(l, 4), RIGHT_EDGE, Y(l, 4));
  // Every tick has one: 5 x ticks, 6 y ticks; and the zero line.
  int grid = 0;
  for (const AxisMarks *m : {&l.x_marks, &l.y_marks})
    for (const TickMark &t : m->ticks) grid += t.grid;
  EXPECT_EQ(grid, 5 + 6);
  EXPECT_TRUE(l.x_marks.zero_line);
}

TEST_F(Frame, GridLinesAreDotted) {
  GraphSettings s;
  s.frame.grid_style = 3;
  draw(s, view_of(-1, 1, 0, 10));
  int dotted = 0;
  for (const Call &call : calls_named("linemod")) dotted += call.s == "dotted";
  EXPECT_EQ(dotted, 5 + 6 + 1);
}

TEST(FrameLayout, LogAxisDecadesAndIntermediateMarks) {
  GraphSettings s;
  s.x.log = true;
  s.frame.grid_style = 3;
  Layout l = layout_of(s, view_of(0, 3, 0, 10));
  EXPECT_EQ(texts(l.x_marks), (std::vector<std::string>{"1", "10", "100", "1000"}));
  // Decade subticks at full length; marks at 2..9 at 0.4 of it, each with
  // a grid line.
  expect_segment(mark_at(l.x_marks.subticks, 1).mark[1], X(l, 1), LEFT_EDGE, X(l, 1),
                 LEFT_EDGE + L);
  const TickMark &m = mark_at(l.x_marks.subsubticks, 1 + log10(3.0));
  double x = X(l, 1 + log10(3.0));
  EXPECT_TRUE(m.shown);
  expect_segment(m.mark[0], x, RIGHT_EDGE, x, RIGHT_EDGE - 0.4 * L);
  expect_segment(m.mark[1], x, LEFT_EDGE, x, LEFT_EDGE + 0.4 * L);
  expect_segment(m.grid_line, x, LEFT_EDGE, x, RIGHT_EDGE);

  // Six decades: labels are powers of ten, with no intermediate marks.
  // (The stand-in counts the escapes as characters: narrower ones keep
  // the labels apart, as the real widths do.)
  s.frame.grid_style = 2;
  fake.char_width = 0.25;
  l = layout_of(s, view_of(0, 6, 0, 10));
  fake.char_width = 0.5;
  auto t = texts(l.x_marks);
  EXPECT_EQ(t.front(), "10\\sp0\\ep");
  EXPECT_EQ(t[6], "10\\sp6\\ep");
  EXPECT_TRUE(l.x_marks.subsubticks.empty());
}

TEST(FrameLayout, LogAxisWithUserSpacingLabelsItsMarks) {
  GraphSettings s;
  s.y.log = true;
  s.y.limits.spacing = 2;
  s.y.limits.spec_spacing = true;
  Layout l = layout_of(s, view_of(0, 10, 0, 1));  // 1 to 10
  EXPECT_FALSE(l.y_marks.ticks_drawn);
  EXPECT_EQ(texts(l.y_marks), (std::vector<std::string>{"2", "4", "6", "8", "10"}));
  EXPECT_EQ(l.y_marks.labelled, 5);
}

TEST_F(Frame, OutwardTicksMoveTheLabelsOut) {
  GraphSettings s;
  s.frame.tick_size = -0.02;
  s.x.label = "time";
  s.y.label = "height";
  draw(s);
  const Layout &l = mg->layout;
  EXPECT_DOUBLE_EQ(label_of(l.x_marks, "4").label.y, LEFT_EDGE - PLOT_SIDE * 1.75 * 0.02);
  expect_segment(mark_at(l.x_marks.ticks, 4).mark[1], X(l, 4), LEFT_EDGE, X(l, 4), LEFT_EDGE - L);
  double x, y;
  text_anchor(l.x_label, F, 0, &x, &y);
  EXPECT_DOUBLE_EQ(x, 2048);
  EXPECT_DOUBLE_EQ(y, LEFT_EDGE - (PLOT_SIDE * 2.125 * 0.02 + 1.2 * F));
  // The rotated y label stands left of the widest tick label ("10"), as
  // measured where it is drawn.
  Call label;
  std::tie(x, y) = label_position("height", &label);
  double widest = 2 * F * 0.5;
  EXPECT_DOUBLE_EQ(x, LEFT_EDGE - (PLOT_SIDE * 1.75 * 0.02 + 1.15 * widest + 0.5 * F));
  EXPECT_EQ(label.a, (std::vector<double>{'c', 'x'}));
  EXPECT_NE(call_log().find("textangle 90\nalabel 99 120 \"height\"\n"
                            "textangle 0\n"),
            std::string::npos);
}

TEST(FrameLayout, AxesSwitchedToTheFarSides) {
  GraphSettings s;
  s.x.far_end = s.y.far_end = true;  // x axis at the top, y axis right
  s.frame.title = "never shown";
  s.x.label = "x";
  s.y.label = "y";
  s.frame.no_rotate_y_label = true;
  Layout l = layout_of(s);
  const TickMark &t = label_of(l.x_marks, "4");
  EXPECT_DOUBLE_EQ(t.label.y, RIGHT_EDGE + c);
  EXPECT_EQ(t.label.v, 'b');
  EXPECT_DOUBLE_EQ(label_of(l.y_marks, "6").label.x, RIGHT_EDGE + c);
  EXPECT_EQ(l.y_label.h, 'l');
  EXPECT_EQ(l.y_label.v, 'c');
  EXPECT_FALSE(l.y_label.turned);
  expect_segment(t.mark[1], X(l, 4), RIGHT_EDGE, X(l, 4), RIGHT_EDGE - L);
  EXPECT_EQ(l.title.text, nullptr);
}

TEST_F(Frame, TitleAndCanvas) {
  GraphSettings s;
  s.frame.title = "A title";
  s.frame.title_font_name = "HersheySerif";
  draw(s, view_of(0, 10, 0, 10), true);
  // The canvas is blanked first, 1.3 times the plot area, in white.
  EXPECT_NE(call_log().find("savestate\ncolorname \"white\"\nfilltype 1\n"
                            "fbox 450.56 450.56 3645.44 3645.44\n"
                            "restorestate\n"),
            std::string::npos);
  auto boxes = calls_named("fbox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_DOUBLE_EQ(boxes[0].a[0], 4096 * (0.2 + 0.6 * -0.15));
  EXPECT_DOUBLE_EQ(boxes[0].a[3], 4096 * (0.2 + 0.6 * 1.15));
  double x, y;
  text_anchor(mg->layout.title, PLOT_SIDE * 0.07, 0, &x, &y);
  EXPECT_DOUBLE_EQ(x, 2048);
  EXPECT_DOUBLE_EQ(y, 4096 * (0.2 + 0.6 * 1.01) + 0.65 * PLOT_SIDE * 0.07);
  EXPECT_EQ(label_position("A title"), std::make_pair(x, y));
  EXPECT_EQ(calls_named("fontname")[0].s, "HersheySerif");
}

TEST_F(Frame, CanvasTakesASettableBackground) {
  fake.settable_background = true;
  GraphSettings s;
  s.frame.grid_style = 0;
  s.frame.title = "no title with grid style 0";
  s.x.label = "x";
  s.y.label = "y";
  s.frame.blankout = 1.0;
  mg = make_graph(s, view_of(0, 10, 0, 10), "navy");
  draw_frame_of_graph(mg, true);
  // Grid style 0: the canvas (exactly the plot area) and nothing else.
  EXPECT_EQ(call_log(),
            "savestate\npencolorname \"black\"\n"
            "flinewidth -4.096\nlinemod \"solid\"\nfilltype 0\n"
            "savestate\ncolorname \"navy\"\nfilltype 1\n"
            "fbox 819.2 819.2 3276.8 3276.8\nrestorestate\n"
            "flushpl\nrestorestate\n");
}

TEST(FrameLayout, EmptyAxisLabels) {
  GraphSettings s;
  s.x.label = "";
  s.y.label = "";
  Layout l = layout_of(s);
  EXPECT_STREQ(l.x_label.text, "");  // the x label only
  EXPECT_EQ(l.y_label.text, nullptr);
}

TEST_F(Frame, OmittedTicks) {
  GraphSettings s;
  s.x.omit_ticks = s.y.omit_ticks = true;
  draw(s, view_of(0, 10, -1, 1));
  EXPECT_FALSE(mg->layout.x_marks.ticks_drawn || mg->layout.y_marks.ticks_drawn);
  EXPECT_TRUE(calls_named("alabel").empty());
  EXPECT_EQ(call_log().find("dotted"), std::string::npos);
  EXPECT_EQ(segments().size(), 0u);  // only the box
}

TEST_F(Frame, TooFewLabelledTicksWarnOncePerRun) {
  GraphSettings s;
  s.x.limits.spacing = 1;
  s.x.limits.spec_spacing = true;
  testing::internal::CaptureStderr();
  draw(s, view_of(0, 1, 0, 10));
  draw_frame_of_graph(mg, false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "graph: the tick spacing is adjusted, as there were too few "
            "labelled axis ticks\n");
}

// Labels that would leave the page move inward just enough; the page is
// where the reposition puts it, in the graph's own units.
TEST_F(Frame, LabelsThatWouldLeaveThePageMoveOntoIt) {
  GraphSettings s;
  s.frame.no_rotate_y_label = true;
  s.y.label = "a label much wider than the margin";
  const double width = strlen(s.y.label) * F * 0.5;
  draw(s);
  // Right-justified, so its anchor is its right end; it keeps the tick
  // labels' gap to the frame from the page's edge.
  EXPECT_DOUBLE_EQ(label_position(s.y.label).first, width + c);

  // A graph shrunk to the right half of the page has room to its left:
  // the page's edge lies at -4096 in its units, and the label stays put.
  delete_multigrapher(mg);
  fake_reset();
  mg = make_graph(s);
  begin_graph(mg, Placement{0.5, 0.0, 0.5});
  draw_frame_of_graph(mg, false);
  const double widest = 2 * F * 0.5;
  EXPECT_DOUBLE_EQ(label_position(s.y.label).first, LEFT_EDGE - (c + 1.15 * widest + 0.5 * F));
  end_graph(mg);
}

// The paper style on a page twice as wide as high: the frame reaches
// beyond the drawing area's square to the page's sides, less margins that
// hold the widest y label on the left and half the last x label on the
// right; sizes follow the points of the page, and no zero line is drawn.
TEST(FrameLayout, PaperStyleFillsAWidePageLessItsLabels) {
  GraphSettings s;
  style_named("paper", &s.style);
  s.x.label = "x";
  Device d;
  d.page_x0 = -2048;
  d.page_x1 = 6144;
  d.unit_pt = 0.05;  // 20 units a point
  d.label_width = [](const char *, double size, const char *text) {
    return 0.5 * size * static_cast<double>(std::string(text).size());
  };
  Layout l = lay_out(s, view_of(0, 10, -1, 1), d, FakeMeasure());
  const FrameGeometry &f = l.frame;
  const double pt = 20, F = 8 * pt, pad = 2 * pt;
  // The widest y label is "−1.0" or "−0.5": six bytes (the minus sign
  // takes three), 0.5 F each.
  const double widest = 3 * F;
  EXPECT_NEAR(f.left, -2048 + pad + f.c + widest, 1e-6);
  EXPECT_NEAR(f.right, 6144 - pad - 0.5 * F, 1e-6);  // half of "10", F wide
  EXPECT_GT(f.bottom, pad + 2 * F);                  // labels and the x label
  EXPECT_LT(f.top, 4096 - 0.25 * F);
  EXPECT_NEAR(f.c, 0.5 * 0.72 * F + pt, 1e-6);  // clear of the corner's labels
  EXPECT_NEAR(l.frame.P * l.x_axis.font_size, F, 1e-6);
  EXPECT_NEAR(l.data_line_width, pt, 1e-9);
  EXPECT_NEAR(l.frame_line_width * PLOT_SIZE, 0.6 * pt, 1e-9);
  EXPECT_FALSE(l.y_marks.zero_line);
  EXPECT_EQ(texts(l.y_marks).front(),
            "\xe2\x88\x92"
            "1.0");
}
