// Entry points that build paths and draw shapes. Each floating form writes
// its own metafile command; each integer form writes the command with
// integer (P) arguments, so that values are kept exactly.
#include <cmath>

#include "api_internal.h"

using namespace vx;

namespace {

// Turns an offset into an absolute point by adding it to the current position. It reads st.pos at
// the moment it is called, so the relative entry points call it inside their lambdas, before the
// do_ function they feed changes the position.
Point rel(const vx_plotter *p, double dx, double dy) {
  return {p->st.pos.x + dx, p->st.pos.y + dy};
}

// Shared body of the four move calls. With a driver table the core acts on the move; with p->ops
// null just the path state behind the metafile is updated. The other do_ helpers split in the same
// way, and each finishes by setting st.pos, from which the next relative call is measured.
int do_move(vx_plotter *p, Point to) {
  if (p->ops)
    render_move(p, to);
  else
    meta_path(p, MetaPath::moves);
  // Set after render_move, which therefore still finds the old position in st.pos.
  p->st.pos = to;
  return 0;
}

// Adds a segment from the current position to the given point. MetaPath::grows marks the path as
// still open for more, in contrast to the shapes below that pass MetaPath::ends.
int do_cont(vx_plotter *p, Point to) {
  if (p->ops)
    render_line(p, to);
  else
    meta_path(p, MetaPath::grows);
  p->st.pos = to;
  return 0;
}

// Draws from one given point to another, joining the path under way when it can. With the position
// at (5,5) and a path open, a line from (5,5) to (9,5) just extends it, while a line from (0,0)
// first moves there and so breaks off from what came before.
int do_line(vx_plotter *p, Point from, Point to) {
  if (p->ops) {
    // The comparison is exact, with no tolerance, so a start that differs by a rounding error
    // counts as a new one. An empty path needs the move even when the start equals the position,
    // since there is nothing yet to extend.
    if (from.x != p->st.pos.x || from.y != p->st.pos.y || p->path.empty()) {
      render_move(p, from);
      p->st.pos = from;  // the line starts here, not at the old position
    }
    render_line(p, to);
  } else {
    // Without a driver the start is not compared with the position; the path state is told that it
    // grows in either case.
    meta_path(p, MetaPath::grows);
  }
  p->st.pos = to;
  return 0;
}

// Draws a box given by two opposite corners, in either order as far as the position is concerned,
// and records it as a shape that ends the path.
int do_box(vx_plotter *p, Point c0, Point c1) {
  if (p->ops)
    render_box(p, c0, c1);
  else
    meta_path(p, MetaPath::ends);
  // The position becomes the centre, not a corner: corners (0,0) and (10,4) leave it at (5,2). The
  // relative box calls that follow measure from there.
  p->st.pos = {(c0.x + c1.x) / 2, (c0.y + c1.y) / 2};
  return 0;
}

// Serves circles as well, which pass the same radius twice and an angle of 0. The position ends at
// the centre, so a relative circle with offset (0,0) is concentric with the one before.
int do_ellipse(vx_plotter *p, Point c, double rx, double ry, double angle) {
  if (p->ops)
    render_ellipse(p, c, rx, ry, angle);
  else
    meta_path(p, MetaPath::ends);
  p->st.pos = c;
  return 0;
}

// Takes the centre first, then the two ends. The start is handed to render_arc without the
// comparison do_line makes here, and the position moves to the end of the arc, so a following cont
// goes on from there.
int do_arc(vx_plotter *p, Point c, Point from, Point to) {
  if (p->ops)
    render_arc(p, c, from, to);
  else
    meta_path(p, MetaPath::grows);
  p->st.pos = to;
  return 0;
}

// Same contract as do_arc, with the elliptic renderer: centre, start, end, and the position left
// at the end.
int do_ellarc(vx_plotter *p, Point c, Point from, Point to) {
  if (p->ops)
    render_ellarc(p, c, from, to);
  else
    meta_path(p, MetaPath::grows);
  p->st.pos = to;
  return 0;
}

// The position moves to p2, the last point of the curve; the control point p1 does not affect it.
int do_bezier2(vx_plotter *p, Point p0, Point p1, Point p2) {
  if (p->ops)
    render_bezier2(p, p0, p1, p2);
  else
    meta_path(p, MetaPath::grows);
  p->st.pos = p2;
  return 0;
}

// As do_bezier2 with two control points, so the position moves to p3.
int do_bezier3(vx_plotter *p, Point p0, Point p1, Point p2, Point p3) {
  if (p->ops)
    render_bezier3(p, p0, p1, p2, p3);
  else
    meta_path(p, MetaPath::grows);
  p->st.pos = p3;
  return 0;
}

// A point is a shape of its own: it ends the path in the metafile state and leaves the position on
// itself.
int do_point(vx_plotter *p, Point at) {
  if (p->ops)
    render_point(p, at);
  else
    meta_path(p, MetaPath::ends);
  p->st.pos = at;
  return 0;
}

// The type and size go to render_marker as they come; the position is left at the marker's point.
int do_marker(vx_plotter *p, Point at, int type, double size) {
  if (p->ops)
    render_marker(p, at, type, size);
  else
    meta_path(p, MetaPath::ends);
  p->st.pos = at;
  return 0;
}

// The points of vx_fcontv_r: each is what one vx_fcont_r would be, and
// the metafile records it so; a run of finite points reaches the core in
// one call.
int cont_points(vx_plotter *p, int n, const double *xy) {
  // A null list is accepted when n is 0, and the call then returns 0 without doing anything. The
  // test must come before the loop, which reads xy without further checks.
  if (n < 0 || (n > 0 && xy == nullptr)) {
    report(p, "%s: a list of points of a negative length, or without its values, is disregarded\n",
           report_name());
    return -1;
  }
  // One bad point makes the whole call return -1, but the finite points on both sides of it are
  // still recorded and drawn.
  int result = 0;
  // Each pass takes the finite run [i, j) and then the one bad point that stopped it. For four
  // points with a NaN in the third, the first pass draws points 0 and 1, reports point 2 and sets
  // i to 3; the second draws point 3, and the result is -1.
  for (int i = 0; i < n;) {
    int j = i;
    while (j < n && std::isfinite(xy[2 * j]) && std::isfinite(xy[2 * j + 1])) j++;
    // The run is empty when the list starts with a bad point or has two in a row; without this
    // test the position would be read from the pair before the run.
    if (j > i) {
      // One command is recorded for each point, with the same ')' that vx_fcont_r uses, so the
      // metafile holds no trace of the list form.
      for (int k = i; k < j; k++) record(p, reals(')', xy[2 * k], xy[2 * k + 1]));
      if (p->ops)
        render_lines(p, xy + 2 * i, j - i);
      else
        meta_path(p, MetaPath::grows);
      // The last point of the run is number j - 1, whose values sit at 2j - 2 and 2j - 1. A bad
      // point leaves the position alone, so the next run continues from the last finite one.
      p->st.pos = {xy[2 * j - 2], xy[2 * j - 1]};
    }
    if (j < n) {
      finite_args(p, xy[2 * j], xy[2 * j + 1]);  // reported once
      result = -1;
      // Stepping over the bad point is what lets the loop end: when the run was empty, i would
      // otherwise stay where it is.
      j++;
    }
    i = j;
  }
  return result;
}

// The record of a marker at real coordinates: R R I R.
struct MarkerRecord {
  // The order of the members matters, because marker() fills them by position.
  char cmd;
  double x, y;
  int type;
  double size;
  // The type is left out because an int cannot be NaN or infinite.
  bool valid(vx_plotter *p) const { return finite_args(p, x, y, size); }
  // The order of the writes is the layout of the command: coordinates, then the type as an integer
  // between the reals, then the size.
  void write(vx_plotter *p) const {
    MetaWriter &w = *p->meta;
    meta_begin(w, cmd);
    meta_real(w, x);
    meta_real(w, y);
    meta_int(w, type);
    meta_real(w, size);
    meta_end(w);
  }
};
// Needed because the floating marker calls mix an int with reals; the integer marker calls have
// four ints and use ints() instead.
MarkerRecord marker(char cmd, double x, double y, int type, double size) {
  return {cmd, x, y, type, size};
}

}  // namespace

