// One character-map chart: a page of 96 character positions of a font in
// a numbered grid of 8 columns by 12 rows.
#ifndef FONTCHART_CHART_H
#define FONTCHART_CHART_H

#include <string>

#include "vex.h"

enum numbering_base { base_decimal = 0, base_octal = 1, base_hexadecimal = 2 };

struct chart_settings {
  bool upper_half = false;
  int base = base_decimal;
  bool jis = false;
  int jis_row_byte = 33;  // 33..126: the JIS row + 32
  bool box = false;
  const char *pen_color = nullptr;
  const char *numbering_font = nullptr;
  const char *title_font = nullptr;
};

// The cell number of a code: three digits in base 10 or 8 with leading
// zeros blanked ("  7", " 42"), or two upper-case hexadecimal digits.
std::string cell_number(int value, int base);

// The page title: the font name and which half or JIS row is charted.
std::string chart_title(const char *font, const chart_settings &s);

// Draws one page; false (after a message on standard error) when the page
// could not be opened or closed.
bool chart_font(Plotter *plotter, const char *font, const chart_settings &s);

#endif
