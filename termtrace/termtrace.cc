// termtrace: translates Tektronix 4014 streams into any output format of
// the plotter library.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "display.h"
#include "fontlist.h"
#include "getopt.h"
#include "input.h"
#include "output.h"
#include "progname.h"
#include "repeats.h"
#include "tek.h"
#include "vex.h"
#include "xmalloc.h"

const char *progname = "termtrace";

namespace {

const char *const optstring = "Op:F:W:T:";

enum {
  OPT_DISPLAY_TYPE = 'T' << 8,
  OPT_BG_COLOR = 'b' << 8,
  OPT_BITMAP_SIZE = 'B' << 8,
  OPT_EMULATE_COLOR = 'e' << 8,
  OPT_PEN_COLOR = 'C' << 8,
  OPT_MAX_LINE_LENGTH = 'M' << 8,
  OPT_PAGE_SIZE = 'P' << 8,
  OPT_POSITION_CHARS = 'S' << 8,
  OPT_ROTATION = 'r' << 8,
  OPT_USE_TEK_FONTS = 't' << 8,
  OPT_HELP_FONTS = 'f' << 8,
  OPT_LIST_FONTS = 'l' << 8,
  OPT_VERSION = 'V' << 8,
  OPT_HELP = 'h' << 8,
};

const struct option long_options[] = {
    {"output-format", required_argument, nullptr, 'T'},
    {"display-type", required_argument, nullptr, OPT_DISPLAY_TYPE},
    {"bg-color", required_argument, nullptr, OPT_BG_COLOR},
    {"bitmap-size", required_argument, nullptr, OPT_BITMAP_SIZE},
    {"emulate-color", required_argument, nullptr, OPT_EMULATE_COLOR},
    {"font-name", required_argument, nullptr, 'F'},
    {"line-width", required_argument, nullptr, 'W'},
    {"pen-color", required_argument, nullptr, OPT_PEN_COLOR},
    {"max-line-length", required_argument, nullptr, OPT_MAX_LINE_LENGTH},
    {"page-number", required_argument, nullptr, 'p'},
    {"page-size", required_argument, nullptr, OPT_PAGE_SIZE},
    {"position-chars", no_argument, nullptr, OPT_POSITION_CHARS},
    {"rotation", required_argument, nullptr, OPT_ROTATION},
    {"use-tek-fonts", no_argument, nullptr, OPT_USE_TEK_FONTS},
    {"portable-output", no_argument, nullptr, 'O'},
    {"help-fonts", no_argument, nullptr, OPT_HELP_FONTS},
    {"list-fonts", no_argument, nullptr, OPT_LIST_FONTS},
    {"version", no_argument, nullptr, OPT_VERSION},
    {"help", no_argument, nullptr, OPT_HELP},
    {nullptr, 0, nullptr, 0},
};

const int hidden_options[] = {OPT_DISPLAY_TYPE, 0};
const char *const usage_appendage =
    " [FILE]...\nWith no FILE, or when FILE is -, read standard input.\n";
const char *const written = "Written by the vexkit developers.";

struct Flags {
  bool version = false, help = false, help_fonts = false, list_fonts = false;
};

// Reads one input; false when it could not be parsed.
bool translate(Plotter *plotter, std::FILE *in) { return read_plot(plotter, in) != 0; }

}  // namespace

