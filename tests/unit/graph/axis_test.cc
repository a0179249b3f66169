// Axis scaling and the set-up of a graph.
#include <cmath>
#include <gtest/gtest.h>

#include "fixture.h"

// The pointer itself is not const, so the name has external linkage; the messages expected below
// begin with the same word.
const char *progname = "graph";

// The last two fields are expected results. The limits may come in decreasing order, and the
// spacing is then negative.
struct ScaleCase {
  double min, max, spacing;
  int kind;
};

// Each spacing is 1, 2 or 5 times a power of ten, so the count of intervals is only near five: 0
// to 40 gets four of 10, 0 to 7 gets seven of 1. The sign follows max - min, so 10 down to 0 gives
// -2.
TEST(Scale1, AboutFiveIntervalsOfOneTwoOrFive) {
  const ScaleCase cases[] = {
      {0, 10, 2, SPACING_TWO},  {0, 40, 10, SPACING_ONE},   {0, 7, 1, SPACING_ONE},
      {0, 1, 0.2, SPACING_TWO}, {0, 20, 5, SPACING_FIVE},   {-0.0002, 0.0002, 0.0001, SPACING_ONE},
      {10, 0, -2, SPACING_TWO}, {3, 3.5, 0.1, SPACING_ONE}, {0, 1e6, 200000, SPACING_TWO},
  };
  for (const ScaleCase &c : cases) {
    double spacing;
    int kind;
    scale1(c.min, c.max, &spacing, &kind);
    EXPECT_DOUBLE_EQ(spacing, c.spacing) << c.min << " " << c.max;
    EXPECT_EQ(kind, c.kind) << c.min << " " << c.max;
  }
}

TEST(Scale1Death, EqualOrUnusableLimits) {
  double spacing;
  int kind;
  // EXPECT_EXIT runs the call in a child process and matches its exit status and stderr, so
  // nothing it writes to spacing or kind reaches this process.
  EXPECT_EXIT(scale1(2, 2, &spacing, &kind), testing::ExitedWithCode(1),
              "^graph: error: the trial inter-tick spacing '-0' is bad\n$");
  EXPECT_EXIT(scale1(0, NAN, &spacing, &kind), testing::ExitedWithCode(1),
              "trial inter-tick spacing");
}

TEST(SpacingType, ClassifiesTheMantissa) {
  const std::pair<double, int> cases[] = {
      {1, SPACING_ONE},
      {1000, SPACING_ONE},
      {0.001, SPACING_ONE},
      {2, SPACING_TWO},
      {0.02, SPACING_TWO},
      {25, SPACING_TWO_AND_A_HALF},
      {0.25, SPACING_TWO_AND_A_HALF},
      {5, SPACING_FIVE},
      {5000, SPACING_FIVE},
      {0.3, SPACING_OTHER},
      {7, SPACING_OTHER},
      {1.5, SPACING_OTHER},
  };
  for (auto [s, kind] : cases) EXPECT_EQ(spacing_type(s), kind) << s;
}

// One call of prepare_axis: the inputs first, then what it has to leave in the Axis and the
// Transform. With log set, min and max are exponents, so 0 to 3 stands for 1 to 1000.
struct AxisCase {
  const char *what;
  double min, max, spacing;
  int round, log;
  // expected
  double data_min, data_max, tick_spacing;
  // Tick i stands at i * tick_spacing. Unrounded limits 0.3 to 9.7 with spacing 2 give indices 1
  // to 4, the ticks 2 to 8. Subticks are indexed the same way by their own spacing, and 1700000000
  // / 0.2 = 8500000000 no longer fits 32 bits.
  long long min_tick, max_tick;
  // When this is 0 the subtick spacing and indices still hold values: 0.3 for the given spacing
  // 0.3, and 1 for the axis of 30 decades with ticks every 5.
  int has_subticks;
  double subtick_spacing;
  long long min_sub, max_sub;
  int log_subsubticks;
};

