// The rendering core, seen through a recording driver: what paths and
// styles every non-meta format is handed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "recorder.h"

namespace {

using vx::Seg;

constexpr unsigned all_features =
    vx::feature_curves | vx::feature_dashes | vx::feature_fill_rules | vx::feature_wide_lines;

// Opens a page whose user square of 0 to 100 fills the device square of 800, so user (x, y) lands
// at (100 + 8x, 8y); the numbers expected below follow from this. The destructor deletes the
// plotter, but the record stays until the next recorder is made.
struct Page {
  Plotter *p;
  explicit Page(unsigned features, PlotterParams *params = nullptr)
      : p(new_recorder(features, params)) {
    vx_openpl_r(p);
    vx_fspace_r(p, 0, 0, 100, 100);
  }
  ~Page() { vx_deletepl_r(p); }
};

TEST(Render, DrawingAreaIsTheCentredSquare) {
  Page page(all_features);
  vx_fline_r(page.p, 0, 0, 100, 100);
  // The core holds an open path back until something ends it, so the record is read only after
  // this call.
  vx_endpath_r(page.p);
  ASSERT_EQ(recorded.pages.size(), 1u);
  EXPECT_EQ(recorded.pages[0].width, 1000);
  ASSERT_EQ(recorded.paths.size(), 1u);
  const auto &pts = recorded.paths[0].pts;
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_DOUBLE_EQ(pts[0].x, 100);  // (1000 - 800) / 2
  EXPECT_DOUBLE_EQ(pts[0].y, 0);
  EXPECT_DOUBLE_EQ(pts[1].x, 900);
  EXPECT_DOUBLE_EQ(pts[1].y, 800);
}

// The square turns counterclockwise about its centre (500, 400). The corner (900, 0) lies 400
// right of it and 400 below; after 90 degrees that offset is 400 right and 400 above, which gives
// (900, 800).
TEST(Render, RotationTurnsTheDrawingArea) {
  struct Case {
    const char *rotation;
    double x, y;  // where user (100, 0), the lower right corner, lands
  } cases[] = {{"0", 900, 0}, {"90", 900, 800}, {"180", 100, 800}, {"270", 100, 0}};
  for (const Case &c : cases) {
    PlotterParams *params = vx_newplparams();
    vx_setplparam(params, "ROTATION", c.rotation);
    Page page(all_features, params);
    vx_fline_r(page.p, 50, 50, 100, 0);
    vx_endpath_r(page.p);
    ASSERT_EQ(recorded.paths.size(), 1u);
    EXPECT_NEAR(recorded.paths[0].pts[1].x, c.x, 1e-9) << c.rotation;
    EXPECT_NEAR(recorded.paths[0].pts[1].y, c.y, 1e-9) << c.rotation;
    vx_deleteplparams(params);
  }
}

TEST(Render, PolylineIsOnePathUntilMoveOrAttributeChange) {
  Page page(all_features);
  vx_fmove_r(page.p, 0, 0);
  vx_fcont_r(page.p, 10, 0);
  vx_fcont_r(page.p, 10, 10);
  EXPECT_EQ(recorded.paths.size(), 0u);  // still being built
  vx_pencolorname_r(page.p, "red");      // ends it in the old colour
  ASSERT_EQ(recorded.paths.size(), 1u);
  EXPECT_EQ(recorded.paths[0].ops.size(), 3u);
  EXPECT_EQ(recorded.styles[0].pen.r, 0);
  vx_fcont_r(page.p, 0, 10);  // goes on from the current point
  vx_fmove_r(page.p, 50, 50);
  ASSERT_EQ(recorded.paths.size(), 2u);
  EXPECT_EQ(recorded.paths[1].ops[0], Seg::move);
  // The new path opens with a move to the point where the old one stopped, user (10, 10), and 100
  // + 8 * 10 = 180.
  EXPECT_DOUBLE_EQ(recorded.paths[1].pts[0].x, 180);
  EXPECT_EQ(recorded.styles[1].pen.r, 0xFFFF);
}

TEST(Render, EndSubpathBuildsOneCompoundPath) {
  Page page(all_features);
  vx_filltype_r(page.p, 1);
  vx_fillmod_r(page.p, "nonzero-winding");
  vx_fmove_r(page.p, 0, 0);
  vx_fcont_r(page.p, 50, 0);
  vx_fcont_r(page.p, 50, 50);
  vx_closepath_r(page.p);
  vx_endsubpath_r(page.p);
  vx_fmove_r(page.p, 10, 10);  // a hole, in the same path
  vx_fcont_r(page.p, 20, 10);
  vx_fcont_r(page.p, 20, 20);
  vx_endpath_r(page.p);
  ASSERT_EQ(recorded.paths.size(), 1u);
  // Each subpath brings its own move, but only the outer one was closed explicitly, so there is a
  // single close although both are filled.
  EXPECT_EQ(count_ops(recorded.paths[0], Seg::move), 2);
  EXPECT_EQ(count_ops(recorded.paths[0], Seg::close), 1);
  EXPECT_EQ(recorded.styles[0].fill_rule, vx::fill_nonzero);
}

TEST(Render, MaxLineLengthSplitsLongOpenPolylines) {
  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "MAX_LINE_LENGTH", "4");
  Page page(all_features, params);
  vx_fmove_r(page.p, 0, 0);
  // With the limit of 4, a piece ends at its fourth point and the next one starts by repeating it,
  // so the 8 points given are recorded as 4 + 4 + 2.
  for (int i = 1; i <= 7; i++) vx_fcont_r(page.p, i, i % 2);
  vx_endpath_r(page.p);
  ASSERT_EQ(recorded.paths.size(), 3u);  // points 0-3, 3-6, 6-7
  EXPECT_EQ(recorded.paths[0].pts.size(), 4u);
  EXPECT_EQ(recorded.paths[1].pts.size(), 4u);
  EXPECT_EQ(recorded.paths[2].pts.size(), 2u);
  EXPECT_EQ(recorded.paths[1].pts[0].x, recorded.paths[0].pts[3].x);
  // A filled path is kept whole.
  vx_filltype_r(page.p, 1);
  vx_fmove_r(page.p, 0, 0);
  for (int i = 1; i <= 7; i++) vx_fcont_r(page.p, i, i % 2);
  vx_endpath_r(page.p);
  // The record was not cleared, so the three pieces above are still in it and the filled path is
  // the fourth.
  ASSERT_EQ(recorded.paths.size(), 4u);
  EXPECT_EQ(recorded.paths[3].pts.size(), 8u);
  vx_deleteplparams(params);
}

