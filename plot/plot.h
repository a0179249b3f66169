// The metafile interpreter: settings shared with the driver, the page
// counter, and read_plot, which replays one input on an open plotter.
#ifndef PLOT_PLOT_H
#define PLOT_PLOT_H

#include <cstdio>

#include "vex.h"

// How the numbers of a metafile are encoded. The command byte, strings and
// bytes are raw in every encoding.
enum plot_format {
  PLOT_BINARY,          // 4-byte ints and floats, host order
  PLOT_PORTABLE,        // decimal text
  PLOT_OLD_HIGH_FIRST,  // 2-byte ints, high byte first, no reals
  PLOT_OLD_LOW_FIRST,   // 2-byte ints, low byte first, no reals
  PLOT_OLD_NATIVE,      // 2-byte ints and 4-byte floats, host order
  PLOT_ASCII            // decimal text, without page commands
};

// What the command line asks of the interpreter; lives for the whole run.
struct plot_settings {
  plot_format user_format = PLOT_OLD_NATIVE;
  bool merge_pages = false;
  bool single_page = false;
  int requested_page = 1;
  const char *bg_color = nullptr;
  const char *pen_color = nullptr;
  const char *font_name = nullptr;
  double font_size = -1.0;   // fraction of the user-space width; < 0: not set
  double line_width = -1.0;  // likewise
};

extern plot_settings plot_opts;

// Counts pages across all inputs; starts at 1 and is never reset.
extern int page_number;

// Interprets one input to its end; 1 on success, 0 after any failure. The
// stream is left open.
int read_plot(Plotter *plotter, FILE *in);

// With merged pages these do nothing and return 0; otherwise they open or
// close the plotter's page.
int maybe_openpl(Plotter *plotter);
int maybe_closepl(Plotter *plotter);

#endif
