// plotter_palette.cc: the paper style's line styles. Line mode n takes
// colour n and dash pattern n of the style together (cycling after the
// eighth), so that lines stay apart for colour-blind readers and in grey;
// a dataset not drawn in colour keeps the dashes and is drawn in the
// frame's colour.
#include "plotter.h"
#include "style.h"

namespace {

// The palette entry of a line mode: modes 1, 2, ... in turn; mode 0 (no
// line) and the negative modes (no line, markers) take them from the
// first entry on as well.
int palette_index(int style) {
  long long k = style > 0 ? style - 1LL : style == 0 ? 0 : -1LL - style;
  return static_cast<int>(k % PAPER_COLORS);
}

}  // namespace

void set_palette_color(Multigrapher *mg, int style, int use_color) {
  Plotter *pl = mg->plotter;
  vx_linemod_r(pl, "solid");
  if (use_color)
    vx_colorname_r(pl, paper_palette[palette_index(style)]);
  else if (mg->layout.frame_color != nullptr)
    vx_colorname_r(pl, mg->layout.frame_color);
}

void set_palette_dashes(Multigrapher *mg, int style, double width) {
  if (style <= 0) return;
  const DashPattern &d = paper_dashes[palette_index(style)];
  if (d.n == 0 || !(width > 0.0)) return;
  double lengths[6];
  for (int i = 0; i < d.n; i++) lengths[i] = d.lengths[i] * width;
  vx_flinedash_r(mg->plotter, d.n, lengths, 0.0);
}
