// Feeds arbitrary bytes to the metafile interpreter, replaying into a
// metafile that is thrown away. The first byte picks the settings (input
// encoding, merged pages, a requested page, first-page settings), the rest
// is the input.
#include <cstdint>
#include <cstdio>

#include "plot.h"
#include "vex.h"

const char *progname = "plot";

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static std::FILE *sink = std::fopen("/dev/null", "wb");
  static std::FILE *quiet = std::fopen("/dev/null", "wb");
  if (size < 2) return 0;  // fmemopen refuses an empty buffer on some systems
  const unsigned mode = data[0];
  std::FILE *in = fmemopen(const_cast<std::uint8_t *>(data + 1), size - 1, "rb");
  if (in == nullptr) return 0;
  std::FILE *saved_stderr = stderr;
  stderr = quiet;

  static const plot_format formats[] = {PLOT_OLD_NATIVE, PLOT_OLD_HIGH_FIRST, PLOT_OLD_LOW_FIRST,
                                        PLOT_ASCII};
  plot_opts = plot_settings{};
  plot_opts.user_format = formats[mode & 3];
  plot_opts.merge_pages = (mode & 4) != 0;
  plot_opts.single_page = (mode & 8) != 0;
  plot_opts.requested_page = 1 + ((mode >> 4) & 1);
  if (mode & 0x20) {
    plot_opts.bg_color = "red";
    plot_opts.pen_color = "blue";
    plot_opts.font_name = "HersheySerif";
    plot_opts.font_size = 0.05;
    plot_opts.line_width = 0.01;
  }
  page_number = 1;

  PlotterParams *params = vx_newplparams();
  if (mode & 0x40) vx_setplparam(params, "META_PORTABLE", "yes");
  Plotter *plotter = vx_newpl_r("meta", nullptr, sink, quiet, params);
  if (plot_opts.merge_pages) vx_openpl_r(plotter);
  read_plot(plotter, in);
  if (plot_opts.merge_pages) vx_closepl_r(plotter);
  vx_deletepl_r(plotter);
  vx_deleteplparams(params);
  std::fclose(in);
  stderr = saved_stderr;
  return 0;
}
