// The colour maps: their tables against entries of the published maps, and
// the evaluation between entries, at the ends and beyond them.
#include "colormap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One colour that a map has to give at a known place in its table.
struct Entry {
  const char *map;
  int index;  // of 256
  Rgb rgb;
};

// Entries of the published 256-entry tables.
const Entry published[] = {
    {"viridis", 0, {0.267004, 0.004874, 0.329415}},
    {"viridis", 37, {0.274128, 0.199721, 0.498911}},
    {"viridis", 128, {0.127568, 0.566949, 0.550556}},
    {"viridis", 200, {0.440137, 0.811138, 0.340967}},
    {"viridis", 255, {0.993248, 0.906157, 0.143936}},
    {"cividis", 0, {0.000000, 0.135112, 0.304751}},
    {"cividis", 37, {0.136830, 0.234216, 0.432148}},
    {"cividis", 128, {0.488697, 0.485318, 0.471008}},
    {"cividis", 200, {0.769353, 0.707035, 0.408516}},
    {"cividis", 255, {0.995737, 0.909344, 0.217772}},
    {"magma", 0, {0.001462, 0.000466, 0.013866}},
    {"magma", 37, {0.140858, 0.068654, 0.324538}},
    {"magma", 128, {0.716387, 0.214982, 0.475290}},
    {"magma", 200, {0.992785, 0.594891, 0.410283}},
    {"magma", 255, {0.987053, 0.991438, 0.749504}},
    {"inferno", 0, {0.001462, 0.000466, 0.013866}},
    {"inferno", 37, {0.162689, 0.043554, 0.333277}},
    {"inferno", 128, {0.735683, 0.215906, 0.330245}},
    {"inferno", 200, {0.985952, 0.615750, 0.025592}},
    {"inferno", 255, {0.988362, 0.998364, 0.644924}},
    {"plasma", 0, {0.050383, 0.029803, 0.527975}},
    {"plasma", 37, {0.331426, 0.006261, 0.641316}},
    {"plasma", 128, {0.798216, 0.280197, 0.469538}},
    {"plasma", 200, {0.984199, 0.629718, 0.224595}},
    {"plasma", 255, {0.940015, 0.975158, 0.131326}},
};

// The published components have six decimals, hence the tolerance of 1e-6; what names the map or
// case in a failure.
void expect_rgb(Rgb got, Rgb want, const char *what) {
  EXPECT_NEAR(got.r, want.r, 1e-6) << what;
  EXPECT_NEAR(got.g, want.g, 1e-6) << what;
  EXPECT_NEAR(got.b, want.b, 1e-6) << what;
}

TEST(Colormap, TablesHoldThePublishedEntries) {
  for (const Entry &e : published) {
    const Colormap *map = find_colormap(e.map);
    // ASSERT stops the test here, since the next lines dereference the pointer.
    ASSERT_NE(map, nullptr) << e.map;
    ASSERT_EQ(map->size, 256) << e.map;
    // 256 entries have 255 steps between them, so entry i lies at i / 255: entry 0 at 0 and entry
    // 255 at 1. Dividing by 256 would land between entries.
    expect_rgb(colormap_color(*map, e.index / 255.0), e.rgb, e.map);
  }
}

TEST(Colormap, NamesAndTheDefault) {
  EXPECT_STREQ(default_colormap().name, "viridis");
  EXPECT_EQ(colormap_names(), "viridis, cividis, magma, inferno, plasma, gray, rdbu");
  // Lookup is case-sensitive, and an unknown or empty name gives a null pointer, not the default
  // map.
  EXPECT_EQ(find_colormap("Viridis"), nullptr);
  EXPECT_EQ(find_colormap(""), nullptr);
}

TEST(Colormap, BetweenEntriesAndBeyondTheEnds) {
  const Colormap &gray = *find_colormap("gray");
  expect_rgb(colormap_color(gray, 0.25), {0.25, 0.25, 0.25}, "gray 0.25");
  expect_rgb(colormap_color(gray, -3), {0, 0, 0}, "below");
  expect_rgb(colormap_color(gray, 7), {1, 1, 1}, "above");
  // Clamping by comparisons alone can let a NaN through to the table index; it has to give the
  // colour of the low end.
  expect_rgb(colormap_color(gray, NAN), {0, 0, 0}, "NaN");
  // The diverging map is white at its middle, blue below and red above.
  const Colormap &rdbu = *find_colormap("rdbu");
  Rgb mid = colormap_color(rdbu, 0.5), lo = colormap_color(rdbu, 0), hi = colormap_color(rdbu, 1);
  // The middle is slightly short of full white: 247 / 255 is about 0.969.
  EXPECT_NEAR(mid.r, 247 / 255.0, 1e-6);
  EXPECT_GT(lo.b, lo.r);
  EXPECT_GT(hi.r, hi.b);
}

// The fraction is not clamped: -5 in 0 to 10 gives -0.5, and colormap_color handles what lies
// beyond the ends. A reversed range works by the same formula, (2.5 - 10) / (0 - 10) = 0.75. An
// empty range gives 0.5 where that formula would divide by zero. On a log range 10 lies a third of
// the way from 1 to 1000, and 0, which has no logarithm, gives NaN.
TEST(Colormap, FractionOfARange) {
  struct Case {
    ColorRange range;
    double v, want;
  } cases[] = {
      {{0, 10, false}, 5, 0.5},  {{0, 10, false}, -5, -0.5},     {{10, 0, false}, 2.5, 0.75},
      {{3, 3, false}, 3, 0.5},   {{1, 1000, true}, 10, 1.0 / 3}, {{1, 1000, true}, 0, NAN},
      {{0, 1, false}, NAN, NAN},
  };
  for (const Case &c : cases) {
    double got = color_fraction(c.range, c.v);
    // A NaN is not near anything, itself included, so EXPECT_NEAR cannot check for it.
    if (std::isnan(c.want))
      EXPECT_TRUE(std::isnan(got)) << c.v;
    else
      EXPECT_NEAR(got, c.want, 1e-12) << c.v;
  }
}

}  // namespace
