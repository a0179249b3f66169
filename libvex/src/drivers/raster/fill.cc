#include "fill.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// The signed area an edge adds to each cell of a small grid of w x h cells
// (cell (i, j) covering [i, i+1] x [j, j+1]), accumulated along each row so
// that the running sum of a row is the winding coverage of its cells: the
// edge's part of every cell it crosses goes to that cell, and the rest of
// its height to the cell after it.
void add_edge(std::vector<float> &cells, int w, double x0, double y0, double x1, double y1) {
  if (y0 == y1) return;
  const double dir = y0 < y1 ? 1.0 : -1.0;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const double dxdy = (x1 - x0) / (y1 - y0);
  double x = x0;
  const int last_row = static_cast<int>(std::ceil(y1));
  for (int row = static_cast<int>(y0); row < last_row; ++row) {
    float *line = cells.data() + static_cast<std::size_t>(row) * w;
    const double dy = std::min(row + 1.0, y1) - std::max(static_cast<double>(row), y0);
    const double xnext = x + dxdy * dy;
    const double d = dy * dir;
    const double lo = std::min(x, xnext), hi = std::max(x, xnext);
    const double lo_floor = std::floor(lo);
    const int first = static_cast<int>(lo_floor), beyond = static_cast<int>(std::ceil(hi));
    if (beyond <= first + 1) {
      // Within one cell: its part right of the edge's middle.
      const double middle = 0.5 * (x + xnext) - lo_floor;
      line[first] += static_cast<float>(d - d * middle);
      line[first + 1] += static_cast<float>(d * middle);
    } else {
      // Across cells: a triangle in the first, trapezoids between, a
      // triangle's complement in the last.
      const double s = 1.0 / (hi - lo);
      const double lo_f = lo - lo_floor;
      const double a0 = 0.5 * s * (1.0 - lo_f) * (1.0 - lo_f);
      const double hi_f = hi - std::ceil(hi) + 1.0;
      const double am = 0.5 * s * hi_f * hi_f;
      line[first] += static_cast<float>(d * a0);
      if (beyond == first + 2) {
        line[first + 1] += static_cast<float>(d * (1.0 - a0 - am));
      } else {
        const double a1 = s * (1.5 - lo_f);
        line[first + 1] += static_cast<float>(d * (a1 - a0));
        for (int i = first + 2; i < beyond - 1; ++i) line[i] += static_cast<float>(d * s);
        const double a2 = a1 + (beyond - first - 3) * s;
        line[beyond - 1] += static_cast<float>(d * (1.0 - a2 - am));
      }
      line[beyond] += static_cast<float>(d * am);
    }
    x = xnext;
  }
}

}  // namespace

bool mask_small_fill(const PixelTarget &t, CoverageMask &m, const Path &path, double height,
                     bool even_odd) {
  if (path.pts.empty()) return false;
  double xlo = path.pts[0].x, xhi = xlo, ylo = height - path.pts[0].y, yhi = ylo;
  for (const Point &p : path.pts) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    xlo = std::min(xlo, p.x);
    xhi = std::max(xhi, p.x);
    ylo = std::min(ylo, height - p.y);
    yhi = std::max(yhi, height - p.y);
  }
  if (!(xlo >= 1.0 && ylo >= 1.0 && xhi <= t.width - 1.0 && yhi <= t.height - 1.0 &&
        xhi - xlo <= small_fill_side && yhi - ylo <= small_fill_side))
    return false;
  if (m.coverage.size() != static_cast<std::size_t>(t.stride) * t.height)
    m.coverage.assign(static_cast<std::size_t>(t.stride) * t.height, 0);
  // The grid: the pixels under the shape, with a column to the right for
  // what the last edges hand on.
  const int ox = static_cast<int>(xlo), oy = static_cast<int>(ylo);
  const int w = static_cast<int>(xhi) - ox + 3, h = static_cast<int>(std::ceil(yhi)) - oy + 1;
  std::vector<float> &cells = m.cells;
  cells.assign(static_cast<std::size_t>(w) * h, 0.0f);
  std::size_t k = 0;
  Point start{0, 0}, cur{0, 0};
  auto edge = [&](Point to) {
    add_edge(cells, w, cur.x - ox, height - cur.y - oy, to.x - ox, height - to.y - oy);
    cur = to;
  };
  for (Seg s : path.ops) {
    switch (s) {
      case Seg::move:
        if (k > 0) edge(start);
        start = cur = path.pts[k++];
        break;
      case Seg::line: edge(path.pts[k++]); break;
      case Seg::cubic:  // callers flatten first; take the chord otherwise
        edge(path.pts[k + 2]);
        k += 3;
        break;
      case Seg::close: edge(start); break;
    }
  }
  edge(start);
  if (m.touched.size() - m.count < cells.size())
    m.touched.resize(std::max(2 * m.touched.size(), m.count + cells.size()));
  for (int row = 0; row < h; ++row) {
    const float *line = cells.data() + static_cast<std::size_t>(row) * w;
    const std::uint32_t base = static_cast<std::uint32_t>(oy + row) * t.stride + ox;
    // Past the shape the sums come back to 0: no pixel beyond the image
    // is reached.
    const int across = std::min(w, t.width - ox);
    double sum = 0;
    for (int i = 0; i < across; ++i) {
      sum += line[i];
      double c = std::fabs(sum);
      if (c < 0.5 / 255) continue;
      if (c > 1.0) {
        if (even_odd) {
          c = std::fmod(c, 2.0);
          if (c > 1.0) c = 2.0 - c;
        } else {
          c = 1.0;
        }
      }
      const int a = static_cast<int>(c * 255.0 + 0.5);
      std::uint8_t &cov = m.coverage[base + i];
      if (cov == 0) m.touched[m.count++] = base + i;
      if (a > cov) cov = static_cast<std::uint8_t>(a);
    }
  }
  return true;
}

}  // namespace vx
