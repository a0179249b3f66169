// figure_decor.cc: planning, laying out and drawing a figure's legend and
// colour bar (see figure_decor.h).
#include "figure_decor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "legend_place.h"
#include "linemode.h"
#include "plotter.h"
#include "printable.h"
#include "progname.h"

namespace {

// In units of the label font size: the gap between the frame and what
// stands right of it, the colour bar's width, and what is kept clear of
// the page's edge.
constexpr double RIGHT_GAP = 1.0, BAR_WIDTH = 0.9, EDGE = 0.3;
// The share of the page kept free at its right edge when the plot area is
// narrowed.
constexpr double PAGE_MARGIN = 0.01;
// A legend goes outside when even its best place inside has drawing in
// more than this share of its area.
constexpr double CROWDED_SHARE = 0.25;

std::vector<LegendEntry> entries_of(const std::vector<Dataset> &datasets, bool colored) {
  std::vector<LegendEntry> entries;
  for (const Dataset &d : datasets)
    if (!d.name.empty()) entries.push_back({d.name, d.attributes, colored});
  return entries;
}

std::vector<LegendEntry> entries_of(const std::vector<std::string> &names, bool colored) {
  std::vector<LegendEntry> entries;
  for (const std::string &n : names)
    if (!n.empty()) entries.push_back({n, DatasetAttributes{}, colored});
  return entries;
}

LegendMetrics measure(Multigrapher *mg, const std::vector<LegendEntry> &entries,
                      const char *font_name, double font_size) {
  Plotter *pl = mg->plotter;
  LegendMetrics m;
  vx_savestate_r(pl);
  vx_fontname_r(pl, font_name);
  m.F = vx_ffontsize_r(pl, font_size);
  if (!std::isfinite(m.F) || m.F <= 0) m.F = font_size;
  vx_restorestate_r(pl);
  // The names measured as the axes' labels are, at the size granted.
  const PlotterMeasure text(pl);
  for (const LegendEntry &e : entries) {
    double w = text.width(font_name, m.F, e.text.c_str());
    m.text_widths.push_back(std::isfinite(w) && w > 0 ? w : 0.0);
  }
  return m;
}

// The labels' font size as the layout has it: the settings' share of the
// plot size, or the size in points of a style that fits the frame to its
// text.
double label_font_size(const Layout &l, const GraphSettings &) {
  return plot_size(l) * l.y_axis.font_size;
}

// The room that ticks pointing out of the frame take.
double outward_ticks(const Layout &l) { return std::max(0.0, -l.tick_size) * plot_size(l); }

// ---- the colour bar ----

ColorRange data_range(const PointStore &points, bool log) {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  auto take = [&](double v) {
    if (!std::isfinite(v) || (log && !(v > 0))) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  };
  points.walk(
      [&](const PointStore::Span &s) {
        if (s.value)
          for (int k = 0; k < s.n; k++) take(s.value[k]);
      },
      [&](const Point &p) { take(p.value); });
  ColorRange r;
  r.log = log;
  if (lo > hi) {
    lo = log ? 1 : 0;
    hi = log ? 10 : 1;
  }
  r.min = lo;
  r.max = hi;
  return r;
}

// The bar as a graph of its own: a frame BAR_WIDTH font sizes wide at x0,
// as high as the plot area, with the value axis on its right, its ticks
// and labels as large as the main axes'.
Layout bar_layout(const GraphSettings &s, const Layout &main, const ColorBar &bar,
                  const Device &device, const TextMeasure &measure, double x0) {
  GraphSettings b;
  b.frame = s.frame;
  b.frame.title = nullptr;
  b.frame.grid_style = 2;
  b.frame.on_top = false;
  const double P = plot_size(main);
  const double width = BAR_WIDTH * P * s.frame.font_size;
  const double height = main.y_trans.frac_range * PLOT_SIZE;
  const double Pb = std::min(width, height);
  b.frame.right_shift = x0 / PLOT_SIZE;
  b.frame.width = width / PLOT_SIZE;
  b.frame.up_shift = main.y_trans.frac_min;
  b.frame.height = main.y_trans.frac_range;
  b.frame.font_size = main.y_axis.font_size * P / Pb;
  b.frame.tick_size = main.tick_size * P / Pb;
  b.frame.line_width = main.frame_line_width;
  b.x.omit_ticks = true;
  b.y.log = bar.scale.range.log;
  b.y.label = bar.label;
  b.y.far_end = true;
  // A range from the data ends on ticks, as an axis scaled from the data.
  b.y.round_to_next_tick = !bar.range_given;
  View v;
  v.x_min = 0, v.x_max = 1;
  v.y_min = bar.scale.range.min, v.y_max = bar.scale.range.max;
  if (b.y.log) v.y_min = std::log10(v.y_min), v.y_max = std::log10(v.y_max);
  // One value only: a bar around it, as an axis would be.
  if (v.y_min == v.y_max) v.y_min -= 1, v.y_max += 1;
  return lay_out(b, v, device, measure);
}

// The range of a bar whose ends were moved out to ticks is the map's.
void take_bar_range(ColorBar *bar, const Layout &b) {
  ColorRange &r = bar->scale.range;
  double lo = b.y_trans.data_min, hi = b.y_trans.data_max;
  if (r.log) lo = std::pow(10.0, lo), hi = std::pow(10.0, hi);
  if (b.y_trans.reversed) std::swap(lo, hi);
  if (std::isfinite(lo) && std::isfinite(hi) && lo != hi) r.min = lo, r.max = hi;
}

// The widest labelled y tick, measured as the axes' layout measures it.
double widest_tick_label(const Layout &l, const TextMeasure &measure) {
  const double F = plot_size(l) * l.y_axis.font_size * l.y_marks.label_scale;
  double widest = 0;
  for (const auto *marks : {&l.y_marks.ticks, &l.y_marks.subticks, &l.y_marks.subsubticks})
    for (const TickMark &m : *marks)
      if (m.labelled) {
        double w = measure.width(l.y_axis.font_name, F, m.label.text.c_str());
        if (std::isfinite(w)) widest = std::max(widest, w);
      }
  return widest;
}

// What the graph itself has right of its frame, in device units: ticks
// pointing out and, with the y axis on the right, its tick labels and its
// label. A legend or colour bar there starts beyond it.
double beside_frame(const Layout &l, const TextMeasure &measure) {
  double room = outward_ticks(l);
  if (!l.frame.y_axis_at_right || l.grid_style == 0) return room;
  const double W = l.y_axis.omit_ticks ? 0.0 : widest_tick_label(l, measure);
  if (W > 0) room = std::max(room, l.frame.xa - l.frame.right + l.frame.c + W);
  const TextPlacement &p = l.y_label;
  if (p.text != nullptr) {
    double x, y;
    text_anchor(p, p.font_size, W, &x, &y);
    // Turned, the label reads upwards with its top towards the frame; level,
    // it starts at its anchor.
    const double across = p.turned ? (TEXT_ABOVE + TEXT_BELOW) * p.font_size
                                   : measure.width(p.font_name, p.font_size, p.text);
    room = std::max(room, x + across - l.frame.right);
  }
  return room;
}

// What the bar takes right of the main frame: the gap, the bar, its tick
// labels and its label.
double bar_room(const Layout &bl, const Layout &main, const GraphSettings &s,
                const TextMeasure &measure, bool labelled) {
  const double F = label_font_size(main, s);
  const double W = widest_tick_label(bl, measure);
  double room = bl.frame.right - main.frame.right + bl.frame.c + W + EDGE * F;
  if (labelled) room += 0.15 * W + 1.6 * F;
  return room;
}

// ---- the plot area, narrowed for what stands right of it ----

// The plot width that leaves `room` (device units at plot size P) right of
// the frame on the page; the room scales with the plot size, as the fonts
// do.
double narrowed_width(const FrameSettings &f, double room, double P) {
  const double e = room / P, r = f.right_shift, w = f.width, h = f.height;
  const double limit = 1 - PAGE_MARGIN;
  if (!(w > 0 && h > 0) || r + w + e * std::min(w, h) <= limit) return w;
  double narrowed = limit - r - e * h;                 // the height decides the plot size
  if (narrowed < h) narrowed = (limit - r) / (1 + e);  // the width does
  // Names too long for any room leave the plot a quarter of its width.
  return std::clamp(narrowed, 0.25 * w, w);
}

// Makes `room` (device units at plot size P) right of the frame, of which
// the graph's own ticks and text take `beside`: the plot area is narrowed,
// or, in a style that fits the frame to its text, the rest is kept free
// beside that text. Whether the settings changed.
bool make_room(GraphSettings *s, const GraphSettings &given, double room, double beside, double P) {
  if (s->style.fit_text) {
    const double keep = std::max(0.0, room - beside);
    if (keep == s->frame.right_room) return false;
    s->frame.right_room = keep;
    return true;
  }
  const double w = narrowed_width(given.frame, room, P);
  if (w == s->frame.width) return false;
  s->frame.width = w;
  return true;
}

// ---- the legend's place ----

// A pixel in graph units: of a bitmap at its resolution, or of a screen at
// 96 dots an inch showing a vector format.
double pixel_size(const Multigrapher *mg) {
  const double unit = mg->unit_pt * std::fabs(mg->place.scale);  // points in a graph unit
  return unit > 0 ? mg->pixel_pt / unit : PLOT_SIZE / 570.0;
}

// The dashes of the line modes as the plotter draws them, in units of the
// line's width (at least a 850th of the drawing's side): solid, dotted,
// dot-dashed, short-dashed and long-dashed (in colour, each five line
// modes share a pattern). Lengths on, off, on, ...
struct DashPattern {
  int n;
  double lengths[4];
};
const DashPattern &line_dashes(int linemode, bool use_color) {
  static const DashPattern dashes[NO_OF_LINEMODES] = {
      {0, {}}, {2, {1, 3}}, {4, {4, 3, 1, 3}}, {2, {4, 4}}, {2, {7, 4}}};
  const int m = use_color ? (linemode - 1) / NO_OF_COLORSTYLES : linemode - 1;
  return dashes[m % NO_OF_LINEMODES];
}

// The walk of a dash pattern along a polyline, afresh at each one: the
// "on" pieces of each segment, in cell units.
class DashWalk {
 public:
  void start(const DashPattern *pattern, double unit) {
    pattern_ = pattern, unit_ = unit, index_ = 0, on_ = true;
    left_ = pattern_ != nullptr && pattern_->n > 0 ? pattern_->lengths[0] * unit_ : 0;
  }
  bool dashed() const { return pattern_ != nullptr && pattern_->n > 0 && unit_ > 0; }
  // The pieces of the segment from (u0, v0) to (u1, v1), `length` long
  // in the pattern's units, through draw(a, b) with a, b the fractions of
  // the way.
  template <typename Draw>
  void segment(double length, Draw draw) {
    double at = 0;
    // Past this many pieces the rest of the segment counts as drawn: a
    // pattern far smaller than the segment inks it all but evenly.
    for (int pieces = 0; at < length; ++pieces) {
      if (pieces > 4096) {
        if (on_) draw(at / length, 1.0);
        return;
      }
      const double step = std::min(left_, length - at);
      if (on_ && step > 0) draw(at / length, (at + step) / length);
      at += step;
      left_ -= step;
      if (left_ <= 0) {
        index_ = (index_ + 1) % pattern_->n;
        on_ = !on_;
        left_ = pattern_->lengths[index_] * unit_;
      }
    }
  }

