// Axis scaling and the set-up of a graph.
#include <cmath>
#include <gtest/gtest.h>

#include "fixture.h"

// The expected messages in this file begin with this name, so changing it breaks them.
const char *progname = "graph";

struct ScaleCase {
  double min, max, spacing;
  int kind;
};

// The expected spacings divide the ranges into 4 to 7 intervals: 0 to 40 by 10 makes four, 0 to 7
// by 1 makes seven. With the limits reversed, 10 to 0, the spacing is negative.
TEST(Scale1, AboutFiveIntervalsOfOneTwoOrFive)
{
  const ScaleCase cases[] = {
      {0, 10, 2, SPACING_TWO},     {0, 40, 10, SPACING_ONE},
      {0, 7, 1, SPACING_ONE},      {0, 1, 0.2, SPACING_TWO},
      {0, 20, 5, SPACING_FIVE},    {-0.0002, 0.0002, 0.0001, SPACING_ONE},
      {10, 0, -2, SPACING_TWO},    {3, 3.5, 0.1, SPACING_ONE},
      {0, 1e6, 200000, SPACING_TWO},
  };
  for (const ScaleCase &c : cases) {
    double spacing;
    int kind;
    scale1(c.min, c.max, &spacing, &kind);
    EXPECT_DOUBLE_EQ(spacing, c.spacing) << c.min << " " << c.max;
    EXPECT_EQ(kind, c.kind) << c.min << " " << c.max;
  }
}

// scale1 ends the process on such limits, so EXPECT_EXIT runs it in a child process. The first
// pattern is anchored at both ends and fixes the whole message, while the second leaves open how
// the value is printed.
TEST(Scale1Death, EqualOrUnusableLimits)
{
  double spacing;
  int kind;
  EXPECT_EXIT(scale1(2, 2, &spacing, &kind), testing::ExitedWithCode(1),
              "^graph: error: the trial inter-tick spacing '-0' is bad\n$");
  EXPECT_EXIT(scale1(0, NAN, &spacing, &kind), testing::ExitedWithCode(1),
              "trial inter-tick spacing");
}

TEST(SpacingType, ClassifiesTheMantissa)
{
  const std::pair<double, int> cases[] = {
      {1, SPACING_ONE},    {1000, SPACING_ONE},  {0.001, SPACING_ONE},
      {2, SPACING_TWO},    {0.02, SPACING_TWO},  {25, SPACING_TWO_AND_A_HALF},
      {0.25, SPACING_TWO_AND_A_HALF},            {5, SPACING_FIVE},
      {5000, SPACING_FIVE}, {0.3, SPACING_OTHER}, {7, SPACING_OTHER},
      {1.5, SPACING_OTHER},
  };
  for (auto [s, kind] : cases)
    EXPECT_EQ(spacing_type(s), kind) << s;
}

// Bits 0 and 1 change places and higher bits are dropped: 5 is binary 101, its low bit moves up to
// give 2, and the bit worth 4 is lost.
TEST(TransposePortmanteau, ExchangesTheAxisBits)
{
  const int cases[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 0}, {5, 2}};
  for (auto &c : cases) {
    int mask = c[0];
    transpose_portmanteau(&mask);
    EXPECT_EQ(mask, c[1]) << c[0];
  }
}

// The fields up to log are the input to prepare_axis, and those after it are what the axis and
// transform must hold afterwards.
struct AxisCase {
  const char *what;
  double min, max, spacing;
  int round, log;
  // expected
  double data_min, data_max, tick_spacing;
  // A tick lies at its index times the spacing, so indices 1 to 4 with spacing 2 are ticks at 2,
  // 4, 6 and 8. The type is wider than int because large offsets give large indices.
  long long min_tick, max_tick;
  int has_subticks;
  double subtick_spacing;
  long long min_sub, max_sub;
  int log_subsubticks;
};

