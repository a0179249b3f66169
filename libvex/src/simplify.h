// Simplification of long polylines for the vector formats: points that
// cannot be seen are dropped as the line is drawn, in constant memory.
//
// The line is cut into stretches that each fit in a band `tolerance` wide
// about a straight stroke. Of a stretch, what is kept are its points that
// reach farthest along the stroke both ways (spikes, the ends of steps,
// the turning points of a noisy line) and its last point, in their order;
// the rest are dropped. Every original point then lies within `tolerance`
// of the simplified line and every simplified point within `tolerance` of
// the original one, so the drawn line moves by at most that much. The kept
// points are original points, never moved, and the first and last point
// of the line are always kept.
//
// A line drawn with mitred or bevelled joins shows its corners, so there
// a stretch also ends where the line has turned too far to be drawn as one
// corner unseen, and where a corner's own join would be seen: a line that
// turns gently through many points (a tight curve of a wide line) keeps
// enough of them to be drawn as round as before, and a mitre that sticks
// out is kept with its point.
#ifndef VEX_SIMPLIFY_H
#define VEX_SIMPLIFY_H

#include <cmath>
#include <cstdint>
#include <vector>

#include "path.h"

namespace vx {

// Polylines of at most this many points are drawn exactly as given.
constexpr long long simplify_threshold = 1024;

// What a simplifier may drop: the tolerance, in device units, and the
// corners whose joins would show (see simplify_limits).
struct SimplifyLimits {
  double tolerance = 0;
  // The step of the coordinates the format writes (0: exact): points are
  // taken where they will be written, so that the corners seen are the
  // ones drawn.
  double grid = 0;
  bool corners = false;    // the joins are mitred or bevelled
  double max_turn = 0;     // radians a stretch may turn through, unseen
  double corner_span = 0;  // segments shorter than this make no corner
  double mitre_cos = 2;    // a turn that is not gentle, whose half-angle has
                           // at least this cosine, draws a mitre
  // The width of the columns of the device within which a run of points is
  // cut down to its first, lowest, highest and last point (0: none).
  double column = 0;
  double dense = 0;  // the span in a column from which a run is cut down
};

// The limits for a line of `width` with the given join (a Join of
// drivers/driver.h) and mitre limit.
SimplifyLimits simplify_limits(double tolerance, double grid, double width, int join,
                               double miter_limit);

class LineSimplifier {
 public:
  // Starts a line at `anchor`, a point already drawn.
  void start(Point anchor, const SimplifyLimits &limits) {
    lim_ = limits;
    tol_ = limits.tolerance;
    per_step_ = limits.grid > 0 ? 1 / limits.grid : 0;
    anchor_ = snap(anchor);
    have_dir_ = false;
    run_ = 0;
    kept_any_ = false;
    reset_stretch();
  }

  // The next point of the line; `keep(Point)` is told each point that is
  // kept, in order.
  template <class Keep>
  void add(Point q, Keep &&keep) {
    q = snap(q);
    if (!(lim_.column > 0)) return add_point(q, keep);
    // (The column's bounds are compared first: most points fall in the
    // column of the point before, and a division per point would cost
    // more than the rest of the run's work.)
    if (run_ > 0 && q.x >= col_lo_ && q.x < col_hi_) {
      run_++;
      if (q.y < low_.y) low_ = q, low_seq_ = run_;
      if (q.y > high_.y) high_ = q, high_seq_ = run_;
      travel_ += std::fabs(q.y - run_last_.y);
      run_last_ = q;
      if (passing_) return add_point(q, keep);
      if (reducing_) return;
      // Dense: the run spans `dense` and has gone over its span twice at
      // least (a single long stroke, such as a step of the line, is drawn
      // as it was, whose sides show).
      const double span = high_.y - low_.y;
      if (span >= lim_.dense && travel_ >= 2 * span) {
        reducing_ = true;
        pending_.clear();
      } else if (pending_.size() < max_pending) {
        pending_.push_back(q);
      } else {
        // A run this long that stays this flat is a line along the
        // column, which the band below simplifies as it is.
        passing_ = true;
        for (Point p : pending_) add_point(p, keep);
        pending_.clear();
        add_point(q, keep);
      }
      return;
    }
    end_run(keep);
    run_ = 1;
    // Columns are centred on the multiples of their width, so that the
    // points snapped to a grid of that step lie well inside them.
    const double col = std::floor(q.x / lim_.column + 0.5);
    col_lo_ = (col - 0.5) * lim_.column;
    col_hi_ = (col + 0.5) * lim_.column;
    run_first_ = low_ = high_ = run_last_ = q;
    low_seq_ = high_seq_ = 1;
    travel_ = 0;
    reducing_ = passing_ = false;
    pending_.assign(1, q);
  }

