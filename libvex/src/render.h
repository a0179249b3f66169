// The rendering core: what every format except "meta" gets from a library
// call. Calls arrive in user coordinates; the core keeps the path in device
// coordinates, turns arcs, dashes and long polylines into what the driver
// can draw, and hands it painted paths, erases and text.
#ifndef VEX_RENDER_H
#define VEX_RENDER_H

#include "plotter.h"

namespace vx {

// The map from user coordinates to device units in the current state.
inline const Affine &user_to_device(const vx_plotter *p) {
  if (!p->to_device_valid) [[unlikely]] {
    p->to_device = affine_then(p->st.user_to_ndc, p->ndc_to_device);
    p->to_device_valid = true;
  }
  return p->to_device;
}
// Called wherever the state's user map or the page's device map changes.
inline void transformation_changed(vx_plotter *p) { p->to_device_valid = false; }

// Page lifecycle.
void render_begin_page(vx_plotter *p);
void render_end_page(vx_plotter *p);
void render_erase(vx_plotter *p);
void render_flush(vx_plotter *p);

// The path being built. A move ends the path (unless endsubpath asked for
// a compound path); lines and curves extend it from the current point.
void render_move(vx_plotter *p, Point to);
void render_line(vx_plotter *p, Point to);
// render_line to each of n points, given as x and y in turn (all finite).
void render_lines(vx_plotter *p, const double *xy, int n);
void render_arc(vx_plotter *p, Point centre, Point from, Point to);
void render_ellarc(vx_plotter *p, Point centre, Point from, Point to);
void render_bezier2(vx_plotter *p, Point p0, Point p1, Point p2);
void render_bezier3(vx_plotter *p, Point p0, Point p1, Point p2, Point p3);
void render_close_subpath(vx_plotter *p);
void render_end_subpath(vx_plotter *p);
// Paints the path built so far (if any) and starts an empty one.
void render_end_path(vx_plotter *p);

// Closed shapes, each painted as a path of its own.
void render_box(vx_plotter *p, Point c0, Point c1);
void render_ellipse(vx_plotter *p, Point centre, double rx, double ry, double angle_deg);
void render_point(vx_plotter *p, Point at);
void render_marker(vx_plotter *p, Point at, int type, double size);
// Draws a label at the current point; `width` is its width in user units.
// Returns the number of its characters that no font has (drawn as boxes).
int render_label(vx_plotter *p, int h, int v, const char *text, double width,
                 TextEncoding encoding);

// Hands a device path to the driver, doing for it what it cannot do itself:
// curves flattened, dashes cut into segments. Used for every path the core
// paints, and by the text layer for stroked glyphs.
void render_paint(vx_plotter *p, const Path &path, const PaintStyle &style);

// The paint style of the current state for outlines and fills, in device
// units (line width, dashes, colours after fill level and grey emulation).
PaintStyle current_style(const vx_plotter *p);

// What current_style is made of: a colour as shown (grey under
// EMULATE_COLOR), a line mode's dashes in units of the dash unit (the line
// width, at least min_dot), and the paint of a filled dot or marker part.
Color16 shown(const vx_plotter *p, Color16 c);
const std::vector<double> &mode_pattern(LineMode m);
double min_dot(const vx_plotter *p);
PaintStyle dot_style(const vx_plotter *p);

}  // namespace vx

#endif
