// A window's gestures read against the figures of its page: the data under
// the pointer stay under it, a drag carries them with the pointer, a box
// becomes the view, views that cannot be drawn are not asked for, and the
// full view is the one described before events were read.
#include <gtest/gtest.h>

#include <cmath>

#include "drivers/view_gestures.h"

namespace vx {
namespace {

// A plot area from 100 to 500 device units both ways, user coordinates
// being device units halved.
vx_figure figure(double x0, double x1, double y0, double y1, bool reversed_x = false,
                 bool log_y = false) {
  vx_figure f{};
  f.left = f.bottom = 50;
  f.right = f.top = 250;
  f.x.min = x0;
  f.x.max = x1;
  f.x.reversed = reversed_x;
  f.y.min = y0;
  f.y.max = y1;
  f.y.log = log_y;
  return f;
}
const Affine twice{2, 0, 0, 2, 0, 0};

FigureNote note_of(const vx_event &ev, const vx_figure &like) {
  vx_figure f = like;
  f.x.min = ev.x_min;
  f.x.max = ev.x_max;
  f.y.min = ev.y_min;
  f.y.max = ev.y_max;
  FigureViews v;
  v.note(f, twice);
  return v.figure(0);
}

TEST(ViewGestures, TheDataUnderThePointerStayUnderIt) {
  struct Case {
    vx_figure f;
    double factor;
    Point at;
  } cases[] = {
      {figure(0, 10, 0, 10), 0.5, {200, 150}},
      {figure(0, 10, -5, 5), 2.0, {480, 110}},
      {figure(0, 10, 0, 10, true), 0.8, {150, 420}},        // reversed x
      {figure(-3, 7, 0, 4, false, true), 0.3, {333, 250}},  // log y: axis units
  };
  for (const Case &c : cases) {
    FigureViews v;
    ASSERT_TRUE(v.note(c.f, twice));
    double x0, y0, x1, y1;
    axis_values_at(v.figure(0), c.at, &x0, &y0);
    vx_event ev;
    ASSERT_TRUE(v.zoom(0, c.factor, &c.at, &ev));
    EXPECT_EQ(ev.type, VX_EVENT_VIEW);
    EXPECT_NEAR(ev.x_max - ev.x_min, (c.f.x.max - c.f.x.min) * c.factor, 1e-12);
    EXPECT_NEAR(ev.y_max - ev.y_min, (c.f.y.max - c.f.y.min) * c.factor, 1e-12);
    axis_values_at(note_of(ev, c.f), c.at, &x1, &y1);
    EXPECT_NEAR(x1, x0, 1e-12);
    EXPECT_NEAR(y1, y0, 1e-12);
  }
}

TEST(ViewGestures, ADragCarriesTheDataWithThePointer) {
  for (bool reversed : {false, true}) {
    const vx_figure f = figure(0, 10, 100, 200, reversed);
    FigureViews v;
    v.note(f, twice);
    const Point from{150, 150}, to{390, 420};
    double x0, y0, x1, y1;
    axis_values_at(v.figure(0), from, &x0, &y0);
    vx_event ev;
    ASSERT_TRUE(FigureViews::drag(0, v.figure(0), from, to, &ev));
    axis_values_at(note_of(ev, f), to, &x1, &y1);
    EXPECT_NEAR(x1, x0, 1e-12);
    EXPECT_NEAR(y1, y0, 1e-12);
    // the view keeps its size
    EXPECT_NEAR(ev.x_max - ev.x_min, 10, 1e-12);
  }
}

TEST(ViewGestures, ABoxIsTheViewWhicheverWayItIsDrawn) {
  FigureViews v;
  v.note(figure(0, 10, 0, 10, true), twice);
  vx_event a, b;
  ASSERT_TRUE(v.box(0, {140, 180}, {300, 460}, &a));
  ASSERT_TRUE(v.box(0, {300, 460}, {140, 180}, &b));
  // x reversed: 140 is 9, 300 is 5; y: 180 is 2, 460 is 9
  EXPECT_NEAR(a.x_min, 5, 1e-12);
  EXPECT_NEAR(a.x_max, 9, 1e-12);
  EXPECT_NEAR(a.y_min, 2, 1e-12);
  EXPECT_NEAR(a.y_max, 9, 1e-12);
  EXPECT_EQ(a.x_min, b.x_min);
  EXPECT_EQ(a.y_max, b.y_max);
}

TEST(ViewGestures, PansAndKeyZoomsAreOfTheLimits) {
  FigureViews v;
  v.note(figure(0, 10, 0, 20), twice);
  vx_event ev;
  ASSERT_TRUE(v.pan(0, 0.1, -0.1, &ev));
  EXPECT_DOUBLE_EQ(ev.x_min, 1);
  EXPECT_DOUBLE_EQ(ev.y_max, 18);
  ASSERT_TRUE(v.zoom(0, 0.8, nullptr, &ev));
  EXPECT_DOUBLE_EQ(ev.x_min, 1);
  EXPECT_DOUBLE_EQ(ev.x_max, 9);
  EXPECT_DOUBLE_EQ(ev.y_min, 2);
}

TEST(ViewGestures, ViewsThatCannotBeDrawnAreNotAskedFor) {
  FigureViews v;
  vx_event ev;
  v.note(figure(1, 1 + 1e-11, 0, 1), twice);
  EXPECT_FALSE(v.zoom(0, 0.01, nullptr, &ev));  // the limits would blur
  EXPECT_TRUE(v.zoom(0, 2, nullptr, &ev));
  v.erased();
  v.note(figure(0, 1, 200, 300, false, true), twice);
  EXPECT_FALSE(v.zoom(0, 2, nullptr, &ev));  // beyond 10^307
  EXPECT_FALSE(v.pan(0, 0, 0.1, &ev));
  EXPECT_TRUE(v.pan(0, 0, -0.1, &ev));
  // a map that cannot be undone takes no gestures
  FigureViews flat;
  EXPECT_FALSE(flat.note(figure(0, 1, 0, 1), Affine{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(flat.count(), 0);
}

TEST(ViewGestures, TheFullViewIsTheLastDescribedBeforeEvents) {
  FigureViews v;
  vx_event ev;
  v.note(figure(0, 10, 0, 10), twice);
  v.erased();  // drawn again before the events: a stream's update
  v.note(figure(0, 20, 0, 10), twice);
  v.fix_full_views();
  v.erased();  // drawn again for a view
  v.note(figure(3, 4, 5, 6), twice);
  ASSERT_TRUE(v.full(0, &ev));
  EXPECT_EQ(ev.full, 1);
  EXPECT_EQ(ev.x_max, 20);
  EXPECT_EQ(v.figure(0).x.min, 3);
  v.begin_page();
  EXPECT_EQ(v.count(), 0);
}

TEST(ViewGestures, ThePointerIsOverTheFiguresOfThePageAsDrawnNow) {
  FigureViews v;
  v.note(figure(0, 1, 0, 1), twice);                     // 100 to 500
  v.note(figure(0, 1, 0, 1), Affine{1, 0, 0, 1, 0, 0});  // 50 to 250, on top
  EXPECT_EQ(v.at({400, 400}), 0);
  EXPECT_EQ(v.at({200, 200}), 1);
  EXPECT_EQ(v.at({20, 20}), -1);
  v.erased();
  v.note(figure(0, 1, 0, 1), twice);  // the page now has one
  EXPECT_EQ(v.at({200, 200}), 0);
  EXPECT_EQ(v.count(), 1);
}

}  // namespace
}  // namespace vx
