// Simplification of long polylines: the simplifier's bound on how far the
// line moves, and what the core hands a simplifying format (through a
// recording driver).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "geometry.h"
#include "recorder.h"
#include "simplify.h"

namespace {

using vx::Point;
using vx::Seg;

double segment_distance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::fmax(0.0, std::fmin(1.0, t));
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Distance from p to the polyline's segments first..last (indices of points).
double polyline_distance(Point p, const std::vector<Point> &line, std::size_t first,
                         std::size_t last) {
  double d = line.size() == 1 ? std::hypot(p.x - line[0].x, p.y - line[0].y) : 1e300;
  for (std::size_t i = first; i < last && i + 1 < line.size(); i++)
    d = std::fmin(d, segment_distance(p, line[i], line[i + 1]));
  return d;
}

enum Shape { noise, sine, steps, spikes };

std::vector<Point> make_line(Shape shape, int n, std::mt19937 &rng) {
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Point> line;
  double level = 0;
  for (int i = 0; i < n; i++) {
    const double x = 100 + 20.0 * i / n, t = 10.0 * i / n;
    double y = 0;
    switch (shape) {
      case noise: y = 100 + 500 * u(rng); break;
      case sine: y = 350 + 200 * std::sin(3 * t) + 0.3 * std::sin(900 * t); break;
      case steps:
        if (u(rng) < 0.01) level = 400 * u(rng);
        y = 100 + level;
        break;
      case spikes: y = 300 + 0.01 * u(rng) + (u(rng) < 0.002 ? 150 * u(rng) : 0); break;
    }
    line.push_back({x, y});
  }
  return line;
}

struct Simplified {
  std::vector<Point> points;
  std::vector<std::size_t> index;  // of each kept point in the line given
};

Simplified simplify(const std::vector<Point> &line, const vx::SimplifyLimits &limits) {
  Simplified s{{line[0]}, {0}};
  vx::LineSimplifier simplifier;
  simplifier.start(line[0], limits);
  auto keep = [&s](Point q) { s.points.push_back(q); };
  for (std::size_t i = 1; i < line.size(); i++) simplifier.add(line[i], keep);
  simplifier.finish(keep);
  // Kept points are points of the line, in its order.
  std::size_t j = 1;
  for (std::size_t i = 1; i < line.size() && j < s.points.size(); i++)
    if (line[i].x == s.points[j].x && line[i].y == s.points[j].y) s.index.push_back(i), j++;
  return s;
}

// Every point of the line lies within the tolerance of the simplified line
// and every point of the simplified line within it of the line (and within
// a column's width more, where a wide line's dense runs are cut down to
// their extremes); the kept points are points of the line in order, its
// ends among them, and a spike that rises above the tolerance and its
// neighbours keeps its tip.
TEST(Simplifier, MovesTheLineByLessThanTheToleranceAndKeepsItsExtremes) {
  struct Case {
    Shape shape;
    double width;  // 0: joins do not matter
    int join;
    double at_most;  // of the points kept
  } cases[] = {{noise, 0, vx::join_round, 0.5}, {sine, 0, vx::join_round, 0.1},
               {steps, 0, vx::join_round, 0.1}, {spikes, 0, vx::join_round, 0.1},
               {noise, 2, vx::join_miter, 0.6}, {sine, 2, vx::join_miter, 0.5},
               {steps, 2, vx::join_bevel, 0.1}};
  const double tol = 0.05;
  std::mt19937 rng(7);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << " width " << c.width);
    const std::vector<Point> line = make_line(c.shape, 20000, rng);
    const vx::SimplifyLimits limits = vx::simplify_limits(tol, 0, c.width, c.join, 10.4334);
    EXPECT_EQ(limits.column > 0, c.width > 0);
    const double bound = tol + limits.column;
    const Simplified s = simplify(line, limits);
    ASSERT_EQ(s.index.size(), s.points.size()) << "kept points are the line's, in order";
    EXPECT_EQ(s.index.back(), line.size() - 1);
    EXPECT_LE(s.points.size(), c.at_most * line.size());
    // Each point lies between two kept ones; what is within reach of it
    // is a few kept points either side.
    double worst = 0;
    std::size_t k = 0;
    for (std::size_t i = 0; i < line.size(); i++) {
      while (k + 1 < s.index.size() && s.index[k + 1] <= i) k++;
      worst = std::fmax(worst, polyline_distance(line[i], s.points, k > 8 ? k - 8 : 0, k + 9));
    }
    EXPECT_LE(worst, bound * (1 + 1e-9));
    worst = 0;
    for (std::size_t m = 0; m + 1 < s.points.size(); m++)
      for (int step = 0; step <= 8; step++) {
        const double t = step / 8.0;
        const Point q{s.points[m].x + t * (s.points[m + 1].x - s.points[m].x),
                      s.points[m].y + t * (s.points[m + 1].y - s.points[m].y)};
        worst = std::fmax(worst, polyline_distance(q, line, s.index[m] > 0 ? s.index[m] - 1 : 0,
                                                   s.index[m + 1] + 1));
      }
    EXPECT_LE(worst, bound * (1 + 1e-9));
    if (c.shape == spikes) {
      std::size_t j = 0;
      // A spike near a taller one may be drawn within the tolerance by
      // the taller one's stroke; one that stands highest for 200 points
      // around is drawn by itself.
      for (std::size_t i = 200; i + 200 < line.size(); i++) {
        if (line[i].y - std::fmax(line[i - 1].y, line[i + 1].y) <= 2 * tol) continue;
        bool highest = true;
        for (std::size_t k = i - 200; k <= i + 200; k++)
          highest = highest && line[k].y <= line[i].y;
        if (!highest) continue;
        while (j < s.index.size() && s.index[j] < i) j++;
        EXPECT_TRUE(j < s.index.size() && s.index[j] == i) << "spike at " << i;
      }
    }
  }
}