// Rounding moves the limits out to whole ticks: 0.3 to 9.7 becomes 0 to 10 with tick indices 0 to
// 5. Unrounded, the limits stay and only ticks inside them count, 1 to 4. Subticks follow the same
// rule with their own spacing: 1700000000 / 0.2 is index 8500000000.
TEST(PrepareAxis, TickAndSubtickLayout)
{
  const AxisCase cases[] = {
      {"auto 0..10", 0, 10, 0, 0, 0, 0, 10, 2, 0, 5, 1, 1, 0, 10, 0},
      {"0..40: subticks at 1 are too many", 0, 40, 0, 0, 0, 0, 40, 10, 0, 4,
       1, 2, 0, 20, 0},
      {"0..7", 0, 7, 0, 0, 0, 0, 7, 1, 0, 7, 1, 0.5, 0, 14, 0},
      {"rounded to ticks", 0.3, 9.7, 0, 1, 0, 0, 10, 2, 0, 5, 1, 1, 0, 10, 0},
      {"unrounded 0.3..9.7", 0.3, 9.7, 0, 0, 0, 0.3, 9.7, 2, 1, 4, 1, 1, 1, 9,
       0},
      {"given 0.3 has no subticks", 0, 3, 0.3, 0, 0, 0, 3, 0.3, 0, 10, 0, 0.3,
       0, 10, 0},
      {"given 25", 0, 100, 25, 0, 0, 0, 100, 25, 0, 4, 1, 5, 0, 20, 0},
      {"log 1..1000", 0, 3, 0, 0, 1, 0, 3, 1, 0, 3, 1, 1, 0, 3, 1},
      {"log 1..1e6", 0, 6, 0, 0, 1, 0, 6, 1, 0, 6, 1, 1, 0, 6, 0},
      {"log 1..1e30", 0, 30, 0, 0, 1, 0, 30, 5, 0, 6, 0, 1, 0, 30, 0},
      // A large offset with a small range: indices beyond the int range.
      {"unix times", 1700000000, 1700000004, 0, 1, 0, 1700000000, 1700000004,
       1, 1700000000, 1700000004, 1, 0.2, 8500000000, 8500000020, 0},
      {"1e15 to 1e15+10", 1e15, 1e15 + 10, 0, 1, 0, 1e15, 1e15 + 10, 2,
       500000000000000, 500000000000005, 1, 1, 1000000000000000,
       1000000000000010, 0},
      // Near the largest double the next tick is infinite: the limit stays,
      // and the ticks end at the last finite one.
      {"up to 1.7e308, rounded", 0, 1.7e308, 0, 1, 0, 0, 1.7e308, 5e307, 0,
       3, 1, 1e307, 0, 17, 0},
      {"down to -1.7e308, rounded", -1.7e308, 0, 0, 1, 0, -1.7e308, 0, 5e307,
       -3, 0, 1, 1e307, -17, 0, 0},
      // On a logarithmic axis 10^309 is no number: the limit stays too.
      {"log up to 1.7e308, rounded", 300, log10(1.7e308), 0, 1, 1, 300,
       log10(1.7e308), 2, 150, 154, 1, 1, 300, 308, 0},
  };
  for (const AxisCase &c : cases) {
    // Fresh zeroed structures for each case keep the results of one from passing into the next.
    Axis axis{};
    Transform trans{};
    // Set to a nonzero value on purpose: the last two checks of the loop show that prepare_axis
    // clears both fields.
    axis.max_label_width = 5;
    axis.labelled_tick_count = 5;
    prepare_axis(&axis, &trans, c.min, c.max, c.spacing, "font", 0.05,
                 "label", 0, 0, c.round, c.log, 0, 0, 0);
    // Adds the name of the case to any failure below, since the line number is the same for all of
    // them.
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(trans.data_min, c.data_min);
    EXPECT_DOUBLE_EQ(trans.data_max, c.data_max);
    EXPECT_DOUBLE_EQ(trans.data_range, c.data_max - c.data_min);
    EXPECT_DOUBLE_EQ(axis.tick_spacing, c.tick_spacing);
    EXPECT_EQ(axis.min_tick_index, c.min_tick);
    EXPECT_EQ(axis.max_tick_index, c.max_tick);
    EXPECT_EQ(axis.has_subticks, c.has_subticks);
    EXPECT_DOUBLE_EQ(axis.subtick_spacing, c.subtick_spacing);
    EXPECT_EQ(axis.min_subtick_index, c.min_sub);
    EXPECT_EQ(axis.max_subtick_index, c.max_sub);
    EXPECT_EQ(axis.has_log_subsubticks, c.log_subsubticks);
    EXPECT_EQ(axis.scale_kind, c.log ? AXIS_LOG10 : AXIS_LINEAR);
    EXPECT_EQ(axis.max_label_width, 0);
    EXPECT_EQ(axis.labelled_tick_count, 0);
  }
}