  // Keeps what the line still holds back, ending with its last point.
  template <class Keep>
  void finish(Keep &&keep) {
    end_run(keep);
    end_stretch(keep, false);
  }

 private:
  // A dense run of points within one column (see add) goes on as its first
  // point, its lowest and highest in their order, and its last: the line
  // between them stays within the column and passes through every height
  // the run reached, so that it is within a column's width of the run's
  // line, and the run's extremes are kept exactly. (Its strokes cover the
  // inside of the run's span as the run's own did.) Any other run goes on
  // whole.
  static constexpr std::size_t max_pending = 64;

  template <class Keep>
  void end_run(Keep &keep) {
    if (run_ == 0) return;
    const std::int64_t n = run_;
    run_ = 0;
    if (passing_) return;
    if (!reducing_) {
      for (Point p : pending_) add_point(p, keep);
      pending_.clear();
      return;
    }
    add_point(run_first_, keep);
    const bool low_first = low_seq_ < high_seq_;
    const std::int64_t s1 = low_first ? low_seq_ : high_seq_, s2 = low_first ? high_seq_ : low_seq_;
    const Point p1 = low_first ? low_ : high_, p2 = low_first ? high_ : low_;
    if (s1 > 1 && s1 < n) add_point(p1, keep);
    if (s2 > 1 && s2 < n && s2 != s1) add_point(p2, keep);
    if (n > 1) add_point(run_last_, keep);
  }

  template <class Keep>
  void add_point(Point q, Keep &keep) {
    if (lim_.corners) corner(q, keep);
    merge(q, keep);
    if (keep_next_) {
      keep_next_ = false;
      end_stretch(keep, false);
    }
  }

  static bool same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

  // nearbyint(v), which is a call into the maths library, done inline:
  // adding and taking away 1.5 * 2^52 rounds to a whole number in the
  // current rounding mode, as nearbyint does, for |v| below 2^51.
  static double whole(double v) {
    constexpr double shift = 6755399441055744.0;
    if (!(std::fabs(v) < 2251799813685248.0)) return std::nearbyint(v);
    return (v + shift) - shift;  // (not folded away without -ffast-math)
  }

  Point snap(Point q) const {
    if (!(lim_.grid > 0)) return q;
    // (By the step's inverse: a division a coordinate would cost as much
    // as the rest of the point's work.)
    return {whole(q.x * per_step_) * lim_.grid, whole(q.y * per_step_) * lim_.grid};
  }

  template <class Keep>
  void merge(Point q, Keep &keep) {
    for (;;) {
      const double dx = q.x - anchor_.x, dy = q.y - anchor_.y;
      if (!directed_) {
        // Until a point leaves the disc of half the tolerance about the
        // anchor, the stretch has no direction; its points are within
        // reach of the anchor and only their box is kept.
        if (dx * dx + dy * dy <= tol_ * tol_ * 0.25) {
          near_lo_ = {std::fmin(near_lo_.x, dx), std::fmin(near_lo_.y, dy)};
          near_hi_ = {std::fmax(near_hi_.x, dx), std::fmax(near_hi_.y, dy)};
          step_to(q, ++seq_);
          return;
        }
        direct(q, dx, dy);
        return;
      }
      const double along = dx * ux_ + dy * uy_;
      const double across = dy * ux_ - dx * uy_;
      const double lo = std::fmin(lo_, across), hi = std::fmax(hi_, across);
      if (hi - lo <= tol_) {
        lo_ = lo;
        hi_ = hi;
        seq_++;
        if (along > fwd_along_) fwd_along_ = along, fwd_ = q, fwd_seq_ = seq_, fwd_side_ = {};
        if (along < back_along_) back_along_ = along, back_ = q, back_seq_ = seq_, back_side_ = {};
        step_to(q, seq_);
        return;
      }
      // q leaves the band: the stretch ends at its last point, which
      // anchors the next one, and q is tried again from there (and kept
      // with the point before, when the corner there is sharp).
      const bool sharp = last_sharp_;
      end_stretch(keep, sharp);
      if (sharp) keep_next_ = true;
    }
  }

  // q becomes the stretch's last point, its `seq`th.
  void step_to(Point q, std::int64_t seq) {
    if (have_last_) prev_ = last_, prev_seq_ = last_seq_;
    have_prev_ = have_last_;
    last_ = q;
    last_seq_ = seq;
    have_last_ = true;
  }

  void reset_stretch() {
    directed_ = false;
    have_last_ = have_prev_ = false;
    seq_ = 0;
    near_lo_ = near_hi_ = {0, 0};
    turned_ = 0;
    last_sharp_ = false;
  }

