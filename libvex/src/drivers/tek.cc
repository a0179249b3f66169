// The "tek" format: the byte stream of a Tektronix 4014 storage-tube
// terminal. Device units are the terminal's 12-bit addresses: the screen
// is 4096 wide and 3120 high (origin at the lower left), so the drawing
// area is the centred square x 488..3608, y 0..3120.
//
// Vectors are drawn in graph mode: GS, then addresses, the first of which
// is a dark move; addresses are the five bytes high y, extra, low y, high
// x, low x, with the bytes that have not changed left out as the terminal
// allows (the extra byte, which carries the two low bits of x and y, is
// sent whenever it is not zero or has just become zero). Every segment is
// clipped to the addressable square first. Dashes become the terminal's
// five line styles (ESC ` a b c d), chosen by the shape of the pattern;
// colours, which a storage tube lacks, are sent as the ANSI selections
// ESC [ i;3c m that terminal emulators accept, but only once a colour
// other than black has been asked for, so a black drawing stays a plain
// 4014 stream. A page begins with ESC FF (erase the screen), as does an
// erase of a page already drawn on; a page ends in alpha mode (US). The
// tube cannot fill: a filled path is drawn as close horizontal vectors,
// then outlined. Text comes from the core as stroked glyphs.
#include <cmath>

#include "tek_terminal.h"

namespace vx {

namespace {

constexpr int screen_w = 4096, screen_h = 3120;
constexpr char ESC = 27, GS = 29, US = 31;

struct TekDoc {
  TermStream term;
  bool graph = false;  // in graph mode with the beam at (x, y)
  int x = 0, y = 0;
  int hi_y = -1, lo_y = -1, hi_x = -1, extra = -1;
  int style = 0;                               // line style in effect (0 solid)
  bool colours = false;                        // colour selections are being sent
  int colour = -1;                             // ANSI colour in effect
  Color16 background{0xFFFF, 0xFFFF, 0xFFFF};  // of the page
  bool drawn = false;                          // something is on the screen since it was erased
};

TekDoc &doc(void *dev) { return *static_cast<TekDoc *>(dev); }

void forget_address(TekDoc &d) { d.hi_y = d.lo_y = d.hi_x = d.extra = -1; }

void put_address(TekDoc &d, int x, int y) {
  int hi_y = 0x20 | ((y >> 7) & 31), lo_y = 0x60 | ((y >> 2) & 31);
  int hi_x = 0x20 | ((x >> 7) & 31), lo_x = 0x40 | ((x >> 2) & 31);
  int extra = 0x60 | ((y & 3) << 2) | (x & 3);
  bool send_extra = extra != 0x60 || extra != d.extra;
  bool send_hi_x = hi_x != d.hi_x;
  bool send_lo_y = lo_y != d.lo_y || send_extra || send_hi_x;
  if (hi_y != d.hi_y) d.term.buf.ch(static_cast<char>(hi_y));
  if (send_extra) d.term.buf.ch(static_cast<char>(extra));
  if (send_lo_y) d.term.buf.ch(static_cast<char>(lo_y));
  if (send_hi_x) d.term.buf.ch(static_cast<char>(hi_x));
  d.term.buf.ch(static_cast<char>(lo_x));
  d.hi_y = hi_y;
  d.lo_y = lo_y;
  d.hi_x = hi_x;
  d.extra = extra;
}

int address(double v) {
  return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0), 4095.0)));
}

void move_to(TekDoc &d, int x, int y) {
  d.term.buf.ch(GS);
  put_address(d, x, y);
  d.graph = true;
  d.x = x;
  d.y = y;
}

void draw_to(TekDoc &d, int x, int y) {
  put_address(d, x, y);
  d.x = x;
  d.y = y;
  d.drawn = true;
}

void alpha_mode(TekDoc &d) {
  if (d.graph) d.term.buf.ch(US);
  d.graph = false;
}

// The terminal line style closest to a dash pattern: 0 solid, 1 dotted,
// 2 dot-dashed, 3 short-dashed, 4 long-dashed.
int style_of(const std::vector<double> &dashes) {
  if (dashes.size() < 2) return 0;
  if (dashes.size() >= 4) return 2;
  double on = dashes[0], off = dashes[1];
  if (!(off > 0)) return 0;
  double r = on / off;
  return r <= 0.5 ? 1 : r >= 1.5 ? 4 : 3;
}

void set_style(TekDoc &d, int style) {
  if (style == d.style) return;
  d.style = style;
  d.term.buf.ch(ESC);
  d.term.buf.ch(static_cast<char>('`' + style));
}

// The components of ANSI colour i: intensity 0 components are 35723,
// those of intensity 1 are 65535 (and its black is a grey of 19789).
void ansi_components(int i, double comp[3]) {
  double level = i < 8 ? 35723 : 65535;
  for (int k = 0; k < 3; k++) comp[k] = (i & (1 << k)) ? level : 0;
  if (i == 8) comp[0] = comp[1] = comp[2] = 19789;
}

