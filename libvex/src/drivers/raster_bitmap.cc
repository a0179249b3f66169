/*
 * Holds a page of drawing in a canvas inside a BitmapDev. The device is set up from the
 * parameters, each new page replaces the canvas, and painting and erasing act on it until the
 * device is destroyed. A null cr marks the lack of a usable canvas, and drawing is then skipped.
 */
#include "raster_bitmap.h"

#include <cstdlib>
#include <new>

#include "../color.h"
#include "../params.h"
#include "../plotter.h"  // report_name

namespace vx {

BitmapDev *bitmap_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params,
                         bool antialias) {
  auto *d = new (std::nothrow) BitmapDev;
  if (d == nullptr) return nullptr;
  d->out = out;
  d->err = err;
  d->antialias = antialias;
  bitmap_size(params, &d->width, &d->height);
  if (const char *t = param_get(params, "TRANSPARENT_COLOR")) {
    Color16 c;
    // A colour that does not parse leaves the transparent colour unset.
    if (color_parse(t, &c)) d->transparent = c;
  }
  d->animate = param_yes(params, "GIF_ANIMATION");
  d->delay = std::atoi(param_get(params, "GIF_DELAY"));
  d->iterations = std::atoi(param_get(params, "GIF_ITERATIONS"));
  return d;
}

void bitmap_begin_page(void *dev, const PageSetup &page) {
  auto *d = static_cast<BitmapDev *>(dev);
  // Opening overwrites the surface and cr pointers, so the previous page's must be released first.
  canvas_close(d->canvas);
  if (!canvas_open(d->canvas, d->width, d->height, d->antialias)) {
    if (d->err)
      std::fprintf(d->err, "%s: error: a %dx%d bitmap could not be allocated\n", report_name(),
                   d->width, d->height);
    d->failed = true;
    // A failed open can leave a cr in an error state; closing nulls it, which later drawing calls
    // test.
    canvas_close(d->canvas);
    return;
  }
  d->background = page.background;
  canvas_clear(d->canvas, page.background);
}

void bitmap_erase(void *dev, Color16 background) {
  auto *d = static_cast<BitmapDev *>(dev);
  if (d->canvas.cr == nullptr) return;
  // In an animation, what was drawn before an erase is a frame of its own.
  if (d->animate && d->canvas.drawn) d->frames.push_back({canvas_rgb(d->canvas)});
  d->background = background;
  // Clearing resets the drawn flag, so two erases in a row add one frame at most.
  canvas_clear(d->canvas, background);
}

void bitmap_paint_path(void *dev, const Path &path, const PaintStyle &style) {
  auto *d = static_cast<BitmapDev *>(dev);
  if (d->canvas.cr != nullptr) canvas_paint(d->canvas, path, style);
}

void bitmap_draw_text(void *dev, const TextRun &run) {
  auto *d = static_cast<BitmapDev *>(dev);
  if (d->canvas.cr != nullptr) canvas_text(d->canvas, run);
}

void bitmap_destroy(void *dev) {
  auto *d = static_cast<BitmapDev *>(dev);
  canvas_close(d->canvas);
  delete d;
}

}  // namespace vx
