// fontchart: draws a character-map chart of each font named on the command
// line, one page per font, on standard output in the chosen format.
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "chart.h"
#include "display.h"
#include "fontlist.h"
#include "getopt.h"
#include "output.h"
#include "progname.h"
#include "xmalloc.h"

const char *progname = "fontchart";

namespace {

enum {
  opt_display_type = 'T' << 8,
  opt_box = 'b' << 8,
  opt_numbering_font = 'N' << 8,
  opt_title_font = 't' << 8,
  opt_pen_color = 'C' << 8,
  opt_bg_color = 'q' << 8,
  opt_bitmap_size = 'B' << 8,
  opt_emulate_color = 'e' << 8,
  opt_page_size = 'P' << 8,
  opt_rotation = 'r' << 8,
  opt_help_fonts = 'f' << 8,
  opt_list_fonts = 'l' << 8,
  opt_version = 'V' << 8,
  opt_help = 'h' << 8,
};

}  // namespace

const char *optstring = "12oxOj:J:F:T:";

const struct option long_options[] = {
    {"output-format", required_argument, nullptr, 'T'},
    {"display-type", required_argument, nullptr, opt_display_type},
    {"box", no_argument, nullptr, opt_box},
    {"octal", no_argument, nullptr, 'o'},
    {"hexadecimal", no_argument, nullptr, 'x'},
    {"jis-page", required_argument, nullptr, 'J'},
    {"jis-row", required_argument, nullptr, 'j'},
    {"lower-half", no_argument, nullptr, '1'},
    {"upper-half", no_argument, nullptr, '2'},
    {"font-name", required_argument, nullptr, 'F'},
    {"numbering-font-name", required_argument, nullptr, opt_numbering_font},
    {"title-font-name", required_argument, nullptr, opt_title_font},
    {"pen-color", required_argument, nullptr, opt_pen_color},
    {"bg-color", required_argument, nullptr, opt_bg_color},
    {"bitmap-size", required_argument, nullptr, opt_bitmap_size},
    {"emulate-color", required_argument, nullptr, opt_emulate_color},
    {"page-size", required_argument, nullptr, opt_page_size},
    {"rotation", required_argument, nullptr, opt_rotation},
    {"portable-output", no_argument, nullptr, 'O'},
    {"help-fonts", no_argument, nullptr, opt_help_fonts},
    {"list-fonts", no_argument, nullptr, opt_list_fonts},
    {"version", no_argument, nullptr, opt_version},
    {"help", no_argument, nullptr, opt_help},
    {nullptr, 0, nullptr, 0}};

const int hidden_options[] = {'J', 'F', opt_display_type, 0};

const char *usage_appendage = " FONT...\n";

const char *written = "Written by the vexkit developers.";

int main(int argc, char **argv) {
  make_allocation_failure_fatal();
  PlotterParams *params = vx_newplparams();
  const char *output_format = "meta";
  const char *option_font = nullptr;
  chart_settings s;
  bool show_version = false, show_usage = false, show_fonts = false, do_list_fonts = false;
  int errcnt = 0, opt, value;

  while ((opt = getopt_long(argc, argv, optstring, long_options, nullptr)) != EOF) {
    switch (opt) {
      case 'T': case opt_display_type: output_format = optarg; break;
      case opt_box: s.box = true; break;
      case 'o': s.base = base_octal; break;
      case 'x': s.base = base_hexadecimal; break;
      case 'J':
        if (std::sscanf(optarg, "%d", &value) <= 0 || value < 33 || value > 126) {
          std::fprintf(stderr, "%s: the JIS page number is bad (it should be in the range 33..126)\n", progname);
          errcnt++;
        } else {
          s.jis = true;
          s.jis_row_byte = value;
        }
        break;
      case 'j':
        if (std::sscanf(optarg, "%d", &value) <= 0 || value < 1 || value > 94) {
          std::fprintf(stderr, "%s: the JIS row number is bad (it should be in the range 1..94)\n", progname);
          errcnt++;
        } else {
          s.jis = true;
          s.jis_row_byte = value + 32;
        }
        break;
      case '1': s.upper_half = false; break;
      case '2': s.upper_half = true; break;
      case 'F': option_font = optarg; break;
      case opt_numbering_font: s.numbering_font = optarg; break;
      case opt_title_font: s.title_font = optarg; break;
      case opt_pen_color: s.pen_color = optarg; break;
      case opt_bg_color: vx_setplparam(params, "BG_COLOR", optarg); break;
      case opt_bitmap_size: vx_setplparam(params, "BITMAPSIZE", optarg); break;
      case opt_emulate_color: vx_setplparam(params, "EMULATE_COLOR", optarg); break;
      case opt_page_size: vx_setplparam(params, "PAGESIZE", optarg); break;
      case opt_rotation: vx_setplparam(params, "ROTATION", optarg); break;
      case 'O': vx_setplparam(params, "META_PORTABLE", "yes"); break;
      case opt_help_fonts: show_fonts = true; break;
      case opt_list_fonts: do_list_fonts = true; break;
      case opt_version: show_version = true; break;
      case opt_help: show_usage = true; break;
      default: errcnt++; break;
    }
  }
  if (errcnt > 0) {
    std::fprintf(stderr, "Try `%s --help' for more information\n", progname);
    return EXIT_FAILURE;
  }
  if (show_version) {
    display_version(progname, written, vexkit_copyright);
    return finish_stdout();
  }
  if (do_list_fonts) return list_fonts(output_format, progname) ? finish_stdout() : EXIT_FAILURE;
  if (show_fonts) return display_fonts(output_format, progname) ? finish_stdout() : EXIT_FAILURE;
  if (show_usage) {
    display_usage(progname, long_options, hidden_options, usage_appendage, 2);
    return finish_stdout();
  }

  int fonts_given = (option_font ? 1 : 0) + (argc - optind);
  if (fonts_given == 0) {
    std::fprintf(stderr, "%s: no font or fonts are specified\n", progname);
    return EXIT_FAILURE;
  }
  if (s.jis) {
    const char *only = option_font ? option_font : argv[optind];
    if (fonts_given != 1 || strcasecmp(only, "HersheyEUC") != 0) {
      std::fprintf(stderr, "%s: a JIS page can only be specified for the HersheyEUC font\n", progname);
      return EXIT_FAILURE;
    }
  }

  Plotter *plotter = vx_newpl_r(output_format, nullptr, stdout, stderr, params);
  if (plotter == nullptr) {
    std::fprintf(stderr, "%s: error: the plot device could not be created\n", progname);
    return EXIT_FAILURE;
  }
  if (option_font && !chart_font(plotter, option_font, s)) return EXIT_FAILURE;
  for (int i = optind; i < argc; i++)
    if (!chart_font(plotter, argv[i], s)) return EXIT_FAILURE;

  int status = EXIT_SUCCESS;
  if (vx_deletepl_r(plotter) < 0) {
    std::fprintf(stderr, "%s: error: the plot device could not be deleted\n", progname);
    status = EXIT_FAILURE;
  }
  vx_deleteplparams(params);
  return status;
}
