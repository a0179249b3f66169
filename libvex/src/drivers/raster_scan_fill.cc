#include "raster_scan_fill.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "raster_thin_pool.h"  // usable_processors

namespace vx {

namespace {

// The filler takes a path of this many edges or more that crosses the
// sample rows of its height this many times each, on average: below that
// the general filler is quick, and its finer shading of edges shows.
constexpr std::size_t fewest_edges = 4096;
constexpr double densest_general = 64;

struct Edge {
  int first, end;  // the sample rows it crosses: first to end - 1
  int dir;         // +1 going down the rows, -1 going up
  bool within;     // it lies within the image's columns
  double x, step;  // its sample column where it crosses the current row, and the step
};

// Calls f(x0, y0, x1, y1) for every edge of the path in canvas coordinates,
// the closing edge of each subpath included. The path has lines only.
template <class F>
void each_edge(const Path &path, double height, F f) {
  Point start{0, 0}, cur{0, 0};
  bool open = false;
  std::size_t k = 0;
  auto to = [&](Point p) {
    f(cur.x, height - cur.y, p.x, height - p.y);
    cur = p;
  };
  for (Seg s : path.ops) {
    if (s == Seg::move) {
      if (open) to(start);
      start = cur = path.pts[k++];
      open = true;
    } else if (s == Seg::line) {
      to(path.pts[k++]);
    } else {
      to(start);  // close
    }
  }
  if (open) to(start);
}

struct Grid {
  int per_row, per_column;  // sample rows a pixel row, sample columns a pixel column
  int width, height;        // of the image, in pixels
};

// The edge's crossings of the sample rows (those at (j + 0.5) / per_row),
// as a sample column position (sample k lies at (k + 0.5) / per_column).
bool make_edge(const Grid &g, double x0, double y0, double x1, double y1, Edge *e) {
  if (y0 == y1) return false;
  e->dir = y0 < y1 ? 1 : -1;
  e->within = std::min(x0, x1) >= 0 && std::max(x0, x1) < g.width;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const double rows = static_cast<double>(g.height) * g.per_row;
  const double first = std::ceil(std::clamp(y0 * g.per_row - 0.5, -1.0, rows));
  const double end = std::ceil(std::clamp(y1 * g.per_row - 0.5, -1.0, rows));
  e->first = static_cast<int>(std::max(first, 0.0));
  e->end = static_cast<int>(std::max(end, 0.0));
  if (e->first >= e->end) return false;
  // Where it crosses its first and its last row, as shares of the way
  // along it (its ends lie within a pixel of the image's columns).
  auto column_at = [&](int row) {
    const double t = std::clamp(((row + 0.5) / g.per_row - y0) / (y1 - y0), 0.0, 1.0);
    return (x0 * (1 - t) + x1 * t) * g.per_column - 0.5;
  };
  e->x = column_at(e->first);
  const int steps = e->end - 1 - e->first;
  e->step = steps > 0 ? (column_at(e->end - 1) - e->x) / steps : 0.0;
  return true;
}

// Calls f(x0, y0, x1, y1) for the pieces of an edge that matter to the
// winding in the image's columns, each within a pixel of them: the part
// left of them as an upright edge a pixel left of the image, the part
// between as it is; the part right of them crosses no sample. Points where
// the edge is cut are found from the nearer end, so that an end far away
// moves nothing.
template <class F>
void clip_to_columns(double x0, double y0, double x1, double y1, double width, F f) {
  const double lo = -1, hi = width + 1;
  if (std::min(x0, x1) >= lo && std::max(x0, x1) <= hi) {
    f(x0, y0, x1, y1);
    return;
  }
  // x0 != x1 here. Halves keep the differences of far ends finite.
  const double slope = (y1 / 2 - y0 / 2) / (x1 / 2 - x0 / 2);
  auto y_at = [&](double x) {
    const double y =
        std::fabs(x - x0) < std::fabs(x - x1) ? y0 + (x - x0) * slope : y1 + (x - x1) * slope;
    return std::clamp(y, std::min(y0, y1), std::max(y0, y1));
  };
  // The points along it where it crosses the column bounds, in order.
  double xs[4] = {x0, 0, 0, x1}, ys[4] = {y0, 0, 0, y1};
  int n = 1;
  const double first = x0 < x1 ? lo : hi, second = x0 < x1 ? hi : lo;
  for (double cut : {first, second}) {
    if (cut > std::min(x0, x1) && cut < std::max(x0, x1)) {
      xs[n] = cut;
      ys[n] = y_at(cut);
      ++n;
    }
  }
  xs[n] = x1;
  ys[n] = y1;
  for (int i = 0; i < n; ++i) {
    const double mid = xs[i] / 2 + xs[i + 1] / 2;
    if (mid < lo)
      f(lo, ys[i], lo, ys[i + 1]);
    else if (mid <= hi)
      f(xs[i], ys[i], xs[i + 1], ys[i + 1]);
  }
}

// Pixel rows a band has: the bands are swept on their own, on several
// threads. An edge that comes into a band from above starts there where
// the same formula puts it, whichever thread sweeps the band, so the
// picture does not depend on how many there are.
constexpr int band_rows = 32;
constexpr unsigned most_threads = 4;

// The sweep down the pixel rows, band by band, skipping rows that no edge
// crosses. Each edge crossing a pixel row is stepped through its sample
// rows there at once. The bands write their own rows of the mask.
class SweepBase {
 public:
  virtual ~SweepBase() = default;
  virtual void start(unsigned threads) = 0;
  virtual void finish() = 0;
};

template <bool EvenOdd, int Rows, int Columns>
class Sweep final : public SweepBase {
 public:
  // `edges` sorted by their first row.
  Sweep(const std::vector<Edge> &edges, int px0, int px1, const PixelTarget &t, CoverageMask &m)
      : edges_(edges), px0_(px0), pixels_(px1 - px0 + 1), t_(t), m_(m) {
    first_band_ = edges.front().first / Rows / band_rows;
    int last = 0;
    for (const Edge &e : edges) last = std::max(last, e.end - 1);
    bands_ = last / Rows / band_rows + 1 - first_band_;
  }

