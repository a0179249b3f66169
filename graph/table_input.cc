// table_input.cc: graph's reading of delimited tables (see table_input.h):
// the table options, the columns chosen for x, y and error bars, and the
// points handed to the reader dataset by dataset.
#include "table_input.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "progname.h"
#include "reader.h"

TableInputSettings table_input_settings;

namespace {

TableGraphText graph_text;

// --columns: "X:Y[,Y...][:E[,E...]]", or "Y[,Y...]" with x the first column
// (or generated, under -a). Each column is a header name or a 1-based index.
struct ColumnChoice {
  bool has_x = false;
  std::string x;
  std::vector<std::string> ys, errors;
};

std::vector<std::string> split_list(const std::string &list) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = list.find(',', start);
    words.push_back(list.substr(start, comma == std::string::npos ? comma : comma - start));
    if (comma == std::string::npos) return words;
    start = comma + 1;
  }
}

bool parse_columns(const std::string &text, ColumnChoice *choice) {
  *choice = ColumnChoice();
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string::npos ? colon : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (parts.size() > 3) return false;
  if (parts.size() >= 2) {
    choice->has_x = true;
    choice->x = parts[0];
    if (choice->x.empty()) return false;
  }
  choice->ys = split_list(parts.size() == 1 ? parts[0] : parts[1]);
  if (parts.size() == 3) {
    choice->errors = split_list(parts[2]);
    if (choice->errors.size() != choice->ys.size()) return false;
  }
  for (const std::string &w : choice->ys)
    if (w.empty()) return false;
  for (const std::string &w : choice->errors)
    if (w.empty()) return false;
  return true;
}

const char *input_phrase(const char *name, std::string *buf) {
  if (name == nullptr || std::strcmp(name, "-") == 0) return "the standard input";
  buf->clear();
  buf->push_back('`');
  buf->append(name);
  buf->push_back('\'');
  return buf->c_str();
}

// A column by name (first) or by 1-based index; exits when there is none.
std::size_t resolve_column(const table_reader &t, const std::string &word, const char *name) {
  long k = table_find_column(&t, word.data(), word.size());
  if (k >= 0) return std::size_t(k);
  std::string of;
  char *end;
  long index = std::strtol(word.c_str(), &end, 10);
  if (*end == '\0' && end != word.c_str()) {
    if (index >= 1 && std::size_t(index) <= t.columns) return std::size_t(index - 1);
    std::fprintf(stderr, "%s: error: the column %s is not one of the %zu columns of %s\n", progname,
                 word.c_str(), t.columns, input_phrase(name, &of));
  } else if (t.names.empty()) {
    std::fprintf(stderr, "%s: error: the column `%s' is a name, but %s has no header of names\n",
                 progname, word.c_str(), input_phrase(name, &of));
  } else {
    std::fprintf(stderr, "%s: error: the column `%s' is not in the header of %s\n", progname,
                 word.c_str(), input_phrase(name, &of));
  }
  std::exit(EXIT_FAILURE);
}

}  // namespace

// What a table input gives the reader: its columns, and the rows read but
// not yet handed out, column by column.
struct TableSource {
  table_reader table;
  const char *name = nullptr;
  bool x_generated = false;
  std::size_t x_column = 0;
  std::vector<std::size_t> y_columns;
  std::vector<long> error_columns;  // -1: no error bar
  long value_column = -1;           // --color-by's column; -1: none
  // The rows at hand: x, the value, then each dataset's y and error.
  std::vector<double> xs, zs;
  std::vector<std::vector<double>> ys, es;
  // The last point of each dataset, which the next run of rows starts from
  // when several datasets are drawn as they are read.
  std::vector<Point> last;
  std::vector<bool> has_last;
  double abscissa = 0;  // the next generated x
  // Handing out: the dataset and the row next.
  std::size_t dataset = 0, row = 0;
  bool dataset_starts = true;
  // A pipe or a terminal, which may make the reader wait: what is read is
  // drawn first. A regular file never makes it wait long.
  bool live = false;
  bool unflushed = false;  // one dataset: points since the last flush
  bool resume = false;     // one dataset: its line goes on from `last`
  Point pending{};         // one dataset: the point read after a flush
  bool has_pending = false;
  bool said_empty = false;
  bool input_ended = false;
  bool rows_loaded = false;
  int first_linemode = 0;
  bool modes_known = false;
  long long points = 0;
};

