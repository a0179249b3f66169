// Entry points that build paths and draw shapes. Each floating form writes
// its own metafile command; each integer form writes the command with
// integer (P) arguments, so that values are kept exactly.
#include <cmath>

#include "api_internal.h"

using namespace vx;

namespace {

Point rel(const vx_plotter *p, double dx, double dy) {
  return {p->st.pos.x + dx, p->st.pos.y + dy};
}

int do_move(vx_plotter *p, Point to) {
  if (p->ops) render_move(p, to);
  else meta_path(p, MetaPath::moves);
  p->st.pos = to;
  return 0;
}

int do_cont(vx_plotter *p, Point to) {
  if (p->ops) render_line(p, to);
  else meta_path(p, MetaPath::grows);
  p->st.pos = to;
  return 0;
}

int do_line(vx_plotter *p, Point from, Point to) {
  if (p->ops) {
    if (from.x != p->st.pos.x || from.y != p->st.pos.y || p->path.empty()) {
      render_move(p, from);
      p->st.pos = from;  // the line starts here, not at the old position
    }
    render_line(p, to);
  } else {
    meta_path(p, MetaPath::grows);
  }
  p->st.pos = to;
  return 0;
}

int do_box(vx_plotter *p, Point c0, Point c1) {
  if (p->ops) render_box(p, c0, c1);
  else meta_path(p, MetaPath::ends);
  p->st.pos = {(c0.x + c1.x) / 2, (c0.y + c1.y) / 2};
  return 0;
}

int do_ellipse(vx_plotter *p, Point c, double rx, double ry, double angle) {
  if (p->ops) render_ellipse(p, c, rx, ry, angle);
  else meta_path(p, MetaPath::ends);
  p->st.pos = c;
  return 0;
}

int do_arc(vx_plotter *p, Point c, Point from, Point to) {
  if (p->ops) render_arc(p, c, from, to);
  else meta_path(p, MetaPath::grows);
  p->st.pos = to;
  return 0;
}

int do_ellarc(vx_plotter *p, Point c, Point from, Point to) {
  if (p->ops) render_ellarc(p, c, from, to);
  else meta_path(p, MetaPath::grows);
  p->st.pos = to;
  return 0;
}

int do_bezier2(vx_plotter *p, Point p0, Point p1, Point p2) {
  if (p->ops) render_bezier2(p, p0, p1, p2);
  else meta_path(p, MetaPath::grows);
  p->st.pos = p2;
  return 0;
}

int do_bezier3(vx_plotter *p, Point p0, Point p1, Point p2, Point p3) {
  if (p->ops) render_bezier3(p, p0, p1, p2, p3);
  else meta_path(p, MetaPath::grows);
  p->st.pos = p3;
  return 0;
}

int do_point(vx_plotter *p, Point at) {
  if (p->ops) render_point(p, at);
  else meta_path(p, MetaPath::ends);
  p->st.pos = at;
  return 0;
}

int do_marker(vx_plotter *p, Point at, int type, double size) {
  if (p->ops) render_marker(p, at, type, size);
  else meta_path(p, MetaPath::ends);
  p->st.pos = at;
  return 0;
}

}  // namespace