TEST(PrepareAxis, UserSubsubticksRoundToTheirMultiples)
{
  Axis axis{};
  Transform trans{};
  // 2.5 to 95 with marks every 2: the axis runs from 2 to 96.
  prepare_axis(&axis, &trans, log10(2.5), log10(95), 0, nullptr, 0.05,
               nullptr, 2, 1, 1, 1, 0, 0, 0);
  // The limits go in and come out as logarithms, but the rounding is to multiples of 2 in the
  // plain values: 2.5 goes down to 2 and 95 up to 96.
  EXPECT_DOUBLE_EQ(trans.data_min, log10(2.0));
  EXPECT_DOUBLE_EQ(trans.data_max, log10(96.0));
  EXPECT_EQ(axis.min_tick_index, 0);
  EXPECT_EQ(axis.max_tick_index, 0);
  EXPECT_EQ(axis.user_subsubticks, 1);
}

TEST(PrepareAxisDeath, BadLimits)
{
  Axis axis{};
  Transform trans{};
  // prepare_axis wants its limits in ascending order. Reversed limits from the user are put in
  // order before they get here, as the ReversedLimits test shows.
  EXPECT_EXIT(prepare_axis(&axis, &trans, 2, 1, 0, nullptr, 0, nullptr, 0, 0,
                           0, 0, 0, 0, 0),
              testing::ExitedWithCode(1),
              "^graph: error: min > max for an axis, which is not allowed\n$");
  // Any comparison with NaN is false, so a test for min > max does not catch it, and it is refused
  // with a message of its own.
  EXPECT_EXIT(prepare_axis(&axis, &trans, 0, NAN, 0, nullptr, 0, nullptr, 0,
                           0, 0, 0, 0, 0, 0),
              testing::ExitedWithCode(1),
              "^graph: error: the axis limits 0 and nan do not span a drawable "
              "range\n$");
  // Limits too close or too far apart for a range, even with a given
  // spacing, are refused as the automatic spacing refuses them.
  EXPECT_EXIT(prepare_axis(&axis, &trans, -1e308, 1e308, 0, nullptr, 0,
                           nullptr, 0, 0, 0, 0, 0, 0, 0),
              testing::ExitedWithCode(1),
              "^graph: error: the trial inter-tick spacing 'inf' is bad\n$");
  EXPECT_EXIT(prepare_axis(&axis, &trans, 1e17, 1e17, 5, nullptr, 0, nullptr,
                           0, 0, 0, 0, 0, 0, 0),
              testing::ExitedWithCode(1),
              "^graph: error: the trial inter-tick spacing '-0' is bad\n$");
}

// A spacing of 0.001 over 0 to 1e6 would mean a thousand million ticks. It is dropped with a
// warning and the automatic spacing of 200000 is used, so the program goes on.
TEST(PrepareAxis, UnusableGivenSpacingFallsBackToAutomatic)
{
  Axis axis{};
  Transform trans{};
  testing::internal::CaptureStderr();
  prepare_axis(&axis, &trans, 0, 1e6, 1e-3, nullptr, 0, nullptr, 0, 0, 0, 0,
               0, 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "graph: the unusable tick spacing `0.001' is disregarded\n");
  EXPECT_DOUBLE_EQ(axis.tick_spacing, 200000);
  // Ticks far from zero, beyond the int range, are still indexed.
  prepare_axis(&axis, &trans, 1e15, 1e15 + 1, 0, nullptr, 0, nullptr, 0, 0,
               0, 0, 0, 0, 0);
  // The automatic spacing here is 0.2, and 1e15 / 0.2 is 5e15. The range of 1 adds five more
  // ticks.
  EXPECT_EQ(axis.min_tick_index, 5000000000000000);
  EXPECT_EQ(axis.max_tick_index, 5000000000000005);
}

