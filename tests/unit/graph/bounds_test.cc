// Data bounds: only what will be visible within the given limits counts.
#include <gtest/gtest.h>

#include <cmath>

#include <vector>

#include "misc.h"

namespace {

Point pt(double x, double y, bool pendown, int linemode = 1, double fill = -1.0) {
  Point p{};
  p.x = x;
  p.y = y;
  p.pendown = pendown;
  p.linemode = linemode;
  p.fill_fraction = fill;
  return p;
}

struct Box {
  double x_min, y_min, x_max, y_max;
  bool spec_x_min, spec_y_min, spec_x_max, spec_y_max;
};

Box bounds(const std::vector<Point> &points, Box l, int clip_mode = 1, bool transpose = false) {
  PointStore store;
  for (const Point &p : points) store.append(p);
  BoundsRequest r;
  r.x.min = l.x_min, r.x.max = l.x_max, r.y.min = l.y_min, r.y.max = l.y_max;
  r.x.spec_min = l.spec_x_min, r.x.spec_max = l.spec_x_max;
  r.y.spec_min = l.spec_y_min, r.y.spec_max = l.spec_y_max;
  r.transpose_axes = transpose;
  r.clip_mode = clip_mode;
  View v = data_bounds(store, r);
  l.x_min = v.x_min, l.x_max = v.x_max, l.y_min = v.y_min, l.y_max = v.y_max;
  return l;
}

const Box none = {0, 0, 0, 0, false, false, false, false};
const Box x_0_10 = {0, 0, 10, 0, true, false, true, false};

TEST(DataBounds, NoLimitsGivesTheExtremes) {
  Box l = bounds({pt(3, -1, false), pt(-2, 5, true), pt(7, 4, false)}, none);
  EXPECT_EQ(l.x_min, -2);
  EXPECT_EQ(l.x_max, 7);
  EXPECT_EQ(l.y_min, -1);
  EXPECT_EQ(l.y_max, 5);
}

TEST(DataBounds, SegmentsCountWithTheirVisibleParts) {
  std::vector<Point> line = {pt(-5, 100, false), pt(5, 1, true), pt(15, -100, true)};
  Box l = bounds(line, x_0_10);
  EXPECT_DOUBLE_EQ(l.y_min, -49.5);
  EXPECT_DOUBLE_EQ(l.y_max, 50.5);
  EXPECT_EQ(l.x_min, 0);  // given limits are untouched
  EXPECT_EQ(l.x_max, 10);

  // Symbols only: the outside points do not count at all.
  std::vector<Point> symbols = {pt(-5, 100, false, 0), pt(5, 1, true, 0), pt(15, -100, true, 0)};
  l = bounds(symbols, x_0_10);
  EXPECT_EQ(l.y_min, 1);
  EXPECT_EQ(l.y_max, 1);

  // Clip mode 0 draws only segments with both ends inside.
  l = bounds(line, x_0_10, 0);
  EXPECT_EQ(l.y_min, 1);
  EXPECT_EQ(l.y_max, 1);
}

TEST(DataBounds, SegmentCrossingTheBoxCountsInModeTwoAndWhenFilled) {
  std::vector<Point> crossing = {pt(5, 0, false), pt(-5, 10, true), pt(15, 30, true)};
  // The second segment passes x = 0..10 with both ends outside.
  Box mode1 = bounds(crossing, x_0_10, 1);
  EXPECT_EQ(mode1.y_min, 0);
  EXPECT_EQ(mode1.y_max, 5);
  Box mode2 = bounds(crossing, x_0_10, 2);
  EXPECT_EQ(mode2.y_max, 25);
  std::vector<Point> filled = {pt(5, 0, false, 1, 0.5), pt(-5, 10, true, 1, 0.5),
                               pt(15, 30, true, 1, 0.5)};
  EXPECT_EQ(bounds(filled, x_0_10, 0).y_max, 25);
}

TEST(DataBounds, EmptyAndInvisibleData) {
  Box l = bounds({}, none);
  EXPECT_EQ(l.x_min, 0);
  EXPECT_EQ(l.x_max, 0);
  // A missing maximum follows the minimum, given or not.
  l = bounds({}, {3, 0, 0, 0, true, false, false, false});
  EXPECT_EQ(l.x_max, 3);
  // Nothing inside the given x limits: every missing limit becomes 0.
  l = bounds({pt(20, 7, false), pt(30, 8, false)}, x_0_10);
  EXPECT_EQ(l.y_min, 0);
  EXPECT_EQ(l.y_max, 0);
}

TEST(DataBounds, ReversedGivenLimitsAndTransposition) {
  // Limits given in decreasing order still make a box.
  Box rev = {10, 0, 0, 0, true, false, true, false};
  Box l = bounds({pt(5, 1, false, 0), pt(20, 9, false, 0)}, rev);
  EXPECT_EQ(l.y_max, 1);
  // Transposed points hold the value read first in y; the x limits apply to it.
  l = bounds({pt(1, 5, false, 0), pt(9, 20, false, 0)}, x_0_10, 1, true);
  EXPECT_EQ(l.y_min, 1);
  EXPECT_EQ(l.y_max, 1);
}

// The bounds clip as the point plotter clips: with its tolerance of 10^-6
// of the range at a limit, and without overflow for ends far outside.
TEST(DataBounds, ClippedAsThePlotterClips) {
  // A symbol 10^-7 of the range beyond the limit is drawn, so it counts.
  Box l = bounds({pt(5, 1, false, 0), pt(10.000001, 9, false, 0)}, x_0_10);
  EXPECT_EQ(l.y_max, 9);
  // Further out it is neither drawn nor counted.
  l = bounds({pt(5, 1, false, 0), pt(10.0001, 9, false, 0)}, x_0_10);
  EXPECT_EQ(l.y_max, 1);
  // A steep segment with ends near the largest doubles: the crossings at
  // x = -50 and 50 are found without the product overflowing.
  Box x_50 = {-50, 0, 50, 0, true, false, true, false};
  l = bounds({pt(-100, -8e307, false), pt(100, 8e307, true)}, x_50, 2);
  EXPECT_DOUBLE_EQ(l.y_min, -4e307);
  EXPECT_DOUBLE_EQ(l.y_max, 4e307);
  Box x_m1_1 = {-1, 0, 1, 0, true, false, true, false};
  // Ends whose difference is no number leave nothing to count.
  l = bounds({pt(-1.5e308, -1.7e308, false), pt(1.5e308, 1.7e308, true)}, x_m1_1, 2);
  EXPECT_TRUE(std::isfinite(l.y_min) && std::isfinite(l.y_max));
}

}  // namespace

