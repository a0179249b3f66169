// The walk of a dash pattern along a path of lines, shared by dash_path and
// by painters that draw the dashes without building them as a path first.
#ifndef VEX_DASH_WALK_H
#define VEX_DASH_WALK_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "path.h"

namespace vx {

// Walks the "on" pieces of the pattern (lengths on, off, on, ...) starting
// `offset` into it, afresh at every subpath, and tells the sink:
//   segment(from, to, length)  before the pieces of each segment;
//   dash(d0, d1)        a whole dash on that segment, from the distance d0
//                       along it to d1 (so at the fractions d0 / length and
//                       d1 / length of the way, or 0 and 1 at length 0);
//   move_to(p, t), line_to(p, t)  the rest as open subpaths: dashes that
//                       run over a vertex, and segments that are drawn solid
//                       because they would hold far more dashes than any
//                       device shows; p lies the fraction t of the way along
//                       the current segment.
// False, telling the sink nothing, when the pattern's total is not positive
// (the path stays solid).
template <class Sink>
bool walk_dashes(const Path &path, const std::vector<double> &pattern, double offset, Sink &sink) {
  double total = 0;
  for (double d : pattern) total += std::max(0.0, d);
  if (pattern.empty() || !(total > 0) || !std::isfinite(total)) return false;
  // A pattern of an odd length repeats twice to pair every on with an off.
  std::vector<double> pat(pattern);
  if (pat.size() % 2) pat.insert(pat.end(), pattern.begin(), pattern.end()), total *= 2;
  for (double &d : pat) d = std::max(0.0, d);

  // At most this many dash pieces per path; beyond it segments stay solid,
  // so that the work stays bounded whatever the coordinates.
  double budget = 1e6;
  std::size_t idx = 0;
  double left = 0;  // length left in the current dash element
  bool on = true;
  auto restart = [&]() {
    double o = std::fmod(offset, total);
    if (o < 0) o += total;
    idx = 0;
    on = true;
    left = pat[0];
    while (o > 0 && o >= left) {
      o -= left;
      if (++idx == pat.size()) idx = 0;
      on = !on;
      left = pat[idx];
    }
    left -= o;
  };
  Point cur{0, 0}, start{0, 0};
  bool pen = false;  // a dash is open in the sink's subpath
  std::size_t k = 0;
  auto segment = [&](Point to) {
    const double len = std::hypot(to.x - cur.x, to.y - cur.y);
    const double pieces = len / total * static_cast<double>(pat.size());
    auto at = [&](double t) {
      return Point{cur.x + t * (to.x - cur.x), cur.y + t * (to.y - cur.y)};
    };
    sink.segment(cur, to, len);
    if (!(pieces < budget)) {
      if (!pen) sink.move_to(cur, 0.0);
      sink.line_to(to, 1.0);
      pen = true;
      cur = to;
      return;
    }
    budget -= pieces;
    // The walk's state in locals, which the sink's calls cannot reach.
    const double *lengths = pat.data();
    const std::size_t count = pat.size();
    double done = 0, rest = left;
    std::size_t i = idx;
    bool is_on = on, open = pen;
    // Each pass consumes one dash element (or what is left of the segment);
    // elements of zero length are dots and still pass.
    for (;;) {
      const double step = std::min(rest, len - done);
      if (is_on) {
        if (!open && rest - step <= 0) {
          sink.dash(done, done + step);
        } else {
          if (!open) {
            const double t = len > 0 ? done / len : 0;
            sink.move_to(at(t), t);
            open = true;
          }
          const double t = len > 0 ? (done + step) / len : 1;
          sink.line_to(at(t), t);
        }
      }
      done += step;
      rest -= step;
      if (rest <= 0) {
        if (++i == count) i = 0;
        is_on = !is_on;
        rest = lengths[i];
        open = false;
      }
      if (done >= len) break;
    }
    left = rest;
    idx = i;
    on = is_on;
    pen = open;
    cur = to;
  };
  for (Seg s : path.ops) {
    switch (s) {
      case Seg::move:
        cur = start = path.pts[k++];
        pen = false;
        restart();
        break;
      case Seg::line: segment(path.pts[k++]); break;
      case Seg::cubic:  // callers flatten first; take the chord otherwise
        segment(path.pts[k + 2]);
        k += 3;
        break;
      case Seg::close: segment(start); break;
    }
  }
  return true;
}

}  // namespace vx

#endif
