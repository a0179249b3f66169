// point_store.h: the points of a graph that is collected before it is
// drawn, held compactly. Only what varies from point to point is kept per
// point: x and y (and the error-bar ends, for points that have error bars);
// the attributes that a run of points shares (symbol, sizes, font, line
// mode and width, fill, colour, which error bars) and the pen-down flag of
// the run's first point are kept once per run. A new run starts wherever a
// point lifts the pen or its attributes change. Points are stored in fixed
// blocks, so the store never copies what it holds to grow.
//
// Points go in and come out as Point records, which stay the interface
// between the reader, the bounds and the point plotter. The value a point
// is coloured by is kept, in blocks of its own, only by a store told to
// keep values: a graph that is not coloured by value pays nothing for it.
#ifndef GRAPH_POINT_STORE_H
#define GRAPH_POINT_STORE_H

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "point.h"

class PointStore {
 public:
  void append(const Point &p);
  int size() const { return count_; }
  // Keeps each point's value from now on (before the first point).
  void keep_values() { keep_values_ = true; }
  bool has_values() const { return keep_values_; }
  void clear();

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
  static constexpr int block_bits = 17;
  static constexpr int block_size = 1 << block_bits;
  // The memory of a block: 2 MiB aligned, and offered to the kernel for
  // huge pages (a page fault then brings in 2 MiB, not 4 KiB: collecting
  // 10^7 points otherwise takes some 40 000 faults).
  template <typename T>
  struct BlockMemory {
    using value_type = T;
    BlockMemory() = default;
    template <typename U>
    BlockMemory(const BlockMemory<U> &) {}
    T *allocate(std::size_t n);
    void deallocate(T *p, std::size_t) { std::free(p); }
    template <typename U>
    bool operator==(const BlockMemory<U> &) const {
      return true;
    }
  };
  // Blocks of block_size elements, each reserved whole when it is begun.
  template <typename T>
  using Blocks = std::vector<std::vector<T, BlockMemory<T>>>;
  template <typename T>
  static void push(Blocks<T> &blocks, const T &value);

  Blocks<XY> xy_;
  Blocks<Bars> bars_;
  Blocks<double> values_;
  std::vector<Run> runs_;
  int count_ = 0, bar_count_ = 0;
  bool keep_values_ = false;
};

template <typename Plain, typename Each>
void PointStore::walk(Plain plain, Each each) const {
  for (std::size_t r = 0; r < runs_.size(); r++) {
    const Run &run = runs_[r];
    const int end = r + 1 < runs_.size() ? runs_[r + 1].first : count_;
    if (!run.attrs.have_x_errorbar && !run.attrs.have_y_errorbar) {
      for (int i = run.first; i < end;) {
        const int at = i & (block_size - 1);
        const int n = std::min(end - i, block_size - at);
        const std::size_t block = static_cast<std::size_t>(i) >> block_bits;
        plain(Span{&run.attrs, i == run.first, &xy_[block][at],
                   keep_values_ ? &values_[block][at] : nullptr, n});
        i += n;
      }
      continue;
    }
    Point point = run.attrs;
    for (int i = run.first, bar = run.first_bar; i < end; i++, bar++) {
      point.pendown = i == run.first ? run.attrs.pendown : true;
      const XY &xy = xy_[static_cast<std::size_t>(i) >> block_bits][i & (block_size - 1)];
      const Bars &b = bars_[static_cast<std::size_t>(bar) >> block_bits][bar & (block_size - 1)];
      point.x = xy.x, point.y = xy.y;
      if (keep_values_)
        point.value = values_[static_cast<std::size_t>(i) >> block_bits][i & (block_size - 1)];
      point.xmin = b.xmin, point.xmax = b.xmax, point.ymin = b.ymin, point.ymax = b.ymax;
      each(static_cast<const Point &>(point));
    }
  }
}

#endif