// vx_fcontv_r hands the core what the same vx_fcont_r calls would: the
// same pieces of MAX_LINE_LENGTH, a filled path kept whole, a point that
// is not a number disregarded (and the call then returns -1).
TEST(Render, ARunOfPointsIsDrawnAsOneContPerPoint) {
  const double nan = std::nan("");
  // Eight pairs, the fourth with an x that is not a number, leave seven points. With the starting
  // move and the two points repeated by the second call that makes ten, which the limit of 4
  // splits into 0-3, 3-6 and 6-9, hence the three paths expected when unfilled.
  const std::vector<double> xy = {1, 1, 2, 0, 3, 1, nan, 2, 4, 0, 5, 1, 6, 0, 7, 1};
  for (int fill : {0, 1}) {
    SCOPED_TRACE(fill);
    std::vector<vx::Path> paths[2];
    for (int bulk : {0, 1}) {
      PlotterParams *params = vx_newplparams();
      vx_setplparam(params, "MAX_LINE_LENGTH", "4");
      {
        Page page(all_features, params);
        vx_filltype_r(page.p, fill);
        vx_fmove_r(page.p, 0, 0);
        if (bulk) {
          // The result of -1 reports the bad pair, yet the other seven points are still drawn. The
          // last three calls must add no point, or the paths would differ from those of the single
          // calls.
          EXPECT_EQ(vx_fcontv_r(page.p, static_cast<int>(xy.size() / 2), xy.data()), -1);
          EXPECT_EQ(vx_fcontv_r(page.p, 2, xy.data()), 0);
          EXPECT_EQ(vx_fcontv_r(page.p, 0, nullptr), 0);
          EXPECT_EQ(vx_fcontv_r(page.p, -1, xy.data()), -1);
          EXPECT_EQ(vx_fcontv_r(page.p, 1, nullptr), -1);
        } else {
          for (std::size_t i = 0; i < xy.size(); i += 2) vx_fcont_r(page.p, xy[i], xy[i + 1]);
          for (std::size_t i = 0; i < 4; i += 2) vx_fcont_r(page.p, xy[i], xy[i + 1]);
        }
        vx_endpath_r(page.p);
        // Copied out because making the next recorder clears the record.
        paths[bulk] = recorded.paths;
      }
      vx_deleteplparams(params);
    }
    ASSERT_EQ(paths[0].size(), fill ? 1u : 3u);
    ASSERT_EQ(paths[1].size(), paths[0].size());
    for (std::size_t i = 0; i < paths[0].size(); i++) {
      // The comparison is exact, with no tolerance: both ways of drawing must yield bit for bit
      // the same coordinates.
      EXPECT_EQ(paths[1][i].ops, paths[0][i].ops) << i;
      ASSERT_EQ(paths[1][i].pts.size(), paths[0][i].pts.size()) << i;
      for (std::size_t k = 0; k < paths[0][i].pts.size(); k++) {
        EXPECT_EQ(paths[1][i].pts[k].x, paths[0][i].pts[k].x) << i << " " << k;
        EXPECT_EQ(paths[1][i].pts[k].y, paths[0][i].pts[k].y) << i << " " << k;
      }
    }
  }
}

