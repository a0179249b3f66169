// The device-independent core: state stack, coordinate systems, font sizes
// and label widths, on the "meta" output.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "text/text.h"
#include "vex.h"

namespace {

struct MetaPage : ::testing::Test {
  FILE *out = std::tmpfile();
  Plotter *p = vx_newpl_r("meta", nullptr, out, nullptr, nullptr);
  void SetUp() override { ASSERT_EQ(vx_openpl_r(p), 0); }
  void TearDown() override {
    vx_deletepl_r(p);
    std::fclose(out);
  }
};

TEST_F(MetaPage, DefaultFontSizeIsAFiftiethOfTheUserWidth) {
  vx_fspace_r(p, 0, 0, 4096, 4096);
  EXPECT_DOUBLE_EQ(vx_fontname_r(p, "HersheySerif"), 4096 / 50.0);
  vx_fspace_r(p, 0, 0, 1, 1);
  EXPECT_DOUBLE_EQ(vx_ffontsize_r(p, -1), 1 / 50.0);
  EXPECT_DOUBLE_EQ(vx_ffontsize_r(p, 0.25), 0.25);
  vx_fspace_r(p, 0, 0, 100, 100);  // a size that was set stays in user units
  EXPECT_DOUBLE_EQ(vx_fontname_r(p, "HersheySans"), 0.25);
  EXPECT_DOUBLE_EQ(vx_ftextangle_r(p, 90), 0.25);
}

TEST_F(MetaPage, LabelWidthIsInUserUnits) {
  vx_fspace_r(p, 0, 0, 4096, 4096);
  vx_fontname_r(p, "HersheySerif");
  double size = vx_ffontsize_r(p, 100);
  double em = vx::text_width_em("HersheySerif", "Hello");
  EXPECT_GT(em, 0);
  EXPECT_NEAR(vx_flabelwidth_r(p, "Hello"), em * size, 1e-9);
  EXPECT_EQ(vx_flabelwidth_r(p, ""), 0);
  // Scaling the user space scales the label's size and width with it.
  vx_fconcat_r(p, 2, 0, 0, 2, 0, 0);
  EXPECT_NEAR(vx_flabelwidth_r(p, "Hello"), em * size, 1e-9);
  vx_ffontsize_r(p, -1);
  EXPECT_NEAR(vx_ffontsize_r(p, -1), 4096 / 50.0 / 2, 1e-9);
}

// The metafile measures labels as the formats it is most often replayed on
// draw them: the fonts named, and Helvetica for the default font.
TEST_F(MetaPage, LabelWidthsAreThoseOfTheFormatsWithPostScriptFonts) {
  FILE *svg_out = std::tmpfile();
  Plotter *svg = vx_newpl_r("svg", nullptr, svg_out, nullptr, nullptr);
  ASSERT_EQ(vx_openpl_r(svg), 0);
  for (Plotter *q : {p, svg}) vx_fspace_r(q, 0, 0, 1000, 1000);
  for (const char *font : {"", "Helvetica", "Times-Roman", "HersheySans"}) {
    for (Plotter *q : {p, svg}) vx_fontname_r(q, font);
    EXPECT_DOUBLE_EQ(vx_flabelwidth_r(p, "Width 42"), vx_flabelwidth_r(svg, "Width 42")) << font;
  }
  vx_fontname_r(p, "");
  EXPECT_NEAR(vx_flabelwidth_r(p, "Hello"), vx::text_width_em("Helvetica", "Hello") * 20, 1e-9);
  vx_closepl_r(svg);
  vx_deletepl_r(svg);
  std::fclose(svg_out);
}

TEST_F(MetaPage, StateStackRestoresAttributesInOrder) {
  vx_fspace_r(p, 0, 0, 1000, 1000);
  vx_ffontsize_r(p, 10);
  vx_savestate_r(p);
  vx_ffontsize_r(p, 20);
  vx_fscale_r(p, 2, 2);
  vx_savestate_r(p);
  vx_ffontsize_r(p, 30);
  EXPECT_EQ(vx_restorestate_r(p), 0);
  EXPECT_DOUBLE_EQ(vx_ffontsize_r(p, 20), 20);  // the size in the middle level
  EXPECT_EQ(vx_restorestate_r(p), 0);
  EXPECT_DOUBLE_EQ(vx_fontname_r(p, ""), 10);
  vx_ffontsize_r(p, -1);  // the default is back in the outer user space
  EXPECT_DOUBLE_EQ(vx_fontname_r(p, ""), 1000 / 50.0);
  EXPECT_LT(vx_restorestate_r(p), 0);
}

TEST(Core, StateStackDepthIsBounded) {
  FILE *sink = std::fopen("/dev/null", "w");
  Plotter *p = vx_newpl_r("meta", nullptr, sink, nullptr, nullptr);
  vx_openpl_r(p);
  int refused = 0;
  for (int i = 0; i < 100005; i++) refused += vx_savestate_r(p) < 0;
  EXPECT_EQ(refused, 5);
  EXPECT_EQ(vx_restorestate_r(p), 0);
  EXPECT_EQ(vx_deletepl_r(p), 0);
  std::fclose(sink);
}

TEST_F(MetaPage, Space2AndSetMatrixDefineTheSameMap) {
  // A user parallelogram whose side from (x0,y0) to (x1,y1) is 200 long.
  vx_fspace2_r(p, 0, 0, 200, 0, 0, 100);
  double a = vx_ffontsize_r(p, -1);
  vx_fsetmatrix_r(p, 1 / 200.0, 0, 0, 1 / 100.0, 0, 0);
  EXPECT_DOUBLE_EQ(vx_ffontsize_r(p, -1), a);
  EXPECT_LT(vx_fspace2_r(p, 0, 0, 1, 1, 2, 2), 0);  // collinear corners
}

TEST(Core, NewPageStartsFromTheDefaults) {
  FILE *sink = std::fopen("/dev/null", "w");
  Plotter *p = vx_newpl_r("meta", nullptr, sink, nullptr, nullptr);
  vx_openpl_r(p);
  vx_fspace_r(p, 0, 0, 10, 10);
  vx_ffontsize_r(p, 3);
  vx_savestate_r(p);
  vx_closepl_r(p);
  vx_openpl_r(p);
  EXPECT_DOUBLE_EQ(vx_fontname_r(p, ""), 1 / 50.0);
  EXPECT_LT(vx_restorestate_r(p), 0);
  for (int i = 0; i < 100000; i++) vx_fcont_r(p, i, i);
  EXPECT_EQ(vx_flushpl_r(p), 0);
  EXPECT_EQ(vx_deletepl_r(p), 0);
  std::fclose(sink);
}

}  // namespace

