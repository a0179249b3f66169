// reader.cc: graph's dataset reader (text, binary, gnuplot tables and text
// with error bars), with generated abscissas, logarithmic conversion,
// transposition and line-mode bumping between datasets.
#include "reader.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "plotter.h"
#include "output.h"
#include "progname.h"
#include "repeats.h"
#include "xmalloc.h"

namespace {

constexpr std::size_t BUFFER_SIZE = 1 << 18;
// A number longer than this is not a number graph can use; it ends the
// stream like any other value that does not convert.
constexpr std::size_t MAX_TOKEN = 4096;
// Only the beginning of a comment or gnuplot line is ever examined.
constexpr std::size_t MAX_LINE = 1024;

// Standard input may be named more than once; what was read ahead of the
// point where an earlier reading stopped stays available for the next.
InputBuffer stdin_buffer;

void attach_buffer(Reader *reader, std::FILE *input) {
  InputBuffer *buf;
  if (input == stdin)
    buf = &stdin_buffer;
  else {
    if (reader->file_buffer == nullptr)
      reader->file_buffer = static_cast<InputBuffer *>(xcalloc(1, sizeof(InputBuffer)));
    buf = reader->file_buffer;
    buf->pos = buf->len = 0;
    buf->at_eof = false;
  }
  if (buf->data == nullptr) {
    buf->data = static_cast<char *>(xmalloc(BUFFER_SIZE));
    buf->capacity = BUFFER_SIZE;
  }
  buf->stream = input;
  reader->buffer = buf;
}

// Reads what the stream has to offer now, after the unread bytes, without
// waiting for more: a pipe from a running computation is drawn as its
// points arrive. Returns false when nothing more can be read (the stream
// has ended, or the buffer holds nothing but unread bytes).
bool read_more(InputBuffer *buf) {
  if (buf->at_eof) return false;
  if (buf->pos > 0) {
    std::memmove(buf->data, buf->data + buf->pos, buf->len - buf->pos);
    buf->len -= buf->pos;
    buf->pos = 0;
  }
  if (buf->len == buf->capacity) return false;
  std::size_t room = buf->capacity - buf->len;
  long n;
  int fd = fileno(buf->stream);
  if (fd >= 0) {
    do n = read(fd, buf->data + buf->len, room);
    while (n < 0 && errno == EINTR);
  } else  // a stream without a descriptor lives in memory
    n = static_cast<long>(std::fread(buf->data + buf->len, 1, room, buf->stream));
  if (n <= 0) {
    buf->at_eof = true;
    return false;
  }
  buf->len += static_cast<std::size_t>(n);
  return true;
}

// Makes at least `need` bytes available from `pos` on, unless the stream
// ends first. Returns the number of bytes available.
std::size_t fill(InputBuffer *buf, std::size_t need) {
  while (buf->len - buf->pos < need && read_more(buf))
    ;
  return buf->len - buf->pos;
}

inline int peek(InputBuffer *buf) {
  if (buf->pos < buf->len || fill(buf, 1) > 0)
    return static_cast<unsigned char>(buf->data[buf->pos]);
  return EOF;
}

inline bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads until the token at `pos` is whole in the buffer: white space
// follows it, or the stream has ended, or it is longer than any number.
// Returns the number of bytes available.
std::size_t complete_token(InputBuffer *buf) {
  std::size_t scanned = 0;
  for (;;) {
    std::size_t avail = buf->len - buf->pos;
    if (avail > MAX_TOKEN || buf->at_eof) return avail;
    const char *p = buf->data + buf->pos;
    for (; scanned < avail; scanned++)
      if (is_space(static_cast<unsigned char>(p[scanned]))) return avail;
    if (!read_more(buf)) return buf->len - buf->pos;
  }
}

// Powers of ten that a double holds exactly.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common short decimal forms ([-]digits[.digits][e[+-]digits], at most
// 15 significant digits, a scale of at most 10^22 either way), converted
// exactly: the digits and the power of ten are both exact doubles, so one
// correctly rounded multiplication or division gives the correctly rounded
// value. Anything else returns false and is converted the general way.
inline bool convert_short_decimal(const char *p, const char *limit, bool at_eof, double *value,
                                  const char **end) {
  bool negative = false;
  if (p < limit && *p == '-') negative = true, p++;
  std::uint64_t mantissa = 0;
  int digits = 0, scale = 0;
  while (p < limit && *p >= '0' && *p <= '9')
    mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0'), digits++;
  if (p < limit && *p == '.')
    for (p++; p < limit && *p >= '0' && *p <= '9'; p++)
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0'), digits++, scale--;
  if (digits == 0 || digits > 15) return false;
  if (p < limit && (*p == 'e' || *p == 'E')) {
    p++;
    bool negative_exponent = false;
    if (p < limit && (*p == '-' || *p == '+')) negative_exponent = *p++ == '-';
    int exponent = 0, exponent_digits = 0;
    while (p < limit && *p >= '0' && *p <= '9' && exponent_digits < 4)
      exponent = exponent * 10 + (*p++ - '0'), exponent_digits++;
    if (exponent_digits == 0) return false;
    scale += negative_exponent ? -exponent : exponent;
  }
  if (p < limit ? !is_space(static_cast<unsigned char>(*p)) : !at_eof) return false;
  if (scale < -22 || scale > 22) return false;
  double v = static_cast<double>(mantissa);
  v = scale < 0 ? v / exact_powers_of_ten[-scale] : v * exact_powers_of_ten[scale];
  *value = negative ? -v : v;
  *end = p;
  return true;
}

// Reads one value as "%lf" does: white space first, then the longest
// prefix that converts. The common plain decimal forms are converted in
// place; anything else goes through the C library's own conversion.
bool read_number(InputBuffer *buf, double *value) {
  int c;
  while ((c = peek(buf)) != EOF && is_space(c)) buf->pos++;
  if (c == EOF) return false;
  std::size_t avail = complete_token(buf);
  const char *start = buf->data + buf->pos;
  const char *limit = start + avail;
  // The conversion in place agrees with "%lf" when it stops at white space
  // (or the end of the stream): a sign '+' and "nan(...)" are left to the
  // C library, whose "%lf" takes "nan" alone.
  const char *short_end;
  if (convert_short_decimal(start, limit, buf->at_eof, value, &short_end)) {
    buf->pos += static_cast<std::size_t>(short_end - start);
    return true;
  }
  if (c != '+' && c != 'n' && c != 'N') {
    auto [end, ec] = std::from_chars(start, limit, *value);
    if (ec == std::errc() && end > start && !std::isnan(*value) &&
        (end < limit ? is_space(static_cast<unsigned char>(*end)) : buf->at_eof)) {
      buf->pos += static_cast<std::size_t>(end - start);
      return true;
    }
  }
  std::size_t n = 0;
  while (n < avail && !is_space(static_cast<unsigned char>(start[n])))
    if (++n > MAX_TOKEN) return false;
  char token[MAX_TOKEN + 1];
  std::memcpy(token, start, n);
  token[n] = '\0';
  int used = 0;
  if (std::sscanf(token, "%lf%n", value, &used) != 1) return false;
  buf->pos += static_cast<std::size_t>(used);
  return true;
}

// Copies the rest of the current line (without its line end) into `line`,
// keeping at most MAX_LINE characters, and consumes it. Returns false when
// the stream ends before the line end.
bool take_line(InputBuffer *buf, char *line) {
  std::size_t kept = 0;
  int c;
  while ((c = peek(buf)) != EOF && c != '\n') {
    if (kept < MAX_LINE) line[kept++] = static_cast<char>(c);
    buf->pos++;
  }
  line[kept] = '\0';
  return c == '\n';
}

// What skip_space returns at the line end that closes an empty line.
constexpr int DATASET_BREAK = -2;

// Skips white space before a record, counting line ends. Returns the next
// character (left unread), EOF, or DATASET_BREAK at the second line end,
// which also stays unread, so that the next search counts it as its first.
int skip_space(InputBuffer *buf, int *line_ends) {
  for (;;) {
    int c = peek(buf);
    if (c == EOF) return EOF;
    if (c == '\n') {
      if (++*line_ends == 2) return DATASET_BREAK;
    } else if (!is_space(c))
      return c;
    buf->pos++;
  }
}

// Skips white space and comment lines before a text record. Returns
// STATUS_POINT when a record begins, or the status that ends the search.
int skip_to_record(Reader *reader) {
  InputBuffer *buf = reader->buffer;
  int line_ends = 0;
  for (;;) {
    int c = skip_space(buf, &line_ends);
    if (c == EOF) return STATUS_EOF;
    if (c == DATASET_BREAK) return STATUS_DATASET;
    if (c != '#') return STATUS_POINT;
    char line[MAX_LINE + 1];
    bool complete = take_line(buf, line);
    int m, s;
    if (std::sscanf(line, "# m = %d, S = %d", &m, &s) == 2) {
      reader->linemode = m;
      reader->symbol = s;
      return STATUS_DIRECTIVE;
    }
    if (!complete) return STATUS_EOF;
    line_ends = 0;  // the comment's own line end counts as the first
  }
}

// A text stream that stops at a word that is not a number (a header line,
// a stray word) ends its reading there; say so, naming the word, so that
// an empty or partial graph is not taken for the whole file.
void report_stopping_word(const Reader *reader) {
  InputBuffer *buf = reader->buffer;
  constexpr std::size_t shown = 40;
  char word[shown + 4];
  std::size_t avail = complete_token(buf), n = 0;
  const char *p = buf->data + buf->pos;
  while (n < avail && n < shown && !is_space(static_cast<unsigned char>(p[n]))) {
    unsigned char c = static_cast<unsigned char>(p[n]);
    word[n++] = c >= 32 && c < 127 ? static_cast<char>(c) : '?';
  }
  if (n == shown && n < avail && !is_space(static_cast<unsigned char>(p[n])))
    word[n++] = '.', word[n++] = '.', word[n++] = '.';
  word[n] = '\0';
  const char *name = reader->input_name;
  if (name == nullptr || std::strcmp(name, "-") == 0)
    std::fprintf(stderr, "%s: the standard input is read only up to `%s', which is not a number\n",
                 progname, word);
  else
    std::fprintf(stderr, "%s: the input file `%s' is read only up to `%s', which is not a number\n",
                 progname, name, word);
}

int read_text_point(Reader *reader, Point *point) {
  InputBuffer *buf = reader->buffer;
  int status = skip_to_record(reader);
  if (status != STATUS_POINT) return status;
  // A record begins here, so the first value read meets a word.
  if (reader->auto_abscissa) {
    point->x = reader->abscissa;
    reader->abscissa += reader->delta_x;
  } else if (!read_number(buf, &point->x)) {
    report_stopping_word(reader);
    return STATUS_EOF;
  }

  const bool errorbar = reader->format == FORMAT_ERRORBAR;
  if (!read_number(buf, &point->y)) {
    if (reader->auto_abscissa)
      report_stopping_word(reader);
    else
      std::fprintf(stderr,
                   errorbar ? "%s: an input file (in errorbar format) terminated prematurely\n"
                            : "%s: an input file terminated prematurely\n",
                   progname);
    return STATUS_EOF;
  }
  if (errorbar) {
    double e;
    if (!read_number(buf, &e)) {
      std::fprintf(stderr, "%s: an input file (in errorbar format) terminated prematurely\n",
                   progname);
      return STATUS_EOF;
    }
    point->ymin = point->y - e;
    point->ymax = point->y + e;
    point->xmin = point->xmax = 0.0;
  }
  return STATUS_POINT;
}

// What reading one binary value gave.
enum BinaryRead { VALUE_READ, VALUE_MISSING, VALUE_PARTIAL };

BinaryRead read_binary_value(InputBuffer *buf, int format, double *value, bool *separator) {
  std::size_t size = format == FORMAT_DOUBLE ? sizeof(double) : 4;
  std::size_t have = fill(buf, size);
  if (have < size) {
    buf->pos = buf->len;  // a partial value is no value
    return have == 0 ? VALUE_MISSING : VALUE_PARTIAL;
  }
  const char *p = buf->data + buf->pos;
  buf->pos += size;
  switch (format) {
    case FORMAT_FLOAT: {
      float f;
      std::memcpy(&f, p, sizeof f);
      *separator = f == FLT_MAX;
      *value = f;
      break;
    }
    case FORMAT_DOUBLE:
      std::memcpy(value, p, sizeof *value);
      *separator = *value == DBL_MAX;
      break;
    default: {
      int i;
      std::memcpy(&i, p, sizeof i);
      *separator = i == INT_MAX;
      *value = i;
      break;
    }
  }
  return VALUE_READ;
}

void report_binary_truncation() {
  std::fprintf(stderr, "%s: an input file (in binary format) terminated prematurely\n", progname);
}

int read_binary_point(Reader *reader, Point *point) {
  InputBuffer *buf = reader->buffer;
  bool separator = false;
  // The stream may end between records; ending inside the first value
  // read is a record cut short, as it is inside a later one.
  double *first = reader->auto_abscissa ? &point->y : &point->x;
  switch (read_binary_value(buf, reader->format, first, &separator)) {
    case VALUE_READ: break;
    case VALUE_PARTIAL: report_binary_truncation(); return STATUS_EOF;
    case VALUE_MISSING: return STATUS_EOF;
  }
  if (separator) return STATUS_DATASET;
  if (reader->auto_abscissa) {
    point->x = reader->abscissa;
    reader->abscissa += reader->delta_x;
  } else if (read_binary_value(buf, reader->format, &point->y, &separator) != VALUE_READ) {
    report_binary_truncation();
    return STATUS_EOF;
  }
  if (std::isnan(point->x) || std::isnan(point->y)) {
    std::fprintf(stderr, "%s: a NaN (not-a-number) was encountered in a binary input file\n",
                 progname);
    return STATUS_EOF;
  }
  return STATUS_POINT;
}

// Whether nothing but white space follows, up to the end of the stream.
// Looking ahead is bounded by the buffer: white space that fills it counts
// as something following.
bool only_space_follows(InputBuffer *buf) {
  std::size_t scanned = 0;
  for (;;) {
    const char *p = buf->data + buf->pos;
    for (std::size_t avail = buf->len - buf->pos; scanned < avail; scanned++)
      if (!is_space(static_cast<unsigned char>(p[scanned]))) return false;
    if (!read_more(buf)) return buf->at_eof;
  }
}

int read_gnuplot_point(Reader *reader, Point *point) {
  InputBuffer *buf = reader->buffer;
  int line_ends = 0;
  for (;;) {
    int c = skip_space(buf, &line_ends);
    if (c == EOF) return STATUS_EOF;
    if (c == DATASET_BREAK) return only_space_follows(buf) ? STATUS_EOF : STATUS_DATASET;
    char line[MAX_LINE + 1];
    bool complete = take_line(buf, line);
    line_ends = 0;
    char type;
    if (c == '#' || c == 'C' || c == 'u') {
      if (!complete) break;
      if (c == 'u') reader->need_break = true;
      continue;
    }
    if (c == 'i' || c == 'o') {
      if (std::sscanf(line, "%c x=%lf y=%lf", &type, &point->x, &point->y) == 3)
        return STATUS_POINT;
      break;
    }
    if (std::sscanf(line, "%lf %lf %c", &point->x, &point->y, &type) != 3) break;
    if (type == 'i' || type == 'o') return STATUS_POINT;
    if (type != 'u') break;
    reader->need_break = true;
  }
  std::fprintf(stderr, "%s: an input file in gnuplot format could not be parsed\n", progname);
  return STATUS_EOF;
}

// Takes the base-10 logarithm of a value on a logarithmic axis; false when
// the value has none.
inline bool to_log(double *v) {
  if (!(*v > 0.0)) return false;
  *v = std::log10(*v);
  return true;
}

template <typename T>
inline void exchange(T &a, T &b) {
  T t = a;
  a = b;
  b = t;
}

}  // namespace

