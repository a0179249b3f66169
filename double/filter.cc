// Dataset selection and record rebuilding for double.
#include "filter.h"
#include "output.h"
#include "progname.h"
#include "printable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

void report_system_error(const char *name, int error) {
  std::fprintf(stderr, "%s: %s: %s\n", progname, printable(name).c_str(), std::strerror(error));
}

bool passes(const double_settings *s, long long n) {
  return n >= s->first_dataset && n <= s->last_dataset &&
         (n - s->first_dataset) % s->dataset_spacing == 0;
}

// One value from each open side file. False when any of them fails; a read
// error of the system is reported and ends the run.
bool read_aux(double_run *run, double values[AUX_COUNT], bool *fatal) {
  for (int k = 0; k < AUX_COUNT; ++k) {
    if (!run->aux_open[k]) continue;
    stream_status s = stream_read_value(&run->aux[k], &values[k]);
    if (s == STREAM_OK) continue;
    if (s == STREAM_READ_ERROR) {
      report_system_error(run->aux_names[k], run->aux[k].read_errno);
      *fatal = true;
    }
    return false;
  }
  return true;
}

// A value of a table: a gap is an empty field in CSV; a time stamp keeps
// its whole seconds, or is written back as a stamp.
void put_table_value(double_run *run, double v, bool time) {
  stream_writer *out = &run->out;
  if (std::isnan(v) && out->layout == TEXT_COMMA_BETWEEN) {
    stream_write_text(out, "", 0);
    return;
  }
  if (time && run->settings->iso_times && out->format == STREAM_TEXT && std::isfinite(v)) {
    char stamp[iso_time_size];
    stream_write_text(out, stamp, format_iso_time(stamp, v));
    return;
  }
  int precision = out->precision;
  if (time && precision < 16) out->precision = 16;
  stream_write_value(out, v);
  out->precision = precision;
}

void write_record(double_run *run, const double aux[AUX_COUNT]) {
  const double_settings *s = run->settings;
  stream_writer *out = &run->out;
  double times = run->aux_open[AUX_TIMES] ? aux[AUX_TIMES] : 1.0;
  double plus = run->aux_open[AUX_PLUS] ? aux[AUX_PLUS] : 0.0;
  if (run->aux_open[AUX_PRE_JOIN]) stream_write_value(out, aux[AUX_PRE_JOIN]);
  const std::vector<table_column_kind> *kinds = run->kinds;
  auto put = [&](std::size_t index) {
    double v = ((run->record[index] * times) + plus) * s->times + s->plus;
    if (kinds == nullptr)
      stream_write_value(out, v);
    else
      put_table_value(run, v, index < kinds->size() && (*kinds)[index] == COLUMN_TIME);
  };
  // An empty field list stands for every field in order; it is not spelled
  // out, as the record length may be far larger than any record read.
  if (run->fields.empty())
    for (std::size_t k = 0; k < run->record.size(); ++k) put(k);
  else
    for (int index : run->fields) put(std::size_t(index));
  if (run->aux_open[AUX_POST_JOIN]) stream_write_value(out, aux[AUX_POST_JOIN]);
  stream_end_record(out);
}

// Where records come from: a dataset stream, or a table (whose bad rows
// are reported and skipped here).
struct record_source {
  stream_reader *stream = nullptr;
  table_reader *table = nullptr;
  const char *name = nullptr;
};

stream_status read_record(double_run *run, const record_source &in) {
  if (in.table == nullptr)
    return stream_read_record(in.stream, &run->record, std::size_t(run->settings->record_length));
  for (;;) {
    switch (table_read_row(in.table)) {
      case TABLE_ROW_READ: run->record = in.table->values; return STREAM_OK;
      case TABLE_ROW_BAD: table_report_bad_row(in.table, in.name); continue;
      case TABLE_ROW_EMPTY: return STREAM_DATASET_END;
      case TABLE_ROW_READ_ERROR: return STREAM_READ_ERROR;
      case TABLE_ROW_END: return STREAM_END;
    }
  }
}

// Reads one dataset to its end. Returns the status that ended it.
stream_status filter_dataset(double_run *run, const record_source &in, bool pass, bool *fatal) {
  bool aux_live = pass;
  if (pass)
    for (int k = 0; k < AUX_COUNT; ++k)
      if (run->aux_open[k]) stream_rewind(&run->aux[k]);
  double aux[AUX_COUNT] = {};
  for (;;) {
    if (aux_live && !read_aux(run, aux, fatal)) {
      if (*fatal) return STREAM_END;
      aux_live = false;
    }
    stream_status s = read_record(run, in);
    if (s != STREAM_OK) return s;
    if (aux_live) {
      write_record(run, aux);
      // An endless input must not run on once nobody can receive it.
      if (run->out.failed) exit_output_error();
    }
  }
}

}  // namespace

