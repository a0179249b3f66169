// Dataset streams: records of numbers grouped into datasets, in one of four
// encodings selected by a letter (a text, f single, d double, i integer).
//
// Reading: a stream_reader over a FILE*, with its own buffer. Text numbers
// are taken exactly as "%lf" takes them (leading white space, signs,
// exponents, inf/infinity/nan in any case, hexadecimal floats). Short plain
// decimals are converted exactly in place; the rest with std::from_chars
// and, only for out-of-range values, with strtod. A stream without a
// descriptor (one in memory) is read through the C library.
//
// Writing: a stream_writer over a FILE*, with its own buffer. Text values are
// the bytes "%.*g" prints; binary values are written in the machine's byte
// order, with the out-of-bounds approximation that keeps a data value from
// being taken for a dataset separator.
//
// The reader and writer report statuses; each program turns them into its own
// messages (the out-of-bounds warning, the same in every program, excepted).
#ifndef VEX_STREAM_H
#define VEX_STREAM_H

#include <cstddef>
#include <cstdio>
#include <vector>

// Encoding codes, as the programs hold them.
enum stream_format {
  STREAM_TEXT = 0,     // 'a'
  STREAM_SINGLE = 1,   // 'f', IEEE single precision, 4 bytes
  STREAM_DOUBLE = 2,   // 'd', IEEE double precision, 8 bytes
  STREAM_INTEGER = 3,  // 'i', signed 32-bit integer
};

// The code for an option argument by its first letter (a, f, d, i, either
// case), or -1 when the letter names none of them.
int stream_format_from_letter(const char *arg);

// What a read produced.
enum stream_status {
  STREAM_OK,           // the values were read
  STREAM_DATASET_END,  // a separator (text: an empty line) ended the dataset
  STREAM_END,          // the stream ended cleanly (or its first value did
                       // not convert): nothing more will be read
  STREAM_TRUNCATED,    // the stream ended, or a value did not convert,
                       // inside a record: "terminated prematurely"
  STREAM_NAN,          // a value was not a number
  STREAM_READ_ERROR,   // the system reported a read error
};

struct stream_reader {
  FILE *fp = nullptr;
  int format = STREAM_TEXT;
  bool nan_is_value = false;  // when true, NaNs are returned as values
  bool finished = false;      // after END or a defect nothing more is read
  bool at_eof = false;        // fread has reported the end of the file
  bool read_error = false;
  int read_errno = 0;  // the system's reason for a read error
  // Text: a comment line "# m = %d, S = %d" (a line mode and a symbol)
  // ends the dataset; the read that meets it returns STREAM_DATASET_END
  // with `directive_read` set and the two numbers in `directive`.
  bool directives = false;
  bool directive_read = false;
  int directive[2] = {0, 0};
  bool long_numbers = false;  // the last text number was long: a speed hint
  // Called, when set, before each read from the file, which may wait for
  // input: a program that draws as it reads hands on what it holds back.
  void (*before_read)(void *arg) = nullptr;
  void *before_read_arg = nullptr;
  // Called, when set, before each read from a descriptor, after
  // before_read: a program that redraws what it has read at times does so
  // here, while the input has nothing at hand; it returns once the input
  // may be read (the read itself may still wait).
  void (*await_input)(void *arg, int fd) = nullptr;
  void *await_input_arg = nullptr;
  std::vector<char> buf;
  std::size_t pos = 0, end = 0;  // unread bytes are buf[pos, end)
};

void stream_reader_init(stream_reader *r, FILE *fp, int format);

// Go on reading the same stream, in the encoding given, from where the last
// read stopped: what was read ahead stays available (standard input named
// twice). A stream that has ended stays ended; a word that stopped the
// reading is met again.
void stream_reader_resume(stream_reader *r, int format);

// The word (bytes up to white space or the end of the stream) at the read
// position, left unread: its first `max` bytes at most are copied to
// `word`; returns how many. Used to name the word that stopped a text
// stream: after STREAM_END, an empty word means the stream ended cleanly.
std::size_t stream_peek_word(stream_reader *r, char *word, std::size_t max);

