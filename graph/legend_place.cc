// legend_place.cc: the occupancy grid and the choice of a legend's place.
#include "legend_place.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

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

OccupancyGrid::OccupancyGrid(const GridShape &shape)
    : shape_(shape),
      nx_(std::max(1, shape.nx)),
      ny_(std::max(1, shape.ny)),
      cells_(static_cast<std::size_t>(nx_) * ny_, 0),
      steps_left_(16LL * nx_ * ny_),
      run_cells_left_(16LL * nx_ * ny_) {
  u_lo_ = 0, u_hi_ = nx_, v_lo_ = 0, v_hi_ = ny_;
}

std::vector<std::uint8_t> &OccupancyGrid::layer(int radius) {
  for (auto &w : wide_)
    if (w.first == radius) return w.second;
  wide_.emplace_back(radius, std::vector<std::uint8_t>(cells_.size(), 0));
  return wide_.back().second;
}

void OccupancyGrid::mark(int cx, int cy, int radius, int weight) {
  settled_ = false;
  const auto w = static_cast<std::uint8_t>(std::clamp(weight, 1, 4 * static_cast<int>(full)));
  std::uint8_t &cell = radius <= 0 ? cells_[cy * nx_ + cx]
                                   : layer(std::min(radius, std::max(nx_, ny_)))[cy * nx_ + cx];
  cell = std::max(cell, w);
}

void OccupancyGrid::put(int cx, int cy, int weight) {
  if (cx < 0 || cy < 0 || cx >= nx_ || cy >= ny_) return;
  std::uint8_t &cell = cells_[cy * nx_ + cx];
  const auto w = static_cast<std::uint8_t>(std::clamp(weight, 1, 4 * static_cast<int>(full)));
  if (w > cell) cell = w, settled_ = false;
}

void OccupancyGrid::add_point(double fx, double fy, int radius, int weight) {
  if (!inside_area(fx, fy)) return;
  const double u = u_of(fx), v = v_of(fy);
  if (in_area(u, v)) mark(static_cast<int>(u), static_cast<int>(v), radius, weight);
}

void OccupancyGrid::add_marker(double fx, double fy, MarkerInk ink, double r, double band) {
  if (!inside_area(fx, fy)) return;
  const double u = u_of(fx), v = v_of(fy);
  if (!in_area(u, v)) return;
  const int cx = static_cast<int>(u), cy = static_cast<int>(v);
  const int radius = static_cast<int>(std::lround(r));
  // Markers larger than this many cells are marked in runs or chords, at a
  // cost that grows with their size, not with their area.
  constexpr int large = 24;
  if (radius <= 0 || (ink == MarkerInk::solid && radius <= large)) {
    mark(cx, cy, radius, full);
    return;
  }
  if (ink == MarkerInk::solid) {
    for (int row = std::max(0, cy - radius); row <= std::min(ny_ - 1, cy + radius); ++row)
      mark_run(false, row, std::max(0, cx - radius), std::min(nx_ - 1, cx + radius), full);
    return;
  }
  if (ink == MarkerInk::outline && r > large) ink = MarkerInk::circle;
  if (ink == MarkerInk::strokes) {
    // A plus and a cross, thin lines through the marker's centre.
    const double d = r * std::sqrt(0.5);
    add_thin_segment(u - r, v, u + r, v);
    add_thin_segment(u, v - r, u, v + r);
    add_thin_segment(u - d, v - d, u + d, v + d);
    add_thin_segment(u - d, v + d, u + d, v - d);
    return;
  }
  if (ink == MarkerInk::circle) {
    // Four cubic quarter arcs, cut into chords within a quarter of a pixel
    // of the arc, as a smoothed thin outline is drawn.
    const double k = 0.5522847498307936 * r, tol = 0.25 * 0.5 * std::max(band, 1e-3);
    const double dd = std::hypot(r - 2 * r + k, 2 * k - r);  // second difference of each arc
    const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * dd / tol))), 1, 64);
    double pu = u + r, pv = v;
    for (int q = 0; q < 4; ++q) {
      // The quarter from angle q * 90 degrees, its control points turned.
      const double c = q == 0 ? 1 : q == 2 ? -1 : 0, sn = q == 1 ? 1 : q == 3 ? -1 : 0;
      auto turn = [&](double x, double y, double *ou, double *ov) {
        *ou = u + c * x - sn * y, *ov = v + sn * x + c * y;
      };
      double x[4], y[4];
      turn(r, 0, &x[0], &y[0]), turn(r, k, &x[1], &y[1]), turn(k, r, &x[2], &y[2]),
          turn(0, r, &x[3], &y[3]);
      for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, s = 1 - t;
        const double a = s * s * s, b = 3 * s * s * t, cc = 3 * s * t * t, d = t * t * t;
        const double nu = a * x[0] + b * x[1] + cc * x[2] + d * x[3],
                     nv = a * y[0] + b * y[1] + cc * y[2] + d * y[3];
        add_thin_segment(pu, pv, nu, nv);
        pu = nu, pv = nv;
      }
    }
    return;
  }
  // The outline, a thin smoothed circle through the marker's edge around
  // its true centre: a cell is inked where the circle passes within a
  // cell of its centre, across the way the circle runs there (up and down
  // near its top and bottom, sideways near its sides). A thicker outline
  // (`band` cells) widens that.
  const double half = 0.5 * std::max(band, 2.0);
  const int reach = static_cast<int>(std::ceil(r + half)) + 1;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const double ex = std::fabs(cx + dx + 0.5 - u), ey = std::fabs(cy + dy + 0.5 - v);
      const double along = std::min(ex, ey), across = std::max(ex, ey);
      if (along > r) continue;
      if (std::fabs(across - std::sqrt(r * r - along * along)) < half) put(cx + dx, cy + dy, full);
    }
}