bool double_start(double_run *run, const double_settings *settings, FILE *output) {
  run->settings = settings;
  const bool csv = settings->output_format == FORMAT_TABLE;
  stream_writer_init(&run->out, output, csv ? STREAM_TEXT : settings->output_format,
                     settings->precision, csv ? TEXT_COMMA_BETWEEN : TEXT_BLANK_AFTER_EACH);
  for (int k = 0; k < AUX_COUNT; ++k) {
    const char *name = settings->aux_names[k];
    if (!name) continue;
    FILE *fp = std::fopen(name, "r");
    if (!fp) {
      report_system_error(name, errno);
      return false;
    }
    // Beside a table, side files are plain text.
    const int format =
        settings->input_format == FORMAT_TABLE ? STREAM_TEXT : settings->input_format;
    stream_reader_init(&run->aux[k], fp, format);
    run->aux_open[k] = true;
    run->aux_names[k] = name;
  }
  return true;
}

namespace {

[[noreturn]] void field_error(const char *format, const char *field, const char *name) {
  std::string of = "the standard input";
  if (std::strcmp(name, "-") != 0) of.assign("`").append(name).append("'");
  std::fprintf(stderr, format, progname, field, of.c_str());
  std::exit(EXIT_FAILURE);
}

// The field list for an input: names found in its header, indices checked
// against its columns (a table) or the record length (a stream).
void resolve_fields(double_run *run, const table_reader *table, const char *name) {
  const double_settings *s = run->settings;
  run->fields.clear();
  for (const field_spec &f : s->fields) {
    if (f.name.empty()) {
      run->fields.push_back(f.index);
      continue;
    }
    if (table == nullptr || table->names.empty())
      field_error("%s: error: the field `%s' is a name, but %s has no header of names\n",
                  f.name.c_str(), name);
    long k = table_find_column(table, f.name.data(), f.name.size());
    if (k < 0)
      field_error("%s: error: the field `%s' is not a column of %s\n", f.name.c_str(), name);
    run->fields.push_back(int(k));
  }
  long long length = table ? (long long)table->columns : s->record_length;
  for (int index : run->fields)
    if (index >= length) {
      std::fprintf(stderr, "%s: error: at least one field index is out of bounds\n", progname);
      std::exit(EXIT_FAILURE);
    }
}

// CSV output begins with the names of the fields written, when the input
// has them.
void write_header(double_run *run, const table_reader *table) {
  if (run->header_written || run->out.layout != TEXT_COMMA_BETWEEN) return;
  run->header_written = true;
  if (table == nullptr || table->names.empty()) return;
  stream_writer *out = &run->out;
  auto put_name = [&](const std::string &n) {
    if (n.find_first_of(",\"\n\r") == std::string::npos) {
      stream_write_text(out, n.data(), n.size());
      return;
    }
    std::string quoted = "\"";
    for (char c : n) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += '"';
    stream_write_text(out, quoted.data(), quoted.size());
  };
  if (run->aux_open[AUX_PRE_JOIN]) put_name("");
  if (run->fields.empty())
    for (const std::string &n : table->names) put_name(n);
  else
    for (int index : run->fields) put_name(table->names[std::size_t(index)]);
  if (run->aux_open[AUX_POST_JOIN]) put_name("");
  stream_end_record(out);
}

}  // namespace

bool fields_in_bounds(const double_settings *settings, long long length) {
  for (const field_spec &f : settings->fields)
    if (f.name.empty() && f.index >= length) return false;
  return true;
}

namespace {

bool filter_input(double_run *run, stream_reader &in, const record_source &source,
                  const char *name) {
  for (;;) {
    bool pass = passes(run->settings, run->dataset);
    if (pass) {
      // Written before the dataset is read: an empty one still gets it.
      if (run->passed_any) stream_write_separator(&run->out);
      run->passed_any = true;
      if (run->out.failed) exit_output_error();
    }
    bool fatal = false;
    stream_status s = filter_dataset(run, source, pass, &fatal);
    ++run->dataset;
    if (fatal) return false;
    switch (s) {
      case STREAM_DATASET_END: continue;
      case STREAM_TRUNCATED:
        std::fprintf(stderr, "%s: the input file terminated prematurely\n", progname);
        return true;
      case STREAM_NAN:
        std::fprintf(stderr,
                     "%s: a NaN (not-a-number) was encountered in a binary-format input file\n",
                     progname);
        return true;
      case STREAM_READ_ERROR: report_system_error(name, in.read_errno); return false;
      default: return true;
    }
  }
}

}  // namespace

bool double_filter(double_run *run, FILE *input, const char *name) {
  const double_settings *s = run->settings;
  const bool text = s->input_format == STREAM_TEXT || s->input_format == FORMAT_TABLE;
  stream_reader in;
  stream_reader_init(&in, input, text ? STREAM_TEXT : s->input_format);
  record_source source;
  source.stream = &in;
  source.name = name;
  table_reader table;
  if (text) {
    table_shape shape = table_detect(&in, s->table);
    if (s->input_format == FORMAT_TABLE || table_by_default(shape)) {
      table_open(&table, &in, s->table, &shape);
      source.table = &table;
    } else {
      table_skip_bom(&in);
    }
  }
  resolve_fields(run, source.table, name);
  run->kinds = source.table ? &table.kinds : nullptr;
  write_header(run, source.table);
  bool ok = filter_input(run, in, source, name);
  run->kinds = nullptr;
  return ok;
}