// A wide line that goes up and down many times within a column of the
// device is cut down to few points a column that keep each column's
// highest and lowest point (within the tolerance: where the band drops
// one, it is drawn by its neighbour's stroke), so that the line drawn
// reaches as far as before; a flat run within a column (a jittery step,
// narrower than the line) goes on whole to the band.
TEST(Simplifier, ADenseRunKeepsTheExtremesOfEachColumn) {
  const double tol = 0.05, width = 1;
  const vx::SimplifyLimits limits = vx::simplify_limits(tol, 0, width, vx::join_miter, 10.4334);
  ASSERT_GT(limits.column, 0);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(0, 1);
  for (double span : {50.0, 0.5}) {
    SCOPED_TRACE(testing::Message() << "span " << span);
    std::vector<Point> line;
    for (int i = 0; i < 40000; i++) line.push_back({10 + 20.0 * i / 40000, 100 + span * u(rng)});
    const Simplified s = simplify(line, limits);
    ASSERT_EQ(s.index.size(), s.points.size());
    // Lowest and highest point of each column (centred on the multiples of
    // its width).
    std::map<long long, std::pair<Point, Point>> columns;
    for (Point q : line) {
      auto [at, fresh] =
          columns.try_emplace(static_cast<long long>(std::floor(q.x / limits.column + 0.5)), q, q);
      if (q.y < at->second.first.y) at->second.first = q;
      if (q.y > at->second.second.y) at->second.second = q;
    }
    if (span > limits.dense) {
      EXPECT_LE(s.points.size(), 4 * columns.size() + 2);
      double worst = 0;
      for (const auto &[col, e] : columns)
        for (Point q : {e.first, e.second})
          worst = std::fmax(worst, polyline_distance(q, s.points, 0, s.points.size()));
      EXPECT_LE(worst, tol * (1 + 1e-9));
    } else {
      EXPECT_GT(s.points.size(), 4 * columns.size());
    }
  }
}

