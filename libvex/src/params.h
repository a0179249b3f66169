// Plotter parameters: the named settings a program hands to vx_newpl_r.
// Values are kept as the text the caller gave; a plotter validates its copy
// once (a bad value is reported and replaced by the default) and drivers
// then read it with param_get.
#ifndef VEX_PARAMS_H
#define VEX_PARAMS_H

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct vx_plotter_params {
  // Name and value of every parameter set, in the order first set.
  std::vector<std::pair<std::string, std::string>> values;
};

namespace vx {

// The value in effect: the one set, else the default of a known parameter,
// else null. Names are matched exactly ("PAGESIZE").
const char *param_get(const vx_plotter_params *params, const char *name);

// True when the parameter's value is "yes" (in any letter case).
bool param_yes(const vx_plotter_params *params, const char *name);

// True when the parameter's value is "no" (in any letter case).
bool param_no(const vx_plotter_params *params, const char *name);

// Checks every known parameter of `params`; each bad value is reported on
// `err` as disregarded and removed, so that its default holds.
void params_validate(vx_plotter_params *params, std::FILE *err);

// A paper size with the drawing area's offsets, all in inches.
struct PaperSize {
  const char *name;  // null for a page of its own size ("86mmx60mm")
  double width, height;
  double xoffset = 0, yoffset = 0;
};

// Parses a "PAGESIZE" value: a paper name ("letter", "a4", ...) or a size
// "WxH" of two lengths ("86mmx60mm", "86x60mm"), optionally
// followed by ",xoffset=LEN" and ",yoffset=LEN" with LEN a number and a unit
// of "in", "cm", "mm" or "pt" (inches when none). False when it does not parse.
bool parse_page_size(const char *text, PaperSize *out);

// The paper in effect for a parameter set (letter when unset or bad).
PaperSize page_size_of(const vx_plotter_params *params);

// The widest and tallest bitmap, in pixels: the largest image surface Cairo
// makes. (Whether there is memory for one is known only when it is made.)
constexpr int largest_bitmap_side = 32767;

// Parses a "BITMAPSIZE" value "WxH" (or "W" for a square) of sizes from 1 to
// largest_bitmap_side.
bool parse_bitmap_size(const char *text, int *width, int *height);

// The RESOLUTION in effect, dots per inch; 0 when unset.
double resolution_of(const vx_plotter_params *params);

// The ROTATION in effect, in degrees: 0, 90, 180 or 270.
int rotation_of(const vx_plotter_params *params);

}  // namespace vx

#endif