// The map from user to device coordinates is kept between calls: every
// change of the transformation, of the state stack and of the page must
// reach the next point.
TEST(Render, EveryChangeOfTheTransformationReachesTheNextPoint) {
  Page page(all_features);
  Plotter *p = page.p;
  std::vector<vx::Point> ends;
  // Draws the same user segment each time, so the device position of its end shows which map was
  // in force.
  auto line = [&] {
    vx_fline_r(p, 0, 0, 10, 10);
    vx_endpath_r(p);
    ends.push_back(recorded.paths.back().pts.back());
  };
  line();  // (0, 0)-(100, 100) on the square of 800 at x = 100
  vx_savestate_r(p);
  vx_fscale_r(p, 2, 2);
  line();
  vx_fmarker_r(p, 5, 5, 'A', 1);  // a character marker changes the state and back
  line();
  vx_restorestate_r(p);
  line();
  vx_fspace_r(p, 0, 0, 200, 200);
  line();
  vx_closepl_r(p);
  vx_openpl_r(p);  // a new page starts from the default user space
  vx_fspace_r(p, 0, 0, 50, 50);
  line();
  // User (10, 10) at 8 device units per user unit is (180, 80), and scaling by 2 makes it (260,
  // 160). A space of 200 gives 4 units per user unit, so (140, 40); a space of 50 gives 16, so
  // (260, 160) again.
  const vx::Point expected[] = {{180, 80}, {260, 160}, {260, 160},
                                {180, 80}, {140, 40},  {260, 160}};
  ASSERT_EQ(ends.size(), std::size(expected));
  for (std::size_t i = 0; i < ends.size(); i++) {
    EXPECT_DOUBLE_EQ(ends[i].x, expected[i].x) << i;
    EXPECT_DOUBLE_EQ(ends[i].y, expected[i].y) << i;
  }
}

TEST(Render, CurvesAreFlattenedForDevicesWithoutThem) {
  {
    Page page(all_features);
    vx_fcircle_r(page.p, 50, 50, 10);
    // A circle is a complete path and is recorded without a call to end it.
    ASSERT_EQ(recorded.paths.size(), 1u);
    EXPECT_EQ(count_ops(recorded.paths[0], Seg::cubic), 4);
  }
  {
    Page page(vx::feature_dashes);
    vx_fcircle_r(page.p, 50, 50, 10);
    ASSERT_EQ(recorded.paths.size(), 1u);
    EXPECT_EQ(count_ops(recorded.paths[0], Seg::cubic), 0);
    // The radius of 10 user units is 80 device units around (500, 400), and each vertex of the
    // flattened circle must lie on it to within 0.1.
    for (vx::Point q : recorded.paths[0].pts)
      EXPECT_NEAR(std::hypot(q.x - 500, q.y - 400), 80, 0.1);
  }
}