TEST(PrepareAxis, TickAndSubtickLayout) {
  // The values are matched to the fields by position, so moving a field in AxisCase can shift them
  // without a compiler error.
  const AxisCase cases[] = {
      {"auto 0..10", 0, 10, 0, 0, 0, 0, 10, 2, 0, 5, 1, 1, 0, 10, 0},
      {"0..40: subticks at 1 are too many", 0, 40, 0, 0, 0, 0, 40, 10, 0, 4, 1, 2, 0, 20, 0},
      {"0..7", 0, 7, 0, 0, 0, 0, 7, 1, 0, 7, 1, 0.5, 0, 14, 0},
      {"rounded to ticks", 0.3, 9.7, 0, 1, 0, 0, 10, 2, 0, 5, 1, 1, 0, 10, 0},
      {"unrounded 0.3..9.7", 0.3, 9.7, 0, 0, 0, 0.3, 9.7, 2, 1, 4, 1, 1, 1, 9, 0},
      {"given 0.3 has no subticks", 0, 3, 0.3, 0, 0, 0, 3, 0.3, 0, 10, 0, 0.3, 0, 10, 0},
      {"given 25", 0, 100, 25, 0, 0, 0, 100, 25, 0, 4, 1, 5, 0, 20, 0},
      {"log 1..1000", 0, 3, 0, 0, 1, 0, 3, 1, 0, 3, 1, 1, 0, 3, 1},
      {"log 1..1e6", 0, 6, 0, 0, 1, 0, 6, 1, 0, 6, 1, 1, 0, 6, 0},
      {"log 1..1e30", 0, 30, 0, 0, 1, 0, 30, 5, 0, 6, 0, 1, 0, 30, 0},
      // A large offset with a small range: indices beyond the int range.
      {"unix times", 1700000000, 1700000004, 0, 1, 0, 1700000000, 1700000004, 1, 1700000000,
       1700000004, 1, 0.2, 8500000000, 8500000020, 0},
      {"1e15 to 1e15+10", 1e15, 1e15 + 10, 0, 1, 0, 1e15, 1e15 + 10, 2, 500000000000000,
       500000000000005, 1, 1, 1000000000000000, 1000000000000010, 0},
      // Near the largest double the next tick is infinite: the limit stays,
      // and the ticks end at the last finite one.
      {"up to 1.7e308, rounded", 0, 1.7e308, 0, 1, 0, 0, 1.7e308, 5e307, 0, 3, 1, 1e307, 0, 17, 0},
      {"down to -1.7e308, rounded", -1.7e308, 0, 0, 1, 0, -1.7e308, 0, 5e307, -3, 0, 1, 1e307, -17,
       0, 0},
      // On a logarithmic axis 10^309 is no number: the limit stays too.
      {"log up to 1.7e308, rounded", 300, log10(1.7e308), 0, 1, 1, 300, log10(1.7e308), 2, 150, 154,
       1, 1, 300, 308, 0},
  };
  for (const AxisCase &c : cases) {
    // Fresh, zeroed records for each case keep one case's results from passing as the next one's.
    Axis axis{};
    Transform trans{};
    // Designated initialisers have to follow the declaration order of the fields; those left out,
    // such as user_subsubticks, take their defaults.
    prepare_axis(&axis, &trans,
                 {.min = c.min,
                  .max = c.max,
                  .spacing = c.spacing,
                  .round_to_next_tick = c.round != 0,
                  .log = c.log != 0});
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(trans.data_min, c.data_min);
    EXPECT_DOUBLE_EQ(trans.data_max, c.data_max);
    // The range has to follow the adjusted limits: 0.3 to 9.7 rounded to ticks spans 10, not 9.4.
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
  }
}

TEST(PrepareAxis, UserSubsubticksRoundToTheirMultiples) {
  Axis axis{};
  Transform trans{};
  // 2.5 to 95 with marks every 2: the axis runs from 2 to 96.
  prepare_axis(&axis, &trans,
               {.min = log10(2.5),
                .max = log10(95),
                .subsubtick_spacing = 2,
                .user_subsubticks = true,
                .round_to_next_tick = true,
                .log = true});
  // 2.5 goes down to 1 * 2 and 95 up to 48 * 2. The multiples are taken in data units; rounding to
  // decades would have given 1 and 100.
  EXPECT_DOUBLE_EQ(trans.data_min, log10(2.0));
  EXPECT_DOUBLE_EQ(trans.data_max, log10(96.0));
  // The decade inside the axis, 10, would have index 1 at a spacing of one decade, yet both ends
  // are 0 here: with user spacing these indices do not describe the marks.
  EXPECT_EQ(axis.min_tick_index, 0);
  EXPECT_EQ(axis.max_tick_index, 0);
  EXPECT_EQ(axis.user_subsubticks, 1);
}

