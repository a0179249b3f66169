// Colour names, "#rrggbb", grey emulation and fill levels.
#include <gtest/gtest.h>

#include "color.h"

namespace {

using vx::Color16;

TEST(Color, NamesFromTheX11SetInAnySpelling) {
  struct Case {
    const char *name;
    Color16 want;
  } cases[] = {
      {"red", {0xFFFF, 0, 0}},
      {"Alice Blue", {0xF0F0, 0xF8F8, 0xFFFF}},
      {"aliceblue", {0xF0F0, 0xF8F8, 0xFFFF}},
      {"LightGoldenrodYellow", {0xFAFA, 0xFAFA, 0xD2D2}},
      {"grey50", {0x7F7F, 0x7F7F, 0x7F7F}},
      {"gray50", {0x7F7F, 0x7F7F, 0x7F7F}},
      {"gray", {0xBEBE, 0xBEBE, 0xBEBE}},
      {"#ff8000", {0xFFFF, 0x8080, 0}},
      {"#FF8000", {0xFFFF, 0x8080, 0}},
  };
  for (const Case &c : cases) {
    // The odd starting values reveal a component that color_parse does not set. In the table, each
    // 8-bit component is widened by repeating its byte, as 0x80 becomes 0x8080.
    Color16 got{1, 2, 3};
    ASSERT_TRUE(vx::color_parse(c.name, &got)) << c.name;
    EXPECT_EQ(got.r, c.want.r) << c.name;
    EXPECT_EQ(got.g, c.want.g) << c.name;
    EXPECT_EQ(got.b, c.want.b) << c.name;
  }
  EXPECT_GT(vx::color_name_count, 500);
  // Strictly ascending byte order is required, so a duplicate name fails as well as a misplaced
  // one.
  for (int i = 1; i < vx::color_name_count; i++)
    ASSERT_LT(std::string(vx::color_names[i - 1].name), std::string(vx::color_names[i].name));
}

TEST(Color, UnknownNamesLeaveTheColourAlone) {
  // One digit too few, one too many, and the right length with letters that are not hexadecimal.
  for (const char *bad : {"", "nosuch", "#12345", "#1234567", "#gg0000",
                          "averyveryveryveryveryveryveryveryveryveryveryveryverylongname"}) {
    Color16 c{1, 2, 3};
    EXPECT_FALSE(vx::color_parse(bad, &c)) << bad;
    EXPECT_EQ(c.r, 1);
  }
  Color16 c;
  EXPECT_FALSE(vx::color_parse(nullptr, &c));
}

TEST(Color, FillLevelsBlendTowardsWhite) {
  Color16 red{0xFFFF, 0, 0};
  // The scale runs from 1, the full colour, to 0xFFFF, white. Red is already at its maximum, so
  // only the other components move.
  EXPECT_EQ(vx::color_at_fill_level(red, 1).g, 0);
  EXPECT_EQ(vx::color_at_fill_level(red, 0xFFFF).g, 0xFFFF);
  Color16 half = vx::color_at_fill_level(red, 0x8000);
  EXPECT_EQ(half.r, 0xFFFF);
  EXPECT_NEAR(half.g, 0x8000, 1);
  Color16 grey = vx::color_to_grey(Color16{0xFFFF, 0, 0});
  EXPECT_EQ(grey.r, grey.b);
  // Red counts for 0.30 of the grey: 0.30 * 65535 is 19660.5, and the tolerance admits rounding
  // either way.
  EXPECT_NEAR(grey.r, 0.30 * 0xFFFF, 1);
  EXPECT_EQ(vx::color_from_ints(0x1FFFF, -1, 5).r, 0xFFFF);
  // Green was given as -1, yet it comes out at full value and not as 0.
  EXPECT_EQ(vx::color_from_ints(0x1FFFF, -1, 5).g, 0xFFFF);
}

}  // namespace
