// legend_place.h: where a legend goes. An occupancy grid over the plot area
// counts the drawing that falls in each cell as the points are drawn; the
// legend then goes to the spot whose cells hold the least, so that the
// choice costs the same however many points there are.
#ifndef GRAPH_LEGEND_PLACE_H
#define GRAPH_LEGEND_PLACE_H

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A box in fractions of the plot area: 0 at the left and bottom, 1 at the
// right and top.
struct FracBox {
  double x0, y0, x1, y1;
};

class OccupancyGrid {
 public:
  static constexpr int cells_per_side = 64;

  OccupancyGrid();
  // A marker or a point, at fractions of the plot area; outside is ignored.
  void add_point(double fx, double fy);
  // A drawn segment: each cell it passes through counts once.
  void add_segment(double fx0, double fy0, double fx1, double fy1);
  // The drawing in the cells that the box touches.
  std::uint64_t covered(const FracBox &box) const;
  // The share of the cells that the box touches that hold any drawing.
  double occupied_share(const FracBox &box) const;
  // All the drawing counted.
  std::uint64_t total() const { return total_; }

 private:
  void mark(int cx, int cy);
  std::vector<std::uint32_t> cells_;
  std::uint64_t total_ = 0;
};

// The named spots inside the frame, and outside it to the right.
enum class LegendSpot { ne, nw, se, sw, n, s, e, w, c, outside };

// The spot of a name ("ne", ..., "outside"), or none.
std::optional<LegendSpot> legend_spot_named(std::string_view name);
const char *legend_spot_name(LegendSpot spot);

// The box of a legend w wide and h high (fractions of the plot area) at an
// inside spot, kept `inset` from the frame.
FracBox legend_box_at(LegendSpot spot, double w, double h, double inset);

struct LegendChoice {
  LegendSpot spot;  // the named spot nearest the box, or outside
  FracBox box;      // where inside; meaningless outside
};

// The inside position that covers the least drawing: the nine named spots
// and a lattice of positions between them are tried, and of equal ones the
// earlier is kept (ne first). When even the best has drawing in more than
// `crowded_share` of its cells, or the legend does not fit inside, the
// legend goes outside.
LegendChoice choose_legend_place(const OccupancyGrid &grid, double w, double h, double inset,
                                 double crowded_share = 0.3);

#endif
