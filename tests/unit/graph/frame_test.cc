// Frame, ticks, labels and grid lines, as calls on the recording plotter.
#include <cmath>
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

struct Segment {
  double x0, y0, x1, y1;
};

// Segments drawn as a move followed by a continue, and as lines.
std::vector<Segment> segments()
{
  std::vector<Segment> out;
  const auto &calls = fake.calls;
  for (size_t i = 0; i < calls.size(); i++) {
    if (calls[i].name == "fline")
      out.push_back({calls[i].a[0], calls[i].a[1], calls[i].a[2],
                     calls[i].a[3]});
    if (calls[i].name == "fmove" && i + 1 < calls.size() &&
        calls[i + 1].name == "fcont")
      out.push_back({calls[i].a[0], calls[i].a[1], calls[i + 1].a[0],
                     calls[i + 1].a[1]});
  }
  return out;
}

bool has_segment(double x0, double y0, double x1, double y1)
{
  for (const Segment &s : segments())
    if (fabs(s.x0 - x0) < 1e-6 && fabs(s.y0 - y0) < 1e-6 &&
        fabs(s.x1 - x1) < 1e-6 && fabs(s.y1 - y1) < 1e-6)
      return true;
  return false;
}

std::vector<std::string> label_texts()
{
  std::vector<std::string> out;
  for (const Call &c : calls_named("alabel"))
    out.push_back(c.s);
  return out;
}

// The position of the move before the alabel call with this text.
std::pair<double, double> label_position(const std::string &text,
                                         Call *label = nullptr)
{
  const auto &calls = fake.calls;
  double x = NAN, y = NAN;
  for (const Call &c : calls) {
    if (c.name == "fmove") {
      x = c.a[0];
      y = c.a[1];
    }
    if (c.name == "alabel" && c.s == text) {
      if (label)
        *label = c;
      return {x, y};
    }
  }
  ADD_FAILURE() << "no label " << text;
  return {NAN, NAN};
}

class Frame : public testing::Test {
protected:
  void SetUp() override { fake_reset(); }
  void TearDown() override { fake_reset(); }
  Multigrapher *draw(const GraphSettings &s, int canvas = 0)
  {
    mg = make_graph(s);
    draw_frame_of_graph(mg, canvas);
    return mg;
  }
  ~Frame() override
  {
    if (mg)
      delete_multigrapher(mg);
  }
  Multigrapher *mg = nullptr;
};

double X(const Multigrapher *mg, double v) { return map_data(&mg->x_trans, v); }
double Y(const Multigrapher *mg, double v) { return map_data(&mg->y_trans, v); }

} // namespace