namespace {

struct PageBox {
  double x0, y0, x1, y1, unit;
};

// The page box of a plotter of a format and parameters, in the user
// coordinates 0..4096 of its drawing area.
PageBox page_box_of(const char *format,
                    std::initializer_list<std::pair<const char *, const char *>> params) {
  PlotterParams *pp = vx_newplparams();
  for (const auto &[name, value] : params) vx_setplparam(pp, name, value);
  FILE *out = std::tmpfile();
  Plotter *p = vx_newpl_r(format, nullptr, out, nullptr, pp);
  vx_deleteplparams(pp);
  PageBox b{};
  EXPECT_EQ(vx_fpagebox_r(p, &b.x0, &b.y0, &b.x1, &b.y1, &b.unit), -1) << "no page open";
  EXPECT_EQ(vx_openpl_r(p), 0);
  vx_fspace_r(p, 0, 0, 4096, 4096);
  EXPECT_EQ(vx_fpagebox_r(p, &b.x0, &b.y0, &b.x1, &b.y1, &b.unit), 0);
  vx_closepl_r(p);
  vx_deletepl_r(p);
  std::fclose(out);
  return b;
}

}  // namespace

// The whole page in user units: beyond the square drawing area on a page
// that is not square, with a unit's length in points at the real size.
TEST(PageBox, WholePageAndUnitInPoints) {
  const double w = 86 / 25.4 * 72, h = 60 / 25.4 * 72;  // points
  for (const char *format : {"svg", "pdf", "ps"}) {
    PageBox b = page_box_of(format, {{"PAGESIZE", "86mmx60mm"}});
    const double beyond = (w - h) / 2 / h * 4096;
    EXPECT_NEAR(b.x0, -beyond, 1e-6) << format;
    EXPECT_NEAR(b.x1, 4096 + beyond, 1e-6) << format;
    EXPECT_NEAR(b.y0, 0, 1e-6) << format;
    EXPECT_NEAR(b.y1, 4096, 1e-6) << format;
    EXPECT_NEAR(b.unit, h / 4096, 1e-9) << format;
  }
  // A bitmap's pixel is 1/RESOLUTION inch, 1/96 unset.
  PageBox wide = page_box_of("png", {{"BITMAPSIZE", "800x400"}, {"RESOLUTION", "200"}});
  EXPECT_NEAR(wide.x0, -2048, 1e-6);
  EXPECT_NEAR(wide.x1, 6144, 1e-6);
  EXPECT_NEAR(wide.unit, 400.0 / 4096 / 200 * 72, 1e-12);
  EXPECT_NEAR(page_box_of("png", {}).unit, 570.0 / 4096 / 96 * 72, 1e-12);
  // A metafile's page is the square of its paper's shorter side.
  PageBox meta = page_box_of("meta", {{"PAGESIZE", "a4"}});
  EXPECT_NEAR(meta.x1, 4096, 1e-6);
  EXPECT_NEAR(meta.unit, 210 / 25.4 * 72 / 4096, 1e-9);
}
