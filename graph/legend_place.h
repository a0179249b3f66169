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
  // A segment in cell units (0 to cells_per_side across the plot area):
  // the same as add_segment, quicker for the short segments of a dense
  // line, which mostly stay within a column.
  void add_cell_segment(double ux, double uy, double vx, double vy, int weight = full) {
    if (ux >= 0 && ux < cells_per_side && uy >= 0 && uy < cells_per_side && vx >= 0 &&
        vx < cells_per_side && vy >= 0 && vy < cells_per_side) {
      const int cx = static_cast<int>(ux), cy = static_cast<int>(uy);
      const int dx = static_cast<int>(vx), dy = static_cast<int>(vy);
      if (cx == dx) {
        column_run(cx, cy < dy ? cy : dy, cy < dy ? dy : cy, weight);
        return;
      }
    }
    add_segment(ux / cells_per_side, uy / cells_per_side, vx / cells_per_side, vy / cells_per_side,
                0, weight);
  }

  // A thin line through n points p[k].x, p[k].y, mapped to cell units by
  // u = ax + bx x, v = ay + by y; the first point joins (lu, lv) when
  // `joined`. Returns the last point's cell units through lu, lv.
  template <typename XY>
  void add_line(const XY *p, int n, double ax, double bx, double ay, double by, int weight,
                bool joined, double *lu, double *lv) {
    double pu = *lu, pv = *lv;
    int k = 0;
    if (!joined && n > 0) pu = ax + bx * p[0].x, pv = ay + by * p[0].y, k = 1;
    int pcx = inside(pu, pv) ? static_cast<int>(pu) : -1, pcy = static_cast<int>(pv);
    for (; k < n; k++) {
      const double u = ax + bx * p[k].x, v = ay + by * p[k].y;
      const int cx = inside(u, v) ? static_cast<int>(u) : -1, cy = static_cast<int>(v);
      if (cx >= 0 && cx == pcx)
        column_run(cx, cy < pcy ? cy : pcy, cy < pcy ? pcy : cy, weight);
      else
        add_cell_segment(pu, pv, u, v, weight);
      pu = u, pv = v, pcx = cx, pcy = cy;
    }
    *lu = pu, *lv = pv;
  }

  // The marked cells in the box (full cells; a lighter mark counts as its
  // share of one), a cell counting by the share of it that the box holds.
  double covered(const FracBox &box) const;
  // The share of the box that marked cells cover.
  double occupied_share(const FracBox &box) const;
  // All the marked cells.
  double total() const;

 private:
  void mark(int cx, int cy, int radius, int weight);
  static bool inside(double u, double v) {
    return u >= 0 && u < cells_per_side && v >= 0 && v < cells_per_side;
  }
  // A run of cells along one column (vertical) or row, counted at once:
  // a dense line of many short segments costs one step a segment.
  void mark_run(bool vertical, int at, int from, int to, int weight);
  // A run along a column, joined to the pending one when they touch.
  void column_run(int column, int from, int to, int weight) {
    if (column == run_column_ && weight == run_weight_ && from <= run_to_ + 1 &&
        to + 1 >= run_from_) {
      run_from_ = from < run_from_ ? from : run_from_;
      run_to_ = to > run_to_ ? to : run_to_;
      return;
    }
    flush_run();
    run_column_ = column, run_from_ = from, run_to_ = to, run_weight_ = weight;
  }
  void flush_run() const;
  // Widened marks go in a layer per radius, widened once when counted.
  std::vector<std::uint8_t> &layer(int radius);
  void settle() const;
  double sum_below(double fx, double fy) const;
  std::vector<std::uint8_t> cells_;
  std::vector<std::pair<int, std::vector<std::uint8_t>>> wide_;
  // Runs by weight: the differences along each column and each row.
  struct Runs {
    int weight;
    std::vector<std::int32_t> columns, rows;
  };
  mutable std::vector<Runs> runs_;
  mutable int run_column_ = -1, run_from_ = 0, run_to_ = 0, run_weight_ = 0;
  // Steps left for segments that cross cells both ways; past them such a
  // segment marks its ends and middle only, so that the cost stays bounded
  // however many long segments there are.
  long long steps_left_ = 16LL * cells_per_side * cells_per_side;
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