// The limits of -1e308 and 1e308 are finite, but their difference, 2e308, is beyond the largest
// double (about 1.8e308) and becomes infinite.
TEST(PrepareAxisDeath, BadLimits) {
  Axis axis{};
  Transform trans{};
  // Decreasing limits are fatal at this level only; a layout accepts them and turns them round, as
  // ReversedLimits shows.
  EXPECT_EXIT(prepare_axis(&axis, &trans, {.min = 2, .max = 1}), testing::ExitedWithCode(1),
              "^graph: error: min > max for an axis, which is not allowed\n$");
  // Comparisons with a NaN are false, so a test for min > max lets it through and it needs a
  // refusal of its own.
  EXPECT_EXIT(prepare_axis(&axis, &trans, {.min = 0, .max = NAN}), testing::ExitedWithCode(1),
              "^graph: error: the axis limits 0 and nan do not span a drawable "
              "range\n$");
  // Limits too close or too far apart for a range, even with a given
  // spacing, are refused as the automatic spacing refuses them.
  EXPECT_EXIT(prepare_axis(&axis, &trans, {.min = -1e308, .max = 1e308}),
              testing::ExitedWithCode(1),
              "^graph: error: the trial inter-tick spacing 'inf' is bad\n$");
  EXPECT_EXIT(prepare_axis(&axis, &trans, {.min = 1e17, .max = 1e17, .spacing = 5}),
              testing::ExitedWithCode(1),
              "^graph: error: the trial inter-tick spacing '-0' is bad\n$");
}

TEST(PrepareAxis, UnusableGivenSpacingFallsBackToAutomatic) {
  Axis axis{};
  Transform trans{};
  testing::internal::CaptureStderr();
  // A spacing of 0.001 over 1e6 would mean 10^9 ticks. That costs a warning, not the program, and
  // the spacing becomes the 200000 that scale1 picks for this range.
  prepare_axis(&axis, &trans, {.min = 0, .max = 1e6, .spacing = 1e-3});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "graph: the unusable tick spacing `0.001' is disregarded\n");
  EXPECT_DOUBLE_EQ(axis.tick_spacing, 200000);
  // Ticks far from zero, beyond the int range, are still indexed.
  prepare_axis(&axis, &trans, {.min = 1e15, .max = 1e15 + 1});
  // The range of 1 gets spacing 0.2, and 1e15 / 0.2 = 5e15 is still below 2^53, so a double holds
  // the index exactly. The records are reused, so the second call has to overwrite the first one's
  // results.
  EXPECT_EQ(axis.min_tick_index, 5000000000000000);
  EXPECT_EQ(axis.max_tick_index, 5000000000000005);
}

TEST(LayOut, ReversedLimits) {
  Layout l = layout_of(GraphSettings(), view_of(10, 0, 0, 10));
  EXPECT_EQ(l.x_trans.data_min, 0);
  EXPECT_EQ(l.x_trans.data_max, 10);
  EXPECT_EQ(l.x_trans.reversed, 1);
  EXPECT_EQ(l.y_trans.reversed, 0);
  // A point at 10 maps to the left edge; axis lines stay where they were.
  EXPECT_DOUBLE_EQ(map_data(&l.x_trans, 10), LEFT_EDGE);
  EXPECT_DOUBLE_EQ(map_data(&l.x_trans, 0), RIGHT_EDGE);
  // map_edge ignores the reversal: the 0 that map_data puts at the right edge stays at the left.
  // The 2048 below is the middle of the plot area, (819.2 + 3276.8) / 2, the same from either end.
  EXPECT_DOUBLE_EQ(map_edge(&l.x_trans, 0), LEFT_EDGE);
  EXPECT_DOUBLE_EQ(map_area(&l.x_trans, 0.5), 2048);
}