 private:
  const DashPattern *pattern_ = nullptr;
  double unit_ = 0, left_ = 0;
  int index_ = 0;
  bool on_ = true;
};

// How a symbol inks the square it stands in.
OccupancyGrid::MarkerInk marker_ink(int symbol) {
  using Ink = OccupancyGrid::MarkerInk;
  switch (symbol) {
    case 2:
    case 3:
    case 5:
    case 12:
    case 13: return Ink::strokes;  // plus, asterisk, crosses
    case 1: return Ink::solid;     // a dot
    case 4:
    case 23: return Ink::circle;
    default: break;
  }
  if ((symbol >= 16 && symbol <= 22) || symbol == 31 || symbol >= 32) return Ink::solid;
  return Ink::outline;
}

// The grid of a layout's plot area on the pixels of the page: cells of
// `*cell` graph units lined up with the pixels, at most MOST_CELLS across
// (a larger bitmap's pixels are taken a few at a time).
constexpr int MOST_CELLS = 640;
GridShape grid_shape(const Multigrapher *mg, const Layout &l, double *cell) {
  const Placement &p = mg->place;
  const double pixel = pixel_size(mg) * std::fabs(p.scale);  // in the page's units
  const double left = l.frame.left, right = l.frame.right, bottom = l.frame.bottom,
               top = l.frame.top;
  const double across = std::fabs(right - left) * std::fabs(p.scale) / pixel,
               up = std::fabs(top - bottom) * std::fabs(p.scale) / pixel;
  const double k = std::max(1.0, std::ceil(std::max(across, up) / MOST_CELLS));
  const double step = k * pixel;
  *cell = step / std::fabs(p.scale);
  // Page units, then cells from the page's left and top edges.
  const double x0 = (p.scale * left + p.x * PLOT_SIZE - mg->page_x0) / step,
               x1 = (p.scale * right + p.x * PLOT_SIZE - mg->page_x0) / step;
  const double y0 = (mg->page_y1 - (p.scale * bottom + p.y * PLOT_SIZE)) / step,
               y1 = (mg->page_y1 - (p.scale * top + p.y * PLOT_SIZE)) / step;
  GridShape g;
  if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)) ||
      !(x1 > x0 && y0 > y1))
    return g;
  g.nx = static_cast<int>(std::ceil(x1) - std::floor(x0));
  g.ny = static_cast<int>(std::ceil(y0) - std::floor(y1));
  g.ox = x0 - std::floor(x0);
  g.sx = x1 - x0;
  g.oy = std::ceil(y0) - y0;  // rows count up from the one holding the bottom
  g.sy = y0 - y1;
  if (g.nx < 1 || g.ny < 1 || g.nx > MOST_CELLS + 2 || g.ny > MOST_CELLS + 2) return GridShape{};
  return g;
}

