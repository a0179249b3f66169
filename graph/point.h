// One data point of graph, with the attributes it is drawn with.
#pragma once

struct Point {
  double x;                      // abscissa (log10 units on a log axis)
  double y;                      // ordinate, likewise
  bool have_x_errorbar;          // horizontal error bar (transposed data only)
  bool have_y_errorbar;          // vertical error bar (error-bar input)
  double xmin, xmax;             // ends of the horizontal error bar
  double ymin, ymax;             // ends of the vertical error bar
  bool pendown;                  // join to the previous point of the polyline
  int symbol;                    // marker symbol number
  double symbol_size;            // marker size, as a fraction
  const char *symbol_font_name;  // font for symbols >= 32; owned by settings
  int linemode;                  // line mode
  double line_width;             // fraction; negative: library default
  double fill_fraction;          // at most 1; negative: no filling
  bool use_color;                // draw in colour
  double value;                  // what it is coloured by (when colouring by value)
};