TEST_F(Frame, BoxedTicksLabelsAndSubticks)
{
  GraphSettings s;
  s.y_min = -1;
  s.y_max = 1;
  draw(s);
  const double L = PLOT_SIDE * 0.02, c = PLOT_SIDE * 0.75 * 0.02;
  EXPECT_EQ(calls_named("fbox").size(), 1u);
  EXPECT_EQ(label_texts(),
            (std::vector<std::string>{"0", "2", "4", "6", "8", "10", "-1.0",
                                      "-0.5", "0.0", "0.5", "1.0"}));
  // Tick at x = 4: inward from the bottom and from the top.
  EXPECT_TRUE(has_segment(X(mg, 4), LEFT_EDGE, X(mg, 4), LEFT_EDGE + L));
  EXPECT_TRUE(has_segment(X(mg, 4), RIGHT_EDGE, X(mg, 4), RIGHT_EDGE - L));
  // Subtick at x = 3, 0.4 as long; y ticks from the left and the right.
  EXPECT_TRUE(
      has_segment(X(mg, 3), LEFT_EDGE, X(mg, 3), LEFT_EDGE + 0.4 * L));
  EXPECT_TRUE(has_segment(LEFT_EDGE, Y(mg, 0.5), LEFT_EDGE + L, Y(mg, 0.5)));
  EXPECT_TRUE(
      has_segment(RIGHT_EDGE, Y(mg, 0.5), RIGHT_EDGE - L, Y(mg, 0.5)));
  Call label;
  auto [x, y] = label_position("4", &label);
  EXPECT_DOUBLE_EQ(x, X(mg, 4));
  EXPECT_DOUBLE_EQ(y, LEFT_EDGE - c);
  EXPECT_EQ(label.a, (std::vector<double>{'c', 't'}));
  std::tie(x, y) = label_position("-0.5", &label);
  EXPECT_DOUBLE_EQ(x, LEFT_EDGE - c);
  EXPECT_EQ(label.a, (std::vector<double>{'r', 'c'}));
  // A dotted line at y = 0, none at x = 0 (the x limits do not span it).
  EXPECT_NE(call_log().find("linemod \"dotted\"\nfline 819.2 2048 3276.8 2048\n"
                            "linemod \"solid\"\n"),
            std::string::npos);
  EXPECT_EQ(calls_named("linemod").size(), 3u);
  // Everything is undone for the data.
  EXPECT_EQ(calls_named("savestate").size(), calls_named("restorestate").size());
  EXPECT_EQ(fake.calls.front().name, "savestate");
  EXPECT_EQ(fake.calls.back().name, "restorestate");
}

TEST_F(Frame, GridStyleOneIsTwoAxisLines)
{
  fake.wide_lines = true;
  GraphSettings s;
  s.grid_style = 1;
  s.frame_line_width = 0.01;
  draw(s);
  const double h = 20.48;
  ASSERT_GE(fake.calls.size(), 9u);
  EXPECT_NE(call_log().find("fmove 3297.28 819.2\nfcont 819.2 819.2\n"
                            "fcont 819.2 3297.28\n"),
            std::string::npos);
  EXPECT_EQ(calls_named("flinewidth")[0].a[0], 0.01 * 4096);
  // Ticks reach their length beyond the inner edge of the wide line; no
  // ticks on the far sides.
  const double L = PLOT_SIDE * 0.02 + h;
  EXPECT_TRUE(has_segment(X(mg, 4), LEFT_EDGE, X(mg, 4), LEFT_EDGE + L));
  EXPECT_FALSE(has_segment(X(mg, 4), RIGHT_EDGE, X(mg, 4), RIGHT_EDGE - L));
}

TEST_F(Frame, GridStyleFourAxesThroughTheOrigin)
{
  GraphSettings s;
  s.grid_style = 4;
  s.x_min = -2;
  s.x_max = 5;
  s.y_min = -1;
  s.y_max = 1;
  s.x_label = "x";
  draw(s);
  double x0 = X(mg, 0), y0 = Y(mg, 0);
  EXPECT_TRUE(has_segment(x0, LEFT_EDGE, x0, RIGHT_EDGE));
  EXPECT_TRUE(has_segment(LEFT_EDGE, y0, RIGHT_EDGE, y0));
  // No labels at the crossing, but the ticks there are drawn.
  EXPECT_EQ(label_texts(),
            (std::vector<std::string>{"-2", "-1", "1", "2", "3", "4", "5",
                                      "-1.0", "-0.5", "0.5", "1.0", "x"}));
  const double L = PLOT_SIDE * 0.02;
  EXPECT_TRUE(has_segment(x0, y0, x0, y0 + L));
  EXPECT_TRUE(has_segment(x0, y0, x0 + L, y0));
  EXPECT_TRUE(calls_named("linemod").size() == 1u); // no dotted lines
  // The x label is centred over the longer part, 0 to 5.
  EXPECT_DOUBLE_EQ(label_position("x").first, X(mg, 2.5));
}

