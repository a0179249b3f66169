// The Tektronix 4014 stream interpreter: decodes one input stream and
// draws it on a plotter. Its state that outlives one input (the cursor, the
// page counter, the saved address bytes) is process-wide, like the terminal
// it imitates.
#ifndef TERMTRACE_TEK_H
#define TERMTRACE_TEK_H

#include <cstdio>

#include "vex.h"

// The screen is 4096 x 3120 terminal units, centred vertically in the
// square user space by this offset.
constexpr int TEK_Y_OFFSET = 488;

struct TekChar {
  int hsize;  // character advance
  int vsize;  // line height
  int charsperline;
  int nlines;
};
extern const TekChar TekChar_sizes[4];
extern const char *const linemodes[8];

struct TekColor {
  int red, green, blue;
};
extern const TekColor ansi_color[16];

// Settings from the command line, read by the interpreter.
struct TekSettings {
  bool requested_page_given = false;
  int requested_page = 0;
  const char *pen_color = nullptr;
  const char *font_name = nullptr;
  double line_width = -1.0;  // fraction of the width; negative: not set
  bool position_indiv_chars = false;
  bool use_tek_fonts = false;
  bool force_hershey_default = false;
};

// State that lives for the whole run.
struct TekRun {
  int cur_X = 0, cur_Y = 0;
  int current_page = 0;
  bool plotter_open = false;
  bool plotter_opened = false;
  int saved_hi_y = 0, saved_lo_y = 0, saved_hi_x = 0;
  bool margin_warning_given = false;
};

extern TekSettings tek_settings;
extern TekRun tek_run;

enum { TEK_RUNNING = 0, TEK_ERROR = 1, TEK_FINISHED = 2 };

int read_byte(std::FILE *in, int *status);
void unread_byte(int byte, std::FILE *in, int *status);
int getpoint(int *x, int *y, std::FILE *in, int *status, int *margin);

void begin_page(Plotter *plotter);
void end_page(Plotter *plotter);
void set_font_size(Plotter *plotter, int size_index);

// 1 when the input was read to its end (or to the end of the requested
// page), 0 after an error.
int read_plot(Plotter *plotter, std::FILE *in);

// Counts the messages about incomplete points, which can come once per
// point of a damaged stream.
extern struct message_kind incomplete_points;

#endif
