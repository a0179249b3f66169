// What the core needs from the text layer (text/): label widths and the
// font tables. text_fallback.cc holds weak stand-ins so that the library
// links before the text layer is built; the text layer's own definitions
// take their place.
#ifndef VEX_TEXTAPI_H
#define VEX_TEXTAPI_H

#if __has_include("text/text.h")
#include "text/text.h"
#else
#include "vex.h"
namespace vx {
double text_width_em(const char *font_name, const char *text);
const vx_font_info *hershey_font_table();
const vx_font_info *ps_font_table();
const vx_font_info *pcl_font_table();
const vx_font_info *stick_font_table();
}  // namespace vx
#endif

#endif