  Sweep(const Sweep &) = delete;
  Sweep &operator=(const Sweep &) = delete;
  // Its threads are stopped and waited for, if finish() was not reached.
  ~Sweep() override {
    next_ = bands_;
    for (std::thread &h : helpers_) h.join();
  }

  // Starts sweeping the bands on up to `threads` other threads.
  void start(unsigned threads) override {
    done_.assign(static_cast<std::size_t>(bands_), 0);
    threads = std::min(threads, static_cast<unsigned>(bands_));
    for (unsigned i = 0; i < threads; ++i) {
      try {
        helpers_.emplace_back([this] { work(); });
      } catch (const std::system_error &) {
        break;
      }
    }
  }

  // Sweeps the bands left on this thread, waits for the others, and then
  // sweeps whatever they could not (short of memory).
  void finish() override {
    work();
    for (std::thread &h : helpers_) h.join();
    helpers_.clear();
    Scratch scratch;
    for (int b = 0; b < bands_; ++b)
      if (!done_[static_cast<std::size_t>(b)]) band(first_band_ + b, scratch);
  }

 private:
  struct Scratch {
    std::vector<int> change;
    std::vector<Edge> active;
  };

  void work() {
    try {
      Scratch scratch;
      for (int b; (b = next_.fetch_add(1)) < bands_;) {
        band(first_band_ + b, scratch);
        done_[static_cast<std::size_t>(b)] = 1;
      }
    } catch (const std::exception &) {
      // Its band is left to finish().
    }
  }