// The limits are stored in ascending order and the reversal is kept as a flag. map_data obeys the
// flag, while map_edge does not, so the frame keeps its place as the data is mirrored.
TEST(SetGraphParameters, ReversedLimits)
{
  GraphSettings s;
  s.x_min = 10;
  s.x_max = 0;
  Multigrapher *mg = make_graph(s);
  EXPECT_EQ(mg->x_trans.data_min, 0);
  EXPECT_EQ(mg->x_trans.data_max, 10);
  EXPECT_EQ(mg->x_trans.reversed, 1);
  EXPECT_EQ(mg->y_trans.reversed, 0);
  // A point at 10 maps to the left edge; axis lines stay where they were.
  EXPECT_DOUBLE_EQ(map_data(&mg->x_trans, 10), LEFT_EDGE);
  EXPECT_DOUBLE_EQ(map_data(&mg->x_trans, 0), RIGHT_EDGE);
  EXPECT_DOUBLE_EQ(map_edge(&mg->x_trans, 0), LEFT_EDGE);
  EXPECT_DOUBLE_EQ(map_area(&mg->x_trans, 0.5), 2048);
  delete_multigrapher(mg);
}

// Each limit moves by 1 away from the shared value: 3 becomes 2 to 4, and -1 becomes -2 to 0. The
// x axis is reported before the y axis.
TEST(SetGraphParameters, IdenticalLimitsAreSeparated)
{
  GraphSettings s;
  s.x_min = s.x_max = 3;
  s.y_min = s.y_max = -1;
  testing::internal::CaptureStderr();
  Multigrapher *mg = make_graph(s);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "graph: identical upper and lower x limits are separated\n"
            "graph: identical upper and lower y limits are separated\n");
  EXPECT_EQ(mg->x_trans.data_min, 2);
  EXPECT_EQ(mg->x_trans.data_max, 4);
  EXPECT_EQ(mg->y_trans.data_min, -2);
  EXPECT_EQ(mg->y_trans.data_max, 0);
  delete_multigrapher(mg);
}

TEST(SetGraphParametersDeath, ZeroSpacing)
{
  GraphSettings s;
  // Marks the y spacing as given while its value is left at the default, which the message shows
  // to be zero.
  s.spec_y_spacing = 1;
  EXPECT_EXIT(make_graph(s), testing::ExitedWithCode(1),
              "^graph: error: the spacing between ticks on an axis is zero\n$");
  // Also on a log axis, where it would ask for infinitely many marks.
  s.log_axis = 2;
  // On a log axis the limits are exponents, so 0 to 2 means 1 to 100.
  s.y_min = 0;
  s.y_max = 2;
  EXPECT_EXIT(make_graph(s), testing::ExitedWithCode(1),
              "spacing between ticks on an axis is zero");
}

// Only the size of a given spacing matters, so -2.5 acts as 2.5. The subticks then divide each
// interval into five, 0.5 apart.
TEST(SetGraphParameters, GivenSpacingIsMadePositive)
{
  GraphSettings s;
  s.x_spacing = -2.5;
  s.spec_x_spacing = 1;
  Multigrapher *mg = make_graph(s);
  EXPECT_EQ(mg->x_axis.tick_spacing, 2.5);
  EXPECT_EQ(mg->x_axis.subtick_spacing, 0.5);
  delete_multigrapher(mg);
}

