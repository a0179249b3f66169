#include "raster_canvas.h"

#include <algorithm>
#include <cmath>

#include "../dash_walk.h"
#include "../geometry.h"
#include "../params.h"
#include "raster_fill.h"
#include "raster_fonts.h"
#include "raster_lines.h"
#include "raster_pieces.h"

namespace vx {

namespace {

// How far a flattened curve may stray from the true one, in pixels, whether
// Cairo flattens it or the canvas does for the thin-line painter.
constexpr double curve_tolerance = 0.25;
// A small filled shape is flattened more finely: its area covers every
// pixel under it, so its outline shows even where it strays less.
constexpr double fill_tolerance = 0.05;

double channel(std::uint16_t v) { return v / 65535.0; }

void set_color(cairo_t *cr, Color16 c) {
  cairo_set_source_rgb(cr, channel(c.r), channel(c.g), channel(c.b));
}

// Where a thinned path goes: Cairo's path, or the thin-line rasteriser.
struct CairoSink {
  cairo_t *cr;
  void move_to(double x, double y) { cairo_move_to(cr, x, y); }
  void line_to(double x, double y) { cairo_line_to(cr, x, y); }
};

struct MaskSink {
  const PixelTarget &t;
  CoverageMask &m;
  double x = 0, y = 0;
  void move_to(double nx, double ny) {
    x = nx;
    y = ny;
  }
  void line_to(double nx, double ny) {
    mask_thin_line(t, m, x, y, nx, ny);
    x = nx;
    y = ny;
  }
};

// A polyline denser than the pixels it covers is thinned before it is
// rasterised: a run of consecutive points that stays within one pixel
// column (or row) inks just the span from its lowest to its highest point
// there, so it is replaced by its first, extreme and last points. A curve of
// a million points then costs what it shows, and looks the same.
template <class Sink>
class Thinner {
 public:
  explicit Thinner(Sink &sink) : sink_(sink) {}

  void move(double x, double y) {
    flush();
    sink_.move_to(x, y);
    last_x_ = x;
    last_y_ = y;
  }

  void line(double x, double y) {
    if (run_ == 0) {
      start(x, y);
      return;
    }
    const bool in_column = std::fabs(x - x0_) < 1.0, in_row = std::fabs(y - y0_) < 1.0;
    if ((mode_ == column && in_column) || (mode_ == row && in_row) ||
        (mode_ == undecided && (in_column || in_row))) {
      if (mode_ == undecided) {
        mode_ = in_column ? column : row;
        across_lo_ = across_hi_ = across(first_);
      }
      add(x, y);
      return;
    }
    flush();
    start(x, y);
  }

  // Emits what the current run stands for.
  void flush() {
    if (run_ == 0) return;
    if (run_ <= 4) {
      for (int i = 0; i < run_; ++i) emit(kept_[i].x, kept_[i].y);
    } else if (sweeps_span()) {
      // Back and forth across the span many times (noise denser than the
      // pixels): the strokes sweep the whole width of the run, so every
      // pixel column (or row) it touches is inked over the span, by an
      // upright stroke on the column's centre, which the thin-line painter
      // draws solid. The band then comes out solid, as the union of the
      // strokes is.
      emit(first_.x, first_.y);
      const double lo = key(lo_), hi = key(hi_);
      bool rising = true;
      for (double a = std::floor(across_lo_); a <= across_hi_; a += 1.0) {
        const double centre = a + 0.5, from = rising ? lo : hi, to = rising ? hi : lo;
        emit_new(mode_ == row ? P{from, centre} : P{centre, from});
        emit_new(mode_ == row ? P{to, centre} : P{centre, to});
        rising = !rising;
      }
      emit_new(last_);
    } else {
      // A monotonic run's extremes are its ends: they are not drawn again.
      emit(first_.x, first_.y);
      if (lo_index_ < hi_index_) {
        emit_new(lo_);
        emit_new(hi_);
      } else {
        emit_new(hi_);
        emit_new(lo_);
      }
      emit_new(last_);
    }
    run_ = 0;
  }

 private:
  enum Mode { undecided, column, row };
  struct P {
    double x, y;
  };

