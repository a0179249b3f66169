// reader.cc: graph's dataset reader (text, binary, gnuplot tables and text
// with error bars), with generated abscissas, logarithmic conversion,
// transposition and line-mode bumping between datasets. The streams
// themselves (buffering, numbers, binary values, directives, tables) are
// read by lib/stream; this file turns what it reads into points and
// graph's messages.
#include "reader.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dataset_names.h"
#include "parallel_reader.h"
#include "plotter.h"
#include "output.h"
#include "progname.h"
#include "repeats.h"
#include "table_input.h"
#include "printable.h"
#include "reader_point.h"
#include "stream_scan.h"

namespace {

// gnuplot tables, text with error bars and delimited tables are text
// streams.
int stream_format_of(int format) {
  return format == FORMAT_GNUPLOT || format == FORMAT_ERRORBAR || format == FORMAT_TABLE
             ? STREAM_TEXT
             : format;
}

// --color-by names a table's column, or z: a third value of each point of
// plain text. Input that has neither is drawn uncoloured, and that is said.
void check_color_by(Reader *reader) {
  const char *by = reader->settings.color_by;
  reader->read_value = false;
  if (by == nullptr || reader->table != nullptr) return;
  std::string of("the standard input");
  if (reader->input_name != nullptr && std::strcmp(reader->input_name, "-") != 0) {
    of.assign(1, '`');
    of.append(printable(reader->input_name));
    of.push_back('\'');
  }
  if (std::strcmp(by, "z") != 0)
    std::fprintf(stderr, "%s: --color-by `%s' is disregarded for %s, which is not a table\n",
                 progname, printable(by).c_str(), of.c_str());
  else if (reader->settings.format != FORMAT_TEXT)
    std::fprintf(
        stderr,
        "%s: --color-by z is disregarded for %s, as a third value is read only under -I a\n",
        progname, of.c_str());
  else
    reader->read_value = true;
}

// Text (with or without error bars) is read as a table when its first line
// says so, and a declared table always; a byte-order mark before plain text
// is passed over.
void attach_table(Reader *reader) {
  if (reader->table) table_source_close(reader->table);
  reader->table = nullptr;
  const int f = reader->settings.format;
  if ((f == FORMAT_TEXT || f == FORMAT_ERRORBAR || f == FORMAT_TABLE) && !reader->resumed) {
    if (table_input_wanted(reader->stream, f == FORMAT_TABLE))
      reader->table = table_source_open(reader->stream, reader->input_name, f == FORMAT_ERRORBAR,
                                        reader->settings.auto_abscissa, reader->settings.color_by);
    else
      table_skip_bom(reader->stream);
  }
  check_color_by(reader);
}

// Standard input may be named more than once; what was read ahead of the
// point where an earlier reading stopped stays available for the next.
stream_reader *stdin_stream;

void attach_stream(Reader *reader, std::FILE *input) {
  const int format = stream_format_of(reader->settings.format);
  stream_reader *r;
  // A table begins at the start of a stream: standard input read again
  // goes on as the text it was.
  reader->resumed = input == stdin && stdin_stream != nullptr;
  if (input == stdin) {
    if (stdin_stream == nullptr) {
      stdin_stream = new stream_reader;
      stream_reader_init(stdin_stream, stdin, format);
    }
    r = stdin_stream;
    stream_reader_resume(r, format);
  } else {
    if (reader->file_stream == nullptr) reader->file_stream = new stream_reader;
    r = reader->file_stream;
    stream_reader_init(r, input, format);
  }
  // Values that are not numbers are the reader's to judge: a NaN in text is
  // a gap, in a binary file the end of the stream.
  r->nan_is_value = true;
  r->directives = true;
  reader->stream = r;
}

// Points held back by a plotter drawing as it reads are drawn before a
// message, so that drawing and messages keep the order of the input.
void before_message(const Reader *reader) {
  const stream_reader *r = reader->stream;
  if (r->before_read != nullptr) r->before_read(r->before_read_arg);
}

// A text stream that stops at a word that is not a number (a header line,
// a stray word) ends its reading there; say so, naming the word, so that
// an empty or partial graph is not taken for the whole file. Nothing is
// said when there is no word: the stream ended cleanly.
void report_stopping_word(const Reader *reader) {
  constexpr std::size_t shown = 40;
  char word[shown + 1];
  std::size_t n = stream_peek_word(reader->stream, word, shown + 1);
  if (n == 0) return;
  const std::string message = stopping_word_message(reader->input_name, word, n);
  before_message(reader);
  std::fputs(message.c_str(), stderr);
}

// A read error of the system ends the stream, and is said.
void report_read_error(const Reader *reader) {
  const char *name = reader->input_name ? reader->input_name : "-";
  before_message(reader);
  std::fprintf(stderr, "%s: %s: %s\n", progname, printable(name).c_str(),
               std::strerror(reader->stream->read_errno));
}

// What ends a dataset: an empty line or separator, or a directive, which
// sets the line mode and symbol of the next one.
int dataset_end(Reader *reader) {
  const stream_reader *r = reader->stream;
  if (!r->directive_read) return STATUS_DATASET;
  reader->attrs.linemode = r->directive[0];
  reader->attrs.symbol = r->directive[1];
  return STATUS_DIRECTIVE;
}

int read_text_point(Reader *reader, Point *point) {
  const bool errorbar = reader->settings.format == FORMAT_ERRORBAR;
  // x, y and the error bar or the value coloured by; a generated abscissa
  // is not read.
  double values[3];
  double *first = reader->settings.auto_abscissa ? values + 1 : values;
  const int count = errorbar || reader->read_value ? 3 : 2;
  switch (
      stream_read_record(reader->stream, first, static_cast<std::size_t>(values + count - first))) {
    case STREAM_OK: break;
    case STREAM_DATASET_END: return dataset_end(reader);
    case STREAM_TRUNCATED:
      before_message(reader);
      std::fputs(truncated_message(reader->settings.format).c_str(), stderr);
      return STATUS_EOF;
    case STREAM_READ_ERROR: report_read_error(reader); return STATUS_EOF;
    default:
      // The first value did not convert, or the stream ended.
      report_stopping_word(reader);
      return STATUS_EOF;
  }
  if (reader->settings.auto_abscissa) {
    values[0] = reader->abscissa;
    reader->abscissa += reader->settings.delta_x;
  }
  values_to_point(values, errorbar, reader->read_value, point);
  return STATUS_POINT;
}

int read_binary_point(Reader *reader, Point *point) {
  // The stream may end between records; ending inside the first value
  // read is a record cut short, as it is inside a later one.
  double values[2];
  double *first = reader->settings.auto_abscissa ? values + 1 : values;
  switch (stream_read_record(reader->stream, first, static_cast<std::size_t>(values + 2 - first))) {
    case STREAM_OK: break;
    case STREAM_DATASET_END: return STATUS_DATASET;
    case STREAM_TRUNCATED:
      before_message(reader);
      std::fputs(truncated_message(reader->settings.format).c_str(), stderr);
      return STATUS_EOF;
    case STREAM_READ_ERROR: report_read_error(reader); return STATUS_EOF;
    default: return STATUS_EOF;
  }
  if (reader->settings.auto_abscissa) {
    values[0] = reader->abscissa;
    reader->abscissa += reader->settings.delta_x;
  }
  if (std::isnan(values[0]) || std::isnan(values[1])) {
    before_message(reader);
    std::fputs(binary_nan_message().c_str(), stderr);
    return STATUS_EOF;
  }
  point->x = values[0];
  point->y = values[1];
  return STATUS_POINT;
}

int read_gnuplot_point(Reader *reader, Point *point) {
  bool undefined = false;
  table_status status = stream_read_table_point(reader->stream, &point->x, &point->y, &undefined);
  if (undefined) reader->need_break = true;
  switch (status) {
    case TABLE_POINT: return STATUS_POINT;
    case TABLE_DATASET_END: return STATUS_DATASET;
    case TABLE_END:
      if (reader->stream->read_error) report_read_error(reader);
      return STATUS_EOF;
    case TABLE_MALFORMED: break;
  }
  before_message(reader);
  std::fprintf(stderr, "%s: an input file in gnuplot format could not be parsed\n", progname);
  return STATUS_EOF;
}

}  // namespace

