// termtrace: translates Tektronix 4014 streams into any output format of
// the plotter library.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "frontend.h"
#include "input.h"
#include "progname.h"
#include "repeats.h"
#include "tek.h"
#include "vex.h"
#include "xmalloc.h"
#include "printable.h"

// Options are collected first, spread over fe, the plotter parameters and tek_settings, and only
// then is one plotter created on standard output. Every input that opens passes through translate
// to read_plot and draws on that same plotter, while tek_run carries the page counter and cursor
// from one input to the next. An input that cannot be opened or parsed sets the exit status to 1
// and the loop goes on. After the last input, main sees to the blank page, reports the suppressed
// messages and deletes the plotter before its parameters.
const char *progname = "termtrace";

namespace {

// A colon marks a letter that takes an argument, so O alone stands without one.
const char *const optstring = "Op:F:W:T:";

// Shifting a letter by 8 bits puts the code above any single character: 'C' << 8 is 67 * 256 =
// 17152. getopt_long can therefore return it for a long name without a clash with a short option.
enum {
  OPT_BG_COLOR = 'b' << 8,
  OPT_PEN_COLOR = 'C' << 8,
  OPT_POSITION_CHARS = 'S' << 8,
  OPT_USE_TEK_FONTS = 't' << 8,
};

// A long option whose last field is a letter shares the handling of that short option. Codes
// without a case in main's switch must be accepted by take_front_option or take_plotter_option, or
// they count as errors. The all-zero entry ends the table for getopt_long.
const struct option long_options[] = {
    {"output-format", required_argument, nullptr, 'T'},
    {"display-type", required_argument, nullptr, opt_display_type},
    {"bg-color", required_argument, nullptr, OPT_BG_COLOR},
    {"bitmap-size", required_argument, nullptr, opt_bitmap_size},
    {"emulate-color", required_argument, nullptr, opt_emulate_color},
    {"font-name", required_argument, nullptr, 'F'},
    {"line-width", required_argument, nullptr, 'W'},
    {"pen-color", required_argument, nullptr, OPT_PEN_COLOR},
    {"max-line-length", required_argument, nullptr, opt_max_line_length},
    {"page-number", required_argument, nullptr, 'p'},
    {"page-size", required_argument, nullptr, opt_page_size},
    {"position-chars", no_argument, nullptr, OPT_POSITION_CHARS},
    {"rotation", required_argument, nullptr, opt_rotation},
    {"use-tek-fonts", no_argument, nullptr, OPT_USE_TEK_FONTS},
    {"portable-output", no_argument, nullptr, 'O'},
    {"help-fonts", no_argument, nullptr, opt_help_fonts},
    {"list-fonts", no_argument, nullptr, opt_list_fonts},
    {"version", no_argument, nullptr, opt_version},
    {"help", no_argument, nullptr, opt_help},
    {nullptr, 0, nullptr, 0},
};

const int hidden_options[] = {opt_display_type, 0};
const char *const usage_appendage =
    " [FILE]...\nWith no FILE, or when FILE is -, read standard input.\n";
const char *const written = "Written by the vexkit developers.";

const front_texts texts = {long_options, hidden_options, usage_appendage, written, 2};

// Reads one input; false when it could not be parsed.
bool translate(Plotter *plotter, std::FILE *in) { return read_plot(plotter, in) != 0; }

}  // namespace