void OccupancyGrid::add_fill(const double *u, const double *v, int n) {
  if (n < 3) return;
  // Each row of cells is filled between the crossings of its middle, in
  // pairs (even-odd), clipped to the grid.
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (int k = 0; k < n; ++k) {
    if (!(std::isfinite(u[k]) && std::isfinite(v[k]))) return;
    lo = std::min(lo, v[k]), hi = std::max(hi, v[k]);
  }
  const int row0 = static_cast<int>(std::clamp(std::floor(lo), 0.0, ny_ - 1.0));
  const int row1 = static_cast<int>(std::clamp(std::ceil(hi), 0.0, ny_ - 1.0));
  std::vector<double> at;
  for (int row = row0; row <= row1; ++row) {
    const double y = row + 0.5;
    at.clear();
    for (int k = 0; k < n; ++k) {
      const int j = k + 1 < n ? k + 1 : 0;
      const double y0 = v[k], y1 = v[j];
      if ((y0 <= y) == (y1 <= y)) continue;
      at.push_back(u[k] + (y - y0) * (u[j] - u[k]) / (y1 - y0));
    }
    std::sort(at.begin(), at.end());
    for (std::size_t i = 0; i + 1 < at.size(); i += 2) {
      const double c0 = std::max(0.0, std::ceil(at[i] - 0.5));
      const double c1 = std::min(nx_ - 1.0, std::floor(at[i + 1] - 0.5));
      if (c0 <= c1) mark_run(false, row, static_cast<int>(c0), static_cast<int>(c1), full);
    }
  }
}

// Clips the segment to the box (Liang-Barsky); false when nothing is left.
static bool clip_to(double &x0, double &y0, double &x1, double &y1, double xlo, double ylo,
                    double xhi, double yhi) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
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
  if (!(clip(-dx, x0 - xlo) && clip(dx, xhi - x0) && clip(-dy, y0 - ylo) && clip(dy, yhi - y0)))
    return false;
  const double ax = x0, ay = y0;
  x0 = ax + t0 * dx, y0 = ay + t0 * dy;
  x1 = ax + t1 * dx, y1 = ay + t1 * dy;
  return true;
}

