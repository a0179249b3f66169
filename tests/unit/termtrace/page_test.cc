// Page set-up: the font, size and width each page starts with, read back
// from the portable metafile that the real library writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tek.h"
#include "vex.h"

namespace {

// The metafile lines of one page opened with these settings, after
// `extra` has drawn on it.
std::string page_with(const TekSettings &settings, void (*extra)(Plotter *) = nullptr) {
  tek_settings = settings;
  tek_run = TekRun{};
  char *text = nullptr;
  std::size_t len = 0;
  // The buffer and length are only settled once the stream is closed, and the plotter may still
  // write while it is deleted. Hence the order: delete the plotter, close, then copy and free.
  std::FILE *out = open_memstream(&text, &len);
  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "META_PORTABLE", "yes");
  Plotter *p = vx_newpl_r("meta", nullptr, out, stderr, params);
  begin_page(p);
  if (extra) extra(p);
  end_page(p);
  vx_deletepl_r(p);
  vx_deleteplparams(params);
  std::fclose(out);
  std::string result(text, len);
  std::free(text);
  // The settings are global, so they go back to their defaults for whatever runs next.
  tek_settings = TekSettings{};
  return result;
}

bool has_line(const std::string &page, const std::string &line) {
  // The newline put before the page lets its first line match, and the two round the pattern
  // demand a whole line: 0 40.96 does not match 10 40.96 or 0 40.961.
  return ("\n" + page).find("\n" + line + "\n") != std::string::npos;
}

TEST(BeginPage, FontOfEachSetting) {
  struct Case {
    const char *what;
    TekSettings settings;
    const char *font_line;
    // Whether a font size line is expected; with Tektronix fonts the page has none.
    bool sized;
  };
  TekSettings hershey, named, tek;
  hershey.force_hershey_default = true;
  named.force_hershey_default = true;
  named.font_name = "Times-Roman";
  tek.use_tek_fonts = true;
  tek.font_name = "Times-Roman";
  const Case cases[] = {
      {"library with PostScript fonts", TekSettings{}, "FCourier", true},
      {"Hershey default forced", hershey, "FHersheySerif", true},
      {"a given font wins over the default", named, "FTimes-Roman", true},
      {"Tektronix fonts win over a given font", tek, "Ftekfont0", false},
  };
  for (const Case &c : cases) {
    const std::string page = page_with(c.settings);
    EXPECT_TRUE(has_line(page, c.font_line)) << c.what << "\n" << page;
    EXPECT_EQ(has_line(page, "7 93.333336"), c.sized) << c.what << "\n" << page;
  }
}

TEST(BeginPage, LineWidthIsAFractionOfTheWidth) {
  TekSettings wide;
  wide.line_width = 0.01;
  // The page is 4096 wide, and 0.01 of that is 40.96. With no width set, no line-width line is
  // written at all.
  EXPECT_TRUE(has_line(page_with(wide), "0 40.96"));
  EXPECT_EQ(page_with(TekSettings{}).find("\n0 "), std::string::npos);
}

TEST(SetFontSize, SizesOrTektronixFonts) {
  TekSettings tek;
  tek.use_tek_fonts = true;
  // Here the size number picks the font, so 2 writes Ftekfont2 and no size line.
  const std::string tek_page = page_with(tek, [](Plotter *p) {
    set_font_size(p, 2);
    set_font_size(p, 0);
  });
  EXPECT_TRUE(has_line(tek_page, "Ftekfont2")) << tek_page;
  EXPECT_EQ(tek_page.find("\n7 "), std::string::npos) << tek_page;
  const std::string page = page_with(TekSettings{}, [](Plotter *p) { set_font_size(p, 3); });
  EXPECT_TRUE(has_line(page, "7 51.666668")) << page;
}

}  // namespace