Reader *new_reader(std::FILE *input, int format, bool auto_abscissa, double delta_x,
                   double initial_abscissa, bool transpose_axes, int log_axis, bool auto_bump,
                   int symbol, double symbol_size, const char *symbol_font_name, int linemode,
                   double line_width, double fill_fraction, bool use_color) {
  Reader *reader = static_cast<Reader *>(xcalloc(1, sizeof(Reader)));
  reader->input = input;
  reader->format = format;
  reader->auto_abscissa = auto_abscissa;
  reader->delta_x = delta_x;
  reader->initial_abscissa = initial_abscissa;
  reader->abscissa = initial_abscissa;
  reader->transpose_axes = transpose_axes;
  reader->log_axis = log_axis;
  reader->auto_bump = auto_bump;
  reader->symbol = symbol;
  reader->symbol_size = symbol_size;
  reader->symbol_font_name = symbol_font_name;
  reader->linemode = linemode;
  reader->line_width = line_width;
  reader->fill_fraction = fill_fraction;
  reader->use_color = use_color;
  reader->need_break = true;
  attach_buffer(reader, input);
  return reader;
}

void alter_reader_parameters(Reader *reader, std::FILE *input, int format, bool auto_abscissa,
                             double delta_x, double initial_abscissa, int symbol,
                             double symbol_size, const char *symbol_font_name, int linemode,
                             double line_width, double fill_fraction, bool use_color,
                             bool new_symbol, bool new_symbol_size, bool new_symbol_font_name,
                             bool new_linemode, bool new_line_width, bool new_fill_fraction,
                             bool new_use_color) {
  reader->input = input;
  reader->format = format;
  reader->auto_abscissa = auto_abscissa;
  reader->delta_x = delta_x;
  reader->initial_abscissa = initial_abscissa;
  reader->abscissa = initial_abscissa;
  reader->need_break = true;
  if (new_symbol) reader->symbol = symbol;
  if (new_symbol_size) reader->symbol_size = symbol_size;
  if (new_symbol_font_name) reader->symbol_font_name = symbol_font_name;
  if (new_linemode) reader->linemode = linemode;
  if (new_line_width) reader->line_width = line_width;
  if (new_fill_fraction) reader->fill_fraction = fill_fraction;
  if (new_use_color) reader->use_color = use_color;
  attach_buffer(reader, input);
}

