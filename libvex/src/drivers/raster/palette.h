// Reduces a picture to a palette of at most 256 colours for the palette
// formats of the terminals. A picture that has that few colours keeps them
// all exactly. Otherwise the colours that were drawn with (pens, fills,
// text, background) stay exact, and the colours that antialiasing made
// between them are represented by a median cut of what is left.
#ifndef VEX_RASTER_PALETTE_H
#define VEX_RASTER_PALETTE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb8 &o) const { return r == o.r && g == o.g && b == o.b; }
};

struct IndexedImage {
  std::vector<Rgb8> colors;           // at most max_colors entries
  std::vector<std::uint8_t> indices;  // one per pixel, into colors
};

// Maps `pixels` RGB triples to a palette of at most `max_colors` (2 to 256)
// entries. `keys` are the colours to keep exact whenever they occur in the
// picture (the first ones win if there are more than half the palette).
IndexedImage reduce_colors(const std::uint8_t *rgb, std::size_t pixels,
                           const std::vector<Rgb8> &keys, int max_colors = 256);

}  // namespace vx

#endif
