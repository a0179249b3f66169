// The command-line front end that the drawing programs (graph, plot,
// termtrace, fontchart, glyphdemo) share: the options that only choose the
// output format or set a plotter parameter, the four options that ask for
// an answer instead of a drawing, and the ladder of those answers after
// parsing. Each program keeps its own option table, messages and order of
// steps; what is the same in all of them lives here once.
#ifndef VEX_FRONTEND_H
#define VEX_FRONTEND_H

#include <initializer_list>

#include "getopt.h"
#include "vex.h"

// Values of the long-only options that every drawing program has: a letter
// shifted by eight bits, which is how the help text tells them from the
// options with a one-letter form.
enum front_option {
  opt_display_type = 'T' << 8,
  opt_bitmap_size = 'B' << 8,
  opt_emulate_color = 'e' << 8,
  opt_max_line_length = 'M' << 8,
  opt_page_size = 'P' << 8,
  opt_rotation = 'r' << 8,
  opt_no_simplify = 'n' << 8,
  opt_help_fonts = 'f' << 8,
  opt_list_fonts = 'l' << 8,
  opt_version = 'V' << 8,
  opt_help = 'h' << 8,
};

// What the shared options have asked for so far.
struct front_end {
  const char *output_format = "meta";  // -T, --output-format, --display-type
  bool version = false, help = false, help_fonts = false, list_fonts = false;
  int errors = 0;  // counted by the program; the "Try" step reads it
};

// True once one of --version, --help, --help-fonts, --list-fonts was given.
inline bool answer_requested(const front_end &fe) {
  return fe.version || fe.help || fe.help_fonts || fe.list_fonts;
}

// The plotter parameter that option `opt` of `long_options` sets, found by
// the option's long name ("bg-color" sets BG_COLOR, "portable-output" sets
// META_PORTABLE), or null when it sets none. `*value` becomes the value to
// set: `arg`, or for an option that takes no argument "yes" ("no" for
// "no-simplify", which sets SIMPLIFY).
const char *plotter_param_of(const option *long_options, int opt, const char *arg,
                             const char **value);

// Sets the parameter that the option names in `params`; false (nothing
// done) for an option that names none. A repeated option's last value wins.
bool take_plotter_option(PlotterParams *params, const option *long_options, int opt,
                         const char *arg);

// Takes the output format and the four answering options into `fe`; false
// for every other option.
bool take_front_option(front_end *fe, const option *long_options, int opt, const char *arg);

// What the help and version texts of a program are made of.
struct front_texts {
  const option *long_options;
  const int *hidden_options;
  const char *usage_appendage;
  const char *written;
  int info;  // the help text's format notes: 1 formats, 2 formats and fonts
};

// The steps after parsing, which each program orders for itself.
enum front_step {
  step_try,         // errors were counted: the "Try" line, status 1
  step_version,     // the version text, status 0
  step_list_fonts,  // bare font names of the output format, 0 or 1
  step_help_fonts,  // the headed font listing, 0 or 1
  step_help,        // the help text, status 0
};

// Runs the first of `steps` that applies and returns the exit status it
// ends the program with, or -1 when none applies and the program draws.
int run_front_steps(const front_end &fe, const front_texts &texts,
                    std::initializer_list<front_step> steps);

#endif
