/*
 * Exercises the option handling that the programs share, in three stages: translating an option
 * into a plotter parameter, storing format and answer requests in a front_end, and running the
 * steps that answer and end the program. Option values are always interpreted through a table,
 * since the same number can mean different options. The last stage reads the flags that the second
 * one sets, though its tests set them directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "frontend.h"

namespace {

// Two programs' tables give the same long option different values.
const struct option first_table[] = {
    {"output-format", required_argument, nullptr, 'T'},
    {"display-type", required_argument, nullptr, opt_display_type},
    {"bg-color", required_argument, nullptr, 'b' << 8},
    {"portable-output", no_argument, nullptr, 'O'},
    {"rotation", required_argument, nullptr, opt_rotation},
    {"version", no_argument, nullptr, opt_version},
    {"help", no_argument, nullptr, opt_help},
    {"list-fonts", no_argument, nullptr, opt_list_fonts},
    {"help-fonts", no_argument, nullptr, opt_help_fonts},
    {nullptr, 0, nullptr, 0},
};
// Here 'b' << 8 is --box, while in first_table it is --bg-color. A lookup by value alone would
// turn --box into a background color.
const struct option second_table[] = {
    {"box", no_argument, nullptr, 'b' << 8},
    {"bg-color", required_argument, nullptr, 'q' << 8},
    {nullptr, 0, nullptr, 0},
};
// Just the terminating zero: no option is hidden from the usage text.
const int no_hidden[] = {0};

TEST(FrontEnd, PlotterOptionsAreKnownByTheirLongNames) {
  struct {
    const option *table;
    int opt;
    const char *arg;
    const char *param;  // null: the option sets no parameter
    const char *value;
  } cases[] = {
      {first_table, 'b' << 8, "navy", "BG_COLOR", "navy"},
      {first_table, opt_rotation, "90", "ROTATION", "90"},
      // A stale argument left by an earlier option is not the value.
      {first_table, 'O', "png", "META_PORTABLE", "yes"},
      {second_table, 'q' << 8, "red", "BG_COLOR", "red"},
      {second_table, 'b' << 8, nullptr, nullptr, nullptr},
      {first_table, 'T', "png", nullptr, nullptr},
      {first_table, '?', nullptr, nullptr, nullptr},
  };
  for (const auto &c : cases) {
    // Reset for each case, so that a value left by the previous one cannot pass for this one's.
    const char *value = nullptr;
    const char *param = plotter_param_of(c.table, c.opt, c.arg, &value);
    if (c.param == nullptr) {
      EXPECT_EQ(param, nullptr) << c.opt;
      // When no parameter is set, the value is left unchecked.
      continue;
    }
    ASSERT_NE(param, nullptr) << c.opt;
    EXPECT_STREQ(param, c.param);
    EXPECT_STREQ(value, c.value);
  }
}

TEST(FrontEnd, TakesTheOutputFormatAndTheAnsweringOptions) {
  front_end fe;
  EXPECT_STREQ(fe.output_format, "meta");
  // Both spellings write the same field and the later one wins: "ps" is replaced by "svg" below.
  EXPECT_TRUE(take_front_option(&fe, first_table, opt_display_type, "ps"));
  EXPECT_STREQ(fe.output_format, "ps");
  EXPECT_TRUE(take_front_option(&fe, first_table, 'T', "svg"));
  EXPECT_STREQ(fe.output_format, "svg");
  // Choosing a format is not a request for an answer, so the program would go on to plot.
  EXPECT_FALSE(answer_requested(fe));
  // False tells the caller that the option is not a front-end one; a color is left to
  // plotter_param_of.
  EXPECT_FALSE(take_front_option(&fe, first_table, 'b' << 8, "navy"));
  EXPECT_TRUE(take_front_option(&fe, first_table, opt_help, nullptr));
  EXPECT_TRUE(fe.help && answer_requested(fe));
}

// The exit status and standard output of the ladder.
std::pair<int, std::string> ladder(const front_end &fe, std::initializer_list<front_step> steps) {
  const front_texts texts = {first_table, no_hidden, "\n", "Written by us.", 1};
  // Keeps text buffered by earlier tests out of the capture, where it would spoil the checks on
  // how the output starts.
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = run_front_steps(fe, texts, steps);
  std::fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  // The bar separates the streams: a result that begins with "|" had nothing on standard output.
  return {status, out + "|" + err};
}

TEST(FrontEnd, TheFirstStepThatAppliesEndsTheRun) {
  front_end none;
  // -1 means that no step applied and the program should carry on; 0 and 1 are exit statuses.
  EXPECT_EQ(ladder(none, {step_try, step_version, step_help}).first, -1);

  front_end both;
  // With both flags set, the order of the steps alone decides which answer is printed.
  both.version = both.help = true;
  auto version_first = ladder(both, {step_try, step_version, step_help});
  EXPECT_EQ(version_first.first, 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(version_first.second.rfind("graph (", 0), 0u) << version_first.second;
  auto help_first = ladder(both, {step_help, step_version});
  EXPECT_EQ(help_first.second.rfind("Usage: graph", 0), 0u) << help_first.second;

  // Errors win over every answer; a step not in a program's order is never taken.
  front_end errors = both;
  errors.errors = 2;
  auto tried = ladder(errors, {step_try, step_version});
  // The status is 1 for two errors: it is not the error count.
  EXPECT_EQ(tried.first, 1);
  EXPECT_EQ(tried.second, "|Try `graph --help' for more information\n");
  front_end fonts;
  fonts.list_fonts = true;
  // The flag is set, but step_list_fonts is not in the list, so nothing answers it.
  EXPECT_EQ(ladder(fonts, {step_try, step_version, step_help}).first, -1);

  // The default format has no headed listing: a message and status 1.
  front_end headed;
  headed.help_fonts = true;
  // step_list_fonts comes first but its flag is not set, so it is passed over and step_help_fonts
  // answers.
  auto listed = ladder(headed, {step_list_fonts, step_help_fonts});
  EXPECT_EQ(listed.first, 1);
  EXPECT_NE(listed.second.find("To list available fonts"), std::string::npos) << listed.second;
}

}  // namespace