Reader *new_reader(std::FILE *input, const ReaderSettings &settings, const DatasetAttributes &attrs,
                   const ReaderAxes &axes) {
  Reader *reader = new Reader{};
  reader->settings = settings;
  reader->attrs = attrs;
  reader->transpose_axes = axes.transpose_axes;
  reader->log_axis = (axes.log_x ? 1 : 0) | (axes.log_y ? 2 : 0);
  reader->input = input;
  reader->abscissa = settings.initial_abscissa;
  reader->need_break = true;
  attach_stream(reader, input);
  return reader;
}

void alter_reader_parameters(Reader *reader, std::FILE *input, const ReaderSettings &settings,
                             const DatasetAttributes &attrs, const AttributeChanges &changes) {
  reader->input = input;
  // Auto-bumping is fixed for the graph at its first file.
  const bool auto_bump = reader->settings.auto_bump;
  reader->settings = settings;
  reader->settings.auto_bump = auto_bump;
  reader->abscissa = settings.initial_abscissa;
  reader->need_break = true;
  DatasetAttributes &a = reader->attrs;
  if (changes.symbol) a.symbol = attrs.symbol;
  if (changes.symbol_size) a.symbol_size = attrs.symbol_size;
  if (changes.symbol_font_name) a.symbol_font_name = attrs.symbol_font_name;
  if (changes.linemode) a.linemode = attrs.linemode;
  if (changes.line_width) a.line_width = attrs.line_width;
  if (changes.fill_fraction) a.fill_fraction = attrs.fill_fraction;
  if (changes.use_color) a.use_color = attrs.use_color;
  reader->file++;
  reader->dataset_in_file = 0;
  attach_stream(reader, input);
}

