// Replays fuzzed metafiles through every output driver. The first byte
// picks the output format, the second the plotter parameters and the
// interpreter settings; the rest is the metafile. Messages are thrown away:
// the target looks for crashes, sanitizer reports and hangs in the drivers
// and the core that feeds them, and for stray bytes in the text formats.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "plot.h"
#include "vex.h"

const char *progname = "plot";

namespace {

// Every format of the library's table that writes bytes; the ones that
// connect to a display are left out.
const std::vector<const char *> &formats() {
  static const std::vector<const char *> names = [] {
    std::vector<const char *> v;
    for (const vx_format_info *f = _vx_get_format_info(); f->name != nullptr; ++f)
      if (!f->connects) v.push_back(f->name);
    return v;
  }();
  return names;
}

// Formats whose output is text: tab, newline and return are the only
// control characters they may write (a number too long for its buffer once
// left stray bytes in them).
bool writes_text(const char *format) {
  for (const char *name : {"svg", "ps", "ai", "fig"})
    if (std::strcmp(format, name) == 0) return true;
  return false;
}

bool has_stray_bytes(const char *text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
  }
  return false;
}

const plot_format encodings[] = {PLOT_OLD_NATIVE, PLOT_OLD_HIGH_FIRST, PLOT_OLD_LOW_FIRST,
                                 PLOT_ASCII};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static std::FILE *nowhere = std::fopen("/dev/null", "wb");
  static std::FILE *quiet = std::fopen("/dev/null", "wb");
  if (size < 3) return 0;
  const char *format = formats()[data[0] % formats().size()];
  const unsigned mode = data[1];
  std::FILE *in = fmemopen(const_cast<std::uint8_t *>(data + 2), size - 2, "rb");
  if (in == nullptr) return 0;
  // The text formats are written to memory to be looked at; each input
  // starts with a clean output stream, as the library takes the stream's
  // error indicator for a failed write.
  char *text = nullptr;
  std::size_t text_size = 0;
  std::FILE *sink = writes_text(format) ? open_memstream(&text, &text_size) : nowhere;
  if (sink == nullptr) {
    std::fclose(in);
    return 0;
  }
  std::clearerr(sink);
  std::FILE *saved_stderr = stderr;
  stderr = quiet;

  plot_opts = plot_settings{};
  plot_opts.user_format = encodings[mode & 3];
  plot_opts.merge_pages = (mode & 4) != 0;
  if (mode & 8) {
    plot_opts.bg_color = "navy";
    plot_opts.pen_color = "yellow";
    plot_opts.font_name = (mode & 0x80) ? "Times-Bold" : "HersheySans";
    plot_opts.font_size = 0.04;
    plot_opts.line_width = 0.005;
  }
  page_number = 1;

  PlotterParams *params = vx_newplparams();
  // Small bitmaps keep the raster formats quick; a rotation and a page size
  // send the page through the other device maps.
  vx_setplparam(params, "BITMAPSIZE", (mode & 0x10) ? "37x23" : "48x48");
  if (mode & 0x20) vx_setplparam(params, "ROTATION", "90");
  if (mode & 0x40) vx_setplparam(params, "PAGESIZE", "a4,xoffset=1cm");
  if (mode & 0x80) vx_setplparam(params, "META_PORTABLE", "yes");
  vx_setplparam(params, "GIF_ANIMATION", (mode & 0x10) ? "no" : "yes");
  Plotter *plotter = vx_newpl_r(format, nullptr, sink, quiet, params);
  if (plotter != nullptr) {
    if (plot_opts.merge_pages) vx_openpl_r(plotter);
    read_plot(plotter, in);
    if (plot_opts.merge_pages) vx_closepl_r(plotter);
    vx_deletepl_r(plotter);
  }
  vx_deleteplparams(params);
  std::fclose(in);
  stderr = saved_stderr;
  if (sink != nowhere) {
    std::fclose(sink);
    const bool stray = has_stray_bytes(text, text_size);
    std::free(text);
    if (stray) __builtin_trap();
  }
  return 0;
}
