// The font listings against a stand-in library whose plotters have the
// capabilities and tables each test sets up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fontlist.h"
#include "vex.h"

namespace {

// Tests display_fonts, the listing with headings, and list_fonts, the plain one, against library
// functions defined here. A test sets the capabilities, then calls run, which captures both output
// streams and the result. The fake functions read the same globals, so the fixture resets them
// before each test. The font tables are fixed, and the capabilities decide which of them should
// show up in a listing.
std::vector<std::string> caps;   // capabilities the next plotter has
bool refuse_plotter = false;     // vx_newpl_r returns no plotter
// Just a value that is not null: the functions below ignore their plotter argument and do not
// follow the pointer.
Plotter *const some_plotter = reinterpret_cast<Plotter *>(0x1000);

// The first number marks a Hershey font as listed, so HersheyHidden must not appear in the
// expected output. The null name ends the table.
const vx_font_info hershey[] = {{"HersheySerif", 1, 0}, {"HersheyHidden", 0, 0},
                                {"HersheySans", 1, 0},  {nullptr, 0, 0}};
// The second number marks a font that the basic stick capability covers. ArcExtra lacks it and is
// expected only with EXTRA_STICK_FONTS.
const vx_font_info sticks[] = {{"Stick", 0, 1}, {"ArcExtra", 0, 0}, {nullptr, 0, 0}};
const vx_font_info pcl[] = {{"Univers", 0, 0}, {nullptr, 0, 0}};
// Five names make the two columns uneven, three and two.
const vx_font_info ps[] = {{"Times-Roman", 0, 0}, {"Times-Bold", 0, 0}, {"Courier", 0, 0},
                           {"Helvetica", 0, 0},   {"Symbol", 0, 0},     {nullptr, 0, 0}};

}  // namespace

extern "C" {
PlotterParams *vx_newplparams(void) { return reinterpret_cast<PlotterParams *>(0x2000); }
Plotter *vx_newpl_r(const char *, FILE *, FILE *, FILE *, const PlotterParams *) {
  return refuse_plotter ? nullptr : some_plotter;
}
int vx_havecap_r(Plotter *, const char *name) {
  // Names are compared exactly, so a misspelt capability counts as absent.
  for (const std::string &c : caps)
    if (c == name) return 1;
  return 0;
}
const vx_font_info *_vx_get_hershey_font_info(Plotter *) { return hershey; }
const vx_font_info *_vx_get_stick_font_info(Plotter *) { return sticks; }
const vx_font_info *_vx_get_pcl_font_info(Plotter *) { return pcl; }
const vx_font_info *_vx_get_ps_font_info(Plotter *) { return ps; }
}

namespace {

struct listing {
  bool ok;
  std::string out, err;
};

listing run(bool headed, const char *format) {
  // Capturing must start before the call, and each stream is fetched once afterwards, which also
  // ends its capture.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  bool ok = headed ? display_fonts(format, "graph") : list_fonts(format, "graph");
  std::string out = testing::internal::GetCapturedStdout();
  return {ok, out, testing::internal::GetCapturedStderr()};
}

class FontList : public ::testing::Test {
 protected:
  void SetUp() override {
    caps.clear();
    refuse_plotter = false;
  }
};

TEST_F(FontList, TwoColumnsFilledColumnByColumn) {
  caps = {"PS_FONTS"};
  listing l = run(true, "ps");
  EXPECT_TRUE(l.ok);
  // Five names fill three rows, going down the first column before the second. The second column
  // starts 36 characters after the tab: Times-Roman has 11 letters and 25 spaces, Times-Bold 10
  // and 26. Courier has no neighbour and gets no padding.
  EXPECT_EQ(l.out,
            "Names of supported Postscript fonts (case-insensitive):\n"
            "\tTimes-Roman" + std::string(25, ' ') + "Helvetica\n"
            "\tTimes-Bold" + std::string(26, ' ') + "Symbol\n"
            "\tCourier\n");
}

TEST_F(FontList, FamiliesInOrderWithTheirFlags) {
  caps = {"HERSHEY_FONTS", "STICK_FONTS", "PCL_FONTS"};
  EXPECT_EQ(run(false, "hpgl").out, "HersheySerif\nHersheySans\nStick\nUnivers\n");
  caps.push_back("EXTRA_STICK_FONTS");
  // The upper-case name checks that the format is matched without regard to case.
  EXPECT_EQ(run(false, "HPGL").out, "HersheySerif\nHersheySans\nStick\nArcExtra\nUnivers\n");
  listing l = run(true, "pcl");
  EXPECT_EQ(l.out,
            "Names of supported Hershey vector fonts (case-insensitive):\n"
            "\tHersheySerif" + std::string(24, ' ') + "HersheySans\n"
            "Names of supported HP vector fonts (case-insensitive):\n"
            "\tStick" + std::string(31, ' ') + "ArcExtra\n"
            "Names of supported PCL fonts (case-insensitive):\n"
            "\tUnivers\n");
}

TEST_F(FontList, XAddsTheCoreFontNote) {
  caps = {"HERSHEY_FONTS"};
  listing l = run(true, "X");
  // The search starts at the last font name, so it also proves that the note follows the list
  // directly.
  EXPECT_NE(l.out.find("HersheySans\nMost core X Window System fonts, such as "
                       "charter-medium-r-normal,\ncan also be used.\n"),
            std::string::npos);
}

TEST_F(FontList, FormatsWithoutFontInformation) {
  const std::string help =
      "To list available fonts, type `graph -T \"format\" --help-fonts',\n"
      "where \"format\" is the output format, and is one of:\n"
      "X, png, pnm, gif (bitmap formats), or\n"
      "svg, ps, ai, cgm, fig, pcl, hpgl, regis, tek (vector formats).\n";
  for (const char *format : {"meta", "nosuch"}) {
    listing l = run(true, format);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.out, "");
    EXPECT_EQ(l.err, help);
  }
  // The plain listing accepts meta but not an unknown format.
  EXPECT_TRUE(run(false, "meta").ok);
  listing l = run(false, "nosuch");
  EXPECT_FALSE(l.ok);
  EXPECT_EQ(l.err, "graph: no font information on display device \"nosuch\" is available\n");
  // Without a plotter even a known format such as svg must fail, with the same message from both
  // listings.
  refuse_plotter = true;
  for (bool headed : {true, false}) {
    l = run(headed, "svg");
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.err, "graph: no font information on display device \"svg\" is available\n");
  }
}

}  // namespace