int set_table_delimiter(const char *arg) {
  if (table_delimiter_from_arg(arg, &table_input_settings.table.delimiter)) return 0;
  std::fprintf(
      stderr,
      "%s: error: the delimiter `%s' is bad (it should be one character, or tab, comma, semicolon or space)\n",
      progname, arg);
  return 1;
}

int set_table_columns(const char *arg) {
  ColumnChoice choice;
  if (parse_columns(arg, &choice)) {
    table_input_settings.columns = arg;
    return 0;
  }
  std::fprintf(
      stderr,
      "%s: error: the column list `%s' is bad (it should be X:Y[,Y...][:E[,E...]] or Y[,Y...])\n",
      progname, arg);
  return 1;
}

int set_table_time_format(const char *arg) {
  TableInputSettings &s = table_input_settings;
  if (std::strcmp(arg, "iso") == 0) {
    s.table.time.format = nullptr;
    return 0;
  }
  if (!compile_time_format(arg, &s.time_form)) {
    std::fprintf(stderr, "%s: error: the time format `%s' has no conversion\n", progname, arg);
    return 1;
  }
  s.table.time.format = &s.time_form;
  return 0;
}

int set_table_time_zone(const char *arg) {
  TableInputSettings &s = table_input_settings;
  if (!s.zone.open(arg)) {
    std::fprintf(stderr, "%s: error: the time zone `%s' is not in the time zone database\n",
                 progname, arg);
    return 1;
  }
  s.table.time.zone = &s.zone;
  return 0;
}

int set_table_time_axis(const char *arg) {
  if (arg[0] == 'x' || arg[0] == 'X')
    table_input_settings.time_axes |= 1;
  else if (arg[0] == 'y' || arg[0] == 'Y')
    table_input_settings.time_axes |= 2;
  else
    std::fprintf(stderr, "%s: the unrecognized axis specification `%s' is disregarded\n", progname,
                 arg);
  return 0;
}

const TableGraphText &table_graph_text() { return graph_text; }

void table_graph_begin() { graph_text = TableGraphText(); }

bool table_input_wanted(stream_reader *stream, bool declared) {
  table_shape shape = table_detect(stream, table_input_settings.table);
  return declared || table_by_default(shape);
}

TableSource *table_source_open(stream_reader *stream, const char *input_name, bool errorbars,
                               bool auto_abscissa, const char *value_column) {
  TableSource *s = new TableSource;
  s->name = input_name;
  struct stat st;
  const int fd = stream->fp ? fileno(stream->fp) : -1;
  s->live = fd >= 0 && fstat(fd, &st) == 0 && !S_ISREG(st.st_mode);
  table_open(&s->table, stream, table_input_settings.table);
  const table_reader &t = s->table;
  ColumnChoice choice;
  if (!table_input_settings.columns.empty()) parse_columns(table_input_settings.columns, &choice);
  s->x_generated = auto_abscissa && !choice.has_x;
  if (choice.has_x) s->x_column = resolve_column(t, choice.x, input_name);
  if (value_column != nullptr) s->value_column = long(resolve_column(t, value_column, input_name));
  if (!choice.ys.empty()) {
    for (std::size_t k = 0; k < choice.ys.size(); ++k) {
      s->y_columns.push_back(resolve_column(t, choice.ys[k], input_name));
      s->error_columns.push_back(
          choice.errors.empty() ? -1 : long(resolve_column(t, choice.errors[k], input_name)));
    }
  } else {
    // Every column but x (and the value's); under -I e each y with the
    // column after it.
    for (std::size_t k = s->x_generated ? 0 : 1; k < t.columns;) {
      if (long(k) == s->value_column) {
        ++k;
        continue;
      }
      s->y_columns.push_back(k);
      s->error_columns.push_back(errorbars ? (k + 1 < t.columns ? long(k + 1) : -1) : -1);
      k += errorbars ? 2 : 1;
    }
  }
  const std::size_t n = s->y_columns.size();
  s->ys.resize(n);
  s->es.resize(n);
  s->last.resize(n);
  s->has_last.assign(n, false);

  // The axis labels of the graph's first table, and the colour bar's.
  if (!t.names.empty()) {
    if (!graph_text.has_value_label && s->value_column >= 0) {
      graph_text.value_label = t.names[std::size_t(s->value_column)];
      graph_text.has_value_label = true;
    }
    if (!graph_text.has_x_label && !s->x_generated) {
      graph_text.x_label = t.names[s->x_column];
      graph_text.has_x_label = true;
    }
    if (!graph_text.has_y_label && n == 1) {
      graph_text.y_label = t.names[s->y_columns[0]];
      graph_text.has_y_label = true;
    }
  }
  graph_text.time_axes |= table_input_settings.time_axes;
  return s;
}