// The ANSI colour nearest to c, leaving out `excluded` (-1: none).
int nearest_ansi(Color16 c, int excluded) {
  int best = 0;
  double best_dist = 1e300;
  for (int i = 0; i < 16; i++) {
    if (i == excluded) continue;
    double comp[3];
    ansi_components(i, comp);
    double dr = comp[0] - c.r, dg = comp[1] - c.g, db = comp[2] - c.b;
    double dist = dr * dr + dg * dg + db * db;
    if (dist < best_dist) best_dist = dist, best = i;
  }
  return best;
}

// The ANSI colour for c on a page of the given background. A light colour
// (a pale fill) would map to the background's own colour and vanish: it
// takes the nearest colour that is not the background's. The background
// colour itself (blanking a graph's area) keeps the background's.
int ansi_index(Color16 c, Color16 background) {
  int bg = nearest_ansi(background, -1);
  if (c.r == background.r && c.g == background.g && c.b == background.b) return bg;
  return nearest_ansi(c, bg);
}

void set_colour(TekDoc &d, Color16 c) {
  if (!d.colours) {
    if (c.r == 0 && c.g == 0 && c.b == 0) return;
    d.colours = true;
  }
  int index = ansi_index(c, d.background);
  if (index == d.colour) return;
  d.colour = index;
  char seq[] = {ESC, '[', static_cast<char>('0' + index / 8),
                ';', '3', static_cast<char>('0' + index % 8),
                'm', 0};
  d.term.buf.put(seq);
}

void page_erase(TekDoc &d) {
  d.term.buf.ch(ESC);
  d.term.buf.ch('\f');
  // The byte after the erase is a mode byte, which every reader takes as
  // such; the terminal is in alpha mode after an erase anyway.
  d.term.buf.ch(US);
  d.graph = false;
  d.drawn = false;
  forget_address(d);
  // A reader starts the new page solid and black: say so, so that the next
  // style or colour is seen as a change.
  if (d.style != 0) {
    d.term.buf.ch(ESC);
    d.term.buf.ch('`');
    d.style = 0;
  }
  d.colour = -1;
}

const ClipRect screen{0, 0, 4095, 4095};

void vector(TekDoc &d, Point a, Point b) {
  if (!clip_segment(screen, a, b)) return;
  int ax = address(a.x), ay = address(a.y), bx = address(b.x), by = address(b.y);
  if (!d.graph || d.x != ax || d.y != ay) move_to(d, ax, ay);
  draw_to(d, bx, by);
}

// Fills by horizontal vectors, fill_spacing units apart (a step of the
// 1024-line grid of the tube, so the fill looks solid).
constexpr int fill_spacing = 4;

void paint(void *dev, const Path &path, const PaintStyle &s) {
  TekDoc &d = doc(dev);
  if (!s.stroke && !s.fill) return;
  if (s.fill) {
    set_colour(d, s.fill_color);
    set_style(d, 0);
    fill_rows(path, s.fill_rule, fill_spacing, 0, 4095,
              [&d](Point a, Point b) { vector(d, a, b); });
  }
  // A fill is also outlined in its own colour, so that one thinner than
  // the spacing of the fill's vectors still shows.
  set_colour(d, s.stroke ? s.pen : s.fill_color);
  set_style(d, s.stroke ? style_of(s.dashes) : 0);
  for_each_segment(path, [&](Point a, Point b, bool) { vector(d, a, b); });
}

}  // namespace

extern constexpr DriverOps driver_tek = {
    .features =
        feature_dashes | feature_fill_rules | feature_hershey_fonts | feature_multiple_pages,
    .default_line_width = 1.0,
    .page_size =
        [](const vx_plotter_params *, double *w, double *h) {
          *w = screen_w;
          *h = screen_h;
        },
    .create = [](std::FILE *out, std::FILE *, const vx_plotter_params *) -> void * {
      TekDoc *d = new TekDoc;
      term_open(d->term, out);
      return d;
    },
    .begin_page =
        [](void *dev, const PageSetup &page) {
          doc(dev).background = page.background;
          page_erase(doc(dev));
        },
    .end_page =
        [](void *dev) {
          TekDoc &d = doc(dev);
          alpha_mode(d);
          term_write(d.term);
        },
    .erase =
        [](void *dev, Color16 background) {
          TekDoc &d = doc(dev);
          d.background = background;
          if (d.drawn) page_erase(d);
        },
    .paint_path = paint,
    .flush = [](void *dev) { term_flush(doc(dev).term); },
    .finish = [](void *dev) -> int { return term_finish(doc(dev).term); },
    .destroy = [](void *dev) { delete static_cast<TekDoc *>(dev); },
    .failed = [](const void *dev) { return term_failed(static_cast<const TekDoc *>(dev)->term); },
};
VX_CHECK_DRIVER(driver_tek);

}  // namespace vx