namespace {

TEST(DataBounds, ErrorBarsOfVisiblePointsAreIncluded) {
  Point a = pt(1, 2, false, 0), b = pt(2, 3, false, 0), outside = pt(20, 0, false, 0);
  a.have_y_errorbar = b.have_y_errorbar = outside.have_y_errorbar = true;
  a.ymin = 1.5, a.ymax = 2.5;
  b.ymin = -4, b.ymax = 10;
  outside.ymin = -100, outside.ymax = 100;
  Box l = bounds({a, b, outside}, x_0_10);
  EXPECT_EQ(l.y_min, -4);
  EXPECT_EQ(l.y_max, 10);
  // Transposed, the bar read as vertical is the point's horizontal one.
  Point t = pt(5, 1, false, 0);
  t.have_x_errorbar = true;
  t.xmin = 3, t.xmax = 7;
  l = bounds({t}, none, 1, true);
  EXPECT_EQ(l.y_min, 3);
  EXPECT_EQ(l.y_max, 7);
  EXPECT_EQ(l.x_min, 1);
  // A bar cut at a logarithmic axis (its end at minus infinity) leaves
  // that side of the bounds to the rest.
  b.ymin = -HUGE_VAL;
  l = bounds({a, b}, none);
  EXPECT_EQ(l.y_min, 1.5);
  EXPECT_EQ(l.y_max, 10);
}

}  // namespace
