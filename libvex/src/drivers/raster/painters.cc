// The painter table of the raster canvas: each fast path is one row, saying
// what it accepts, where it runs and how it paints, and one dispatcher
// (Canvas::paint) paints a path by the first row that takes it. Rows that
// run on the drawing thread are handed a settled canvas: the dispatcher
// waits for the painting threads whenever work passes from them back to
// the drawing thread.
#include <algorithm>
#include <cmath>

#include "../../geometry.h"
#include "canvas.h"
#include "fill.h"
#include "lines.h"
#include "scan_fill.h"
#include "thin.h"
#include "thinner.h"

namespace vx {

namespace {

// How far a flattened curve may stray from the true one, in pixels, whether
// Cairo flattens it or the canvas does for the thin-line painter.
constexpr double curve_tolerance = 0.25;
// A small filled shape is flattened more finely: its area covers every
// pixel under it, so its outline shows even where it strays less.
constexpr double fill_tolerance = 0.05;

// The thickest line that the thin-line painter draws, in pixels.
constexpr double thin_width = 1.25;

// Where a thinned path goes: Cairo's path, or the thin-line rasteriser.
struct CairoSink {
  cairo_t *cr;
  void move_to(double x, double y) { cairo_move_to(cr, x, y); }
  void line_to(double x, double y) { cairo_line_to(cr, x, y); }
};

void add_path(cairo_t *cr, double h, const Path &path, bool thin) {
  cairo_new_path(cr);
  CairoSink sink{cr};
  Thinner<CairoSink> thinner(sink);
  std::size_t k = 0;
  for (std::size_t i = 0; i < path.ops.size(); ++i) {
    switch (path.ops[i]) {
      case Seg::move:
        thinner.move(path.pts[k].x, h - path.pts[k].y);
        k += 1;
        break;
      case Seg::line:
        if (thin)
          thinner.line(path.pts[k].x, h - path.pts[k].y);
        else
          cairo_line_to(cr, path.pts[k].x, h - path.pts[k].y);
        k += 1;
        break;
      case Seg::cubic:
        thinner.flush();
        cairo_curve_to(cr, path.pts[k].x, h - path.pts[k].y, path.pts[k + 1].x,
                       h - path.pts[k + 1].y, path.pts[k + 2].x, h - path.pts[k + 2].y);
        k += 3;
        break;
      case Seg::close:
        thinner.flush();
        cairo_close_path(cr);
        break;
    }
  }
  thinner.flush();
}

cairo_line_cap_t cap_of(Cap cap) {
  switch (cap) {
    case cap_butt: return CAIRO_LINE_CAP_BUTT;
    case cap_projecting: return CAIRO_LINE_CAP_SQUARE;
    default: return CAIRO_LINE_CAP_ROUND;  // round, and triangular as its nearest
  }
}

cairo_line_join_t join_of(Join join) {
  switch (join) {
    case join_miter: return CAIRO_LINE_JOIN_MITER;
    case join_bevel: return CAIRO_LINE_JOIN_BEVEL;
    default: return CAIRO_LINE_JOIN_ROUND;
  }
}

// Cairo holds points within 2^23 pixels of the origin, so a pen twice as
// wide as that range already reaches from any point it can hold to any
// other; Cairo builds its pen with more sides the wider it is, and a width
// of 10^14 pixels took it minutes and gigabytes.
constexpr double widest_useful_pen = 33554432;

// Whether Cairo would walk more dashes along the path than any page shows
// (the bound the library's own dashing keeps): Cairo walks every one, and a
// dashed line far longer than the page took it many seconds. Such a line is
// drawn solid, as the library's own dashing draws it.
bool too_many_dashes(const Path &path, const std::vector<double> &dashes) {
  double period = 0;
  for (double d : dashes) period += std::max(0.0, d);
  if (!(period > 0) || !std::isfinite(period)) return false;
  double length = 0;
  Point cur = path.pts.empty() ? Point{0, 0} : path.pts[0];
  for (Point p : path.pts) {  // the control polygon is at least as long as a curve
    length += std::hypot(p.x - cur.x, p.y - cur.y);
    cur = p;
  }
  return !(length / period * static_cast<double>(dashes.size()) < 1e6);
}

bool lines_only(const Path &path) {
  for (Seg s : path.ops)
    if (s == Seg::cubic) return false;
  return true;
}

// A path that is one horizontal or vertical segment (within the snapping
// tolerance), moved onto the centres of the pixel row (or column) it runs
// through, as the thin-line painter draws it; false for any other path.
bool snap_axis_segment(const Path &path, int width, int height, Path *out) {
  if (path.ops.size() != 2 || path.ops[0] != Seg::move || path.ops[1] != Seg::line) return false;
  Point a = path.pts[0], b = path.pts[1];
  // Device y grows upwards and canvas y downwards: centres lie at
  // half-integers in both, since the canvas is a whole number of pixels.
  auto place = [height](double device, bool flipped, int extent) {
    double v = flipped ? height - device : device;
    v = snap_line(v, extent) + 0.5;
    return flipped ? height - v : v;
  };
  if (snap_equal(a.y, b.y) && snap_pixel_long(a.x, b.x)) {
    a.y = b.y = place(0.5 * a.y + 0.5 * b.y, true, height);
  } else if (snap_equal(a.x, b.x) && snap_pixel_long(a.y, b.y)) {
    a.x = b.x = place(0.5 * a.x + 0.5 * b.x, false, width);
  } else {
    return false;
  }
  out->move_to(a);
  out->line_to(b);
  return true;
}

// Without antialiasing, Cairo inks the pixel row above a one-pixel line on
// a row boundary (the column left of one on a column boundary). The thin
// path's points within the snapping tolerance of a boundary are put on it,
// so that a replayed metafile draws them on the same pixels, and points on
// the image's top or left edge onto its first row or column, which the
// line would miss. False, leaving `out` alone, for a path with curves or
// with no point moved.
bool onto_boundaries(const Path &path, double height, Path *out) {
  if (!lines_only(path)) return false;
  auto place = [](double v) {
    const double boundary = std::nearbyint(v);
    if (!(std::fabs(v - boundary) <= snap_tolerance(v))) return v;
    return boundary == 0 ? 0.5 : boundary;
  };
  auto placed = [&](Point p) { return Point{place(p.x), height - place(height - p.y)}; };
  auto moves = [&](Point p) {
    const Point q = placed(p);
    return q.x != p.x || q.y != p.y;
  };
  if (std::none_of(path.pts.begin(), path.pts.end(), moves)) return false;
  *out = path;
  for (Point &p : out->pts) p = placed(p);
  return true;
}

}  // namespace

// What the rows ask of a path, worked out once.
struct PaintJob {
  const Path &path;
  const PaintStyle &style;
  bool lines_only;   // no curves
  bool own_pixels;   // the canvas's own rasterisers may paint
  bool thin_stroke;  // a thin solid or dashed outline, not filled
  bool thin_marker;  // a thin solid outline of a marker
};

enum class PainterRuns {
  drawing_thread,    // the canvas is settled first
  painting_threads,  // handed to the pool when it is started (else here)
};

struct PainterRow {
  const char *name;
  bool (*accepts)(Canvas &c, const PaintJob &job);
  PainterRuns where;
  // Paints the path; false when it turns out not to be this row's after
  // all, and the next row that accepts it paints it.
  bool (*paint)(Canvas &c, const PaintJob &job);
};

struct Painters {
  // Thin polylines skip the general stroker (see lines.h): their
  // coverage is gathered in the mask, which is blended once in the pen.
  static void thin(Canvas &c, const Path &path, Color16 pen) {
    const PixelTarget t = c.target();
    mask_thin_path(t, c.mask_, path, c.height_);
    blend_mask(t, c.mask_, pen);
    cairo_surface_mark_dirty(c.surface_);
  }

