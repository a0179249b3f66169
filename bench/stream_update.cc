// The cost of one update of graph --stream with a rolling window, after a
// short and a long history: the store filled with HISTORY points of one
// dataset through a window of WINDOW, then UPDATES updates timed as graph
// makes them (the window copied into the figure, the page erased and the
// figure drawn for its autoscaled view), to the metafile on /dev/null.
// Prints the median and the quartiles of an update in milliseconds.
//
//   stream_update WINDOW HISTORY UPDATES
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "figure.h"
#include "plotter.h"
#include "settings.h"
#include "stream_store.h"

const char *progname = "stream_update";

namespace {

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: stream_update WINDOW HISTORY UPDATES\n");
    return 2;
  }
  const long long window = std::atoll(argv[1]), history = std::atoll(argv[2]);
  const int updates = std::atoi(argv[3]);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;

  WindowSettings w;
  w.points = window;
  StreamStore store(w, ReaderAxes{});
  const int dataset = store.begin_dataset("-");
  Point p{};
  const DatasetAttributes a;
  p.symbol = a.symbol, p.symbol_size = a.symbol_size, p.symbol_font_name = a.symbol_font_name;
  p.linemode = a.linemode, p.line_width = a.line_width, p.fill_fraction = a.fill_fraction;
  const double t0 = now();
  for (long long i = 0; i < history; i++) {
    p.x = static_cast<double>(i);
    p.y = std::sin(static_cast<double>(i) * 0.001) + 0.1 * std::sin(static_cast<double>(i));
    p.pendown = i > 0;
    store.add(dataset, p);
  }
  const double kept = (now() - t0) / static_cast<double>(history) * 1e9;

  Figure figure{GraphSettings{}};
  Multigrapher *mg = new_multigrapher("meta", PageSettings{});
  if (mg == nullptr) return 1;
  std::vector<double> times;
  for (int u = 0; u < updates; u++) {
    const double start = now();
    store.fill(&figure.points, &figure.datasets);
    vx_erase_r(mg->plotter);
    figure.draw(mg, figure.autoscaled_view());
    vx_flushpl_r(mg->plotter);
    times.push_back((now() - start) * 1e3);
  }
  delete_multigrapher(mg);
  std::sort(times.begin(), times.end());
  const auto at = [&](double q) { return times[static_cast<std::size_t>(q * (times.size() - 1))]; };
  std::fprintf(stderr, "%lld %lld %.3f %.3f %.3f %.1f %zu\n", window, history, at(0.25), at(0.5),
               at(0.75), kept, store.size());
  return 0;
}
