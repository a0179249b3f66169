#include "lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "../../geometry.h"

namespace vx {

namespace {

// Raises a pixel's coverage in the mask to at least `c`.
struct Masker {
  const PixelTarget &t;
  CoverageMask &m;

  [[gnu::always_inline]] void plot(int x, int y, double c) const {
    if (x < 0 || y < 0 || x >= t.width || y >= t.height || c <= 0) return;
    const int a = c >= 1 ? 255 : static_cast<int>(c * 255.0 + 0.5);
    if (a == 0) return;
    const std::uint32_t i = static_cast<std::uint32_t>(y) * t.stride + x;
    std::uint8_t &cov = m.coverage[i];
    if (cov == 0) {
      make_touched_room(m, 1);
      m.touched[m.count++] = i;
    }
    if (a > cov) cov = static_cast<std::uint8_t>(a);
  }
};

// Clips the segment to [lo, hi] in both coordinates (Liang-Barsky); false
// when nothing of it is left.
bool clip(double &x0, double &y0, double &x1, double &y1, double xlo, double ylo, double xhi,
          double yhi) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  if (!std::isfinite(dx) || !std::isfinite(dy)) {
    // Ends farther apart than a double holds: each half is clipped on its
    // own, and what is left of them is one piece of the line.
    const double mx = x0 / 2 + x1 / 2, my = y0 / 2 + y1 / 2;
    double ax0 = x0, ay0 = y0, ax1 = mx, ay1 = my, bx0 = mx, by0 = my, bx1 = x1, by1 = y1;
    const bool first = clip(ax0, ay0, ax1, ay1, xlo, ylo, xhi, yhi);
    const bool second = clip(bx0, by0, bx1, by1, xlo, ylo, xhi, yhi);
    if (!first && !second) return false;
    x0 = first ? ax0 : bx0;
    y0 = first ? ay0 : by0;
    x1 = second ? bx1 : ax1;
    y1 = second ? by1 : ay1;
    return true;
  }
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - xlo, xhi - x0, y0 - ylo, yhi - y0};
  int side0 = -1, side1 = -1;  // the edge that each end is moved onto
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t0) t0 = r, side0 = i;
    } else if (r < t1) {
      t1 = r, side1 = i;
    }
    if (t0 > t1) return false;
  }
  const double ax = x0, ay = y0, bx = x1, by = y1;
  x0 = ax + t0 * dx;
  y0 = ay + t0 * dy;
  x1 = ax + t1 * dx;
  y1 = ay + t1 * dy;
  auto near_box = [&](double x, double y) {
    return x >= xlo - 1 && x <= xhi + 1 && y >= ylo - 1 && y <= yhi + 1;
  };
  if (near_box(x0, y0) && near_box(x1, y1)) return true;
  // Ends far beyond the box leave a + t * d with no precision: an end that
  // is inside stays where it is, one moved onto an edge takes the edge's
  // coordinate and the other from the slope, kept within the box.
  auto onto = [&](int side, double &x, double &y) {
    if (side < 2) {
      x = side == 0 ? xlo : xhi;
      y = ay + (x - ax) * (dy / dx);
    } else {
      y = side == 2 ? ylo : yhi;
      x = ax + (y - ay) * (dx / dy);
    }
    x = std::clamp(x, xlo, xhi);
    y = std::clamp(y, ylo, yhi);
  };
  if (side0 < 0)
    x0 = ax, y0 = ay;
  else
    onto(side0, x0, y0);
  if (side1 < 0)
    x1 = bx, y1 = by;
  else
    onto(side1, x1, y1);
  // An end that no edge moved lies in the box, unless rounding let through
  // a line from very far away: it then goes where the line leaves the box.
  if (!near_box(x1, y1)) {
    const Point e = box_exit({x0, y0}, {x1, y1}, xlo, ylo, xhi, yhi);
    x1 = e.x, y1 = e.y;
  }
  if (!near_box(x0, y0)) {
    const Point e = box_exit({x1, y1}, {x0, y0}, xlo, ylo, xhi, yhi);
    x0 = e.x, y0 = e.y;
  }
  return true;
}

}  // namespace

