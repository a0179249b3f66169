// Readers for the arguments of metafile commands. Each reads one argument
// in the input's current encoding; once the input's error flag is set they
// read nothing and return 0 (or no string), and they set it themselves on
// end of input or on text that does not parse.
#ifndef PLOT_ARGS_H
#define PLOT_ARGS_H

#include <cstddef>
#include <cstdio>

#include "plot.h"

// An input being interpreted, read through a buffer of its own so that the
// hot path costs an index check per byte and a copy per number.
struct plot_input {
  FILE *stream = nullptr;
  plot_format format = PLOT_OLD_NATIVE;  // may change once, with the header
  bool error = false;
  bool at_end = false;  // the stream has no more bytes
  std::size_t pos = 0, end = 0;
  unsigned char buf[1 << 16];
};

// Refills the buffer; false at the end of the stream.
bool refill_input(plot_input *in);

// The next byte, or EOF.
inline int next_byte(plot_input *in) {
  if (in->pos == in->end && !refill_input(in)) return EOF;
  return in->buf[in->pos++];
}

// Gives back the byte just read by next_byte.
inline void unread_byte(plot_input *in) { --in->pos; }

// One raw byte, 0 to 255, for the 16-bit readers.
int read_byte_as_unsigned_int(plot_input *in);
// A byte argument (B), taken as a signed character.
int read_byte_as_unsigned_char(plot_input *in);
// An integer argument (I).
int read_true_int(plot_input *in);
// A position argument (P): an integer, or a decimal number in the text
// encodings.
double read_int(plot_input *in);
// A real argument (R): single precision, taken as the short decimal it
// rounds when it rounds one (six digits or fewer), never not-a-number.
double read_float(plot_input *in);
// The number a real argument of value `v` is taken as: the double nearest
// the decimal of at most six significant digits that rounds to v, when
// there is one (v of magnitude 1e-16 to 1e27), else v itself.
double six_digit_decimal(float v);
// A string argument (S): the bytes up to the next newline, which is consumed.
// The result comes from xmalloc and belongs to the caller; null on error.
// A string holding a NUL byte is cut short there, with a message.
char *read_string(plot_input *in);
// The closing line of the messages read_string left out (repeats.h).
void report_suppressed_string_messages();

#endif
