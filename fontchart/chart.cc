// Drawing one chart page in the user space 0..1 x 0..1.
#include "chart.h"

#include <cmath>
#include <cstdio>

#include "progname.h"

// Draws a page in a fixed order: title, grid, cell numbers, then characters. The last two are
// separate passes over the same 96 positions, which run left to right from the top row. Both
// passes take the code from code_at, skip what drawn refuses and place the cell with cell_left and
// cell_bottom, so a number and its character stay together. Each page sets its own space, fonts
// and line mode, so one plotter can serve many pages.
std::string cell_number(int value, int base) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  if (base == base_hexadecimal) {
    s += digits[(value >> 4) & 15];
    s += digits[value & 15];
    return s;
  }
  int b = base == base_octal ? 8 : 10;
  // In octal, 33 splits into 0, 4 and 1 and gives " 41".
  int d2 = (value / (b * b)) % b, d1 = (value / b) % b, d0 = value % b;
  bool blank2 = d2 == 0;
  s += blank2 ? ' ' : digits[d2];
  // A middle zero is blanked only behind a blank, so 105 keeps its 0. The last digit is always
  // printed, and 0 gives "  0".
  s += blank2 && d1 == 0 ? ' ' : digits[d1];
  s += digits[d0];
  return s;
}

std::string chart_title(const char *font, const chart_settings &s) {
  std::string title = font;
  char buf[32];
  if (!s.jis) {
    title += s.upper_half ? " (upper half)" : " (lower half)";
    return title;
  }
  int row = s.jis_row_byte - 32;
  if (s.base == base_octal)
    std::snprintf(buf, sizeof buf, " (row 0%o)", static_cast<unsigned>(row));
  else if (s.base == base_hexadecimal)
    std::snprintf(buf, sizeof buf, " (row 0x%X)", static_cast<unsigned>(row));
  else
    std::snprintf(buf, sizeof buf, " (row %d)", row);
  return title + buf;
}

namespace {

constexpr int positions = 96;

// The lower half covers 32 to 127 and the upper half 160 to 255. A JIS page ignores the half and
// starts at 32.
int code_at(const chart_settings &s, int p) { return (s.upper_half && !s.jis ? 160 : 32) + p; }

bool drawn(const chart_settings &s, int code) { return code != 127 && !(s.jis && code == 32); }

// Positions and sizes are counted in millionths of the page and passed as
// the double nearest that decimal (a correctly rounded division): a number
// of at most six significant digits, which a metafile, single precision as
// it is, gives back exactly to the replay, so that a replayed chart is the
// directly drawn one to the pixel.
constexpr long unit = 1000000;
double at(long millionths) { return static_cast<double>(millionths) / unit; }
// A length in millionths, rounded down so as never to grow.
long millionths_below(double v) { return static_cast<long>(std::floor(v * unit)); }

long cell_left(int c) { return 100000 + 100000L * c; }
long cell_bottom(int r) { return 790000 - 60000L * r; }

}  // namespace

bool chart_font(Plotter *p, const char *font, const chart_settings &s) {
  std::string title = chart_title(font, s);
  if (vx_openpl_r(p) < 0) {
    std::fprintf(stderr, "%s: error: the plot device could not be opened\n", progname);
    return false;
  }
  vx_fspace_r(p, 0, 0, 1, 1);
  vx_erase_r(p);
  if (s.pen_color) vx_pencolorname_r(p, s.pen_color);

  // Title, shrunk to fit the width of the grid.
  vx_fmove_r(p, 0.5, 0.925);
  vx_fontname_r(p, s.title_font ? s.title_font : font);
  vx_ffontsize_r(p, 0.045);
  double width = vx_flabelwidth_r(p, title.c_str());
  if (width > 0.9) vx_ffontsize_r(p, at(millionths_below(0.9 / width * 0.045)));
  vx_alabel_r(p, 'c', 'c', title.c_str());

  // Grid: the frame, then the inner lines drawn back and forth.
  vx_linemod_r(p, "solid");
  vx_fbox_r(p, 0.1, 0.13, 0.9, 0.85);
  for (int i = 1; i <= 7; i++) {
    double x = at(cell_left(i));
    if (i % 2)
      vx_fline_r(p, x, 0.13, x, 0.85);
    else
      vx_fline_r(p, x, 0.85, x, 0.13);
  }
  for (int j = 1; j <= 11; j++) {
    double y = at(850000 - 60000L * j);
    if (j % 2)
      vx_fline_r(p, 0.9, y, 0.1, y);
    else
      vx_fline_r(p, 0.1, y, 0.9, y);
  }

  // Cell numbers at the lower right corner of each cell.
  vx_fontname_r(p, s.numbering_font ? s.numbering_font : "");
  vx_ffontsize_r(p, 0.015);
  if (s.box) vx_linemod_r(p, "dotted");
  for (int pos = 0; pos < positions; pos++) {
    int code = code_at(s, pos);
    if (!drawn(s, code)) continue;
    int r = pos / 8, c = pos % 8;
    std::string number = cell_number(s.jis ? code - 32 : code, s.base);
    vx_fmove_r(p, at(cell_left(c + 1) - 1500), at(cell_bottom(r) + 3000));
    vx_alabel_r(p, 'r', 'x', number.c_str());
  }

  // The characters, centred in their cells.
  vx_fontname_r(p, font);
  vx_ffontsize_r(p, 0.04);
  for (int pos = 0; pos < positions; pos++) {
    int code = code_at(s, pos);
    if (!drawn(s, code)) continue;
    int r = pos / 8, c = pos % 8;
    char text[3] = {0, 0, 0};
    if (s.jis) {
      text[0] = static_cast<char>(s.jis_row_byte + 128);
      text[1] = static_cast<char>(code + 128);
    } else {
      text[0] = static_cast<char>(code);
    }
    const long cx = cell_left(c) + 50000, cy = cell_bottom(r) + 30000;
    vx_fmove_r(p, at(cx), at(cy));
    vx_alabel_r(p, 'c', 'c', text);
    if (s.box) {
      const long h = millionths_below(vx_flabelwidth_r(p, text) / 2);
      const double top = at(cell_bottom(r) + 60000), bottom = at(cell_bottom(r));
      if (h == 0) {
        vx_fline_r(p, at(cx), top, at(cx), bottom);
      } else {
        vx_fline_r(p, at(cx - h), top, at(cx - h), bottom);
        vx_fline_r(p, at(cx + h), top, at(cx + h), bottom);
      }
    }
  }

  if (vx_closepl_r(p) < 0) {
    std::fprintf(stderr, "%s: error: the plot device could not be closed\n", progname);
    return false;
  }
  return true;
}
