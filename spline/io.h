// Reading spline's input points and writing its output points and dataset
// separators, in any of the dataset stream encodings.
#ifndef SPLINE_IO_H
#define SPLINE_IO_H

#include <cstdio>
#include <vector>

#include "settings.h"
#include "stream.h"

// Reads the points of one input: an abscissa (read or generated) and d
// ordinates each.
struct point_reader {
  stream_reader stream;
  int d = 1;
  int abscissa_mode = ABSCISSA_READ;
  double auto_start = 0.0, auto_step = 1.0;
  long long index = 0;           // points read in this dataset
  double abscissa = 0.0;         // running abscissa of the distance mode
  std::vector<double> record;    // the values of the record being read
  std::vector<double> previous;  // ordinates of the previous point
};

void point_reader_init(point_reader *in, FILE *fp, const spline_settings *s);
// A new dataset begins: the generated abscissas start again.
void point_reader_restart(point_reader *in);

// Reads one point into *t and y[0..d-1]: 0 for a point, 1 at the end of the
// input (with a message when it ended inside a point or at a NaN), 2 at the
// end of a dataset. y may be null: the ordinates are then only available
// from point_ordinates, until the next read.
int read_point(point_reader *in, double *t, double *y);
inline const double *point_ordinates(const point_reader *in) {
  return in->record.data() + (in->abscissa_mode == ABSCISSA_READ ? 1 : 0);
}

// The output stream: standard output in the chosen encoding. `live` makes
// every point go out as soon as it is written (the filter on a pipe).
void output_init(int format, int precision, bool live);
// Writes one output point; returns nonzero when it was written, 0 when
// standard output has failed.
int write_point(double x, const double *y, int d, int precision, bool suppress_abscissa);
void output_dataset_separator();
// False once a write of standard output has failed.
bool output_ok();
// Hands everything written to the system; false if any write failed.
bool output_finish();
[[noreturn]] void output_error();
extern const char *const spline_output_error_format;

// The encoding code of a format letter into *type; a bad letter is fatal.
void set_format_type(const char *letter, int *type);

[[noreturn]] void non_monotonic_error();
// The output range holds more grid points than can be stepped through.
[[noreturn]] void subdivision_error();
void maybe_emit_oob_warning();

#endif
