// Dataset selection and record rebuilding for double.
#include "filter.h"
#include "output.h"
#include "progname.h"
#include "printable.h"

#include <cerrno>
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

void write_record(double_run *run, const double aux[AUX_COUNT]) {
  const double_settings *s = run->settings;
  stream_writer *out = &run->out;
  double times = run->aux_open[AUX_TIMES] ? aux[AUX_TIMES] : 1.0;
  double plus = run->aux_open[AUX_PLUS] ? aux[AUX_PLUS] : 0.0;
  if (run->aux_open[AUX_PRE_JOIN]) stream_write_value(out, aux[AUX_PRE_JOIN]);
  auto put = [&](double field) {
    stream_write_value(out, ((field * times) + plus) * s->times + s->plus);
  };
  // An empty field list stands for every field in order; it is not spelled
  // out, as the record length may be far larger than any record read.
  if (s->fields.empty())
    for (double field : run->record) put(field);
  else
    for (int index : s->fields) put(run->record[std::size_t(index)]);
  if (run->aux_open[AUX_POST_JOIN]) stream_write_value(out, aux[AUX_POST_JOIN]);
  stream_end_record(out);
}

// Reads one dataset to its end. Returns the status that ended it.
stream_status filter_dataset(double_run *run, stream_reader *in, bool pass, bool *fatal) {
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
    stream_status s = stream_read_record(in, &run->record, std::size_t(run->settings->record_length));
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
  stream_writer_init(&run->out, output, settings->output_format, settings->precision,
                     TEXT_BLANK_AFTER_EACH);
  for (int k = 0; k < AUX_COUNT; ++k) {
    const char *name = settings->aux_names[k];
    if (!name) continue;
    FILE *fp = std::fopen(name, "r");
    if (!fp) {
      report_system_error(name, errno);
      return false;
    }
    stream_reader_init(&run->aux[k], fp, settings->input_format);
    run->aux_open[k] = true;
    run->aux_names[k] = name;
  }
  return true;
}

bool double_filter(double_run *run, FILE *input, const char *name) {
  stream_reader in;
  stream_reader_init(&in, input, run->settings->input_format);
  for (;;) {
    bool pass = passes(run->settings, run->dataset);
    if (pass) {
      // Written before the dataset is read: an empty one still gets it.
      if (run->passed_any) stream_write_separator(&run->out);
      run->passed_any = true;
      if (run->out.failed) exit_output_error();
    }
    bool fatal = false;
    stream_status s = filter_dataset(run, &in, pass, &fatal);
    ++run->dataset;
    if (fatal) return false;
    switch (s) {
      case STREAM_DATASET_END:
        continue;
      case STREAM_TRUNCATED:
        std::fprintf(stderr, "%s: the input file terminated prematurely\n", progname);
        return true;
      case STREAM_NAN:
        std::fprintf(stderr,
                     "%s: a NaN (not-a-number) was encountered in a binary-format input file\n",
                     progname);
        return true;
      case STREAM_READ_ERROR:
        report_system_error(name, in.read_errno);
        return false;
      default:
        return true;
    }
  }
}