  static void thin_dashed(Canvas &c, const Path &path, const PaintStyle &style) {
    if (c.pool_takes(path.ops.size())) {
      thin_pool_paint(*c.pool_, path, style);
      return;
    }
    const PixelTarget t = c.target();
    if (!mask_thin_dashed(t, c.mask_, path, style, c.height_)) {
      thin(c, path, style.pen);
      return;
    }
    blend_mask(t, c.mask_, style.pen);
    cairo_surface_mark_dirty(c.surface_);
  }

  // Thin markers, drawn a million times in a scatter plot, go to the
  // painting threads in runs, once they are started.
  static bool pooled_marker_takes(Canvas &c, const PaintJob &j) {
    return j.thin_marker && !c.pool_markers_off_ && c.pool_takes(j.path.ops.size());
  }
  static bool pooled_marker(Canvas &c, const PaintJob &j) {
    thin_pool_shape(*c.pool_, j.path, j.lines_only ? 0.0 : curve_tolerance, j.style.pen);
    return true;
  }

  // A thin marker outline with curves (a circle) is otherwise flattened as
  // finely as Cairo would and drawn by the thin-line painter too.
  static bool curved_marker_takes(Canvas &, const PaintJob &j) {
    return j.thin_marker && !j.lines_only;
  }
  static bool curved_marker(Canvas &c, const PaintJob &j) {
    thin(c, flatten(j.path, curve_tolerance), j.style.pen);
    return true;
  }

