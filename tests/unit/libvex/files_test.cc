// Files written through the API, each checked by a real reader of its
// format: rsvg-convert, ghostscript, fig2dev.
#include <algorithm>

#include "readback.h"

namespace {

// Removes the files when the tests are done.
struct Cleanup : ::testing::Environment {
  void TearDown() override { std::system(("rm -rf '" + temp_dir() + "'").c_str()); }
};
const auto *cleanup = ::testing::AddGlobalTestEnvironment(new Cleanup);

}  // namespace

TEST(Files, SvgIsReadByRsvg) {
  std::string f = draw("svg", 1, "a.svg");
  EXPECT_EQ(run("rsvg-convert -o " + f + ".png " + f), "exit=0");
  std::string s = slurp(f);
  EXPECT_NE(s.find("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\""), std::string::npos);
  EXPECT_NE(s.find("font-family=\"Times-Roman,'Times',serif\""), std::string::npos);
  EXPECT_NE(s.find("&lt;&amp;&gt;"), std::string::npos);
  EXPECT_NE(slurp(f + ".err").find("no such colour"), std::string::npos);
}

TEST(Files, SvgKeepsTheLastPage) {
  std::string f = draw("svg", 2, "b.svg");
  EXPECT_EQ(run("rsvg-convert -o " + f + ".png " + f), "exit=0");
  std::string s = slurp(f);
  EXPECT_EQ(s.find("<svg", s.find("<svg") + 1), std::string::npos);
}

TEST(Files, PostScriptPagesAreCountedByGhostscript) {
  for (int pages : {1, 3}) {
    std::string f = draw("ps", pages, pages == 1 ? "one.ps" : "three.ps");
    std::string head = slurp(f).substr(0, 40);
    EXPECT_EQ(head.rfind(pages == 1 ? "%!PS-Adobe-3.0 EPSF-3.0\n" : "%!PS-Adobe-3.0\n", 0), 0u);
    std::string r = run("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox " + f +
                        " 2>&1 | grep -c HiResBoundingBox");
    EXPECT_EQ(r, std::to_string(pages) + "\nexit=0") << f;
    EXPECT_EQ(run("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage " + f), "exit=0");
  }
}

TEST(Files, IllustratorFileRendersAsOnePage) {
  std::string f = draw("ai", 2, "a.ai");
  EXPECT_NE(slurp(f).find("%AI5_FileFormat"), std::string::npos);
  EXPECT_EQ(run("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox " + f +
                " 2>&1 | grep -c HiResBoundingBox"),
            "1\nexit=0");
  EXPECT_EQ(run("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage " + f), "exit=0");
}

TEST(Files, FigIsConvertedByFig2dev) {
  std::string f = draw("fig", 2, "a.fig");
  EXPECT_EQ(slurp(f).rfind("#FIG 3.2\n", 0), 0u);
  EXPECT_EQ(run("fig2dev -L eps " + f + " " + f + ".eps"), "exit=0");
  EXPECT_EQ(run("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage " + f + ".eps"), "exit=0");
}

TEST(Files, EmptyPagesAndInvisibleLabelsStayReadable) {
  struct Reader {
    const char *format, *command;
  } readers[] = {
      {"svg", "rsvg-convert -f png "},
      {"ps", "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage "},
      {"ai", "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage "},
      {"fig", "fig2dev -L eps /dev/stdin /dev/null < "},
  };
  for (const Reader &r : readers)
    for (double size : {0.0, 1e-9}) {
      std::string path = temp_dir() + "/empty." + r.format;
      FILE *out = std::fopen(path.c_str(), "wb");
      Plotter *p = vx_newpl_r(r.format, nullptr, out, stderr, nullptr);
      ASSERT_NE(p, nullptr);
      vx_openpl_r(p);
      if (size > 0) {  // a label too small to see, far off the page
        vx_fspace_r(p, 0, 0, 1, 1);
        vx_fontname_r(p, "Helvetica");
        vx_ffontsize_r(p, size);
        vx_fmove_r(p, 1e9, 1e9);
        vx_label_r(p, "tiny");
      }
      vx_closepl_r(p);
      EXPECT_EQ(vx_deletepl_r(p), 0);
      std::fclose(out);
      EXPECT_EQ(run(r.command + path + " > /dev/null"), "exit=0") << r.format << " " << size;
    }
}

namespace {

// Height over width of the ink of one native-font label drawn in the user
// space 0..x1 x 0..5, as a real reader renders it.
double ink_aspect(const char *format, double x1) {
  std::string path = temp_dir() + "/aspect." + format;
  FILE *out = std::fopen(path.c_str(), "wb");
  Plotter *p = vx_newpl_r(format, nullptr, out, stderr, nullptr);
  if (p == nullptr) return 0;
  vx_openpl_r(p);
  vx_fspace_r(p, 0, 0, x1, 5);
  vx_fontname_r(p, "Helvetica");
  vx_ffontsize_r(p, 0.8);
  vx_fmove_r(p, 0.5, 2);
  vx_alabel_r(p, 'l', 'x', "HEH");
  vx_closepl_r(p);
  vx_deletepl_r(p);
  std::fclose(out);
  std::string cmd =
      std::string(format) == "svg"
          ? "rsvg-convert -b white " + path + " | convert - -trim -format '%w %h' info:"
          : "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox " + path +
                " 2>&1 | awk '/HiRes/ {print $4 - $2, $5 - $3}'";
  double w = 0, h = 0;
  std::sscanf(run(cmd).c_str(), "%lf %lf", &w, &h);
  return w > 0 ? h / w : 0;
}

}  // namespace