void reader_set_input_name(Reader *reader, const char *name) {
  reader->input_name = name;
  attach_table(reader);
}

void delete_reader(Reader *reader) {
  if (reader->table) table_source_close(reader->table);
  delete reader->file_stream;
  delete reader;
}

// The points a reader drops are counted over the whole run.
static message_kind nonfinite_points{"non-finite points"};
static message_kind log_dropped_points{"points inappropriate for a log plot"};

void report_suppressed_point_messages() {
  report_suppressed(&table_bad_rows);
  report_suppressed(&nonfinite_points);
  report_suppressed(&log_dropped_points);
}

message_kind *dropped_point_kind(PointVerdict verdict) {
  return verdict == POINT_NONFINITE ? &nonfinite_points : &log_dropped_points;
}

namespace {

template <typename... Args>
std::string formatted(const char *format, Args... args) {
  char text[512];
  int n = std::snprintf(text, sizeof text, format, progname, args...);
  if (n < 0) return {};
  if (std::size_t(n) < sizeof text) return std::string(text, std::size_t(n));
  std::string long_text(std::size_t(n) + 1, '\0');
  std::snprintf(long_text.data(), long_text.size(), format, progname, args...);
  long_text.pop_back();
  return long_text;
}

}  // namespace

std::string dropped_point_message(PointVerdict verdict, double read_x, double read_y) {
  return formatted(verdict == POINT_NONFINITE
                       ? "%s: the non-finite point (%g,%g) is dropped\n"
                       : "%s: the inappropriate point (%g,%g) is dropped, as this is a log plot\n",
                   read_x, read_y);
}

std::string stopping_word_message(const char *name, const char *bytes, std::size_t size) {
  constexpr std::size_t shown = 40;
  char word[shown + 4];
  std::size_t n = 0;
  for (; n < size && n < shown + 1; n++) {
    if (is_space(bytes[n])) break;
    word[n] = bytes[n];
  }
  if (n == 0) return {};
  for (std::size_t k = 0; k < n; k++) {
    unsigned char c = static_cast<unsigned char>(word[k]);
    if (c < 32 || c >= 127) word[k] = '?';
  }
  if (n > shown) n = shown, word[n++] = '.', word[n++] = '.', word[n++] = '.';
  word[n] = '\0';
  if (name == nullptr || std::strcmp(name, "-") == 0)
    return formatted("%s: the standard input is read only up to `%s', which is not a number\n",
                     static_cast<const char *>(word));
  return formatted("%s: the input file `%s' is read only up to `%s', which is not a number\n",
                   printable(name).c_str(), static_cast<const char *>(word));
}