// The cells that the points cover, in one pass over them: thin lines on
// the pixels their smoothed drawing inks, wide lines by their width,
// markers by what their shape inks, error bars, and filled regions.
OccupancyGrid occupancy_of(const Multigrapher *mg, const PointStore &points, const Layout &l) {
  double cell = 0;
  const GridShape shape = grid_shape(mg, l, &cell);
  if (!(cell > 0)) cell = std::fabs(l.frame.right - l.frame.left) / shape.sx;
  OccupancyGrid grid(shape);
  const Transform &xt = l.x_trans, &yt = l.y_trans;
  const double P = plot_size(l);
  const double pixel = pixel_size(mg);
  // Cell units: u = ax + bx x, v = ay + by y.
  const double bx = (xt.reversed ? -shape.sx : shape.sx) / xt.data_range;
  const double ax = shape.ox + (xt.reversed ? shape.sx : 0) - bx * xt.data_min;
  const double by = (yt.reversed ? -shape.sy : shape.sy) / yt.data_range;
  const double ay = shape.oy + (yt.reversed ? shape.sy : 0) - by * yt.data_min;
  auto fx = [&](double u) { return (u - shape.ox) / shape.sx; };
  auto fy = [&](double v) { return (v - shape.oy) / shape.sy; };
  // The cells around its own that a mark of that width covers.
  auto cells = [cell](double device_units) {
    return static_cast<int>(std::lround(0.5 * device_units / cell));
  };
  // The band of a thin smoothed outline: two pixels.
  const double band = 2 * pixel / cell;
  double lu = 0, lv = 0;
  bool have_last = false;
  // The dashes of the polyline, and its points: a polyline is drawn in
  // pieces of at most this many points, each dashed afresh.
  constexpr int PIECE_POINTS = 500;
  DashWalk walk;
  int piece_points = 0;
  // A run's way of drawing, looked at once.
  struct Way {
    bool line, marker, fill;
    int line_radius;  // 0: a thin line, a pixel wide
    double marker_radius;
    OccupancyGrid::MarkerInk marker_ink;
    const DashPattern *dashes;
    double dash_unit;  // cell units
  };
  // The drawing's side in pixels, whose 850th is the shortest dash unit.
  const double side = PLOT_SIZE / pixel;
  auto way_of = [&](const Point &a) {
    Way w;
    w.line = a.linemode > 0;
    w.marker = a.symbol > 0 || (a.symbol == 0 && a.linemode <= 0);
    w.fill = a.fill_fraction > 0 && a.linemode > 0;
    // A line wider than a pixel and a quarter is stroked: it inks its
    // width and a pixel of smoothing.
    const double width = a.line_width * PLOT_SIZE;
    w.line_radius = width > 1.25 * pixel ? std::max(1, cells(width + pixel)) : 0;
    w.marker_radius = a.symbol > 1 ? 0.5 * a.symbol_size * P / cell : 0;
    w.marker_ink = marker_ink(a.symbol > 0 ? a.symbol : 1);
    w.dashes = w.line ? &line_dashes(a.linemode, a.use_color) : nullptr;
    w.dash_unit = std::max(width > 0 ? width : pixel, side / 850.0 * pixel) / cell;
    return w;
  };
  // The polygon of a filled polyline, in cell units.
  std::vector<double> fu, fv;
  auto end_fill = [&]() {
    grid.add_fill(fu.data(), fv.data(), static_cast<int>(fu.size()));
    fu.clear(), fv.clear();
  };
  auto line_to = [&](const Way &w, double u, double v) {
    if (!walk.dashed()) {
      if (w.line_radius == 0)
        grid.add_thin_segment(lu, lv, u, v);
      else
        grid.add_segment(fx(lu), fy(lv), fx(u), fy(v), w.line_radius);
      return;
    }
    const double du = u - lu, dv = v - lv, length = std::sqrt(du * du + dv * dv);
    if (!(length > 0) || !std::isfinite(length)) return;
    walk.segment(length, [&](double a, double b) {
      const double u0 = lu + a * du, v0 = lv + a * dv, u1 = lu + b * du, v1 = lv + b * dv;
      if (w.line_radius == 0)
        grid.add_thin_segment(u0, v0, u1, v1);
      else
        grid.add_segment(fx(u0), fy(v0), fx(u1), fy(v1), w.line_radius);
    });
  };
  auto add = [&](const Way &w, double x, double y, bool pendown) {
    const double u = ax + bx * x, v = ay + by * y;
    const bool joined = w.line && pendown && have_last;
    if (joined) {
      // A marker ends the path it is drawn on, so that each segment
      // between markers is dashed afresh.
      if (++piece_points >= PIECE_POINTS || w.marker)
        walk.start(w.dashes, w.dash_unit), piece_points = 1;
      line_to(w, u, v);
    } else {
      walk.start(w.dashes, w.dash_unit);
      piece_points = 1;
    }
    if (w.fill) {
      if (!joined) end_fill();
      fu.push_back(u), fv.push_back(v);
    }
    if (w.marker) grid.add_marker(fx(u), fy(v), w.marker_ink, w.marker_radius, band);
    lu = u, lv = v, have_last = true;
  };
  points.walk(
      [&](const PointStore::Span &s) {
        const Way w = way_of(*s.attrs);
        if (!w.fill) end_fill();
        if (w.line && !w.marker && !w.fill && w.line_radius == 0 && w.dashes->n == 0) {
          // A plain solid line, the most points: counted at once.
          grid.add_line(s.xy, s.n, ax, bx, ay, by, OccupancyGrid::full,
                        have_last && (!s.starts_run || s.attrs->pendown), &lu, &lv);
          have_last = true;
          return;
        }
        int k = 0;
        if (s.starts_run) add(w, s.xy[0].x, s.xy[0].y, s.attrs->pendown), k = 1;
        for (; k < s.n; k++) add(w, s.xy[k].x, s.xy[k].y, true);
      },
      [&](const Point &p) {
        const Way w = way_of(p);
        if (!w.fill) end_fill();
        add(w, p.x, p.y, p.pendown);
        // Error bars are thin solid lines.
        if (p.have_x_errorbar)
          grid.add_thin_segment(ax + bx * p.xmin, ay + by * p.y, ax + bx * p.xmax, ay + by * p.y);
        if (p.have_y_errorbar)
          grid.add_thin_segment(ax + bx * p.x, ay + by * p.ymin, ax + bx * p.x, ay + by * p.ymax);
      });
  end_fill();
  return grid;
}

