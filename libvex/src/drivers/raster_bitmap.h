// What the bitmap file formats share: a canvas per page, written when the
// plotter is deleted. A png or pnm file holds one image, that of the last
// page, as in the other single-page formats, and an erase only clears the
// canvas; what a format keeps beyond that (gif: its frames) is its own.
#ifndef VEX_RASTER_BITMAP_H
#define VEX_RASTER_BITMAP_H

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "raster_canvas.h"

namespace vx {

struct BitmapDev {
  std::FILE *out = nullptr;
  std::FILE *err = nullptr;
  Canvas canvas;
  int width = 570, height = 570;
  bool antialias = true;
  double resolution = 0;  // "RESOLUTION", dots per inch; 0: none recorded
  int pages_ended = 0;
  bool failed = false;
  Color16 background;
  // "TRANSPARENT_COLOR": pixels of this colour are written transparent.
  std::optional<Color16> transparent;
  // The image of the last page ended (the formats that hold one image).
  std::vector<std::uint8_t> last_page;
  bool have_page = false;
};

// Sets a device up from the parameters (for a format's own device record
// that begins with a BitmapDev).
void bitmap_init(BitmapDev &d, std::FILE *out, std::FILE *err, const vx_plotter_params *params,
                 bool antialias);
BitmapDev *bitmap_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params,
                         bool antialias);
// The end of a page in a format that holds one image: the page's pixels are
// kept (only the last page's) for the file written at the end.
void bitmap_keep_page(void *dev);
bool bitmap_failed(const void *dev);
// Whether the outlines of a PostScript font were found and loaded.
bool bitmap_has_font(void *dev, const char *font);
void bitmap_begin_page(void *dev, const PageSetup &page);
void bitmap_erase(void *dev, Color16 background);
void bitmap_paint_path(void *dev, const Path &path, const PaintStyle &style);
void bitmap_draw_text(void *dev, const TextRun &run);
void bitmap_destroy(void *dev);

// The operations of a bitmap file format that holds one image: the shared
// canvas, with the format's own device and file writer.
constexpr DriverOps bitmap_driver(void *(*create)(std::FILE *, std::FILE *,
                                                  const vx_plotter_params *),
                                  int (*finish)(void *)) {
  return {.features = raster_features,
          .default_line_width = 1.0,
          .page_size = raster_page_size,
          .create = create,
          .begin_page = bitmap_begin_page,
          .end_page = bitmap_keep_page,
          .erase = bitmap_erase,
          .paint_path = bitmap_paint_path,
          .draw_text = bitmap_draw_text,
          .finish = finish,
          .destroy = bitmap_destroy,
          .failed = bitmap_failed,
          .has_font = bitmap_has_font};
}

// The PNG file of a picture of the device's size, as "png" writes it
// (with an alpha channel for "TRANSPARENT_COLOR"); false on failure.
bool png_encode(const BitmapDev &d, const std::vector<std::uint8_t> &rgb,
                std::vector<std::uint8_t> &bytes);

}  // namespace vx

#endif
