/*
 * Draws each page on an in-memory canvas and keeps the last finished one as RGB bytes.
 * bitmap_begin_page opens the canvas at the size set by bitmap_init, the erase, paint and text
 * calls draw on it, and bitmap_keep_page copies the pixels out and closes it. A failed allocation
 * or a Cairo error sets the device's failed flag, which bitmap_failed returns and nothing here
 * clears.
 */
#include "bitmap.h"

#include <cstdlib>
#include <new>

#include "../../color.h"
#include "../../params.h"
#include "../../messages.h"
#include "fonts.h"

namespace vx {

void bitmap_init(BitmapDev &d, std::FILE *out, std::FILE *err, const vx_plotter_params *params,
                 bool antialias) {
  d.out = out;
  d.err = err;
  d.antialias = antialias;
  bitmap_size(params, &d.width, &d.height);
  d.resolution = resolution_of(params);
  // A colour that does not parse leaves d.transparent as it was, without a message.
  if (const char *t = param_get(params, "TRANSPARENT_COLOR")) {
    Color16 c;
    if (color_parse(t, &c)) d.transparent = c;
  }
}

BitmapDev *bitmap_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params,
                         bool antialias) {
  auto *d = new BitmapDev;
  bitmap_init(*d, out, err, params, antialias);
  return d;
}

// end_page comes first because painting threads may still be writing to the canvas, and rgb must
// read the pixels before close frees them. If the page had no canvas, last_page keeps the earlier
// page, yet pages_ended still counts this one.
void bitmap_keep_page(void *dev) {
  auto *d = static_cast<BitmapDev *>(dev);
  if (d->canvas.is_open()) {
    d->canvas.end_page();
    d->last_page = d->canvas.rgb();
    d->have_page = true;
  }
  d->canvas.close();
  ++d->pages_ended;
}

bool bitmap_failed(const void *dev) { return static_cast<const BitmapDev *>(dev)->failed; }

bool bitmap_has_font(void *, const char *font) { return ps_font_face(font) != nullptr; }

void bitmap_begin_page(void *dev, const PageSetup &page) {
  auto *d = static_cast<BitmapDev *>(dev);
  if (!d->canvas.open(d->width, d->height, d->antialias)) {
    if (d->err)
      std::fprintf(d->err, "%s: error: a %dx%d bitmap could not be allocated\n", report_name(),
                   d->width, d->height);
    d->failed = true;
    // open can also fail once the surface exists, with the Cairo context in error. Closing drops
    // both, so later drawing calls find no open canvas and return.
    d->canvas.close();
    return;
  }
  d->background = page.background;
  d->canvas.clear(page.background);
}

void bitmap_erase(void *dev, Color16 background) {
  auto *d = static_cast<BitmapDev *>(dev);
  if (!d->canvas.is_open()) return;
  d->background = background;
  d->canvas.clear(background);
}

// Cairo keeps an error in the context instead of reporting it: once it has
// one, nothing more is drawn, so the page is lost and that is reported once.
void check_cairo(BitmapDev *d) {
  const cairo_status_t status = d->canvas.status();
  // The flag outlives the page, so a drawing error on a later page adds no second message.
  if (status == CAIRO_STATUS_SUCCESS || d->failed) return;
  d->failed = true;
  if (d->err != nullptr)
    std::fprintf(d->err, "%s: error: the bitmap could not be drawn: %s\n", report_name(),
                 cairo_status_to_string(status));
}

void bitmap_paint_path(void *dev, const Path &path, const PaintStyle &style) {
  auto *d = static_cast<BitmapDev *>(dev);
  if (!d->canvas.is_open()) return;
  d->canvas.paint(path, style);
  check_cairo(d);
}

void bitmap_paint_markers(void *dev, std::span<const Path> shapes, const PaintStyle &style) {
  auto *d = static_cast<BitmapDev *>(dev);
  if (!d->canvas.is_open()) return;
  d->canvas.paint_markers(shapes, style);
  check_cairo(d);
}

void bitmap_draw_text(void *dev, const TextRun &run) {
  auto *d = static_cast<BitmapDev *>(dev);
  if (!d->canvas.is_open()) return;
  d->canvas.text(run);
  check_cairo(d);
}

void bitmap_destroy(void *dev) { delete static_cast<BitmapDev *>(dev); }

}  // namespace vx
