// point_store.h: the points of a graph that is collected before it is
// drawn, held compactly. Only what varies from point to point is kept per
// point: x and y, 16 bytes (and the error-bar ends, for points that have
// error bars); the attributes that a run of points shares (symbol, sizes,
// font, line mode and width, fill, colour, which error bars) and the
// pen-down flag of the run's first point are kept once per run. A new run
// starts wherever a point lifts the pen or its attributes change. Points
// are stored in blocks, so the store never copies what it holds to grow;
// at 10^8 points the store takes 1.6 GB and a few kilobytes more.
//
// Stores filled apart (the chunks of a file read on several threads) are
// joined by moving their blocks, which may then be of any size.
//
// Points go in and come out as Point records, which stay the interface
// between the reader, the bounds and the point plotter. The value a point
// is coloured by is kept, in blocks of its own, only by a store told to
// keep values: a graph that is not coloured by value pays nothing for it
// (one that is, 8 bytes a point more).
#ifndef GRAPH_POINT_STORE_H
#define GRAPH_POINT_STORE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <vector>

#include "point.h"

class PointStore {
 public:
  PointStore() = default;
  PointStore(const PointStore &) = delete;
  PointStore &operator=(const PointStore &) = delete;
  PointStore(PointStore &&other) noexcept;
  PointStore &operator=(PointStore &&other) noexcept;
  ~PointStore();

  void append(const Point &p) {
    // The common case: a point that goes on the last run, in room at hand.
    if (!p.have_x_errorbar && !p.have_y_errorbar && count_ < INT_MAX && !xy_.empty() &&
        xy_.back().size < xy_.back().capacity && !runs_.empty() &&
        same_run(runs_.back().attrs, p)) {
      Block<XY> &b = xy_.back();
      b.data[b.size++] = XY{p.x, p.y};
      if (keep_values_) {
        Block<double> &v = values_.back();
        v.data[v.size++] = p.value;
      }
      extent_.add(p.x, p.y);
      count_++;
      return;
    }
    append_slow(p);
  }
  // Appends a point that goes on the last run with the pen down, as
  // append does with a point of that run's attributes: the caller knows
  // them to be the same. False, with nothing done, when the point would
  // not go in room at hand (append it then).
  bool continue_run(double x, double y, double value) {
    if (count_ == INT_MAX || xy_.empty() || xy_.back().size == xy_.back().capacity ||
        runs_.empty() || runs_.back().attrs.have_x_errorbar || runs_.back().attrs.have_y_errorbar)
      return false;
    Block<XY> &b = xy_.back();
    b.data[b.size++] = XY{x, y};
    if (keep_values_) {
      Block<double> &v = values_.back();
      v.data[v.size++] = value;
    }
    extent_.add(x, y);
    count_++;
    return true;
  }
  int size() const { return count_; }
  // Whether some point has error bars.
  bool any_bars() const { return bar_count_ > 0; }

  // The least and greatest x and y of the points, kept as they go in, so
  // that a graph scaled to all its points needs no pass over them. Only
  // when `finite` is it whole: a point with a value that is not a finite
  // number (or x + y beyond the range of double) leaves it false.
  struct Extent {
    double x_min = HUGE_VAL, x_max = -HUGE_VAL, y_min = HUGE_VAL, y_max = -HUGE_VAL;
    bool finite = true;
    void add(double x, double y) {
      x_min = std::min(x_min, x), x_max = std::max(x_max, x);
      y_min = std::min(y_min, y), y_max = std::max(y_max, y);
      finite = finite & std::isfinite(x + y);
    }
    void add(const Extent &e) {
      x_min = std::min(x_min, e.x_min), x_max = std::max(x_max, e.x_max);
      y_min = std::min(y_min, e.y_min), y_max = std::max(y_max, e.y_max);
      finite = finite & e.finite;
    }
  };
  const Extent &extent() const { return extent_; }
  // Keeps each point's value from now on (before the first point). The
  // stores that one adopts keep them too.
  void keep_values() { keep_values_ = true; }
  bool has_values() const { return keep_values_; }
  void clear();

  // The attributes of each run in turn, which `fix` may change (all but
  // x, y and the bar ends); `fix` must not make two runs one.
  template <typename Fix>
  void fix_runs(Fix fix);
  // Moves the points of `tail` behind these, as if appended one by one:
  // its first run goes on the last run here when it can. `tail` is left
  // empty. Ends the program with a message beyond INT_MAX points.
  void adopt(PointStore &&tail);
  // About n more points are expected: blocks are made to their measure
  // (a store of a chunk of a file holds far fewer than a block).
  void expect(int n) { expected_ = n; }
  // Gives back the unused room of the last blocks, before the store is
  // joined to another: what a block never holds costs no memory.
  void shrink_to_fit();

