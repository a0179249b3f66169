// Pieces of straight lines (the dashes of a dashed line) painted into the
// coverage mask as they are found, each segment set up once for all its
// pieces. Inline, so that a dash walk and the painter run as one loop.
#ifndef VEX_RASTER_PIECES_H
#define VEX_RASTER_PIECES_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "raster_lines.h"

namespace vx {

namespace pieces {

// Raises coverage in the mask for pixels known to lie on the image: no
// test and no branch a pixel. Listing them (`List`), it knows their room
// in the touched list to be there; otherwise they lie in the mask's box.
template <bool List>
struct FastMasker {
  std::uint8_t *coverage;
  std::uint32_t *touched;
  std::size_t count;

  [[gnu::always_inline]] void plot_level(std::uint32_t i, int a) {
    const int old = coverage[i];
    if constexpr (List) {
      // A pixel left at 0 may be listed again: blending it is a no-op.
      touched[count] = i;
      count += static_cast<std::size_t>(old == 0);
    }
    coverage[i] = static_cast<std::uint8_t>(std::max(old, a));
  }
  [[gnu::always_inline]] void plot(std::uint32_t i, double c) {
    plot_level(i, static_cast<int>(c * 255.0 + 0.5));  // c is in [0, 1]
  }
};

// The fractional part of v >= 0.
[[gnu::always_inline]] inline double fpart_pos(double v) { return v - static_cast<int>(v); }

constexpr double fixed_one = 4294967296.0;     // 2^32: minor coordinates in 32.32 fixed point
constexpr double fine_one = 17592186044416.0;  // 2^44: in 20.44, room for 32768-pixel images

// wu() for a piece of a line whose every pixel lies on the image, at least
// a pixel in from its edges, so that coordinates are positive: the same
// pixels with the same coverage, without tests. At its ends the line's
// minor coordinate is y_at_0 + fine_step x in 20.44 fixed point; between
// them it steps by `step` in 32.32, which agrees with the doubles to within
// 2^-32 of a pixel a step. The ends' major coordinates are rounded to
// 1/65536 of a pixel.
template <bool Steep, bool List>
[[gnu::always_inline]] inline void wu_inside(FastMasker<List> &out, std::uint32_t stride, double x0,
                                             double y0, double x1, double y1, std::int64_t y_at_0,
                                             std::int64_t fine_step, std::int64_t step) {
  auto at = [stride](int major, int minor) __attribute__((always_inline)) {
    return Steep ? static_cast<std::uint32_t>(major) * stride + static_cast<std::uint32_t>(minor)
                 : static_cast<std::uint32_t>(minor) * stride + static_cast<std::uint32_t>(major);
  };
  // From a pixel to the next one across the line.
  const std::uint32_t next = Steep ? 1 : stride;
  const double dx = x1 - x0;
  if (!snap_pixel_long(x0, x1)) {
    const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2, w = std::max(dx, 0.25);
    const std::uint32_t i = at(static_cast<int>(snap_floor(xm + 0.5)), static_cast<int>(ym));
    const double f = fpart_pos(ym);
    out.plot(i, (1.0 - f) * w);
    out.plot(i + next, f * w);
    return;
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
  // x + 0.5 in 1/65536: the pixel holding the end, and the part of its
  // step the piece covers.
  const auto fx0 = static_cast<std::int64_t>(x0 * 65536.0 + 32768.5);
  const auto fx1 = static_cast<std::int64_t>(x1 * 65536.0 + 32768.5);
  const auto first = static_cast<int>(fx0 >> 16), last = static_cast<int>(fx1 >> 16);
  std::int64_t y = (y_at_0 + fine_step * first) >> 12;
  std::uint32_t base = at(first, 0);
  pair(base, y, 65536 - static_cast<std::uint64_t>(fx0 & 0xffff));
  for (int x = first + 1; x < last; ++x) {
    y += step;
    base += major_step;
    const std::uint64_t f = static_cast<std::uint32_t>(y);
    const int far = static_cast<int>((f * 255 + 0x80000000u) >> 32);
    const std::uint32_t i = base + static_cast<std::uint32_t>(y >> 32) * minor_step;
    out.plot_level(i, 255 - far);
    out.plot_level(i + next, far);
  }
  pair(at(last, 0), (y_at_0 + fine_step * last) >> 12, static_cast<std::uint64_t>(fx1 & 0xffff));
}

}  // namespace pieces

// Paints pieces of lines that thin_pieces_fit accepts: piece(d0, d1) runs
// from the distance d0 along the current segment to d1 and looks as
// mask_thin_line draws it between those points, to within a level or two
// of coverage (rounding). Pieces shorter than thin_piece_shortest are the
// caller's. Where the segments are dense enough, their pixels go into the
// mask's box instead of the touched list.
class ThinPieces {
 public:
  ThinPieces(const PixelTarget &t, CoverageMask &m) : t_(t), m_(m) { fit_mask(t, m); }
  ThinPieces(const ThinPieces &) = delete;
  ThinPieces &operator=(const ThinPieces &) = delete;
  const PixelTarget &target() const { return t_; }