  // The corner at the last point, now that the point after it is known:
  // the stretch ends there when its join would show, or when the stretch
  // would turn too far. Near reversals are bevelled whatever the join,
  // and hidden in the stroke that goes back over them.
  template <class Keep>
  void corner(Point q, Keep &keep) {
    const Point from = have_last_ ? last_ : anchor_;
    const double ex = q.x - from.x, ey = q.y - from.y;
    const double len = std::hypot(ex, ey);
    // A segment shorter than the tolerance turns the line by nothing that
    // shows at the tolerance: the corners counted are those between
    // segments that can be seen (the joins of the tiny turns of a dense
    // line, quantised by its data, change with any move of a fraction of
    // a pixel, simplified or not).
    if (!(len >= lim_.corner_span)) return;
    const double cx = ex / len, cy = ey / len;
    if (have_dir_ && !have_last_) {
      // The corner at the anchor, a kept point: when it is sharp, the
      // point after it is kept too, so that it is drawn as it was.
      const double turn = std::atan2(std::fabs(dx_ * cy - dy_ * cx), dx_ * cx + dy_ * cy);
      if (turn > 3 * lim_.max_turn && draws_mitre(turn)) keep_next_ = true;
    }
    if (have_dir_ && have_last_) {
      const double dot = dx_ * cx + dy_ * cy, cross = dx_ * cy - dy_ * cx;
      const double turn = std::atan2(std::fabs(cross), dot);
      const bool gentle = turn <= lim_.max_turn;
      // A corner's own join shows past three times the stretch's share,
      // when it is a mitre: a bevel (past the mitre limit: a near
      // reversal) stays within the disc swept along the line and is
      // hidden in the stroke that goes back over it.
      const bool cornered = turn > 3 * lim_.max_turn;
      const bool sharp = cornered && draws_mitre(turn);
      last_sharp_ = cornered;
      if (cornered && directed_) {
        // A corner that is kept as a farthest point keeps the points on
        // either side of it when it is a mitre, or when the line
        // simplified would draw one there (a reversal stays bevelled),
        // so that it is drawn between the segments it had.
        const Side side{prev_, prev_seq_, have_prev_, q, seq_ + 1, true, sharp};
        if (last_seq_ == fwd_seq_) fwd_side_ = side;
        if (last_seq_ == back_seq_) back_side_ = side;
      }
      if (sharp) {
        // A mitre is drawn as it was only between the segments it had:
        // the points on either side of it are kept too.
        end_stretch(keep, true);
        keep_next_ = true;
      } else if (gentle && turned_ + turn > lim_.max_turn) {
        end_stretch(keep, false);
      } else if (gentle) {
        turned_ += turn;
      }
    }
    dx_ = cx;
    dy_ = cy;
    have_dir_ = true;
  }

  bool draws_mitre(double turn) const { return std::cos(turn / 2) >= lim_.mitre_cos; }

  // Whether the corner at b, between a and c, is a mitre that shows.
  bool mitre_shows(Point a, Point b, Point c) const {
    const double ax = b.x - a.x, ay = b.y - a.y, bx = c.x - b.x, by = c.y - b.y;
    if (!(std::hypot(ax, ay) > 0 && std::hypot(bx, by) > 0)) return false;
    const double turn = std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by);
    return turn > 3 * lim_.max_turn && draws_mitre(turn);
  }

  // The first point beyond the disc gives the stretch its direction; the
  // band starts out holding the anchor and the box of the disc's points.
  void direct(Point q, double dx, double dy) {
    const double len = std::hypot(dx, dy);
    ux_ = dx / len;
    uy_ = dy / len;
    lo_ = hi_ = 0;
    for (double cx : {near_lo_.x, near_hi_.x})
      for (double cy : {near_lo_.y, near_hi_.y}) {
        const double across = cy * ux_ - cx * uy_;
        lo_ = std::fmin(lo_, across);
        hi_ = std::fmax(hi_, across);
      }
    directed_ = true;
    fwd_ = q;
    fwd_along_ = len;
    fwd_seq_ = ++seq_;
    fwd_side_ = back_side_ = {};
    back_along_ = 0;  // the anchor itself, which is drawn
    back_seq_ = -1;
    step_to(q, seq_);
  }