  // The run is anchored at the line's start point, so that it also covers
  // the segment that enters it.
  void start(double x, double y) {
    x0_ = last_x_;
    y0_ = last_y_;
    mode_ = undecided;
    run_ = 0;
    add(x, y);
  }

  void add(double x, double y) {
    const P p{x, y};
    if (run_ < 4) kept_[run_] = p;
    if (run_ == 0) {
      first_ = lo_ = hi_ = p;
      lo_index_ = hi_index_ = 0;
      across_lo_ = across_hi_ = across(p);
      travel_ = 0;
    } else {
      if (key(p) < key(lo_)) {
        lo_ = p;
        lo_index_ = run_;
      } else if (key(p) > key(hi_)) {
        hi_ = p;
        hi_index_ = run_;
      }
      across_lo_ = std::min(across_lo_, across(p));
      across_hi_ = std::max(across_hi_, across(p));
      travel_ += std::fabs(key(p) - key(last_));
    }
    last_ = p;
    ++run_;
  }

  double across(const P &p) const { return mode_ == row ? p.y : p.x; }

  // Whether the run goes back and forth across its whole span, many times
  // and in steps that are a good part of it (noise), rather than following
  // a curve with small wiggles about it.
  bool sweeps_span() const {
    // The sweep steps from pixel to pixel across the run, which is a few
    // pixels wide unless its first point came from far away; and far enough
    // off the canvas a step of one no longer changes a double. Such runs are
    // drawn by their extremes instead.
    if (!(std::fabs(across_lo_) < 0x1p52 && std::fabs(across_hi_) < 0x1p52)) return false;
    if (!(across_hi_ - across_lo_ <= 64.0)) return false;
    const double span = key(hi_) - key(lo_);
    return travel_ >= 8.0 * span && travel_ >= 0.25 * span * (run_ - 1);
  }

  double key(const P &p) const { return mode_ == row ? p.x : p.y; }

  void emit(double x, double y) {
    sink_.line_to(x, y);
    last_x_ = x;
    last_y_ = y;
  }

  void emit_new(const P &p) {
    if (p.x != last_x_ || p.y != last_y_) emit(p.x, p.y);
  }

