// The thin-line painter's path sinks: the mask, and the thinning of dense
// polylines in front of it or of Cairo.
#ifndef VEX_RASTER_THINNER_H
#define VEX_RASTER_THINNER_H

#include <algorithm>
#include <cmath>

#include "lines.h"

namespace vx {

// Lines given to it go into the coverage mask.
struct MaskSink {
  const PixelTarget &t;
  CoverageMask &m;
  double x = 0, y = 0;
  void move_to(double nx, double ny) {
    x = nx;
    y = ny;
  }
  void line_to(double nx, double ny) {
    mask_thin_line(t, m, x, y, nx, ny);
    x = nx;
    y = ny;
  }
};

// A polyline denser than the pixels it covers is thinned before it is
// rasterised: a run of consecutive points that stays within one pixel
// column (or row) inks just the span from its lowest to its highest point
// there, so it is replaced by its first, extreme and last points. A curve of
// a million points then costs what it shows, and looks the same.
template <class Sink>
class Thinner {
 public:
  explicit Thinner(Sink &sink) : sink_(sink) {}

  void move(double x, double y) {
    flush();
    sink_.move_to(x, y);
    last_x_ = x;
    last_y_ = y;
  }

  void line(double x, double y) {
    if (run_ == 0) {
      start(x, y);
      return;
    }
    // A point a pixel away, within the snapping tolerance, is out of the
    // run, so that a replayed metafile thins the same runs.
    const bool in_column = std::fabs(x - x0_) < 1.0 - snap_tolerance(x),
               in_row = std::fabs(y - y0_) < 1.0 - snap_tolerance(y);
    if ((mode_ == column && in_column) || (mode_ == row && in_row) ||
        (mode_ == undecided && (in_column || in_row))) {
      if (mode_ == undecided) {
        mode_ = in_column ? column : row;
        across_lo_ = across_hi_ = across(first_);
      }
      add(x, y);
      return;
    }
    flush();
    start(x, y);
  }

  // Emits what the current run stands for.
  void flush() {
    if (run_ == 0) return;
    if (run_ <= 4) {
      for (int i = 0; i < run_; ++i) emit(kept_[i].x, kept_[i].y);
    } else if (sweeps_span()) {
      // Back and forth across the span many times (noise denser than the
      // pixels): the strokes sweep the whole width of the run, so every
      // pixel column (or row) it touches is inked over the span, by an
      // upright stroke on the column's centre, which the thin-line painter
      // draws solid. The band then comes out solid, as the union of the
      // strokes is.
      emit(first_.x, first_.y);
      const double lo = key(lo_), hi = key(hi_);
      bool rising = true;
      for (double a = snap_floor(across_lo_); a <= across_hi_; a += 1.0) {
        const double centre = a + 0.5, from = rising ? lo : hi, to = rising ? hi : lo;
        emit_new(mode_ == row ? P{from, centre} : P{centre, from});
        emit_new(mode_ == row ? P{to, centre} : P{centre, to});
        rising = !rising;
      }
      emit_new(last_);
    } else {
      // A monotonic run's extremes are its ends: they are not drawn again.
      emit(first_.x, first_.y);
      if (lo_index_ < hi_index_) {
        emit_new(lo_);
        emit_new(hi_);
      } else {
        emit_new(hi_);
        emit_new(lo_);
      }
      emit_new(last_);
    }
    run_ = 0;
  }

 private:
  enum Mode { undecided, column, row };
  struct P {
    double x, y;
  };

  // The run is anchored at the line's start point, so that it also covers
  // the segment that enters it.
  void start(double x, double y) {
    x0_ = last_x_;
    y0_ = last_y_;
    mode_ = undecided;
    run_ = 0;
    add(x, y);
  }

  void add(double x, double y) {
    const P p{x, y};
    if (run_ < 4) kept_[run_] = p;
    if (run_ == 0) {
      first_ = lo_ = hi_ = p;
      lo_index_ = hi_index_ = 0;
      across_lo_ = across_hi_ = across(p);
      travel_ = 0;
    } else {
      if (key(p) < key(lo_)) {
        lo_ = p;
        lo_index_ = run_;
      } else if (key(p) > key(hi_)) {
        hi_ = p;
        hi_index_ = run_;
      }
      across_lo_ = std::min(across_lo_, across(p));
      across_hi_ = std::max(across_hi_, across(p));
      travel_ += std::fabs(key(p) - key(last_));
    }
    last_ = p;
    ++run_;
  }

  double across(const P &p) const { return mode_ == row ? p.y : p.x; }

  // Whether the run goes back and forth across its whole span, many times
  // and in steps that are a good part of it (noise), rather than following
  // a curve with small wiggles about it.
  bool sweeps_span() const {
    // The sweep steps from pixel to pixel across the run, which is a few
    // pixels wide unless its first point came from far away; and far enough
    // off the canvas a step of one no longer changes a double. Such runs are
    // drawn by their extremes instead.
    if (!(std::fabs(across_lo_) < 0x1p52 && std::fabs(across_hi_) < 0x1p52)) return false;
    if (!(across_hi_ - across_lo_ <= 64.0)) return false;
    const double span = key(hi_) - key(lo_);
    return travel_ >= 8.0 * span && travel_ >= 0.25 * span * (run_ - 1);
  }

  double key(const P &p) const { return mode_ == row ? p.x : p.y; }

  void emit(double x, double y) {
    sink_.line_to(x, y);
    last_x_ = x;
    last_y_ = y;
  }

  void emit_new(const P &p) {
    if (p.x != last_x_ || p.y != last_y_) emit(p.x, p.y);
  }

  Sink &sink_;
  Mode mode_ = undecided;
  int run_ = 0;
  double x0_ = 0, y0_ = 0, last_x_ = 0, last_y_ = 0;
  P kept_[4]{}, first_{}, lo_{}, hi_{}, last_{};
  int lo_index_ = 0, hi_index_ = 0;
  double across_lo_ = 0, across_hi_ = 0;  // the run's extent across its span
  double travel_ = 0;                     // the distance its key went, back and forth
};

}  // namespace vx

#endif
