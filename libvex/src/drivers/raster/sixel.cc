// "sixel": the raster canvas, antialiased as for "png", sent as a DEC sixel
// image to the terminal at the cursor (see terminal.h for its size
// and for live drawing). The palette holds at most 256 colours: all of the
// picture's when it has no more, else the drawn colours exactly and a
// median cut of the colours between them.
//
// The image is a band of six pixel rows after another; in each band every
// colour that occurs there is one pass from the left edge, with runs of
// equal columns run-length encoded and the empty columns after its last
// pixel left out.
#include <algorithm>
#include <charconv>

#include "terminal.h"

namespace vx {

namespace {

void put_number(std::string &out, int n) {
  char digits[12];
  const auto r = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, r.ptr);
}

// `count` columns of the sixel character `ch`: "!<count><ch>" where that
// is shorter.
void put_run(std::string &out, int count, char ch) {
  if (count >= 4) {
    out += '!';
    put_number(out, count);
    out += ch;
  } else {
    out.append(static_cast<std::size_t>(count), ch);
  }
}

int percent(std::uint8_t v) { return (v * 100 + 127) / 255; }

}  // namespace

void sixel_encode(std::string &out, int width, int height, const IndexedImage &image,
                  int transparent) {
  // P2 = 1: pixels the image does not set keep what the screen shows.
  out += "\033P0;1q\"1;1;";
  put_number(out, width);
  out += ';';
  put_number(out, height);
  for (std::size_t i = 0; i < image.colors.size(); ++i) {
    const Rgb8 &c = image.colors[i];
    out += '#';
    put_number(out, static_cast<int>(i));
    out += ";2;";
    put_number(out, percent(c.r));
    out += ';';
    put_number(out, percent(c.g));
    out += ';';
    put_number(out, percent(c.b));
  }

  const std::size_t w = static_cast<std::size_t>(width);
  // The six-bit column patterns of each colour in the current band.
  std::vector<std::uint8_t> bits(256 * w, 0);
  int first[256], last[256];
  bool in_band[256] = {};
  std::vector<int> used;
  for (int y0 = 0; y0 < height; y0 += 6) {
    used.clear();
    const int rows = std::min(6, height - y0);
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t *row = image.indices.data() + static_cast<std::size_t>(y0 + r) * w;
      const std::uint8_t bit = static_cast<std::uint8_t>(1u << r);
      for (int x = 0; x < width; ++x) {
        const int c = row[x];
        if (c == transparent) continue;
        if (!in_band[c]) {
          in_band[c] = true;
          used.push_back(c);
          first[c] = last[c] = x;
        } else {
          first[c] = std::min(first[c], x);
          last[c] = std::max(last[c], x);
        }
        bits[static_cast<std::size_t>(c) * w + static_cast<std::size_t>(x)] |= bit;
      }
    }
    for (std::size_t k = 0; k < used.size(); ++k) {
      const int c = used[k];
      if (k > 0) out += '$';  // back to the left edge for the next colour
      out += '#';
      put_number(out, c);
      std::uint8_t *pattern = bits.data() + static_cast<std::size_t>(c) * w;
      if (first[c] > 0) put_run(out, first[c], '?');
      int x = first[c];
      while (x <= last[c]) {
        const std::uint8_t p = pattern[x];
        int n = 1;
        while (x + n <= last[c] && pattern[x + n] == p) ++n;
        put_run(out, n, static_cast<char>('?' + p));
        x += n;
      }
      std::fill(pattern + first[c], pattern + last[c] + 1, std::uint8_t{0});
      in_band[c] = false;
    }
    out += '-';
  }
  out += "\033\\";
}

namespace {

bool sixel_picture(TerminalDev *d, Canvas &shown, std::string &out, bool, bool) {
  const std::vector<std::uint8_t> rgb = shown.rgb();
  const int w = d->bitmap.width, h = d->bitmap.height;
  const IndexedImage image =
      reduce_colors(rgb.data(), static_cast<std::size_t>(w) * h, terminal_drawn_colors(d));
  int transparent = -1;
  if (d->bitmap.transparent) {
    const Color16 t = *d->bitmap.transparent;
    const Rgb8 key{static_cast<std::uint8_t>(t.r >> 8), static_cast<std::uint8_t>(t.g >> 8),
                   static_cast<std::uint8_t>(t.b >> 8)};
    const auto it = std::find(image.colors.begin(), image.colors.end(), key);
    if (it != image.colors.end()) transparent = static_cast<int>(it - image.colors.begin());
  }
  sixel_encode(out, w, h, image, transparent);
  return true;
}

void *sixel_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params) {
  return terminal_create(out, err, params, sixel_picture, "\033\\");  // the string terminator
}

}  // namespace

extern constexpr DriverOps driver_sixel = terminal_driver(sixel_create);
VX_CHECK_DRIVER(driver_sixel);

}  // namespace vx
