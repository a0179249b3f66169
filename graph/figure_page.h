// figure_page.h: the page a figure is drawn on. --figure-size gives the
// figure's real size: the vector formats take it as their page, the pixel
// formats as their size at the resolution (--dpi). The paper style embeds
// the fonts and, in the bitmap formats, draws at 300 dots per inch.
#ifndef GRAPH_FIGURE_PAGE_H
#define GRAPH_FIGURE_PAGE_H

#include <string>

#include "settings.h"

// Parses "WxH" of two lengths in mm, cm, in or pt ("86mmx60mm", or
// "86x60mm" with one unit for both), each from 1 pt to 200 in; the sizes
// in inches. False when it does not parse.
bool parse_figure_size(const char *text, double *width, double *height);

// The resolution the pixel formats draw at when none is given and the
// figure's size or the style asks for one.
constexpr double DEFAULT_DPI = 300.0;

// The plotter parameters that the page settings decide; an empty string
// leaves a parameter at its default.
struct FigurePage {
  std::string page_size, bitmap_size, resolution, embed_fonts;
};

// The parameters for an output format. Ends the program with a message
// when the figure would be a bitmap larger than a format can hold.
FigurePage figure_page(const char *output_format, const PageSettings &page);

#endif