TEST(LayOut, IdenticalLimitsAreSeparated) {
  testing::internal::CaptureStderr();
  // prepare_axis would exit on equal limits. The layout moves each of them outward by 1 instead,
  // so 3 becomes 2 to 4 and -1 becomes -2 to 0, with one warning per axis.
  Layout l = layout_of(GraphSettings(), view_of(3, 3, -1, -1));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "graph: identical upper and lower x limits are separated\n"
            "graph: identical upper and lower y limits are separated\n");
  EXPECT_EQ(l.x_trans.data_min, 2);
  EXPECT_EQ(l.x_trans.data_max, 4);
  EXPECT_EQ(l.y_trans.data_min, -2);
  EXPECT_EQ(l.y_trans.data_max, 0);
}

TEST(LayOutDeath, ZeroSpacing) {
  GraphSettings s;
  // Declares the spacing as given while leaving its value at the default, which is the zero that
  // the message reports.
  s.y.limits.spec_spacing = true;
  EXPECT_EXIT(layout_of(s), testing::ExitedWithCode(1),
              "^graph: error: the spacing between ticks on an axis is zero\n$");
  // Also on a log axis, where it would ask for infinitely many marks.
  s.y.log = true;
  EXPECT_EXIT(layout_of(s, view_of(0, 10, 0, 2)), testing::ExitedWithCode(1),
              "spacing between ticks on an axis is zero");
}

TEST(LayOut, GivenSpacingIsMadePositive) {
  GraphSettings s;
  s.x.limits.spacing = -2.5;
  s.x.limits.spec_spacing = true;
  Layout l = layout_of(s);
  // 2.5 and 0.5 are exact in binary, so plain equality holds.
  EXPECT_EQ(l.x_axis.tick_spacing, 2.5);
  EXPECT_EQ(l.x_axis.subtick_spacing, 0.5);
}

TEST(LayOut, LogAxisSpacingBecomesSubsubtickSpacing) {
  GraphSettings s;
  s.x.log = true;
  // On a log axis the spacing is in data units although the view is in exponents: 20 asks for
  // marks at multiples of 20 up to 100, while the ticks stay one decade apart.
  s.x.limits.spacing = 20;
  s.x.limits.spec_spacing = true;
  Layout l = layout_of(s, view_of(0, 2, 0, 10));  // 1 to 100
  EXPECT_EQ(l.x_axis.user_subsubticks, 1);
  EXPECT_EQ(l.x_axis.subsubtick_spacing, 20);
  EXPECT_EQ(l.x_axis.tick_spacing, 1);  // decades
  EXPECT_EQ(l.x_axis.scale_kind, AXIS_LOG10);
  EXPECT_EQ(l.y_axis.user_subsubticks, 0);
}

TEST(LayOut, TransposeExchangesAxes) {
  GraphSettings s;
  s.transpose_axes = true;
  s.x.log = true;
  s.x.label = "first";
  s.y.label = "second";
  s.y.far_end = true;  // the axis of the y data, drawn horizontally
  // y reversed, now on the horizontal axis
  Layout l = layout_of(s, view_of(0, 3, 10, -5));
  // Settings and view both belong to the data, so what was given for x, the log scale and "first",
  // ends up on the vertical axis.
  EXPECT_EQ(l.y_axis.scale_kind, AXIS_LOG10);
  EXPECT_EQ(l.x_axis.scale_kind, AXIS_LINEAR);
  EXPECT_EQ(l.x_trans.data_min, -5);
  EXPECT_EQ(l.x_trans.data_max, 10);
  EXPECT_EQ(l.x_trans.reversed, 1);
  EXPECT_EQ(l.y_trans.reversed, 0);
  EXPECT_STREQ(l.x_axis.label, "second");
  EXPECT_STREQ(l.y_axis.label, "first");
  // The flag is kept with the axis along which the other one is placed. The horizontal axis stands
  // at the top, the far end of the vertical one, so it is y_axis that has it set.
  EXPECT_EQ(l.y_axis.use_far_position, 1);
  EXPECT_EQ(l.x_axis.use_far_position, 0);
  EXPECT_TRUE(l.frame.x_axis_at_top);
}

