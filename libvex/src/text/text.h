// The text layer of libvex: label escapes, stroke (Hershey) fonts, font
// metrics and the font tables the core and the programs list.
//
// Entry points the core uses:
//   text_width_em(font, text)   width of a label at font size 1, with the
//                               escapes interpreted; an unknown font is
//                               measured with the default font.
//   hershey_font_table() etc.   the font tables, ended by a null name.
#ifndef VEX_TEXT_TEXT_H
#define VEX_TEXT_TEXT_H

#include "vex.h"

namespace vx {

double text_width_em(const char *font_name, const char *text);

const vx_font_info *hershey_font_table();
const vx_font_info *ps_font_table();
const vx_font_info *pcl_font_table();
const vx_font_info *stick_font_table();

}  // namespace vx

#endif