TEST(SetGraphParameters, LogAxisSpacingBecomesSubsubtickSpacing)
{
  GraphSettings s;
  s.log_axis = 1;
  s.x_min = 0;
  s.x_max = 2; // 1 to 100
  // Given in plain data units and not in decades: marks fall at multiples of 20, while the ticks
  // proper stay one decade apart.
  s.x_spacing = 20;
  s.spec_x_spacing = 1;
  Multigrapher *mg = make_graph(s);
  EXPECT_EQ(mg->x_axis.user_subsubticks, 1);
  EXPECT_EQ(mg->x_axis.subsubtick_spacing, 20);
  EXPECT_EQ(mg->x_axis.tick_spacing, 1); // decades
  EXPECT_EQ(mg->x_axis.scale_kind, AXIS_LOG10);
  EXPECT_EQ(mg->y_axis.user_subsubticks, 0);
  delete_multigrapher(mg);
}

TEST(SetGraphParameters, TransposeExchangesAxesButNotFonts)
{
  GraphSettings s;
  s.transpose_axes = 1;
  // The bit names the x axis as the user gave it. After the exchange the logarithmic axis is the
  // vertical one, and switch_axis_end moves over in the same way.
  s.log_axis = 1;
  s.x_min = 0;
  s.x_max = 3;
  s.y_min = 10;
  s.y_max = -5; // reversed, now on the horizontal axis
  s.x_label = "first";
  s.y_label = "second";
  s.x_font_name = "xfont";
  s.y_font_name = "yfont";
  s.switch_axis_end = 1;
  Multigrapher *mg = make_graph(s);
  EXPECT_EQ(mg->y_axis.scale_kind, AXIS_LOG10);
  EXPECT_EQ(mg->x_axis.scale_kind, AXIS_LINEAR);
  EXPECT_EQ(mg->x_trans.data_min, -5);
  EXPECT_EQ(mg->x_trans.data_max, 10);
  EXPECT_EQ(mg->x_trans.reversed, 1);
  EXPECT_EQ(mg->y_trans.reversed, 0);
  EXPECT_STREQ(mg->x_axis.label, "second");
  EXPECT_STREQ(mg->y_axis.label, "first");
  // Labels and limits travel with the data, but a font belongs to its position: the horizontal
  // axis keeps the x font although it now shows the y label.
  EXPECT_STREQ(mg->x_axis.font_name, "xfont");
  EXPECT_EQ(mg->y_axis.use_far_position, 1);
  EXPECT_EQ(mg->x_axis.use_far_position, 0);
  delete_multigrapher(mg);
}

// The axes cross at zero if the range contains it, otherwise at the limit nearest to zero: 1 for 1
// to 5, and -1 for -5 to -1. The far position is used when the crossing lies nearer the upper
// limit, as in -5 to 2, where 0 is 5 from one end and 2 from the other.
TEST(SetGraphParameters, GridStyleFourCrossing)
{
  const struct {
    double min, max, at;
    int far;
  } cases[] = {{-2, 5, 0, 0}, {-5, 2, 0, 1}, {1, 5, 1, 0}, {-5, -1, -1, 1}};
  for (auto &c : cases) {
    GraphSettings s;
    s.grid_style = 4;
    s.x_min = c.min;
    s.x_max = c.max;
    Multigrapher *mg = make_graph(s);
    EXPECT_EQ(mg->x_axis.other_axis_at, c.at) << c.min;
    EXPECT_EQ(mg->x_axis.other_axis_at_far, c.at) << c.min;
    EXPECT_EQ(mg->x_axis.use_far_position, c.far) << c.min;
    delete_multigrapher(mg);
  }
}

