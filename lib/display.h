// Help and version texts, generated from a program's long-option table.
#ifndef VEX_DISPLAY_H
#define VEX_DISPLAY_H

#include "getopt.h"

// True when `val` is in the zero-terminated list; 0 is never found.
bool elementp(int val, const int *list);

// The help text on standard output. `omit` lists option values to leave out
// (the program's hidden_options); `appendage` may be null; `info` is 0, 1
// (output formats) or 2 (output formats and font listing).
void display_usage(const char *progname, const struct option *long_options,
                   const int *omit, const char *appendage, int info);

// The version text on standard output.
void display_version(const char *progname, const char *written,
                     const char *copyright);

// The rights holder line that every program passes as its legal notice.
extern const char *const vexkit_copyright;

#endif