// On a grid coarser than the tolerance, the columns are the grid's: a run
// in one lies on one vertical and is cut down without moving the line
// sideways, so every point, snapped, stays within the tolerance of the
// line drawn; dense noise keeps a few points a column.
TEST(Simplifier, ARunOnTheGridOfTheFormatMovesNothingSideways) {
  const double tol = 0.015, grid = 0.05;
  const vx::SimplifyLimits limits = vx::simplify_limits(tol, grid, 0.6, vx::join_miter, 10.4334);
  ASSERT_EQ(limits.column, grid);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Point> line, snapped;
  for (int i = 0; i < 40000; i++) {
    const Point q{10 + 20.0 * i / 40000, 100 + 50 * u(rng)};
    line.push_back(q);
    snapped.push_back({std::nearbyint(q.x / grid) * grid, std::nearbyint(q.y / grid) * grid});
  }
  const Simplified s = simplify(snapped, limits);
  ASSERT_EQ(s.index.size(), s.points.size());
  EXPECT_LE(s.points.size(), 4 * 20 / grid + 2);
  double worst = 0;
  std::size_t k = 0;
  for (std::size_t i = 0; i < snapped.size(); i++) {
    while (k + 1 < s.index.size() && s.index[k + 1] <= i) k++;
    worst = std::fmax(worst, polyline_distance(snapped[i], s.points, k > 8 ? k - 8 : 0, k + 9));
  }
  EXPECT_LE(worst, tol);
}

constexpr unsigned features =
    vx::feature_curves | vx::feature_dashes | vx::feature_fill_rules | vx::feature_wide_lines;

// What the core paints for a drawing, on a format that simplifies with the
// tolerance (0: one that does not) and MAX_LINE_LENGTH 300.
template <class Draw>
Recorded paint(double tolerance, Draw draw, const char *simplify = nullptr,
               const char *max_line_length = "300") {
  PlotterParams *params = vx_newplparams();
  if (max_line_length != nullptr) vx_setplparam(params, "MAX_LINE_LENGTH", max_line_length);
  if (simplify != nullptr) vx_setplparam(params, "SIMPLIFY", simplify);
  Plotter *p = new_simplifying_recorder(features, tolerance, 0, params);
  vx_openpl_r(p);
  vx_fspace_r(p, 0, 0, 100, 100);
  draw(p);
  vx_closepl_r(p);
  vx_deletepl_r(p);
  vx_deleteplparams(params);
  return recorded;
}

// A noisy line of n points from x = 0 to 10 (pen up halfway when `gap`).
void noisy_line(Plotter *p, int n, bool gap = false) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(0, 1);
  vx_fmove_r(p, 0, 50);
  for (int i = 1; i < n; i++) {
    const double x = 10.0 * i / n, y = 20 + 60 * u(rng);
    if (gap && i == n / 2)
      vx_fmove_r(p, x, y);
    else
      vx_fcont_r(p, x, y);
  }
  vx_endpath_r(p);
}

std::size_t points_of(const Recorded &r) {
  std::size_t n = 0;
  for (const vx::Path &path : r.paths) n += path.pts.size();
  return n;
}

bool same_paths(const Recorded &a, const Recorded &b) {
  if (a.paths.size() != b.paths.size()) return false;
  for (std::size_t i = 0; i < a.paths.size(); i++) {
    if (a.paths[i].ops != b.paths[i].ops || a.paths[i].pts.size() != b.paths[i].pts.size())
      return false;
    for (std::size_t k = 0; k < a.paths[i].pts.size(); k++)
      if (a.paths[i].pts[k].x != b.paths[i].pts[k].x || a.paths[i].pts[k].y != b.paths[i].pts[k].y)
        return false;
  }
  return true;
}