// Fills in the legend of a layout at a spot, or at a box inside that the
// choice found.
// `right_room` is what the colour bar takes right of the frame, or 0.
void settle_legend(LegendLayout *g, const Layout &l, const LegendMetrics &m, LegendSpot spot,
                   const FracBox *chosen, double right_room, const TextMeasure &measure) {
  g->drawn = true;
  g->spot = spot;
  if (spot == LegendSpot::outside) {
    const double beside = right_room > 0 ? right_room : beside_frame(l, measure);
    const double x0 = l.frame.right + beside + RIGHT_GAP * m.F;
    place_legend(g, m, x0, l.frame.top, plot_size(l));
    return;
  }
  double w, h;
  legend_box_size(g->entries, m, &w, &h);
  const double pw = l.x_trans.frac_range * PLOT_SIZE, ph = l.y_trans.frac_range * PLOT_SIZE;
  const double inset = legend_inset(m);
  FracBox box = chosen ? *chosen : legend_box_at(spot, w / pw, h / ph, inset / pw, inset / ph);
  place_legend(g, m, map_area(&l.x_trans, box.x0), map_area(&l.y_trans, box.y1), plot_size(l));
}

// Unless asked for, a legend is drawn for named datasets, but not for a
// lone one that only repeats the y axis's label (a table of one column).
bool legend_wanted(const GraphSettings &s, const std::vector<LegendEntry> &entries) {
  if (s.legend.request == LegendRequest::none || entries.empty()) return false;
  if (s.legend.request != LegendRequest::unset || entries.size() > 1) return true;
  return s.y.label == nullptr || entries[0].text != s.y.label;
}