void delete_reader(Reader *reader) {
  if (reader->file_buffer) {
    std::free(reader->file_buffer->data);
    std::free(reader->file_buffer);
  }
  std::free(reader);
}

// The points a reader drops are counted over the whole run.
static message_kind nonfinite_points{"non-finite points"};
static message_kind log_dropped_points{"points inappropriate for a log plot"};

void report_suppressed_point_messages() {
  report_suppressed(&nonfinite_points);
  report_suppressed(&log_dropped_points);
}

int read_point(Reader *reader, Point *point) {
  for (;;) {
    point->symbol = reader->symbol;
    point->symbol_size = reader->symbol_size;
    point->symbol_font_name = reader->symbol_font_name;
    point->linemode = reader->linemode;
    point->line_width = reader->line_width;
    point->fill_fraction = reader->fill_fraction;
    point->use_color = reader->use_color;
    point->have_x_errorbar = false;
    point->have_y_errorbar = reader->format == FORMAT_ERRORBAR;
    point->xmin = point->xmax = point->ymin = point->ymax = 0.0;

    int status;
    switch (reader->format) {
      case FORMAT_FLOAT:
      case FORMAT_DOUBLE:
      case FORMAT_INT: status = read_binary_point(reader, point); break;
      case FORMAT_GNUPLOT: status = read_gnuplot_point(reader, point); break;
      default: status = read_text_point(reader, point); break;
    }
    if (status != STATUS_POINT) return status;

    // A value that cannot be placed on an axis (an infinity, or a NaN in
    // a text file) would poison the bounds and the output: it is a gap.
    if (!std::isfinite(point->x) || !std::isfinite(point->y) ||
        (point->have_y_errorbar && !(std::isfinite(point->ymin) && std::isfinite(point->ymax)))) {
      if (message_wanted(&nonfinite_points))
        std::fprintf(stderr, "%s: the non-finite point (%g,%g) is dropped\n", progname, point->x,
                     point->y);
      reader->need_break = true;
      continue;
    }

    bool keep = true;
    if (reader->log_axis & 1) {
      keep = to_log(&point->x);
      if (keep && point->have_x_errorbar) keep = to_log(&point->xmin) && to_log(&point->xmax);
    }
    if (keep && (reader->log_axis & 2)) {
      keep = to_log(&point->y);
      if (keep && point->have_y_errorbar) keep = to_log(&point->ymin) && to_log(&point->ymax);
    }
    if (!keep) {
      if (message_wanted(&log_dropped_points))
        std::fprintf(stderr,
                     "%s: the inappropriate point (%g,%g) is dropped, as this is a log plot\n",
                     progname, point->x, point->y);
      reader->need_break = true;
      continue;
    }

    if (reader->transpose_axes) {
      exchange(point->x, point->y);
      exchange(point->xmin, point->ymin);
      exchange(point->xmax, point->ymax);
      exchange(point->have_x_errorbar, point->have_y_errorbar);
    }
    point->pendown = !reader->need_break;
    reader->need_break = false;
    return STATUS_POINT;
  }
}

