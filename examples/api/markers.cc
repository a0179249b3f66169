// Markers of every shape in a grid, drawn with libvex from C++.
//
//   c++ -std=c++17 markers.cc $(pkg-config --cflags --libs vex) -o markers
//   ./markers png > markers.png
//
// The first argument is the output format (svg when none is given); the
// picture goes to standard output. The plotter and its parameters are
// owned by unique_ptr, so that they are freed however the program leaves.
#include <cstdio>
#include <memory>
#include <string>

#include <vex.h>

namespace {

struct ParamsDeleter {
  void operator()(PlotterParams *params) const { vx_deleteplparams(params); }
};
struct PlotterDeleter {
  void operator()(Plotter *p) const { vx_deletepl_r(p); }
};
using ParamsPtr = std::unique_ptr<PlotterParams, ParamsDeleter>;
using PlotterPtr = std::unique_ptr<Plotter, PlotterDeleter>;

}  // namespace

int main(int argc, char **argv) {
  const std::string format = argc > 1 ? argv[1] : "svg";
  ParamsPtr params(vx_newplparams());
  vx_setplparam(params.get(), "BITMAPSIZE", "400x400");
  vx_setplparam(params.get(), "BG_COLOR", "ivory");

  PlotterPtr plotter(vx_newpl_r(format.c_str(), nullptr, stdout, stderr, params.get()));
  if (!plotter) {
    std::fprintf(stderr, "markers: libvex %s cannot draw the format \"%s\"\n", VEX_VERSION,
                 format.c_str());
    return 1;
  }
  Plotter *p = plotter.get();
  if (vx_openpl_r(p) < 0) return 1;
  vx_fspace_r(p, 0, 0, 8, 8);
  vx_erase_r(p);

  // Marker types 1 to 31, six to a row, each with its number below it.
  vx_fontname_r(p, "HersheySans");
  vx_ffontsize_r(p, 0.3);
  for (int type = 1; type <= 31; type++) {
    double x = 1 + (type - 1) % 6 * 1.2;
    double y = 7.3 - (type - 1) / 6 * 1.25;
    vx_pencolorname_r(p, type % 2 ? "firebrick" : "navy");
    vx_fmarker_r(p, x, y, type, 0.6);
    vx_pencolorname_r(p, "black");
    vx_fmove_r(p, x, y - 0.5);
    vx_alabel_r(p, 'c', 't', std::to_string(type).c_str());
  }
  if (vx_closepl_r(p) < 0) return 1;
  return 0;
}