  static bool thin_line_takes(Canvas &, const PaintJob &j) {
    return j.thin_stroke && j.lines_only && j.style.dashes.empty();
  }
  static bool thin_line(Canvas &c, const PaintJob &j) {
    thin(c, j.path, j.style.pen);
    return true;
  }

  // A thin dashed line is cut into its dashes, which the thin-line painter
  // draws; a dashed grid line keeps its snapping (the Cairo row).
  static bool dashed_line_takes(Canvas &c, const PaintJob &j) {
    Path unused;
    return j.thin_stroke && j.lines_only && !j.style.dashes.empty() &&
           !snap_axis_segment(j.path, c.width_, c.height_, &unused);
  }
  static bool dashed_line(Canvas &c, const PaintJob &j) {
    thin_dashed(c, j.path, j.style);
    return true;
  }

  // A small filled marker, drawn a million times in a scatter plot, is
  // filled straight into the pixels (see fill.h).
  static bool small_fill_takes(Canvas &c, const PaintJob &j) {
    return j.style.fill && !j.style.stroke && j.style.repeated_shape && c.antialias_ &&
           j.own_pixels;
  }
  static bool small_fill(Canvas &c, const PaintJob &j) {
    const PixelTarget t = c.target();
    const bool even_odd = j.style.fill_rule != fill_nonzero;
    if (!(j.lines_only
              ? mask_small_fill(t, c.mask_, j.path, c.height_, even_odd)
              : mask_small_fill(t, c.mask_, flatten(j.path, fill_tolerance), c.height_, even_odd)))
      return false;
    blend_mask(t, c.mask_, j.style.fill_color);
    cairo_surface_mark_dirty(c.surface_);
    return true;
  }

  // A large polygon whose edges cross each row many times is filled by the
  // scanline filler (see scan_fill.h), and its thin outline drawn by
  // the thin-line painter meanwhile: the general stroker would take as long
  // over it. The fill is blended first, as it would be painted.
  static bool scan_fill_takes(Canvas &, const PaintJob &j) { return j.style.fill && j.own_pixels; }
  static bool scan_fill(Canvas &c, const PaintJob &j) {
    const PaintStyle &style = j.style;
    const PixelTarget t = c.target();
    ScanFill fill(t, j.path, c.height_, style.fill_rule != fill_nonzero, c.antialias_);
    if (!fill.taken()) return false;
    fit_mask(t, c.fill_mask_);
    clear_mask(c.fill_mask_);
    const bool thin_outline = style.stroke && c.antialias_ && style.line_width <= thin_width;
    const bool solid = thin_outline && style.dashes.empty();
    fill.start(c.fill_mask_);
    if (solid) mask_thin_path(t, c.mask_, j.path, c.height_);
    fill.finish();
    blend_mask(t, c.fill_mask_, style.fill_color);
    if (solid) blend_mask(t, c.mask_, style.pen);
    cairo_surface_mark_dirty(c.surface_);
    if (!style.stroke || solid) return true;
    if (thin_outline) {
      thin_dashed(c, j.path, style);
      return true;
    }
    PaintStyle outline = style;
    outline.fill = false;
    c.paint(j.path, outline);
    return true;
  }

