// "gif": palette images without antialiasing, so that every pixel has one
// of the colours that were drawn. Pages and erases become the frames of an
// animation when "GIF_ANIMATION" is "yes" (the default); with "no" only the
// last page is written. Keeping frames is this format's own policy: the
// other bitmap formats hold one picture and an erase only clears it.
#include <gif_lib.h>

#include <cstdlib>
#include <unordered_map>

#include "../params.h"
#include "../plotter.h"  // report_name
#include "raster_bitmap.h"

namespace vx {

namespace {

struct GifDev {
  BitmapDev bitmap;  // the canvas, drawn as for the other bitmap formats
  struct Frame {
    std::vector<std::uint8_t> rgb;
  };
  std::vector<Frame> frames;  // the finished pages and erased pictures
  bool animate = true;
  int delay = 0, iterations = 0;
  bool write_failed = false;  // the stream refused bytes (the caller reports it)
};

GifDev &gif(void *dev) { return *static_cast<GifDev *>(dev); }

struct Palette {
  std::vector<GifColorType> colors;
  std::vector<std::uint8_t> indices;  // one per pixel
};

// Exact colours when there are at most 256 of them; otherwise the nearest
// entry of a 6 x 7 x 6 colour cube.
Palette make_palette(const std::vector<std::uint8_t> &rgb) {
  Palette p;
  const std::size_t n = rgb.size() / 3;
  p.indices.resize(n);
  std::unordered_map<std::uint32_t, std::uint8_t> seen;
  bool exact = true;
  for (std::size_t i = 0; i < n && exact; ++i) {
    const std::uint32_t key = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
    auto it = seen.find(key);
    if (it == seen.end()) {
      if (p.colors.size() == 256) {
        exact = false;
        break;
      }
      it = seen.emplace(key, static_cast<std::uint8_t>(p.colors.size())).first;
      p.colors.push_back({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]});
    }
    p.indices[i] = it->second;
  }
  if (exact) return p;
  p.colors.clear();
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 7; ++g)
      for (int b = 0; b < 6; ++b)
        p.colors.push_back({static_cast<GifByteType>(r * 51), static_cast<GifByteType>(g * 255 / 6),
                            static_cast<GifByteType>(b * 51)});
  for (std::size_t i = 0; i < n; ++i) {
    const int r = (rgb[3 * i] + 25) / 51, g = (rgb[3 * i + 1] * 6 + 127) / 255,
              b = (rgb[3 * i + 2] + 25) / 51;
    p.indices[i] = static_cast<std::uint8_t>((r * 7 + g) * 6 + b);
  }
  return p;
}

int write_to_file(GifFileType *file, const GifByteType *data, int length) {
  GifDev &g = *static_cast<GifDev *>(file->UserData);
  const std::size_t n = std::fwrite(data, 1, static_cast<std::size_t>(length), g.bitmap.out);
  if (n != static_cast<std::size_t>(length)) g.write_failed = true;
  return static_cast<int>(n);
}

int palette_bits(std::size_t count) {
  int bits = 1;
  while ((1u << bits) < count) ++bits;
  return bits;
}