void table_source_close(TableSource *source) { delete source; }

int table_dataset_count(const TableSource *s) { return int(s->y_columns.size()); }

int table_dataset_index(const TableSource *s) {
  return s->y_columns.size() == 1 ? 0 : int(s->dataset);
}

std::string table_dataset_name(const TableSource *s, int k) {
  const table_reader &t = s->table;
  if (t.names.empty() || k < 0 || std::size_t(k) >= s->y_columns.size()) return std::string();
  return t.names[s->y_columns[std::size_t(k)]];
}

namespace {

// Rows handed out at a time while drawing as the input is read.
constexpr std::size_t streaming_run = 256;

void before_message(Reader *reader) {
  const stream_reader *r = reader->stream;
  if (r->before_read != nullptr) r->before_read(r->before_read_arg);
}

// A read error of the system ends the table, and is said.
void report_read_error(Reader *reader, TableSource *s) {
  before_message(reader);
  std::fprintf(stderr, "%s: %s: %s\n", progname, s->name ? s->name : "-",
               std::strerror(reader->stream->read_errno));
  s->input_ended = true;
}

// Reads rows into the source: all of them when points are collected; a
// short run when they are drawn as read, ending early when nothing more is
// at hand. An empty line is a gap in every dataset.
void load_rows(Reader *reader, TableSource *s) {
  s->xs.clear();
  s->zs.clear();
  for (auto &v : s->ys) v.clear();
  for (auto &v : s->es) v.clear();
  s->row = 0;
  s->dataset = 0;
  stream_reader *in = reader->stream;
  table_reader &t = s->table;
  const bool in_runs = reader->streaming || reader->kept_live;
  const std::size_t limit = in_runs ? streaming_run : SIZE_MAX;
  const double gap = std::nan("");
  while (s->xs.size() < limit && !s->input_ended) {
    // While drawing as the input is read, what is at hand is drawn before
    // waiting for more.
    if (in_runs && s->live && !s->xs.empty() && in->pos == in->end) break;
    table_row_status status = table_read_row(&t);
    switch (status) {
      case TABLE_ROW_READ: {
        double x = s->x_generated ? s->abscissa : t.values[s->x_column];
        if (s->x_generated) s->abscissa += reader->settings.delta_x;
        s->xs.push_back(x);
        s->zs.push_back(s->value_column >= 0 ? t.values[std::size_t(s->value_column)] : 0.0);
        for (std::size_t k = 0; k < s->y_columns.size(); ++k) {
          s->ys[k].push_back(t.values[s->y_columns[k]]);
          long e = s->error_columns[k];
          s->es[k].push_back(e >= 0 ? t.values[std::size_t(e)] : 0.0);
        }
        break;
      }
      case TABLE_ROW_BAD:
        before_message(reader);
        table_report_bad_row(&t, s->name);
        break;
      case TABLE_ROW_EMPTY:
        s->xs.push_back(gap);
        s->zs.push_back(gap);
        for (auto &v : s->ys) v.push_back(gap);
        for (auto &v : s->es) v.push_back(gap);
        break;
      case TABLE_ROW_READ_ERROR: report_read_error(reader, s); break;
      case TABLE_ROW_END: s->input_ended = true; break;
    }
  }
  s->rows_loaded = true;
}

// The line mode of dataset k: the first one's, bumped k times as
// auto-bump bumps it between datasets (the count stops at the int range).
int linemode_of(const Reader *reader, const TableSource *s, std::size_t k) {
  long long m = s->first_linemode;
  if (reader->settings.auto_bump) m += m > 0 ? (long long)k : -(long long)k;
  if (m > INT_MAX) return INT_MAX;
  if (m < INT_MIN) return INT_MIN;
  return int(m);
}

void report_no_points(Reader *reader, const TableSource *s) {
  before_message(reader);
  std::string of;
  std::fprintf(stderr, "%s: no point could be read from %s\n", progname,
               input_phrase(s->name, &of));
}

// The end of the table: the reader carries the last dataset's line mode,
// which the end of the file bumps once more.
int end_of_table(Reader *reader, TableSource *s) {
  // Columns of time stamps make time axes.
  const std::vector<table_column_kind> &kinds = s->table.kinds;
  if (!s->x_generated && s->x_column < kinds.size() && kinds[s->x_column] == COLUMN_TIME)
    graph_text.time_axes |= 1;
  for (std::size_t y : s->y_columns)
    if (y < kinds.size() && kinds[y] == COLUMN_TIME) graph_text.time_axes |= 2;
  const std::size_t datasets = s->y_columns.size();
  if (datasets > 0) reader->attrs.linemode = linemode_of(reader, s, datasets - 1);
  if (s->points == 0 && !s->said_empty) {
    s->said_empty = true;
    report_no_points(reader, s);
  }
  return STATUS_EOF;
}

void set_xy(Point *point, const Point &from) {
  point->x = from.x;
  point->y = from.y;
  point->ymin = from.ymin;
  point->ymax = from.ymax;
  point->have_y_errorbar = from.have_y_errorbar;
  point->value = from.value;
}

// One dataset needs no runs of rows: each row is its point.
int read_single_dataset(Reader *reader, TableSource *s, Point *point) {
  table_reader &t = s->table;
  point->linemode = s->first_linemode;
  if (s->has_pending) {
    s->has_pending = false;
    set_xy(point, s->pending);
    return STATUS_POINT;
  }
  const stream_reader *in = reader->stream;
  while (!s->input_ended) {
    // Drawn as read: what has been read is drawn and flushed before the
    // reader waits for more, as at the end of a dataset of plain text.
    if (reader->streaming && s->live && in->pos == in->end && s->unflushed) {
      s->unflushed = false;
      s->resume = s->has_last[0];
      return STATUS_DATASET;
    }
    switch (table_read_row(&t)) {
      case TABLE_ROW_READ: {
        double x = s->x_generated ? s->abscissa : t.values[s->x_column];
        if (s->x_generated) s->abscissa += reader->settings.delta_x;
        const double y = t.values[s->y_columns[0]];
        const long ec = s->error_columns[0];
        const double e = ec >= 0 ? t.values[std::size_t(ec)] : 0.0;
        const double z = s->value_column >= 0 ? t.values[std::size_t(s->value_column)] : 0.0;
        if (std::isnan(x) || std::isnan(y) || std::isnan(e) || std::isnan(z)) {
          reader->need_break = true;
          s->has_last[0] = s->resume = false;
          continue;
        }
        Point &p = s->last[0];
        const Point before = p;
        p.x = x;
        p.y = y;
        p.value = z;
        p.have_y_errorbar = ec >= 0;
        p.ymin = ec >= 0 ? y - e : 0.0;
        p.ymax = ec >= 0 ? y + e : 0.0;
        s->has_last[0] = true;
        s->unflushed = true;
        ++s->points;
        if (s->resume) {
          // After a flush the line goes on from the point drawn before it.
          s->resume = false;
          s->pending = p;
          s->has_pending = true;
          reader->need_break = true;
          set_xy(point, before);
          point->have_y_errorbar = false;  // drawn with the point already
          return STATUS_POINT;
        }
        set_xy(point, p);
        return STATUS_POINT;
      }
      case TABLE_ROW_BAD:
        before_message(reader);
        table_report_bad_row(&t, s->name);
        continue;
      case TABLE_ROW_EMPTY:
        reader->need_break = true;
        s->has_last[0] = s->resume = false;
        continue;
      case TABLE_ROW_READ_ERROR: report_read_error(reader, s); break;
      case TABLE_ROW_END: s->input_ended = true; break;
    }
  }
  return end_of_table(reader, s);
}

}  // namespace

