// Feeds arbitrary bytes to the Tektronix interpreter, drawing into a
// metafile that is thrown away.
#include <cstdint>
#include <cstdio>

#include "tek.h"
#include "vex.h"

const char *progname = "termtrace";

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static std::FILE *sink = std::fopen("/dev/null", "wb");
  static std::FILE *quiet = std::fopen("/dev/null", "wb");
  std::FILE *in = fmemopen(const_cast<std::uint8_t *>(data), size, "rb");
  if (in == nullptr) return 0;  // fmemopen refuses an empty buffer on some systems
  std::FILE *saved_stderr = stderr;
  stderr = quiet;
  tek_run = TekRun{};
  PlotterParams *params = vx_newplparams();
  Plotter *plotter = vx_newpl_r("meta", nullptr, sink, quiet, params);
  read_plot(plotter, in);
  vx_deletepl_r(plotter);
  vx_deleteplparams(params);
  std::fclose(in);
  stderr = saved_stderr;
  return 0;
}
