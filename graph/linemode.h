// linemode.h: the tables of line-mode names and dataset colours.
#ifndef GRAPH_LINEMODE_H
#define GRAPH_LINEMODE_H

constexpr int NO_OF_LINEMODES = 5;
constexpr int NO_OF_COLORSTYLES = 5;

// "solid", "dotted", "dotdashed", "shortdashed", "longdashed".
extern const char *const linemodes[NO_OF_LINEMODES];
// Pen colours of datasets drawn in colour; the driver may replace entries
// (the pen-colour option) before anything is plotted.
extern const char *colorstyle[NO_OF_COLORSTYLES];

#endif
