// "pnm": binary portable anymap. The picture is written in the smallest of
// the three forms that holds it exactly: PBM (P4) when every pixel is black
// or white, PGM (P5) when every pixel is grey, PPM (P6) otherwise.
#include <algorithm>

#include "bitmap.h"

namespace vx {

namespace {

enum class Kind { bitmap, greymap, pixmap };

Kind smallest_kind(const std::vector<std::uint8_t> &rgb) {
  bool grey = true, two_level = true;
  for (std::size_t i = 0; i < rgb.size() && grey; i += 3) {
    const std::uint8_t r = rgb[i];
    if (r != rgb[i + 1] || r != rgb[i + 2]) grey = false;
    if (r != 0 && r != 255) two_level = false;
  }
  if (!grey) return Kind::pixmap;
  return two_level ? Kind::bitmap : Kind::greymap;
}

bool write_pnm(BitmapDev *d, const std::vector<std::uint8_t> &rgb) {
  const int w = d->width, h = d->height;
  std::FILE *out = d->out;
  switch (smallest_kind(rgb)) {
    case Kind::pixmap:
      std::fprintf(out, "P6\n%d %d\n255\n", w, h);
      std::fwrite(rgb.data(), 1, rgb.size(), out);
      break;
    case Kind::greymap: {
      std::fprintf(out, "P5\n%d %d\n255\n", w, h);
      std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * h);
      for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = rgb[3 * i];
      std::fwrite(grey.data(), 1, grey.size(), out);
      break;
    }
    case Kind::bitmap: {
      std::fprintf(out, "P4\n%d %d\n", w, h);
      const std::size_t row_bytes = (static_cast<std::size_t>(w) + 7) / 8;
      std::vector<std::uint8_t> row(row_bytes);
      for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < w; ++x)
          if (rgb[3 * (static_cast<std::size_t>(y) * w + x)] == 0)  // 1 is black
            row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        std::fwrite(row.data(), 1, row_bytes, out);
      }
      break;
    }
  }
  return std::fflush(out) == 0 && !std::ferror(out);
}

void *pnm_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params) {
  return bitmap_create(out, err, params, true);
}

int pnm_finish(void *dev) {
  auto *d = static_cast<BitmapDev *>(dev);
  if (d->failed) return -1;
  if (!d->have_page) return 0;
  // The file holds one image: that of the last page.
  if (!write_pnm(d, d->last_page)) d->failed = true;
  return d->failed ? -1 : 0;
}

}  // namespace

extern constexpr DriverOps driver_pnm = bitmap_driver(pnm_create, pnm_finish);
VX_CHECK_DRIVER(driver_pnm);

}  // namespace vx
