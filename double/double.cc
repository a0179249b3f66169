// double: selects, reorders, scales, offsets and joins the fields of the
// records of dataset streams, converting between encodings on the way.
#include "display.h"
#include "filter.h"
#include "getopt.h"
#include "output.h"
#include "progname.h"
#include "xmalloc.h"
#include "printable.h"

#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// Turns the command line into one double_settings, then passes the named inputs, or standard input
// when there are none, through a single double_run. The option loop fills the settings, with
// helpers for -f and -d that move optind forward to take the words after the option. Checks that
// depend on several options wait until the loop is over. After that double_start opens the output
// and side files, and double_filter runs once per input. Sharing one run keeps dataset numbers and
// separators continuous from one input to the next.
const char *progname = "double";

namespace {

// The double colon makes the argument of f and d optional: getopt_long sets optarg only when it is
// attached, and is null otherwise, so the helpers look for detached values themselves.
const char *const optstring = "I:O:q:T:P:j:J:t:p:R:f::d::";

// Shifting by 8 bits puts these codes above the range of a character, so long-only options cannot
// collide with a short option letter in the switch.
enum {
  VERSION_OPTION = 'V' << 8,
  HELP_OPTION = 'h' << 8,
  DELIMITER_OPTION = 'D' << 8,
  TIME_FORMAT_OPTION = 'F' << 8,
  TIME_ZONE_OPTION = 'Z' << 8,
};

const struct option long_options[] = {
    {"input-type", required_argument, nullptr, 'I'},
    {"output-type", required_argument, nullptr, 'O'},
    {"precision", required_argument, nullptr, 'q'},
    {"times-file", required_argument, nullptr, 'T'},
    {"plus-file", required_argument, nullptr, 'P'},
    {"pre-join-file", required_argument, nullptr, 'j'},
    {"post-join-file", required_argument, nullptr, 'J'},
    {"times", required_argument, nullptr, 't'},
    {"plus", required_argument, nullptr, 'p'},
    {"record-length", required_argument, nullptr, 'R'},
    {"fields", optional_argument, nullptr, 'f'},
    {"dataset-limits", optional_argument, nullptr, 'd'},
    {"delimiter", required_argument, nullptr, DELIMITER_OPTION},
    {"time-format", required_argument, nullptr, TIME_FORMAT_OPTION},
    {"time-zone", required_argument, nullptr, TIME_ZONE_OPTION},
    {"version", no_argument, nullptr, VERSION_OPTION},
    {"help", no_argument, nullptr, HELP_OPTION},
    {nullptr, 0, nullptr, 0},
};

const int hidden_options[] = {0};

const char *const usage_appendage =
    " [FILE]...\nWith no FILE, or when FILE is -, read standard input.\n";

const char *const written = "Written by the vexkit developers.";

// The format needs exactly two string conversions, the program name first and the offending
// argument second. The messages passed to count_arg and real_arg follow the same rule.
[[noreturn]] void fatal_arg(const char *format, const char *arg) {
  std::fprintf(stderr, format, progname, printable(arg).c_str());
  std::exit(EXIT_FAILURE);
}

// The stream encodings, and c for a delimited table.
int format_arg(const char *arg) {
  // Tested before the stream letters because FORMAT_TABLE is double's own addition; filter.cc
  // replaces it with STREAM_TEXT wherever it sets up a stream reader or writer.
  if (arg[0] == 'c' || arg[0] == 'C') return FORMAT_TABLE;
  int format = stream_format_from_letter(arg);
  if (format < 0) fatal_arg("%s: error: the data format type `%s' is invalid\n", arg);
  return format;
}

// A count of 1 or more, read as "%d".
int count_arg(const char *arg, const char *message) {
  int n;
  if (std::sscanf(arg, "%d", &n) != 1 || n < 1) fatal_arg(message, arg);
  return n;
}

double real_arg(const char *arg, const char *message) {
  double x;
  if (std::sscanf(arg, "%lf", &x) != 1) fatal_arg(message, arg);
  return x;
}

// The next command-line word as "%d", taking it when it converts.
bool take_int(int argc, char **argv, int *n) {
  // optind moves only on success, so a word that does not convert stays for getopt_long or the
  // FILE list. In "-f 2 0 -t 3" the fields are 2 and 0, and "-t" is left to be parsed as an
  // option.
  if (optind >= argc || std::sscanf(argv[optind], "%d", n) != 1) return false;
  ++optind;
  return true;
}

void add_field_index(int index, double_settings *s) {
  // Negative words do reach this point, since "%d" accepts "-1" after -f. The upper bound is
  // checked later, when the number of columns or the record length is known.
  if (index < 0) {
    std::fprintf(stderr,
                 "%s: error: the field index `%d' is bad (it should be greater than or "
                 "equal to 0)\n",
                 progname, index);
    std::exit(EXIT_FAILURE);
  }
  field_spec f;
  f.index = index;
  s->fields.push_back(f);
}

// An attached list (--fields=time,temp or -ftime,temp): column names of a
// table header, or indices. An attached plain number is ignored, as it
// always was.
void take_field_list(const char *list, double_settings *s) {
  // Covers three cases at once: no attached argument, an empty one, and one made of digits alone,
  // where the span of digits ends at the terminator.
  if (list == nullptr || list[std::strspn(list, "0123456789")] == '\0') return;
  const char *p = list;
  for (;;) {
    std::size_t n = std::strcspn(p, ",");
    std::string word(p, n);
    int index;
    char rest;
    // The extra %c detects trailing characters: "2" converts one item and is an index, while "2x"
    // converts two and "time" none, so both are names. Thus "time,2" adds a name and then index 2,
    // and the empty word in "a,,b" is skipped.
    if (std::sscanf(word.c_str(), "%d%c", &index, &rest) == 1) {
      add_field_index(index, s);
    } else if (!word.empty()) {
      field_spec f;
      f.name = word;
      s->fields.push_back(f);
      s->fields_by_name = true;
    }
    if (p[n] == '\0') break;
    p += n + 1;
  }
}

// Appends to the list, so attached fields come before the following words and a repeated -f
// extends the earlier one. The order here is the output order.
void take_fields(int argc, char **argv, double_settings *s) {
  take_field_list(optarg, s);
  int index;
  while (take_int(argc, argv, &index)) add_field_index(index, s);
}

void take_dataset_limits(int argc, char **argv, double_settings *s) {
  // Filled in the order first, last, spacing; the first word that is not a number ends the list
  // and the rest keep their values. With "-d 2 10 3" the datasets 2, 5 and 8 pass.
  int *limits[] = {&s->first_dataset, &s->last_dataset, &s->dataset_spacing};
  for (int *limit : limits)
    if (!take_int(argc, argv, limit)) break;
}

void close_input(FILE *fp) {
  if (std::fclose(fp) != 0) {
    std::fprintf(stderr, "%s: error: the input file could not be closed\n", progname);
    std::exit(EXIT_FAILURE);
  }
}

}  // namespace

