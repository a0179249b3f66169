// Weak stand-ins for the text layer, used only while it is not linked in:
// a plain per-character width and empty font tables.
#include <cstring>

#include "textapi.h"

namespace vx {

__attribute__((weak)) double text_width_em(const char *, const char *text) {
  return text ? 0.6 * static_cast<double>(std::strlen(text)) : 0.0;
}

static const vx_font_info no_fonts[] = {{nullptr, 0, 0}};

__attribute__((weak)) const vx_font_info *hershey_font_table() { return no_fonts; }
__attribute__((weak)) const vx_font_info *ps_font_table() { return no_fonts; }
__attribute__((weak)) const vx_font_info *pcl_font_table() { return no_fonts; }
__attribute__((weak)) const vx_font_info *stick_font_table() { return no_fonts; }

}  // namespace vx