// Polylines up to the threshold, SIMPLIFY "no", the dots of the
// disconnected mode and filled paths: painted exactly as by a format that
// keeps every point.
TEST(Simplify, WhatIsDrawnAsGiven) {
  struct Case {
    const char *name;
    void (*draw)(Plotter *);
    const char *simplify;
  } cases[] = {
      {"1024 points", [](Plotter *p) { noisy_line(p, 1024); }, nullptr},
      {"SIMPLIFY no", [](Plotter *p) { noisy_line(p, 5000); }, "no"},
      {"disconnected",
       [](Plotter *p) {
         vx_linemod_r(p, "disconnected");
         noisy_line(p, 3000);
       },
       nullptr},
      {"filled",
       [](Plotter *p) {
         vx_filltype_r(p, 1);
         noisy_line(p, 3000);
       },
       nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Recorded given = paint(0, c.draw);
    Recorded simplified = paint(0.05, c.draw, c.simplify);
    EXPECT_GT(given.paths.size(), 0u);
    EXPECT_TRUE(same_paths(given, simplified));
  }
}

// A long line keeps its first and last points, its pen-ups and the points
// where its pieces of MAX_LINE_LENGTH meet, with fewer points in between.
TEST(Simplify, ALongLineKeepsItsEndsPenUpsAndPieces) {
  auto draw = [](Plotter *p) { noisy_line(p, 20000, true); };
  Recorded given = paint(0, draw), simplified = paint(0.5, draw);
  ASSERT_EQ(simplified.paths.size(), given.paths.size());
  for (std::size_t i = 0; i < given.paths.size(); i++) {
    const vx::Path &a = given.paths[i], &b = simplified.paths[i];
    ASSERT_GE(b.pts.size(), 2u);
    EXPECT_LE(b.pts.size(), a.pts.size());
    EXPECT_EQ(count_ops(b, Seg::move), count_ops(a, Seg::move));
    EXPECT_EQ(b.pts.front().x, a.pts.front().x);
    EXPECT_EQ(b.pts.front().y, a.pts.front().y);
    EXPECT_EQ(b.pts.back().x, a.pts.back().x);
    EXPECT_EQ(b.pts.back().y, a.pts.back().y);
  }
  EXPECT_LT(points_of(simplified), points_of(given) / 2);
}

// Unless MAX_LINE_LENGTH is given, a simplified line is painted whole,
// each of its subpaths one run of joined segments, where the line given is
// painted in pieces of the default length.
TEST(Simplify, ALongLineIsPaintedWholeUnlessMaxLineLengthIsGiven) {
  auto draw = [](Plotter *p) { noisy_line(p, 20000, true); };
  Recorded given = paint(0, draw, nullptr, nullptr);
  Recorded simplified = paint(0.5, draw, nullptr, nullptr);
  EXPECT_GT(given.paths.size(), 20000u / 500);
  ASSERT_EQ(simplified.paths.size(), 2u);  // the pen-up ends the first path
  for (const vx::Path &b : simplified.paths) EXPECT_EQ(count_ops(b, Seg::move), 1u);
  EXPECT_EQ(simplified.paths[0].pts.front().x, given.paths[0].pts.front().x);
  EXPECT_EQ(simplified.paths[1].pts.back().y, given.paths.back().pts.back().y);
  EXPECT_LT(points_of(simplified), points_of(given) / 2);
}

// A long dashed line is dashed first, where the pattern falls on each
// piece as given, and then each dash is simplified: the dashes begin and
// end where they did.
TEST(Simplify, ALongDashedLineKeepsItsDashes) {
  auto draw = [](Plotter *p) {
    vx_flinedash_r(p, 2, std::vector<double>{3, 2}.data(), 1);
    vx_fmove_r(p, 0, 50);
    for (int i = 1; i < 4000; i++) vx_fcont_r(p, 100.0 * i / 4000, 50 + 30 * std::sin(i / 300.0));
    vx_endpath_r(p);
  };
  Recorded given = paint(0, draw), simplified = paint(0.05, draw);
  ASSERT_EQ(simplified.paths.size(), given.paths.size());
  for (std::size_t i = 0; i < given.paths.size(); i++) {
    EXPECT_TRUE(simplified.styles[i].dashes.empty());
    const vx::PaintStyle &s = given.styles[i];
    ASSERT_FALSE(s.dashes.empty());
    vx::Path dashes = vx::dash_path(given.paths[i], s.dashes, s.dash_offset);
    const vx::Path &b = simplified.paths[i];
    ASSERT_EQ(count_ops(b, Seg::move), count_ops(dashes, Seg::move));
    EXPECT_LE(b.pts.size(), dashes.pts.size());
    // Each dash's ends are the same points.
    auto ends_of = [](const vx::Path &path) {
      std::vector<Point> ends;
      for (std::size_t k = 0; k < path.ops.size(); k++)
        if (path.ops[k] == Seg::move) {
          ends.push_back(path.pts[k]);
          if (k > 0) ends.push_back(path.pts[k - 1]);
        }
      return ends;
    };
    const std::vector<Point> ends_a = ends_of(dashes), ends_b = ends_of(b);
    ASSERT_EQ(ends_a.size(), ends_b.size());
    for (std::size_t k = 0; k < ends_a.size(); k++) {
      EXPECT_EQ(ends_a[k].x, ends_b[k].x);
      EXPECT_EQ(ends_a[k].y, ends_b[k].y);
    }
  }
  EXPECT_LT(points_of(simplified), points_of(given));
}

}  // namespace