std::string truncated_message(int format) {
  switch (format) {
    case FORMAT_ERRORBAR:
      return formatted("%s: an input file (in errorbar format) terminated prematurely\n");
    case FORMAT_FLOAT:
    case FORMAT_DOUBLE:
    case FORMAT_INT:
      return formatted("%s: an input file (in binary format) terminated prematurely\n");
    default: return formatted("%s: an input file terminated prematurely\n");
  }
}

std::string binary_nan_message() {
  return formatted("%s: a NaN (not-a-number) was encountered in a binary input file\n");
}

int read_point(Reader *reader, Point *point) {
  const bool errorbar = reader->settings.format == FORMAT_ERRORBAR;
  const PointRules rules{reader->log_axis, reader->transpose_axes, reader->read_value};
  for (;;) {
    stamp_point(reader->attrs, errorbar, point);

    int status;
    if (reader->table)
      status = read_table_point(reader, point);
    else
      switch (reader->settings.format) {
        case FORMAT_FLOAT:
        case FORMAT_DOUBLE:
        case FORMAT_INT: status = read_binary_point(reader, point); break;
        case FORMAT_GNUPLOT: status = read_gnuplot_point(reader, point); break;
        default: status = read_text_point(reader, point); break;
      }
    if (status != STATUS_POINT) return status;

    double read_x, read_y;
    const PointVerdict verdict = finish_point(rules, point, &read_x, &read_y);
    if (verdict != POINT_KEPT) {
      if (message_wanted(dropped_point_kind(verdict))) {
        before_message(reader);
        std::fputs(dropped_point_message(verdict, read_x, read_y).c_str(), stderr);
      }
      reader->need_break = true;
      continue;
    }
    point->pendown = !reader->need_break;
    reader->need_break = false;
    return STATUS_POINT;
  }
}

void reset_reader(Reader *reader) {
  reader->need_break = true;
  reader->dataset_in_file++;
  // The count stops at the ends of the int range rather than wrapping
  // round to line modes of the other sign.
  int &linemode = reader->attrs.linemode;
  if (reader->settings.auto_bump) {
    if (linemode > 0) {
      if (linemode < INT_MAX) linemode++;
    } else if (linemode > INT_MIN)
      linemode--;
  }
  if (reader->settings.auto_abscissa) reader->abscissa = reader->settings.initial_abscissa;
}

// After a directive, the line mode it set is used unchanged.
static void reset_after(Reader *reader, int status) {
  if (status == STATUS_DIRECTIVE) {
    bool bump = reader->settings.auto_bump;
    reader->settings.auto_bump = false;
    reset_reader(reader);
    reader->settings.auto_bump = bump;
  } else
    reset_reader(reader);
}

void read_file(Reader *reader, PointStore *points, std::vector<Dataset> *datasets) {
  if (parallel_read_wanted(reader)) {
    read_file_in_parallel(reader, points, datasets);
    reset_after(reader, STATUS_EOF);
    return;
  }
  int status;
  do {
    // A dataset is listed with its first point, with the attributes it
    // begins with (read_point stamps them on it).
    Point point;
    if ((status = read_point(reader, &point)) == STATUS_POINT) {
      datasets->push_back(reader_dataset(reader, points->size(), point));
      do points->append(point);
      while ((status = read_point(reader, &point)) == STATUS_POINT);
    }
    reset_after(reader, status);
  } while (status != STATUS_EOF);
}

void read_file_live(Reader *reader, PointSink *sink) {
  reader->kept_live = true;
  std::vector<int> columns;  // of a table: the dataset of each column
  int status;
  do {
    int dataset = -1;
    Point point;
    while ((status = read_point(reader, &point)) == STATUS_POINT) {
      if (reader->table) {
        if (columns.empty()) {
          const std::vector<std::string> names = reader_expected_names(reader);
          for (std::size_t k = 0, n = table_dataset_count(reader); k < n; k++) {
            Dataset d = reader_dataset(reader, 0, point);
            d.in_file = static_cast<int>(k);
            d.name = k < names.size() ? names[k] : std::string();
            columns.push_back(sink->begin_dataset(d));
          }
        }
        dataset = columns[table_dataset_of(reader)];
      } else if (dataset < 0)
        dataset = sink->begin_dataset(reader_dataset(reader, 0, point));
      sink->add(dataset, point);
    }
    reset_after(reader, status);
  } while (status != STATUS_EOF);
  reader->kept_live = false;
}

