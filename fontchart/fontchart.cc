// fontchart: draws a character-map chart of each font named on the command
// line, one page per font, on standard output in the chosen format.
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "chart.h"
#include "frontend.h"
#include "progname.h"
#include "xmalloc.h"

// Turns the command line into chart settings, then draws the pages through a single plotter. Each
// option is offered to the front end, then to the plotter parameters, and only what both decline
// reaches the switch that fills the chart settings. Informational steps run next and may end the
// program before fonts are checked. The parameters must be complete before the plotter is created
// from them, and chart_font then opens and closes one page per call.
const char *progname = "fontchart";

namespace {

// Codes for long options without a short form. Shifting a letter left by 8 puts it above any
// single character: 'b' is 98, so opt_box is 25088 and cannot be mistaken for a short option.
enum {
  opt_box = 'b' << 8,
  opt_numbering_font = 'N' << 8,
  opt_title_font = 't' << 8,
  opt_pen_color = 'C' << 8,
  opt_bg_color = 'q' << 8,
};

}  // namespace

// O and T have no case in main's switch, so one of the two take functions must claim them or they
// count as errors.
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

namespace {
const front_texts texts = {long_options, hidden_options, usage_appendage, written, 2};
}  // namespace

int main(int argc, char **argv) {
  make_allocation_failure_fatal();
  PlotterParams *params = vx_newplparams();
  const char *option_font = nullptr;
  chart_settings s;
  front_end fe;
  int opt, value;

  while ((opt = getopt_long(argc, argv, optstring, long_options, nullptr)) != EOF) {
    if (take_front_option(&fe, long_options, opt, optarg) ||
        take_plotter_option(params, long_options, opt, optarg))
      continue;
    switch (opt) {
      case opt_box: s.box = true; break;
      case 'o': s.base = base_octal; break;
      case 'x': s.base = base_hexadecimal; break;
      case 'J':
        // A result of 0 (no number) or EOF (empty argument) stops the test before value is read,
        // as it would not have been set.
        if (std::sscanf(optarg, "%d", &value) <= 0 || value < 33 || value > 126) {
          std::fprintf(stderr,
                       "%s: the JIS page number is bad (it should be in the range 33..126)\n",
                       progname);
          fe.errors++;
        } else {
          s.jis = true;
          s.jis_row_byte = value;
        }
        break;
      case 'j':
        if (std::sscanf(optarg, "%d", &value) <= 0 || value < 1 || value > 94) {
          std::fprintf(stderr, "%s: the JIS row number is bad (it should be in the range 1..94)\n",
                       progname);
          fe.errors++;
        } else {
          s.jis = true;
          // Row 1 becomes 33 and row 94 becomes 126, the same range that J accepts directly; when
          // both are given, the later one wins.
          s.jis_row_byte = value + 32;
        }
        break;
      case '1': s.upper_half = false; break;
      case '2': s.upper_half = true; break;
      // The settings keep pointers into argv, which lasts as long as main, so nothing is copied or
      // freed.
      case 'F': option_font = optarg; break;
      case opt_numbering_font: s.numbering_font = optarg; break;
      case opt_title_font: s.title_font = optarg; break;
      case opt_pen_color: s.pen_color = optarg; break;
      default: fe.errors++; break;
    }
  }
  int answered = run_front_steps(
      fe, texts, {step_try, step_version, step_list_fonts, step_help_fonts, step_help});
  // A negative answer means carry on; any other is the exit status.
  if (answered >= 0) return answered;

  int fonts_given = (option_font ? 1 : 0) + (argc - optind);
  if (fonts_given == 0) {
    std::fprintf(stderr, "%s: no font or fonts are specified\n", progname);
    return EXIT_FAILURE;
  }
  if (s.jis) {
    // With no option font, the count above guarantees an operand at optind.
    const char *only = option_font ? option_font : argv[optind];
    if (fonts_given != 1 || strcasecmp(only, "HersheyEUC") != 0) {
      std::fprintf(stderr, "%s: a JIS page can only be specified for the HersheyEUC font\n",
                   progname);
      return EXIT_FAILURE;
    }
  }

  Plotter *plotter = vx_newpl_r(fe.output_format, nullptr, stdout, stderr, params);
  if (plotter == nullptr) {
    std::fprintf(stderr, "%s: error: the plot device could not be created\n", progname);
    return EXIT_FAILURE;
  }
  // The option's font gets the first page, then the operands follow in order; the first failure
  // ends the run, chart_font having already printed the message.
  if (option_font && !chart_font(plotter, option_font, s)) return EXIT_FAILURE;
  for (int i = optind; i < argc; i++)
    if (!chart_font(plotter, argv[i], s)) return EXIT_FAILURE;

  int status = EXIT_SUCCESS;
  // Deleting the plotter can fail too, so it decides the exit status, but the parameters are still
  // freed.
  if (vx_deletepl_r(plotter) < 0) {
    std::fprintf(stderr, "%s: error: the plot device could not be deleted\n", progname);
    status = EXIT_FAILURE;
  }
  vx_deleteplparams(params);
  return status;
}
