// Label widths and font tables (first cut: a per-character estimate).
#include "text.h"

#include <cstring>

namespace vx {

double text_width_em(const char *, const char *text) {
  return text ? 0.5 * static_cast<double>(std::strlen(text)) : 0.0;
}

static const vx_font_info hershey_fonts[] = {
    {"HersheySerif", 1, 0}, {"HersheySans", 1, 0}, {nullptr, 0, 0}};
static const vx_font_info ps_fonts[] = {
    {"Times-Roman", 1, 0}, {"Helvetica", 1, 0}, {"Courier", 1, 0}, {nullptr, 0, 0}};
static const vx_font_info no_fonts[] = {{nullptr, 0, 0}};

const vx_font_info *hershey_font_table() { return hershey_fonts; }
const vx_font_info *ps_font_table() { return ps_fonts; }
const vx_font_info *pcl_font_table() { return no_fonts; }
const vx_font_info *stick_font_table() { return no_fonts; }

}  // namespace vx
