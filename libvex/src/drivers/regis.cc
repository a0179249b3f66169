// The "regis" format: ReGIS graphics for DEC terminals, a text stream. The
// screen is 800 by 480 pixels; device units are pixels with the origin at
// the lower left, and the drawing area is the centred square x 160..640,
// written in the terminal's own coordinates (origin at the top left, y
// down). The stream enters ReGIS with ESC P p and leaves it with ESC \.
// A page erases the screen to the background (S(I(...)) S(E)); lines are
// P[x,y] positions and V[x,y]... vectors, clipped to the screen; filled
// paths are F(V...) polygons (rows of vectors when a path of several
// subpaths may have holes); colours select the nearest of the eight
// ReGIS colours with W(I(...)). Dashes come cut from the core and text as
// stroked glyphs.
#include <cmath>

#include "tek_terminal.h"

namespace vx {

namespace {

constexpr int screen_w = 800, screen_h = 480;

struct RegisDoc {
  TermStream term;
  bool at_known = false;
  long x = 0, y = 0;   // terminal coordinates of the cursor
  char colour = 0;     // letter of the writing colour in effect
  char erased_to = 0;  // background of an erase that nothing has followed
};

RegisDoc &doc(void *dev) { return *static_cast<RegisDoc *>(dev); }

// The ReGIS colour letter nearest to c: D(ark), R, G, B, C, Y, M, W.
char colour_letter(Color16 c) {
  int bits = (c.r >= 0x8000 ? 1 : 0) | (c.g >= 0x8000 ? 2 : 0) | (c.b >= 0x8000 ? 4 : 0);
  static const char letters[] = "DRGYBMCW";
  return letters[bits];
}

void set_colour(RegisDoc &d, Color16 c) {
  char letter = colour_letter(c);
  if (letter == d.colour) return;
  d.colour = letter;
  d.term.buf.put("W(I(");
  d.term.buf.ch(letter);
  d.term.buf.put("))\n");
}

long tx(double x) { return std::lround(std::fmin(std::fmax(x, 0.0), screen_w - 1.0)); }
long ty(double y) {
  return std::lround(std::fmin(std::fmax(screen_h - 1.0 - y, 0.0), screen_h - 1.0));
}

void put_xy(RegisDoc &d, long x, long y) {
  d.term.buf.ch('[');
  d.term.buf.integer(x);
  d.term.buf.ch(',');
  d.term.buf.integer(y);
  d.term.buf.ch(']');
}

const ClipRect screen{0, 0, screen_w - 1.0, screen_h - 1.0};

void stroke(RegisDoc &d, const Path &path) {
  bool in_vector = false;
  auto end_vector = [&]() {
    if (in_vector) d.term.buf.ch('\n');
    in_vector = false;
  };
  for_each_segment(path, [&](Point a, Point b, bool) {
    if (!clip_segment(screen, a, b)) return;
    long ax = tx(a.x), ay = ty(a.y), bx = tx(b.x), by = ty(b.y);
    if (!d.at_known || ax != d.x || ay != d.y) {
      end_vector();
      d.term.buf.put("P");
      put_xy(d, ax, ay);
      d.at_known = true;
    }
    if (!in_vector) d.term.buf.put("V");
    in_vector = true;
    if (ax == bx && ay == by)
      d.term.buf.put("[]");  // a dot where the cursor is
    else
      put_xy(d, bx, by);
    d.x = bx;
    d.y = by;
  });
  end_vector();
}

void fill(RegisDoc &d, const Path &path, FillRule rule) {
  // A path of several subpaths may have holes, which the terminal's
  // polygon fill knows nothing of: it is filled pixel row by pixel row.
  int subpaths = 0;
  for (Seg op : path.ops) subpaths += op == Seg::move;
  if (subpaths > 1) {
    fill_rows(path, rule, 1, 0, screen_h - 1.0, [&d](Point a, Point b) {
      Path row;
      row.move_to(a);
      row.line_to(b);
      stroke(d, row);
    });
    return;
  }
  // A single polygon: its points are kept on the screen by clamping, which
  // keeps the shape's visible part.
  std::size_t k = 0;
  std::vector<std::pair<long, long>> poly;
  auto flush = [&]() {
    if (poly.size() >= 3) {
      d.term.buf.put("P");
      put_xy(d, poly[0].first, poly[0].second);
      d.term.buf.put("F(V");
      for (std::size_t i = 1; i < poly.size(); i++) put_xy(d, poly[i].first, poly[i].second);
      put_xy(d, poly[0].first, poly[0].second);
      d.term.buf.put(")\n");
      d.at_known = true;
      d.x = poly[0].first;
      d.y = poly[0].second;
    }
    poly.clear();
  };
  for (Seg op : path.ops) {
    if (op == Seg::close) {
      flush();
      continue;
    }
    if (op == Seg::cubic) k += 2;
    Point p = path.pts[k++];
    if (op == Seg::move) flush();
    poly.emplace_back(tx(p.x), ty(p.y));
  }
  flush();
}

void paint(void *dev, const Path &path, const PaintStyle &s) {
  RegisDoc &d = doc(dev);
  d.erased_to = 0;
  if (s.fill) {
    set_colour(d, s.fill_color);
    fill(d, path, s.fill_rule);
  }
  if (s.stroke) {
    set_colour(d, s.pen);
    stroke(d, path);
  }
}

void erase(void *dev, Color16 bg) {
  RegisDoc &d = doc(dev);
  char letter = colour_letter(bg);
  if (letter == d.erased_to) return;  // the screen is that already
  d.erased_to = letter;
  d.term.buf.put("S(I(");
  d.term.buf.ch(letter);
  d.term.buf.put("))S(E)\n");
  d.colour = 0;
  d.at_known = false;
}

}  // namespace

extern constexpr DriverOps driver_regis = {
    .features =
        feature_settable_bg | feature_fill_rules | feature_hershey_fonts | feature_multiple_pages,
    .default_line_width = 1.0,
    .page_size =
        [](const vx_plotter_params *, double *w, double *h) {
          *w = screen_w;
          *h = screen_h;
        },
    .create = [](std::FILE *out, std::FILE *, const vx_plotter_params *) -> void * {
      RegisDoc *d = new RegisDoc;
      term_open(d->term, out);
      return d;
    },
    .begin_page =
        [](void *dev, const PageSetup &page) {
          RegisDoc &d = doc(dev);
          d.term.buf.put("\033Pp\n");
          d.erased_to = 0;
          erase(dev, page.background);
        },
    .end_page =
        [](void *dev) {
          RegisDoc &d = doc(dev);
          d.term.buf.put("\033\\");
          term_write(d.term);
        },
    .erase = erase,
    .paint_path = paint,
    .flush = [](void *dev) { term_flush(doc(dev).term); },
    .finish = [](void *dev) -> int { return term_finish(doc(dev).term); },
    .destroy = [](void *dev) { delete static_cast<RegisDoc *>(dev); },
    .failed = [](const void *dev) { return term_failed(static_cast<const RegisDoc *>(dev)->term); },
};
VX_CHECK_DRIVER(driver_regis);

}  // namespace vx
