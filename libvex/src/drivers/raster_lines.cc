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
    if (cov == 0) {
      make_room(m, 1);
      m.touched[m.count++] = i;
    }
    if (a > cov) cov = static_cast<std::uint8_t>(a);
  }

  // Room in the list of touched pixels for `more` past its count.
  static void make_room(CoverageMask &m, std::size_t more) {
    if (m.touched.size() - m.count < more)
      m.touched.resize(std::max(2 * m.touched.size(), m.count + more));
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
  if (side0 < 0) x0 = ax, y0 = ay;
  else onto(side0, x0, y0);
  if (side1 < 0) x1 = bx, y1 = by;
  else onto(side1, x1, y1);
  return true;
}

double fpart(double v) { return v - std::floor(v); }
double rfpart(double v) { return 1.0 - fpart(v); }

}  // namespace

void blend_mask(const PixelTarget &t, CoverageMask &m, Color16 color) {
  const int r = color.r >> 8, g = color.g >> 8, b = color.b >> 8;
  for (std::size_t k = 0; k < m.count; ++k) {
    const std::uint32_t i = m.touched[k];
    const int a = m.coverage[i] + (m.coverage[i] >> 7);  // 0 to 256
    m.coverage[i] = 0;
    std::uint32_t &px = t.data[i];
    const int pr = (px >> 16) & 0xff, pg = (px >> 8) & 0xff, pb = px & 0xff;
    const int nr = pr + (((r - pr) * a) >> 8), ng = pg + (((g - pg) * a) >> 8),
              nb = pb + (((b - pb) * a) >> 8);
    px = (static_cast<std::uint32_t>(nr) << 16) | (static_cast<std::uint32_t>(ng) << 8) |
         static_cast<std::uint32_t>(nb);
  }
  m.count = 0;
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

namespace {

void fit_mask(const PixelTarget &t, CoverageMask &m) {
  if (m.coverage.size() != static_cast<std::size_t>(t.stride) * t.height)
    m.coverage.assign(static_cast<std::size_t>(t.stride) * t.height, 0);
}

}  // namespace

void mask_thin_line(const PixelTarget &t, CoverageMask &m, double x0, double y0, double x1,
                    double y1) {
  fit_mask(t, m);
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

namespace {

// Raises coverage in the mask like Masker, for pixels known to lie on the
// image and with room for them known to be in the touched list: no test
// and no branch a pixel.
struct FastMasker {
  std::uint8_t *coverage;
  std::uint32_t *touched;
  std::size_t count;

  [[gnu::always_inline]] void plot_level(std::uint32_t i, int a) {
    const int old = coverage[i];
    // A pixel left at 0 may be listed again: blending it is a no-op.
    touched[count] = i;
    count += static_cast<std::size_t>(old == 0);
    coverage[i] = static_cast<std::uint8_t>(std::max(old, a));
  }
  [[gnu::always_inline]] void plot(std::uint32_t i, double c) {
    plot_level(i, static_cast<int>(c * 255.0 + 0.5));  // c is in [0, 1]
  }
};

// The fractional part of v >= 0.
[[gnu::always_inline]] inline double fpart_pos(double v) { return v - static_cast<int>(v); }

constexpr double fixed_one = 4294967296.0;  // 2^32: minor coordinates in 32.32 fixed point

// wu() for a line whose every pixel lies on the image, at least a pixel in
// from its edges, so that coordinates are positive: the same pixels with
// the same coverage (from the segment's `gradient`), without tests. Between
// its ends the line steps in fixed point, which agrees with the doubles to
// within 2^-32 of a pixel a step.
template <bool Steep>
[[nodiscard]] FastMasker wu_inside(FastMasker out, std::uint32_t stride, double x0, double y0,
                                   double x1, double y1, double gradient) {
  auto at = [stride](int major, int minor) __attribute__((always_inline)) {
    return Steep ? static_cast<std::uint32_t>(major) * stride + static_cast<std::uint32_t>(minor)
                 : static_cast<std::uint32_t>(minor) * stride + static_cast<std::uint32_t>(major);
  };
  // From a pixel to the next one across the line.
  const std::uint32_t next = Steep ? 1 : stride;
  const double dx = x1 - x0;
  if (dx < 1.0) {
    const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2, w = std::max(dx, 0.25);
    const std::uint32_t i = at(static_cast<int>(xm + 0.5), static_cast<int>(ym));
    const double f = fpart_pos(ym);
    out.plot(i, (1.0 - f) * w);
    out.plot(i + next, f * w);
    return out;
  }
  // Coverage of the pixel pair at major coordinate x: y in 32.32 fixed
  // point, the weight (the part of the pixel step the line covers) in
  // 1/65536. round(f w 255) goes to the far pixel, round((1 - f) w 255) to
  // the near one.
  const std::uint32_t major_step = Steep ? stride : 1, minor_step = Steep ? 1 : stride;
  constexpr std::uint64_t one = std::uint64_t{1} << 32, half = std::uint64_t{1} << 47;
  auto pair = [&](std::uint32_t base, std::int64_t y, std::uint64_t weight)
      __attribute__((always_inline)) {
    const std::uint64_t f = static_cast<std::uint32_t>(y);
    const std::uint32_t i = base + static_cast<std::uint32_t>(y >> 32) * minor_step;
    out.plot_level(i, static_cast<int>(((one - f) * weight * 255 + half) >> 48));
    out.plot_level(i + next, static_cast<int>((f * weight * 255 + half) >> 48));
  };
  auto fixed_weight = [](double w) { return static_cast<std::uint64_t>(w * 65536.0 + 0.5); };
  const int first = static_cast<int>(x0 + 0.5), last = static_cast<int>(x1 + 0.5);
  auto y = static_cast<std::int64_t>((y0 + gradient * (first - x0)) * fixed_one);
  const auto step = static_cast<std::int64_t>(gradient * fixed_one);
  std::uint32_t base = at(first, 0);
  pair(base, y, fixed_weight(1.0 - fpart_pos(x0 + 0.5)));
  for (int x = first + 1; x < last; ++x) {
    y += step;
    base += major_step;
    const std::uint64_t f = static_cast<std::uint32_t>(y);
    const int far = static_cast<int>((f * 255 + 0x80000000u) >> 32);
    const std::uint32_t i = base + static_cast<std::uint32_t>(y >> 32) * minor_step;
    out.plot_level(i, 255 - far);
    out.plot_level(i + next, far);
  }
  pair(at(last, 0), static_cast<std::int64_t>((y1 + gradient * (last - x1)) * fixed_one),
       fixed_weight(fpart_pos(x1 + 0.5)));
  return out;
}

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

void mask_thin_pieces(const PixelTarget &t, CoverageMask &m, double x0, double y0, double x1,
                      double y1, const double *ts, std::size_t pieces) {
  fit_mask(t, m);
  const double dx = x1 - x0, dy = y1 - y0;
  if (!thin_pieces_fit(t, x0, y0, x1, y1)) {
    for (std::size_t k = 0; k < pieces; ++k) {
      const double t0 = ts[2 * k], t1 = ts[2 * k + 1];
      mask_thin_line(t, m, x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy);
    }
    return;
  }
  const bool steep = std::fabs(dy) > std::fabs(dx);
  const double major = steep ? dy : dx, minor = steep ? dx : dy;
  // Each piece plots two pixels at each end and two per pixel step between.
  double steps = 0;
  for (std::size_t k = 0; k < pieces; ++k) steps += std::fabs(ts[2 * k + 1] - ts[2 * k]);
  Masker::make_room(m, 2 * static_cast<std::size_t>(steps * std::fabs(major)) + 6 * pieces + 8);
  FastMasker out{m.coverage.data(), m.touched.data(), m.count};
  const auto stride = static_cast<std::uint32_t>(t.stride);
  // Pixel centres lie at half-integers in canvas coordinates.
  const double a = (steep ? y0 : x0) - 0.5, b = (steep ? x0 : y0) - 0.5;
  const double gradient = minor / major;
  for (std::size_t k = 0; k < pieces; ++k) {
    const double t0 = ts[2 * k], t1 = ts[2 * k + 1];
    double a0 = a + t0 * major, b0 = b + t0 * minor, a1 = a + t1 * major, b1 = b + t1 * minor;
    if (a0 > a1) {
      std::swap(a0, a1);
      std::swap(b0, b1);
    }
    out = steep ? wu_inside<true>(out, stride, a0, b0, a1, b1, gradient)
                : wu_inside<false>(out, stride, a0, b0, a1, b1, gradient);
  }
  m.count = out.count;
}

}  // namespace vx