namespace {

void send_held_points(void *plotter) { point_plotter_send(static_cast<PointPlotter *>(plotter)); }

// A dataset is listed once, however many times drawing as it is read
// stops and goes on with it.
void list_dataset(const Reader *reader, const Point &first, std::vector<Dataset> *datasets) {
  if (datasets == nullptr) return;
  Dataset d = reader_dataset(reader, 0, first);
  // Within a file the numbers only grow, but for a table's columns drawn
  // in turns.
  for (auto it = datasets->rbegin();
       it != datasets->rend() && it->file == d.file && it->in_file >= d.in_file; ++it)
    if (it->in_file == d.in_file) return;
  datasets->push_back(std::move(d));
}

int read_and_plot_dataset(Reader *reader, PointPlotter *plotter, std::vector<Dataset> *datasets,
                          PointStore *keep) {
  Point point;
  int status;
  bool first = true;
  while ((status = read_point(reader, &point)) == STATUS_POINT) {
    if (first) list_dataset(reader, point, datasets);
    first = false;
    if (keep != nullptr) keep->append(point);
    point_plotter_add(plotter, &point);
    // An endless stream drawn into output that nobody can receive any
    // more stops at the first write that failed.
    if (stdout_failed()) exit_output_error();
  }
  return status;
}

}  // namespace

void read_and_plot_file(Reader *reader, Multigrapher *multigrapher, std::vector<Dataset> *datasets,
                        PointStore *keep) {
  PointPlotter plotter;
  point_plotter_init(&plotter, multigrapher);
  reader->streaming = true;
  // Drawing stays live on slow input: what is held back is drawn before
  // the reader waits for more.
  stream_reader *stream = reader->stream;
  stream->before_read = send_held_points;
  stream->before_read_arg = &plotter;
  int status;
  do {
    status = read_and_plot_dataset(reader, &plotter, datasets, keep);
    point_plotter_send(&plotter);
    reset_after(reader, status);
    end_polyline_and_flush(multigrapher);
  } while (status != STATUS_EOF);
  stream->before_read = nullptr;
  stream->before_read_arg = nullptr;
  reader->streaming = false;
}

Dataset reader_dataset(const Reader *reader, int first_point, const Point &first) {
  return reader_dataset_numbered(
      reader, first_point, first,
      reader->table ? table_dataset_index(reader->table) : reader->dataset_in_file);
}

Dataset reader_dataset_numbered(const Reader *reader, int first_point, const Point &first,
                                int in_file) {
  Dataset d;
  d.input_name = reader->input_name;
  d.first_point = first_point;
  DatasetAttributes &a = d.attributes;
  a.symbol = first.symbol;
  a.symbol_size = first.symbol_size;
  a.symbol_font_name = first.symbol_font_name;
  a.linemode = first.linemode;
  a.line_width = first.line_width;
  a.fill_fraction = first.fill_fraction;
  a.use_color = first.use_color;
  d.file = reader->file;
  d.in_file = in_file;
  if (reader->settings.name_format != nullptr)
    d.name = format_dataset_name(reader->settings.name_format, d.in_file + 1);
  else if (reader->table)
    d.name = table_dataset_name(reader->table, d.in_file);
  return d;
}

std::vector<std::string> reader_expected_names(const Reader *reader) {
  std::vector<std::string> names;
  const int n = reader->table ? table_dataset_count(reader->table) : 1;
  for (int k = 0; k < n; k++) {
    if (reader->settings.name_format != nullptr)
      names.push_back(format_dataset_name(reader->settings.name_format, k + 1));
    else if (reader->table)
      names.push_back(table_dataset_name(reader->table, k));
  }
  return names;
}