LegendSpot given_spot(const LegendSettings &s) {
  return s.request == LegendRequest::spot ? s.spot : LegendSpot::ne;
}

}  // namespace

Layout lay_out_decorated(Multigrapher *mg, const DecorInput &in, const View &view, Decor *decor) {
  GraphSettings s = *in.settings;
  const Device device = device_of(mg, s);
  const PlotterMeasure text_measure(mg->plotter);
  *decor = Decor{};
  decor->drawn_as_read = in.drawn_as_read;
  const bool colored = s.color.source != nullptr;
  std::vector<LegendEntry> entries =
      in.drawn_as_read ? entries_of(*in.expected, colored) : entries_of(*in.datasets, colored);
  const bool legend = legend_wanted(s, entries);
  if (!legend && !colored) return lay_out(s, view, device, text_measure);

  // Trial layouts find the room that the bar and the legend take; the
  // last layout, the one drawn, says what the layout has to say.
  Layout l;
  {
    QuietLayout quiet;
    l = lay_out(s, view, device, text_measure);
  }
  ColorBar &bar = decor->bar;
  const double P0 = plot_size(l);
  double room = 0;  // the bar's, at plot size P0
  if (colored) {
    bar.drawn = true;
    ColorRange range =
        s.color.range_given ? s.color.range : data_range(*in.points, s.color.range.log);
    range.log = s.color.range.log;
    const Colormap &map = s.color.map ? *s.color.map : default_colormap();
    bar.scale = make_color_scale(map, range, color_steps_for_format(mg->output_format));
    bar.label = s.color.label;  // --color-label, or the table's column name
    const double x0 =
        l.frame.right + beside_frame(l, text_measure) + RIGHT_GAP * label_font_size(l, s);
    bar.range_given = s.color.range_given;
    const Layout trial = bar_layout(s, l, bar, device, text_measure, x0);
    if (!bar.range_given) take_bar_range(&bar, trial);
    room = bar_room(trial, l, s, text_measure, bar.label != nullptr);
    if (make_room(&s, *in.settings, room, beside_frame(l, text_measure), P0)) {
      QuietLayout quiet;
      l = lay_out(s, view, device, text_measure);
    }
  }

  LegendSpot spot = given_spot(s.legend);
  FracBox chosen{};
  bool have_choice = false, automatic = false;
  if (legend) {
    const LegendMetrics m = measure(mg, entries, s.frame.font_name, label_font_size(l, s));
    automatic = !in.drawn_as_read && (s.legend.request == LegendRequest::unset ||
                                      s.legend.request == LegendRequest::automatic);
    double w, h;
    legend_box_size(entries, m, &w, &h);
    if (automatic) {
      const double pw = l.x_trans.frac_range * PLOT_SIZE, ph = l.y_trans.frac_range * PLOT_SIZE;
      const double inset = legend_inset(m);
      // A wide frame line reaches half its width beyond the box.
      const bool wide = l.frame_line_width >= 0 && device.wide_lines;
      const double bleed = wide ? 0.5 * l.frame_line_width * PLOT_SIZE : 0.0;
      const LegendChoice choice =
          choose_legend_place(occupancy_of(mg, *in.points, l), w / pw, h / ph, inset / pw,
                              CROWDED_SHARE, inset / ph, {bleed / pw, bleed / ph});
      spot = choice.spot;
      chosen = choice.box;
      have_choice = spot != LegendSpot::outside;
    }
    if (spot == LegendSpot::outside) {
      // Room for the bar and the legend, both at the first plot size (in a
      // style whose fonts keep their size, there is one size only).
      const double scale = s.style.fit_text ? 1.0 : P0 / plot_size(l);
      const double beside = colored ? 0.0 : beside_frame(l, text_measure);
      const double legend_room = (RIGHT_GAP + EDGE) * m.F + w + beside;
      make_room(&s, *in.settings, room + legend_room * scale, beside_frame(l, text_measure), P0);
    }
  }
  l = lay_out(s, view, device, text_measure);
  if (colored) {
    const double x0 =
        l.frame.right + beside_frame(l, text_measure) + RIGHT_GAP * label_font_size(l, s);
    bar.layout = bar_layout(s, l, bar, device, text_measure, x0);
    decor->right_room = bar_room(bar.layout, l, s, text_measure, bar.label != nullptr) -
                        EDGE * label_font_size(l, s);
  }
  if (legend) {
    decor->legend_planned = true;
    l.legend.automatic = automatic;
    l.legend.entries = std::move(entries);
    l.legend.font_name = s.frame.font_name;
    l.legend.font_size = label_font_size(l, s);
    const LegendMetrics m = measure(mg, l.legend.entries, l.legend.font_name, l.legend.font_size);
    // Drawn as read, the entries are those known so far; the legend is
    // laid out again at the end.
    settle_legend(&l.legend, l, m, spot, have_choice ? &chosen : nullptr, decor->right_room,
                  text_measure);
  }
  return l;
}

