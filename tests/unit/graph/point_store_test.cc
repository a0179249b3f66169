// The compact store of collected points gives back exactly the Point
// records it was given, and the bounds taken from it are those of the
// plain array.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "misc.h"
#include "point_store.h"

namespace {

const char *const fonts[] = {"HersheySerif", "Times-Roman"};

// Points that change every attribute now and then, lift the pen alone or
// with a change, and carry error bars in some datasets: more than one
// block of them.
std::vector<Point> varied_points(int n) {
  std::vector<Point> out;
  for (int i = 0; i < n; i++) {
    Point p{};
    p.x = i * 0.5 - 3;
    p.y = (i * 7919 % 1000) / 100.0 - 2;
    p.value = i * 0.25 - 7;
    int dataset = i / 997;
    p.pendown = i % 997 != 0 && i % 5003 != 0 && !(i >= 150000 && i < 150004);
    p.symbol = dataset % 3;
    p.symbol_size = 0.03 + (dataset % 2) * 0.01;
    p.symbol_font_name = fonts[dataset % 2];
    p.linemode = dataset % 4 - 1;
    p.line_width = dataset % 5 == 0 ? -1 : 0.002;
    p.fill_fraction = dataset % 7 == 0 ? 0.5 : -1;
    p.use_color = dataset % 2 == 1;
    bool bars = dataset % 3 == 1;
    p.have_y_errorbar = bars && dataset % 2 == 0;
    p.have_x_errorbar = bars && dataset % 2 == 1;
    if (p.have_y_errorbar) p.ymin = p.y - 0.25, p.ymax = p.y + 0.5;
    if (p.have_x_errorbar) p.xmin = p.x - 1, p.xmax = p.x + 2;
    out.push_back(p);
  }
  return out;
}

void expect_same(const Point &a, const Point &b, int i, bool values = false) {
  if (values) {
    EXPECT_EQ(a.value, b.value) << i;
  }
  EXPECT_EQ(a.x, b.x) << i;
  EXPECT_EQ(a.y, b.y) << i;
  EXPECT_EQ(a.have_x_errorbar, b.have_x_errorbar) << i;
  EXPECT_EQ(a.have_y_errorbar, b.have_y_errorbar) << i;
  EXPECT_EQ(a.xmin, b.xmin) << i;
  EXPECT_EQ(a.xmax, b.xmax) << i;
  EXPECT_EQ(a.ymin, b.ymin) << i;
  EXPECT_EQ(a.ymax, b.ymax) << i;
  EXPECT_EQ(a.pendown, b.pendown) << i;
  EXPECT_EQ(a.symbol, b.symbol) << i;
  EXPECT_EQ(a.symbol_size, b.symbol_size) << i;
  EXPECT_EQ(a.symbol_font_name, b.symbol_font_name) << i;
  EXPECT_EQ(a.linemode, b.linemode) << i;
  EXPECT_EQ(a.line_width, b.line_width) << i;
  EXPECT_EQ(a.fill_fraction, b.fill_fraction) << i;
  EXPECT_EQ(a.use_color, b.use_color) << i;
}

TEST(PointStore, GivesBackEveryPointAsItWasGiven) {
  const std::vector<Point> points = varied_points(200000);
  PointStore store;
  for (const Point &p : points) store.append(p);
  ASSERT_EQ(store.size(), static_cast<int>(points.size()));
  PointStore::Cursor cursor(store);
  for (int i = 0; i < store.size(); i++) {
    expect_same(cursor.next(), points[i], i);
    if (::testing::Test::HasFailure()) return;
  }
  // Cleared for the next graph, it starts again from nothing.
  store.clear();
  EXPECT_EQ(store.size(), 0);
  store.append(points[5]);
  PointStore::Cursor again(store);
  expect_same(again.next(), points[5], 0);
}

TEST(PointStore, BoundsAreThoseTakenPointByPoint) {
  // Across a block's end, with points that are not numbers or infinite.
  std::vector<Point> points = varied_points(140000);
  points[1200].y = std::nan("");
  points[1300].x = INFINITY;
  points[1301].x = -INFINITY;
  points[135000].x = std::nan("");
  PointStore store;
  for (const Point &p : points) store.append(p);
  struct Case {
    int clip_mode;
    bool transpose, spec_min_x, spec_max_y;
  } cases[] = {{0, false, false, false},
               {1, false, true, false},
               {2, true, false, true},
               {1, true, true, true}};
  for (const Case &c : cases) {
    BoundsRequest r;
    r.x.min = 10, r.y.min = -1, r.x.max = 1e9, r.y.max = 3;
    r.x.spec_min = c.spec_min_x;
    r.y.spec_max = c.spec_max_y;
    r.transpose_axes = c.transpose;
    r.clip_mode = c.clip_mode;
    View a = data_bounds_by_point(store, r), b = data_bounds(store, r);
    const double va[4] = {a.x_min, a.y_min, a.x_max, a.y_max};
    const double vb[4] = {b.x_min, b.y_min, b.x_max, b.y_max};
    for (int k = 0; k < 4; k++)
      EXPECT_EQ(va[k], vb[k]) << "clip mode " << c.clip_mode << " limit " << k;
  }
}

TEST(PointStore, BoundsWithoutLimitsAreThoseTakenPointByPoint) {
  // The store's extent stands in for the walk when no limit is given:
  // points without bars, every pen and line mode, filled or not, in
  // stores filled whole or joined, and one with a point that the extent
  // cannot hold (which the walk then takes).
  std::vector<Point> points = varied_points(260000);
  for (Point &p : points) p.have_x_errorbar = p.have_y_errorbar = false;
  points[777].y = 1e300;
  points[1777].x = -1e300;
  for (int variant = 0; variant < 4; variant++) {
    std::vector<Point> these = points;
    if (variant == 3) these[99999].x = std::nan(""), these[99999].y = -5e5;
    PointStore store;
    if (variant == 2) {
      for (std::size_t at = 0; at < these.size(); at += 70001) {
        PointStore piece;
        for (std::size_t i = at; i < std::min(these.size(), at + 70001); i++)
          piece.append(these[i]);
        store.adopt(std::move(piece));
      }
    } else
      for (const Point &p : these) store.append(p);
    EXPECT_EQ(store.extent().finite, variant != 3);
    EXPECT_FALSE(store.any_bars());
    for (int clip_mode = 0; clip_mode < 3; clip_mode++)
      for (bool transpose : {false, true}) {
        BoundsRequest r;
        r.clip_mode = clip_mode;
        r.transpose_axes = transpose;
        View a = data_bounds_by_point(store, r), b = data_bounds(store, r);
        EXPECT_EQ(a.x_min, b.x_min) << variant << clip_mode << transpose;
        EXPECT_EQ(a.x_max, b.x_max) << variant << clip_mode << transpose;
        EXPECT_EQ(a.y_min, b.y_min) << variant << clip_mode << transpose;
        EXPECT_EQ(a.y_max, b.y_max) << variant << clip_mode << transpose;
      }
  }
}

}  // namespace