void OccupancyGrid::add_segment(double fx0, double fy0, double fx1, double fy1, int radius,
                                int weight) {
  if (!(std::isfinite(fx0) && std::isfinite(fy0) && std::isfinite(fx1) && std::isfinite(fy1)))
    return;
  if (radius <= 0) {
    add_thin_segment(u_of(fx0), v_of(fy0), u_of(fx1), v_of(fy1), weight);
    return;
  }
  // Clipped to the plot area, as the drawing clips it.
  if (!clip_to(fx0, fy0, fx1, fy1, 0, 0, 1, 1)) return;
  const double ux = u_of(fx0), uy = v_of(fy0), vx = u_of(fx1), vy = v_of(fy1);
  auto cell = [](double c, int n) {
    return static_cast<int>(std::clamp(std::floor(c), 0.0, n - 1.0));
  };
  // Steps of at most half a cell, so that no cell on the way is missed.
  int steps = static_cast<int>(2 * std::max(std::fabs(vx - ux), std::fabs(vy - uy))) + 1;
  if (steps_left_ < steps) steps = 2;
  steps_left_ -= steps;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    mark(cell(ux + t * (vx - ux), nx_), cell(uy + t * (vy - uy), ny_), radius, weight);
  }
}

void OccupancyGrid::add_thin_segment(double u0, double v0, double u1, double v1, int weight) {
  if (!(std::isfinite(u0) && std::isfinite(v0) && std::isfinite(u1) && std::isfinite(v1))) return;
  const GridShape &g = shape_;
  if (!clip_to(u0, v0, u1, v1, g.ox, g.oy, g.ox + g.sx, g.oy + g.sy)) return;
  // Level or upright (within a thousandth of a cell) and a cell or more
  // long: one crisp row or column, from the cell of one end to that of the
  // other.
  constexpr double snap = 1e-3;
  auto cell = [](double c, int n) {
    return static_cast<int>(std::clamp(std::floor(c + snap), 0.0, n - 1.0));
  };
  if (std::fabs(v1 - v0) <= snap && std::fabs(u1 - u0) >= 1 - snap) {
    mark_run(false, cell(0.5 * (v0 + v1), ny_), std::min(cell(u0, nx_), cell(u1, nx_)),
             std::max(cell(u0, nx_), cell(u1, nx_)), weight);
    return;
  }
  if (std::fabs(u1 - u0) <= snap && std::fabs(v1 - v0) >= 1 - snap) {
    mark_run(true, cell(0.5 * (u0 + u1), nx_), std::min(cell(v0, ny_), cell(v1, ny_)),
             std::max(cell(v0, ny_), cell(v1, ny_)), weight);
    return;
  }
  settled_ = false;
  // Cell centres on whole numbers.
  u0 -= 0.5, v0 -= 0.5, u1 -= 0.5, v1 -= 0.5;
  const bool steep = std::fabs(v1 - v0) > std::fabs(u1 - u0);
  if (steep) std::swap(u0, v0), std::swap(u1, v1);
  if (u0 > u1) std::swap(u0, u1), std::swap(v0, v1);
  smoothed(steep, u0, v0, u1, v1, weight);
}