  // Everything else: Cairo's general filler and stroker.
  static bool any(Canvas &, const PaintJob &) { return true; }
  static bool cairo(Canvas &c, const PaintJob &j) {
    const PaintStyle &style = j.style;
    cairo_t *cr = c.cr_;
    if (style.fill) {
      add_path(cr, c.height_, j.path, false);
      cairo_set_fill_rule(
          cr, style.fill_rule == fill_nonzero ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
      set_cairo_color(cr, style.fill_color);
      cairo_fill(cr);
    }
    if (style.stroke) {
      // A thin dashed or dotted grid line, like the solid ones of the
      // thin-line painter, is centred on the pixels it runs through.
      Path snapped;
      const bool snap = style.line_width <= thin_width &&
                        (c.antialias_ ? snap_axis_segment(j.path, c.width_, c.height_, &snapped)
                                      : onto_boundaries(j.path, c.height_, &snapped));
      add_path(cr, c.height_, snap ? snapped : j.path, style.dashes.empty());
      // The thinnest line a bitmap shows is one pixel wide.
      cairo_set_line_width(cr, std::max(std::min(style.line_width, widest_useful_pen), 1.0));
      cairo_set_line_cap(cr, cap_of(style.cap));
      cairo_set_line_join(cr, join_of(style.join));
      cairo_set_miter_limit(cr, style.miter_limit);
      if (style.dashes.empty() || too_many_dashes(j.path, style.dashes)) {
        cairo_set_dash(cr, nullptr, 0, 0);
      } else {
        cairo_set_dash(cr, style.dashes.data(), static_cast<int>(style.dashes.size()),
                       style.dash_offset);
      }
      set_cairo_color(cr, style.pen);
      cairo_stroke(cr);
    }
    return true;
  }

  // In order: the first row that accepts a path and paints it is the one.
  static constexpr PainterRow table[] = {
      {"pooled thin marker", pooled_marker_takes, PainterRuns::painting_threads, pooled_marker},
      {"curved thin marker", curved_marker_takes, PainterRuns::drawing_thread, curved_marker},
      {"thin line", thin_line_takes, PainterRuns::drawing_thread, thin_line},
      {"thin dashed line", dashed_line_takes, PainterRuns::painting_threads, dashed_line},
      {"small filled marker", small_fill_takes, PainterRuns::drawing_thread, small_fill},
      {"scanline fill", scan_fill_takes, PainterRuns::drawing_thread, scan_fill},
      {"general", any, PainterRuns::drawing_thread, cairo},
  };

  static PaintJob job_of(Canvas &c, const Path &path, const PaintStyle &style) {
    const bool own = c.thin_lines_ && cairo_image_surface_get_data(c.surface_) != nullptr;
    const bool thin_stroke =
        c.antialias_ && style.stroke && !style.fill && style.line_width <= thin_width && own;
    return {path, style,       lines_only(path),
            own,  thin_stroke, thin_stroke && style.repeated_shape && style.dashes.empty()};
  }
};

void Canvas::paint(const Path &path, const PaintStyle &style) {
  if (path.empty()) return;
  const PaintJob job = Painters::job_of(*this, path, style);
  for (const PainterRow &row : Painters::table) {
    if (!row.accepts(*this, job)) continue;
    if (row.where == PainterRuns::drawing_thread) settle();
    if (row.paint(*this, job)) {
      drawn_ = true;
      return;
    }
  }
}

void Canvas::paint_markers(std::span<const Path> shapes, const PaintStyle &style) {
  for (const Path &shape : shapes) paint(shape, style);
}

}  // namespace vx