void lay_out_late_legend(Multigrapher *mg, const DecorInput &in, Decor *decor) {
  Layout &l = mg->layout;
  const GraphSettings &s = *in.settings;
  std::vector<LegendEntry> entries = entries_of(*in.datasets, s.color.source != nullptr);
  l.legend.drawn = false;
  if (!legend_wanted(s, entries)) return;
  l.legend.entries = std::move(entries);
  l.legend.font_name = s.frame.font_name;
  l.legend.font_size = label_font_size(l, s);
  l.legend.automatic = false;
  const LegendMetrics m = measure(mg, l.legend.entries, l.legend.font_name, l.legend.font_size);
  settle_legend(&l.legend, l, m, given_spot(s.legend), nullptr, decor->right_room,
                PlotterMeasure(mg->plotter));
}

void draw_color_bar(Multigrapher *mg, const ColorBar &bar) {
  if (!bar.drawn) return;
  Plotter *pl = mg->plotter;
  const Layout &b = bar.layout;
  const FrameGeometry &f = b.frame;
  // The steps from the bottom up (from the top down on a reversed axis).
  vx_savestate_r(pl);
  vx_filltype_r(pl, 1);
  vx_flinewidth_r(pl, 0);
  const int n = static_cast<int>(bar.scale.steps.size());
  const bool down = b.y_trans.reversed != 0;
  for (int i = 0; i < n; i++) {
    const ColorScale::Rgb16 &c = bar.scale.steps[static_cast<std::size_t>(i)];
    vx_color_r(pl, c.r, c.g, c.b);
    double y0 = f.bottom + (f.top - f.bottom) * i / n,
           y1 = f.bottom + (f.top - f.bottom) * (i + 1) / n;
    if (down) y0 = f.top + f.bottom - y0, y1 = f.top + f.bottom - y1;
    vx_fbox_r(pl, f.left, y0, f.right, y1);
  }
  vx_restorestate_r(pl);
  // Its frame, ticks and labels, as a graph's.
  Layout main = std::move(mg->layout);
  mg->layout = b;
  draw_frame_of_graph(mg, false, false);
  mg->layout = std::move(main);
}