extern "C" {

// move
int vx_fmove_r(Plotter *p, double x, double y) {
  // The pattern of nearly all calls below: draw() gets the call's name, the record for the
  // metafile and a lambda with the action. The record holds the caller's own arguments.
  return draw(p, "vx_fmove_r", reals('$', x, y), [&] { return do_move(p, {x, y}); });
}
// The integers are recorded as they are and widened to double just for the drawing, which is exact
// for a 32-bit int.
int vx_move_r(Plotter *p, int x, int y) {
  return draw(p, "vx_move_r", ints('m', x, y), [&] { return do_move(p, {double(x), double(y)}); });
}
// The record keeps the offset, not the point it leads to, so a reader of the metafile has to track
// the position as this code does.
int vx_fmoverel_r(Plotter *p, double dx, double dy) {
  return draw(p, "vx_fmoverel_r", reals('%', dx, dy), [&] { return do_move(p, rel(p, dx, dy)); });
}
int vx_moverel_r(Plotter *p, int dx, int dy) {
  return draw(p, "vx_moverel_r", ints('M', dx, dy), [&] { return do_move(p, rel(p, dx, dy)); });
}

// cont
int vx_fcont_r(Plotter *p, double x, double y) {
  return draw(p, "vx_fcont_r", reals(')', x, y), [&] { return do_cont(p, {x, y}); });
}
// Goes through api() rather than draw(), since there is no single record for the list: cont_points
// records and checks the points itself.
int vx_fcontv_r(Plotter *p, int n, const double *xy) {
  return api(p, "vx_fcontv_r", [&] { return cont_points(p, n, xy); });
}
int vx_cont_r(Plotter *p, int x, int y) {
  return draw(p, "vx_cont_r", ints('n', x, y), [&] { return do_cont(p, {double(x), double(y)}); });
}
int vx_fcontrel_r(Plotter *p, double dx, double dy) {
  return draw(p, "vx_fcontrel_r", reals('_', dx, dy), [&] { return do_cont(p, rel(p, dx, dy)); });
}
int vx_contrel_r(Plotter *p, int dx, int dy) {
  return draw(p, "vx_contrel_r", ints('N', dx, dy), [&] { return do_cont(p, rel(p, dx, dy)); });
}

// line
int vx_fline_r(Plotter *p, double x0, double y0, double x1, double y1) {
  return draw(p, "vx_fline_r", reals('8', x0, y0, x1, y1), [&] {
    return do_line(p, {x0, y0}, {x1, y1});
  });
}
int vx_line_r(Plotter *p, int x0, int y0, int x1, int y1) {
  return draw(p, "vx_line_r", ints('l', x0, y0, x1, y1), [&] {
    return do_line(p, {double(x0), double(y0)}, {double(x1), double(y1)});
  });
}
// Both ends are measured from the position before the call, not the second from the first. From
// (10,10), offsets (1,0) and (5,0) give a line from (11,10) to (15,10).
int vx_flinerel_r(Plotter *p, double dx0, double dy0, double dx1, double dy1) {
  return draw(p, "vx_flinerel_r", reals('9', dx0, dy0, dx1, dy1),
              [&] { return do_line(p, rel(p, dx0, dy0), rel(p, dx1, dy1)); });
}
int vx_linerel_r(Plotter *p, int dx0, int dy0, int dx1, int dy1) {
  return draw(p, "vx_linerel_r", ints('I', dx0, dy0, dx1, dy1),
              [&] { return do_line(p, rel(p, dx0, dy0), rel(p, dx1, dy1)); });
}

// box
int vx_fbox_r(Plotter *p, double x0, double y0, double x1, double y1) {
  return draw(p, "vx_fbox_r", reals('3', x0, y0, x1, y1), [&] {
    return do_box(p, {x0, y0}, {x1, y1});
  });
}
int vx_box_r(Plotter *p, int x0, int y0, int x1, int y1) {
  return draw(p, "vx_box_r", ints('B', x0, y0, x1, y1), [&] {
    return do_box(p, {double(x0), double(y0)}, {double(x1), double(y1)});
  });
}
// Both corners are offsets from the old position, and the position then moves to the box's centre.
// Offsets (0,0) and (10,4) from the origin leave it at (5,2), so the same call again draws from
// (5,2) to (15,6); offsets of opposite sign, such as (-5,-2) and (5,2), repeat in place.
int vx_fboxrel_r(Plotter *p, double dx0, double dy0, double dx1, double dy1) {
  return draw(p, "vx_fboxrel_r", reals('4', dx0, dy0, dx1, dy1),
              [&] { return do_box(p, rel(p, dx0, dy0), rel(p, dx1, dy1)); });
}
int vx_boxrel_r(Plotter *p, int dx0, int dy0, int dx1, int dy1) {
  return draw(p, "vx_boxrel_r", ints('H', dx0, dy0, dx1, dy1),
              [&] { return do_box(p, rel(p, dx0, dy0), rel(p, dx1, dy1)); });
}

// circle
int vx_fcircle_r(Plotter *p, double x, double y, double r) {
  return draw(p, "vx_fcircle_r", reals('5', x, y, r), [&] {
    return do_ellipse(p, {x, y}, r, r, 0);
  });
}
int vx_circle_r(Plotter *p, int x, int y, int r) {
  return draw(p, "vx_circle_r", ints('c', x, y, r), [&] {
    return do_ellipse(p, {double(x), double(y)}, r, r, 0);
  });
}
// Only the centre is relative; the radius is passed on as given.
int vx_fcirclerel_r(Plotter *p, double dx, double dy, double r) {
  return draw(p, "vx_fcirclerel_r", reals('6', dx, dy, r),
              [&] { return do_ellipse(p, rel(p, dx, dy), r, r, 0); });
}
int vx_circlerel_r(Plotter *p, int dx, int dy, int r) {
  return draw(p, "vx_circlerel_r", ints('G', dx, dy, r),
              [&] { return do_ellipse(p, rel(p, dx, dy), r, r, 0); });
}

// ellipse
int vx_fellipse_r(Plotter *p, double x, double y, double rx, double ry, double angle) {
  return draw(p, "vx_fellipse_r", reals('{', x, y, rx, ry, angle), [&] {
    return do_ellipse(p, {x, y}, rx, ry, angle);
  });
}
int vx_ellipse_r(Plotter *p, int x, int y, int rx, int ry, int angle) {
  return draw(p, "vx_ellipse_r", ints('+', x, y, rx, ry, angle), [&] {
    return do_ellipse(p, {double(x), double(y)}, rx, ry, angle);
  });
}
// The offset applies to the centre alone, and the radii and angle are taken as they stand.
int vx_fellipserel_r(Plotter *p, double dx, double dy, double rx, double ry, double angle) {
  return draw(p, "vx_fellipserel_r", reals('[', dx, dy, rx, ry, angle),
              [&] { return do_ellipse(p, rel(p, dx, dy), rx, ry, angle); });
}
int vx_ellipserel_r(Plotter *p, int dx, int dy, int rx, int ry, int angle) {
  return draw(p, "vx_ellipserel_r", ints('=', dx, dy, rx, ry, angle),
              [&] { return do_ellipse(p, rel(p, dx, dy), rx, ry, angle); });
}

// arc
int vx_farc_r(Plotter *p, double xc, double yc, double x0, double y0, double x1, double y1) {
  return draw(p, "vx_farc_r", reals('1', xc, yc, x0, y0, x1, y1), [&] {
    return do_arc(p, {xc, yc}, {x0, y0}, {x1, y1});
  });
}
int vx_arc_r(Plotter *p, int xc, int yc, int x0, int y0, int x1, int y1) {
  return draw(p, "vx_arc_r", ints('a', xc, yc, x0, y0, x1, y1), [&] {
    return do_arc(p, {double(xc), double(yc)}, {double(x0), double(y0)}, {double(x1), double(y1)});
  });
}
// The centre and both ends are each offset from the position before the call; the ends are not
// measured from the centre.
int vx_farcrel_r(Plotter *p, double dxc, double dyc, double dx0, double dy0, double dx1,
                 double dy1) {
  return draw(p, "vx_farcrel_r", reals('2', dxc, dyc, dx0, dy0, dx1, dy1),
              [&] { return do_arc(p, rel(p, dxc, dyc), rel(p, dx0, dy0), rel(p, dx1, dy1)); });
}
int vx_arcrel_r(Plotter *p, int dxc, int dyc, int dx0, int dy0, int dx1, int dy1) {
  return draw(p, "vx_arcrel_r", ints('A', dxc, dyc, dx0, dy0, dx1, dy1),
              [&] { return do_arc(p, rel(p, dxc, dyc), rel(p, dx0, dy0), rel(p, dx1, dy1)); });
}

// elliptic arc
int vx_fellarc_r(Plotter *p, double xc, double yc, double x0, double y0, double x1, double y1) {
  return draw(p, "vx_fellarc_r", reals('}', xc, yc, x0, y0, x1, y1), [&] {
    return do_ellarc(p, {xc, yc}, {x0, y0}, {x1, y1});
  });
}
int vx_ellarc_r(Plotter *p, int xc, int yc, int x0, int y0, int x1, int y1) {
  return draw(p, "vx_ellarc_r", ints('?', xc, yc, x0, y0, x1, y1), [&] {
    return do_ellarc(p, {double(xc), double(yc)}, {double(x0), double(y0)},
                     {double(x1), double(y1)});
  });
}
// As in the relative arc, all three points share the old position as their origin.
int vx_fellarcrel_r(Plotter *p, double dxc, double dyc, double dx0, double dy0, double dx1,
                    double dy1) {
  return draw(p, "vx_fellarcrel_r", reals('|', dxc, dyc, dx0, dy0, dx1, dy1),
              [&] { return do_ellarc(p, rel(p, dxc, dyc), rel(p, dx0, dy0), rel(p, dx1, dy1)); });
}
int vx_ellarcrel_r(Plotter *p, int dxc, int dyc, int dx0, int dy0, int dx1, int dy1) {
  return draw(p, "vx_ellarcrel_r", ints('/', dxc, dyc, dx0, dy0, dx1, dy1),
              [&] { return do_ellarc(p, rel(p, dxc, dyc), rel(p, dx0, dy0), rel(p, dx1, dy1)); });
}

// quadratic Bézier
int vx_fbezier2_r(Plotter *p, double x0, double y0, double x1, double y1, double x2, double y2) {
  return draw(p, "vx_fbezier2_r", reals('`', x0, y0, x1, y1, x2, y2), [&] {
    return do_bezier2(p, {x0, y0}, {x1, y1}, {x2, y2});
  });
}
int vx_bezier2_r(Plotter *p, int x0, int y0, int x1, int y1, int x2, int y2) {
  return draw(p, "vx_bezier2_r", ints('q', x0, y0, x1, y1, x2, y2), [&] {
    return do_bezier2(p, {double(x0), double(y0)}, {double(x1), double(y1)},
                      {double(x2), double(y2)});
  });
}
// Control and end points are all offset from the position before the call, not chained from point
// to point. From (10,10), offsets (0,0), (5,5), (10,0) give a curve from (10,10) to (20,10).
int vx_fbezier2rel_r(Plotter *p, double dx0, double dy0, double dx1, double dy1, double dx2,
                     double dy2) {
  return draw(p, "vx_fbezier2rel_r", reals('\'', dx0, dy0, dx1, dy1, dx2, dy2),
              [&] { return do_bezier2(p, rel(p, dx0, dy0), rel(p, dx1, dy1), rel(p, dx2, dy2)); });
}
int vx_bezier2rel_r(Plotter *p, int dx0, int dy0, int dx1, int dy1, int dx2, int dy2) {
  return draw(p, "vx_bezier2rel_r", ints('r', dx0, dy0, dx1, dy1, dx2, dy2),
              [&] { return do_bezier2(p, rel(p, dx0, dy0), rel(p, dx1, dy1), rel(p, dx2, dy2)); });
}

// cubic Bézier
int vx_fbezier3_r(Plotter *p, double x0, double y0, double x1, double y1, double x2, double y2,
                  double x3, double y3) {
  return draw(p, "vx_fbezier3_r", reals(',', x0, y0, x1, y1, x2, y2, x3, y3), [&] {
    return do_bezier3(p, {x0, y0}, {x1, y1}, {x2, y2}, {x3, y3});
  });
}
int vx_bezier3_r(Plotter *p, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  return draw(p, "vx_bezier3_r", ints('y', x0, y0, x1, y1, x2, y2, x3, y3), [&] {
    return do_bezier3(p, {double(x0), double(y0)}, {double(x1), double(y1)},
                      {double(x2), double(y2)}, {double(x3), double(y3)});
  });
}
// The four rel() calls are evaluated before do_bezier3 runs, so they all see the same position
// although that function changes it.
int vx_fbezier3rel_r(Plotter *p, double dx0, double dy0, double dx1, double dy1, double dx2,
                     double dy2, double dx3, double dy3) {
  return draw(p, "vx_fbezier3rel_r", reals('.', dx0, dy0, dx1, dy1, dx2, dy2, dx3, dy3), [&] {
    return do_bezier3(p, rel(p, dx0, dy0), rel(p, dx1, dy1), rel(p, dx2, dy2), rel(p, dx3, dy3));
  });
}
int vx_bezier3rel_r(Plotter *p, int dx0, int dy0, int dx1, int dy1, int dx2, int dy2, int dx3,
                    int dy3) {
  return draw(p, "vx_bezier3rel_r", ints('z', dx0, dy0, dx1, dy1, dx2, dy2, dx3, dy3), [&] {
    return do_bezier3(p, rel(p, dx0, dy0), rel(p, dx1, dy1), rel(p, dx2, dy2), rel(p, dx3, dy3));
  });
}

// point
int vx_fpoint_r(Plotter *p, double x, double y) {
  return draw(p, "vx_fpoint_r", reals('^', x, y), [&] { return do_point(p, {x, y}); });
}
int vx_point_r(Plotter *p, int x, int y) {
  return draw(p, "vx_point_r", ints('p', x, y), [&] {
    return do_point(p, {double(x), double(y)});
  });
}
int vx_fpointrel_r(Plotter *p, double dx, double dy) {
  return draw(p, "vx_fpointrel_r", reals('&', dx, dy), [&] { return do_point(p, rel(p, dx, dy)); });
}
int vx_pointrel_r(Plotter *p, int dx, int dy) {
  return draw(p, "vx_pointrel_r", ints('P', dx, dy), [&] { return do_point(p, rel(p, dx, dy)); });
}

// marker
int vx_fmarker_r(Plotter *p, double x, double y, int type, double size) {
  return draw(p, "vx_fmarker_r", marker('!', x, y, type, size), [&] {
    return do_marker(p, {x, y}, type, size);
  });
}
// The size is an int here and widens to double for do_marker, the same function the floating form
// uses.
int vx_marker_r(Plotter *p, int x, int y, int type, int size) {
  return draw(p, "vx_marker_r", ints('Y', x, y, type, size), [&] {
    return do_marker(p, {double(x), double(y)}, type, size);
  });
}
int vx_fmarkerrel_r(Plotter *p, double dx, double dy, int type, double size) {
  return draw(p, "vx_fmarkerrel_r", marker('@', dx, dy, type, size),
              [&] { return do_marker(p, rel(p, dx, dy), type, size); });
}
int vx_markerrel_r(Plotter *p, int dx, int dy, int type, int size) {
  return draw(p, "vx_markerrel_r", ints('Z', dx, dy, type, size),
              [&] { return do_marker(p, rel(p, dx, dy), type, size); });
}

// path structure
int vx_endpath_r(Plotter *p) {
  // The three calls of this group draw no shape and take no coordinates, so they use api() and
  // record their command themselves, before the driver acts.
  return api(p, "vx_endpath_r", [&] {
    record(p, ints('E'));
    if (p->ops) render_end_path(p);
    // Runs with or without a driver, unlike in the do_ helpers, where meta_path is the alternative
    // to rendering.
    meta_path(p, MetaPath::ends);
    return 0;
  });
}
int vx_endsubpath_r(Plotter *p) {
  return api(p, "vx_endsubpath_r", [&] {
    record(p, ints(']'));
    if (p->ops) render_end_subpath(p);
    // Reports the end of a subpath as its own state, distinct from the end of the whole path.
    meta_path(p, MetaPath::ends_subpath);
    return 0;
  });
}
int vx_closepath_r(Plotter *p) {
  // Records the command and closes the subpath in the core; the metafile's path state is not told
  // of it here.
  return api(p, "vx_closepath_r", [&] {
    record(p, ints('k'));
    if (p->ops) render_close_subpath(p);
    return 0;
  });
}

}  // extern "C"
