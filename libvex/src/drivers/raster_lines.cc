#include "raster_lines.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    if (cov == 0) m.touched.push_back(i);
    if (a > cov) cov = static_cast<std::uint8_t>(a);
  }
};

// Clips the segment to [lo, hi] in both coordinates (Liang-Barsky); false
// when nothing of it is left.
bool clip(double &x0, double &y0, double &x1, double &y1, double xlo, double ylo, double xhi,
          double yhi) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - xlo, xhi - x0, y0 - ylo, yhi - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  const double ax = x0, ay = y0;
  x0 = ax + t0 * dx;
  y0 = ay + t0 * dy;
  x1 = ax + t1 * dx;
  y1 = ay + t1 * dy;
  return true;
}

double fpart(double v) { return v - std::floor(v); }
double rfpart(double v) { return 1.0 - fpart(v); }

}  // namespace

void blend_mask(const PixelTarget &t, CoverageMask &m, Color16 color) {
  const int r = color.r >> 8, g = color.g >> 8, b = color.b >> 8;
  for (std::uint32_t i : m.touched) {
    const int a = m.coverage[i] + (m.coverage[i] >> 7);  // 0 to 256
    m.coverage[i] = 0;
    std::uint32_t &px = t.data[i];
    const int pr = (px >> 16) & 0xff, pg = (px >> 8) & 0xff, pb = px & 0xff;
    const int nr = pr + (((r - pr) * a) >> 8), ng = pg + (((g - pg) * a) >> 8),
              nb = pb + (((b - pb) * a) >> 8);
    px = (static_cast<std::uint32_t>(nr) << 16) | (static_cast<std::uint32_t>(ng) << 8) |
         static_cast<std::uint32_t>(nb);
  }
  m.touched.clear();
}

namespace {

// Xiaolin Wu's line along its major axis (x here; y when Steep), from
// x0 <= x1, in pixel-centre coordinates.
template <bool Steep>
void wu(const Masker &out, double x0, double y0, double x1, double y1) {
  auto plot = [&out](int major, int minor, double c) __attribute__((always_inline)) {
    if constexpr (Steep) out.plot(minor, major, c);
    else out.plot(major, minor, c);
  };
  const double dx = x1 - x0, dy = y1 - y0;
  const double gradient = dx == 0 ? 1.0 : dy / dx;
  // A segment shorter than a pixel leaves a dot of its length's weight.
  if (dx < 1.0) {
    const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2, w = std::max(dx, 0.25);
    const int xi = static_cast<int>(std::floor(xm + 0.5));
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
// `b`, in the row (or, `vertical`, the column) holding `at`.
void axis_run(const Masker &out, double a, double b, double at, bool vertical) {
  if (a > b) std::swap(a, b);
  const int line = static_cast<int>(std::floor(at));
  const int first = static_cast<int>(std::floor(a)), last = static_cast<int>(std::floor(b));
  for (int i = first; i <= last; ++i) {
    if (vertical) out.plot(line, i, 1.0);
    else out.plot(i, line, 1.0);
  }
}

}  // namespace

void mask_thin_line(const PixelTarget &t, CoverageMask &m, double x0, double y0, double x1,
                    double y1) {
  if (m.coverage.size() != static_cast<std::size_t>(t.stride) * t.height)
    m.coverage.assign(static_cast<std::size_t>(t.stride) * t.height, 0);
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return;
  if (!clip(x0, y0, x1, y1, -2.0, -2.0, t.width + 2.0, t.height + 2.0)) return;
  const Masker out{t, m};
  // A horizontal or vertical line (a frame, a tick, a grid line) is drawn
  // on the pixels it runs through, centred on them, from the pixel of one
  // end to that of the other: one crisp row or column, where a line on a
  // pixel boundary would otherwise be two grey ones, and corners meet.
  if (y0 == y1 && std::fabs(x1 - x0) >= 1.0) {
    axis_run(out, x0, x1, y0, false);
    return;
  }
  if (x0 == x1 && std::fabs(y1 - y0) >= 1.0) {
    axis_run(out, y0, y1, x0, true);
    return;
  }
  // Pixel centres lie at half-integers in canvas coordinates.
  x0 -= 0.5;
  y0 -= 0.5;
  x1 -= 0.5;
  y1 -= 0.5;
  const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
  if (steep) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  if (steep) wu<true>(out, x0, y0, x1, y1);
  else wu<false>(out, x0, y0, x1, y1);
}

}  // namespace vx