TEST_F(Frame, GridStyleFourFollowsAReversedAxis)
{
  // x runs from 5 at the left to -2 at the right: the y axis stands where
  // x is 0, nearer the right edge, with its labels on its right.
  GraphSettings s;
  s.grid_style = 4;
  s.x_min = 5;
  s.x_max = -2;
  s.y_min = -1;
  s.y_max = 1;
  draw(s);
  double x0 = X(mg, 0), y0 = Y(mg, 0);
  EXPECT_GT(x0, 2048);
  EXPECT_EQ(mg->x_axis.use_far_position, 1);
  EXPECT_TRUE(has_segment(x0, LEFT_EDGE, x0, RIGHT_EDGE));
  EXPECT_TRUE(has_segment(LEFT_EDGE, y0, RIGHT_EDGE, y0));
  const double L = PLOT_SIDE * 0.02;
  EXPECT_TRUE(has_segment(x0, Y(mg, 0.5), x0 - L, Y(mg, 0.5)));
  Call label;
  auto at = label_position("0.5", &label);
  EXPECT_DOUBLE_EQ(at.first, x0 + PLOT_SIDE * 0.75 * 0.02);
  EXPECT_EQ(label.a[0], 'l');
  // The labels at the crossing stay out, as on a forward axis.
  for (const std::string &text : label_texts())
    EXPECT_NE(text, "0");
}

TEST_F(Frame, GridStyleThreeDrawsDottedGridLines)
{
  GraphSettings s;
  s.grid_style = 3;
  s.x_min = -1;
  s.x_max = 1;
  draw(s);
  EXPECT_TRUE(has_segment(X(mg, 0.5), LEFT_EDGE, X(mg, 0.5), RIGHT_EDGE));
  EXPECT_TRUE(has_segment(LEFT_EDGE, Y(mg, 4), RIGHT_EDGE, Y(mg, 4)));
  // Every grid line is dotted: 5 x ticks, 6 y ticks, the zero line.
  int dotted = 0;
  for (const Call &c : calls_named("linemod"))
    dotted += c.s == "dotted";
  EXPECT_EQ(dotted, 5 + 6 + 1);
}

TEST_F(Frame, LogAxisDecadesAndIntermediateMarks)
{
  GraphSettings s;
  s.log_axis = 1;
  s.x_min = 0;
  s.x_max = 3;
  s.grid_style = 3;
  draw(s);
  auto texts = label_texts();
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
            (std::vector<std::string>{"1", "10", "100", "1000"}));
  const double L = PLOT_SIDE * 0.02;
  // Decade subticks at full length; marks at 2..9 at 0.4 of it, each with
  // a grid line.
  EXPECT_TRUE(has_segment(X(mg, 1), LEFT_EDGE, X(mg, 1), LEFT_EDGE + L));
  double x = X(mg, 1 + log10(3.0));
  EXPECT_TRUE(has_segment(x, LEFT_EDGE, x, LEFT_EDGE + 0.4 * L));
  EXPECT_TRUE(has_segment(x, RIGHT_EDGE, x, RIGHT_EDGE - 0.4 * L));
  EXPECT_TRUE(has_segment(x, LEFT_EDGE, x, RIGHT_EDGE));

  fake.calls.clear();
  s.x_max = 6;
  s.grid_style = 2;
  delete_multigrapher(mg);
  draw(s);
  texts = label_texts();
  EXPECT_EQ(texts.front(), "10\\sp0\\ep");
  EXPECT_EQ(texts[6], "10\\sp6\\ep");
  x = X(mg, 1 + log10(3.0));
  EXPECT_FALSE(has_segment(x, LEFT_EDGE, x, LEFT_EDGE + 0.4 * L));
}

TEST_F(Frame, LogAxisWithUserSpacingLabelsItsMarks)
{
  GraphSettings s;
  s.log_axis = 2;
  s.y_min = 0;
  s.y_max = 1; // 1 to 10
  s.y_spacing = 2;
  s.spec_y_spacing = 1;
  draw(s);
  auto texts = label_texts();
  // After the x labels 0..10 come the marks 2, 4, 6, 8, 10.
  EXPECT_EQ(std::vector<std::string>(texts.end() - 5, texts.end()),
            (std::vector<std::string>{"2", "4", "6", "8", "10"}));
  EXPECT_EQ(mg->y_axis.labelled_tick_count, 5);
  EXPECT_GT(mg->y_axis.max_label_width, 0);
}