TEST(Render, ArcTakesTheShorterWayRound) {
  Page page(all_features);
  // The arc runs about (50, 50) from the point to its right to the point below it: 90 degrees
  // clockwise or 270 the other way. The longer way would leave the start (580, 400) upwards.
  vx_farc_r(page.p, 50, 50, 60, 50, 50, 40);  // a quarter turn clockwise
  vx_endpath_r(page.p);
  ASSERT_EQ(recorded.paths.size(), 1u);
  const auto &path = recorded.paths[0];
  ASSERT_EQ(count_ops(path, Seg::cubic), 1);
  EXPECT_NEAR(path.pts.back().x, 500, 1e-9);
  EXPECT_NEAR(path.pts.back().y, 320, 1e-9);
  EXPECT_LT(path.pts[1].y, 400);  // the first control point heads down
}

TEST(Render, LineModesBecomeDashesOrSegments) {
  {
    Page page(all_features);
    vx_linemod_r(page.p, "shortdashed");
    vx_fline_r(page.p, 0, 0, 100, 0);
    vx_endpath_r(page.p);
    ASSERT_EQ(recorded.styles.size(), 1u);
    ASSERT_EQ(recorded.styles[0].dashes.size(), 2u);
    EXPECT_EQ(recorded.styles[0].dashes[0], recorded.styles[0].dashes[1]);
  }
  {
    Page page(0);  // the core cuts the dashes itself
    // Ten on and ten off along 100 user units puts ink at 0-10, 20-30, 40-50, 60-70 and 80-90:
    // five dashes, each a subpath of the one path recorded.
    double dash[2] = {10, 10};
    vx_flinedash_r(page.p, 2, dash, 0);
    vx_fline_r(page.p, 0, 0, 100, 0);
    vx_endpath_r(page.p);
    ASSERT_EQ(recorded.paths.size(), 1u);
    EXPECT_TRUE(recorded.styles[0].dashes.empty());
    EXPECT_EQ(count_ops(recorded.paths[0], Seg::move), 5);  // 80-unit on/off pairs
  }
}

TEST(Render, DisconnectedDrawsADotAtEachVertex) {
  Page page(all_features);
  vx_linemod_r(page.p, "disconnected");
  vx_fmove_r(page.p, 0, 0);
  vx_fcont_r(page.p, 10, 0);
  // The curve starts at the vertex already reached, so the vertices are (0, 0), (10, 0) and (40,
  // 0). Each dot is a small filled shape with one move, which is why the style fills and does not
  // stroke.
  vx_fbezier3_r(page.p, 10, 0, 20, 10, 30, 10, 40, 0);
  vx_endpath_r(page.p);
  ASSERT_EQ(recorded.paths.size(), 1u);
  EXPECT_EQ(count_ops(recorded.paths[0], Seg::move), 3);  // not at the control points
  EXPECT_TRUE(recorded.styles[0].fill);
  EXPECT_FALSE(recorded.styles[0].stroke);
}

TEST(Render, MarkersArePlacedAndSizedInUserUnits) {
  Page page(all_features);
  vx_pencolorname_r(page.p, "blue");
  vx_fmarker_r(page.p, 50, 50, 6, 10);  // a square
  ASSERT_GE(recorded.paths.size(), 1u);
  // The extent is taken over all recorded paths, so the check holds however many paths the marker
  // is made of.
  double lo = 1e9, hi = -1e9;
  for (const vx::Path &path : recorded.paths)
    for (vx::Point q : path.pts) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
  EXPECT_NEAR(lo, 500 - 40, 8);  // about +-0.5 of 10 user units = 80 device units
  EXPECT_NEAR(hi, 500 + 40, 8);
  EXPECT_EQ(recorded.styles[0].pen.b, 0xFFFF);
  EXPECT_TRUE(recorded.styles[0].dashes.empty());
  // The same plotter goes on drawing, so the record is emptied by hand; otherwise styles of the
  // square would be searched too.
  recorded.paths.clear();
  recorded.styles.clear();
  vx_fmarker_r(page.p, 50, 50, 16, 10);  // a filled circle
  bool filled = false;
  for (const vx::PaintStyle &st : recorded.styles) filled = filled || st.fill;
  EXPECT_TRUE(filled);
  // Paths and texts are added up because a marker may reach the driver as either.
  std::size_t before = recorded.paths.size() + recorded.texts.size();
  vx_fmarker_r(page.p, 50, 50, 0, 10);  // no such marker: nothing
  EXPECT_EQ(recorded.paths.size() + recorded.texts.size(), before);
}

