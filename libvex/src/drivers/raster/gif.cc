// "gif": palette images without antialiasing, so that every pixel has one
// of the colours that were drawn. Pages and erases become the frames of an
// animation when "GIF_ANIMATION" is "yes" (the default); with "no" only the
// last page is written. Keeping frames is this format's own policy: the
// other bitmap formats hold one picture and an erase only clears it.
#include <gif_lib.h>

#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "../../params.h"
#include "../../messages.h"
#include "bitmap.h"

namespace vx {

namespace {

struct GifDev {
  BitmapDev bitmap;  // the canvas, drawn as for the other bitmap formats
  struct Frame {
    std::vector<std::uint8_t> rgb;
  };
  // Frames go to the file as soon as it is known to be an animation (a
  // second frame has come), so that memory does not grow with the number
  // of pages and erases: until then the one frame is held here.
  std::optional<Frame> held;
  GifFileType *file = nullptr;  // open once the animation has begun
  bool animate = true;
  int delay = 0, iterations = 0;
  bool write_failed = false;  // the stream refused bytes (the caller reports it)
  int error = 0;              // giflib's first error code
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

bool begin_file(GifDev &g, bool animation) {
  const BitmapDev *d = &g.bitmap;
  g.file = EGifOpen(&g, write_to_file, &g.error);
  if (g.file == nullptr) return false;
  bool ok = EGifPutScreenDesc(g.file, d->width, d->height, 8, 0, nullptr) == GIF_OK;
  if (ok && animation) {
    // Loop count: 0 repeats for ever.
    static const GifByteType netscape[] = "NETSCAPE2.0";
    const GifByteType loops[3] = {1, static_cast<GifByteType>(g.iterations & 0xff),
                                  static_cast<GifByteType>((g.iterations >> 8) & 0xff)};
    ok = EGifPutExtensionLeader(g.file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(g.file, 11, netscape) == GIF_OK &&
         EGifPutExtensionBlock(g.file, 3, loops) == GIF_OK &&
         EGifPutExtensionTrailer(g.file) == GIF_OK;
  }
  return ok;
}

bool put_frame(GifDev &g, const GifDev::Frame &frame, bool animation) {
  const BitmapDev *d = &g.bitmap;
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
  bool ok = true;
  if (animation || transparent_index >= 0) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.DelayTime = g.delay;
    gcb.TransparentColor = transparent_index >= 0 ? transparent_index : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    ok = EGifPutExtension(g.file, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
  }
  const int bits = palette_bits(pal.colors.size());
  pal.colors.resize(std::size_t{1} << bits, GifColorType{0, 0, 0});
  ColorMapObject *map = GifMakeMapObject(1 << bits, pal.colors.data());
  ok = ok && map != nullptr &&
       EGifPutImageDesc(g.file, 0, 0, d->width, d->height, false, map) == GIF_OK;
  for (int y = 0; ok && y < d->height; ++y)
    ok = EGifPutLine(g.file, pal.indices.data() + static_cast<std::size_t>(y) * d->width,
                     d->width) == GIF_OK;
  GifFreeMapObject(map);
  return ok;
}

// giflib reports by error codes; those that are not the stream's own
// failure are reported on the plotter's error stream, once.
void gif_failed(GifDev &g) {
  const BitmapDev *d = &g.bitmap;
  if (g.bitmap.failed) return;
  g.bitmap.failed = true;
  if (g.error == 0 && g.file != nullptr) g.error = g.file->Error;
  if (!g.write_failed && g.error != 0 && g.error != E_GIF_ERR_WRITE_FAILED && d->err != nullptr) {
    const char *why = GifErrorString(g.error);
    std::fprintf(d->err, "%s: error: the gif image could not be written: %s\n", report_name(),
                 why != nullptr ? why : "unknown error");
  }
}

// A finished frame: held while it is the only one; with the second, the
// animation begins in the file and every frame goes there as it comes.
void add_frame(GifDev &g, GifDev::Frame frame) {
  if (g.bitmap.failed) return;
  if (!g.animate || (g.file == nullptr && !g.held)) {
    g.held = std::move(frame);
    return;
  }
  bool ok = true;
  if (g.file == nullptr) {
    ok = begin_file(g, true) && put_frame(g, *g.held, true);
    g.held.reset();
  }
  ok = ok && put_frame(g, frame, true) && std::fflush(g.bitmap.out) == 0;
  if (!ok) gif_failed(g);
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
  if (g.animate && g.bitmap.canvas.is_open() && g.bitmap.canvas.drawn())
    add_frame(g, {g.bitmap.canvas.rgb()});
  bitmap_erase(&g.bitmap, background);
}

void gif_end_page(void *dev) {
  GifDev &g = gif(dev);
  BitmapDev &d = g.bitmap;
  if (!d.canvas.is_open()) return;
  d.canvas.end_page();
  add_frame(g, {d.canvas.rgb()});
  d.canvas.close();
  ++d.pages_ended;
}

int gif_finish(void *dev) {
  GifDev &g = gif(dev);
  if (g.bitmap.failed) return -1;
  if (g.file == nullptr) {
    if (!g.held) return 0;
    // One frame: a still picture.
    if (!begin_file(g, false) || !put_frame(g, *g.held, false)) gif_failed(g);
    g.held.reset();
    if (g.file == nullptr) return -1;
  }
  int error = 0;
  const bool closed = EGifCloseFile(g.file, &error) == GIF_OK;
  g.file = nullptr;
  if (!closed && g.error == 0) g.error = error;
  if ((!closed || std::fflush(g.bitmap.out) != 0) && !g.bitmap.failed) gif_failed(g);
  return g.bitmap.failed ? -1 : 0;
}

void gif_destroy(void *dev) {
  GifDev *g = &gif(dev);
  if (g->file != nullptr) EGifCloseFile(g->file, nullptr);
  delete g;
}

}  // namespace

extern constexpr DriverOps driver_gif = {
    .features = raster_features,
    .default_line_width = 1.0,
    .page_size = raster_page_size,
    .create = gif_create,
    .begin_page = [](void *dev,
                     const PageSetup &page) { bitmap_begin_page(&gif(dev).bitmap, page); },
    .end_page = gif_end_page,
    .erase = gif_erase,
    .paint_path = [](void *dev, const Path &path,
                     const PaintStyle &style) { bitmap_paint_path(&gif(dev).bitmap, path, style); },
    .draw_text = [](void *dev, const TextRun &run) { bitmap_draw_text(&gif(dev).bitmap, run); },
    .finish = gif_finish,
    .destroy = gif_destroy,
    .failed = [](const void *dev) { return static_cast<const GifDev *>(dev)->bitmap.failed; },
    .has_font = bitmap_has_font,
};
VX_CHECK_DRIVER(driver_gif);

}  // namespace vx
