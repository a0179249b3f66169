// Affine maps, curve flattening and dashing.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry.h"

namespace {

using vx::Affine;
using vx::Path;
using vx::Point;
using vx::Seg;

// Each op is paired with the point of the same index, which holds only when the path has no
// cubics, so callers pass flattened or straight paths. Moves add nothing.
double length(const Path &p) {
  double sum = 0;
  for (std::size_t i = 1; i < p.pts.size(); i++)
    if (p.ops[i] == Seg::line)
      sum += std::hypot(p.pts[i].x - p.pts[i - 1].x, p.pts[i].y - p.pts[i - 1].y);
  return sum;
}

TEST(Geometry, ComposeAndInvert) {
  Affine scale{2, 0, 0, 3, 0, 0}, shift{1, 0, 0, 1, 10, 20};
  // (1, 1) is scaled to (2, 3) and then shifted to (12, 23). In the other order it would come out
  // as (22, 63).
  Point q = vx::affine_then(scale, shift).apply({1, 1});  // scale first
  EXPECT_DOUBLE_EQ(q.x, 12);
  EXPECT_DOUBLE_EQ(q.y, 23);
  Affine m{0.5, 0.25, -1, 2, 3, 4}, inv;
  ASSERT_TRUE(vx::affine_invert(m, &inv));
  Point r = inv.apply(m.apply({7, -5}));
  EXPECT_NEAR(r.x, 7, 1e-12);
  EXPECT_NEAR(r.y, -5, 1e-12);
  // The determinant is 1*4 - 2*2 = 0, so there is no inverse.
  EXPECT_FALSE(vx::affine_invert(Affine{1, 2, 2, 4, 0, 0}, &inv));
}

TEST(Geometry, FlattenedCircleStaysOnTheCircle) {
  Path p;
  p.move_to({100, 0});
  vx::append_elliptic_arc(p, {0, 0}, {100, 0}, {0, 100}, 0, 2 * M_PI);
  EXPECT_EQ(p.ops.size(), 5u);  // a move and four quarter cubics
  Path flat = vx::flatten(p, 0.01);
  ASSERT_GT(flat.pts.size(), 20u);
  // The bound is looser than the flattening tolerance of 0.01 because a quarter-circle cubic
  // itself strays from the circle by about 0.027 at this radius.
  for (Point q : flat.pts) EXPECT_NEAR(std::hypot(q.x, q.y), 100, 0.05);
  EXPECT_NEAR(length(flat), 2 * M_PI * 100, 0.1);
}

TEST(Geometry, DashesFollowThePatternAcrossCorners) {
  Path p;
  p.move_to({0, 0});
  p.line_to({10, 0});
  p.line_to({10, 10});
  Path d = vx::dash_path(p, {3, 2}, 0);
  // On 0-3, 5-8, 10-13 (from the corner up) and 15-18.
  int moves = 0;
  for (Seg s : d.ops) moves += s == Seg::move;
  EXPECT_EQ(moves, 4);
  double on = 0;
  for (std::size_t i = 1; i < d.pts.size(); i++)
    if (d.ops[i] == Seg::line)
      on += std::hypot(d.pts[i].x - d.pts[i - 1].x, d.pts[i].y - d.pts[i - 1].y);
  // Four dashes of 3 make 12 of the 20 units of path.
  EXPECT_NEAR(on, 12, 1e-9);
  // An offset shifts the pattern; an empty or all-zero pattern leaves it solid.
  Path shifted = vx::dash_path(p, {3, 2}, 3);
  // Offset 3 starts at the end of a dash, so the gap of 2 comes first and drawing begins at x = 2.
  EXPECT_DOUBLE_EQ(shifted.pts[0].x, 2);
  EXPECT_EQ(vx::dash_path(p, {0, 0}, 0).ops.size(), p.ops.size());
  EXPECT_EQ(vx::dash_path(p, {}, 0).ops.size(), p.ops.size());
}

TEST(Geometry, HugeSegmentsAreNotCutIntoBillionsOfDashes) {
  Path p;
  p.move_to({0, 0});
  p.line_to({1e12, 0});
  Path d = vx::dash_path(p, {1, 1}, 0);
  // Following the pattern here would take 5e11 dashes.
  EXPECT_LE(d.ops.size(), 4u);
  // Many long segments share one budget of pieces.
  Path zigzag;
  zigzag.move_to({0, 0});
  for (int i = 1; i <= 1000; i++) zigzag.line_to({i * 1.0, (i % 2) * 50000.0});
  // The zigzag is about 50 million units long, which would make some 25 million dashes if nothing
  // limited them.
  EXPECT_LT(vx::dash_path(zigzag, {1, 1}, 0).ops.size(), 2100000u);
}

}  // namespace
