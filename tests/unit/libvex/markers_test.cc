/*
 * Checks that marker_shape accepts exactly the types 1 to 31 among those tried, giving an outline,
 * a filled part or both within a square of side 1 about the origin, and that it refuses other
 * types without adding any points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "markers.h"

using namespace vx;

TEST(Markers, ThirtyOneShapesInTheUnitFrame) {
  // Types whose shape is (partly) filled.
  const int filled[] = {1, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
  for (int type = 1; type <= 31; type++) {
    MarkerShape m;
    ASSERT_TRUE(marker_shape(type, &m)) << type;
    bool has_fill = std::find(std::begin(filled), std::end(filled), type) != std::end(filled);
    EXPECT_EQ(!m.filled.empty(), has_fill) << type;
    // A type that is not in the filled list must have an outline, or it would draw nothing.
    EXPECT_TRUE(!m.outline.empty() || has_fill) << type;
    bool half = type >= 23 && type <= 29;
    for (const Path *p : {&m.outline, &m.filled})
      for (Point q : p->pts) {
        // Control points of curves are checked too. A cubic stays within the hull of its control
        // points, so the drawn shape is inside the square as well.
        EXPECT_LE(std::fabs(q.x), 0.5 + 1e-9) << type;
        EXPECT_LE(std::fabs(q.y), 0.5 + 1e-9) << type;
      }
    if (half) {  // the lower half is filled
      for (Point q : m.filled.pts) EXPECT_LE(q.y, 1e-9) << type;
    }
  }
}

TEST(Markers, OutsideTheRangeThereIsNoShape) {
  MarkerShape m;
  for (int type : {0, -1, 32, 1000}) {
    EXPECT_FALSE(marker_shape(type, &m)) << type;
    EXPECT_TRUE(m.outline.empty() && m.filled.empty());
  }
}
