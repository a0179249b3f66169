// "png": 8-bit RGB, or RGB with an alpha channel when "TRANSPARENT_COLOR"
// names a colour to leave transparent.
#include <png.h>

#include "raster_bitmap.h"

namespace vx {

namespace {

std::uint8_t byte_of(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }

// libpng hands over its output in chunks; the io pointer is the vector given to png_set_write_fn,
// which grows by each chunk.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto *bytes = static_cast<std::vector<std::uint8_t> *>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

void no_flush(png_structp) {}

// The image is encoded in full first, so a failed encoding writes nothing to d->out. The flush
// brings out errors that buffering would hide from fwrite.
bool write_png(BitmapDev *d, const std::vector<std::uint8_t> &rgb) {
  std::vector<std::uint8_t> bytes;
  if (!png_encode(*d, rgb, bytes)) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), d->out) == bytes.size() &&
         std::fflush(d->out) == 0;
}

}  // namespace

bool png_encode(const BitmapDev &d, const std::vector<std::uint8_t> &rgb,
                std::vector<std::uint8_t> &bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero, so a
  // failure in a later png call ends here and gives false.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, append_bytes, no_flush);
  const bool alpha = d.transparent.has_value();
  png_set_IHDR(png, info, d.width, d.height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  const int channels = alpha ? 4 : 3;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(d.width) * channels);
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
      // The colours are compared at 8 bits a channel: a transparent colour whose red is 0x80ff
      // matches a pixel red of 0x80. A pixel one level off in any channel stays opaque.
      row[4 * x + 3] = (r == tr && g == tg && b == tb) ? 0 : 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

namespace {

void *png_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params) {
  return bitmap_create(out, err, params, true);
}

// Each page's image replaces the one kept before, so memory holds one frame however many pages
// there are. The pixels must be read before the canvas is closed; where cr is null, the earlier
// frame stays.
void png_end_page(void *dev) {
  auto *d = static_cast<BitmapDev *>(dev);
  // The file holds one image: that of the last page, written at the end.
  if (d->canvas.cr != nullptr) d->frames.assign(1, {canvas_rgb(d->canvas)});
  canvas_close(d->canvas);
  ++d->pages_ended;
}

int png_finish(void *dev) {
  auto *d = static_cast<BitmapDev *>(dev);
  if (d->failed) return -1;
  // Finishing with no page kept counts as success and writes nothing.
  if (d->frames.empty()) return 0;
  return write_png(d, d->frames.back().rgb) ? 0 : -1;
}

}  // namespace

extern constexpr DriverOps driver_png = bitmap_driver(png_create, png_end_page, png_finish);
VX_CHECK_DRIVER(driver_png);

}  // namespace vx