// Stores filled apart and joined (a file read in chunks on several
// threads) hold what one store filled with every point holds: the same
// points, runs and bounds, wherever the joins fall.
TEST(PointStore, JoinedStoresAreOneStore) {
  const std::vector<Point> points = varied_points(270000);
  PointStore whole;
  for (const Point &p : points) whole.append(p);
  for (bool values : {false, true})
    for (int pieces : {2, 7, 61}) {
      PointStore joined;
      if (values) joined.keep_values();
      std::size_t at = 0;
      for (int k = 0; k < pieces; k++) {
        PointStore piece;
        if (values) piece.keep_values();
        std::size_t end = k + 1 == pieces ? points.size() : points.size() * (k + 1) / pieces - k;
        piece.expect(static_cast<int>(end - at) / 2);
        for (; at < end; at++) piece.append(points[at]);
        piece.shrink_to_fit();
        joined.adopt(std::move(piece));
        EXPECT_EQ(piece.size(), 0);
      }
      // A point appended after a join goes on behind it.
      Point last = points.back();
      last.x += 1;
      joined.append(last);
      ASSERT_EQ(joined.size(), static_cast<int>(points.size()) + 1);
      PointStore::Cursor cursor(joined);
      for (int i = 0; i < static_cast<int>(points.size()); i++) {
        expect_same(cursor.next(), points[i], i, values);
        if (::testing::Test::HasFailure()) return;
      }
      expect_same(cursor.next(), last, -1, values);
      BoundsRequest request;
      request.x.spec_min = true;
      request.x.min = 10;
      request.clip_mode = 2;
      // A walk meets each point's value where it meets the point.
      int walked = 0;
      joined.walk(
          [&](const PointStore::Span &s) {
            EXPECT_GT(s.n, 0);
            EXPECT_EQ(s.value != nullptr, values);
            for (int k = 0; k < s.n; k++, walked++) {
              const Point &want = walked < static_cast<int>(points.size()) ? points[walked] : last;
              EXPECT_EQ(s.xy[k].x, want.x) << walked;
              if (values) {
                EXPECT_EQ(s.value[k], want.value) << walked;
              }
            }
          },
          [&](const Point &p) {
            const Point &want = walked < static_cast<int>(points.size()) ? points[walked] : last;
            expect_same(p, want, walked, values);
            walked++;
          });
      EXPECT_EQ(walked, joined.size());
      if (::testing::Test::HasFailure()) return;
      PointStore again;
      for (const Point &p : points) again.append(p);
      again.append(last);
      const View a = data_bounds(joined, request), b = data_bounds(again, request);
      EXPECT_EQ(a.x_min, b.x_min);
      EXPECT_EQ(a.x_max, b.x_max);
      EXPECT_EQ(a.y_min, b.y_min);
      EXPECT_EQ(a.y_max, b.y_max);
    }
}