  void band(int b, Scratch &scratch) const {
    // Winding changes by sample column, from the box's first column, and
    // within it by sample row: an edge's crossings of a pixel row lie close
    // together. The last column takes the crossings right of the box, and
    // is never read.
    constexpr std::size_t rows = Rows;
    constexpr int samples = Rows * Columns;
    const int k0 = px0_ * Columns, columns = pixels_ * Columns;
    const double lowest = k0 - 1.0, highest = k0 + columns + 1.0;
    std::vector<int> &change = scratch.change;
    change.assign((static_cast<std::size_t>(columns) + 1) * rows, 0);
    std::vector<Edge> &active = scratch.active;
    active.clear();
    const int band_first = b * band_rows * Rows, band_end = band_first + band_rows * Rows;
    // The edges that come into the band from above, where they cross its
    // first sample row; then those that begin in it, in order.
    std::size_t next = 0;
    for (; next < edges_.size() && edges_[next].first < band_first; ++next) {
      Edge e = edges_[next];
      if (e.end <= band_first) continue;
      e.x += (band_first - e.first) * e.step;
      e.first = band_first;
      active.push_back(e);
    }
    for (int pixel_row = b * band_rows; pixel_row < (b + 1) * band_rows; ++pixel_row) {
      const int row0 = pixel_row * Rows, row_end = row0 + Rows;
      while (next < edges_.size() && edges_[next].first < row_end) active.push_back(edges_[next++]);
      if (active.empty()) {
        if (next == edges_.size() || edges_[next].first >= band_end) return;
        continue;
      }
      for (std::size_t i = 0; i < active.size();) {
        Edge &e = active[i];
        // Its x is where it crosses its first sample row in this pixel row.
        const int s0 = std::max(e.first - row0, 0), s1 = std::min(e.end - row0, Rows);
        double x = e.x;
        // x > -1 where the edge lies in the box: its sample column, plus
        // one, is the first one right of the crossing or on it, from the
        // box's first to the one after its last.
        auto cross = [&](int s, double at) __attribute__((always_inline)) {
          const int k = static_cast<int>(at + 1.0);
          change[static_cast<std::size_t>(k - k0) * rows + static_cast<std::size_t>(s)] += e.dir;
        };
        if (e.within && s0 == 0 && s1 == Rows) {
          for (int s = 0; s < Rows; ++s) cross(s, x + s * e.step);
          x += Rows * e.step;
        } else if (e.within) {
          for (int s = s0; s < s1; ++s, x += e.step) cross(s, x);
        } else {
          for (int s = s0; s < s1; ++s, x += e.step) {
            const int k = static_cast<int>(std::clamp(x, lowest, highest) + 1.0);
            change[static_cast<std::size_t>(std::clamp(k - k0, 0, columns)) * rows +
                   static_cast<std::size_t>(s)] += e.dir;
          }
        }
        e.x = x;
        if (e.end <= row_end) {
          e = active.back();
          active.pop_back();
        } else {
          ++i;
        }
      }
      // The winding of each sample row, column by column, gives the pixel
      // row's coverage, which goes into the mask.
      int winding[Rows] = {};
      int *in = change.data();
      std::uint8_t *line =
          m_.coverage.data() + static_cast<std::size_t>(pixel_row) * t_.stride + px0_;
      for (int p = 0; p < pixels_; ++p) {
        int n = 0;
        for (int c = 0; c < Columns; ++c) {
          for (std::size_t s = 0; s < rows; ++s) {
            winding[s] += in[s];
            in[s] = 0;
            n += EvenOdd ? (winding[s] & 1) : (winding[s] != 0);
          }
          in += rows;
        }
        const auto level = static_cast<std::uint8_t>((n * 255 + samples / 2) / samples);
        line[p] = std::max(line[p], level);
      }
      std::fill(in, in + rows, 0);
    }
  }