namespace {

double fpart(double v) { return v - std::floor(v); }
double rfpart(double v) { return 1.0 - fpart(v); }

[[gnu::always_inline]] inline void blend_pixel(std::uint32_t &px, int coverage, int r, int g,
                                               int b) {
  const int a = coverage + (coverage >> 7);  // 0 to 256
  const int pr = (px >> 16) & 0xff, pg = (px >> 8) & 0xff, pb = px & 0xff;
  const int nr = pr + (((r - pr) * a) >> 8), ng = pg + (((g - pg) * a) >> 8),
            nb = pb + (((b - pb) * a) >> 8);
  px = (static_cast<std::uint32_t>(nr) << 16) | (static_cast<std::uint32_t>(ng) << 8) |
       static_cast<std::uint32_t>(nb);
}

}  // namespace

void blend_mask(const PixelTarget &t, CoverageMask &m, Color16 color) {
  const int r = color.r >> 8, g = color.g >> 8, b = color.b >> 8;
  // The box row by row, skipping untouched pixels eight at a time.
  for (int y = m.box_y0; y <= m.box_y1; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * t.stride;
    std::uint8_t *cov = m.coverage.data() + row;
    int x = m.box_x0;
    for (; x <= m.box_x1; ++x) {
      if ((x & 7) == 0 && x + 7 <= m.box_x1) {
        std::uint64_t eight;
        std::memcpy(&eight, cov + x, 8);
        if (eight == 0) {
          x += 7;
          continue;
        }
      }
      if (cov[x] == 0) continue;
      blend_pixel(t.data[row + x], cov[x], r, g, b);
      cov[x] = 0;
    }
  }
  m.box_x0 = m.box_y0 = 0;
  m.box_x1 = m.box_y1 = -1;
  for (std::size_t k = 0; k < m.count; ++k) {
    const std::uint32_t i = m.touched[k];
    blend_pixel(t.data[i], m.coverage[i], r, g, b);
    m.coverage[i] = 0;
  }
  m.count = 0;
}

void take_stamps(CoverageMask &m, const PixelTarget &t, std::vector<Stamp> &out) {
  for (int y = m.box_y0; y <= m.box_y1; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * t.stride;
    for (int x = m.box_x0; x <= m.box_x1; ++x) {
      std::uint8_t &cov = m.coverage[row + x];
      if (cov != 0) out.push_back({static_cast<std::uint32_t>(row + x), cov});
      cov = 0;
    }
  }
  m.box_x0 = m.box_y0 = 0;
  m.box_x1 = m.box_y1 = -1;
  for (std::size_t k = 0; k < m.count; ++k) {
    std::uint8_t &cov = m.coverage[m.touched[k]];
    if (cov != 0) out.push_back({m.touched[k], cov});
    cov = 0;
  }
  m.count = 0;
}

void blend_stamps(const PixelTarget &t, const Stamp *stamps, std::size_t n, Color16 color) {
  const int r = color.r >> 8, g = color.g >> 8, b = color.b >> 8;
  for (std::size_t k = 0; k < n; ++k)
    blend_pixel(t.data[stamps[k].index], stamps[k].coverage, r, g, b);
}