int main(int argc, char **argv) {
  make_allocation_failure_fatal();
  const char *output_format = "meta";
  PlotterParams *params = vx_newplparams();
  Flags flags;
  int errors = 0;

  int opt;
  while ((opt = getopt_long(argc, argv, optstring, long_options, nullptr)) != -1) {
    switch (opt) {
      case 'T':
      case OPT_DISPLAY_TYPE:
        output_format = xstrdup(optarg);
        tek_settings.force_hershey_default = strcasecmp(output_format, "hpgl") == 0;
        break;
      case OPT_BG_COLOR: vx_setplparam(params, "BG_COLOR", optarg); break;
      case OPT_BITMAP_SIZE: vx_setplparam(params, "BITMAPSIZE", optarg); break;
      case OPT_EMULATE_COLOR: vx_setplparam(params, "EMULATE_COLOR", optarg); break;
      case OPT_MAX_LINE_LENGTH: vx_setplparam(params, "MAX_LINE_LENGTH", optarg); break;
      case OPT_PAGE_SIZE: vx_setplparam(params, "PAGESIZE", optarg); break;
      case OPT_ROTATION: vx_setplparam(params, "ROTATION", optarg); break;
      case 'O': vx_setplparam(params, "META_PORTABLE", "yes"); break;
      case 'F': tek_settings.font_name = xstrdup(optarg); break;
      case OPT_PEN_COLOR: tek_settings.pen_color = xstrdup(optarg); break;
      case 'W': {
        double width;
        if (std::sscanf(optarg, "%lf", &width) <= 0) {
          std::fprintf(stderr, "%s: error: the line thickness `%s' is bad (it should be a number)\n",
                       progname, optarg);
          ++errors;
        } else if (width < 0.0) {
          std::fprintf(stderr, "%s: the request for a negative line thickness `%f' is disregarded\n",
                       progname, width);
        } else {
          tek_settings.line_width = width;
        }
        break;
      }
      case 'p': {
        int page;
        if (std::sscanf(optarg, "%d", &page) <= 0 || page < 0) {
          std::fprintf(stderr,
                       "%s: error: the page number `%s' is bad (it should be a nonnegative integer)\n",
                       progname, optarg);
          ++errors;
        } else {
          tek_settings.requested_page_given = true;
          tek_settings.requested_page = page;
        }
        break;
      }
      case OPT_POSITION_CHARS: tek_settings.position_indiv_chars = true; break;
      case OPT_USE_TEK_FONTS:
        // The Tektronix fonts exist only on an X display.
        if (std::strcmp(output_format, "X") == 0) tek_settings.use_tek_fonts = true;
        break;
      case OPT_HELP_FONTS: flags.help_fonts = true; break;
      case OPT_LIST_FONTS: flags.list_fonts = true; break;
      case OPT_VERSION: flags.version = true; break;
      case OPT_HELP: flags.help = true; break;
      default: ++errors; break;
    }
  }

  if (errors > 0) {
    std::fprintf(stderr, "Try `%s --help' for more information\n", progname);
    return 1;
  }
  if (flags.version) {
    display_version(progname, written, vexkit_copyright);
    return finish_stdout();
  }
  if (flags.list_fonts) return list_fonts(output_format, progname) ? finish_stdout() : 1;
  if (flags.help_fonts) return display_fonts(output_format, progname) ? finish_stdout() : 1;
  if (flags.help) {
    display_usage(progname, long_options, hidden_options, usage_appendage, 2);
    return finish_stdout();
  }

  vx_setplparam(params, "GIF_ANIMATION", "no");
  Plotter *plotter = vx_newpl_r(output_format, nullptr, stdout, stderr, params);
  if (plotter == nullptr) {
    std::fprintf(stderr, "%s: error: the plot device could not be created\n", progname);
    return 1;
  }

  int status = 0;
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
      std::fprintf(stderr, "%s: %s: %s\n", progname, name, std::strerror(errno));
      std::fprintf(stderr, "%s: this file is ignored.\n", progname);
      status = 1;
      continue;
    }
    if (!translate(plotter, in)) {
      std::fprintf(stderr, "%s: the input file `%s' could not be parsed\n", progname, name);
      status = 1;
      if (!is_stdin) std::fclose(in);
    } else if (!is_stdin && std::fclose(in) < 0) {
      std::fprintf(stderr, "%s: error: the input file `%s' could not be closed\n", progname, name);
      return 1;
    }
  }

  // The output is never empty: at least one (blank) page.
  if (!tek_run.plotter_opened) {
    if (tek_settings.requested_page_given &&
        tek_settings.requested_page >= tek_run.current_page) {
      std::fprintf(stderr, "%s: the requested page does not exist\n", progname);
      status = 1;
    } else {
      begin_page(plotter);
      end_page(plotter);
    }
  }

  report_suppressed(&incomplete_points);
  if (vx_deletepl_r(plotter) < 0) {
    std::fprintf(stderr, "%s: error: the plot device could not be deleted\n", progname);
    status = 1;
  }
  vx_deleteplparams(params);
  return status;
}
