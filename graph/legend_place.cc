// legend_place.cc: the occupancy grid and the choice of a legend's place.
#include "legend_place.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int N = OccupancyGrid::cells_per_side;

// The cell of a fraction, clamped to the grid.
int cell_of(double f) {
  if (!(f > 0)) return 0;
  if (f >= 1) return N - 1;
  return static_cast<int>(f * N);
}

bool inside_area(double fx, double fy) { return fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1; }

struct SpotName {
  LegendSpot spot;
  const char *name;
};
const SpotName spot_names[] = {
    {LegendSpot::ne, "ne"}, {LegendSpot::nw, "nw"},
    {LegendSpot::se, "se"}, {LegendSpot::sw, "sw"},
    {LegendSpot::n, "n"},   {LegendSpot::s, "s"},
    {LegendSpot::e, "e"},   {LegendSpot::w, "w"},
    {LegendSpot::c, "c"},   {LegendSpot::outside, "outside"},
};

// Where a spot puts a box along one side: 0 at the low end, 0.5 centred,
// 1 at the high end.
void spot_anchor(LegendSpot spot, double *ax, double *ay) {
  switch (spot) {
    case LegendSpot::ne: *ax = 1, *ay = 1; return;
    case LegendSpot::nw: *ax = 0, *ay = 1; return;
    case LegendSpot::se: *ax = 1, *ay = 0; return;
    case LegendSpot::sw: *ax = 0, *ay = 0; return;
    case LegendSpot::n: *ax = 0.5, *ay = 1; return;
    case LegendSpot::s: *ax = 0.5, *ay = 0; return;
    case LegendSpot::e: *ax = 1, *ay = 0.5; return;
    case LegendSpot::w: *ax = 0, *ay = 0.5; return;
    default: *ax = 0.5, *ay = 0.5; return;
  }
}

FracBox box_at_anchor(double ax, double ay, double w, double h, double inset, double inset_y) {
  if (inset_y < 0) inset_y = inset;
  double x0 = inset + ax * (1 - 2 * inset - w);
  double y0 = inset_y + ay * (1 - 2 * inset_y - h);
  return {x0, y0, x0 + w, y0 + h};
}

// The named spot whose anchor is nearest (ax, ay).
LegendSpot nearest_spot(double ax, double ay) {
  auto third = [](double a) { return a < 1.0 / 3 ? 0 : a > 2.0 / 3 ? 2 : 1; };
  static const LegendSpot by_third[3][3] = {
      {LegendSpot::sw, LegendSpot::w, LegendSpot::nw},
      {LegendSpot::s, LegendSpot::c, LegendSpot::n},
      {LegendSpot::se, LegendSpot::e, LegendSpot::ne},
  };
  return by_third[third(ax)][third(ay)];
}

}  // namespace

OccupancyGrid::OccupancyGrid() : cells_(N * N, 0) {}

std::vector<std::uint8_t> &OccupancyGrid::layer(int radius) {
  for (auto &w : wide_)
    if (w.first == radius) return w.second;
  wide_.emplace_back(radius, std::vector<std::uint8_t>(N * N, 0));
  return wide_.back().second;
}

void OccupancyGrid::mark(int cx, int cy, int radius, int weight) {
  settled_ = false;
  const auto w = static_cast<std::uint8_t>(std::clamp(weight, 1, 4 * static_cast<int>(full)));
  std::uint8_t &cell = radius <= 0 ? cells_[cy * N + cx] : layer(std::min(radius, N))[cy * N + cx];
  cell = std::max(cell, w);
}

void OccupancyGrid::add_point(double fx, double fy, int radius, int weight) {
  if (inside_area(fx, fy)) mark(cell_of(fx), cell_of(fy), radius, weight);
}