int main(int argc, char **argv) {
  make_allocation_failure_fatal();
  double_settings s;
  int errors = 0;
  bool show_version = false, show_usage = false;

  int opt;
  while ((opt = getopt_long(argc, argv, optstring, long_options, nullptr)) != -1) {
    switch (opt) {
      case 'I': s.input_format = format_arg(optarg); break;
      case 'O': s.output_format = format_arg(optarg); break;
      case 'q':
        s.precision = count_arg(optarg,
                                "%s: error: the precision `%s' is bad (it should be an "
                                "integer greater than or equal to 1)\n");
        break;
      case 'T': s.aux_names[AUX_TIMES] = optarg; break;
      case 'P': s.aux_names[AUX_PLUS] = optarg; break;
      case 'j': s.aux_names[AUX_PRE_JOIN] = optarg; break;
      case 'J': s.aux_names[AUX_POST_JOIN] = optarg; break;
      case 't':
        // The order of -t and -p on the command line does not matter: write_record multiplies
        // first and adds second, after the side files have been applied. With "-p 1 -t 2" a value
        // of 3 becomes 7.
        s.times = real_arg(optarg, "%s: error: the multiplicative constant `%s' is bad\n");
        break;
      case 'p': s.plus = real_arg(optarg, "%s: error: the additive constant `%s' is bad\n"); break;
      case DELIMITER_OPTION:
        if (!table_delimiter_from_arg(optarg, &s.table.delimiter))
          fatal_arg(
              "%s: error: the delimiter `%s' is bad (it should be one character, or tab, comma, semicolon or space)\n",
              optarg);
        break;
      case TIME_FORMAT_OPTION:
        // Set for "iso" as well, because this flag is what makes time columns come out as stamps
        // in text output; the format pointer concerns reading only.
        s.iso_times = true;
        // "iso" names the form read without a format.
        if (std::strcmp(optarg, "iso") == 0) break;
        if (!compile_time_format(optarg, &s.time_form))
          fatal_arg("%s: error: the time format `%s' has no conversion\n", optarg);
        // The settings now hold a pointer into themselves, as they do for the zone below, so s
        // must stay in place and not be copied for use elsewhere.
        s.table.time.format = &s.time_form;
        break;
      case TIME_ZONE_OPTION:
        if (!s.zone.open(optarg))
          fatal_arg("%s: error: the time zone `%s' is not in the time zone database\n", optarg);
        s.table.time.zone = &s.zone;
        break;
      case 'R':
        // Recorded apart from the length because the default of 1 looks the same as an explicit
        // "-R 1", and the bounds check below treats the two differently.
        s.record_length_given = true;
        s.record_length = count_arg(optarg,
                                    "%s: error: the record length `%s' is bad (it should be "
                                    "an integer greater than or equal to 1)\n");
        break;
      // An argument attached to -f or -d is ignored: the values are the
      // following words.
      case 'f': take_fields(argc, argv, &s); break;
      case 'd': take_dataset_limits(argc, argv, &s); break;
      case VERSION_OPTION: show_version = true; break;
      case HELP_OPTION: show_usage = true; break;
      // Counted rather than fatal, so the remaining options are still parsed before the exit. Any
      // such error also takes precedence over --version and --help.
      default: ++errors; break;
    }
  }

  if (errors) {
    std::fprintf(stderr, "Try `%s --help' for more information\n", progname);
    return EXIT_FAILURE;
  }
  if (show_version) {
    display_version(progname, written, vexkit_copyright);
    return finish_stdout();
  }
  if (show_usage) {
    display_usage(progname, long_options, hidden_options, usage_appendage, 0);
    return finish_stdout();
  }
  // passes() takes a remainder by this number, so zero must never reach it.
  if (s.dataset_spacing < 1) {
    std::fprintf(stderr, "%s: error: the dataset spacing `%d' is bad (it should be positive)\n",
                 progname, s.dataset_spacing);
    return EXIT_FAILURE;
  }
  // Plain text may turn out to be a table, with columns of its own: the
  // fields are then checked against each input once its shape is known.
  const bool may_be_table =
      s.input_format == FORMAT_TABLE || (s.input_format == STREAM_TEXT && !s.record_length_given);
  // For a binary input without -R the length is 1, so "-f 1" is refused here, before any side file
  // is opened. Fields given by name get through and are resolved against each input by
  // resolve_fields.
  if (!may_be_table && !fields_in_bounds(&s, s.record_length)) {
    std::fprintf(stderr, "%s: error: at least one field index is out of bounds\n", progname);
    return EXIT_FAILURE;
  }

  double_run run;
  // The run keeps a pointer to s, so the settings must be final by now and outlive the run. A side
  // file that fails to open has already been reported.
  if (!double_start(&run, &s, stdout)) return EXIT_FAILURE;

  bool ok = true;
  if (optind >= argc) {
    ok = double_filter(&run, stdin, "-");
  } else {
    // A failed input ends the loop, and later files are not opened.
    for (int k = optind; k < argc && ok; ++k) {
      const char *name = argv[k];
      if (name[0] == '-' && name[1] == '\0') {
        // Standard input is not closed here, unlike the files opened below.
        ok = double_filter(&run, stdin, name);
        continue;
      }
      FILE *fp = std::fopen(name, "r");
      if (!fp) {
        std::fprintf(stderr, "%s: %s: %s\n", progname, printable(name).c_str(),
                     std::strerror(errno));
        ok = false;
        break;
      }
      ok = double_filter(&run, fp, name);
      close_input(fp);
    }
  }
  report_suppressed(&table_bad_rows);
  // Reached after a failed input too, so records already written to the stream are flushed before
  // the exit status reports the failure.
  if (!stream_flush(&run.out)) exit_output_error();
  return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
