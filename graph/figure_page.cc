// figure_page.cc: the page parameters of a figure of a real size.
#include "figure_page.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "printable.h"
#include "progname.h"
#include "vex.h"

namespace {

// Inches in the unit named by [s, end); 0 for none known.
double unit_inches(const std::string &unit) {
  if (strcasecmp(unit.c_str(), "mm") == 0) return 1.0 / 25.4;
  if (strcasecmp(unit.c_str(), "cm") == 0) return 1.0 / 2.54;
  if (strcasecmp(unit.c_str(), "in") == 0) return 1.0;
  if (strcasecmp(unit.c_str(), "pt") == 0) return 1.0 / 72.0;
  return 0.0;
}

// A number and the unit after it (empty when none).
bool split_length(const std::string &s, double *value, std::string *unit) {
  // strtod alone would also take leading blanks, a sign, "inf" or "nan"; requiring a digit or
  // point first keeps them out.
  if (s.empty() || (!std::isdigit(static_cast<unsigned char>(s[0])) && s[0] != '.')) return false;
  char *end;
  *value = std::strtod(s.c_str(), &end);
  // A lone "." passes the first test but converts nothing.
  if (end == s.c_str()) return false;
  *unit = std::string(end);
  return true;
}

// The format's kind in libvex's table ("bitmap", "vector", ...); null for
// an unknown format.
const char *kind_of(const char *format) {
  if (format == nullptr) return nullptr;
  for (const vx_format_info *f = _vx_get_format_info(); f->name != nullptr; f++)
    if (strcasecmp(f->name, format) == 0) return f->kind;
  return nullptr;
}

std::string number_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

bool parse_figure_size(const char *text, double *width, double *height) {
  if (text == nullptr) return false;
  const std::string s(text);
  const std::size_t x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  double w, h;
  std::string wu, hu;
  if (!split_length(s.substr(0, x), &w, &wu) || !split_length(s.substr(x + 1), &h, &hu))
    return false;
  // One unit serves both lengths, whichever side has it: "86x60mm" is 86 mm by 60 mm. With no unit
  // at all, both stay empty and unit_inches returns 0, which is refused below.
  if (wu.empty()) wu = hu;
  if (hu.empty()) hu = wu;
  const double wi = unit_inches(wu), hi = unit_inches(hu);
  if (wi == 0.0 || hi == 0.0) return false;
  w *= wi;
  h *= hi;
  const double smallest = 1.0 / 72.0, largest = 200.0;
  // The outputs are written only after every check, so a refused size leaves the caller's values
  // alone.
  if (!(w >= smallest && w <= largest && h >= smallest && h <= largest)) return false;
  *width = w;
  *height = h;
  return true;
}

FigurePage figure_page(const char *output_format, const PageSettings &page) {
  FigurePage f;
  const char *kind = kind_of(output_format);
  const bool bitmap = kind != nullptr && std::strcmp(kind, "bitmap") == 0;
  const bool pixels = kind != nullptr && (bitmap || std::strcmp(kind, "screen") == 0 ||
                                          std::strcmp(kind, "terminal") == 0);
  const bool paper = page.style == STYLE_PAPER;
  if (page.page_size != nullptr) f.page_size = page.page_size;
  if (page.bitmap_size != nullptr) f.bitmap_size = page.bitmap_size;
  if (page.embed_fonts != nullptr)
    f.embed_fonts = page.embed_fonts;
  else if (paper)
    f.embed_fonts = "yes";
  double dpi = page.dpi;
  // The default applies only where the style or a figure size needs a resolution; otherwise dpi
  // stays unset and the resolution parameter is left empty.
  if (dpi <= 0.0 && ((paper && bitmap) || (page.figure_size != nullptr && pixels)))
    dpi = DEFAULT_DPI;
  if (dpi > 0.0 && pixels) f.resolution = number_text(dpi);
  double w, h;
  if (page.figure_size == nullptr || !parse_figure_size(page.figure_size, &w, &h)) return f;
  // The size text goes on unconverted as the page size, replacing any page size set above. An
  // unknown format, whose kind is null, also comes this way.
  if (!pixels) {
    f.page_size = page.figure_size;
    return f;
  }
  // dpi is positive here, since a figure size in a pixel format has taken the default if none was
  // given. At 300, 86mmx60mm is 1015.7 by 708.7, rounded to 1016x709.
  const double wp = std::round(w * dpi), hp = std::round(h * dpi);
  if (!(wp >= 1.0 && wp <= 32768.0 && hp >= 1.0 && hp <= 32768.0)) {
    std::fprintf(stderr,
                 "%s: error: the figure size `%s' at %g dots per inch is not a bitmap of 1 to "
                 "32768 pixels a side\n",
                 progname, printable(page.figure_size).c_str(), dpi);
    std::exit(EXIT_FAILURE);
  }
  // Replaces an explicit bitmap size. At most five digits a side, so the six significant digits of
  // %g print each number exactly.
  f.bitmap_size = number_text(wp) + "x" + number_text(hp);
  return f;
}
