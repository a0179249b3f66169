// Plotter parameters: defaults, validation, page and bitmap sizes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "params.h"
#include "vex.h"

namespace {

// Runs the validation with a temporary file as its error stream and returns everything it wrote,
// so an empty string means no complaint. The rewind has to stand between the writing and the
// reading: C requires a repositioning when a stream changes from output to input.
std::string validate(vx_plotter_params *params) {
  FILE *err = std::tmpfile();
  vx::params_validate(params, err);
  std::rewind(err);
  std::string s;
  for (int c; (c = std::fgetc(err)) != EOF;) s += static_cast<char>(c);
  std::fclose(err);
  return s;
}

TEST(Params, DefaultsAndSetValues) {
  PlotterParams *p = vx_newplparams();
  EXPECT_STREQ(vx::param_get(p, "PAGESIZE"), "letter");
  EXPECT_STREQ(vx::param_get(p, "META_PORTABLE"), "no");
  EXPECT_STREQ(vx::param_get(p, "MAX_LINE_LENGTH"), "500");
  // An unknown name gives null rather than an empty string, so callers can tell it from an empty
  // value.
  EXPECT_EQ(vx::param_get(p, "NO_SUCH_PARAMETER"), nullptr);
  vx_setplparam(p, "PAGESIZE", "a4");
  vx_setplparam(p, "PAGESIZE", "a3");  // the last value wins
  // Setting a name without a default still stores it, and it reads back like a known one.
  vx_setplparam(p, "SOMETHING_ELSE", "kept");
  EXPECT_STREQ(vx::param_get(p, "PAGESIZE"), "a3");
  EXPECT_STREQ(vx::param_get(p, "SOMETHING_ELSE"), "kept");
  vx_setplparam(p, "PAGESIZE", nullptr);  // back to the default
  EXPECT_STREQ(vx::param_get(p, "PAGESIZE"), "letter");
  vx_deleteplparams(p);
}

TEST(Params, BadValuesAreReportedAndTheDefaultHolds) {
  struct Case {
    const char *name, *value;
    bool good;
  } cases[] = {
      {"BG_COLOR", "light blue", true},
      {"BG_COLOR", "#12ab3F", true},
      {"BG_COLOR", "#12ab3", false},
      {"BG_COLOR", "nosuchcolour", false},
      {"BITMAPSIZE", "300x200", true},
      {"BITMAPSIZE", "300", true},
      {"BITMAPSIZE", "0x10", false},
      {"BITMAPSIZE", "10x", false},
      {"EMULATE_COLOR", "YES", true},
      {"EMULATE_COLOR", "maybe", false},
      {"MAX_LINE_LENGTH", "2", true},
      {"MAX_LINE_LENGTH", "1", false},
      {"MAX_LINE_LENGTH", "5x", false},
      {"META_PORTABLE", "no", true},
      {"PAGESIZE", "A4", true},
      {"PAGESIZE", "a4,xoffset=1in,yoffset=-2cm", true},
      {"PAGESIZE", "a4,xoffset=1furlong", false},
      {"PAGESIZE", "a9", false},
      {"PAGESIZE", "86mmx60mm", true},
      {"PAGESIZE", "3.4x2.4IN,xoffset=1mm", true},
      {"PAGESIZE", "86mmx", false},
      {"PAGESIZE", "0x60mm", false},
      {"PAGESIZE", "201inx1in", false},
      {"PAGESIZE", "86furlongx60mm", false},
      {"RESOLUTION", "300", true},
      {"RESOLUTION", "72.5", true},
      {"RESOLUTION", "0", false},
      {"RESOLUTION", "300dpi", false},
      {"ROTATION", "270", true},
      {"ROTATION", "45", false},
      {"GIF_ANIMATION", "", false},
  };
  for (const Case &c : cases) {
    // A new set for each case, so an earlier bad value cannot add its message to this one.
    PlotterParams *p = vx_newplparams();
    vx_setplparam(p, c.name, c.value);
    std::string err = validate(p);
    if (c.good) {
      EXPECT_EQ(err, "") << c.name << "=" << c.value;
      // An accepted value is kept as it was written: "YES" reads back as "YES", not in lower case.
      EXPECT_STREQ(vx::param_get(p, c.name), c.value);
    } else {
      // The whole output is compared, so a bad value must give exactly this one line, with its
      // newline, and nothing more.
      EXPECT_EQ(err, std::string("libvex: the bad value `") + c.value + "' of the parameter " +
                         c.name + " is disregarded\n");
      // An untouched set supplies the expected default, which keeps the table above free of
      // default values.
      vx_plotter_params fresh;
      EXPECT_STREQ(vx::param_get(p, c.name), vx::param_get(&fresh, c.name));
    }
    vx_deleteplparams(p);
  }
}

TEST(Params, PageSizesInInches) {
  vx::PaperSize s{};
  ASSERT_TRUE(vx::parse_page_size("letter", &s));
  EXPECT_DOUBLE_EQ(s.width, 8.5);
  EXPECT_DOUBLE_EQ(s.height, 11);
  // The offsets come in the opposite order to the fields; 25.4mm and 72pt are both one inch, so
  // each must come out as 1.
  ASSERT_TRUE(vx::parse_page_size("a4,yoffset=25.4mm,xoffset=72pt", &s));
  EXPECT_NEAR(s.width, 210 / 25.4, 1e-12);
  EXPECT_NEAR(s.height, 297 / 25.4, 1e-12);
  EXPECT_DOUBLE_EQ(s.xoffset, 1);
  EXPECT_DOUBLE_EQ(s.yoffset, 1);
  for (const char *name : {"a3", "b5", "legal", "tabloid", "ledger", "a0", "c"})
    EXPECT_TRUE(vx::parse_page_size(name, &s)) << name;
  EXPECT_FALSE(vx::parse_page_size("", &s));
  // A comma promises an offset, so a name that ends in one is refused.
  EXPECT_FALSE(vx::parse_page_size("a4,", &s));
}

// A page of its own size: each length with its unit, or the other's, or
// inches; it has no paper name.
TEST(Params, PagesOfTheirOwnSize) {
  // In "86x60mm" the bare 86 borrows the mm of the other length, giving 86 / 25.4 inches, while
  // "3x2" has no unit at all and is read as inches. The 200in case is accepted, where the
  // validation test has 201in refused.
  struct {
    const char *text;
    double width, height;  // inches
  } cases[] = {
      {"86mmx60mm", 86 / 25.4, 60 / 25.4}, {"86x60mm", 86 / 25.4, 60 / 25.4},
      {"8.6cmx72pt", 86 / 25.4, 1},        {"3x2", 3, 2},
      {"1ptx200in", 1 / 72.0, 200},
  };
  for (const auto &c : cases) {
    vx::PaperSize s{};
    ASSERT_TRUE(vx::parse_page_size(c.text, &s)) << c.text;
    EXPECT_EQ(s.name, nullptr) << c.text;
    EXPECT_NEAR(s.width, c.width, 1e-12) << c.text;
    EXPECT_NEAR(s.height, c.height, 1e-12) << c.text;
  }
}

}  // namespace
