// stream_store.h: what a graph drawn as a stream (--stream) keeps of its
// input: the points of each dataset, or only those of its rolling window
// (--window N: the last N points; --window-x SPAN: the points whose x lies
// within SPAN of the x of its newest point). Each dataset is a ring that
// overwrites its oldest points, so memory is bounded by the window however
// long the stream runs, and a point costs constant time to keep.
//
// At each update the store is copied into the figure's point store and
// dataset list (time in proportion to what the windows hold), which the
// figure is then drawn from as any collected graph is.
#ifndef GRAPH_STREAM_STORE_H
#define GRAPH_STREAM_STORE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "point.h"
#include "point_store.h"
#include "reader.h"

// The rolling window of every dataset of a stream.
struct WindowSettings {
  long long points = 0;  // at most this many points of each dataset; 0: no limit
  double x_span = 0.0;   // only points within this of the newest x
  bool x_span_given = false;
};

// A ring of values that grows up to its limit, then overwrites its oldest.
template <typename T>
class Ring {
 public:
  explicit Ring(std::size_t limit = 0) : limit_(limit) {}
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const T &operator[](std::size_t i) const { return data_[wrap(head_ + i)]; }
  T &operator[](std::size_t i) { return data_[wrap(head_ + i)]; }
  const T &front() const { return (*this)[0]; }
  void push(const T &value);
  void pop_front() {
    head_ = wrap(head_ + 1);
    --count_;
  }
  // Keeps the first n values.
  void truncate(std::size_t n) { count_ = n; }

 private:
  std::size_t wrap(std::size_t i) const { return i >= data_.size() ? i - data_.size() : i; }
  void grow();
  std::vector<T> data_;
  std::size_t limit_;  // 0: none
  std::size_t head_ = 0, count_ = 0;
};

class StreamStore : public PointSink {
 public:
  // `axes` tells which value of a point is the x of the data as read (the
  // second, on transposed axes) and whether it is on a logarithmic scale,
  // so that --window-x measures its span in the units of the data.
  StreamStore(const WindowSettings &window, const ReaderAxes &axes)
      : window_(window), axes_(axes) {}

  int begin_dataset(const Dataset &dataset) override;
  void add(int dataset, const Point &point) override;

  // Points kept, over all datasets, and points ever added.
  std::size_t size() const;
  unsigned long long added() const { return added_; }
  // Whether a fill may leave points out (--window-x, on x that goes back).
  bool trimmed_by_fill() const { return window_.x_span_given; }
  // Replaces the points and datasets with what the store holds, dataset
  // after dataset, each one's first point beginning its polyline.
  void fill(PointStore *points, std::vector<Dataset> *datasets);

 private:
  struct Entry {
    double x, y;
    bool pendown;
    bool have_x_errorbar, have_y_errorbar;
  };
  struct Bars {
    double xmin, xmax, ymin, ymax;
  };
  struct Lane {
    Dataset dataset;  // its input, name and place in its file
    Point attrs{};    // of its first point
    bool started = false;
    Ring<Entry> points;
    bool has_bars = false;
    Ring<Bars> bars;  // beside `points`, one for each, once a point has error bars
    double newest_x = 0.0;
  };
  double data_x(const Entry &e) const;
  bool outside_span(const Lane &lane, const Entry &e) const;

  WindowSettings window_;
  ReaderAxes axes_;
  std::vector<Lane> lanes_;
  unsigned long long added_ = 0;
};

#endif