  // The line from (x0, y0) to (x1, y1) in canvas coordinates, `length` > 0
  // long.
  void segment(double x0, double y0, double x1, double y1, double length) {
    const double dx = x1 - x0, dy = y1 - y0;
    steep_ = std::fabs(dy) > std::fabs(dx);
    major_ = steep_ ? dy : dx;
    minor_ = steep_ ? dx : dy;
    // Pixel centres lie at half-integers in canvas coordinates.
    a_ = (steep_ ? y0 : x0) - 0.5;
    b_ = (steep_ ? x0 : y0) - 0.5;
    gradient_ = minor_ / major_;
    step_ = static_cast<std::int64_t>(gradient_ * pieces::fixed_one);
    fine_step_ = static_cast<std::int64_t>(gradient_ * pieces::fine_one);
    y_at_0_ = static_cast<std::int64_t>((b_ - gradient_ * a_) * pieces::fine_one);
    per_length_ = 1 / length;
    // Pieces from crisp_lo_ to crisp_hi_ long are a pixel or more along the
    // major axis and within the snapping tolerance across it.
    const double tolerance = thin_piece_crisp_minor(t_);
    crisp_lo_ = (1.0 - tolerance) * length / std::fabs(major_);
    crisp_hi_ = tolerance * length / std::fabs(minor_);
    // The pixels the segment may touch, and about how many it does at most.
    const int bx0 = std::max(0, static_cast<int>(std::min(x0, x1)) - 1);
    const int by0 = std::max(0, static_cast<int>(std::min(y0, y1)) - 1);
    const int bx1 = std::min(t_.width - 1, static_cast<int>(std::max(x0, x1)) + 1);
    const int by1 = std::min(t_.height - 1, static_cast<int>(std::max(y0, y1)) + 1);
    const double plots = 2 * std::fabs(major_) + 4;
    plotted_ += plots;
    // Into the box while sweeping it stays within a few times the pixels
    // painted.
    const int ux0 = std::min(box_x0_, bx0), uy0 = std::min(box_y0_, by0);
    const int ux1 = std::max(box_x1_, bx1), uy1 = std::max(box_y1_, by1);
    const double area = static_cast<double>(ux1 - ux0 + 1) * (uy1 - uy0 + 1);
    boxed_ = area <= 4 * plotted_;
    if (boxed_) {
      box_x0_ = ux0;
      box_y0_ = uy0;
      box_x1_ = ux1;
      box_y1_ = uy1;
      const bool empty = m_.box_x0 > m_.box_x1 || m_.box_y0 > m_.box_y1;
      m_.box_x0 = empty ? ux0 : std::min(m_.box_x0, ux0);
      m_.box_y0 = empty ? uy0 : std::min(m_.box_y0, uy0);
      m_.box_x1 = empty ? ux1 : std::max(m_.box_x1, ux1);
      m_.box_y1 = empty ? uy1 : std::max(m_.box_y1, uy1);
    }
  }

  // Whether mask_thin_line may draw a piece `length` long of the current
  // segment as a crisp row or column: such a piece is the caller's.
  [[gnu::always_inline]] bool crisp(double length) const {
    return length >= crisp_lo_ && length <= crisp_hi_;
  }

  // A piece of the current segment, set up to be painted now or later.
  struct Piece {
    double a0, b0, a1, b1;
    std::int64_t y_at_0, fine_step, step;
    bool steep, boxed;
  };
  // The piece from the fraction t0 of the way along the segment to t1.
  [[gnu::always_inline]] Piece prepare(double t0, double t1) const {
    double a0 = a_ + t0 * major_, b0 = b_ + t0 * minor_, a1 = a_ + t1 * major_,
           b1 = b_ + t1 * minor_;
    if (a0 > a1) {
      std::swap(a0, a1);
      std::swap(b0, b1);
    }
    return {a0, b0, a1, b1, y_at_0_, fine_step_, step_, steep_, boxed_};
  }

  [[gnu::always_inline]] void paint(const Piece &p) {
    const auto stride = static_cast<std::uint32_t>(t_.stride);
    if (p.boxed) {
      pieces::FastMasker<false> out{m_.coverage.data(), nullptr, 0};
      if (p.steep)
        pieces::wu_inside<true>(out, stride, p.a0, p.b0, p.a1, p.b1, p.y_at_0, p.fine_step, p.step);
      else
        pieces::wu_inside<false>(out, stride, p.a0, p.b0, p.a1, p.b1, p.y_at_0, p.fine_step,
                                 p.step);
      return;
    }
    // Two pixels at each end and two per pixel step between.
    make_touched_room(m_, 2 * static_cast<std::size_t>(p.a1 - p.a0) + 8);
    pieces::FastMasker<true> out{m_.coverage.data(), m_.touched.data(), m_.count};
    if (p.steep)
      pieces::wu_inside<true>(out, stride, p.a0, p.b0, p.a1, p.b1, p.y_at_0, p.fine_step, p.step);
    else
      pieces::wu_inside<false>(out, stride, p.a0, p.b0, p.a1, p.b1, p.y_at_0, p.fine_step, p.step);
    m_.count = out.count;
  }

  // The piece from the distance d0 along the segment to d1.
  [[gnu::always_inline]] void piece(double d0, double d1) {
    paint(prepare(d0 * per_length_, d1 * per_length_));
  }

 private:
  const PixelTarget &t_;
  CoverageMask &m_;
  bool steep_ = false, boxed_ = false;
  double a_ = 0, b_ = 0, major_ = 0, minor_ = 0, gradient_ = 0, per_length_ = 0;
  double crisp_lo_ = 0, crisp_hi_ = -1;
  // The minor coordinate at major coordinate 0 and its gradient in 20.44
  // fixed point, and the gradient in 32.32.
  std::int64_t y_at_0_ = 0, fine_step_ = 0, step_ = 0;
  double plotted_ = 0;
  int box_x0_ = 1 << 30, box_y0_ = 1 << 30, box_x1_ = -1, box_y1_ = -1;
};

}  // namespace vx

#endif