void OccupancyGrid::smoothed(bool steep, double x0, double y0, double x1, double y1, int weight) {
  // A cell is inked where a smoothed line gives it a visible share: the
  // two cells across the line at each step along it, less those that it
  // passes too near the middle of the other, or too briefly at its ends.
  constexpr double seen = 1.0 / 510;
  auto plot = [&](int major, int minor, double c) {
    if (c < seen) return;
    if (steep)
      put(minor, major, weight);
    else
      put(major, minor, weight);
  };
  auto fpart = [](double v) { return v - std::floor(v); };
  const double dx = x1 - x0, dy = y1 - y0;
  const double gradient = dx == 0 ? 1.0 : dy / dx;
  if (dx < 1 - 1e-3) {
    // Shorter than a cell: a dot of its length's weight in the cell of its
    // middle.
    const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2, w = std::max(dx, 0.25);
    const int xi = static_cast<int>(std::floor(xm + 0.5 + 1e-3)),
              yi = static_cast<int>(std::floor(ym));
    plot(xi, yi, (1 - fpart(ym)) * w);
    plot(xi, yi + 1, fpart(ym) * w);
    return;
  }
  long long steps = static_cast<long long>(dx) + 2;
  if (steps_left_ < steps) {
    // Past the budget: the ends and the middle only.
    const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    plot(static_cast<int>(std::floor(x0 + 0.5)), static_cast<int>(std::floor(y0 + 0.5)), 1);
    plot(static_cast<int>(std::floor(xm + 0.5)), static_cast<int>(std::floor(ym + 0.5)), 1);
    plot(static_cast<int>(std::floor(x1 + 0.5)), static_cast<int>(std::floor(y1 + 0.5)), 1);
    return;
  }
  steps_left_ -= steps;
  double xend = std::floor(x0 + 0.5);
  double yend = y0 + gradient * (xend - x0);
  double xgap = 1 - fpart(x0 + 0.5);
  const int x_first = static_cast<int>(xend);
  plot(x_first, static_cast<int>(std::floor(yend)), (1 - fpart(yend)) * xgap);
  plot(x_first, static_cast<int>(std::floor(yend)) + 1, fpart(yend) * xgap);
  double intery = yend + gradient;
  xend = std::floor(x1 + 0.5);
  yend = y1 + gradient * (xend - x1);
  xgap = fpart(x1 + 0.5);
  const int x_last = static_cast<int>(xend);
  plot(x_last, static_cast<int>(std::floor(yend)), (1 - fpart(yend)) * xgap);
  plot(x_last, static_cast<int>(std::floor(yend)) + 1, fpart(yend) * xgap);
  for (int x = x_first + 1; x < x_last; ++x) {
    const double f = fpart(intery);
    const int y = static_cast<int>(intery - f);
    plot(x, y, 1 - f);
    plot(x, y + 1, f);
    intery += gradient;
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
  // Marked cell by cell while the steps last; past them a run costs two
  // steps, in the differences along its column or row.
  const long long length = to - from + 1;
  if (length <= 0) return;
  if (run_cells_left_ >= length) {
    run_cells_left_ -= length;
    const auto w = static_cast<std::uint8_t>(weight);
    if (vertical) {
      for (int k = from; k <= to; ++k) cells_[k * nx_ + at] = std::max(cells_[k * nx_ + at], w);
    } else {
      std::uint8_t *row = &cells_[at * nx_];
      for (int k = from; k <= to; ++k) row[k] = std::max(row[k], w);
    }
    return;
  }
  Runs *r = nullptr;
  for (Runs &k : runs_)
    if (k.weight == weight) r = &k;
  if (r == nullptr) {
    runs_.push_back({weight,
                     std::vector<std::int32_t>(static_cast<std::size_t>(nx_) * (ny_ + 1), 0),
                     std::vector<std::int32_t>(static_cast<std::size_t>(ny_) * (nx_ + 1), 0)});
    r = &runs_.back();
  }
  // A column's runs go along its ny cells, a row's along its nx.
  const int n = vertical ? ny_ : nx_;
  std::vector<std::int32_t> &d = vertical ? r->columns : r->rows;
  ++d[static_cast<std::size_t>(at) * (n + 1) + from];
  --d[static_cast<std::size_t>(at) * (n + 1) + to + 1];
}

void OccupancyGrid::settle() const {
  flush_run();
  if (settled_) return;
  const int X = nx_, Y = ny_;
  // The runs and each widened layer (widened by its radius, along rows and
  // then columns) joined to the plain marks.
  std::vector<std::uint8_t> all = cells_, row(wide_.empty() ? 0 : cells_.size());
  for (const Runs &r : runs_) {
    const auto w = static_cast<std::uint8_t>(r.weight);
    for (int a = 0; a < X; ++a) {
      std::int32_t down = 0;
      for (int b = 0; b < Y; ++b) {
        down += r.columns[static_cast<std::size_t>(a) * (Y + 1) + b];  // column a, row b
        if (down > 0) all[b * X + a] = std::max(all[b * X + a], w);
      }
    }
    for (int a = 0; a < Y; ++a) {
      std::int32_t across = 0;
      for (int b = 0; b < X; ++b) {
        across += r.rows[static_cast<std::size_t>(a) * (X + 1) + b];  // row a, column b
        if (across > 0) all[a * X + b] = std::max(all[a * X + b], w);
      }
    }
  }
  for (const auto &[r, marks] : wide_) {
    for (int y = 0; y < Y; ++y)
      for (int x = 0; x < X; ++x) {
        std::uint8_t v = 0;
        for (int k = std::max(0, x - r); k <= std::min(X - 1, x + r) && !v; ++k)
          v = marks[y * X + k];
        row[y * X + x] = v;
      }
    for (int y = 0; y < Y; ++y)
      for (int x = 0; x < X; ++x) {
        std::uint8_t v = 0;
        for (int k = std::max(0, y - r); k <= std::min(Y - 1, y + r); ++k)
          v = std::max(v, row[k * X + x]);
        all[y * X + x] = std::max(all[y * X + x], v);
      }
  }
  const int w = X + 1;
  sums_.assign(static_cast<std::size_t>(w) * (Y + 1), 0);
  for (int y = 0; y < Y; ++y)
    for (int x = 0; x < X; ++x)
      sums_[(y + 1) * w + x + 1] =
          all[y * X + x] + sums_[y * w + x + 1] + sums_[(y + 1) * w + x] - sums_[y * w + x];
  settled_ = true;
}

double OccupancyGrid::sum_below(double u, double v) const {
  // The sums at the cell corners, interpolated: the marks of a cell count
  // in proportion to the part of it that lies in the box.
  u = std::clamp(u, 0.0, static_cast<double>(nx_));
  v = std::clamp(v, 0.0, static_cast<double>(ny_));
  const int i = std::min(static_cast<int>(u), nx_ - 1), j = std::min(static_cast<int>(v), ny_ - 1);
  const double a = u - i, b = v - j;
  const int w = nx_ + 1;
  auto at = [&](int x, int y) { return static_cast<double>(sums_[y * w + x]) / full; };
  return (1 - a) * (1 - b) * at(i, j) + a * (1 - b) * at(i + 1, j) + (1 - a) * b * at(i, j + 1) +
         a * b * at(i + 1, j + 1);
}

double OccupancyGrid::covered(const FracBox &box) const {
  settle();
  const double u0 = u_of(box.x0), u1 = u_of(box.x1), v0 = v_of(box.y0), v1 = v_of(box.y1);
  return sum_below(u1, v1) - sum_below(u0, v1) - sum_below(u1, v0) + sum_below(u0, v0);
}

double OccupancyGrid::covered_whole(const FracBox &box) const {
  auto whole = [](double c, bool up, int n) {
    const double r = up ? std::ceil(c - 1e-6) : std::floor(c + 1e-6);
    return std::clamp(r, 0.0, static_cast<double>(n));
  };
  const double u0 = whole(u_of(box.x0), false, nx_), u1 = whole(u_of(box.x1), true, nx_);
  const double v0 = whole(v_of(box.y0), false, ny_), v1 = whole(v_of(box.y1), true, ny_);
  if (!(u1 > u0 && v1 > v0)) return 0;
  settle();
  return sum_below(u1, v1) - sum_below(u0, v1) - sum_below(u1, v0) + sum_below(u0, v0);
}

double OccupancyGrid::occupied_share(const FracBox &box) const {
  auto cu = [&](double f) { return std::clamp(u_of(f), 0.0, static_cast<double>(nx_)); };
  auto cv = [&](double f) { return std::clamp(v_of(f), 0.0, static_cast<double>(ny_)); };
  const double area = (cu(box.x1) - cu(box.x0)) * (cv(box.y1) - cv(box.y0));
  return area > 0 ? covered(box) / area : 0.0;
}

double OccupancyGrid::total() const {
  settle();
  return sum_below(nx_, ny_);
}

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
                                 double crowded_share, double inset_y, LegendBleed bleed) {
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
    double cover = grid.covered_whole(
        {box.x0 - bleed.x, box.y0 - bleed.y, box.x1 + bleed.x, box.y1 + bleed.y});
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
