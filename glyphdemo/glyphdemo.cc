// glyphdemo: draws a fixed page of words in the stroke fonts, some scaled,
// stretched or rotated, in three columns.
#include <cstdio>
#include <cstdlib>

#include "frontend.h"
#include "progname.h"
#include "vex.h"
#include "xmalloc.h"

// Draws one page on standard output through a single plotter, driven by a table of words. main
// first gathers the options, because the plotter is created from the finished parameters, and lets
// the shared front-end steps end the run early. It then opens the page, sets the coordinate window
// and draws each table row under a map of its own, saved and restored around the row.
const char *progname = "glyphdemo";

namespace {

// Shifting by 8 bits puts the codes above the range of a char ('b' << 8 is 25088), so they cannot
// meet a short option letter or the '?' that getopt_long returns.
enum {
  opt_bg_color = 'b' << 8,
  opt_pen_color = 'C' << 8,
};

struct demo_word {
  const char *text;
  const char *font;
  // The first four numbers scale, stretch or turn the word; the last two are where its anchor
  // point lands on the page.
  double m[6];
  int justify;
};

// A map made of r and -r has determinant r*r + r*r = 1, so a turned word keeps its size.
constexpr double r = 0.7071067811865476;  // the square root of one half

// The three columns are anchored at x = -3125, 0 and 3125 with justification l, c and r, so the
// outer edges line up.
const demo_word demo_words[] = {
    {"Invitation", "HersheyScript-Bold", {1, 0, 0, 1, -3125, 3980}, 'l'},
    {"ECONOMY", "HersheySans", {1, 0, 0, 1, -3125, 3340}, 'l'},
    {"CARTOGRAPHY", "HersheySans", {3.0 / 7, 0, 0, 3.0 / 7, -3125, 2700}, 'l'},
    {"Gramma", "HersheySerifSymbol", {1, 0, 0, 1, -3125, 2060}, 'l'},
    {"\xe7\xd2\xc1\xc6\xc9\xcb\xc1", "HersheyCyrillic", {1, 0, 0, 1, -3125, 1420}, 'l'},
    {"COMMUNICATION", "HersheySans-Bold", {1, 0, 0, 1, 0, 3980}, 'c'},
    {"VERSATILITY", "HersheySerif-Italic", {1, 0, 0, 1, 0, 3340}, 'c'},
    {"Standardization", "HersheySerif", {1, 0, 0, 1, 0, 2700}, 'c'},
    {"Sumbolon", "HersheySerifSymbol", {13.0 / 21, 0, 0, 13.0 / 21, 0, 2060}, 'c'},
    {"\xf3\xec\xef\xf6\xee\xef\xf3\xf4\xf8", "HersheyCyrillic", {1, 0, 0, 1, 0, 1420}, 'c'},
    {"Publication", "HersheyScript-Bold", {1, 0, 0, 1, 3125, 3980}, 'r'},
    {"Quality", "HersheyGothicEnglish", {1, 0, 0, 1, 3125, 3340}, 'r'},
    {"TYPOGRAPHY", "HersheySans", {3.0 / 7, 0, 0, 3.0 / 7, 3125, 2700}, 'r'},
    {"AriJmo\\s-", "HersheySerifSymbol", {1, 0, 0, 1, 3125, 2060}, 'r'},
    {"\xe6\xcf\xce\xc5\xd4\xc9\xcb\xc1", "HersheyCyrillic", {1, 0, 0, 1, 3125, 1420}, 'r'},
    {"EXTENSION", "HersheySans", {17.0 / 7, 0, 0, 2.0 / 7, 0, 780}, 'c'},
    {"CONDENSATION", "HersheySans", {5.0 / 7, 0, 0, 17.0 / 7, 0, -20}, 'c'},
    {"Rotation", "HersheySans", {r, r, -r, r, -2880, -20}, 'l'},
    {"ROTATION", "HersheySans", {r, -r, r, r, 2880, -20}, 'r'},
    {"Syllabary", "HersheySerif", {1, 0, 0, 1, -3125, -780}, 'l'},
    {"Art", "HersheyGothicEnglish", {1, 0, 0, 1, -3125, -1420}, 'l'},
    {"Meteorology", "HersheySerif-Italic", {13.0 / 21, 0, 0, 13.0 / 21, -3125, -2060}, 'l'},
    {"CHEMISTRY", "HersheySerif", {1, 0, 0, 1, -3125, -2700}, 'l'},
    {"Analysis", "HersheySerif-BoldItalic", {1, 0, 0, 1, -3125, -3340}, 'l'},
    {"LEXIKON", "HersheySerifSymbol-Bold", {1, 0, 0, 1, 0, -780}, 'c'},
    {"\\#J3d71\\#J463b", "HersheySerif", {10.0 / 7, 0, 0, 10.0 / 7, 0, -1420}, 'c'},
    {"Wissenschaft", "HersheyGothicGerman", {1, 0, 0, 1, 0, -2060}, 'c'},
    {"Electronics", "HersheySerif-Italic", {1, 0, 0, 1, 0, -2700}, 'c'},
    {"COMPUTATION", "HersheySerif-Bold", {1, 0, 0, 1, 0, -3340}, 'c'},
    {"Alphabet", "HersheySerif", {1, 0, 0, 1, 3125, -780}, 'r'},
    {"Music", "HersheyGothicItalian", {1, 0, 0, 1, 3125, -1420}, 'r'},
    {"Astronomy", "HersheySerif", {13.0 / 21, 0, 0, 13.0 / 21, 3125, -2060}, 'r'},
    {"MATHEMATICS", "HersheySerif", {1, 0, 0, 1, 3125, -2700}, 'r'},
    {"Program", "HersheySerif-BoldItalic", {1, 0, 0, 1, 3125, -3340}, 'r'},
};

}  // namespace