namespace {

// Xiaolin Wu's line along its major axis (x here; y when Steep), from
// x0 <= x1, in pixel-centre coordinates.
template <bool Steep>
void wu(const Masker &out, double x0, double y0, double x1, double y1) {
  auto plot = [&out](int major, int minor, double c) __attribute__((always_inline)) {
    if constexpr (Steep)
      out.plot(minor, major, c);
    else
      out.plot(major, minor, c);
  };
  const double dx = x1 - x0, dy = y1 - y0;
  const double gradient = dx == 0 ? 1.0 : dy / dx;
  // A segment shorter than a pixel leaves a dot of its length's weight, in
  // the pixel holding its middle (the one after, when that is on a
  // boundary within the snapping tolerance).
  if (!snap_pixel_long(x0, x1)) {
    const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2, w = std::max(dx, 0.25);
    const int xi = static_cast<int>(snap_floor(xm + 0.5));
    const int yi = static_cast<int>(std::floor(ym));
    plot(xi, yi, rfpart(ym) * w);
    plot(xi, yi + 1, fpart(ym) * w);
    return;
  }
  // First end.
  double xend = std::floor(x0 + 0.5);
  double yend = y0 + gradient * (xend - x0);
  double xgap = rfpart(x0 + 0.5);
  const int xpxl1 = static_cast<int>(xend);
  const int ypxl1 = static_cast<int>(std::floor(yend));
  plot(xpxl1, ypxl1, rfpart(yend) * xgap);
  plot(xpxl1, ypxl1 + 1, fpart(yend) * xgap);
  double intery = yend + gradient;
  // Second end.
  xend = std::floor(x1 + 0.5);
  yend = y1 + gradient * (xend - x1);
  xgap = fpart(x1 + 0.5);
  const int xpxl2 = static_cast<int>(xend);
  const int ypxl2 = static_cast<int>(std::floor(yend));
  plot(xpxl2, ypxl2, rfpart(yend) * xgap);
  plot(xpxl2, ypxl2 + 1, fpart(yend) * xgap);
  for (int x = xpxl1 + 1; x < xpxl2; ++x) {
    const double f = fpart(intery);
    const int y = static_cast<int>(intery - f);
    plot(x, y, 1.0 - f);
    plot(x, y + 1, f);
    intery += gradient;
  }
}

// Full coverage on the pixels from the one holding `a` to the one holding
// `b`, in the row (or, `vertical`, the column) holding `at` (all within a
// few pixels of the image, clipped). A coordinate on a pixel boundary is
// taken within the snapping tolerance (snap_floor).
void axis_run(const Masker &out, double a, double b, double at, bool vertical) {
  if (a > b) std::swap(a, b);
  const int line = static_cast<int>(snap_line(at, vertical ? out.t.width : out.t.height));
  const int first = static_cast<int>(snap_floor(a)), last = static_cast<int>(snap_floor(b));
  for (int i = first; i <= last; ++i) {
    if (vertical)
      out.plot(line, i, 1.0);
    else
      out.plot(i, line, 1.0);
  }
}

}  // namespace

void fit_mask(const PixelTarget &t, CoverageMask &m) {
  if (m.coverage.size() != static_cast<std::size_t>(t.stride) * t.height)
    m.coverage.assign(static_cast<std::size_t>(t.stride) * t.height, 0);
}

void clear_mask(CoverageMask &m) {
  std::fill(m.coverage.begin(), m.coverage.end(), 0);
  m.count = 0;
  m.box_x0 = m.box_y0 = 0;
  m.box_x1 = m.box_y1 = -1;
}

void mask_thin_line(const PixelTarget &t, CoverageMask &m, double x0, double y0, double x1,
                    double y1) {
  fit_mask(t, m);
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  if (!clip(x0, y0, x1, y1, -2.0, -2.0, t.width + 2.0, t.height + 2.0)) return;
  const Masker out{t, m};
  // A horizontal or vertical line (a frame, a tick, a grid line) is drawn
  // on the pixels it runs through, centred on them, from the pixel of one
  // end to that of the other: one crisp row or column, where a line on a
  // pixel boundary would otherwise be two grey ones, and corners meet.
  // Ends that lie on one row within the snapping tolerance count as level.
  if (snap_equal(y0, y1) && snap_pixel_long(x0, x1)) {
    axis_run(out, x0, x1, 0.5 * y0 + 0.5 * y1, false);
    return;
  }
  if (snap_equal(x0, x1) && snap_pixel_long(y0, y1)) {
    axis_run(out, y0, y1, 0.5 * x0 + 0.5 * x1, true);
    return;
  }
  // Pixel centres lie at half-integers in canvas coordinates.
  x0 -= 0.5;
  y0 -= 0.5;
  x1 -= 0.5;
  y1 -= 0.5;
  // A line at 45 degrees within the snapping tolerance is drawn along x,
  // as one exactly at 45 degrees is.
  const double reach = std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1)});
  const bool steep = std::fabs(y1 - y0) - std::fabs(x1 - x0) > snap_tolerance(reach);
  if (steep) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  if (steep)
    wu<true>(out, x0, y0, x1, y1);
  else
    wu<false>(out, x0, y0, x1, y1);
}

namespace {

bool well_inside(const PixelTarget &t, double x, double y) {
  return x >= 2.0 && y >= 2.0 && x <= t.width - 2.0 && y <= t.height - 2.0;
}

}  // namespace

bool thin_pieces_fit(const PixelTarget &t, double x0, double y0, double x1, double y1) {
  const double big = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
  const double small = std::min(std::fabs(x1 - x0), std::fabs(y1 - y0));
  return small > 1e-6 * big && big - small > 1e-6 * big && well_inside(t, x0, y0) &&
         well_inside(t, x1, y1);
}

}  // namespace vx