extern "C" {

// move
int vx_fmove_r(Plotter *p, double x, double y) try {
  if (!enter(p, "vx_fmove_r") || !finite_args(p, x, y)) return -1;
  if (p->meta) put_reals(p, '$', x, y);
  return call_result(p, do_move(p, {x, y}));
} catch (...) {
  return call_failed(p);
}
int vx_move_r(Plotter *p, int x, int y) try {
  if (!enter(p, "vx_move_r")) return -1;
  if (p->meta) put_ints(p, 'm', x, y);
  return call_result(p, do_move(p, {double(x), double(y)}));
} catch (...) {
  return call_failed(p);
}
int vx_fmoverel_r(Plotter *p, double dx, double dy) try {
  if (!enter(p, "vx_fmoverel_r") || !finite_args(p, dx, dy)) return -1;
  if (p->meta) put_reals(p, '%', dx, dy);
  return call_result(p, do_move(p, rel(p, dx, dy)));
} catch (...) {
  return call_failed(p);
}
int vx_moverel_r(Plotter *p, int dx, int dy) try {
  if (!enter(p, "vx_moverel_r")) return -1;
  if (p->meta) put_ints(p, 'M', dx, dy);
  return call_result(p, do_move(p, rel(p, dx, dy)));
} catch (...) {
  return call_failed(p);
}

// cont
int vx_fcont_r(Plotter *p, double x, double y) try {
  if (!enter(p, "vx_fcont_r") || !finite_args(p, x, y)) return -1;
  if (p->meta) put_reals(p, ')', x, y);
  return call_result(p, do_cont(p, {x, y}));
} catch (...) {
  return call_failed(p);
}
int vx_fcontv_r(Plotter *p, int n, const double *xy) try {
  if (!enter(p, "vx_fcontv_r")) return -1;
  if (n < 0 || (n > 0 && xy == nullptr)) {
    report(p, "%s: a list of points of a negative length, or without its values, is disregarded\n",
           report_name());
    return -1;
  }
  // Each point is what one vx_fcont_r would be, and the metafile records
  // it so; a run of finite points reaches the core in one call.
  int result = 0;
  for (int i = 0; i < n;) {
    int j = i;
    while (j < n && std::isfinite(xy[2 * j]) && std::isfinite(xy[2 * j + 1])) j++;
    if (j > i) {
      if (p->meta) {
        for (int k = i; k < j; k++) put_reals(p, ')', xy[2 * k], xy[2 * k + 1]);
        meta_path(p, MetaPath::grows);
      } else if (p->ops) {
        render_lines(p, xy + 2 * i, j - i);
      }
      p->st.pos = {xy[2 * j - 2], xy[2 * j - 1]};
    }
    if (j < n) {
      finite_args(p, xy[2 * j], xy[2 * j + 1]);  // reported once
      result = -1;
      j++;
    }
    i = j;
  }
  return call_result(p, result);
} catch (...) {
  return call_failed(p);
}
int vx_cont_r(Plotter *p, int x, int y) try {
  if (!enter(p, "vx_cont_r")) return -1;
  if (p->meta) put_ints(p, 'n', x, y);
  return call_result(p, do_cont(p, {double(x), double(y)}));
} catch (...) {
  return call_failed(p);
}
int vx_fcontrel_r(Plotter *p, double dx, double dy) try {
  if (!enter(p, "vx_fcontrel_r") || !finite_args(p, dx, dy)) return -1;
  if (p->meta) put_reals(p, '_', dx, dy);
  return call_result(p, do_cont(p, rel(p, dx, dy)));
} catch (...) {
  return call_failed(p);
}
int vx_contrel_r(Plotter *p, int dx, int dy) try {
  if (!enter(p, "vx_contrel_r")) return -1;
  if (p->meta) put_ints(p, 'N', dx, dy);
  return call_result(p, do_cont(p, rel(p, dx, dy)));
} catch (...) {
  return call_failed(p);
}

// line
int vx_fline_r(Plotter *p, double x0, double y0, double x1, double y1) try {
  if (!enter(p, "vx_fline_r") || !finite_args(p, x0, y0, x1, y1)) return -1;
  if (p->meta) put_reals(p, '8', x0, y0, x1, y1);
  return call_result(p, do_line(p, {x0, y0}, {x1, y1}));
} catch (...) {
  return call_failed(p);
}
int vx_line_r(Plotter *p, int x0, int y0, int x1, int y1) try {
  if (!enter(p, "vx_line_r")) return -1;
  if (p->meta) put_ints(p, 'l', x0, y0, x1, y1);
  return call_result(p, do_line(p, {double(x0), double(y0)}, {double(x1), double(y1)}));
} catch (...) {
  return call_failed(p);
}
int vx_flinerel_r(Plotter *p, double dx0, double dy0, double dx1, double dy1) try {
  if (!enter(p, "vx_flinerel_r") || !finite_args(p, dx0, dy0, dx1, dy1)) return -1;
  if (p->meta) put_reals(p, '9', dx0, dy0, dx1, dy1);
  return call_result(p, do_line(p, rel(p, dx0, dy0), rel(p, dx1, dy1)));
} catch (...) {
  return call_failed(p);
}
int vx_linerel_r(Plotter *p, int dx0, int dy0, int dx1, int dy1) try {
  if (!enter(p, "vx_linerel_r")) return -1;
  if (p->meta) put_ints(p, 'I', dx0, dy0, dx1, dy1);
  return call_result(p, do_line(p, rel(p, dx0, dy0), rel(p, dx1, dy1)));
} catch (...) {
  return call_failed(p);
}

// box
int vx_fbox_r(Plotter *p, double x0, double y0, double x1, double y1) try {
  if (!enter(p, "vx_fbox_r") || !finite_args(p, x0, y0, x1, y1)) return -1;
  if (p->meta) put_reals(p, '3', x0, y0, x1, y1);
  return call_result(p, do_box(p, {x0, y0}, {x1, y1}));
} catch (...) {
  return call_failed(p);
}
int vx_box_r(Plotter *p, int x0, int y0, int x1, int y1) try {
  if (!enter(p, "vx_box_r")) return -1;
  if (p->meta) put_ints(p, 'B', x0, y0, x1, y1);
  return call_result(p, do_box(p, {double(x0), double(y0)}, {double(x1), double(y1)}));
} catch (...) {
  return call_failed(p);
}
int vx_fboxrel_r(Plotter *p, double dx0, double dy0, double dx1, double dy1) try {
  if (!enter(p, "vx_fboxrel_r") || !finite_args(p, dx0, dy0, dx1, dy1)) return -1;
  if (p->meta) put_reals(p, '4', dx0, dy0, dx1, dy1);
  return call_result(p, do_box(p, rel(p, dx0, dy0), rel(p, dx1, dy1)));
} catch (...) {
  return call_failed(p);
}
int vx_boxrel_r(Plotter *p, int dx0, int dy0, int dx1, int dy1) try {
  if (!enter(p, "vx_boxrel_r")) return -1;
  if (p->meta) put_ints(p, 'H', dx0, dy0, dx1, dy1);
  return call_result(p, do_box(p, rel(p, dx0, dy0), rel(p, dx1, dy1)));
} catch (...) {
  return call_failed(p);
}

// circle
int vx_fcircle_r(Plotter *p, double x, double y, double r) try {
  if (!enter(p, "vx_fcircle_r") || !finite_args(p, x, y, r)) return -1;
  if (p->meta) put_reals(p, '5', x, y, r);
  return call_result(p, do_ellipse(p, {x, y}, r, r, 0));
} catch (...) {
  return call_failed(p);
}
int vx_circle_r(Plotter *p, int x, int y, int r) try {
  if (!enter(p, "vx_circle_r")) return -1;
  if (p->meta) put_ints(p, 'c', x, y, r);
  return call_result(p, do_ellipse(p, {double(x), double(y)}, r, r, 0));
} catch (...) {
  return call_failed(p);
}
int vx_fcirclerel_r(Plotter *p, double dx, double dy, double r) try {
  if (!enter(p, "vx_fcirclerel_r") || !finite_args(p, dx, dy, r)) return -1;
  if (p->meta) put_reals(p, '6', dx, dy, r);
  return call_result(p, do_ellipse(p, rel(p, dx, dy), r, r, 0));
} catch (...) {
  return call_failed(p);
}
int vx_circlerel_r(Plotter *p, int dx, int dy, int r) try {
  if (!enter(p, "vx_circlerel_r")) return -1;
  if (p->meta) put_ints(p, 'G', dx, dy, r);
  return call_result(p, do_ellipse(p, rel(p, dx, dy), r, r, 0));
} catch (...) {
  return call_failed(p);
}

// ellipse
int vx_fellipse_r(Plotter *p, double x, double y, double rx, double ry, double angle) try {
  if (!enter(p, "vx_fellipse_r") || !finite_args(p, x, y, rx, ry, angle)) return -1;
  if (p->meta) put_reals(p, '{', x, y, rx, ry, angle);
  return call_result(p, do_ellipse(p, {x, y}, rx, ry, angle));
} catch (...) {
  return call_failed(p);
}
int vx_ellipse_r(Plotter *p, int x, int y, int rx, int ry, int angle) try {
  if (!enter(p, "vx_ellipse_r")) return -1;
  if (p->meta) put_ints(p, '+', x, y, rx, ry, angle);
  return call_result(p, do_ellipse(p, {double(x), double(y)}, rx, ry, angle));
} catch (...) {
  return call_failed(p);
}
int vx_fellipserel_r(Plotter *p, double dx, double dy, double rx, double ry, double angle) try {
  if (!enter(p, "vx_fellipserel_r") || !finite_args(p, dx, dy, rx, ry, angle)) return -1;
  if (p->meta) put_reals(p, '[', dx, dy, rx, ry, angle);
  return call_result(p, do_ellipse(p, rel(p, dx, dy), rx, ry, angle));
} catch (...) {
  return call_failed(p);
}
int vx_ellipserel_r(Plotter *p, int dx, int dy, int rx, int ry, int angle) try {
  if (!enter(p, "vx_ellipserel_r")) return -1;
  if (p->meta) put_ints(p, '=', dx, dy, rx, ry, angle);
  return call_result(p, do_ellipse(p, rel(p, dx, dy), rx, ry, angle));
} catch (...) {
  return call_failed(p);
}

// arc
int vx_farc_r(Plotter *p, double xc, double yc, double x0, double y0, double x1, double y1) try {
  if (!enter(p, "vx_farc_r") || !finite_args(p, xc, yc, x0, y0, x1, y1)) return -1;
  if (p->meta) put_reals(p, '1', xc, yc, x0, y0, x1, y1);
  return call_result(p, do_arc(p, {xc, yc}, {x0, y0}, {x1, y1}));
} catch (...) {
  return call_failed(p);
}
int vx_arc_r(Plotter *p, int xc, int yc, int x0, int y0, int x1, int y1) try {
  if (!enter(p, "vx_arc_r")) return -1;
  if (p->meta) put_ints(p, 'a', xc, yc, x0, y0, x1, y1);
  return call_result(p, do_arc(p, {double(xc), double(yc)}, {double(x0), double(y0)}, {double(x1), double(y1)}));
} catch (...) {
  return call_failed(p);
}
int vx_farcrel_r(Plotter *p, double dxc, double dyc, double dx0, double dy0, double dx1,
                 double dy1) try {
  if (!enter(p, "vx_farcrel_r") || !finite_args(p, dxc, dyc, dx0, dy0, dx1, dy1)) return -1;
  if (p->meta) put_reals(p, '2', dxc, dyc, dx0, dy0, dx1, dy1);
  return call_result(p, do_arc(p, rel(p, dxc, dyc), rel(p, dx0, dy0), rel(p, dx1, dy1)));
} catch (...) {
  return call_failed(p);
}
int vx_arcrel_r(Plotter *p, int dxc, int dyc, int dx0, int dy0, int dx1, int dy1) try {
  if (!enter(p, "vx_arcrel_r")) return -1;
  if (p->meta) put_ints(p, 'A', dxc, dyc, dx0, dy0, dx1, dy1);
  return call_result(p, do_arc(p, rel(p, dxc, dyc), rel(p, dx0, dy0), rel(p, dx1, dy1)));
} catch (...) {
  return call_failed(p);
}

// elliptic arc
int vx_fellarc_r(Plotter *p, double xc, double yc, double x0, double y0, double x1,
                 double y1) try {
  if (!enter(p, "vx_fellarc_r") || !finite_args(p, xc, yc, x0, y0, x1, y1)) return -1;
  if (p->meta) put_reals(p, '}', xc, yc, x0, y0, x1, y1);
  return call_result(p, do_ellarc(p, {xc, yc}, {x0, y0}, {x1, y1}));
} catch (...) {
  return call_failed(p);
}
int vx_ellarc_r(Plotter *p, int xc, int yc, int x0, int y0, int x1, int y1) try {
  if (!enter(p, "vx_ellarc_r")) return -1;
  if (p->meta) put_ints(p, '?', xc, yc, x0, y0, x1, y1);
  return call_result(p, do_ellarc(p, {double(xc), double(yc)}, {double(x0), double(y0)},
                   {double(x1), double(y1)}));
} catch (...) {
  return call_failed(p);
}
int vx_fellarcrel_r(Plotter *p, double dxc, double dyc, double dx0, double dy0, double dx1,
                    double dy1) try {
  if (!enter(p, "vx_fellarcrel_r") || !finite_args(p, dxc, dyc, dx0, dy0, dx1, dy1))
    return -1;
  if (p->meta) put_reals(p, '|', dxc, dyc, dx0, dy0, dx1, dy1);
  return call_result(p, do_ellarc(p, rel(p, dxc, dyc), rel(p, dx0, dy0), rel(p, dx1, dy1)));
} catch (...) {
  return call_failed(p);
}
int vx_ellarcrel_r(Plotter *p, int dxc, int dyc, int dx0, int dy0, int dx1, int dy1) try {
  if (!enter(p, "vx_ellarcrel_r")) return -1;
  if (p->meta) put_ints(p, '/', dxc, dyc, dx0, dy0, dx1, dy1);
  return call_result(p, do_ellarc(p, rel(p, dxc, dyc), rel(p, dx0, dy0), rel(p, dx1, dy1)));
} catch (...) {
  return call_failed(p);
}

// quadratic Bézier
int vx_fbezier2_r(Plotter *p, double x0, double y0, double x1, double y1, double x2,
                  double y2) try {
  if (!enter(p, "vx_fbezier2_r") || !finite_args(p, x0, y0, x1, y1, x2, y2)) return -1;
  if (p->meta) put_reals(p, '`', x0, y0, x1, y1, x2, y2);
  return call_result(p, do_bezier2(p, {x0, y0}, {x1, y1}, {x2, y2}));
} catch (...) {
  return call_failed(p);
}
int vx_bezier2_r(Plotter *p, int x0, int y0, int x1, int y1, int x2, int y2) try {
  if (!enter(p, "vx_bezier2_r")) return -1;
  if (p->meta) put_ints(p, 'q', x0, y0, x1, y1, x2, y2);
  return call_result(p, do_bezier2(p, {double(x0), double(y0)}, {double(x1), double(y1)},
                    {double(x2), double(y2)}));
} catch (...) {
  return call_failed(p);
}
int vx_fbezier2rel_r(Plotter *p, double dx0, double dy0, double dx1, double dy1, double dx2,
                     double dy2) try {
  if (!enter(p, "vx_fbezier2rel_r") || !finite_args(p, dx0, dy0, dx1, dy1, dx2, dy2))
    return -1;
  if (p->meta) put_reals(p, '\'', dx0, dy0, dx1, dy1, dx2, dy2);
  return call_result(p, do_bezier2(p, rel(p, dx0, dy0), rel(p, dx1, dy1), rel(p, dx2, dy2)));
} catch (...) {
  return call_failed(p);
}
int vx_bezier2rel_r(Plotter *p, int dx0, int dy0, int dx1, int dy1, int dx2, int dy2) try {
  if (!enter(p, "vx_bezier2rel_r")) return -1;
  if (p->meta) put_ints(p, 'r', dx0, dy0, dx1, dy1, dx2, dy2);
  return call_result(p, do_bezier2(p, rel(p, dx0, dy0), rel(p, dx1, dy1), rel(p, dx2, dy2)));
} catch (...) {
  return call_failed(p);
}

// cubic Bézier
int vx_fbezier3_r(Plotter *p, double x0, double y0, double x1, double y1, double x2,
                  double y2, double x3, double y3) try {
  if (!enter(p, "vx_fbezier3_r") || !finite_args(p, x0, y0, x1, y1, x2, y2, x3, y3))
    return -1;
  if (p->meta) put_reals(p, ',', x0, y0, x1, y1, x2, y2, x3, y3);
  return call_result(p, do_bezier3(p, {x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}));
} catch (...) {
  return call_failed(p);
}
int vx_bezier3_r(Plotter *p, int x0, int y0, int x1, int y1, int x2, int y2, int x3,
                 int y3) try {
  if (!enter(p, "vx_bezier3_r")) return -1;
  if (p->meta) put_ints(p, 'y', x0, y0, x1, y1, x2, y2, x3, y3);
  return call_result(p, do_bezier3(p, {double(x0), double(y0)}, {double(x1), double(y1)},
                    {double(x2), double(y2)}, {double(x3), double(y3)}));
} catch (...) {
  return call_failed(p);
}
int vx_fbezier3rel_r(Plotter *p, double dx0, double dy0, double dx1, double dy1, double dx2,
                     double dy2, double dx3, double dy3) try {
  if (!enter(p, "vx_fbezier3rel_r") ||
      !finite_args(p, dx0, dy0, dx1, dy1, dx2, dy2, dx3, dy3))
    return -1;
  if (p->meta) put_reals(p, '.', dx0, dy0, dx1, dy1, dx2, dy2, dx3, dy3);
  return call_result(p, do_bezier3(p, rel(p, dx0, dy0), rel(p, dx1, dy1), rel(p, dx2, dy2),
                    rel(p, dx3, dy3)));
} catch (...) {
  return call_failed(p);
}
int vx_bezier3rel_r(Plotter *p, int dx0, int dy0, int dx1, int dy1, int dx2, int dy2,
                    int dx3, int dy3) try {
  if (!enter(p, "vx_bezier3rel_r")) return -1;
  if (p->meta) put_ints(p, 'z', dx0, dy0, dx1, dy1, dx2, dy2, dx3, dy3);
  return call_result(p, do_bezier3(p, rel(p, dx0, dy0), rel(p, dx1, dy1), rel(p, dx2, dy2),
                    rel(p, dx3, dy3)));
} catch (...) {
  return call_failed(p);
}

// point
int vx_fpoint_r(Plotter *p, double x, double y) try {
  if (!enter(p, "vx_fpoint_r") || !finite_args(p, x, y)) return -1;
  if (p->meta) put_reals(p, '^', x, y);
  return call_result(p, do_point(p, {x, y}));
} catch (...) {
  return call_failed(p);
}
int vx_point_r(Plotter *p, int x, int y) try {
  if (!enter(p, "vx_point_r")) return -1;
  if (p->meta) put_ints(p, 'p', x, y);
  return call_result(p, do_point(p, {double(x), double(y)}));
} catch (...) {
  return call_failed(p);
}
int vx_fpointrel_r(Plotter *p, double dx, double dy) try {
  if (!enter(p, "vx_fpointrel_r") || !finite_args(p, dx, dy)) return -1;
  if (p->meta) put_reals(p, '&', dx, dy);
  return call_result(p, do_point(p, rel(p, dx, dy)));
} catch (...) {
  return call_failed(p);
}
int vx_pointrel_r(Plotter *p, int dx, int dy) try {
  if (!enter(p, "vx_pointrel_r")) return -1;
  if (p->meta) put_ints(p, 'P', dx, dy);
  return call_result(p, do_point(p, rel(p, dx, dy)));
} catch (...) {
  return call_failed(p);
}

// marker
static void put_marker(vx_plotter *p, char cmd, double x, double y, int type, double size) {
  MetaWriter &w = *p->meta;
  meta_begin(w, cmd);
  meta_real(w, x);
  meta_real(w, y);
  meta_int(w, type);
  meta_real(w, size);
  meta_end(w);
}
int vx_fmarker_r(Plotter *p, double x, double y, int type, double size) try {
  if (!enter(p, "vx_fmarker_r") || !finite_args(p, x, y, size)) return -1;
  if (p->meta) put_marker(p, '!', x, y, type, size);
  return call_result(p, do_marker(p, {x, y}, type, size));
} catch (...) {
  return call_failed(p);
}
int vx_marker_r(Plotter *p, int x, int y, int type, int size) try {
  if (!enter(p, "vx_marker_r")) return -1;
  if (p->meta) put_ints(p, 'Y', x, y, type, size);
  return call_result(p, do_marker(p, {double(x), double(y)}, type, size));
} catch (...) {
  return call_failed(p);
}
int vx_fmarkerrel_r(Plotter *p, double dx, double dy, int type, double size) try {
  if (!enter(p, "vx_fmarkerrel_r") || !finite_args(p, dx, dy, size)) return -1;
  if (p->meta) put_marker(p, '@', dx, dy, type, size);
  return call_result(p, do_marker(p, rel(p, dx, dy), type, size));
} catch (...) {
  return call_failed(p);
}
int vx_markerrel_r(Plotter *p, int dx, int dy, int type, int size) try {
  if (!enter(p, "vx_markerrel_r")) return -1;
  if (p->meta) put_ints(p, 'Z', dx, dy, type, size);
  return call_result(p, do_marker(p, rel(p, dx, dy), type, size));
} catch (...) {
  return call_failed(p);
}

// path structure
int vx_endpath_r(Plotter *p) try {
  if (!enter(p, "vx_endpath_r")) return -1;
  if (p->meta) put_ints(p, 'E');
  else render_end_path(p);
  meta_path(p, MetaPath::ends);
  return call_result(p, 0);
} catch (...) {
  return call_failed(p);
}
int vx_endsubpath_r(Plotter *p) try {
  if (!enter(p, "vx_endsubpath_r")) return -1;
  if (p->meta) put_ints(p, ']');
  else render_end_subpath(p);
  meta_path(p, MetaPath::ends_subpath);
  return call_result(p, 0);
} catch (...) {
  return call_failed(p);
}
int vx_closepath_r(Plotter *p) try {
  if (!enter(p, "vx_closepath_r")) return -1;
  if (p->meta) put_ints(p, 'k');
  else render_close_subpath(p);
  return call_result(p, 0);
} catch (...) {
  return call_failed(p);
}

}  // extern "C"
