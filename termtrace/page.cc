// Library pages: opened lazily at the first drawing on a selected page.
#include <cstdio>
#include <cstdlib>

#include "progname.h"
#include "tek.h"

TekSettings tek_settings;
TekRun tek_run;

// In each row the last column still starts within the 4096 units of width (73 * 56 = 4088 in the
// first), and nlines * vsize stays within the height of 3120.
const TekChar TekChar_sizes[4] = {
    {56, 88, 74, 35},
    {51, 82, 81, 38},
    {34, 53, 121, 58},
    {31, 48, 133, 64},
};

const char *const linemodes[8] = {"solid",      "dotted", "dotdashed", "shortdashed",
                                  "longdashed", "solid",  "solid",     "solid"};

namespace {
constexpr int dim = 35723, bright = 65535, grey = 19789;
// The bits of j switch on red (1), green (2) and blue (4), so j = 3 gives red plus green, which is
// yellow.
constexpr TekColor color_of(int level, int j) {
  return {(j & 1) ? level : 0, (j & 2) ? level : 0, (j & 4) ? level : 0};
}
}  // namespace

const TekColor ansi_color[16] = {
    color_of(dim, 0),    color_of(dim, 1),    color_of(dim, 2),    color_of(dim, 3),
    color_of(dim, 4),    color_of(dim, 5),    color_of(dim, 6),    color_of(dim, 7),
    {grey, grey, grey},  color_of(bright, 1), color_of(bright, 2), color_of(bright, 3),
    color_of(bright, 4), color_of(bright, 5), color_of(bright, 6), color_of(bright, 7),
};

// Callers check plotter_open first. The drawing attributes are set afresh on each page, and the
// final move puts the pen at the interpreter's cursor, which may have travelled while no page was
// open.
void begin_page(Plotter *plotter) {
  if (vx_openpl_r(plotter) < 0) {
    std::fprintf(stderr, "%s: error: the plot device could not be opened\n", progname);
    std::exit(1);
  }
  tek_run.plotter_open = true;
  tek_run.plotter_opened = true;
  vx_erase_r(plotter);
  vx_space_r(plotter, 0, 0, 4095, 4095);
  vx_joinmod_r(plotter, "round");
  vx_capmod_r(plotter, "round");
  if (tek_settings.pen_color != nullptr) vx_pencolorname_r(plotter, tek_settings.pen_color);
  if (tek_settings.use_tek_fonts) {
    vx_fontname_r(plotter, "tekfont0");
  } else {
    const char *font = tek_settings.font_name;
    if (font == nullptr) {
      if (tek_settings.force_hershey_default)
        font = "HersheySerif";
      else if (vx_havecap_r(plotter, "PS_FONTS") == 1 || vx_havecap_r(plotter, "PCL_FONTS") == 1)
        font = "Courier";
      else
        font = "HersheySerif";
    }
    vx_fontname_r(plotter, font);
    // The font size is the character advance divided by 0.6, so the 56 units of size 0 give about
    // 93.3.
    vx_ffontsize_r(plotter, 56 / 0.6);
  }
  if (tek_settings.line_width >= 0) vx_flinewidth_r(plotter, tek_settings.line_width * 4096);
  vx_move_r(plotter, tek_run.cur_X, tek_run.cur_Y + TEK_Y_OFFSET);
}

void end_page(Plotter *plotter) {
  if (vx_closepl_r(plotter) < 0) {
    std::fprintf(stderr, "%s: error: the plot device could not be closed\n", progname);
    std::exit(1);
  }
  tek_run.plotter_open = false;
}

void set_font_size(Plotter *plotter, int size_index) {
  if (tek_settings.use_tek_fonts) {
    static const char *const tek_fonts[4] = {"tekfont0", "tekfont1", "tekfont2", "tekfont3"};
    // An index outside 0 to 3 falls back to tekfont0, whereas the other branch wraps it with a
    // mask.
    vx_fontname_r(plotter, tek_fonts[size_index >= 1 && size_index <= 3 ? size_index : 0]);
  } else {
    vx_ffontsize_r(plotter, TekChar_sizes[size_index & 3].hsize / 0.6);
  }
}
