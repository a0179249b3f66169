// Readers for the arguments of metafile commands. Each reads one argument
// in the input's current encoding; once the input's error flag is set they
// read nothing and return 0 (or no string), and they set it themselves on
// end of input or on text that does not parse.
#ifndef PLOT_ARGS_H
#define PLOT_ARGS_H

#include <cstdio>

#include "plot.h"

struct plot_input {
  FILE *stream;
  plot_format format;  // may change once, when the header is read
  bool error = false;
};

// One raw byte, 0 to 255, for the 16-bit readers.
int read_byte_as_unsigned_int(plot_input *in);
// A byte argument (B), taken as a signed character.
int read_byte_as_unsigned_char(plot_input *in);
// An integer argument (I).
int read_true_int(plot_input *in);
// A position argument (P): an integer, or a decimal number in the text
// encodings.
double read_int(plot_input *in);
// A real argument (R): single precision, never not-a-number.
double read_float(plot_input *in);
// A string argument (S): the bytes up to the next newline, which is consumed.
// The result comes from xmalloc and belongs to the caller; null on error.
char *read_string(plot_input *in);

#endif
