// Feeds arbitrary bytes as label text through the library's public calls,
// so that every step a label takes is covered: decoding (escapes, UTF-8 or
// Latin-1), font choice and fallback, layout, and the driver that draws it.
// The first byte picks the output format and the font, the second the
// justification and the angle; the rest is the text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "vex.h"

namespace {

// A few formats whose text paths differ: the metafile records the label,
// the vector formats draw it natively or in stroke fonts, png rasterises it.
const char *const formats[] = {"meta", "svg", "ps", "fig", "hpgl", "pcl", "cgm", "png"};
const char *const fonts[] = {"HersheySerif", "HersheyEUC", "HersheyCyrillic", "HersheySerifSymbol",
                             "Times-Roman",  "Symbol",     "ZapfDingbats",    "CGTimes",
                             "Stick",        "Courier",    "NoSuchFont",      ""};

template <class T, std::size_t N>
constexpr std::size_t count(const T (&)[N]) {
  return N;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static std::FILE *sink = std::fopen("/dev/null", "wb");
  static std::FILE *quiet = std::fopen("/dev/null", "wb");
  if (size < 2) return 0;
  const unsigned pick = data[0], layout = data[1];
  const std::string text(reinterpret_cast<const char *>(data + 2), size - 2);

  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "BITMAPSIZE", "64x64");
  Plotter *p = vx_newpl_r(formats[pick % count(formats)], nullptr, sink, quiet, params);
  if (p != nullptr && vx_openpl_r(p) == 0) {
    vx_fspace_r(p, 0, 0, 100, 100);
    vx_fontname_r(p, fonts[(pick / count(formats)) % count(fonts)]);
    vx_ffontsize_r(p, 2.0 + (layout & 7));
    vx_ftextangle_r(p, (layout >> 5) * 45.0);
    const double width = vx_flabelwidth_r(p, text.c_str());
    if (std::isnan(width)) __builtin_trap();  // a width is a number, whatever the text
    vx_fmove_r(p, 50, 50);
    vx_alabel_r(p, "lcr"[layout % 3], "bxct"[(layout >> 3) & 3], text.c_str());
    vx_label_r(p, text.c_str());
    vx_closepl_r(p);
  }
  if (p != nullptr) vx_deletepl_r(p);
  vx_deleteplparams(params);
  return 0;
}