  Sink &sink_;
  Mode mode_ = undecided;
  int run_ = 0;
  double x0_ = 0, y0_ = 0, last_x_ = 0, last_y_ = 0;
  P kept_[4]{}, first_{}, lo_{}, hi_{}, last_{};
  int lo_index_ = 0, hi_index_ = 0;
  double across_lo_ = 0, across_hi_ = 0;  // the run's extent across its span
  double travel_ = 0;  // the distance its key went, back and forth
};

void add_path(Canvas &c, const Path &path, bool thin) {
  cairo_t *cr = c.cr;
  cairo_new_path(cr);
  const double h = c.height;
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
        if (thin) thinner.line(path.pts[k].x, h - path.pts[k].y);
        else cairo_line_to(cr, path.pts[k].x, h - path.pts[k].y);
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

}  // namespace

void bitmap_size(const vx_plotter_params *params, int *width, int *height) {
  if (!parse_bitmap_size(param_get(params, "BITMAPSIZE"), width, height)) *width = *height = 570;
}

void raster_page_size(const vx_plotter_params *params, double *width, double *height) {
  int w, h;
  bitmap_size(params, &w, &h);
  *width = w;
  *height = h;
}

bool canvas_attach(Canvas &c, cairo_surface_t *surface, int width, int height) {
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  c.surface = surface;
  c.cr = cairo_create(surface);
  c.width = width;
  c.height = height;
  cairo_set_antialias(c.cr, c.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_tolerance(c.cr, curve_tolerance);
  return cairo_status(c.cr) == CAIRO_STATUS_SUCCESS;
}

bool canvas_open(Canvas &c, int width, int height, bool antialias) {
  c.antialias = antialias;
  return canvas_attach(c, cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), width,
                       height);
}

void canvas_close(Canvas &c) {
  if (c.cr != nullptr) cairo_destroy(c.cr);
  if (c.surface != nullptr) cairo_surface_destroy(c.surface);
  c.cr = nullptr;
  c.surface = nullptr;
}

void canvas_clear(Canvas &c, Color16 background) {
  cairo_save(c.cr);
  cairo_reset_clip(c.cr);
  set_color(c.cr, background);
  cairo_set_operator(c.cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(c.cr);
  cairo_restore(c.cr);
  c.drawn = false;
}

namespace {

bool lines_only(const Path &path) {
  for (Seg s : path.ops)
    if (s == Seg::cubic) return false;
  return true;
}

// A path that is one horizontal or vertical segment, moved onto the centres
// of the pixel row (or column) it runs through; false for any other path.
bool snap_axis_segment(const Path &path, double height, Path *out) {
  if (path.ops.size() != 2 || path.ops[0] != Seg::move || path.ops[1] != Seg::line) return false;
  Point a = path.pts[0], b = path.pts[1];
  // Device y grows upwards and canvas y downwards: centres lie at
  // half-integers in both, since the canvas is a whole number of pixels.
  auto centre = [height](double device, bool flipped) {
    double v = flipped ? height - device : device;
    v = std::floor(v) + 0.5;
    return flipped ? height - v : v;
  };
  if (a.y == b.y && std::fabs(a.x - b.x) >= 1.0) {
    a.y = b.y = centre(a.y, true);
  } else if (a.x == b.x && std::fabs(a.y - b.y) >= 1.0) {
    a.x = b.x = centre(a.x, false);
  } else {
    return false;
  }
  out->move_to(a);
  out->line_to(b);
  return true;
}

PixelTarget pixels_of(Canvas &c) {
  cairo_surface_flush(c.surface);
  return {reinterpret_cast<std::uint32_t *>(cairo_image_surface_get_data(c.surface)),
          cairo_image_surface_get_stride(c.surface) / 4, c.width, c.height};
}

// Thin solid polylines skip the general stroker (see raster_lines.h).
void paint_thin(Canvas &c, const Path &path, Color16 pen) {
  const PixelTarget t = pixels_of(c);
  const double h = c.height;
  MaskSink sink{t, c.mask};
  Thinner<MaskSink> thinner(sink);
  Point start{0, 0};
  std::size_t k = 0;
  for (Seg s : path.ops) {
    switch (s) {
      case Seg::move:
        start = path.pts[k++];
        thinner.move(start.x, h - start.y);
        break;
      case Seg::line:
        thinner.line(path.pts[k].x, h - path.pts[k].y);
        ++k;
        break;
      case Seg::close:
        thinner.line(start.x, h - start.y);
        break;
      case Seg::cubic:
        k += 3;
        break;
    }
  }
  thinner.flush();
  blend_mask(t, c.mask, pen);
  cairo_surface_mark_dirty(c.surface);
}

// Where the dashes of a thin dashed polyline go: the whole dashes of a
// segment that ThinPieces paints on one set-up of the segment, as they are
// walked; the rest through the thinner, as dash_path would give them to it.
//
// A dash over a vertex is held back while it has at most four edges: the
// thinner draws so short a subpath edge by edge, so its edges on segments
// that ThinPieces takes are painted there and the others given to the
// thinner one by one. A longer one goes to the thinner whole.
struct DashMaskSink {
  ThinPieces &pieces;
  Thinner<MaskSink> &thinner;
  double h;
  Point from{0, 0}, to{0, 0};
  double length = 0;
  bool together = false;  // the segment's whole dashes go to `pieces`

  static constexpr int held_most = 4;
  struct Edge {
    Point to;
    bool painted;  // by `pieces`, else by the thinner
    ThinPieces::Piece piece;
  };
  int held = -1;         // edges of the open subpath held back; -1: none open
  bool spilled = false;  // the open subpath goes to the thinner
  Point held_start{0, 0};
  Edge edges[held_most]{};
  double last_t = 0;  // where the open subpath's last point lies on the segment

  void segment(Point a, Point b, double len) {
    from = a;
    to = b;
    length = len;
    together = len > 0 && thin_pieces_fit(pieces.target(), a.x, h - a.y, b.x, h - b.y);
    if (together) pieces.segment(a.x, h - a.y, b.x, h - b.y, len);
    last_t = 0;  // an open subpath goes on from the segment's start
  }
  [[gnu::always_inline]] void dash(double d0, double d1) {
    if (held >= 0) [[unlikely]] end_open();
    if (together && d1 - d0 >= thin_piece_shortest) [[likely]] {
      pieces.piece(d0, d1);
      return;
    }
    other_dash(d0, d1);
  }
  [[gnu::noinline]] void other_dash(double d0, double d1) {
    auto at = [this](double t) {
      return Point{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
    };
    thin_edge(at(length > 0 ? d0 / length : 0), at(length > 0 ? d1 / length : 1));
  }
  void thin_edge(Point a, Point b) {
    thinner.move(a.x, h - a.y);
    thinner.line(b.x, h - b.y);
  }
  void move_to(Point p, double t) {
    end_open();
    held = 0;
    spilled = false;
    held_start = p;
    last_t = t;
  }
  void line_to(Point p, double t) {
    if (spilled) {
      thinner.line(p.x, h - p.y);
      return;
    }
    if (held == held_most) {
      thinner.move(held_start.x, h - held_start.y);
      for (const Edge &e : edges) thinner.line(e.to.x, h - e.to.y);
      thinner.line(p.x, h - p.y);
      spilled = true;
      return;
    }
    Edge &e = edges[held++];
    e.to = p;
    e.painted = together && (t - last_t) * length >= thin_piece_shortest;
    if (e.painted) e.piece = pieces.prepare(last_t, t);
    last_t = t;
  }
  // Draws the open subpath held back, if any.
  void end_open() {
    if (held < 0) return;
    if (!spilled) {
      for (int i = 0; i < held; ++i) {
        if (edges[i].painted) pieces.paint(edges[i].piece);
        else thin_edge(i == 0 ? held_start : edges[i - 1].to, edges[i].to);
      }
    }
    held = -1;
  }
};

// Thin dashed polylines: the dashes are painted as they are walked, with no
// path of them built. The coverage mask takes the largest coverage a pixel
// gets, so the order the dashes come in makes no difference.
void paint_thin_dashed(Canvas &c, const Path &path, const PaintStyle &style) {
  const PixelTarget t = pixels_of(c);
  MaskSink sink{t, c.mask};
  Thinner<MaskSink> thinner(sink);
  ThinPieces pieces(t, c.mask);
  DashMaskSink dashes{pieces, thinner, static_cast<double>(c.height)};
  if (!walk_dashes(path, style.dashes, style.dash_offset, dashes)) {
    paint_thin(c, path, style.pen);
    return;
  }
  dashes.end_open();
  thinner.flush();
  blend_mask(t, c.mask, style.pen);
  cairo_surface_mark_dirty(c.surface);
}

}  // namespace

void canvas_paint(Canvas &c, const Path &path, const PaintStyle &style) {
  if (path.empty()) return;
  const bool thin_stroke = c.antialias && style.stroke && !style.fill &&
                           style.line_width <= 1.25 && c.thin_lines &&
                           cairo_image_surface_get_data(c.surface) != nullptr;
  // A thin marker outline with curves (a circle), drawn a million times in
  // a scatter plot, is flattened as finely as Cairo would and drawn by the
  // thin-line painter too.
  if (thin_stroke && style.repeated_shape && style.dashes.empty() && !lines_only(path)) {
    paint_thin(c, flatten(path, curve_tolerance), style.pen);
    c.drawn = true;
    return;
  }
  if (thin_stroke && lines_only(path)) {
    Path unused;
    if (style.dashes.empty()) {
      paint_thin(c, path, style.pen);
      c.drawn = true;
      return;
    }
    // A thin dashed line is cut into its dashes, which the thin-line
    // painter draws; a dashed grid line keeps its snapping below.
    if (!snap_axis_segment(path, c.height, &unused)) {
      paint_thin_dashed(c, path, style);
      c.drawn = true;
      return;
    }
  }
  // A small filled marker, drawn a million times in a scatter plot, is
  // filled straight into the pixels (see raster_fill.h).
  if (style.fill && !style.stroke && style.repeated_shape && c.antialias && c.thin_lines &&
      cairo_image_surface_get_data(c.surface) != nullptr) {
    const PixelTarget t = pixels_of(c);
    const bool even_odd = style.fill_rule != fill_nonzero;
    if (lines_only(path) ? mask_small_fill(t, c.mask, path, c.height, even_odd)
                         : mask_small_fill(t, c.mask, flatten(path, fill_tolerance),
                                           c.height, even_odd)) {
      blend_mask(t, c.mask, style.fill_color);
      cairo_surface_mark_dirty(c.surface);
      c.drawn = true;
      return;
    }
  }
  cairo_t *cr = c.cr;
  if (style.fill) {
    add_path(c, path, false);
    cairo_set_fill_rule(cr, style.fill_rule == fill_nonzero ? CAIRO_FILL_RULE_WINDING
                                                            : CAIRO_FILL_RULE_EVEN_ODD);
    set_color(cr, style.fill_color);
    cairo_fill(cr);
  }
  if (style.stroke) {
    // A thin dashed or dotted grid line, like the solid ones of the
    // thin-line painter, is centred on the pixels it runs through.
    Path snapped;
    const bool snap = style.line_width <= 1.25 && c.antialias &&
                      snap_axis_segment(path, c.height, &snapped);
    add_path(c, snap ? snapped : path, !snap && style.dashes.empty());
    // The thinnest line a bitmap shows is one pixel wide.
    cairo_set_line_width(cr, std::max(std::min(style.line_width, widest_useful_pen), 1.0));
    cairo_set_line_cap(cr, cap_of(style.cap));
    cairo_set_line_join(cr, join_of(style.join));
    cairo_set_miter_limit(cr, style.miter_limit);
    if (style.dashes.empty() || too_many_dashes(path, style.dashes)) {
      cairo_set_dash(cr, nullptr, 0, 0);
    } else {
      cairo_set_dash(cr, style.dashes.data(), static_cast<int>(style.dashes.size()),
                     style.dash_offset);
    }
    set_color(cr, style.pen);
    cairo_stroke(cr);
  }
  c.drawn = true;
}

// FreeType refuses glyphs of 65536 pixels and more, and a Cairo font face
// that fails once stays failed for every plotter that shares it. A larger
// run is laid out at this size and its outlines are scaled up.
constexpr double largest_glyph_size = 16384;

void canvas_text(Canvas &c, const TextRun &run) {
  if (run.text.empty() || !(run.size > 0)) return;
  cairo_font_face_t *face = ps_font_face(run.font.c_str());
  if (face == nullptr) return;
  cairo_t *cr = c.cr;
  cairo_save(cr);
  cairo_translate(cr, run.origin.x, c.height - run.origin.y);
  cairo_rotate(cr, -run.angle * M_PI / 180.0);
  cairo_set_font_face(cr, face);
  const double enlarged = run.size > largest_glyph_size ? run.size / largest_glyph_size : 1.0;
  cairo_set_font_size(cr, run.size / enlarged);
  cairo_font_options_t *options = cairo_font_options_create();
  cairo_font_options_set_antialias(options,
                                   c.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);

  std::vector<cairo_glyph_t> glyphs = ps_font_glyphs(cr, run.font.c_str(), run.text, run.chars);
  // Place the glyphs so that the run has the width the library measured.
  if (!glyphs.empty() && run.width > 0) {
    cairo_text_extents_t ext;
    cairo_glyph_extents(cr, &glyphs.back(), 1, &ext);
    const double natural = glyphs.back().x + ext.x_advance;
    if (natural > 0) {
      const double scale = run.width / enlarged / natural;
      for (cairo_glyph_t &g : glyphs) g.x *= scale;
    }
  }
  set_color(cr, run.color);
  if (enlarged == 1.0) {
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  } else {
    cairo_new_path(cr);
    cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_path_t *outlines = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_scale(cr, enlarged, enlarged);
    cairo_append_path(cr, outlines);
    cairo_path_destroy(outlines);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  c.drawn = true;
}

std::vector<std::uint8_t> canvas_rgb(Canvas &c) {
  cairo_surface_flush(c.surface);
  const unsigned char *data = cairo_image_surface_get_data(c.surface);
  const int stride = cairo_image_surface_get_stride(c.surface);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(c.width) * c.height * 3);
  std::size_t k = 0;
  for (int y = 0; y < c.height; ++y) {
    const auto *row = reinterpret_cast<const std::uint32_t *>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < c.width; ++x) {
      const std::uint32_t px = row[x];
      rgb[k++] = static_cast<std::uint8_t>(px >> 16);
      rgb[k++] = static_cast<std::uint8_t>(px >> 8);
      rgb[k++] = static_cast<std::uint8_t>(px);
    }
  }
  return rgb;
}

}  // namespace vx
