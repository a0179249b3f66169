// The store of a stream keeps of each dataset what its window says, with
// its rings wrapped round many times, and gives it back as a collected
// graph's points: checked against a plain model that keeps everything and
// picks the window out at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stream_store.h"

namespace {

struct Kept {
  double x, y;
  bool pendown, bars;
  double ymin, ymax;
};

// The points of each dataset that the window keeps, as the store should
// draw them: the first one and every one after a point left out begin a
// polyline. x only increases here, so the span is exact.
std::vector<std::vector<Kept>> model(const std::vector<std::vector<Kept>> &all,
                                     const WindowSettings &w) {
  std::vector<std::vector<Kept>> out;
  for (const auto &d : all) {
    std::vector<Kept> keep;
    const double newest = d.empty() ? 0 : d.back().x;
    std::size_t first = 0;
    if (w.points > 0 && d.size() > static_cast<std::size_t>(w.points)) first = d.size() - w.points;
    for (std::size_t i = first; i < d.size(); i++)
      if (!w.x_span_given || std::fabs(newest - d[i].x) <= w.x_span) keep.push_back(d[i]);
    if (!keep.empty()) keep[0].pendown = false;
    out.push_back(keep);
  }
  return out;
}

void check(const WindowSettings &w, int datasets, int n) {
  StreamStore store(w, ReaderAxes{});
  std::vector<std::vector<Kept>> all(datasets);
  std::vector<int> ids;
  for (int d = 0; d < datasets; d++) ids.push_back(store.begin_dataset(Dataset{"-", 0, {}, {}}));
  PointStore points;
  std::vector<Dataset> listed;
  for (int i = 0; i < n; i++) {
    const int d = i % datasets;
    Point p{};
    p.x = i;
    p.y = std::sin(i * 0.1) * (d + 1);
    p.pendown = i % 97 != 0;  // gaps now and then
    p.linemode = d + 1;
    // The last dataset has error bars from its 50th point on.
    p.have_y_errorbar = d == datasets - 1 && i / datasets >= 50;
    p.ymin = p.y - 1, p.ymax = p.y + 2;
    store.add(ids[d], p);
    all[d].push_back({p.x, p.y, p.pendown, p.have_y_errorbar, p.ymin, p.ymax});
    // Fills in the middle of the stream, as updates make them.
    if (i % 1013 == 0) store.fill(&points, &listed);
  }
  store.fill(&points, &listed);
  const auto want = model(all, w);
  std::size_t total = 0;
  for (const auto &d : want) total += d.size();
  ASSERT_EQ(static_cast<std::size_t>(points.size()), total);
  ASSERT_EQ(listed.size(), want.size());
  PointStore::Cursor c(points);
  for (std::size_t d = 0; d < want.size(); d++) {
    EXPECT_EQ(listed[d].attributes.linemode, static_cast<int>(d) + 1);
    for (const Kept &k : want[d]) {
      const Point &p = c.next();
      ASSERT_EQ(p.x, k.x) << "dataset " << d;
      EXPECT_EQ(p.y, k.y);
      EXPECT_EQ(p.pendown, k.pendown) << "at x " << k.x;
      EXPECT_EQ(p.have_y_errorbar, k.bars);
      if (k.bars) {
        EXPECT_EQ(p.ymax, k.ymax);
      }
    }
  }
}

TEST(StreamStore, KeepsEverythingWithoutAWindow) { check(WindowSettings{}, 2, 5000); }

TEST(StreamStore, KeepsTheLastPointsOfEachDataset) {
  WindowSettings w;
  w.points = 100;
  check(w, 3, 30000);
}

TEST(StreamStore, KeepsThePointsWithinTheSpan) {
  WindowSettings w;
  w.x_span = 250.5;
  w.x_span_given = true;
  check(w, 3, 30000);
}

TEST(StreamStore, BothWindowsKeepTheNarrower) {
  WindowSettings w;
  w.points = 40;
  w.x_span = 60;
  w.x_span_given = true;
  check(w, 2, 10000);
}

// Memory stays with the window: what is kept never exceeds it.
TEST(StreamStore, HoldsNoMoreThanTheWindow) {
  WindowSettings w;
  w.points = 10;
  StreamStore store(w, ReaderAxes{});
  const int d = store.begin_dataset(Dataset{"-", 0, {}, {}});
  Point p{};
  for (int i = 0; i < 100000; i++) {
    p.x = i;
    store.add(d, p);
  }
  EXPECT_EQ(store.size(), 10u);
  EXPECT_EQ(store.added(), 100000u);
}

}  // namespace