void OccupancyGrid::add_segment(double fx0, double fy0, double fx1, double fy1, int radius,
                                int weight) {
  if (!(std::isfinite(fx0) && std::isfinite(fy0) && std::isfinite(fx1) && std::isfinite(fy1)))
    return;
  // Clipped to the plot area (Liang-Barsky), as the drawing clips it.
  double t0 = 0, t1 = 1;
  const double dx = fx1 - fx0, dy = fy1 - fy0;
  auto clip = [&](double p, double q) {
    if (p == 0) return q >= 0;
    double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
    return true;
  };
  if (!(clip(-dx, fx0) && clip(dx, 1 - fx0) && clip(-dy, fy0) && clip(dy, 1 - fy0))) return;
  const double ux = (fx0 + t0 * dx) * N, uy = (fy0 + t0 * dy) * N;
  const double vx = (fx0 + t1 * dx) * N, vy = (fy0 + t1 * dy) * N;
  const int cx0 = cell_of(ux / N), cx1 = cell_of(vx / N), cy0 = cell_of(uy / N),
            cy1 = cell_of(vy / N);
  if (radius <= 0 && (cx0 == cx1 || cy0 == cy1)) {
    if (cx0 == cx1)
      mark_run(true, cx0, std::min(cy0, cy1), std::max(cy0, cy1), weight);
    else
      mark_run(false, cy0, std::min(cx0, cx1), std::max(cx0, cx1), weight);
    return;
  }
  // Steps of at most half a cell, so that no cell on the way is missed.
  int steps = static_cast<int>(2 * std::max(std::fabs(vx - ux), std::fabs(vy - uy))) + 1;
  if (steps_left_ < steps) steps = 2;
  steps_left_ -= steps;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    mark(cell_of((ux + t * (vx - ux)) / N), cell_of((uy + t * (vy - uy)) / N), radius, weight);
  }
}

void OccupancyGrid::flush_run() const {
  if (run_column_ < 0) return;
  const int column = run_column_;
  run_column_ = -1;
  const_cast<OccupancyGrid *>(this)->mark_run(true, column, run_from_, run_to_, run_weight_);
}

void OccupancyGrid::mark_run(bool vertical, int at, int from, int to, int weight) {
  settled_ = false;
  weight = std::clamp(weight, 1, 4 * static_cast<int>(full));
  Runs *r = nullptr;
  for (Runs &k : runs_)
    if (k.weight == weight) r = &k;
  if (r == nullptr) {
    runs_.push_back({weight, std::vector<std::int32_t>(N * (N + 1), 0),
                     std::vector<std::int32_t>(N * (N + 1), 0)});
    r = &runs_.back();
  }
  std::vector<std::int32_t> &d = vertical ? r->columns : r->rows;
  ++d[at * (N + 1) + from];
  --d[at * (N + 1) + to + 1];
}

void OccupancyGrid::settle() const {
  flush_run();
  if (settled_) return;
  // Each widened layer is widened by its radius, along rows and then
  // columns, and joined to the plain marks.
  std::vector<std::uint8_t> all = cells_, row(N * N);
  for (const Runs &r : runs_) {
    const auto w = static_cast<std::uint8_t>(r.weight);
    for (int a = 0; a < N; ++a) {
      std::int32_t down = 0, across = 0;
      for (int b = 0; b < N; ++b) {
        down += r.columns[a * (N + 1) + b];  // column a, row b
        across += r.rows[a * (N + 1) + b];   // row a, column b
        if (down > 0) all[b * N + a] = std::max(all[b * N + a], w);
        if (across > 0) all[a * N + b] = std::max(all[a * N + b], w);
      }
    }
  }
  for (const auto &[r, marks] : wide_) {
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        std::uint8_t v = 0;
        for (int k = std::max(0, x - r); k <= std::min(N - 1, x + r) && !v; ++k)
          v = marks[y * N + k];
        row[y * N + x] = v;
      }
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        std::uint8_t v = 0;
        for (int k = std::max(0, y - r); k <= std::min(N - 1, y + r); ++k)
          v = std::max(v, row[k * N + x]);
        all[y * N + x] = std::max(all[y * N + x], v);
      }
  }
  sums_.assign((N + 1) * (N + 1), 0);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x)
      sums_[(y + 1) * (N + 1) + x + 1] = all[y * N + x] + sums_[y * (N + 1) + x + 1] +
                                         sums_[(y + 1) * (N + 1) + x] - sums_[y * (N + 1) + x];
  settled_ = true;
}