TEST(Render, OverflowingDeviceCoordinatesAreDropped) {
  FILE *err = std::tmpfile();
  // Page passes no error stream, so the plotter is made directly here to catch the warning.
  Plotter *p = new_recorder(all_features, nullptr, err);
  vx_openpl_r(p);
  // The end of the line maps to 1e300 * 1e10 = 1e310, beyond the largest double of about 1.8e308.
  // The tiny y scale keeps the determinant near 1, so the matrix itself is not singular.
  vx_fsetmatrix_r(p, 1e300, 0, 0, 1e-300, 0, 0);
  vx_fline_r(p, 0, 0, 1e10, 1);
  vx_endpath_r(p);
  vx_alabel_r(p, 'l', 'x', "text");
  EXPECT_TRUE(recorded.paths.empty());
  EXPECT_TRUE(recorded.texts.empty());
  vx_deletepl_r(p);
  EXPECT_GT(std::ftell(err), 0);
  std::fclose(err);
}

TEST(Render, WidthsColoursAndFillLevels) {
  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "EMULATE_COLOR", "yes");
  Page page(all_features, params);
  vx_fbox_r(page.p, 0, 0, 10, 10);
  vx_flinewidth_r(page.p, 1);
  vx_fillcolorname_r(page.p, "blue");
  vx_filltype_r(page.p, 0x8000);
  vx_pencolorname_r(page.p, "red");
  vx_fbox_r(page.p, 0, 0, 10, 10);
  vx_flinewidth_r(page.p, 0);
  vx_fbox_r(page.p, 0, 0, 10, 10);
  // One style per box, in drawing order: width never set, width 1, and width 0, which is passed on
  // as 0 and not replaced by the default.
  ASSERT_EQ(recorded.styles.size(), 3u);
  EXPECT_EQ(recorded.styles[0].line_width, 2.5);  // the device default
  EXPECT_FALSE(recorded.styles[0].fill);
  EXPECT_DOUBLE_EQ(recorded.styles[1].line_width, 8);  // 1 user unit = 8 device units
  EXPECT_TRUE(recorded.styles[1].fill);
  const vx::Color16 &f = recorded.styles[1].fill_color, &pen = recorded.styles[1].pen;
  EXPECT_EQ(f.r, f.b);  // grey
  // Blue as grey is 0.11 * 65535, about 7209. Fill level 0x8000 takes it half of the remaining way
  // to white, 7209 + 29163 = 36372. The pen is turned grey too but ignores the fill level.
  EXPECT_NEAR(f.r, 0.11 * 0xFFFF + 0.5 * (1 - 0.11) * 0xFFFF, 2);
  EXPECT_NEAR(pen.r, 0.30 * 0xFFFF, 1);
  EXPECT_EQ(recorded.styles[2].line_width, 0);
  vx_deleteplparams(params);
}

TEST(Render, PageBackgroundAndErase) {
  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "BG_COLOR", "yellow");
  Page page(all_features, params);
  // The colour from the parameter arrives with the page setup and adds no entry to the erases, so
  // the count of 1 below comes from the explicit erase alone.
  EXPECT_EQ(recorded.pages[0].background.b, 0);
  vx_bgcolorname_r(page.p, "blue");
  vx_erase_r(page.p);
  ASSERT_EQ(recorded.erases.size(), 1u);
  EXPECT_EQ(recorded.erases[0].b, 0xFFFF);
  vx_closepl_r(page.p);
  EXPECT_EQ(recorded.ended, 1);
  vx_deleteplparams(params);
}

TEST(Render, LabelsAreHandedToTheDevice) {
  Page page(all_features | vx::feature_ps_fonts);
  vx_fontname_r(page.p, "NoSuchFont");
  vx_ffontsize_r(page.p, 10);
  vx_fmove_r(page.p, 50, 50);
  vx_alabel_r(page.p, 'l', 'x', "abc");
  // An unknown font must still draw something, and either a text run or paths will do. The
  // position and size are checked only for a text run: size 10 becomes 80, and (50, 50) becomes
  // (500, 400).
  ASSERT_GE(recorded.texts.size() + recorded.paths.size(), 1u);
  if (!recorded.texts.empty()) {
    EXPECT_DOUBLE_EQ(recorded.texts[0].size, 80);
    EXPECT_NEAR(recorded.texts[0].origin.x, 500, 1e-9);
    EXPECT_NEAR(recorded.texts[0].origin.y, 400, 1e-9);
  }
}

}  // namespace
