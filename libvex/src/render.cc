// The rendering core shared by every format except "meta".
#include "render.h"

#include <algorithm>
#include <cmath>

#include "font_in_effect.h"
#include "messages.h"
#include "printable.h"
#include "color.h"
#include "label.h"
#include "markers.h"
#include "simplify.h"
#include "text/text.h"

namespace vx {

namespace {

bool has(const vx_plotter *p, unsigned feature) { return (p->ops->features & feature) != 0; }

}  // namespace

Color16 shown(const vx_plotter *p, Color16 c) { return p->emulate_color ? color_to_grey(c) : c; }

// Line-mode dash patterns, in units of the dash unit (below).
const std::vector<double> &mode_pattern(LineMode m) {
  static const std::vector<double> none, dotted{1, 3}, dotdashed{4, 3, 1, 3}, shortdashed{4, 4},
      longdashed{7, 4}, dotdotdashed{4, 3, 1, 3, 1, 3}, dotdotdotdashed{4, 3, 1, 3, 1, 3, 1, 3};
  switch (m) {
    case line_dotted: return dotted;
    case line_dotdashed: return dotdashed;
    case line_shortdashed: return shortdashed;
    case line_longdashed: return longdashed;
    case line_dotdotdashed: return dotdotdashed;
    case line_dotdotdotdashed: return dotdotdotdashed;
    default: return none;
  }
}

// The smallest dot a device shows well: a fraction of the drawing area.
double min_dot(const vx_plotter *p) { return p->display_side / 850.0; }

namespace {

// A filled disc in device coordinates.
Path disc(Point c, double r) {
  Path path;
  path.move_to({c.x + r, c.y});
  append_elliptic_arc(path, c, {r, 0}, {0, r}, 0, 2 * M_PI);
  path.close();
  return path;
}

}  // namespace

PaintStyle dot_style(const vx_plotter *p) {
  PaintStyle s;
  s.stroke = false;
  s.fill = true;
  s.fill_color = shown(p, p->st.pen);
  s.pen = s.fill_color;
  s.line_width = 0;
  return s;
}

namespace {

void end_polyline(vx_plotter *p);

// Before a curve joins the polyline, or it ends: the simplifier gives up
// what it holds.
void settle_line(vx_plotter *p) {
  if (p->simplifier_open) p->simplifier.finish([p](Point q) { p->path.line_to(q); });
  p->simplifier_open = false;
}

// Moves the path to its own start when the next piece needs one.
void ensure_start(vx_plotter *p) {
  if (p->need_move || p->path.empty()) {
    end_polyline(p);  // of the subpath before, in a compound path
    p->subpath_op = p->path.ops.size();
    p->subpath_pt = p->path.pts.size();
    p->path.move_to(user_to_device(p).apply(p->st.pos));
    p->need_move = false;
    p->run_points = 1;
    p->line_points = 1;
    p->filled_path = p->st.fill_level != 0;
  }
}

// Continues the path from `from`: a different start point begins a new path.
void start_at(vx_plotter *p, Point from) {
  if (from.x != p->st.pos.x || from.y != p->st.pos.y) {
    render_move(p, from);
    p->st.pos = from;
  }
  ensure_start(p);
}

bool paints_anything(const Path &path) {
  for (Seg s : path.ops)
    if (s == Seg::line || s == Seg::cubic) return true;
  return false;
}

// Shows the path so far to a device that shows the drawing as it grows. A
// path of dots (the disconnected line mode) is shown when it ends.
void show_open_path(vx_plotter *p) {
  if (p->ops->open_path == nullptr || !p->ops->wants_open_path(p->dev)) return;
  if (p->st.line_mode == line_disconnected && !p->st.user_dashes) return;
  if (!paints_anything(p->path)) return;
  p->open_shown = true;
  p->ops->open_path(p->dev, p->path, current_style(p));
}

// ---- long polylines (see simplify.h) ----

// Paints a path that was built by lines and curves: as dots at its
// vertices in the disconnected line mode, else in the current style.
void paint_built(vx_plotter *p, const Path &path) {
  if (!paints_anything(path)) return;
  PaintStyle style = current_style(p);
  style.simplified = p->path_simplified;
  if (p->st.line_mode == line_disconnected && !p->st.user_dashes) {
    // Only the vertices are shown, each as a dot.
    double r = std::max(style.line_width, min_dot(p)) / 2;
    Path dots;
    std::size_t k = 0;
    for (Seg op : path.ops) {
      if (op == Seg::close) continue;
      k += op == Seg::cubic ? 3 : 1;  // the end point of the segment
      Path d = disc(path.pts[k - 1], r);
      dots.ops.insert(dots.ops.end(), d.ops.begin(), d.ops.end());
      dots.pts.insert(dots.pts.end(), d.pts.begin(), d.pts.end());
    }
    if (style.stroke) render_paint(p, dots, dot_style(p));
  } else if (p->dash_first) {
    // The dashes are cut where the pattern puts them on the whole piece,
    // and only then simplified, each a solid line of its own (the path is
    // not filled: filled paths are drawn as given).
    const double tol = p->simplify_tolerance;
    PaintStyle dash = style;
    dash.fill = false;
    dash.dashes.clear();
    dash.dash_offset = 0;
    dash.simplified = true;
    Path flat = flatten(path, std::max(p->display_side * 1e-4, 1e-6));
    Path pieces = dash_path(flat, style.dashes, style.dash_offset);
    SimplifyLimits limits =
        simplify_limits(tol, p->simplify_grid, style.line_width, style.join, style.miter_limit);
    if (!pieces.empty()) render_paint(p, simplify_path(pieces, limits), dash);
  } else {
    render_paint(p, path, style);
  }
}

// Up to the threshold, the pieces of a polyline wait for its end.
bool holding(const vx_plotter *p) {
  return p->simplify_tolerance > 0 && p->line_state == vx_plotter::LineState::counting;
}

// An open path has grown to MAX_LINE_LENGTH points: the piece is painted
// (or held) and the next one starts where it ended.
void cut_piece(vx_plotter *p, Point at) {
  if (holding(p)) {
    p->held.push_back(std::move(p->path));
    p->path = Path{};
  } else {
    paint_built(p, p->path);
    p->path.clear();
  }
  p->path_simplified = p->line_state == vx_plotter::LineState::simplifying;
  p->path.move_to(at);
  p->need_move = false;
  p->run_points = 1;
  p->subpath_op = p->subpath_pt = 0;
}

// Appends a line to the path, which an open path cuts in pieces of
// MAX_LINE_LENGTH points; filled paths stay whole.
void append_line(vx_plotter *p, Point d) {
  p->path.line_to(d);
  if (++p->run_points >= p->max_line_length && !p->filled_path && !p->compound) cut_piece(p, d);
}

// A line to d of a polyline being simplified. It is painted whole, its
// segments joined where the line given is cut into pieces of the default
// MAX_LINE_LENGTH (a limit of old devices, which the simplifying formats
// do not have; the joins draw the line as one stroke, without the butt
// caps and the seams where those pieces meet). A MAX_LINE_LENGTH the
// caller gives is kept: the pieces are cut where they are cut as given,
// at the same points of the line, and hold only the points kept.
void simplified_line(vx_plotter *p, Point d) {
  auto keep = [p](Point q) { p->path.line_to(q); };
  if (!p->simplifier_open) {
    p->simplifier.start(p->path.pts.back(), p->simplify_limits);
    p->simplifier_open = true;
  }
  p->simplifier.add(d, keep);
  if (++p->run_points >= p->max_line_length && p->max_line_length_set && !p->filled_path &&
      !p->compound) {
    p->simplifier.finish(keep);  // ends with d
    p->simplifier_open = false;
    cut_piece(p, p->path.pts.back());
  }
}

void release_held(vx_plotter *p) {
  for (const Path &piece : p->held) paint_built(p, piece);
  p->held.clear();
}

// Feeds the polyline so far through the simplifier, from its first point.
void begin_simplifying(vx_plotter *p) {
  Path line;
  auto take = [&line](const Path &from, std::size_t op0, std::size_t pt0, bool skip_move) {
    std::size_t k = pt0;
    for (std::size_t i = op0; i < from.ops.size(); i++) {
      Seg op = from.ops[i];
      std::size_t n = op == Seg::cubic ? 3 : op == Seg::close ? 0 : 1;
      if (!(skip_move && i == op0)) {
        line.ops.push_back(op);
        line.pts.insert(line.pts.end(), from.pts.begin() + static_cast<std::ptrdiff_t>(k),
                        from.pts.begin() + static_cast<std::ptrdiff_t>(k + n));
      }
      k += n;
    }
  };
  // Each piece after the first begins with a move to where the last ended.
  for (std::size_t i = 0; i < p->held.size(); i++) take(p->held[i], 0, 0, i > 0);
  take(p->path, p->subpath_op, p->subpath_pt, !p->held.empty());
  p->held.clear();
  p->path.ops.resize(p->subpath_op);
  p->path.pts.resize(p->subpath_pt);
  PaintStyle style = current_style(p);
  p->simplify_limits =
      simplify_limits(p->simplify_tolerance, p->simplify_grid, style.stroke ? style.line_width : 0,
                      style.join, style.miter_limit);
  p->line_state = vx_plotter::LineState::simplifying;
  p->path_simplified = true;
  p->simplifier_open = false;
  std::size_t k = 0;
  for (Seg op : line.ops) {
    switch (op) {
      case Seg::move:
        p->path.move_to(line.pts[k++]);
        p->run_points = 1;
        break;
      case Seg::line: simplified_line(p, line.pts[k++]); break;
      case Seg::cubic:
        settle_line(p);
        p->path.cubic_to(line.pts[k], line.pts[k + 1], line.pts[k + 2]);
        p->run_points++;
        k += 3;
        break;
      case Seg::close: break;  // a closed subpath has ended its polyline
    }
  }
}

// The polyline has passed the threshold: from now on it is simplified,
// or painted as given where dropping points would change what is drawn
// (the dots of the disconnected mode are markers; dashes are cut first).
void long_polyline(vx_plotter *p) {
  PaintStyle style = current_style(p);
  if (p->st.line_mode == line_disconnected && !p->st.user_dashes) {
    p->line_state = vx_plotter::LineState::as_given;
    release_held(p);
  } else if (style.stroke && !style.dashes.empty()) {
    p->line_state = vx_plotter::LineState::as_given;
    p->dash_first = true;
    release_held(p);
  } else {
    begin_simplifying(p);
  }
}

// Counts a point of the polyline (the end of a line or a curve). A filled
// path is drawn as given, so that its edge and the area it encloses stay
// exactly what they were.
void count_point(vx_plotter *p) {
  if (p->simplify_tolerance > 0 && p->line_state == vx_plotter::LineState::counting &&
      !p->filled_path && ++p->line_points > simplify_threshold)
    long_polyline(p);
}

// A line to device point d.
void line_point(vx_plotter *p, Point d) {
  if (p->line_state == vx_plotter::LineState::simplifying) return simplified_line(p, d);
  append_line(p, d);
  count_point(p);
}

void end_polyline(vx_plotter *p) {
  settle_line(p);
  p->line_state = vx_plotter::LineState::counting;
  p->line_points = 0;
}

// Paints a shape path of its own (box, circle, marker) and starts afresh.
void paint_shape(vx_plotter *p, const Path &shape, const PaintStyle &style) {
  render_end_path(p);
  render_paint(p, shape, style);
}

}  // namespace

PaintStyle current_style(const vx_plotter *p) {
  const DrawState &st = p->st;
  double scale = affine_scale(user_to_device(p));
  PaintStyle s;
  s.stroke = st.pen_type != 0;
  s.pen = shown(p, st.pen);
  if (st.line_width < 0)
    s.line_width = p->ops->default_line_width;
  else
    s.line_width = st.line_width * scale;
  s.cap = st.cap;
  s.join = st.join;
  s.miter_limit = st.miter_limit;
  if (st.user_dashes) {
    bool any = false;
    for (double d : st.dashes) any = any || d > 0;
    if (any) {
      for (double d : st.dashes) s.dashes.push_back(d * scale);
      s.dash_offset = st.dash_offset * scale;
    }
  } else {
    double unit = std::max(s.line_width, min_dot(p));
    for (double d : mode_pattern(st.line_mode)) s.dashes.push_back(d * unit);
  }
  s.fill = st.fill_level != 0;
  s.fill_color = shown(p, color_at_fill_level(st.fill, st.fill_level));
  s.fill_rule = st.fill_rule;
  return s;
}

// False when a point or a length has overflowed (extreme coordinate
// systems): such a path is dropped rather than written as "inf" or "nan".
static bool drawable(vx_plotter *p, const Path &path, const PaintStyle &style) {
  bool ok = std::isfinite(style.line_width) && std::isfinite(style.dash_offset);
  for (double d : style.dashes) ok = ok && std::isfinite(d);
  for (Point q : path.pts) ok = ok && std::isfinite(q.x) && std::isfinite(q.y);
  if (!ok && !p->warned_overflow) {
    p->warned_overflow = true;
    report(p, "%s: a shape whose device coordinates overflow is disregarded\n", report_name());
  }
  return ok;
}

void render_markers(vx_plotter *p, std::span<const Path> shapes, const PaintStyle &style) {
  if (p->ops->paint_markers != nullptr) return p->ops->paint_markers(p->dev, shapes, style);
  for (const Path &shape : shapes) p->ops->paint_path(p->dev, shape, style);
}

namespace {

// A path to paint, as the device takes it: a marker as a run of one.
void hand_over(vx_plotter *p, const Path &path, const PaintStyle &style) {
  if (style.repeated_shape)
    render_markers(p, std::span<const Path>(&path, 1), style);
  else
    p->ops->paint_path(p->dev, path, style);
}

}  // namespace

void render_paint(vx_plotter *p, const Path &path, const PaintStyle &style) {
  if (path.empty() || (!style.stroke && !style.fill) || p->ops->paint_path == nullptr) return;
  if (!drawable(p, path, style)) return;
  double tol = std::max(p->display_side * 1e-4, 1e-6);
  bool cut_dashes = style.stroke && !style.dashes.empty() && !has(p, feature_dashes);
  if (!cut_dashes) {
    if (has(p, feature_curves))
      hand_over(p, path, style);
    else
      hand_over(p, flatten(path, tol), style);
    return;
  }
  Path flat = flatten(path, tol);
  if (style.fill) {
    PaintStyle fill = style;
    fill.stroke = false;
    fill.dashes.clear();
    p->ops->paint_path(p->dev, flat, fill);
  }
  PaintStyle dash = style;
  dash.fill = false;
  dash.dashes.clear();
  dash.dash_offset = 0;
  Path pieces = dash_path(flat, style.dashes, style.dash_offset);
  if (!pieces.empty()) p->ops->paint_path(p->dev, pieces, dash);
}

void render_begin_page(vx_plotter *p) {
  double w = 0, h = 0;
  if (p->ops->device_page_size)
    p->ops->device_page_size(p->dev, &w, &h);
  else
    p->ops->page_size(&p->params, &w, &h);
  double side = std::min(w, h);
  double ox = (w - side) / 2, oy = (h - side) / 2;
  if (has(p, feature_paper)) {
    PaperSize paper = page_size_of(&p->params);
    double per_inch = paper.width > 0 ? w / paper.width : 0;
    ox += paper.xoffset * per_inch;
    oy += paper.yoffset * per_inch;
  }
  // ROTATION turns the drawing area about its centre, counter-clockwise.
  double r = rotation_of(&p->params) * M_PI / 180.0;
  double c = std::round(std::cos(r)), s = std::round(std::sin(r));
  Affine rot{c, s, -s, c, 0.5 - 0.5 * c + 0.5 * s, 0.5 - 0.5 * s - 0.5 * c};
  p->ndc_to_device = affine_then(rot, Affine{side, 0, 0, side, ox, oy});
  transformation_changed(p);
  p->display_side = side > 0 ? side : 1;
  p->page = PageSetup{};
  p->page.width = w;
  p->page.height = h;
  p->page.number = p->pages;
  p->page.background = shown(p, p->st.bg);
  p->path.clear();
  p->need_move = true;
  p->open_shown = false;  // a new page shows no path yet
  if (p->ops->begin_page) p->ops->begin_page(p->dev, p->page);
}

void render_end_page(vx_plotter *p) {
  render_end_path(p);
  if (p->ops->end_page) p->ops->end_page(p->dev);
}

void render_erase(vx_plotter *p) {
  render_end_path(p);
  if (p->ops->erase) p->ops->erase(p->dev, shown(p, p->st.bg));
}

void render_flush(vx_plotter *p) {
  render_end_path(p);
  if (p->ops->flush) p->ops->flush(p->dev);
}

void render_end_path(vx_plotter *p) {
  end_polyline(p);
  release_held(p);
  paint_built(p, p->path);
  if (p->open_shown) {
    p->open_shown = false;
    p->ops->open_path(p->dev, Path{}, PaintStyle{});
  }
  p->path.clear();
  p->need_move = true;
  p->compound = false;
  p->run_points = 0;
  p->dash_first = false;
  p->path_simplified = false;
  p->subpath_op = p->subpath_pt = 0;
}

void render_move(vx_plotter *p, Point) {
  if (p->compound && !p->path.empty()) {
    p->need_move = true;  // a new subpath of the same compound path
    return;
  }
  render_end_path(p);
}

void render_line(vx_plotter *p, Point to) {
  ensure_start(p);
  line_point(p, user_to_device(p).apply(to));
  show_open_path(p);
}

void render_lines(vx_plotter *p, const double *xy, int n) {
  if (n <= 0) return;
  // render_line for each point, with what stays the same across the run
  // taken once: the start, the map, and whether the path is cut in pieces
  // (painting a piece changes none of them).
  ensure_start(p);
  const Affine m = user_to_device(p);
  if (p->simplify_tolerance > 0) {
    for (int i = 0; i < n; i++) line_point(p, m.apply({xy[2 * i], xy[2 * i + 1]}));
    return;
  }
  const bool cut = !p->filled_path && !p->compound;
  Path &path = p->path;
  for (int i = 0; i < n; i++) {
    Point d = m.apply({xy[2 * i], xy[2 * i + 1]});
    path.line_to(d);
    if (++p->run_points >= p->max_line_length && cut) cut_piece(p, d);
  }
  show_open_path(p);
}

void render_arc(vx_plotter *p, Point c, Point from, Point to) {
  start_at(p, from);
  double rx = from.x - c.x, ry = from.y - c.y, r = std::hypot(rx, ry);
  if (!(r > 0)) return render_line(p, to);
  double a0 = std::atan2(ry, rx), a1 = std::atan2(to.y - c.y, to.x - c.x);
  // The arc goes the shorter way round; a half turn goes counter-clockwise,
  // or clockwise when the orientation is reversed.
  double delta = std::remainder(a1 - a0, 2 * M_PI);
  if (std::fabs(std::fabs(delta) - M_PI) < 1e-12) delta = M_PI * p->st.orientation;
  Affine m = user_to_device(p);
  settle_line(p);
  append_elliptic_arc(p->path, m.apply(c), m.apply_vector({r, 0}), m.apply_vector({0, r}), a0,
                      a0 + delta);
  p->run_points++;
  count_point(p);
  show_open_path(p);
}

void render_ellarc(vx_plotter *p, Point c, Point from, Point to) {
  start_at(p, from);
  Point u{from.x - c.x, from.y - c.y}, v{to.x - c.x, to.y - c.y};
  if (u.x * v.y - u.y * v.x == 0) return render_line(p, to);
  Affine m = user_to_device(p);
  settle_line(p);
  append_elliptic_arc(p->path, m.apply(c), m.apply_vector(u), m.apply_vector(v), 0, M_PI / 2);
  p->run_points++;
  count_point(p);
  show_open_path(p);
}

void render_bezier2(vx_plotter *p, Point p0, Point p1, Point p2) {
  start_at(p, p0);
  Affine m = user_to_device(p);
  settle_line(p);
  append_quadratic(p->path, m.apply(p0), m.apply(p1), m.apply(p2));
  p->run_points++;
  count_point(p);
  show_open_path(p);
}

void render_bezier3(vx_plotter *p, Point p0, Point p1, Point p2, Point p3) {
  start_at(p, p0);
  Affine m = user_to_device(p);
  settle_line(p);
  p->path.cubic_to(m.apply(p1), m.apply(p2), m.apply(p3));
  p->run_points++;
  count_point(p);
  show_open_path(p);
}

void render_close_subpath(vx_plotter *p) {
  if (p->path.empty() || p->need_move) return;
  end_polyline(p);
  p->path.close();
  p->need_move = true;
  show_open_path(p);
}

void render_end_subpath(vx_plotter *p) {
  if (p->path.empty()) return;
  p->compound = true;
  p->need_move = true;
}

void render_box(vx_plotter *p, Point c0, Point c1) {
  Affine m = user_to_device(p);
  Point corners[4] = {c0, {c1.x, c0.y}, c1, {c0.x, c1.y}};
  if (p->st.orientation < 0) std::swap(corners[1], corners[3]);
  Path box;
  box.move_to(m.apply(corners[0]));
  for (int i = 1; i < 4; i++) box.line_to(m.apply(corners[i]));
  box.close();
  paint_shape(p, box, current_style(p));
}

void render_ellipse(vx_plotter *p, Point c, double rx, double ry, double angle_deg) {
  double a = angle_deg * M_PI / 180.0;
  Point u{rx * std::cos(a), rx * std::sin(a)}, v{-ry * std::sin(a), ry * std::cos(a)};
  Affine m = user_to_device(p);
  Point cd = m.apply(c), ud = m.apply_vector(u), vd = m.apply_vector(v);
  Path e;
  e.move_to({cd.x + ud.x, cd.y + ud.y});
  append_elliptic_arc(e, cd, ud, vd, 0, 2 * M_PI * p->st.orientation);
  e.close();
  paint_shape(p, e, current_style(p));
}

void render_point(vx_plotter *p, Point at) {
  if (p->st.pen_type == 0) return render_end_path(p);
  paint_shape(p, disc(user_to_device(p).apply(at), min_dot(p) / 2), dot_style(p));
}

void warn_missing_font(vx_plotter *p, const char *font) {
  for (const std::string &f : p->missing_fonts)
    if (f == font) return;
  p->missing_fonts.emplace_back(font);
  report(p, "%s: the font `%s' could not be loaded, so a stroke font of similar shape is used\n",
         report_name(), printable(font).c_str());
}

int render_label(vx_plotter *p, int h, int v, const char *text, double width,
                 TextEncoding encoding) {
  render_end_path(p);
  if (*text == '\0') return 0;
  LabelJob job{};
  job.plotter = p;
  job.ops = p->ops;
  job.dev = p->dev;
  job.features = p->ops->features;
  job.font = resolved_font(p);
  job.text = text;
  job.h_justify = h;
  job.v_justify = v;
  job.size = font_size_in_effect(p);
  job.angle = p->st.text_angle;
  job.width = width;
  job.origin = p->st.pos;
  job.to_device = user_to_device(p);
  job.color = shown(p, p->st.pen);
  job.encoding = encoding;
  // The label's corner points must map to finite device coordinates.
  Path corners;
  corners.move_to(job.to_device.apply(job.origin));
  corners.line_to(
      job.to_device.apply({job.origin.x + job.width + job.size, job.origin.y + job.size}));
  if (!drawable(p, corners, PaintStyle{})) return 0;
  return draw_label(job);
}

void render_marker(vx_plotter *p, Point at, int type, double size) {
  render_end_path(p);
  if (type <= 0 || p->st.pen_type == 0) return;
  if (type >= 32) {
    // A character of the current font, centred on the point: the code is
    // a byte of the font, whatever the labels' encoding.
    char text[2] = {static_cast<char>(type & 0xFF), '\0'};
    DrawState keep = p->st;
    p->st.pos = at;
    p->st.font_size = std::fabs(size);
    p->st.font_size_default = !(p->st.font_size > 0);
    double width = 0;
    if (p->st.font_size > 0) {
      width = text_width_em(resolved_font(p), text, TextEncoding::latin1) * p->st.font_size;
    }
    render_label(p, 'c', 'c', text, width, TextEncoding::latin1);
    p->st = std::move(keep);
    transformation_changed(p);
    return;
  }
  // A shape of the unit frame, scaled to the marker size about the point:
  // its outline stroked solid in the pen's width, its filled part in the
  // pen colour.
  const MarkerShape *shape = unit_marker(type);
  if (shape == nullptr) return;
  Affine place = affine_then(Affine{size, 0, 0, size, at.x, at.y}, user_to_device(p));
  // Placed into the plotter's scratch path, whose room is kept from one
  // marker to the next.
  auto placed = [p, &place](const Path &path) -> const Path & {
    Path &out = p->scratch;
    out.ops = path.ops;
    out.pts.resize(path.pts.size());
    for (std::size_t i = 0; i < path.pts.size(); i++) out.pts[i] = place.apply(path.pts[i]);
    return out;
  };
  if (!shape->filled.empty()) {
    PaintStyle filled = dot_style(p);
    filled.repeated_shape = true;
    render_paint(p, placed(shape->filled), filled);
  }
  if (!shape->outline.empty()) {
    PaintStyle outline = current_style(p);
    outline.dashes.clear();
    outline.fill = false;
    outline.repeated_shape = true;
    render_paint(p, placed(shape->outline), outline);
  }
}

}  // namespace vx
