// plot: translates metafiles into any output format of the plotter library.
// Parses the options into plotter parameters and interpreter settings,
// creates one plotter on standard output and replays each input on it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "args.h"
#include "frontend.h"
#include "input.h"
#include "plot.h"
#include "printable.h"
#include "progname.h"
#include "xmalloc.h"

// Option values take two routes: plotter parameters gathered in `params` before the plotter
// exists, and `plot_opts`, the global that read_plot and its helpers consult while replaying. Bad
// options only raise a count in `run`, which is handed to run_front_steps after parsing. One
// plotter then serves all inputs in turn, with the page count carrying on from file to file.
// Failures on an input are gathered in a status, so that the plotter is still closed and deleted
// before the program returns it.
const char *progname = "plot";

namespace {

// Shifting by 8 puts these values above any character ('b' << 8 is 25088), so they cannot collide
// with a short option's letter in the switch.
enum {
  opt_bg_color = 'b' << 8,
  opt_pen_color = 'C' << 8,
};

// O and T have no case in parse_options' switch: one of the two helpers called ahead of it must
// take them, or they count as errors.
const char *optstring = "shlAIOp:F:f:W:T:";

// getopt_long also accepts unambiguous beginnings of these names, so a new entry can make an
// abbreviation ambiguous: --font-n works, while --font fits two options. The all-zero entry ends
// the table.
const struct option long_options[] = {
    {"output-format", required_argument, nullptr, 'T'},
    {"display-type", required_argument, nullptr, opt_display_type},
    {"font-name", required_argument, nullptr, 'F'},
    {"font-size", required_argument, nullptr, 'f'},
    {"line-width", required_argument, nullptr, 'W'},
    {"bg-color", required_argument, nullptr, opt_bg_color},
    {"bitmap-size", required_argument, nullptr, opt_bitmap_size},
    {"emulate-color", required_argument, nullptr, opt_emulate_color},
    {"max-line-length", required_argument, nullptr, opt_max_line_length},
    {"no-simplify", no_argument, nullptr, opt_no_simplify},
    {"merge-pages", no_argument, nullptr, 's'},
    {"page-number", required_argument, nullptr, 'p'},
    {"page-size", required_argument, nullptr, opt_page_size},
    {"pen-color", required_argument, nullptr, opt_pen_color},
    {"rotation", required_argument, nullptr, opt_rotation},
    {"portable-output", no_argument, nullptr, 'O'},
    {"high-byte-first-input", no_argument, nullptr, 'h'},
    {"low-byte-first-input", no_argument, nullptr, 'l'},
    {"ascii-input", no_argument, nullptr, 'A'},
    // -I is another name of -A; this second entry gives it a value of its own.
    {"ascii-input", no_argument, nullptr, 'I'},
    {"help-fonts", no_argument, nullptr, opt_help_fonts},
    {"list-fonts", no_argument, nullptr, opt_list_fonts},
    {"version", no_argument, nullptr, opt_version},
    {"help", no_argument, nullptr, opt_help},
    {nullptr, 0, nullptr, 0},
};

// Entries are picked out by value, since the name ascii-input stands in the table twice.
const int hidden_options[] = {opt_display_type, 'I', 0};

const char *usage_appendage = " [FILE]...\nWith no FILE, or when FILE is -, read standard input.\n";

const char *written = "Written by the vexkit developers.";

const front_texts texts = {long_options, hidden_options, usage_appendage, written, 2};

// Kept for the whole run, so that the strings it points to stay reachable.
front_end run;

// Keeps a copy of an option's string; a repeated option's last value wins.
void keep_string(const char **slot, const char *value) {
  // The slot must hold null or an earlier copy made here; a string literal stored in such a field
  // would be passed to free.
  std::free(const_cast<char *>(*slot));
  *slot = xstrdup(value);
}

// Parses the options; counts errors rather than stopping at the first.
void parse_options(int argc, char **argv, PlotterParams *params, front_end *flags) {
  int opt;
  while ((opt = getopt_long(argc, argv, optstring, long_options, nullptr)) != EOF) {
    double value;
    int page;
    // The background colour is the interpreter's too (it erases with it).
    if (opt == opt_bg_color) {
      keep_string(&plot_opts.bg_color, optarg);
      continue;
    }
    // The order matters: the first helper to accept the option ends its handling, and the switch
    // sees only what both refuse.
    if (take_front_option(flags, long_options, opt, optarg) ||
        take_plotter_option(params, long_options, opt, optarg))
      continue;
    switch (opt) {
      case 'F': keep_string(&plot_opts.font_name, optarg); break;
      case 'f':
        // sscanf gives 0 for text that is no number and EOF, a negative value, for an empty
        // argument; `<= 0` catches both.
        if (std::sscanf(optarg, "%lf", &value) <= 0) {
          std::fprintf(stderr,
                       "%s: error: the initial font size `%s' is bad (it should be a number)\n",
                       progname, printable(optarg).c_str());
          ++flags->errors;
        } else if (value > 1.0) {
          // An out-of-range size is only reported, not counted as an error, and any earlier -f
          // value stays in force.
          std::fprintf(
              stderr,
              "%s: the too-large initial font size `%f' is disregarded (it should be less than 1.0)\n",
              progname, value);
        } else if (value < 0.0) {
          std::fprintf(stderr, "%s: the negative initial font size `%f' is disregarded\n", progname,
                       value);
        } else {
          plot_opts.font_size = value;
        }
        break;
      case 'W':
        if (std::sscanf(optarg, "%lf", &value) <= 0) {
          std::fprintf(
              stderr, "%s: error: the initial line thickness `%s' is bad (it should be a number)\n",
              progname, printable(optarg).c_str());
          ++flags->errors;
        } else if (value < 0.0) {
          std::fprintf(stderr, "%s: the negative initial line thickness `%f' is ignored\n",
                       progname, value);
        } else {
          // Kept as a fraction until the first space or matrix command: 0.01 becomes 5 user units
          // when the space is 500 wide.
          plot_opts.line_width = value;
        }
        break;
      case 's': plot_opts.merge_pages = true; break;
      case 'p':
        if (std::sscanf(optarg, "%d", &page) <= 0 || page < 1) {
          std::fprintf(stderr,
                       "%s: error: the page number `%s' is bad (it should be a positive integer)\n",
                       progname, printable(optarg).c_str());
          ++flags->errors;
        } else {
          // requested_page is 1 by default, so this flag is what tells -p 1 from no -p at all.
          // Pages are counted across inputs: after a first file of three pages, -p 4 selects the
          // first page of the second.
          plot_opts.single_page = true;
          plot_opts.requested_page = page;
        }
        break;
      case opt_pen_color: keep_string(&plot_opts.pen_color, optarg); break;
      // With -h or -l the encoding is fixed: read_plot no longer takes a leading # as a sign of
      // binary, and replay_comment ignores headers. With -A a header can still switch it.
      case 'h': plot_opts.user_format = PLOT_OLD_HIGH_FIRST; break;
      case 'l': plot_opts.user_format = PLOT_OLD_LOW_FIRST; break;
      case 'A':
      case 'I': plot_opts.user_format = PLOT_ASCII; break;
      default: ++flags->errors; break;
    }
  }
}

// Replays one named file; false when the run must read no further files.
bool translate_file(Plotter *plotter, const char *name, int *status) {
  bool is_stdin = std::strcmp(name, "-") == 0;
  FILE *in = is_stdin ? stdin : open_input(name, "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "%s: %s: %s\n", progname, printable(name).c_str(), std::strerror(errno));
    std::fprintf(stderr, "%s: ignoring this file\n", progname);
    *status = 1;
    // A file that cannot be opened does not stop the run, unlike one that fails to parse.
    return true;
  }
  if (read_plot(plotter, in) == 0) {
    std::fprintf(stderr, "%s: the input file `%s' could not be parsed\n", progname,
                 printable(name).c_str());
    *status = 1;
    if (!is_stdin) std::fclose(in);
    return false;
  }
  if (!is_stdin && std::fclose(in) < 0) {
    std::fprintf(stderr, "%s: the input file `%s' could not be closed\n", progname,
                 printable(name).c_str());
    *status = 1;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  make_allocation_failure_fatal();
  // Static, so that an early exit leaves them reachable rather than leaked.
  static PlotterParams *params = vx_newplparams();
  parse_options(argc, argv, params, &run);
  // A result of zero or more is the exit status of a run that ends here; a negative one means
  // there is plotting to do.
  int answered = run_front_steps(
      run, texts, {step_try, step_version, step_list_fonts, step_help_fonts, step_help});
  if (answered >= 0) return answered;

  // This has to precede vx_newpl_r, which is handed the parameters.
  if (plot_opts.bg_color) vx_setplparam(params, "BG_COLOR", plot_opts.bg_color);
  static Plotter *plotter = vx_newpl_r(run.output_format, nullptr, stdout, stderr, params);
  if (plotter == nullptr) {
    std::fprintf(stderr, "%s: error: the plot device could not be created\n", progname);
    return 1;
  }
  // With merged pages the interpreter's own open and close calls do nothing, so the single page is
  // opened here and closed after the last input.
  if (plot_opts.merge_pages && vx_openpl_r(plotter) < 0) {
    std::fprintf(stderr, "%s: error: the plot device could not be opened\n", progname);
    return 1;
  }

  int status = 0;
  if (optind < argc) {
    // Leaving the loop early still reaches the closing steps below, so pages already drawn are
    // finished.
    for (int i = optind; i < argc; ++i)
      if (!translate_file(plotter, argv[i], &status)) break;
  } else if (read_plot(plotter, stdin) == 0) {
    std::fprintf(stderr, "%s: the input could not be parsed\n", progname);
    status = 1;
  }

  report_suppressed_string_messages();
  if (plot_opts.merge_pages && vx_closepl_r(plotter) < 0) {
    std::fprintf(stderr, "%s: error: the plot device could not be closed\n", progname);
    return 1;
  }
  if (vx_deletepl_r(plotter) < 0) {
    std::fprintf(stderr, "%s: error: the plot device could not be deleted\n", progname);
    status = 1;
  }
  vx_deleteplparams(params);
  return status;
}
