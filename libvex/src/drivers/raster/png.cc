// "png": 8-bit RGB, or RGB with an alpha channel when "TRANSPARENT_COLOR"
// names a colour to leave transparent.
#include <cmath>
#include <png.h>

#include <string>

#include "../../messages.h"
#include "bitmap.h"

namespace vx {

namespace {

std::uint8_t byte_of(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }

// libpng reports through these instead of its default handlers, which
// print on the process's standard error: an error is reported on the
// plotter's error stream, once, in the library's words, and a warning is
// dropped (nothing is lost by it). The image is encoded into memory, so a
// failed write is the stream's, seen by the caller of png_encode.
struct PngEncoding {
  std::vector<std::uint8_t> *bytes;
  std::string error;
};

void on_error(png_structp png, png_const_charp message) {
  auto *e = static_cast<PngEncoding *>(png_get_error_ptr(png));
  if (e->error.empty()) e->error = message != nullptr ? message : "";
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto *e = static_cast<PngEncoding *>(png_get_io_ptr(png));
  // No C++ exception may unwind through libpng.
  try {
    e->bytes->insert(e->bytes->end(), data, data + length);
  } catch (...) {
    png_error(png, "out of memory");
  }
}

void no_flush(png_structp) {}

// The encoding proper; libpng jumps back to its start on an error, so what
// outlives an error (the record `e`) belongs to the caller.
bool encode(const BitmapDev &d, const std::vector<std::uint8_t> &rgb, PngEncoding &e) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &e, on_error, on_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  const bool alpha = d.transparent.has_value();
  std::vector<std::uint8_t> row(alpha ? static_cast<std::size_t>(d.width) * 4 : 0);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &e, append_bytes, no_flush);
  png_set_IHDR(png, info, d.width, d.height, 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  // The resolution asked for is recorded (pHYs), in dots per metre.
  if (d.resolution > 0) {
    const auto per_metre = static_cast<png_uint_32>(std::lround(d.resolution / 0.0254));
    png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  std::uint8_t tr = 0, tg = 0, tb = 0;
  if (alpha) {
    tr = byte_of(d.transparent->r);
    tg = byte_of(d.transparent->g);
    tb = byte_of(d.transparent->b);
  }
  for (int y = 0; y < d.height; ++y) {
    const std::uint8_t *src = rgb.data() + static_cast<std::size_t>(y) * d.width * 3;
    if (!alpha) {
      png_write_row(png, src);
      continue;
    }
    for (int x = 0; x < d.width; ++x) {
      const std::uint8_t r = src[3 * x], g = src[3 * x + 1], b = src[3 * x + 2];
      row[4 * x] = r;
      row[4 * x + 1] = g;
      row[4 * x + 2] = b;
      row[4 * x + 3] = (r == tr && g == tg && b == tb) ? 0 : 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool write_png(BitmapDev *d, const std::vector<std::uint8_t> &rgb) {
  std::vector<std::uint8_t> bytes;
  if (!png_encode(*d, rgb, bytes)) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), d->out) == bytes.size() &&
         std::fflush(d->out) == 0;
}

}  // namespace

bool png_encode(const BitmapDev &d, const std::vector<std::uint8_t> &rgb,
                std::vector<std::uint8_t> &bytes) {
  PngEncoding e{&bytes, {}};
  if (encode(d, rgb, e)) return true;
  if (d.err != nullptr)
    std::fprintf(d.err, "%s: error: the png image could not be made: %s\n", report_name(),
                 e.error.empty() ? "libpng failed" : e.error.c_str());
  return false;
}

namespace {

void *png_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params) {
  return bitmap_create(out, err, params, true);
}

int png_finish(void *dev) {
  auto *d = static_cast<BitmapDev *>(dev);
  if (d->failed) return -1;
  if (!d->have_page) return 0;
  // The file holds one image: that of the last page.
  if (!write_png(d, d->last_page)) d->failed = true;
  return d->failed ? -1 : 0;
}

}  // namespace

extern constexpr DriverOps driver_png = bitmap_driver(png_create, png_finish);
VX_CHECK_DRIVER(driver_png);

}  // namespace vx
