// What the bitmap file formats share: a canvas per page, written when the
// plotter is deleted. A png or pnm file holds one image, that of the last
// page, as in the other single-page formats; a gif holds them all.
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
  int pages_ended = 0;
  bool failed = false;
  Color16 background;
  // "TRANSPARENT_COLOR": pixels of this colour are written transparent.
  std::optional<Color16> transparent;
  // The finished pages (gif: and erased frames); png and pnm keep the last.
  struct Frame {
    std::vector<std::uint8_t> rgb;
  };
  std::vector<Frame> frames;
  bool animate = true;
  int delay = 0, iterations = 0;
};

BitmapDev *bitmap_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params,
                         bool antialias);
void bitmap_begin_page(void *dev, const PageSetup &page);
void bitmap_erase(void *dev, Color16 background);
void bitmap_paint_path(void *dev, const Path &path, const PaintStyle &style);
void bitmap_draw_text(void *dev, const TextRun &run);
void bitmap_destroy(void *dev);

// The operations of a bitmap file format: the shared canvas, with the
// format's own device, end of page and file writer.
constexpr DriverOps bitmap_driver(void *(*create)(std::FILE *, std::FILE *,
                                                  const vx_plotter_params *),
                                  void (*end_page)(void *), int (*finish)(void *)) {
  return {.features = raster_features,
          .default_line_width = 1.0,
          .page_size = raster_page_size,
          .create = create,
          .begin_page = bitmap_begin_page,
          .end_page = end_page,
          .erase = bitmap_erase,
          .paint_path = bitmap_paint_path,
          .draw_text = bitmap_draw_text,
          .finish = finish,
          .destroy = bitmap_destroy};
}

// The PNG file of a picture of the device's size, as "png" writes it
// (with an alpha channel for "TRANSPARENT_COLOR"); false on failure.
bool png_encode(const BitmapDev &d, const std::vector<std::uint8_t> &rgb,
                std::vector<std::uint8_t> &bytes);

}  // namespace vx

#endif