  // Keeps the stretch's farthest points (and, with `with_prev`, the point
  // before its last) in their order, then its last point, which anchors
  // the next stretch.
  template <class Keep>
  void end_stretch(Keep &keep, bool with_prev) {
    if (!have_last_) return;
    struct Kept {
      std::int64_t seq;
      Point at;
    } kept[7] = {};
    int n = 0;
    auto add_kept = [&](std::int64_t seq, Point at) {
      if (seq == last_seq_) return;
      for (int i = 0; i < n; i++)
        if (kept[i].seq == seq) return;
      int i = n++;
      for (; i > 0 && kept[i - 1].seq > seq; i--) kept[i] = kept[i - 1];
      kept[i] = {seq, at};
    };
    auto add_side = [&](const Side &s) {
      if (!s.known) return;
      if (s.have_before) add_kept(s.before_seq, s.before);
      if (s.after_seq <= last_seq_) add_kept(s.after_seq, s.after);
    };
    if (directed_) {
      add_kept(fwd_seq_, fwd_);
      if (back_seq_ >= 0) add_kept(back_seq_, back_);
      // A farthest point's corner as the simplified line draws it: between
      // the kept points on either side.
      auto drawn_mitre = [&](std::int64_t seq) {
        for (int i = 0; i < n; i++)
          if (kept[i].seq == seq)
            return mitre_shows(i > 0 ? kept[i - 1].at : anchor_, kept[i].at,
                               i + 1 < n ? kept[i + 1].at : last_);
        return false;
      };
      const bool fwd_drawn = fwd_side_.known && !fwd_side_.mitred && drawn_mitre(fwd_seq_);
      const bool back_drawn =
          back_seq_ >= 0 && back_side_.known && !back_side_.mitred && drawn_mitre(back_seq_);
      if (fwd_side_.mitred || fwd_drawn) add_side(fwd_side_);
      if (back_seq_ >= 0 && (back_side_.mitred || back_drawn)) add_side(back_side_);
    }
    if (with_prev && have_prev_) add_kept(prev_seq_, prev_);
    // A point kept where the one before it is (as points snapped to the
    // grid of the format may be) would only draw a segment of no length.
    // (The line keeps one segment at least: of no length, it is a dot.)
    Point at = anchor_;
    for (int i = 0; i < n; i++)
      if (!same(kept[i].at, at)) keep(kept[i].at), at = kept[i].at, kept_any_ = true;
    if (!same(last_, at) || !kept_any_) keep(last_), kept_any_ = true;
    anchor_ = last_;
    reset_stretch();
  }

  SimplifyLimits lim_;
  // The run of points in the column [col_lo_, col_hi_) (run_: how many, 0:
  // none).
  std::int64_t run_ = 0, low_seq_ = 0, high_seq_ = 0;
  double col_lo_ = 0, col_hi_ = 0;
  double travel_ = 0;  // how far the run has gone up and down
  Point run_first_{0, 0}, low_{0, 0}, high_{0, 0}, run_last_{0, 0};
  bool reducing_ = false;       // the run spans `dense`: only its extremes go on
  bool passing_ = false;        // the run went on point by point
  std::vector<Point> pending_;  // the run's points, until it is known which
  double per_step_ = 0;         // 1 / lim_.grid
  bool kept_any_ = false;       // a point of the line has been kept
  double tol_ = 0;
  Point anchor_{0, 0};
  bool have_dir_ = false;  // (dx_, dy_): the direction of the last segment
  double dx_ = 1, dy_ = 0;
  double turned_ = 0;  // radians the stretch has turned through gently
  bool directed_ = false, have_last_ = false;
  Point near_lo_{0, 0}, near_hi_{0, 0};  // box of the disc's points, from the anchor
  double ux_ = 1, uy_ = 0;               // the stroke's direction
  double lo_ = 0, hi_ = 0;               // the band's extent across it
  std::int64_t seq_ = 0;
  Point fwd_{0, 0}, back_{0, 0}, last_{0, 0};
  double fwd_along_ = 0, back_along_ = 0;
  std::int64_t fwd_seq_ = 0, back_seq_ = -1, last_seq_ = 0;  // -1: none
  bool have_prev_ = false;  // prev_: the stretch's point before last_
  Point prev_{0, 0};
  std::int64_t prev_seq_ = 0;
  bool keep_next_ = false;   // the next point ends its stretch (after a sharp corner)
  bool last_sharp_ = false;  // the corner at last_ is sharp
  // The points beside a farthest point whose corner is sharp.
  struct Side {
    Point before{0, 0};
    std::int64_t before_seq = 0;
    bool have_before = false;
    Point after{0, 0};
    std::int64_t after_seq = 0;
    bool known = false;
    bool mitred = false;  // the corner is a mitre as given
  };
  Side fwd_side_, back_side_;
};

// The path with every run of line segments of each subpath simplified
// (curves and closes are kept as they are).
Path simplify_path(const Path &path, const SimplifyLimits &limits);

}  // namespace vx

#endif