int read_table_point(Reader *reader, Point *point) {
  TableSource *s = reader->table;
  if (!s->modes_known) {
    s->first_linemode = reader->attrs.linemode;
    s->modes_known = true;
  }
  const std::size_t datasets = s->y_columns.size();
  if (datasets == 1) return read_single_dataset(reader, s, point);
  for (;;) {
    if (!s->rows_loaded) {
      load_rows(reader, s);
      s->dataset = s->row = 0;
      s->dataset_starts = true;
    }
    // A run without rows comes only at the end of the input.
    if (s->xs.empty()) s->dataset = datasets;
    if (s->dataset >= datasets) {
      if (!s->input_ended) {
        s->rows_loaded = false;  // the next run of rows
        continue;
      }
      return end_of_table(reader, s);
    }
    const std::size_t k = s->dataset;
    point->linemode = linemode_of(reader, s, k);
    if (s->dataset_starts) {
      s->dataset_starts = false;
      // Several datasets: each starts its polyline anew in every run of
      // rows, from the last point it had, so that its line goes on.
      if (datasets > 1 && reader->kept_live) {
        // Kept rather than drawn: the dataset goes on where it was.
        reader->need_break = !s->has_last[k];
      } else if (datasets > 1) {
        reader->need_break = true;
        if (s->has_last[k] && !s->xs.empty()) {
          const Point &p = s->last[k];
          point->x = p.x;
          point->y = p.y;
          point->value = p.value;
          point->have_y_errorbar = false;  // drawn with the point already
          return STATUS_POINT;
        }
      }
    }
    if (s->row >= s->xs.size()) {
      s->row = 0;
      ++s->dataset;
      s->dataset_starts = true;
      // Several datasets end one by one, as those of plain text do (drawn
      // as read, each is flushed, the last one too before the reader may
      // wait for more); at the end of the input the table ends the last.
      if (s->dataset < datasets || (s->live && !s->input_ended)) return STATUS_DATASET;
      continue;
    }
    const std::size_t r = s->row++;
    const double x = s->xs[r], y = s->ys[k][r], e = s->es[k][r], z = s->zs[r];
    if (std::isnan(x) || std::isnan(y) || std::isnan(e) || std::isnan(z)) {
      reader->need_break = true;
      s->has_last[k] = false;
      continue;
    }
    point->x = x;
    point->y = y;
    point->value = z;
    point->have_y_errorbar = s->error_columns[k] >= 0;
    if (point->have_y_errorbar) {
      point->ymin = y - e;
      point->ymax = y + e;
    }
    s->last[k] = *point;
    s->has_last[k] = true;
    ++s->points;
    return STATUS_POINT;
  }
}

std::size_t table_dataset_count(const Reader *reader) { return reader->table->y_columns.size(); }

std::size_t table_dataset_of(const Reader *reader) {
  const TableSource *s = reader->table;
  return s->y_columns.size() == 1 ? 0 : s->dataset;
}
