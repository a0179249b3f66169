#include "stream_store.h"

#include <algorithm>
#include <cmath>

template <typename T>
void Ring<T>::grow() {
  std::size_t capacity = std::max<std::size_t>(64, data_.size() * 2);
  if (limit_ > 0) capacity = std::min(capacity, limit_);
  std::vector<T> bigger;
  bigger.reserve(capacity);
  for (std::size_t i = 0; i < count_; i++) bigger.push_back((*this)[i]);
  bigger.resize(capacity);
  data_.swap(bigger);
  head_ = 0;
}

template <typename T>
void Ring<T>::push(const T &value) {
  if (count_ == data_.size()) {
    if (limit_ > 0 && count_ == limit_) {
      // Full: the newest takes the oldest's place.
      data_[head_] = value;
      head_ = wrap(head_ + 1);
      return;
    }
    grow();
  }
  data_[wrap(head_ + count_)] = value;
  count_++;
}

int StreamStore::begin_dataset(const Dataset &dataset) {
  const std::size_t limit = window_.points > 0 ? static_cast<std::size_t>(window_.points) : 0;
  Lane lane;
  lane.dataset = dataset;
  lane.points = Ring<Entry>(limit);
  lane.bars = Ring<Bars>(limit);
  lanes_.push_back(std::move(lane));
  return static_cast<int>(lanes_.size() - 1);
}

double StreamStore::data_x(const Entry &e) const {
  const double v = axes_.transpose_axes ? e.y : e.x;
  return axes_.log_x ? std::pow(10.0, v) : v;
}

bool StreamStore::outside_span(const Lane &lane, const Entry &e) const {
  return std::fabs(lane.newest_x - data_x(e)) > window_.x_span;
}

void StreamStore::add(int dataset, const Point &p) {
  Lane &lane = lanes_[static_cast<std::size_t>(dataset)];
  added_++;
  if (!lane.started) {
    lane.attrs = p;
    lane.started = true;
  }
  const Entry e{p.x, p.y, p.pendown, p.have_x_errorbar, p.have_y_errorbar};
  const bool bars = p.have_x_errorbar || p.have_y_errorbar;
  if (bars && !lane.has_bars) {
    // The points kept so far had none: they get empty ones, so that the
    // two rings stay in step.
    lane.has_bars = true;
    for (std::size_t i = 0; i < lane.points.size(); i++) lane.bars.push(Bars{});
  }
  lane.points.push(e);
  if (lane.has_bars) lane.bars.push(Bars{p.xmin, p.xmax, p.ymin, p.ymax});
  if (window_.x_span_given) {
    // The oldest points go once they are out of the span; points out of it
    // behind one still in it (x not increasing) go at the next fill.
    lane.newest_x = data_x(e);
    while (lane.points.size() > 1 && outside_span(lane, lane.points.front())) {
      lane.points.pop_front();
      if (lane.has_bars) lane.bars.pop_front();
    }
  }
}

std::size_t StreamStore::size() const {
  std::size_t n = 0;
  for (const Lane &lane : lanes_) n += lane.points.size();
  return n;
}

void StreamStore::fill(PointStore *points, std::vector<Dataset> *datasets) {
  points->clear();
  datasets->clear();
  for (Lane &lane : lanes_) {
    if (lane.points.empty()) continue;
    const Point &a = lane.attrs;
    Dataset d = lane.dataset;
    d.first_point = static_cast<int>(points->size());
    d.attributes = DatasetAttributes{a.symbol,     a.symbol_size,   a.symbol_font_name, a.linemode,
                                     a.line_width, a.fill_fraction, a.use_color};
    datasets->push_back(std::move(d));
    Point p = a;
    // A polyline begins at the dataset's first point kept, and again after
    // a point left out.
    bool pen = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lane.points.size(); i++) {
      const Entry &e = lane.points[i];
      if (window_.x_span_given && outside_span(lane, e)) {
        pen = false;
        continue;
      }
      p.x = e.x;
      p.y = e.y;
      p.pendown = pen && e.pendown;
      p.have_x_errorbar = e.have_x_errorbar;
      p.have_y_errorbar = e.have_y_errorbar;
      if (lane.has_bars) {
        const Bars &b = lane.bars[i];
        p.xmin = b.xmin, p.xmax = b.xmax, p.ymin = b.ymin, p.ymax = b.ymax;
      }
      points->append(p);
      pen = true;
      // The points kept move up over those left out, so that memory stays
      // bounded by the span.
      if (kept != i) {
        lane.points[kept] = e;
        if (lane.has_bars) lane.bars[kept] = lane.bars[i];
      }
      kept++;
    }
    lane.points.truncate(kept);
    if (lane.has_bars) lane.bars.truncate(kept);
  }
}
