// Points in and out of spline, through the shared dataset stream encodings.
#include "io.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "output.h"
#include "progname.h"
#include "printable.h"

namespace {

// Every output function below shares this writer, so output_init has to run before the first
// write. Its failed flag is what write_point and output_ok report.
stream_writer output;
bool output_live = false;

// The Euclidean distance between two ordinate vectors, scaled so that large
// components do not overflow the sum of squares.
double distance(const double *a, const double *b, int d) {
  // Dividing by the largest difference keeps each ratio between -1 and 1, so no square can
  // overflow. For differences 3 and 4 the scale is 4, the sum 0.5625 + 1 = 1.5625, its root 1.25
  // and the result 5.
  double scale = 0.0;
  for (int j = 0; j < d; j++) scale = std::fmax(scale, std::fabs(a[j] - b[j]));
  // Equal vectors would lead to 0/0 below and an infinite difference to inf/inf, both NaN, so
  // these two scales are already the answer.
  if (scale == 0.0 || std::isinf(scale)) return scale;
  double sum = 0.0;
  for (int j = 0; j < d; j++) {
    const double r = (a[j] - b[j]) / scale;
    sum += r * r;
  }
  return scale * std::sqrt(sum);
}

}  // namespace

void point_reader_init(point_reader *in, FILE *fp, const spline_settings *s) {
  stream_reader_init(&in->stream, fp, s->input_type);
  in->d = s->d;
  in->abscissa_mode = s->abscissa_mode;
  in->auto_start = s->auto_start;
  in->auto_step = s->auto_step;
  point_reader_restart(in);
}

// The previous ordinates may stay: while index is 0, read_point does not look at them and
// overwrites them with the first point.
void point_reader_restart(point_reader *in) {
  in->index = 0;
  in->abscissa = 0.0;
}

int read_point(point_reader *in, double *t, double *y) {
  const bool reads_abscissa = in->abscissa_mode == ABSCISSA_READ;
  const std::size_t d = static_cast<std::size_t>(in->d);
  // A read abscissa takes the first place in the record, so with d = 2 the record holds three
  // values in that mode and two otherwise.
  switch (stream_read_record(&in->stream, &in->record, d + (reads_abscissa ? 1 : 0))) {
    case STREAM_OK: break;
    case STREAM_DATASET_END: return 2;
    case STREAM_END: return 1;
    case STREAM_TRUNCATED:
      std::fprintf(stderr, "%s: an input file terminated prematurely\n", progname);
      return 1;
    case STREAM_NAN:
      std::fprintf(stderr,
                   "%s: a NaN (not-a-number) was encountered in a binary input file (it is "
                   "treated as EOF)\n",
                   progname);
      return 1;
    case STREAM_READ_ERROR:
      std::fprintf(stderr, "%s: error: an input file could not be read (%s)\n", progname,
                   std::strerror(in->stream.read_errno));
      std::exit(EXIT_FAILURE);
  }
  const double *ordinates = point_ordinates(in);
  if (y != nullptr) std::memcpy(y, ordinates, d * sizeof(double));
  switch (in->abscissa_mode) {
    case ABSCISSA_READ: *t = in->record[0]; break;
    // Multiplying by the index, rather than adding the step each time, keeps rounding errors from
    // building up. Start 1 and step 0.5 give 2.5 at index 3.
    case ABSCISSA_AUTO: *t = in->auto_start + static_cast<double>(in->index) * in->auto_step; break;
    default:
      // The first point sits at 0 and each later one adds its distance from the one before: (0,0),
      // (3,4), (3,5) get 0, 5 and 6.
      if (in->index > 0) in->abscissa += distance(ordinates, in->previous.data(), in->d);
      in->previous.assign(ordinates, ordinates + d);
      *t = in->abscissa;
      break;
  }
  // Only a complete point gets here; dataset ends and failed reads return earlier and leave the
  // numbering alone.
  in->index++;
  return 0;
}

// Output already written stays written when a later dataset ends the run.
static void flush_at_exit() { stream_flush(&output); }

void output_init(int format, int precision, bool live) {
  stream_writer_init(&output, stdout, format, precision, TEXT_BLANK_BETWEEN);
  output_live = live;
  std::atexit(flush_at_exit);
}

int write_point(double x, const double *y, int d, int precision, bool suppress_abscissa) {
  output.precision = precision;
  if (!suppress_abscissa) stream_write_value(&output, x);
  for (int j = 0; j < d; j++) stream_write_value(&output, y[j]);
  stream_end_record(&output);
  if (output_live) stream_flush(&output);
  // Read after the live flush, so a failure of that flush is reported for this very point.
  return output.failed ? 0 : 1;
}

void output_dataset_separator() {
  stream_write_separator(&output);
  if (output_live) stream_flush(&output);
}

bool output_ok() { return !output.failed; }

bool output_finish() { return stream_flush(&output); }

const char *const spline_output_error_format = "%s: error: standard output cannot be written to\n";

void output_error() { exit_output_error(spline_output_error_format); }

void set_format_type(const char *letter, int *type) {
  const int code = stream_format_from_letter(letter);
  // A negative code marks an unknown letter; *type is written only when the letter is known.
  if (code < 0) {
    std::fprintf(stderr, "%s: error: the data format type `%s' is invalid\n", progname,
                 printable(letter).c_str());
    std::exit(EXIT_FAILURE);
  }
  *type = code;
}

void non_monotonic_error() {
  std::fprintf(stderr, "%s: error: the abscissa values are not monotonic\n", progname);
  std::exit(EXIT_FAILURE);
}

void subdivision_error() {
  std::fprintf(stderr,
               "%s: error: the abscissa range cannot be subdivided with the requested spacing\n",
               progname);
  std::exit(EXIT_FAILURE);
}

// The stream writer prints this warning itself when it approximates a value;
// the once-only flag is shared with it.
void maybe_emit_oob_warning() {
  if (stream_oob_warned) return;
  // Set before printing, so neither this function nor the stream writer warns again.
  stream_oob_warned = true;
  std::fprintf(stderr, "%s: one or more out-of-bounds output values are approximated\n", progname);
}