TEST(SetGraphParameters, PerGraphFields)
{
  fake_reset();
  // Makes the plotter claim that it can draw wide lines before the graph is set up, for the
  // half-width check below.
  fake.wide_lines = true;
  GraphSettings s;
  s.frame_line_width = 0.01;
  s.title = "title";
  s.tick_size = -0.05;
  s.grid_style = 3;
  Multigrapher *mg = make_graph(s);
  // Half of 0.01 of the 4096-unit page: 0.01 * 4096 / 2 = 20.48. Subticks are 0.4 of the tick size
  // and keep its sign, so -0.05 gives -0.02.
  EXPECT_DOUBLE_EQ(mg->half_line_width, 20.48);
  EXPECT_DOUBLE_EQ(mg->subtick_size, -0.02);
  EXPECT_STREQ(mg->title, "title");
  // Compares the pointers, not the text: the multigrapher must not depend on the caller's string
  // staying alive.
  EXPECT_NE(mg->title, s.title); // a copy
  EXPECT_EQ(mg->x_axis.other_axis_at, 0);
  EXPECT_EQ(mg->x_axis.other_axis_at_far, 10);
  EXPECT_EQ(mg->new_polyline, 1);
  EXPECT_DOUBLE_EQ(plot_size(mg), PLOT_SIDE);
  delete_multigrapher(mg);
  // The library's default width (negative) has no half width to allow for.
  s.frame_line_width = -0.001;
  mg = make_graph(s);
  EXPECT_EQ(mg->half_line_width, 0);
  delete_multigrapher(mg);
  fake_reset();
}

TEST(Multigrapher, CreationOpeningAndDeletion)
{
  fake_reset();
  Multigrapher *mg = new_multigrapher("meta", nullptr, "300x300", nullptr,
                                      nullptr, "yes", nullptr, nullptr, 0);
  ASSERT_NE(mg, nullptr);
  // The log fixes the order of creation. Every parameter is set, even when null, before the
  // plotter is made, and the parameters are deleted before the page is opened.
  EXPECT_EQ(call_log(), "setplparam \"BG_COLOR=(null)\"\n"
                        "setplparam \"BITMAPSIZE=300x300\"\n"
                        "setplparam \"EMULATE_COLOR=(null)\"\n"
                        "setplparam \"MAX_LINE_LENGTH=(null)\"\n"
                        "setplparam \"META_PORTABLE=yes\"\n"
                        "setplparam \"PAGESIZE=(null)\"\n"
                        "setplparam \"ROTATION=(null)\"\n"
                        "newpl \"meta\"\n"
                        "deleteplparams\n"
                        "openpl\n"
                        "erase\n"
                        "fspace 0 0 4096 4096\n");
  fake.calls.clear();
  // The scale 0.5 applies to both axes, and the offsets are fractions of the 4096-unit page: 0.25
  // gives 1024 and 0.1 gives 409.6. The saved state confines this matrix to one graph.
  begin_graph(mg, 0.5, 0.25, 0.1);
  end_graph(mg);
  EXPECT_EQ(call_log(), "savestate\nfconcat 0.5 0 0 0.5 1024 409.6\n"
                        "restorestate\n");
  EXPECT_EQ(delete_multigrapher(mg), 0);

  // Saving the screen skips the erase, unless a background is to be set.
  fake.calls.clear();
  mg = new_multigrapher("meta", nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, 1);
  EXPECT_TRUE(calls_named("erase").empty());
  delete_multigrapher(mg);
  mg = new_multigrapher("meta", "blue", nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, 1);
  EXPECT_EQ(calls_named("erase").size(), 1u);
  EXPECT_STREQ(mg->bg_color, "blue");
  fake.calls.clear();
  // A failed close makes the whole deletion fail, and the plotter is then not deleted, so no
  // deletepl call is recorded.
  fake.close_result = -1;
  EXPECT_LT(delete_multigrapher(mg), 0);
  EXPECT_TRUE(calls_named("deletepl").size() == 0);

  EXPECT_EQ(new_multigrapher("nonesuch", nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, 0),
            nullptr);
  // Here the plotter is created but its page cannot be opened, and the caller gets null just as
  // for an unknown format.
  fake.open_result = -1;
  EXPECT_EQ(new_multigrapher("meta", nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, 0),
            nullptr);
  // Open and close results of -1 would otherwise make every later multigrapher fail.
  fake_reset();
}