void draw_legend(Multigrapher *mg) {
  const Layout &l = mg->layout;
  const LegendLayout &g = l.legend;
  if (!g.drawn) return;
  Plotter *pl = mg->plotter;
  const char *frame_color = l.frame_color != nullptr ? l.frame_color : "black";
  vx_endpath_r(pl);
  legend_part(mg, nullptr);
  vx_savestate_r(pl);
  // The box: framed, on the page's colour.
  const bool bg = vx_havecap_r(pl, "SETTABLE_BACKGROUND") != 0 && mg->bg_color != nullptr;
  vx_fillcolorname_r(pl, bg ? mg->bg_color : "white");
  vx_pencolorname_r(pl, frame_color);
  vx_linemod_r(pl, "solid");
  vx_flinewidth_r(pl, l.frame_line_width * PLOT_SIZE);
  vx_filltype_r(pl, 1);
  vx_fbox_r(pl, g.x0, g.y0, g.x1, g.y1);
  for (std::size_t i = 0; i < g.entries.size() && i < g.rows.size(); i++) {
    const LegendEntry &e = g.entries[i];
    const LegendRow &r = g.rows[i];
    const DatasetAttributes &a = e.attrs;
    legend_part(mg, e.text.c_str());
    vx_savestate_r(pl);
    // Coloured by value, a dataset has no colour of its own: its sample
    // is in the frame's.
    set_line_style(mg, a.linemode, a.use_color && !e.colored);
    if (e.colored) vx_colorname_r(pl, frame_color);
    // The width and dashes the dataset is drawn with (a style's own width
    // stands in for the device's default, as for the data).
    const double given = a.line_width * PLOT_SIZE, own = l.data_line_width;
    const double width = given < 0.0 && own >= 0.0 ? own : given;
    vx_flinewidth_r(pl, width);
    if (l.style.palette) set_palette_dashes(mg, a.linemode, width);
    vx_filltype_r(pl, fill_level(a.fill_fraction));
    const double mid = 0.5 * (r.sample_x0 + r.sample_x1);
    if (a.linemode > 0) {
      if (a.fill_fraction >= 0) {
        // A filled dataset: a filled swatch in its line.
        const double half = 0.3 * g.granted;
        vx_fbox_r(pl, r.sample_x0, r.y - half, r.sample_x1, r.y + half);
      } else {
        vx_fmove_r(pl, r.sample_x0, r.y);
        vx_fcont_r(pl, r.sample_x1, r.y);
      }
      vx_endpath_r(pl);
    }
    if (a.symbol > 0 || (a.symbol == 0 && a.linemode == 0)) {
      if (a.symbol >= 32) vx_fontname_r(pl, a.symbol_font_name);
      vx_fmarker_r(pl, mid, r.y, a.symbol > 0 ? a.symbol : 1, r.marker_size);
    }
    vx_restorestate_r(pl);
    vx_pencolorname_r(pl, frame_color);
    vx_fontname_r(pl, g.font_name);
    vx_ffontsize_r(pl, g.font_size);
    vx_fmove_r(pl, r.text_x, r.y);
    vx_alabel_r(pl, 'l', 'c', e.text.c_str());
  }
  vx_restorestate_r(pl);
}