TEST_F(Frame, OutwardTicksMoveTheLabelsOut)
{
  GraphSettings s;
  s.tick_size = -0.02;
  s.x_label = "time";
  s.y_label = "height";
  draw(s);
  const double F = PLOT_SIDE * 0.0525;
  EXPECT_DOUBLE_EQ(label_position("4").second,
                   LEFT_EDGE - PLOT_SIDE * 1.75 * 0.02);
  EXPECT_TRUE(has_segment(X(mg, 4), LEFT_EDGE, X(mg, 4),
                          LEFT_EDGE - PLOT_SIDE * 0.02));
  auto [x, y] = label_position("time");
  EXPECT_DOUBLE_EQ(x, 2048);
  EXPECT_DOUBLE_EQ(y, LEFT_EDGE - (PLOT_SIDE * 2.125 * 0.02 + 1.2 * F));
  // The rotated y label stands left of the widest tick label ("10").
  Call label;
  std::tie(x, y) = label_position("height", &label);
  double widest = 2 * F * 0.5;
  EXPECT_DOUBLE_EQ(mg->y_axis.max_label_width, widest);
  EXPECT_DOUBLE_EQ(x, LEFT_EDGE - (PLOT_SIDE * 1.75 * 0.02 + 1.15 * widest +
                                   0.5 * F));
  EXPECT_EQ(label.a, (std::vector<double>{'c', 'x'}));
  EXPECT_NE(call_log().find("textangle 90\nalabel 99 120 \"height\"\n"
                            "textangle 0\n"),
            std::string::npos);
}

TEST_F(Frame, AxesSwitchedToTheFarSides)
{
  GraphSettings s;
  s.switch_axis_end = 3; // y axis right, x axis top
  s.title = "never shown";
  s.x_label = "x";
  s.y_label = "y";
  s.no_rotate_y_label = 1;
  draw(s);
  const double c = PLOT_SIDE * 0.75 * 0.02, L = PLOT_SIDE * 0.02;
  Call label;
  EXPECT_DOUBLE_EQ(label_position("4", &label).second, RIGHT_EDGE + c);
  EXPECT_EQ(label.a, (std::vector<double>{'c', 'b'}));
  EXPECT_DOUBLE_EQ(label_position("6", &label).second, RIGHT_EDGE + c);
  label_position("y", &label);
  EXPECT_EQ(label.a, (std::vector<double>{'l', 'c'}));
  EXPECT_TRUE(calls_named("textangle").empty());
  EXPECT_TRUE(has_segment(X(mg, 4), RIGHT_EDGE, X(mg, 4), RIGHT_EDGE - L));
  for (const std::string &t : label_texts())
    EXPECT_NE(t, "never shown");
}

