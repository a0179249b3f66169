// Colours: names from the X11 set, "#rrggbb", 16-bit components, and the
// grey that "EMULATE_COLOR" turns colours into.
#ifndef VEX_COLOR_H
#define VEX_COLOR_H

#include <cstdint>

#include "drivers/driver.h"

namespace vx {

// One entry of the generated table: a normalised name and 8-bit components.
struct ColorName {
  const char *name;
  std::uint8_t r, g, b;
};
extern const ColorName color_names[];  // sorted by name
extern const int color_name_count;

// Parses a colour name (case and blanks ignored) or "#rrggbb" into 16-bit
// components. Returns false, leaving *out alone, for an unknown name.
bool color_parse(const char *name, Color16 *out);

// 16-bit components from ints as callers pass them: the low 16 bits count.
inline Color16 color_from_ints(int r, int g, int b) {
  return Color16{static_cast<std::uint16_t>(r & 0xFFFF), static_cast<std::uint16_t>(g & 0xFFFF),
                 static_cast<std::uint16_t>(b & 0xFFFF)};
}

// The luminance grey of a colour (0.30 R + 0.59 G + 0.11 B).
Color16 color_to_grey(Color16 c);

// A fill colour at a fill level: level 1 is the colour itself, 0xFFFF is
// white, and levels between blend linearly towards white.
Color16 color_at_fill_level(Color16 c, int level);

}  // namespace vx

#endif
