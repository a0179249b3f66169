// legend_place.h: where a legend goes. An occupancy grid over the plot area
// marks the cells that the drawing covers, in one pass over the points; the
// legend then goes to the spot that covers the fewest marked cells, which
// costs the same however many points there are. The cells are the pixels
// of a bitmap (of a screen showing the other formats), lined up with them,
// and a thin line marks the pixels that its smoothed drawing inks, so that
// the count follows what the eye sees covered.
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

// The cells of a grid, and where the plot area lies on them: a fraction f
// of the plot area is at u = ox + f * sx cells across (v = oy + f * sy up).
// A plot area on pixels starts part of the way into its first pixel.
struct GridShape {
  int nx = 256, ny = 256;
  double ox = 0, oy = 0, sx = 256, sy = 256;
};

class OccupancyGrid {
 public:
  // The cells of the default shape, across and up.
  static constexpr int cells_per_side = 256;

  explicit OccupancyGrid(const GridShape &shape = {});
  // How much of a cell a mark inks: a solid line or a marker all of it
  // (full), a dashed or dotted line a part. A cell keeps its heaviest mark.
  static constexpr int full = 8;

  const GridShape &shape() const { return shape_; }
  // Cell units of fractions of the plot area.
  double u_of(double fx) const { return shape_.ox + fx * shape_.sx; }
  double v_of(double fy) const { return shape_.oy + fy * shape_.sy; }

  // A marker or a point, at fractions of the plot area, covering the cells
  // within `radius` (in cells) of its own; outside the area is ignored.
  void add_point(double fx, double fy, int radius = 0, int weight = full);
  // What a marker inks around its point: a dot or filled shape all of its
  // square, the strokes of a plus or cross, a circle, or the outline of a
  // polygon or star (most of the other symbols).
  enum class MarkerInk { solid, strokes, circle, outline };
  // A marker at fractions of the plot area, `radius` cells from its point
  // to its edge; a thin line is `band` / 2 cells wide (a pixel).
  void add_marker(double fx, double fy, MarkerInk ink, double radius, double band);
  // A filled region: the polygon of n points in cell units, closed, filled
  // even-odd as the drawing fills it.
  void add_fill(const double *u, const double *v, int n);
  // A drawn segment, as wide as 2 * radius + 1 cells: the part inside the
  // plot area marks the cells it passes through.
  void add_segment(double fx0, double fy0, double fx1, double fy1, int radius = 0,
                   int weight = full);
  // A thin line in cell units, marking the cells that a smoothed line one
  // pixel wide inks: two across along a slanted line, one along a level or
  // upright one, the cell of its middle for one shorter than a cell. Only
  // its part in the plot area counts.
  void add_thin_segment(double u0, double v0, double u1, double v1, int weight = full);
  // A segment in cell units: the same as add_thin_segment, quicker for the
  // short segments of a dense line, which mostly stay within a column.
  void add_cell_segment(double ux, double uy, double vx, double vy, int weight = full) {
    if (in_area(ux, uy) && in_area(vx, vy)) {
      const int cx = static_cast<int>(ux), cy = static_cast<int>(uy);
      const int dx = static_cast<int>(vx), dy = static_cast<int>(vy);
      if (cx == dx) {
        column_run(cx, cy < dy ? cy : dy, cy < dy ? dy : cy, weight);
        return;
      }
    }
    add_thin_segment(ux, uy, vx, vy, weight);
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
    int pcx = in_area(pu, pv) ? static_cast<int>(pu) : -1;
    // The run pending in column pcx (from lo to hi), kept here while the
    // points stay in that column: most points of a dense line do.
    flush_run();
    int lo = static_cast<int>(pv), hi = lo;
    bool pending = false;
    for (; k < n; k++) {
      const double u = ax + bx * p[k].x, v = ay + by * p[k].y;
      const int cx = in_area(u, v) ? static_cast<int>(u) : -1, cy = static_cast<int>(v);
      if (cx >= 0 && cx == pcx) {
        lo = cy < lo ? cy : lo;
        hi = cy > hi ? cy : hi;
        pending = true;
      } else {
        if (pending) mark_run(true, pcx, lo, hi, weight), pending = false;
        add_thin_segment(pu, pv, u, v, weight);
        lo = hi = cy;
      }
      pu = u, pv = v, pcx = cx;
    }
    if (pending) mark_run(true, pcx, lo, hi, weight);
    *lu = pu, *lv = pv;
  }

  // The marked cells in the box (full cells; a lighter mark counts as its
  // share of one), a cell counting by the share of it that the box holds.
  double covered(const FracBox &box) const;
  // The same, of every cell that the box reaches into: what a box painted
  // on pixels lined up with the cells covers.
  double covered_whole(const FracBox &box) const;
  // The share of the box that marked cells cover.
  double occupied_share(const FracBox &box) const;
  // All the marked cells.
  double total() const;

 private:
  void mark(int cx, int cy, int radius, int weight);
  // Within the plot area's cells.
  bool in_area(double u, double v) const {
    return u >= u_lo_ && u < u_hi_ && v >= v_lo_ && v < v_hi_;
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
  double sum_below(double u, double v) const;
  // The marks of a thin slanted line along its major axis (x, or y when
  // steep), in coordinates whose pixel centres are whole.
  void smoothed(bool steep, double x0, double y0, double x1, double y1, int weight);
  void put(int cx, int cy, int weight);
  GridShape shape_;
  int nx_, ny_;
  double u_lo_, u_hi_, v_lo_, v_hi_;  // the plot area, cell units
  std::vector<std::uint8_t> cells_;
  std::vector<std::pair<int, std::vector<std::uint8_t>>> wide_;
  // Runs by weight: the differences along each column and each row.
  struct Runs {
    int weight;
    std::vector<std::int32_t> columns, rows;
  };
  mutable std::vector<Runs> runs_;
  mutable int run_column_ = -1, run_from_ = 0, run_to_ = 0, run_weight_ = 0;
  // Steps left for long slanted segments; past them such a segment marks
  // its ends and middle only, so that the cost stays bounded however many
  // long segments there are.
  long long steps_left_;
  // Cells that runs may still mark one by one (mark_run).
  long long run_cells_left_;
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
// A position is scored on what the legend paints: the cells (pixels) that
// its box reaches into, widened by `bleed` (fractions of the plot area) on
// each side for a wide frame line.
struct LegendBleed {
  double x = 0, y = 0;
};
LegendChoice choose_legend_place(const OccupancyGrid &grid, double w, double h, double inset,
                                 double crowded_share = 0.3, double inset_y = -1,
                                 LegendBleed bleed = {});

#endif