// Read the next record of `n` values into values[0..n-1]. The first value is
// the one tested for the separator; a reader whose first value is generated
// (automatic abscissas) passes values + 1 and n - 1, so the separator test
// applies to the first value actually read. Once a status other than
// STREAM_OK or STREAM_DATASET_END has been returned, every later call
// returns STREAM_END.
stream_status stream_read_record(stream_reader *r, double *values, std::size_t n);

// The same into a vector, which grows only as values actually arrive, so a
// huge record length costs memory only for the input that is there. On
// STREAM_OK the vector holds exactly n values.
stream_status stream_read_record(stream_reader *r, std::vector<double> *values, std::size_t n);

// Read one value with no dataset structure (text: white space, empty lines
// and '#' comment lines before it are skipped; binary: a separator value is
// an ordinary value). Used for per-record values from side files.
stream_status stream_read_value(stream_reader *r, double *value);

// Start again from the beginning of the file. False when the file cannot be
// repositioned (a pipe); the reader then goes on where it was.
bool stream_rewind(stream_reader *r);

// A table of points as a plotting program writes it: "x y t" lines, or
// "t x=X y=Y" lines, where t is 'i' (in range), 'o' (out of range) or 'u'
// (undefined). Lines starting with '#', 'C' or 'u' are skipped, as are
// undefined points; `undefined` is set when one was, so that the reader can
// break its line there. An empty line ends a dataset, unless nothing but
// white space follows it. Only the first 1024 bytes of a line are examined.
enum table_status {
  TABLE_POINT,        // x and y were read
  TABLE_DATASET_END,  // an empty line ended the dataset
  TABLE_END,          // the stream ended
  TABLE_MALFORMED,    // a line that is none of the above
};
table_status stream_read_table_point(stream_reader *r, double *x, double *y, bool *undefined);

// Parse one number at `first`, as "%lf" would: leading white space is
// skipped. Returns the number of characters consumed (white space included),
// or 0 when nothing converts. [first, last) need not be terminated.
std::size_t scan_double(const char *first, const char *last, double *value);

// Text layout of a record.
enum text_layout {
  TEXT_BLANK_AFTER_EACH,  // "v v \n": each value followed by a blank
  TEXT_BLANK_BETWEEN,     // "v v\n": values separated by one blank
  TEXT_COMMA_BETWEEN,     // "v,v\n": values separated by a comma (CSV)
};

struct stream_writer {
  FILE *fp = nullptr;
  int format = STREAM_TEXT;
  int precision = 8;  // significant digits of text output
  text_layout layout = TEXT_BLANK_AFTER_EACH;
  bool in_record = false;
  bool line_buffered = false;  // a terminal: each record is handed on at once
  bool failed = false;         // a write to the file failed
  std::vector<char> buf;
  std::size_t used = 0;
};

void stream_writer_init(stream_writer *w, FILE *fp, int format, int precision, text_layout layout);
void stream_write_value(stream_writer *w, double x);
// Text: one field of the given bytes in place of a number (a name, a time
// stamp, an empty field), with the layout's separators. Binary: nothing.
void stream_write_text(stream_writer *w, const char *text, std::size_t size);
// Text: the line end (and, for TEXT_BLANK_BETWEEN, nothing else). Binary:
// nothing, as records carry no marks.
void stream_end_record(stream_writer *w);
// Text: an empty line. Binary: the encoding's separator value.
void stream_write_separator(stream_writer *w);
// Hand the buffered bytes to the FILE and fflush it. False when any write
// has failed.
bool stream_flush(stream_writer *w);

// The bytes of "%.*g" for `x` at `precision` (>= 1) into buf, which must
// hold at least format_g_size bytes; returns their count (no terminator).
constexpr std::size_t format_g_size = 1100;
std::size_t format_g(char *buf, double x, int precision);

// The value of `x` as written in single precision or integer form, after the
// out-of-bounds approximation; `approximated` is set when it applied.
float stream_single_value(double x, bool *approximated);
int stream_integer_value(double x, bool *approximated);

// Set once the out-of-bounds warning has been printed (once per run).
extern bool stream_oob_warned;

#endif
