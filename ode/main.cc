// ode: reads a program of differential equations and integrates it,
// writing the requested quantities as rows of numbers.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display.h"
#include "getopt.h"
#include "global.h"
#include "gram.h"
#include "lex.h"
#include "output.h"
#include "prt.h"
#include "printable.h"
#include "progname.h"
#include "xmalloc.h"

// Two colons mark an optional argument, which getopt takes only when it is attached to the option.
// A step size given as a separate word is fetched by next_number() instead.
const char *optstring = "e:f:h:p:r:stA::E::R::V";

// Shifted above the range of a character, so that --help cannot be confused with -h, which sets
// the step bounds.
enum { VERSION_OPT = 'V' << 8, HELP_OPT = 'h' << 8 };

const struct option long_options[] = {{"input-file", required_argument, nullptr, 'f'},
                                      {"precision", required_argument, nullptr, 'p'},
                                      {"adams-moulton", optional_argument, nullptr, 'A'},
                                      {"euler", optional_argument, nullptr, 'E'},
                                      {"runge-kutta", optional_argument, nullptr, 'R'},
                                      {"absolute-error-bound", required_argument, nullptr, 'e'},
                                      {"step-size-bound", required_argument, nullptr, 'h'},
                                      {"relative-error-bound", required_argument, nullptr, 'r'},
                                      {"suppress-error-bound", no_argument, nullptr, 's'},
                                      {"title", no_argument, nullptr, 't'},
                                      {"version", no_argument, nullptr, VERSION_OPT},
                                      {"help", no_argument, nullptr, HELP_OPT},
                                      {nullptr, 0, nullptr, 0}};

const int hidden_options[] = {0};
const char *usage_appendage = nullptr;
const char *written = "Written by the vexkit developers.";

namespace {

[[noreturn]] void fatal(const char *message) {
  std::fprintf(stderr, "%s: %s\n", progname, message);
  std::exit(1);
}

// A bound is a finite number: NaN compares false with everything, so the
// error tests could never decide, and an infinite bound means none.
double number_arg(const char *arg, const char *bad) {
  double x;
  if (std::sscanf(arg, "%lf", &x) != 1 || !std::isfinite(x)) fatal(bad);
  return x;
}

// The word after an option, read as a number when it is one; that word is
// then consumed.
bool next_number(int argc, char **argv, double *x) {
  // optind is the index of the first word getopt has not used. Moving it past the number keeps
  // getopt from treating that word as an argument, and when the word is no number both optind and
  // *x stay as they were.
  if (optind >= argc) return false;
  if (std::sscanf(argv[optind], "%lf", x) != 1) return false;
  optind++;
  return true;
}

// The optional lower bound of -e and -r: a following number; otherwise
// max x 0.0001 when some word follows, or no change at the end.
void lower_bound(int argc, char **argv, double max, double *min) {
  if (next_number(argc, argv, min)) return;
  // With -e 1e-3 -r 1e-6 the word -r is no number, so abmin becomes 1e-7. With -e 1e-3 as the last
  // words abmin keeps its default.
  if (optind < argc) *min = max * 0.0001;
}

}  // namespace

int main(int argc, char **argv) {
  make_allocation_failure_fatal();
  int errors = 0;
  const char *path = nullptr;  // of -f: argv lives as long as the program
  bool show_version = false, show_help = false;
  int opt;
  while ((opt = getopt_long(argc, argv, optstring, long_options, nullptr)) != -1) {
    double x;
    switch (opt) {
      case 'f': path = optarg; break;
      case 'p': {
        int digits;
        pflag = true;
        if (std::sscanf(optarg, "%d", &digits) != 1) fatal("-p: bad argument");
        if (digits < 2 || digits > 19) fatal("-p: argument must be in the range 2..19");
        prec = digits - 1;
        fwd = prec + 7 > 9 ? prec + 7 : 9;
        break;
      }
      case 'A':
      case 'E':
      case 'R':
        algorithm = opt == 'A' ? 1 : opt == 'E' ? 0 : 2;
        if (opt == 'E') {
          tstep = 0.1;
          conflag = true;
        }
        if (next_number(argc, argv, &x)) {
          tstep = x;
          conflag = true;
        }
        break;
      case 'e':
        eflag = true;
        abmax = number_arg(optarg, "-e: bad argument");
        if (abmax < 1e-36) fatal("-e: max value too small");
        lower_bound(argc, argv, abmax, &abmin);
        break;
      case 'h':
        hmin = number_arg(optarg, "-h: bad argument");
        if (hmin < 1e-36) fatal("-h: value too small");
        if (next_number(argc, argv, &x)) {
          hmax = x;
          hflag = true;
        }
        break;
      case 'r':
        rflag = true;
        ssmax = number_arg(optarg, "-r: bad argument");
        if (ssmax < 1e-36) fatal("-r: max value too small");
        lower_bound(argc, argv, ssmax, &ssmin);
        break;
      case 's': sflag = true; break;
      case 't':
        tflag = true;
        if (!pflag) {
          prec = 6;
          fwd = 13;
        }
        break;
      case VERSION_OPT: show_version = true; break;
      case HELP_OPT: show_help = true; break;
      default: errors++; break;
    }
  }
  if (optind < argc) {
    std::fprintf(stderr, "%s: there are too many arguments\n", progname);
    errors++;
  }
  if (errors > 0) {
    std::fprintf(stderr, "Try `%s --help' for more information\n", progname);
    return 1;
  }
  if (show_version) {
    display_version(progname, written, vexkit_copyright);
    return finish_stdout(ode_output_error_format);
  }
  if (show_help) {
    display_usage(progname, long_options, hidden_options, usage_appendage, 0);
    return finish_stdout(ode_output_error_format);
  }
  if (algorithm == 0 && (eflag || rflag)) fatal("-E [Euler] illegal with -e or -r");

  std::FILE *in = stdin;
  // Messages name the file with its control characters quoted.
  static const std::string shown_path = printable(path);
  if (path != nullptr) {
    filename = shown_path.c_str();
    in = std::fopen(path, "r");
    if (in == nullptr) {
      std::fprintf(stderr, "%s: %s: %s\n", progname, filename, std::strerror(errno));
      return 1;
    }
  } else {
    filename = "";
  }
  lex_input(in);
  yyparse();

  return finish_stdout(ode_output_error_format);
}
