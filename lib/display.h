// Help and version texts, generated from a program's long-option table.
#ifndef VEX_DISPLAY_H
#define VEX_DISPLAY_H

#include <string>

#include "getopt.h"

// The output formats of the plotter library's table as the help texts name
// them: "X, png, pnm, or gif (bitmap formats), or\nsvg, ... (vector
// formats).\n"; without the "or" before each list's last name when
// `or_before_last` is false. Empty in a program that does not draw.
std::string format_lists(bool or_before_last);

// True when `val` is in the zero-terminated list; 0 is never found.
bool elementp(int val, const int *list);

// The help text on standard output. `omit` lists option values to leave out
// (the program's hidden_options); `appendage` may be null; `info` is 0, 1
// (output formats) or 2 (output formats and font listing).
void display_usage(const char *progname, const struct option *long_options, const int *omit,
                   const char *appendage, int info);

// The version text on standard output.
void display_version(const char *progname, const char *written, const char *copyright);

// The rights holder line that every program passes as its legal notice.
extern const char *const vexkit_copyright;

#endif
