// Placeholder rendering core (drivers come later).
#include "render.h"

namespace vx {

Affine user_to_device(const vx_plotter *p) { return affine_then(p->st.user_to_ndc, p->ndc_to_device); }
void render_begin_page(vx_plotter *) {}
void render_end_page(vx_plotter *) {}
void render_erase(vx_plotter *) {}
void render_flush(vx_plotter *) {}
void render_move(vx_plotter *, Point) {}
void render_line(vx_plotter *, Point) {}
void render_arc(vx_plotter *, Point, Point, Point) {}
void render_ellarc(vx_plotter *, Point, Point, Point) {}
void render_bezier2(vx_plotter *, Point, Point, Point) {}
void render_bezier3(vx_plotter *, Point, Point, Point, Point) {}
void render_close_subpath(vx_plotter *) {}
void render_end_subpath(vx_plotter *) {}
void render_end_path(vx_plotter *) {}
void render_box(vx_plotter *, Point, Point) {}
void render_ellipse(vx_plotter *, Point, double, double, double) {}
void render_point(vx_plotter *, Point) {}
void render_marker(vx_plotter *, Point, int, double) {}
void render_label(vx_plotter *, int, int, const char *, double) {}
PaintStyle current_style(const vx_plotter *) { return PaintStyle{}; }

}  // namespace vx
