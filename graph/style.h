// style.h: the styles graph draws in, by name, and what the paper style
// draws its data with: a palette that stays apart for colour-blind
// readers and in grey, each colour paired with a dash pattern.
#ifndef GRAPH_STYLE_H
#define GRAPH_STYLE_H

#include "settings.h"

// The style of a name ("classic", "paper"); false for an unknown name.
bool style_named(const char *name, Style *style);

// The paper style's palette, in the order the line modes take it: the
// eight colours of a colour-blind-safe set, those too light on white
// darkened to a contrast of 3:1 at least.
constexpr int PAPER_COLORS = 8;
extern const char *const paper_palette[PAPER_COLORS];

// The dash pattern paired with each colour: on and off lengths in units of
// the line width (none: solid).
struct DashPattern {
  int n;
  double lengths[6];
};
extern const DashPattern paper_dashes[PAPER_COLORS];

#endif