TEST_F(Frame, TitleAndCanvas)
{
  GraphSettings s;
  s.title = "A title";
  s.title_font_name = "HersheySerif";
  draw(s, 1);
  // The canvas is blanked first, 1.3 times the plot area, in white.
  EXPECT_NE(call_log().find("savestate\ncolorname \"white\"\nfilltype 1\n"
                            "fbox 450.56 450.56 3645.44 3645.44\n"
                            "restorestate\n"),
            std::string::npos);
  auto boxes = calls_named("fbox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_DOUBLE_EQ(boxes[0].a[0], 4096 * (0.2 + 0.6 * -0.15));
  EXPECT_DOUBLE_EQ(boxes[0].a[3], 4096 * (0.2 + 0.6 * 1.15));
  auto [x, y] = label_position("A title");
  EXPECT_DOUBLE_EQ(x, 2048);
  EXPECT_DOUBLE_EQ(y, 4096 * (0.2 + 0.6 * 1.01) + 0.65 * PLOT_SIDE * 0.07);
  EXPECT_EQ(calls_named("fontname")[0].s, "HersheySerif");
}

TEST_F(Frame, CanvasTakesASettableBackground)
{
  Multigrapher *m = new_multigrapher("meta", "navy", nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, 0);
  fake.calls.clear();
  mg = m;
  GraphSettings s;
  s.grid_style = 0;
  s.title = "no title with grid style 0";
  set_graph_parameters(
      mg, s.frame_line_width, s.frame_color, s.title, s.title_font_name,
      s.title_font_size, s.tick_size, s.grid_style, s.x_min, s.x_max,
      s.x_spacing, s.y_min, s.y_max, s.y_spacing, 0, 0, s.plot_width,
      s.plot_height, s.up_shift, s.right_shift, nullptr, 0.05, "x", nullptr,
      0.05, "y", 0, 0, 0, 0, 0, 1, 1.0, 0);
  fake.calls.clear();
  draw_frame_of_graph(mg, 1);
  // Grid style 0: the canvas (exactly the plot area) and nothing else.
  EXPECT_EQ(call_log(), "savestate\npencolorname \"black\"\n"
                        "flinewidth -4.096\nlinemod \"solid\"\nfilltype 0\n"
                        "savestate\ncolorname \"navy\"\nfilltype 1\n"
                        "fbox 819.2 819.2 3276.8 3276.8\nrestorestate\n"
                        "flushpl\nrestorestate\n");
}

TEST_F(Frame, EmptyAxisLabels)
{
  GraphSettings s;
  s.x_label = "";
  s.y_label = "";
  draw(s);
  int empty = 0;
  for (const std::string &t : label_texts())
    empty += t.empty();
  EXPECT_EQ(empty, 1); // the x label only
}

TEST_F(Frame, OmittedTicks)
{
  GraphSettings s;
  s.omit_ticks = 3;
  s.y_min = -1;
  s.y_max = 1;
  draw(s);
  EXPECT_TRUE(label_texts().empty());
  EXPECT_EQ(call_log().find("dotted"), std::string::npos);
  EXPECT_EQ(segments().size(), 0u); // only the box
}

TEST_F(Frame, TooFewLabelledTicksWarnOncePerRun)
{
  GraphSettings s;
  s.x_min = 0;
  s.x_max = 1;
  s.x_spacing = 1;
  s.spec_x_spacing = 1;
  testing::internal::CaptureStderr();
  draw(s);
  draw_frame_of_graph(mg, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "graph: the tick spacing is adjusted, as there were too few "
            "labelled axis ticks\n");
}

// Labels that would leave the page move inward just enough; the page is
// where the reposition puts it, in the graph's own units.
TEST_F(Frame, LabelsThatWouldLeaveThePageMoveOntoIt)
{
  GraphSettings s;
  s.no_rotate_y_label = 1;
  s.y_label = "a label much wider than the margin";
  const double F = PLOT_SIDE * 0.0525;
  const double width = strlen(s.y_label) * F * 0.5;
  draw(s);
  // Right-justified, so its anchor is its right end.
  EXPECT_DOUBLE_EQ(label_position(s.y_label).first, width);

  // A graph shrunk to the right half of the page has room to its left:
  // the page's edge lies at -4096 in its units, and the label stays put.
  delete_multigrapher(mg);
  fake_reset();
  mg = make_graph(s);
  begin_graph(mg, 0.5, 0.5, 0.0);
  draw_frame_of_graph(mg, 0);
  const double c = PLOT_SIDE * 0.75 * 0.02, widest = 2 * F * 0.5;
  EXPECT_DOUBLE_EQ(label_position(s.y_label).first,
                   LEFT_EDGE - (c + 1.15 * widest + 0.5 * F));
  end_graph(mg);
}
