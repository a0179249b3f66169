// style.cc: the styles by name, and the paper style's colours and dashes.
#include "style.h"

#include <cstring>

bool style_named(const char *name, Style *style) {
  Style s;
  if (std::strcmp(name, "classic") == 0) {
    *style = s;
    return true;
  }
  if (std::strcmp(name, "paper") != 0) return false;
  s.kind = STYLE_PAPER;
  s.fit_text = true;
  s.palette = true;
  s.true_minus = true;
  s.common_exponent = true;
  s.zero_line = false;
  *style = s;
  return true;
}

// Blue, vermillion, bluish green, reddish purple, sky blue, black, orange
// and yellow; sky blue, orange and yellow darkened. The first six keep
// apart under simulated deuteranopia and protanopia too
// (tests/style/palette.py checks both).
const char *const paper_palette[PAPER_COLORS] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                                 "#499cca", "#000000", "#c58700", "#9e9628"};

// Solid, dashed, dotted, dash-dotted, long-dashed, dash-dot-dotted, short
// dashes, long dash and dot.
const DashPattern paper_dashes[PAPER_COLORS] = {
    {0, {}},         {2, {4.0, 2.0}},
    {2, {1.0, 1.6}}, {4, {4.0, 1.6, 1.0, 1.6}},
    {2, {7.0, 2.4}}, {6, {4.0, 1.6, 1.0, 1.6, 1.0, 1.6}},
    {2, {2.0, 1.2}}, {4, {7.0, 1.6, 1.0, 1.6}},
};