TEST(Files, NativeTextFollowsAStretchedUserSpace) {
  // Eight user units across and five up make letters 8/5 as tall for their
  // width as in a square space, as the stroke fonts are drawn.
  for (const char *format : {"svg", "ps", "ai"}) {
    double square = ink_aspect(format, 5), stretched = ink_aspect(format, 8);
    ASSERT_GT(square, 0) << format;
    EXPECT_NEAR(stretched / square, 1.6, 0.1) << format;
  }
}

namespace {

// Draws pages with the C interface into a file and returns its bytes. Each
// page is the same small picture; on the pages listed in `big`, a scribble
// far larger than a driver holds in memory comes first and is erased.
std::string pages_with_erased_scribble(const char *format, const std::string &path, int pages,
                                       std::initializer_list<int> big) {
  FILE *out = std::fopen(path.c_str(), "wb");
  // The scribble keeps all its points, however much of it cannot be seen.
  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "SIMPLIFY", "no");
  Plotter *p = vx_newpl_r(format, nullptr, out, stderr, params);
  vx_deleteplparams(params);
  EXPECT_NE(p, nullptr) << format;
  if (p == nullptr) return "";
  for (int page = 1; page <= pages; page++) {
    vx_openpl_r(p);
    vx_fspace_r(p, 0, 0, 1000, 1000);
    if (std::find(big.begin(), big.end(), page) != big.end()) {
      vx_fmove_r(p, 0, 0);
      for (int i = 0; i < 120000; i++) vx_fcont_r(p, (i * 37) % 10 + 0.25, (i * 91) % 9 + 0.5);
      vx_endpath_r(p);
    }
    vx_bgcolorname_r(p, "lightyellow");
    vx_erase_r(p);
    vx_pencolorname_r(p, "blue");
    vx_fbox_r(p, 100 * page, 100, 600, 700);
    vx_fontname_r(p, "Helvetica");
    vx_fmove_r(p, 200, 500);
    vx_label_r(p, "after the erase");
    vx_closepl_r(p);
  }
  EXPECT_EQ(vx_deletepl_r(p), 0);
  std::fclose(out);
  return slurp(path);
}

}  // namespace

TEST(Files, AnEraseWithdrawsAPageHoweverLargeItGrew) {
  // Formats that hold their pages: the file is byte for byte the one drawn
  // without the erased scribble, on any page.
  for (const char *format : {"ps", "ai", "fig", "cgm"}) {
    std::string base = temp_dir() + "/withdrawn.";
    std::string plain = pages_with_erased_scribble(format, base + "plain", 3, {});
    std::string erased = pages_with_erased_scribble(format, base + format, 3, {1, 3});
    EXPECT_GT(plain.size(), 100u) << format;
    EXPECT_TRUE(plain == erased) << format << ": " << plain.size() << " against " << erased.size();
  }
  // svg streams a page that outgrows memory: the erase paints over what is
  // written, and the picture is the one drawn without the scribble.
  std::string plain = temp_dir() + "/plain.svg", erased = temp_dir() + "/erased.svg";
  pages_with_erased_scribble("svg", plain, 1, {});
  std::string big = pages_with_erased_scribble("svg", erased, 1, {1});
  EXPECT_GT(big.size(), std::size_t{1} << 20);  // more than the driver holds (1 MiB)
  EXPECT_EQ(run("rsvg-convert -o " + plain + ".png " + plain), "exit=0");
  EXPECT_EQ(run("rsvg-convert -o " + erased + ".png " + erased), "exit=0");
  EXPECT_EQ(run("compare -metric AE " + plain + ".png " + erased + ".png null: 2>&1; echo"),
            "0\nexit=0");
}

// A glyph larger than FreeType takes (65536 pixels and more) is drawn from
// scaled outlines; before, it failed the plotter and left the shared font
// face failed for every bitmap plotter after it.
TEST(Files, AGlyphLargerThanFreeTypeTakesIsDrawnAndLeavesTheFontUsable) {
  for (const char *format : {"png", "gif", "png"}) {
    const bool huge = std::string(format) == "png";
    const std::string path = temp_dir() + "/huge-glyph-" + format;
    FILE *out = std::fopen(path.c_str(), "wb");
    FILE *err = std::fopen((path + ".err").c_str(), "wb");
    PlotterParams *params = vx_newplparams();
    vx_setplparam(params, "BITMAPSIZE", "48x48");
    Plotter *p = vx_newpl_r(format, nullptr, out, err, params);
    ASSERT_NE(p, nullptr);
    vx_openpl_r(p);
    vx_fspace_r(p, 0, 0, 1, 1);
    vx_fontname_r(p, "Times-Roman");
    vx_ffontsize_r(p, huge ? 2051 : 0.5);  // 98448 pixels: 48 pixels a unit
    vx_fmove_r(p, 0.5, 0.5);               // the crossbar of the large H covers the page
    EXPECT_GE(vx_alabel_r(p, 'c', 'c', "H"), 0) << format;
    EXPECT_EQ(vx_closepl_r(p), 0) << format;
    vx_deletepl_r(p);
    vx_deleteplparams(params);
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(slurp(path + ".err"), "") << format;
    // Either H darkens the picture.
    EXPECT_EQ(run("convert " + path + " -format '%[fx:mean<0.99]' info:"), "1exit=0") << format;
  }
}
