// plotter_clip.h: graph's one line clipper (Cohen-Sutherland against a box whose
// sides may be open). The autoscaling pass and the point plotter both use
// it, so that what counts for the bounds is what is drawn.
#ifndef GRAPH_PLOTTER_CLIP_H
#define GRAPH_PLOTTER_CLIP_H

// Clip results of clip_segment (bit mask; 0 means rejected).
enum { ACCEPTED = 1, CLIPPED_FIRST = 2, CLIPPED_SECOND = 4 };

// Outcodes (bit mask; 0 means inside).
enum { TOP = 1, BOTTOM = 2, RIGHT = 4, LEFT = 8 };

struct ClipBox {
  double x_min, y_min, x_max, y_max;
  bool has_x_min, has_y_min, has_x_max, has_y_max;  // an open side is no bound
  // How far beyond a side a point still counts as inside (negative: how
  // far within it a point already counts as outside).
  double x_slack, y_slack;
};

// Where (x, y) lies: RIGHT or LEFT, plus TOP or BOTTOM. Inline: the bounds
// and the point plotter ask it for every point.
inline int clip_outcode(const ClipBox &box, double x, double y) {
  int code = 0;
  if (box.has_x_max && x > box.x_max + box.x_slack)
    code = RIGHT;
  else if (box.has_x_min && x < box.x_min - box.x_slack)
    code = LEFT;
  if (box.has_y_max && y > box.y_max + box.y_slack)
    code |= TOP;
  else if (box.has_y_min && y < box.y_min - box.y_slack)
    code |= BOTTOM;
  return code;
}

// Cuts the segment to the box, moving the ends that lie outside onto its
// sides (the exact sides, not the slack). Returns 0 when nothing of it is
// inside, else ACCEPTED plus the bits of the ends that were moved. Ends
// far beyond the box never overflow into infinities: such a segment is
// rejected rather than drawn wrong.
int clip_segment(const ClipBox &box, double *x0, double *y0, double *x1, double *y1);

#endif
