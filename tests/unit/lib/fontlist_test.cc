// The font listings against a stand-in library whose plotters have the
// capabilities and tables each test sets up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fontlist.h"
#include "vex.h"

namespace {

std::vector<std::string> caps;  // capabilities the next plotter has
bool refuse_plotter = false;    // vx_newpl_r returns no plotter
Plotter *const some_plotter = reinterpret_cast<Plotter *>(0x1000);

// HersheyHidden has 0 in its second field and must stay out of the listings.
const vx_font_info hershey[] = {
    {"HersheySerif", 1, 0}, {"HersheyHidden", 0, 0}, {"HersheySans", 1, 0}, {nullptr, 0, 0}};
// ArcExtra lacks the 1 that Stick has, so it is listed only when the plotter also has
// EXTRA_STICK_FONTS.
const vx_font_info sticks[] = {{"Stick", 0, 1}, {"ArcExtra", 0, 0}, {nullptr, 0, 0}};
const vx_font_info pcl[] = {{"Univers", 0, 0}, {nullptr, 0, 0}};
// Five names, an odd number, so that the two columns come out uneven.
const vx_font_info ps[] = {{"Times-Roman", 0, 0}, {"Times-Bold", 0, 0}, {"Courier", 0, 0},
                           {"Helvetica", 0, 0},   {"Symbol", 0, 0},     {nullptr, 0, 0}};

// The stand-in's format table: the suite's formats with their notes, and
// one more ("kiosk") that the listings must pick up from the table alone.
const char x_note[] =
    "Most core X Window System fonts, such as charter-medium-r-normal,\ncan also be used.\n";
// The last two numbers decide which listing serves a row: meta with 1, 0 is accepted by the plain
// listing but not by the headed one, mute with 0, 0 by neither, and kiosk with 1, 1 by both. The
// number before them is 0 for kiosk, which is therefore served yet absent from the help text.
const vx_format_info formats[] = {
    {"X", "screen", 1, 1, 1, 1, x_note},       {"png", "bitmap", 0, 1, 1, 1, nullptr},
    {"pnm", "bitmap", 0, 1, 1, 1, nullptr},    {"gif", "bitmap", 0, 1, 1, 1, nullptr},
    {"svg", "vector", 0, 2, 1, 1, nullptr},    {"ps", "vector", 0, 2, 1, 1, nullptr},
    {"ai", "vector", 0, 2, 1, 1, nullptr},     {"cgm", "vector", 0, 2, 1, 1, nullptr},
    {"fig", "vector", 0, 2, 1, 1, nullptr},    {"pcl", "vector", 0, 2, 1, 1, nullptr},
    {"hpgl", "vector", 0, 2, 1, 1, nullptr},   {"regis", "terminal", 0, 2, 1, 1, nullptr},
    {"tek", "terminal", 0, 2, 1, 1, nullptr},  {"kiosk", "screen", 0, 0, 1, 1, "Kiosk note.\n"},
    {"meta", "metafile", 0, 0, 1, 0, nullptr}, {"mute", "vector", 0, 0, 0, 0, nullptr},
    {nullptr, nullptr, 0, 0, 0, 0, nullptr},
};

}  // namespace

extern "C" {
// These are defined with C linkage and outside the unnamed namespace, so that calls from the
// listing code resolve to them at link time in place of the library's functions.
const vx_format_info *_vx_get_format_info(void) { return formats; }
PlotterParams *vx_newplparams(void) { return reinterpret_cast<PlotterParams *>(0x2000); }
// The format name is ignored: what the plotter can do comes from caps alone, so a test sets caps
// before it calls run.
Plotter *vx_newpl_r(const char *, FILE *, FILE *, FILE *, const PlotterParams *) {
  return refuse_plotter ? nullptr : some_plotter;
}
int vx_havecap_r(Plotter *, const char *name) {
  for (const std::string &c : caps)
    if (c == name) return 1;
  return 0;
}
// The tables come back whole whatever the plotter; leaving out hidden and extra fonts is up to the
// listing code.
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

// Calls the listing with headings or the plain one and returns all it printed. Both captures start
// before the call, and both must be ended here, since a second capture of the same stream cannot
// start while one is open.
listing run(bool headed, const char *format) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  bool ok = headed ? display_fonts(format, "graph") : list_fonts(format, "graph");
  std::string out = testing::internal::GetCapturedStdout();
  return {ok, out, testing::internal::GetCapturedStderr()};
}

