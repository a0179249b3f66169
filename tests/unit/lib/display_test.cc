/*
 * Checks the help and version texts that command-line programs print, by capturing standard output
 * and comparing it with the exact wording. The usage tests share one table of options: the first
 * prints it whole, and the later ones start at its last option, which leaves the weight on the
 * note that follows. The format names in such notes are then held against the library's own table,
 * so a listed format that goes missing or changes place fails.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "display.h"
#include "vex.h"

namespace {

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. The first
// flush keeps earlier buffered output out of the capture, and the second pushes the printed text
// into it before it is read.
std::string captured(void (*print)()) {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  print();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// Options with a one-letter form use the letter as their value; long-only ones use a letter
// shifted by 8 bits, so 'V' << 8 is 22016 and cannot clash with a letter. The row of zeros ends
// the table.
const struct option options[] = {
    {"output-format", required_argument, nullptr, 'T'},
    {"display-type", required_argument, nullptr, 'd' << 8},
    {"x-limits", optional_argument, nullptr, 'x'},
    {"a-rather-long-option-name-that-wraps", no_argument, nullptr, 'a'},
    {"version", no_argument, nullptr, 'V' << 8},
    {nullptr, 0, nullptr, 0},
};
const int hidden[] = {'d' << 8, 0};

TEST(Elementp, FindsListedValuesButNeverZero) {
  // Zero ends the list and so cannot be a member of it; looking for it must fail.
  const int list[] = {3, 'V' << 8, 0};
  EXPECT_TRUE(elementp('V' << 8, list));
  EXPECT_FALSE(elementp(4, list));
  EXPECT_FALSE(elementp(0, list));
}

TEST(DisplayUsage, WrapsBeforeColumn64AndLeavesOutHiddenOptions) {
  // A required argument prints as arg and an optional one as [arg(s)]. The display-type option is
  // left out because its value is in hidden, and the wrapped line starts with a tab.
  std::string text = captured([] { display_usage("graph", options, hidden, " [FILE]...\n", 0); });
  EXPECT_EQ(text,
            "Usage: graph [--output-format | -T arg] [--x-limits | -x [arg(s)]]\n"
            "\t [--a-rather-long-option-name-that-wraps | -a] [--version] [FILE]...\n"
            "\n"
            "Report bugs to <bug-vexkit@lists.vexkit.org>.\n");
}

TEST(DisplayUsage, NullAppendageEndsTheListWithANewline) {
  std::string text = captured([] { display_usage("ode", options + 4, nullptr, nullptr, 0); });
  EXPECT_EQ(text, "Usage: ode [--version]\nReport bugs to <bug-vexkit@lists.vexkit.org>.\n");
}

TEST(DisplayUsage, FontListingNote) {
  // The last argument picks the note: 0 for none, 1 for output formats, 2 for the font listing.
  std::string text =
      captured([] { display_usage("plot", options + 4, nullptr, " [FILE]...\n", 2); });
  EXPECT_EQ(text,
            "Usage: plot [--version] [FILE]...\n"
            "\nTo list available fonts, type `plot -T \"format\" --help-fonts',\n"
            "where \"format\" is the output format, and is one of:\n"
            "X, png, pnm, or gif (bitmap formats), or\n"
            "svg, ps, ai, cgm, fig, pcl, hpgl, regis, or tek (vector formats).\n"
            "The default format is \"meta\", which is probably not what you want.\n"
            "\n"
            "Report bugs to <bug-vexkit@lists.vexkit.org>.\n");
}

TEST(DisplayUsage, OutputFormatNote) {
  std::string text =
      captured([] { display_usage("glyphdemo", options + 4, nullptr, " [FILE]...\n", 1); });
  EXPECT_EQ(text,
            "Usage: glyphdemo [--version] [FILE]...\n"
            "\nTo specify an output format, type `glyphdemo -T \"format\"',\n"
            "where \"format\" is one of:\n"
            "X, png, pnm, or gif (bitmap formats), or\n"
            "svg, ps, ai, cgm, fig, pcl, hpgl, regis, or tek (vector formats).\n"
            "The default format is \"meta\", which is probably not what you want.\n"
            "\n"
            "Report bugs to <bug-vexkit@lists.vexkit.org>.\n");
}

// The lists are made from the library's format table: every row that a
// help list names appears in it, in table order, and nothing else does.
TEST(DisplayUsage, FormatListsComeFromTheLibraryTable) {
  const std::string lists = format_lists(true);
  std::size_t at = 0;
  int listed = 0;
  for (const vx_format_info *f = _vx_get_format_info(); f->name != nullptr; ++f) {
    const std::string name = f->name;
    // The search starts after the previous listed name, so a name out of table order is not found.
    const std::size_t found = lists.find(name, at);
    if (f->help_list == 0) {
      EXPECT_EQ(lists.find(" " + name + ","), std::string::npos) << name;
      continue;
    }
    ASSERT_NE(found, std::string::npos) << name;
    at = found + name.size();
    ++listed;
  }
  // Four bitmap and nine vector names; without the count, a table that lists nothing would pass
  // the loop.
  EXPECT_EQ(listed, 13);
  // With false, the last name of each list follows a plain comma, without the "or" seen in the
  // usage notes.
  EXPECT_EQ(format_lists(false),
            "X, png, pnm, gif (bitmap formats), or\n"
            "svg, ps, ai, cgm, fig, pcl, hpgl, regis, tek (vector formats).\n");
}

TEST(DisplayVersion, FirstLineNamesProgramPackageAndVersion) {
  std::string text = captured([] { display_version("graph", "Written by us.", vexkit_copyright); });
  EXPECT_EQ(text.substr(0, text.find('\n')), "graph (Norv vexkit) 2.6");
  EXPECT_NE(text.find("Written by us.\n"), std::string::npos);
}

}  // namespace
