/*
 * Checks how the font chart writes a character's number in its cell and how it composes the title
 * from the font name and the settings.
 */
#include <gtest/gtest.h>

#include "chart.h"

const char *progname = "fontchart";

TEST(Chart, CellNumbers) {
  // Decimal and octal are padded with spaces to three characters, hexadecimal with a zero to two:
  // 7 gives "  7", 1 gives "01".
  struct Case {
    int value, base;
    const char *text;
  } cases[] = {
      {32, base_decimal, " 32"},     {7, base_decimal, "  7"},    {0, base_decimal, "  0"},
      {255, base_decimal, "255"},    {105, base_decimal, "105"},  {32, base_octal, " 40"},
      {255, base_octal, "377"},      {7, base_octal, "  7"},      {160, base_hexadecimal, "A0"},
      {255, base_hexadecimal, "FF"}, {1, base_hexadecimal, "01"},
  };
  for (const Case &c : cases) EXPECT_EQ(cell_number(c.value, c.base), c.text) << c.value;
}

TEST(Chart, Titles) {
  chart_settings s;
  EXPECT_EQ(chart_title("HersheySerif", s), "HersheySerif (lower half)");
  s.upper_half = true;
  EXPECT_EQ(chart_title("HersheySerif", s), "HersheySerif (upper half)");
  s.jis = true;
  // Byte 33 is row 1, so 42 is row 10.
  s.jis_row_byte = 33 + 9;
  EXPECT_EQ(chart_title("HersheyEUC", s), "HersheyEUC (row 10)");
  s.base = base_octal;
  EXPECT_EQ(chart_title("HersheyEUC", s), "HersheyEUC (row 012)");
  s.base = base_hexadecimal;
  EXPECT_EQ(chart_title("HersheyEUC", s), "HersheyEUC (row 0xA)");
}
