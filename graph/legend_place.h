// legend_place.h: where a legend goes. An occupancy grid over the plot area
// marks the cells that the drawing covers, in one pass over the points; the
// legend then goes to the spot that covers the fewest marked cells, which
// costs the same however many points there are. The cells are small (a
// few pixels of a bitmap), so that the count follows the area drawn on.
#ifndef GRAPH_LEGEND_PLACE_H
#define GRAPH_LEGEND_PLACE_H

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// A box in fractions of the plot area: 0 at the left and bottom, 1 at the
// right and top.
struct FracBox {
  double x0, y0, x1, y1;
};

class OccupancyGrid {
 public:
  static constexpr int cells_per_side = 256;

  OccupancyGrid();
  // How much of a cell a mark inks: a solid line or a marker all of it
  // (full), a dashed or dotted line a part. A cell keeps its heaviest mark.
  static constexpr int full = 8;

  // A marker or a point, at fractions of the plot area, covering the cells
  // within `radius` (in cells) of its own; outside the area is ignored.
  void add_point(double fx, double fy, int radius = 0, int weight = full);
  // A drawn segment, as wide as 2 * radius + 1 cells: the part inside the
  // plot area marks the cells it passes through.
  void add_segment(double fx0, double fy0, double fx1, double fy1, int radius = 0,
                   int weight = full);
  // The marked cells in the box (full cells; a lighter mark counts as its
  // share of one), a cell counting by the share of it that the box holds.
  double covered(const FracBox &box) const;
  // The share of the box that marked cells cover.
  double occupied_share(const FracBox &box) const;
  // All the marked cells.
  double total() const;

 private:
  void mark(int cx, int cy, int radius, int weight);
  // Widened marks go in a layer per radius, widened once when counted.
  std::vector<std::uint8_t> &layer(int radius);
  void settle() const;
  double sum_below(double fx, double fy) const;
  std::vector<std::uint8_t> cells_;
  std::vector<std::pair<int, std::vector<std::uint8_t>>> wide_;
  // Sums of the marked cells below and left of each corner, for counting
  // any box at once; made when first counted after a change.
  mutable std::vector<std::uint32_t> sums_;
  mutable bool settled_ = false;
};

// The named spots inside the frame, and outside it to the right.
enum class LegendSpot { ne, nw, se, sw, n, s, e, w, c, outside };

// The spot of a name ("ne", ..., "outside"), or none.
std::optional<LegendSpot> legend_spot_named(std::string_view name);
const char *legend_spot_name(LegendSpot spot);

// The box of a legend w wide and h high (fractions of the plot area) at an
// inside spot, kept `inset` from the frame (inset_y from the top and
// bottom, when given: the fractions of a plot area that is not square).
FracBox legend_box_at(LegendSpot spot, double w, double h, double inset, double inset_y = -1);

struct LegendChoice {
  LegendSpot spot;  // the named spot nearest the box, or outside
  FracBox box;      // where inside; meaningless outside
};

// The inside position that covers the least drawing: the nine named spots
// and a lattice of positions between them are tried, and of equal ones the
// earlier is kept (ne first); a position of the lattice must cover less
// than half of what the best named spot covers. When even the best has drawing in more than
// `crowded_share` of its cells, or the legend does not fit inside, the
// legend goes outside.
LegendChoice choose_legend_place(const OccupancyGrid &grid, double w, double h, double inset,
                                 double crowded_share = 0.3, double inset_y = -1);

#endif
