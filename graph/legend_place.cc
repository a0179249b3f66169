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

FracBox box_at_anchor(double ax, double ay, double w, double h, double inset) {
  double x0 = inset + ax * (1 - 2 * inset - w);
  double y0 = inset + ay * (1 - 2 * inset - h);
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

void OccupancyGrid::mark(int cx, int cy) {
  ++cells_[cy * N + cx];
  ++total_;
}

void OccupancyGrid::add_point(double fx, double fy) {
  if (inside_area(fx, fy)) mark(cell_of(fx), cell_of(fy));
}

void OccupancyGrid::add_segment(double fx0, double fy0, double fx1, double fy1) {
  // Only what is inside the plot area is drawn; a segment's part outside is
  // clipped here by clamping, which can only mark border cells that the
  // clipped line passes near, never a cell far from it.
  if (!(std::isfinite(fx0) && std::isfinite(fy0) && std::isfinite(fx1) && std::isfinite(fy1)))
    return;
  if ((fx0 < 0 && fx1 < 0) || (fx0 > 1 && fx1 > 1) || (fy0 < 0 && fy1 < 0) || (fy0 > 1 && fy1 > 1))
    return;
  double span = std::max(std::fabs(fx1 - fx0), std::fabs(fy1 - fy0)) * N;
  int steps = static_cast<int>(std::min(span, 4.0 * N)) + 1;
  int last_x = -1, last_y = -1;
  for (int i = 0; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    double fx = fx0 + t * (fx1 - fx0), fy = fy0 + t * (fy1 - fy0);
    if (!inside_area(fx, fy)) continue;
    int cx = cell_of(fx), cy = cell_of(fy);
    if (cx == last_x && cy == last_y) continue;
    mark(cx, cy);
    last_x = cx, last_y = cy;
  }
}

std::uint64_t OccupancyGrid::covered(const FracBox &box) const {
  int x0 = cell_of(box.x0), x1 = cell_of(box.x1), y0 = cell_of(box.y0), y1 = cell_of(box.y1);
  std::uint64_t sum = 0;
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx) sum += cells_[cy * N + cx];
  return sum;
}

double OccupancyGrid::occupied_share(const FracBox &box) const {
  int x0 = cell_of(box.x0), x1 = cell_of(box.x1), y0 = cell_of(box.y0), y1 = cell_of(box.y1);
  int occupied = 0;
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx) occupied += cells_[cy * N + cx] != 0;
  return static_cast<double>(occupied) / ((x1 - x0 + 1) * (y1 - y0 + 1));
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

FracBox legend_box_at(LegendSpot spot, double w, double h, double inset) {
  double ax, ay;
  spot_anchor(spot, &ax, &ay);
  return box_at_anchor(ax, ay, w, h, inset);
}

LegendChoice choose_legend_place(const OccupancyGrid &grid, double w, double h, double inset,
                                 double crowded_share) {
  LegendChoice outside{LegendSpot::outside, {0, 0, 0, 0}};
  if (w + 2 * inset > 1 || h + 2 * inset > 1) return outside;
  // The named spots first, in order of preference, then a lattice of
  // anchors between them, so that a gap between two spots can be found.
  LegendChoice best = outside;
  std::uint64_t best_cover = 0;
  bool found = false;
  auto consider = [&](double ax, double ay, LegendSpot spot) {
    FracBox box = box_at_anchor(ax, ay, w, h, inset);
    std::uint64_t cover = grid.covered(box);
    if (!found || cover < best_cover) best = {spot, box}, best_cover = cover, found = true;
  };
  for (const SpotName &s : spot_names) {
    if (s.spot == LegendSpot::outside) continue;
    double ax, ay;
    spot_anchor(s.spot, &ax, &ay);
    consider(ax, ay, s.spot);
  }
  constexpr int lattice = 8;
  for (int j = lattice; j >= 0; --j)
    for (int i = lattice; i >= 0; --i) {
      double ax = static_cast<double>(i) / lattice, ay = static_cast<double>(j) / lattice;
      consider(ax, ay, nearest_spot(ax, ay));
    }
  if (grid.occupied_share(best.box) > crowded_share) return outside;
  return best;
}