TEST(LayOut, GridStyleFourCrossing) {
  // The other axis crosses at 0 when the limits span it, else at the limit nearest 0: 1 for 1 to
  // 5, -1 for -5 to -1. It counts as far when the crossing is nearer the upper limit, as 0 is
  // within -5 to 2.
  const struct {
    double min, max, at;
    int far;
  } cases[] = {{-2, 5, 0, 0}, {-5, 2, 0, 1}, {1, 5, 1, 0}, {-5, -1, -1, 1}};
  for (auto &c : cases) {
    GraphSettings s;
    s.frame.grid_style = 4;
    Layout l = layout_of(s, view_of(c.min, c.max, 0, 10));
    EXPECT_EQ(l.x_axis.other_axis_at, c.at) << c.min;
    EXPECT_EQ(l.x_axis.other_axis_at_far, c.at) << c.min;
    EXPECT_EQ(l.x_axis.use_far_position, c.far) << c.min;
  }
}

TEST(LayOut, PerGraphFields) {
  GraphSettings s;
  s.frame.line_width = 0.01;
  s.frame.title = "title";
  s.frame.tick_size = -0.05;
  s.frame.grid_style = 3;
  Layout l = layout_of(s, view_of(0, 10, 0, 10), true);
  // Half the line width in device units: 0.01 * 4096 / 2. The subtick size below is 0.4 of the
  // tick size and keeps its sign, so outward ticks have outward subticks.
  EXPECT_DOUBLE_EQ(l.frame.h, 20.48);
  EXPECT_DOUBLE_EQ(l.subtick_size, -0.02);
  EXPECT_EQ(l.title.text, s.frame.title);
  // Outside grid style 4 the two positions are the opposite sides of the box, here the x limits 0
  // and 10.
  EXPECT_EQ(l.x_axis.other_axis_at, 0);
  EXPECT_EQ(l.x_axis.other_axis_at_far, 10);
  EXPECT_DOUBLE_EQ(plot_size(l), PLOT_SIDE);
  // Without wide lines, and with the library's default width (negative),
  // there is no half width to allow for.
  EXPECT_EQ(layout_of(s).frame.h, 0);
  s.frame.line_width = -0.001;
  EXPECT_EQ(layout_of(s, view_of(0, 10, 0, 10), true).frame.h, 0);
}

TEST(Multigrapher, CreationOpeningAndDeletion) {
  fake_reset();
  PageSettings page;
  page.bitmap_size = "300x300";
  page.meta_portable = "yes";
  Multigrapher *mg = new_multigrapher("meta", page);
  ASSERT_NE(mg, nullptr);
  // The whole log is compared, so order counts: parameters are set before newpl and deleted before
  // openpl. Options left unset are still passed, as null pointers.
  EXPECT_EQ(call_log(),
            "setplparam \"BG_COLOR=(null)\"\n"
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
  // The offsets are fractions of the 4096-unit page and are not scaled by the size: 0.25 gives
  // 1024 and 0.1 gives 409.6.
  begin_graph(mg, Placement{0.25, 0.1, 0.5});
  end_graph(mg);
  EXPECT_EQ(call_log(),
            "savestate\nfconcat 0.5 0 0 0.5 1024 409.6\n"
            "restorestate\n");
  EXPECT_EQ(delete_multigrapher(mg), 0);

  // Saving the screen skips the erase, unless a background is to be set.
  fake.calls.clear();
  page = PageSettings();
  page.save_screen = true;
  mg = new_multigrapher("meta", page);
  EXPECT_TRUE(calls_named("erase").empty());
  delete_multigrapher(mg);
  // save_screen is still set, so the erase expected next is due to the background colour alone.
  page.bg_color = "blue";
  mg = new_multigrapher("meta", page);
  EXPECT_EQ(calls_named("erase").size(), 1u);
  EXPECT_STREQ(mg->bg_color, "blue");
  fake.calls.clear();
  // A failed close has to come back as a negative result, with no deletepl call recorded.
  fake.close_result = -1;
  EXPECT_LT(delete_multigrapher(mg), 0);
  EXPECT_TRUE(calls_named("deletepl").size() == 0);

  EXPECT_EQ(new_multigrapher("nonesuch", PageSettings()), nullptr);
  // A failed open gives a null pointer just as an unknown type name does, so callers have to test
  // the result before drawing.
  fake.open_result = -1;
  EXPECT_EQ(new_multigrapher("meta", PageSettings()), nullptr);
  // The recorder is one global, so the failing results set above would otherwise carry over into
  // later tests.
  fake_reset();
}