void report_layout(const Multigrapher *mg, const Decor &decor) {
  // Page fractions: the graph's units mapped by its place on the page.
  const Placement &p = mg->place;
  auto px = [&p](double v) { return (p.scale * v + p.x * PLOT_SIZE) / PLOT_SIZE; };
  auto py = [&p](double v) { return (p.scale * v + p.y * PLOT_SIZE) / PLOT_SIZE; };
  const Layout &l = mg->layout;
  std::fprintf(stderr, "%s: plot area %.6f %.6f %.6f %.6f\n", progname, px(l.frame.left),
               py(l.frame.bottom), px(l.frame.right), py(l.frame.top));
  const LegendLayout &g = l.legend;
  if (g.drawn) {
    std::fprintf(stderr, "%s: legend %s%s %.6f %.6f %.6f %.6f\n", progname,
                 g.automatic ? "auto " : "", legend_spot_name(g.spot), px(g.x0), py(g.y0), px(g.x1),
                 py(g.y1));
    for (std::size_t i = 0; i < g.rows.size(); i++)
      std::fprintf(stderr, "%s: legend entry %zu %.6f %.6f %.6f %s\n", progname, i + 1,
                   px(g.rows[i].text_x), py(g.rows[i].y), p.scale * g.granted / PLOT_SIZE,
                   printable(g.entries[i].text.c_str()).c_str());
  }
  if (decor.bar.drawn) {
    const FrameGeometry &f = decor.bar.layout.frame;
    std::fprintf(stderr, "%s: color bar %.6f %.6f %.6f %.6f\n", progname, px(f.left), py(f.bottom),
                 px(f.right), py(f.top));
  }
}
