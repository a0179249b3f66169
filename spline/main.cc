// spline: fits interpolating splines through datasets and writes them
// sampled at evenly spaced abscissas, or interpolates in real time as a
// filter.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display.h"
#include "getopt.h"
#include "io.h"
#include "output.h"
#include "progname.h"
#include "run.h"
#include "settings.h"
#include "stream.h"
#include "xmalloc.h"
#include "printable.h"

const char *progname = "spline";

namespace {

// The double colon makes the argument of -a optional, so getopt_long does not claim a separate
// word after it, and take_number can collect the step and start.
const char *optstring = "fpsAd:I:O:P:k:n:t:x:T:a::";

// Shifting by 8 bits lifts these codes above every character value, so a long-only option cannot
// collide with a short letter: 'V' is 86, which gives 22016.
enum { opt_version = 'V' << 8, opt_help = 'h' << 8 };

// The second t-limits entry carries -x, which the help text leaves out; as
// the first entry wins for the full name, --t-limits always means -t.
const struct option long_options[] = {
    {"no-of-intervals", required_argument, nullptr, 'n'},
    {"periodic", no_argument, nullptr, 'p'},
    {"y-dimension", required_argument, nullptr, 'd'},
    {"t-limits", required_argument, nullptr, 't'},
    {"t-limits", required_argument, nullptr, 'x'},
    {"tension", required_argument, nullptr, 'T'},
    {"boundary-condition", required_argument, nullptr, 'k'},
    {"auto-abscissa", optional_argument, nullptr, 'a'},
    {"auto-dist-abscissa", no_argument, nullptr, 'A'},
    {"filter", no_argument, nullptr, 'f'},
    {"precision", required_argument, nullptr, 'P'},
    {"suppress-abscissa", no_argument, nullptr, 's'},
    {"input-type", required_argument, nullptr, 'I'},
    {"output-type", required_argument, nullptr, 'O'},
    {"version", no_argument, nullptr, opt_version},
    {"help", no_argument, nullptr, opt_help},
    {nullptr, 0, nullptr, 0},
};

const int hidden_options[] = {'x', 0};
const char *usage_appendage = " [FILE]...\nWith no FILE, or when FILE is -, read standard input.\n";
const char *written = "Written by the vexkit developers.";

// A number as "%lf" reads it: the word's beginning must convert. Values
// that are not finite are refused: no spline setting can use them.
bool parse_double(const char *word, double *value) {
  // Parsed into a local first, so a refused word leaves *value, and with it the default setting,
  // untouched.
  double v;
  if (scan_double(word, word + std::strlen(word), &v) == 0 || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// An integer as "%d" reads it; one beyond the int range is refused.
bool parse_int(const char *word, int *value) {
  const char *p = word;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) p++;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') p++;
  // A sign or blanks with no digit after them are not a number.
  if (*p < '0' || *p > '9') return false;
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    v = v * 10 + (*p - '0');
    // Stopping at INT_MAX + 1 lets the digits of -2147483648 through before the sign is applied,
    // and ends a long run of digits well before v could overflow.
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  // A positive 2147483648 passes the check in the loop and is refused here.
  if (v < INT_MIN || v > INT_MAX) return false;
  *value = static_cast<int>(v);
  // Whatever follows the digits is ignored, so "10x" gives 10.
  return true;
}

// Takes the following command-line word as a number if it is one.
bool take_number(int argc, char **argv, double *value) {
  // optind moves only when the word was a number, so anything else stays for getopt_long as an
  // option or a file name. A negative number such as -5 is taken here before it can be read as an
  // option.
  if (optind >= argc || !parse_double(argv[optind], value)) return false;
  optind++;
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  make_allocation_failure_fatal();
  spline_settings s;
  // Bad arguments are counted rather than fatal at once, so one run reports several of them before
  // it stops below.
  int errors = 0;
  bool show_version = false, show_help = false;
  int opt;
  while ((opt = getopt_long(argc, argv, optstring, long_options, nullptr)) != -1) {
    switch (opt) {
      case 'n':
        if (parse_int(optarg, &s.n_int)) {
          s.n_int_given = true;
        } else {
          std::fprintf(stderr, "%s: error: the requested number of intervals `%s' is bad\n",
                       progname, printable(optarg).c_str());
          errors++;
        }
        break;
      case 'p': s.periodic = 1; break;
      case 'd': {
        int d;
        if (parse_int(optarg, &d) && d >= 1) {
          s.d = d;
        } else {
          std::fprintf(stderr,
                       "%s: error: the ordinate dimension `%s' is bad (it should be a positive "
                       "integer)\n",
                       progname, printable(optarg).c_str());
          errors++;
        }
        break;
      }
      case 't':
      case 'x':
        // Up to three numbers are taken, the first from optarg: "-t 0 10 0.5 data" sets both
        // limits and the spacing and leaves data as a file name. Each flag is set only after its
        // number has parsed, because run_filter insists on both limits.
        if (!parse_double(optarg, &s.t_min)) break;
        s.t_min_given = true;
        if (!take_number(argc, argv, &s.t_max)) break;
        s.t_max_given = true;
        if (take_number(argc, argv, &s.spacing)) s.spacing_given = true;
        break;
      case 'T':
        if (!parse_double(optarg, &s.sigma)) {
          std::fprintf(stderr, "%s: error: the tension argument `%s' is bad\n", progname,
                       printable(optarg).c_str());
          errors++;
        }
        break;
      case 'k':
        if (parse_double(optarg, &s.k)) {
          s.k_given = true;
        } else {
          std::fprintf(stderr, "%s: error: the boundary condition argument `%s' is bad\n", progname,
                       printable(optarg).c_str());
          errors++;
        }
        break;
      case 'a':
        s.abscissa_mode = ABSCISSA_AUTO;
        // The start is looked for only after a step was found: "-a 2 10" generates 10, 12, 14, and
        // "-a 2" keeps the start it had.
        if (take_number(argc, argv, &s.auto_step)) take_number(argc, argv, &s.auto_start);
        break;
      case 'A':
        s.abscissa_mode = ABSCISSA_DISTANCE;
        s.auto_start = 0.0;
        break;
      case 'f': s.filter = true; break;
      case 'P': {
        int precision;
        // Text that is no integer counts as an error, while an integer below 1 only draws a
        // warning and leaves the precision as it was.
        if (!parse_int(optarg, &precision)) {
          std::fprintf(stderr,
                       "%s: error: the requested precision `%s' is bad (it should be a positive "
                       "integer)\n",
                       progname, printable(optarg).c_str());
          errors++;
        } else if (precision < 1) {
          std::fprintf(stderr,
                       "%s: the precision value `%s' is disregarded (it should be a positive "
                       "integer)\n",
                       progname, printable(optarg).c_str());
        } else {
          s.precision = precision;
        }
        break;
      }
      case 's': s.suppress_abscissa = true; break;
      // Unlike the counted errors, a bad format letter exits from inside set_format_type, so later
      // options are not looked at.
      case 'I': set_format_type(optarg, &s.input_type); break;
      case 'O': set_format_type(optarg, &s.output_type); break;
      case opt_version: show_version = true; break;
      case opt_help: show_help = true; break;
      default: errors++; break;
    }
  }

  // Tested before the version and help requests, so a bad option fails the run even when --help is
  // also given.
  if (errors > 0) {
    std::fprintf(stderr, "Try `%s --help' for more information\n", progname);
    return EXIT_FAILURE;
  }
  if (show_version) {
    display_version(progname, written, vexkit_copyright);
    return finish_stdout(spline_output_error_format);
  }
  if (show_help) {
    display_usage(progname, long_options, hidden_options, usage_appendage, 0);
    return finish_stdout(spline_output_error_format);
  }
  // run_filter divides the range by n_int when no spacing is given, so zero must not get that far.
  if (s.n_int < 1) {
    std::fprintf(stderr, "%s: error: the abscissa range cannot be subdivided into %d intervals\n",
                 progname, s.n_int);
    return EXIT_FAILURE;
  }
  // A zero spacing never advances through the range.
  if (s.spacing_given && s.spacing == 0.0) {
    std::fprintf(stderr,
                 "%s: error: the requested spacing is zero, so the abscissa range cannot be "
                 "subdivided\n",
                 progname);
    return EXIT_FAILURE;
  }
  // The boundary parameter is forced to 0 even when -k was absent, since its default is 1. The
  // warning appears only if the user had set it.
  if (s.periodic) {
    if (s.k_given)
      std::fprintf(stderr,
                   "%s: the setting of a boundary condition is not supported for a periodic "
                   "spline\n",
                   progname);
    s.k = 0.0;
  }
  // getopt_long has left optind at the first word that is not an option, so the rest of argv is
  // the list of files, possibly empty.
  const int nfiles = argc - optind;
  char *const *files = argv + optind;
  return s.filter ? run_filter(&s, nfiles, files) : run_spline(&s, nfiles, files);
}