void reset_reader(Reader *reader) {
  reader->need_break = true;
  // The count stops at the ends of the int range rather than wrapping
  // round to line modes of the other sign.
  if (reader->auto_bump) {
    if (reader->linemode > 0) {
      if (reader->linemode < INT_MAX) reader->linemode++;
    } else if (reader->linemode > INT_MIN)
      reader->linemode--;
  }
  if (reader->auto_abscissa) reader->abscissa = reader->initial_abscissa;
}

// After a directive, the line mode it set is used unchanged.
static void reset_after(Reader *reader, int status) {
  if (status == STATUS_DIRECTIVE) {
    bool bump = reader->auto_bump;
    reader->auto_bump = false;
    reset_reader(reader);
    reader->auto_bump = bump;
  } else
    reset_reader(reader);
}

int grown_capacity(int capacity) {
  constexpr int LINEAR_STEP = 89285;
  if (capacity < 1) return 1024;
  if (capacity < LINEAR_STEP + 1) return capacity * 2;
  if (capacity > INT_MAX - LINEAR_STEP) {
    std::fprintf(stderr, "%s: out of memory: too many points\n", progname);
    std::exit(EXIT_FAILURE);
  }
  return capacity + LINEAR_STEP;
}

int read_dataset(Reader *reader, Point **p, int *capacity, int *count) {
  for (;;) {
    if (*count >= *capacity) {
      *capacity = grown_capacity(*capacity);
      *p = static_cast<Point *>(xrealloc(*p, static_cast<std::size_t>(*capacity) * sizeof(Point)));
    }
    int status = read_point(reader, *p + *count);
    if (status != STATUS_POINT) return status;
    ++*count;
  }
}

void read_file(Reader *reader, Point **p, int *capacity, int *count) {
  int status;
  do {
    status = read_dataset(reader, p, capacity, count);
    reset_after(reader, status);
  } while (status != STATUS_EOF);
}

void read_file(Reader *reader, PointStore *points) {
  int status;
  do {
    Point point;
    while ((status = read_point(reader, &point)) == STATUS_POINT) points->append(point);
    reset_after(reader, status);
  } while (status != STATUS_EOF);
}

int read_and_plot_dataset(Reader *reader, Multigrapher *multigrapher) {
  Point point;
  int status;
  while ((status = read_point(reader, &point)) == STATUS_POINT) {
    plot_point(multigrapher, &point);
    // An endless stream drawn into output that nobody can receive any
    // more stops at the first write that failed.
    if (stdout_failed()) exit_output_error();
  }
  return status;
}

void read_and_plot_file(Reader *reader, Multigrapher *multigrapher) {
  int status;
  do {
    status = read_and_plot_dataset(reader, multigrapher);
    reset_after(reader, status);
    end_polyline_and_flush(multigrapher);
  } while (status != STATUS_EOF);
}