  const std::vector<Edge> &edges_;
  int px0_, pixels_;
  const PixelTarget &t_;
  CoverageMask &m_;
  int first_band_ = 0, bands_ = 0;
  std::atomic<int> next_{0};
  std::vector<char> done_;  // each band's, by whoever swept it
  std::vector<std::thread> helpers_;
};

}  // namespace

struct ScanFill::Work {
  std::vector<Edge> edges;
  int px0 = 0, px1 = -1, py0 = 0, py1 = -1;
  std::unique_ptr<SweepBase> sweep;  // after the edges it reads
  CoverageMask *mask = nullptr;
};

ScanFill::ScanFill(const PixelTarget &t, const Path &path, double height, bool even_odd,
                   bool antialias) {
  for (Seg s : path.ops)
    if (s == Seg::cubic) return;
  if (path.pts.size() < fewest_edges) return;
  for (const Point &p : path.pts)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  // How often the edges cross the pixel rows, against the rows they span.
  std::size_t count = 0;
  double crossings = 0;
  double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo, ylo = xlo, yhi = -xlo;
  const double h = t.height;
  each_edge(path, height, [&](double x0, double y0, double x1, double y1) {
    ++count;
    crossings += std::clamp(std::max(y0, y1), 0.0, h) - std::clamp(std::min(y0, y1), 0.0, h);
    xlo = std::min({xlo, x0, x1});
    xhi = std::max({xhi, x0, x1});
    ylo = std::min({ylo, y0, y1});
    yhi = std::max({yhi, y0, y1});
  });
  const double span = std::clamp(yhi, 0.0, h) - std::clamp(ylo, 0.0, h);
  if (count < fewest_edges || !(crossings >= densest_general * span) || !(span > 0)) return;
  taken_ = true;
  work_ = std::make_unique<Work>();
  if (xhi < 0 || xlo >= t.width) return;  // nothing of it on the image
  const Grid g{antialias ? 4 : 1, antialias ? 16 : 1, t.width, t.height};
  std::vector<Edge> &edges = work_->edges;
  edges.reserve(count);
  each_edge(path, height, [&](double x0, double y0, double x1, double y1) {
    clip_to_columns(x0, y0, x1, y1, t.width, [&](double a, double b, double c, double d) {
      Edge e;
      if (make_edge(g, a, b, c, d, &e)) edges.push_back(e);
    });
  });
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(),
            [](const Edge &a, const Edge &b) { return a.first < b.first; });
  work_->px0 = static_cast<int>(std::max(std::floor(xlo), 0.0));
  work_->px1 = static_cast<int>(std::min(std::floor(xhi), t.width - 1.0));
  work_->py0 = static_cast<int>(std::max(std::floor(ylo), 0.0));
  work_->py1 = static_cast<int>(std::min(std::floor(yhi), h - 1));
  target_ = t;
  rule_ = (antialias ? 2 : 0) + (even_odd ? 1 : 0);
}

// The sweep's threads read the target: they are waited for first.
ScanFill::~ScanFill() { work_.reset(); }

void ScanFill::start(CoverageMask &m) {
  if (!work_ || work_->edges.empty()) return;
  Work &w = *work_;
  w.mask = &m;
  const PixelTarget &t = target_;
  switch (rule_) {
    case 3: w.sweep = std::make_unique<Sweep<true, 4, 16>>(w.edges, w.px0, w.px1, t, m); break;
    case 2: w.sweep = std::make_unique<Sweep<false, 4, 16>>(w.edges, w.px0, w.px1, t, m); break;
    case 1: w.sweep = std::make_unique<Sweep<true, 1, 1>>(w.edges, w.px0, w.px1, t, m); break;
    default: w.sweep = std::make_unique<Sweep<false, 1, 1>>(w.edges, w.px0, w.px1, t, m); break;
  }
  const auto threads =
      static_cast<unsigned>(std::min<std::size_t>(usable_processors(), most_threads));
  w.sweep->start(threads > 1 ? threads : 0);
}

void ScanFill::finish() {
  if (!work_ || !work_->sweep) return;
  Work &w = *work_;
  w.sweep->finish();
  w.sweep.reset();
  // The rows it covered lie in the mask's box.
  CoverageMask &m = *w.mask;
  const bool empty = m.box_x0 > m.box_x1 || m.box_y0 > m.box_y1;
  m.box_x0 = empty ? w.px0 : std::min(m.box_x0, w.px0);
  m.box_y0 = empty ? w.py0 : std::min(m.box_y0, w.py0);
  m.box_x1 = empty ? w.px1 : std::max(m.box_x1, w.px1);
  m.box_y1 = empty ? w.py1 : std::max(m.box_y1, w.py1);
}

}  // namespace vx