// giflib reports by error codes; those that are not the stream's own
// failure are reported on the plotter's error stream, once.
bool write_gif(GifDev &g) {
  const BitmapDev *d = &g.bitmap;
  int error = 0;
  GifFileType *gif = EGifOpen(&g, write_to_file, &error);
  if (gif == nullptr) return false;
  bool ok = EGifPutScreenDesc(gif, d->width, d->height, 8, 0, nullptr) == GIF_OK;
  const bool animation = g.frames.size() > 1;
  if (ok && animation) {
    // Loop count: 0 repeats for ever.
    static const GifByteType netscape[] = "NETSCAPE2.0";
    const GifByteType loops[3] = {1, static_cast<GifByteType>(g.iterations & 0xff),
                                  static_cast<GifByteType>((g.iterations >> 8) & 0xff)};
    ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, netscape) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loops) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  }
  for (const GifDev::Frame &frame : g.frames) {
    if (!ok) break;
    Palette pal = make_palette(frame.rgb);
    int transparent_index = -1;
    if (d->transparent) {
      const GifColorType t{static_cast<GifByteType>(d->transparent->r >> 8),
                           static_cast<GifByteType>(d->transparent->g >> 8),
                           static_cast<GifByteType>(d->transparent->b >> 8)};
      for (std::size_t i = 0; i < pal.colors.size(); ++i)
        if (pal.colors[i].Red == t.Red && pal.colors[i].Green == t.Green &&
            pal.colors[i].Blue == t.Blue)
          transparent_index = static_cast<int>(i);
    }
    if (animation || transparent_index >= 0) {
      GraphicsControlBlock gcb{};
      gcb.DisposalMode = DISPOSE_DO_NOT;
      gcb.DelayTime = g.delay;
      gcb.TransparentColor = transparent_index >= 0 ? transparent_index : NO_TRANSPARENT_COLOR;
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
    }
    const int bits = palette_bits(pal.colors.size());
    pal.colors.resize(std::size_t{1} << bits, GifColorType{0, 0, 0});
    ColorMapObject *map = GifMakeMapObject(1 << bits, pal.colors.data());
    ok = ok && map != nullptr &&
         EGifPutImageDesc(gif, 0, 0, d->width, d->height, false, map) == GIF_OK;
    for (int y = 0; ok && y < d->height; ++y)
      ok = EGifPutLine(gif, pal.indices.data() + static_cast<std::size_t>(y) * d->width,
                       d->width) == GIF_OK;
    GifFreeMapObject(map);
  }
  if (!ok && error == 0) error = gif->Error;
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  ok = ok && std::fflush(d->out) == 0;
  if (!ok && !g.write_failed && error != 0 && error != E_GIF_ERR_WRITE_FAILED &&
      d->err != nullptr) {
    const char *why = GifErrorString(error);
    std::fprintf(d->err, "%s: error: the gif image could not be written: %s\n", report_name(),
                 why != nullptr ? why : "unknown error");
  }
  return ok;
}

void *gif_create(std::FILE *out, std::FILE *err, const vx_plotter_params *params) {
  auto *g = new GifDev;
  bitmap_init(g->bitmap, out, err, params, false);
  g->animate = param_yes(params, "GIF_ANIMATION");
  g->delay = std::atoi(param_get(params, "GIF_DELAY"));
  g->iterations = std::atoi(param_get(params, "GIF_ITERATIONS"));
  return g;
}

// In an animation, what was drawn before an erase is a frame of its own.
void gif_erase(void *dev, Color16 background) {
  GifDev &g = gif(dev);
  if (g.animate && g.bitmap.canvas.cr != nullptr && g.bitmap.canvas.drawn)
    g.frames.push_back({canvas_rgb(g.bitmap.canvas)});
  bitmap_erase(&g.bitmap, background);
}

void gif_end_page(void *dev) {
  GifDev &g = gif(dev);
  BitmapDev &d = g.bitmap;
  if (d.canvas.cr == nullptr) return;
  if (!g.animate) g.frames.clear();
  g.frames.push_back({canvas_rgb(d.canvas)});
  canvas_close(d.canvas);
  ++d.pages_ended;
}

int gif_finish(void *dev) {
  GifDev &g = gif(dev);
  if (g.bitmap.failed) return -1;
  if (g.frames.empty()) return 0;
  if (!write_gif(g)) g.bitmap.failed = true;
  return g.bitmap.failed ? -1 : 0;
}

void gif_destroy(void *dev) {
  GifDev *g = &gif(dev);
  canvas_close(g->bitmap.canvas);
  delete g;
}

}  // namespace

extern constexpr DriverOps driver_gif = {
    .features = raster_features,
    .default_line_width = 1.0,
    .page_size = raster_page_size,
    .create = gif_create,
    .begin_page = [](void *dev, const PageSetup &page) { bitmap_begin_page(&gif(dev).bitmap, page); },
    .end_page = gif_end_page,
    .erase = gif_erase,
    .paint_path = [](void *dev, const Path &path, const PaintStyle &style) {
      bitmap_paint_path(&gif(dev).bitmap, path, style);
    },
    .draw_text = [](void *dev, const TextRun &run) { bitmap_draw_text(&gif(dev).bitmap, run); },
    .finish = gif_finish,
    .destroy = gif_destroy,
    .failed = [](const void *dev) { return static_cast<const GifDev *>(dev)->bitmap.failed; },
    .has_font = bitmap_has_font,
};
VX_CHECK_DRIVER(driver_gif);

}  // namespace vx