const char *optstring = "T:";

const struct option long_options[] = {
    {"output-format", required_argument, nullptr, 'T'},
    {"display-type", required_argument, nullptr, opt_display_type},
    {"bg-color", required_argument, nullptr, opt_bg_color},
    {"pen-color", required_argument, nullptr, opt_pen_color},
    {"rotation", required_argument, nullptr, opt_rotation},
    {"bitmap-size", required_argument, nullptr, opt_bitmap_size},
    {"page-size", required_argument, nullptr, opt_page_size},
    {"version", no_argument, nullptr, opt_version},
    {"help", no_argument, nullptr, opt_help},
    {nullptr, 0, nullptr, 0}};

const int hidden_options[] = {opt_display_type, 0};

const char *usage_appendage = "\n";

const char *written = "Written by the vexkit developers.";

namespace {
const front_texts texts = {long_options, hidden_options, usage_appendage, written, 1};
}  // namespace

int main(int argc, char **argv) {
  make_allocation_failure_fatal();
  PlotterParams *params = vx_newplparams();
  const char *pen_color = nullptr;
  front_end fe;
  int opt;

  while ((opt = getopt_long(argc, argv, optstring, long_options, nullptr)) != EOF) {
    if (take_front_option(&fe, long_options, opt, optarg) ||
        take_plotter_option(params, long_options, opt, optarg))
      continue;
    // The colour is kept until the page is open. Any other code that neither call above claimed,
    // '?' included, counts as an error.
    if (opt == opt_pen_color)
      pen_color = optarg;
    else
      fe.errors++;
  }
  // Zero or more is the exit status of a run that ends here; a negative result lets the drawing go
  // on.
  int answered = run_front_steps(fe, texts, {step_try, step_version, step_help});
  if (answered >= 0) return answered;

  Plotter *plotter = vx_newpl_r(fe.output_format, nullptr, stdout, stderr, params);
  if (plotter == nullptr) {
    std::fprintf(stderr, "%s: error: the plot device could not be created\n", progname);
    return EXIT_FAILURE;
  }
  // A page that cannot be opened (an X display that is not there) would
  // only turn every call below into a message of its own.
  if (vx_openpl_r(plotter) < 0) {
    std::fprintf(stderr, "%s: error: the plot device could not be opened\n", progname);
    vx_deletepl_r(plotter);
    return EXIT_FAILURE;
  }
  vx_erase_r(plotter);
  // The window is a square of 7600 units each way. The table's positions are in these units, so it
  // is set before any row's map.
  vx_fspace_r(plotter, -3800, -3450, 3800, 4150);
  if (pen_color) vx_pencolorname_r(plotter, pen_color);
  for (const demo_word &w : demo_words) {
    // Maps accumulate: without the save and restore, the second word would land at x = -3125 -
    // 3125 = -6250, outside the window.
    vx_savestate_r(plotter);
    vx_fontname_r(plotter, w.font);
    vx_fconcat_r(plotter, w.m[0], w.m[1], w.m[2], w.m[3], w.m[4], w.m[5]);
    // The map scales this size: EXTENSION comes out about 220 * 17/7 = 534 units in width and 220
    // * 2/7 = 63 in height.
    vx_ffontsize_r(plotter, 220);
    vx_fmove_r(plotter, 0, 0);
    vx_alabel_r(plotter, w.justify, 'c', w.text);
    vx_restorestate_r(plotter);
  }
  vx_closepl_r(plotter);
  // The results of the drawing calls are not tested, so a failure reported here has to reach the
  // exit status.
  if (vx_deletepl_r(plotter) < 0) {
    std::fprintf(stderr, "Couldn't delete Plotter\n");
    return EXIT_FAILURE;
  }
  vx_deleteplparams(params);
  return EXIT_SUCCESS;
}
