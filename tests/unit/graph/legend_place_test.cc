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

TEST(LegendPlace, ThinLinesInkThePixelsOfTheirSmoothedDrawing) {
  // A grid of 100 by 50 pixels; the plot area starts a quarter of a pixel
  // into the first column and ends within the last.
  GridShape shape;
  shape.nx = 100, shape.ny = 50, shape.ox = 0.25, shape.oy = 0, shape.sx = 99.5, shape.sy = 50;
  struct Case {
    const char *what;
    double u0, v0, u1, v1;
    double want;
  } cases[] = {
      {"a level line: one crisp row from the cell of one end to the other", 10.3, 20.6, 40.7, 20.6,
       31},
      {"an upright one: one column", 5.5, 2.2, 5.5, 12.9, 11},
      {"a slanted one: two cells across at each column between its ends", 10.5, 10.3, 30.5, 15.3,
       2 * 21},
      {"shorter than a cell: a dot across two cells", 10.2, 10.2, 10.6, 10.4, 2},
      {"on a cell's middle it inks that cell only", 10.2, 10.5, 10.6, 10.5, 1},
      {"wholly outside the plot area: nothing", 0.1, 60, 20, 70, 0},
  };
  for (const Case &c : cases) {
    OccupancyGrid grid(shape);
    grid.add_thin_segment(c.u0, c.v0, c.u1, c.v1);
    EXPECT_DOUBLE_EQ(grid.total(), c.want) << c.what;
  }
  // A box counts every cell it reaches into, as a box painted on the
  // pixels does.
  OccupancyGrid grid(shape);
  grid.add_thin_segment(0.25, 20.5, 99.75, 20.5);
  const double f = 1 / 99.5;  // a cell in fractions across
  EXPECT_DOUBLE_EQ(grid.covered_whole({10.1 * f, 0.4, 12.2 * f, 0.5}), 3);
  EXPECT_NEAR(grid.covered({10.25 * f, 0.4, 12.25 * f, 0.5}), 2, 1e-9);
}

TEST(LegendPlace, FilledRegionsAndMarkerShapesCountWhatTheyInk) {
  constexpr int N = OccupancyGrid::cells_per_side;
  // A filled triangle over the lower right half of the area: half the
  // cells, and none above the diagonal; a bow tie (even-odd) its two
  // wings only; degenerate or not-a-number polygons nothing.
  OccupancyGrid fill;
  const double u[] = {0, N, N}, v[] = {0, 0, N};
  fill.add_fill(u, v, 3);
  EXPECT_NEAR(fill.total(), 0.5 * N * N, N);
  EXPECT_NEAR(fill.covered({0, 0.75, 0.25, 1}), 0, 1e-9);
  OccupancyGrid bow;
  const double bu[] = {0, N, 0, N}, bv[] = {0, N, N, 0};
  bow.add_fill(bu, bv, 4);
  EXPECT_NEAR(bow.covered({0.45, 0, 0.55, 0.3}), 0.1 * 0.3 * N * N, 0.05 * N);
  EXPECT_NEAR(bow.covered({0, 0.45, 0.3, 0.55}), 0, 0.01 * N);
  const double nu[] = {0, NAN, N}, nv[] = {0, 1, 2};
  bow.add_fill(nu, nv, 3);
  bow.add_fill(u, v, 2);
  OccupancyGrid none;
  none.add_fill(nu, nv, 3);
  EXPECT_DOUBLE_EQ(none.total(), 0);
  // Of markers as large, a filled one inks its square, an outline a ring
  // (its middle stays clear), strokes less than the square.
  using Ink = OccupancyGrid::MarkerInk;
  auto inked = [](Ink ink) {
    OccupancyGrid g;
    g.add_marker(0.5, 0.5, ink, 8, 2);
    return g;
  };
  const double solid = inked(Ink::solid).total(), ring = inked(Ink::outline).total(),
               strokes = inked(Ink::strokes).total();
  EXPECT_DOUBLE_EQ(solid, 17 * 17);
  EXPECT_GT(ring, 2 * M_PI * 7);
  EXPECT_LT(ring, 0.5 * solid);
  EXPECT_NEAR(inked(Ink::outline).covered({0.49, 0.49, 0.51, 0.51}), 0, 1e-9);
  EXPECT_LT(strokes, 0.5 * solid);
  // A marker past the area's edge marks only what lies inside.
  OccupancyGrid edge;
  edge.add_marker(0, 0, Ink::solid, 3, 2);
  EXPECT_DOUBLE_EQ(edge.total(), 16);
}

}  // namespace