  // Reads the points in order: `next` returns each in turn as a Point.
  class Cursor {
   public:
    explicit Cursor(const PointStore &store) : store_(store) {}
    const Point &next();

   private:
    const PointStore &store_;
    int index_ = 0;
    std::size_t run_ = 0;
    int bar_index_ = 0;
    std::size_t xy_block_ = 0, bar_block_ = 0;
    Point point_{};
  };

  struct XY {
    double x, y;
  };
  // Consecutive points of one run without error bars, held in one block:
  // after the first, every point keeps the pen down.
  struct Span {
    const Point *attrs;  // the run's attributes, pen of the run's first point
    bool starts_run;     // xy[0] is the run's first point
    const XY *xy;
    const double *value;  // the points' values, when kept; else null
    int n;
  };
  // Walks the points in order without building a Point for each: `plain`
  // gets the spans of runs without error bars, `each` every point of a
  // run with error bars as a Point. The two passes over a graph's points
  // (bounds and drawing) need only x, y and the pen for most points.
  template <typename Plain, typename Each>
  void walk(Plain plain, Each each) const;

 private:
  struct Bars {
    double xmin, xmax, ymin, ymax;
  };
  struct Run {
    int first;      // index of its first point
    int first_bar;  // index of its first point's bars, when it has bars
    Point attrs;    // the shared attributes; x, y and the bar ends unused
  };
  // A block of values: the first `size` of `capacity` are used. New
  // blocks hold block_size values; joined ones may hold fewer.
  template <typename T>
  struct Block {
    T *data;
    int first;  // index of data[0] in the store
    int size, capacity;
  };
  template <typename T>
  using Blocks = std::vector<Block<T>>;
  static constexpr int block_size = 1 << 17;
  void append_slow(const Point &p);
  // Whether b can continue the run whose attributes are a.
  static bool same_run(const Point &a, const Point &b) {
    return b.pendown && a.symbol == b.symbol && a.symbol_size == b.symbol_size &&
           a.symbol_font_name == b.symbol_font_name && a.linemode == b.linemode &&
           a.line_width == b.line_width && a.fill_fraction == b.fill_fraction &&
           a.use_color == b.use_color && a.have_x_errorbar == b.have_x_errorbar &&
           a.have_y_errorbar == b.have_y_errorbar;
  }
  template <typename T>
  static void push(Blocks<T> &blocks, int count, const T &value, int *expected);
  template <typename T>
  static void release(Blocks<T> &blocks);
  template <typename T>
  static void shrink_last(Blocks<T> &blocks);
  template <typename T>
  static void move_blocks(Blocks<T> &to, Blocks<T> &from, int offset);
  // The block of `blocks` holding index i, from a block at or before it.
  template <typename T>
  static const T &at(const Blocks<T> &blocks, std::size_t &block, int i) {
    while (i >= blocks[block].first + blocks[block].size) block++;
    return blocks[block].data[i - blocks[block].first];
  }

  Blocks<XY> xy_;
  Blocks<Bars> bars_;
  // The values, when kept, are in blocks of the measure of those of x and
  // y: block k of each holds the same points.
  Blocks<double> values_;
  std::vector<Run> runs_;
  int count_ = 0, bar_count_ = 0;
  int expected_ = 0;
  bool keep_values_ = false;
  Extent extent_;
};

template <typename Fix>
void PointStore::fix_runs(Fix fix) {
  for (Run &run : runs_) fix(run.attrs);
}

template <typename Plain, typename Each>
void PointStore::walk(Plain plain, Each each) const {
  std::size_t xy_block = 0, bar_block = 0;
  for (std::size_t r = 0; r < runs_.size(); r++) {
    const Run &run = runs_[r];
    const int end = r + 1 < runs_.size() ? runs_[r + 1].first : count_;
    if (!run.attrs.have_x_errorbar && !run.attrs.have_y_errorbar) {
      for (int i = run.first; i < end;) {
        const XY *xy = &at(xy_, xy_block, i);
        const Block<XY> &b = xy_[xy_block];
        const int n = std::min(end - i, b.first + b.size - i);
        const double *value = keep_values_ ? values_[xy_block].data + (i - b.first) : nullptr;
        plain(Span{&run.attrs, i == run.first, xy, value, n});
        i += n;
      }
      continue;
    }
    Point point = run.attrs;
    for (int i = run.first, bar = run.first_bar; i < end; i++, bar++) {
      point.pendown = i == run.first ? run.attrs.pendown : true;
      const XY &xy = at(xy_, xy_block, i);
      const Bars &b = at(bars_, bar_block, bar);
      point.x = xy.x, point.y = xy.y;
      if (keep_values_) point.value = values_[xy_block].data[i - xy_[xy_block].first];
      point.xmin = b.xmin, point.xmax = b.xmax, point.ymin = b.ymin, point.ymax = b.ymax;
      each(static_cast<const Point &>(point));
    }
  }
}

#endif