class FontList : public ::testing::Test {
 protected:
  // Both settings are globals and outlive a test; FormatsWithoutFontInformation, for one, leaves
  // refuse_plotter set.
  void SetUp() override {
    caps.clear();
    refuse_plotter = false;
  }
};

TEST_F(FontList, TwoColumnsFilledColumnByColumn) {
  caps = {"PS_FONTS"};
  listing l = run(true, "ps");
  EXPECT_TRUE(l.ok);
  // Five names make three rows, filled down the left column first. Names in that column are padded
  // to 36 characters: Times-Roman has 11, so 25 spaces follow.
  EXPECT_EQ(l.out,
            "Names of supported Postscript fonts (case-insensitive):\n"
            "\tTimes-Roman" +
                std::string(25, ' ') +
                "Helvetica\n"
                "\tTimes-Bold" +
                std::string(26, ' ') +
                "Symbol\n"
                "\tCourier\n");
}

TEST_F(FontList, FamiliesInOrderWithTheirFlags) {
  caps = {"HERSHEY_FONTS", "STICK_FONTS", "PCL_FONTS"};
  EXPECT_EQ(run(false, "hpgl").out, "HersheySerif\nHersheySans\nStick\nUnivers\n");
  caps.push_back("EXTRA_STICK_FONTS");
  // The upper-case name shows that formats are matched without regard to case.
  EXPECT_EQ(run(false, "HPGL").out, "HersheySerif\nHersheySans\nStick\nArcExtra\nUnivers\n");
  listing l = run(true, "pcl");
  EXPECT_EQ(l.out,
            "Names of supported Hershey vector fonts (case-insensitive):\n"
            "\tHersheySerif" +
                std::string(24, ' ') +
                "HersheySans\n"
                "Names of supported HP vector fonts (case-insensitive):\n"
                "\tStick" +
                std::string(31, ' ') +
                "ArcExtra\n"
                "Names of supported PCL fonts (case-insensitive):\n"
                "\tUnivers\n");
}

TEST_F(FontList, XAddsTheCoreFontNote) {
  caps = {"HERSHEY_FONTS"};
  listing l = run(true, "X");
  // The note from the X row must follow the last font name directly, with no blank line between.
  EXPECT_NE(l.out.find("HersheySans\nMost core X Window System fonts, such as "
                       "charter-medium-r-normal,\ncan also be used.\n"),
            std::string::npos);
}

// Which formats are served, and the note a listing ends with, come from the
// library's format table: a format added there is listed with no change here.
TEST_F(FontList, FormatsComeFromTheLibraryTable) {
  caps = {"HERSHEY_FONTS"};
  listing l = run(true, "kiosk");
  EXPECT_TRUE(l.ok);
  // The expected ending is 12 characters long, newline included.
  EXPECT_EQ(l.out.substr(l.out.size() - 12), "Kiosk note.\n");
  EXPECT_TRUE(run(false, "KIOSK").ok);
  // A row that the listings do not serve is refused like an unknown name.
  l = run(false, "mute");
  EXPECT_FALSE(l.ok);
  EXPECT_EQ(l.err, "graph: no font information on display device \"mute\" is available\n");
  std::vector<std::string> known;
  // The list ends with a null pointer and keeps table order. It holds the rows the plain listing
  // accepts, so meta is in it and mute is not.
  for (const char *const *d = _known_devices(); *d != nullptr; ++d) known.emplace_back(*d);
  EXPECT_EQ(known,
            (std::vector<std::string>{"X", "png", "pnm", "gif", "svg", "ps", "ai", "cgm", "fig",
                                      "pcl", "hpgl", "regis", "tek", "kiosk", "meta"}));
}

TEST_F(FontList, FormatsWithoutFontInformation) {
  const std::string help =
      "To list available fonts, type `graph -T \"format\" --help-fonts',\n"
      "where \"format\" is the output format, and is one of:\n"
      "X, png, pnm, gif (bitmap formats), or\n"
      "svg, ps, ai, cgm, fig, pcl, hpgl, regis, tek (vector formats).\n";
  // With headings, a format that is not served gets the help text in place of the error line, and
  // nothing reaches standard output.
  for (const char *format : {"meta", "nosuch", "mute"}) {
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
  // A served format can still fail for want of a plotter. Both listings then give the error line;
  // the headed one does not fall back on the help text.
  refuse_plotter = true;
  for (bool headed : {true, false}) {
    l = run(headed, "svg");
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.err, "graph: no font information on display device \"svg\" is available\n");
  }
}

}  // namespace
