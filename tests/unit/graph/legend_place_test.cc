// The legend's place: the occupancy grid, the named spots, and the choice
// of the least covered spot.
#include "legend_place.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LegendPlace, SpotsByName) {
  for (const char *name : {"ne", "nw", "se", "sw", "n", "s", "e", "w", "c", "outside"}) {
    auto spot = legend_spot_named(name);
    ASSERT_TRUE(spot) << name;
    EXPECT_STREQ(legend_spot_name(*spot), name);
  }
  EXPECT_FALSE(legend_spot_named("NE"));
  EXPECT_FALSE(legend_spot_named("best"));
}

TEST(LegendPlace, BoxesAtTheSpotsKeepTheInset) {
  FracBox ne = legend_box_at(LegendSpot::ne, 0.2, 0.1, 0.02);
  EXPECT_DOUBLE_EQ(ne.x1, 0.98);
  EXPECT_DOUBLE_EQ(ne.y1, 0.98);
  EXPECT_NEAR(ne.x0, 0.78, 1e-12);
  FracBox sw = legend_box_at(LegendSpot::sw, 0.2, 0.1, 0.02);
  EXPECT_DOUBLE_EQ(sw.x0, 0.02);
  EXPECT_DOUBLE_EQ(sw.y0, 0.02);
  FracBox c = legend_box_at(LegendSpot::c, 0.2, 0.1, 0.02);
  EXPECT_NEAR((c.x0 + c.x1) / 2, 0.5, 1e-12);
  EXPECT_NEAR((c.y0 + c.y1) / 2, 0.5, 1e-12);
}

TEST(LegendPlace, SegmentsMarkTheCellsTheyCrossOnce) {
  OccupancyGrid grid;
  grid.add_segment(0, 0.5, 1, 0.5);  // across the middle
  EXPECT_DOUBLE_EQ(grid.total(), OccupancyGrid::cells_per_side);
  EXPECT_DOUBLE_EQ(grid.covered({0, 0.6, 1, 1}), 0);
  grid.add_segment(-5, 2, -4, 3);  // wholly outside: nothing
  grid.add_segment(NAN, 0, 1, 1);  // not a number: nothing
  grid.add_point(2, 2);            // outside: nothing
  EXPECT_DOUBLE_EQ(grid.total(), OccupancyGrid::cells_per_side);
  grid.add_point(0.1, 0.9);
  EXPECT_DOUBLE_EQ(grid.covered({0, 0.6, 1, 1}), 1);
  // A box holding half of a marked cell counts half of it.
  const double cell = 1.0 / OccupancyGrid::cells_per_side;
  const double x = std::floor(0.1 / cell) * cell, y = std::floor(0.9 / cell) * cell;
  EXPECT_NEAR(grid.covered({x + cell / 2, y, x + 2 * cell, y + cell}), 0.5, 1e-9);
  // Widened marks cover the cells around theirs.
  OccupancyGrid wide;
  wide.add_point(0.5, 0.5, 2);
  EXPECT_DOUBLE_EQ(wide.total(), 25);
  wide.add_segment(0, 0.2, 1, 0.2, 1);
  EXPECT_DOUBLE_EQ(wide.total(), 25 + 3 * OccupancyGrid::cells_per_side);
}

TEST(LegendPlace, TheLeastCoveredSpotWins) {
  struct Case {
    const char *what;
    void (*draw)(OccupancyGrid &);
    LegendSpot want;
  } cases[] = {
      {"nothing drawn: the first spot", [](OccupancyGrid &) {}, LegendSpot::ne},
      {"a rising line leaves nw and se; nw comes first",
       [](OccupancyGrid &g) { g.add_segment(0, 0, 1, 1); }, LegendSpot::nw},
      {"a falling line leaves ne", [](OccupancyGrid &g) { g.add_segment(0, 1, 1, 0); },
       LegendSpot::ne},
      {"a line along the top leaves se before the others below",
       [](OccupancyGrid &g) { g.add_segment(0, 0.9, 1, 0.9); }, LegendSpot::se},
      {"a sine whose hump is on the left leaves ne",
       [](OccupancyGrid &g) {
         for (int i = 0; i < 100; ++i) {
           double x0 = i / 100.0, x1 = (i + 1) / 100.0;
           auto y = [](double x) { return 0.5 + 0.48 * std::sin(2 * M_PI * x); };
           g.add_segment(x0, y(x0), x1, y(x1));
         }
       },
       LegendSpot::ne},
  };
  for (const Case &c : cases) {
    OccupancyGrid grid;
    c.draw(grid);
    LegendChoice choice = choose_legend_place(grid, 0.25, 0.15, 0.02);
    EXPECT_EQ(choice.spot, c.want) << c.what;
    EXPECT_NEAR(grid.covered(choice.box), 0, 1e-9) << c.what;
  }
}

TEST(LegendPlace, CrowdedOrTooLargeGoesOutside) {
  OccupancyGrid dense;
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 200; ++j) dense.add_point(i / 200.0, j / 200.0);
  EXPECT_EQ(choose_legend_place(dense, 0.2, 0.2, 0.02).spot, LegendSpot::outside);
  OccupancyGrid empty;
  EXPECT_EQ(choose_legend_place(empty, 0.99, 0.2, 0.02).spot, LegendSpot::outside);
}

}  // namespace