double OccupancyGrid::sum_below(double fx, double fy) const {
  // The sums at the cell corners, interpolated: the marks of a cell count
  // in proportion to the part of it that lies in the box.
  const double u = std::clamp(fx, 0.0, 1.0) * N, v = std::clamp(fy, 0.0, 1.0) * N;
  const int i = std::min(static_cast<int>(u), N - 1), j = std::min(static_cast<int>(v), N - 1);
  const double a = u - i, b = v - j;
  const int w = N + 1;
  auto at = [&](int x, int y) { return static_cast<double>(sums_[y * w + x]) / full; };
  return (1 - a) * (1 - b) * at(i, j) + a * (1 - b) * at(i + 1, j) + (1 - a) * b * at(i, j + 1) +
         a * b * at(i + 1, j + 1);
}

double OccupancyGrid::covered(const FracBox &box) const {
  settle();
  return sum_below(box.x1, box.y1) - sum_below(box.x0, box.y1) - sum_below(box.x1, box.y0) +
         sum_below(box.x0, box.y0);
}

double OccupancyGrid::occupied_share(const FracBox &box) const {
  const double area = (std::clamp(box.x1, 0.0, 1.0) - std::clamp(box.x0, 0.0, 1.0)) *
                      (std::clamp(box.y1, 0.0, 1.0) - std::clamp(box.y0, 0.0, 1.0)) * N * N;
  return area > 0 ? covered(box) / area : 0.0;
}

double OccupancyGrid::total() const { return covered({0, 0, 1, 1}); }

std::optional<LegendSpot> legend_spot_named(std::string_view name) {
  for (const SpotName &s : spot_names)
    if (name == s.name) return s.spot;
  return std::nullopt;
}

const char *legend_spot_name(LegendSpot spot) {
  for (const SpotName &s : spot_names)
    if (s.spot == spot) return s.name;
  return "";
}

FracBox legend_box_at(LegendSpot spot, double w, double h, double inset, double inset_y) {
  double ax, ay;
  spot_anchor(spot, &ax, &ay);
  return box_at_anchor(ax, ay, w, h, inset, inset_y);
}

LegendChoice choose_legend_place(const OccupancyGrid &grid, double w, double h, double inset,
                                 double crowded_share, double inset_y) {
  LegendChoice outside{LegendSpot::outside, {0, 0, 0, 0}};
  if (inset_y < 0) inset_y = inset;
  if (w + 2 * inset > 1 || h + 2 * inset_y > 1) return outside;
  // The named spots first, in order of preference, then a lattice of
  // anchors between them, so that a gap between two spots can be found.
  LegendChoice best = outside;
  double best_cover = 0;
  bool found = false;
  // A place between the named ones is taken only when it covers clearly
  // less (by `margin`): the count is close to the drawing, not exact.
  auto consider = [&](double ax, double ay, LegendSpot spot, double margin) {
    FracBox box = box_at_anchor(ax, ay, w, h, inset, inset_y);
    double cover = grid.covered(box);
    if (!found || cover < margin * best_cover - 1e-9)
      best = {spot, box}, best_cover = cover, found = true;
  };
  for (const SpotName &s : spot_names) {
    if (s.spot == LegendSpot::outside) continue;
    double ax, ay;
    spot_anchor(s.spot, &ax, &ay);
    consider(ax, ay, s.spot, 1.0);
  }
  constexpr int lattice = 8;
  for (int j = lattice; j >= 0; --j)
    for (int i = lattice; i >= 0; --i) {
      double ax = static_cast<double>(i) / lattice, ay = static_cast<double>(j) / lattice;
      consider(ax, ay, nearest_spot(ax, ay), 0.5);
    }
  if (grid.occupied_share(best.box) > crowded_share) return outside;
  return best;
}