int main(int argc, char **argv) {
  make_allocation_failure_fatal();
  PlotterParams *params = vx_newplparams();
  front_end fe;

  int opt;
  while ((opt = getopt_long(argc, argv, optstring, long_options, nullptr)) != -1) {
    if (take_front_option(&fe, long_options, opt, optarg)) {
      // HP-GL has no fonts of its own worth defaulting to.
      if (opt == 'T' || opt == opt_display_type)
        tek_settings.force_hershey_default = strcasecmp(fe.output_format, "hpgl") == 0;
      continue;
    }
    if (take_plotter_option(params, long_options, opt, optarg)) continue;
    switch (opt) {
      case 'F': tek_settings.font_name = xstrdup(optarg); break;
      case OPT_PEN_COLOR: tek_settings.pen_color = xstrdup(optarg); break;
      case 'W': {
        double width;
        // sscanf gives 0 when no number is found and a negative value for an empty argument, so
        // both must count as bad.
        if (std::sscanf(optarg, "%lf", &width) <= 0) {
          std::fprintf(stderr,
                       "%s: error: the line thickness `%s' is bad (it should be a number)\n",
                       progname, printable(optarg).c_str());
          ++fe.errors;
        } else if (width < 0.0) {
          // Unlike a malformed number this is no error: line_width keeps its earlier value, which
          // is -1.0, meaning not set, unless another -W changed it.
          std::fprintf(stderr,
                       "%s: the request for a negative line thickness `%f' is disregarded\n",
                       progname, width);
        } else {
          tek_settings.line_width = width;
        }
        break;
      }
      case 'p': {
        int page;
        // Page 0 is a valid request, which is why a separate flag records that a page was given.
        if (std::sscanf(optarg, "%d", &page) <= 0 || page < 0) {
          std::fprintf(
              stderr,
              "%s: error: the page number `%s' is bad (it should be a nonnegative integer)\n",
              progname, printable(optarg).c_str());
          ++fe.errors;
        } else {
          tek_settings.requested_page_given = true;
          tek_settings.requested_page = page;
        }
        break;
      }
      case OPT_POSITION_CHARS: tek_settings.position_indiv_chars = true; break;
      case OPT_USE_TEK_FONTS:
        // The Tektronix fonts exist only on an X display.
        if (std::strcmp(fe.output_format, "X") == 0) tek_settings.use_tek_fonts = true;
        break;
      default: ++fe.errors; break;
    }
  }

  // A nonnegative answer is the exit status and ends the run before a plotter exists; a negative
  // one means go on to draw.
  int answered = run_front_steps(
      fe, texts, {step_try, step_version, step_list_fonts, step_help_fonts, step_help});
  if (answered >= 0) return answered;

  vx_setplparam(params, "GIF_ANIMATION", "no");
  Plotter *plotter = vx_newpl_r(fe.output_format, nullptr, stdout, stderr, params);
  if (plotter == nullptr) {
    std::fprintf(stderr, "%s: error: the plot device could not be created\n", progname);
    return 1;
  }

  int status = 0;
  // After the option loop optind is the index of the first operand. With none left, standard input
  // is read here and the loop below does not run.
  if (optind >= argc) {
    if (!translate(plotter, stdin)) {
      std::fprintf(stderr, "%s: the input could not be parsed\n", progname);
      status = 1;
    }
  }
  for (; optind < argc; ++optind) {
    const char *name = argv[optind];
    const bool is_stdin = std::strcmp(name, "-") == 0;
    std::FILE *in = is_stdin ? stdin : open_input(name, "rb");
    if (in == nullptr) {
      std::fprintf(stderr, "%s: %s: %s\n", progname, printable(name).c_str(), std::strerror(errno));
      std::fprintf(stderr, "%s: this file is ignored.\n", progname);
      status = 1;
      continue;
    }
    if (!translate(plotter, in)) {
      std::fprintf(stderr, "%s: the input file `%s' could not be parsed\n", progname,
                   printable(name).c_str());
      status = 1;
      if (!is_stdin) std::fclose(in);
    } else if (!is_stdin && std::fclose(in) < 0) {
      std::fprintf(stderr, "%s: error: the input file `%s' could not be closed\n", progname,
                   printable(name).c_str());
      return 1;
    }
  }

  // The output is never empty: at least one (blank) page.
  if (!tek_run.plotter_opened) {
    // If current_page stands at 3, a request for page 5 is reported as missing, while a request
    // for page 2, or none at all, gets the blank page.
    if (tek_settings.requested_page_given && tek_settings.requested_page >= tek_run.current_page) {
      std::fprintf(stderr, "%s: the requested page does not exist\n", progname);
      status = 1;
    } else {
      begin_page(plotter);
      end_page(plotter);
    }
  }

  report_suppressed(&incomplete_points);
  // A failure here still lets the parameters be freed and shows up in the exit status.
  if (vx_deletepl_r(plotter) < 0) {
    std::fprintf(stderr, "%s: error: the plot device could not be deleted\n", progname);
    status = 1;
  }
  vx_deleteplparams(params);
  return status;
}
