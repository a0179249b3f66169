// plotter_clip.cc: the Cohen-Sutherland line clipper shared by the data bounds and
// the point plotter.
#include "plotter_clip.h"

#include <cmath>

// The coordinate u at which the segment from (u0, v0) to (u1, v1) meets
// the line v = limit. Ends far beyond the limits can overflow the product;
// then the fraction of the segment is taken first.
static double crossing(double u0, double u1, double v0, double v1, double limit) {
  double u = u0 + (u1 - u0) * (limit - v0) / (v1 - v0);
  if (!std::isfinite(u)) u = u0 + (u1 - u0) * ((limit - v0) / (v1 - v0));
  return u;
}

int clip_segment(const ClipBox &box, double *x0_p, double *y0_p, double *x1_p, double *y1_p) {
  double x0 = *x0_p, y0 = *y0_p, x1 = *x1_p, y1 = *y1_p;
  int c0 = clip_outcode(box, x0, y0);
  int c1 = clip_outcode(box, x1, y1);
  // Each pass puts one end on one more side, so four passes per end
  // settle any segment of finite coordinates; more means arithmetic gave
  // up (overflow to infinity or nan), and nothing is drawn.
  for (int pass = 0;; pass++) {
    if ((c0 | c1) == 0) break;
    if ((c0 & c1) != 0 || pass >= 8) return 0;
    bool first = c0 != 0;
    int c = first ? c0 : c1;
    double x, y;
    if (c & (RIGHT | LEFT)) {
      x = (c & RIGHT) ? box.x_max : box.x_min;
      y = crossing(y0, y1, x0, x1, x);
    } else {
      y = (c & TOP) ? box.y_max : box.y_min;
      x = crossing(x0, x1, y0, y1, y);
    }
    if (!std::isfinite(x) || !std::isfinite(y)) return 0;
    if (first) {
      x0 = x;
      y0 = y;
      c0 = clip_outcode(box, x0, y0);
    } else {
      x1 = x;
      y1 = y;
      c1 = clip_outcode(box, x1, y1);
    }
  }
  int result = ACCEPTED;
  if (x0 != *x0_p || y0 != *y0_p) result |= CLIPPED_FIRST;
  if (x1 != *x1_p || y1 != *y1_p) result |= CLIPPED_SECOND;
  *x0_p = x0;
  *y0_p = y0;
  *x1_p = x1;
  *y1_p = y1;
  return result;
}
