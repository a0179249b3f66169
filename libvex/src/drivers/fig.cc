// The "fig" format: the xfig 3.2 text format, 1200 units to the inch with
// y growing downwards. Every subpath is a polyline or polygon object;
// native text is a text object in one of the 35 PostScript fonts. Colours
// other than the eight standard ones are defined as user colours at the top
// of the file, which is why the page is held (in a spooled buffer, so that
// memory stays flat) until the file is written. The file holds one
// page: a later page replaces an earlier one.
#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

#include "../params.h"
#include "ps_out.h"

namespace vx {

namespace {

// Painting, text and erasing append object records to one buffer, while colours outside the
// standard eight join a table as they are first used. When the file is finished, the header and
// the colour table go out first and the buffered objects follow, so a colour is defined before an
// object refers to it. A shared depth counter puts later objects in front of earlier ones. A page
// must begin before anything is drawn, because that sets the height used to flip y and empties the
// table and the buffer.
constexpr double fig_units_per_inch = 1200.0;
// User colours take the numbers 32 to 543, the range the format leaves for them.
constexpr int max_user_colors = 512;

struct FigDoc {
  std::FILE *out;
  double width = 0, height = 0;  // fig units
  const char *paper = "Letter";
  // The index gives the number, so entries may only be appended while the buffer holds objects:
  // removing or reordering one would recolour what is already written.
  std::vector<Color16> user_colors;  // numbers 32, 33, ...
  OutBuf body;
  // Depth for the next object. Readers draw smaller depths over larger ones, so it counts down.
  int depth = 999;
};

FigDoc &doc(void *dev) { return *static_cast<FigDoc *>(dev); }

void page_size(const vx_plotter_params *params, double *w, double *h) {
  PaperSize paper = page_size_of(params);
  *w = paper.width * fig_units_per_inch;
  *h = paper.height * fig_units_per_inch;
}

// Looks for a standard colour, then a user colour already defined, then adds a new one. Calling it
// can therefore grow the table, even though it reads like a plain lookup.
int color_number(FigDoc &d, Color16 c) {
  static const Color16 standard[8] = {
      {0, 0, 0},      {0, 0, 0xFFFF},      {0, 0xFFFF, 0},      {0, 0xFFFF, 0xFFFF},
      {0xFFFF, 0, 0}, {0xFFFF, 0, 0xFFFF}, {0xFFFF, 0xFFFF, 0}, {0xFFFF, 0xFFFF, 0xFFFF}};
  for (int i = 0; i < 8; i++)
    if (same_color(standard[i], c)) return i;
  // Colours are matched on the high byte of each component, so 0x80FF and 0x8000 share one entry
  // and do not use up two numbers.
  auto key = [](Color16 x) { return (x.r >> 8) << 16 | (x.g >> 8) << 8 | (x.b >> 8); };
  for (std::size_t i = 0; i < d.user_colors.size(); i++)
    if (key(d.user_colors[i]) == key(c)) return 32 + static_cast<int>(i);
  if (d.user_colors.size() < max_user_colors) {
    d.user_colors.push_back(c);
    return 32 + static_cast<int>(d.user_colors.size()) - 1;
  }
  // Out of user colours: the nearest one defined.
  long best = -1, best_dist = 0;
  // Reached only with a full table, so best always ends up set. The distance is squared over 8-bit
  // components, at most 3 * 255 * 255 = 195075, and the strict comparison keeps the earliest entry
  // on a tie.
  for (std::size_t i = 0; i < d.user_colors.size(); i++) {
    long dr = (d.user_colors[i].r >> 8) - (c.r >> 8), dg = (d.user_colors[i].g >> 8) - (c.g >> 8),
         db = (d.user_colors[i].b >> 8) - (c.b >> 8);
    long dist = dr * dr + dg * dg + db * db;
    if (best < 0 || dist < best_dist) best = static_cast<long>(i), best_dist = dist;
  }
  return 32 + static_cast<int>(best);
}

// The first object gets 999, the next 998, and the 999th gets 1. From then on objects share depth
// 1, since the counter stops there.
int next_depth(FigDoc &d) {
  int depth = d.depth;
  if (d.depth > 1) d.depth--;
  return depth;
}

// Writes the separating space itself, so calls can be chained. On a page 13200 units high, a point
// at y = 1200 comes out at 12000.
void put_point(FigDoc &d, Point p) {
  d.body.ch(' ');
  d.body.integer(std::lround(p.x));
  d.body.ch(' ');
  d.body.integer(std::lround(d.height - p.y));
}

void polyline(FigDoc &d, const std::vector<Point> &pts, bool closed, const PaintStyle &s) {
  // Leaves before any colour or depth is taken, so a skipped subpath uses up neither. A lone point
  // has no area to fill and counts only when stroked.
  if (pts.size() < 2 && !(pts.size() == 1 && s.stroke)) return;
  OutBuf &o = d.body;
  // Thickness in 1/80 inch; the thinnest line is 1.
  long thickness =
      s.stroke ? std::max(1L, std::lround(s.line_width / fig_units_per_inch * 80.0)) : 0;
  o.put(closed ? "2 3 0 " : "2 1 0 ");
  // The default line of 0.6 point is 10 units here, and 10 / 1200 * 80 = 0.67 rounds to 1. Without
  // a stroke the thickness is 0, which draws no outline.
  o.integer(thickness);
  o.ch(' ');
  o.integer(s.stroke ? color_number(d, s.pen) : 7);
  o.ch(' ');
  o.integer(s.fill ? color_number(d, s.fill_color) : 7);
  o.ch(' ');
  o.integer(next_depth(d));
  o.put(s.fill ? " -1 20 0.000 " : " -1 -1 0.000 ");
  // Mitred and triangular joins both become 0; likewise butt and triangular caps below.
  o.integer(s.join == join_round ? 1 : s.join == join_bevel ? 2 : 0);
  o.ch(' ');
  o.integer(s.cap == cap_round ? 1 : s.cap == cap_projecting ? 2 : 0);
  o.put(" -1 0 0 ");
  std::size_t n = pts.size() + (closed ? 1 : 0) + (pts.size() == 1 ? 1 : 0);
  o.integer(static_cast<long>(n));
  o.put("\n\t");
  for (Point p : pts) put_point(d, p);
  if (closed || pts.size() == 1) put_point(d, pts[0]);
  o.ch('\n');
}

void paint(void *dev, const Path &path, const PaintStyle &s) {
  FigDoc &d = doc(dev);
  if (!s.stroke && !s.fill) return;
  std::vector<Point> cur;
  std::size_t k = 0;
  // Ends the current subpath as one object and empties the point list for the next. With no points
  // it does nothing, which makes the calls at the first move and after a final close harmless.
  auto flush = [&](bool closed) {
    // An open subpath is filled as if closed, as PostScript would.
    if (!cur.empty()) polyline(d, cur, closed || s.fill, s);
    cur.clear();
  };
  for (Seg op : path.ops) {
    switch (op) {
      case Seg::move:
        flush(false);
        cur.push_back(path.pts[k++]);
        break;
      case Seg::line: cur.push_back(path.pts[k++]); break;
      case Seg::cubic:
        // Skips the two control points and keeps the end point, so that k stays in step with the
        // path's points.
        k += 2;
        cur.push_back(path.pts[k++]);
        break;  // flattened by the core
      case Seg::close: flush(true); break;
    }
  }
  // A path need not end with a close, so its last open subpath is still waiting here.
  flush(false);
}

// The PostScript font numbers of the format.
int ps_font_number(const std::string &name) {
  // The position in this list is the number written to the file, so the order must not change.
  static const char *const fonts[] = {"Times-Roman",
                                      "Times-Italic",
                                      "Times-Bold",
                                      "Times-BoldItalic",
                                      "AvantGarde-Book",
                                      "AvantGarde-BookOblique",
                                      "AvantGarde-Demi",
                                      "AvantGarde-DemiOblique",
                                      "Bookman-Light",
                                      "Bookman-LightItalic",
                                      "Bookman-Demi",
                                      "Bookman-DemiItalic",
                                      "Courier",
                                      "Courier-Oblique",
                                      "Courier-Bold",
                                      "Courier-BoldOblique",
                                      "Helvetica",
                                      "Helvetica-Oblique",
                                      "Helvetica-Bold",
                                      "Helvetica-BoldOblique",
                                      "Helvetica-Narrow",
                                      "Helvetica-Narrow-Oblique",
                                      "Helvetica-Narrow-Bold",
                                      "Helvetica-Narrow-BoldOblique",
                                      "NewCenturySchlbk-Roman",
                                      "NewCenturySchlbk-Italic",
                                      "NewCenturySchlbk-Bold",
                                      "NewCenturySchlbk-BoldItalic",
                                      "Palatino-Roman",
                                      "Palatino-Italic",
                                      "Palatino-Bold",
                                      "Palatino-BoldItalic",
                                      "Symbol",
                                      "ZapfChancery-MediumItalic",
                                      "ZapfDingbats"};
  for (int i = 0; i < 35; i++)
    if (strcasecmp(fonts[i], name.c_str()) == 0) return i;
  // An unknown name falls back to number 0, Times-Roman.
  return 0;
}

void text(void *dev, const TextRun &run) {
  FigDoc &d = doc(dev);
  OutBuf &o = d.body;
  o.put("4 0 ");
  o.integer(color_number(d, run.color));
  o.ch(' ');
  o.integer(next_depth(d));
  o.put(" -1 ");
  o.integer(ps_font_number(run.font));
  o.ch(' ');
  // fig readers draw text at 72/80 of the size written (xfig's screen
  // has 80 pixels to the inch), so the size is written 80/72 larger: the
  // text comes out at the size, and so at the width, it was laid out for.
  o.num(run.size / fig_units_per_inch * 80.0, 3);
  o.ch(' ');
  // The format wants radians, counter-clockwise like the run's degrees, so the y flip needs no
  // change of sign.
  o.num(run.angle * M_PI / 180.0, 4);
  o.put(" 4 ");
  o.integer(std::lround(run.size));
  o.ch(' ');
  o.integer(std::lround(run.width));
  put_point(d, run.origin);
  o.ch(' ');
  // Read as unsigned so that codes above 127 reach the octal escape as positive values.
  // Backslashes are doubled because they start escapes, and so text containing the characters \001
  // cannot be mistaken for the end mark written below.
  for (unsigned char c : run.text) {
    if (c == '\\') {
      o.put("\\\\");
    } else if (c < 32 || c > 126) {
      put_octal_escape(o, c);
    } else {
      o.ch(static_cast<char>(c));
    }
  }
  o.put("\\001\n");
}

void erase(void *dev, Color16 bg) {
  FigDoc &d = doc(dev);
  // The colour table stays as it is, so colours used before an erase remain defined in the file.
  d.body.clear();
  d.depth = 999;
  // White paper needs no background object.
  if (same_color(bg, Color16{0xFFFF, 0xFFFF, 0xFFFF})) return;
  PaintStyle s;
  s.stroke = false;
  s.fill = true;
  s.fill_color = bg;
  // The depth was just reset, so this rectangle gets 999 and lies behind everything drawn later.
  polyline(d, {{0, 0}, {d.width, 0}, {d.width, d.height}, {0, d.height}}, true, s);
}

const char *paper_name(const vx_plotter_params *params) {
  PaperSize paper = page_size_of(params);
  struct Name {
    const char *ours, *fig;
  };
  static const Name names[] = {{"letter", "Letter"}, {"legal", "Legal"}, {"tabloid", "Tabloid"},
                               {"ledger", "Ledger"}, {"a", "A"},         {"b", "B"},
                               {"c", "C"},           {"d", "D"},         {"e", "E"},
                               {"a4", "A4"},         {"a3", "A3"},       {"a2", "A2"},
                               {"a1", "A1"},         {"a0", "A0"},       {"b5", "B5"}};
  for (const Name &n : names)
    if (paper.name && strcasecmp(paper.name, n.ours) == 0) return n.fig;
  // Reached when the paper has no name or one outside the table. Only the name falls back; the
  // page's dimensions come from page_size.
  return "Letter";
}

int finish(void *dev) {
  FigDoc &d = doc(dev);
  OutBuf h;
  h.put("#FIG 3.2\nPortrait\nFlush left\nInches\n");
  h.put(d.paper);
  // The last line gives the resolution, 1200 units to the inch, and an origin at the upper left,
  // which is what put_point's flip relies on.
  h.put("\n100.00\nSingle\n-2\n1200 2\n");
  for (std::size_t i = 0; i < d.user_colors.size(); i++) {
    h.put("0 ");
    h.integer(32 + static_cast<long>(i));
    h.ch(' ');
    put_hex_color(h, d.user_colors[i]);
    h.ch('\n');
  }
  // An empty page gets one invisible point, since converters refuse a
  // file without objects.
  if (d.body.empty()) h.put("2 1 0 0 7 7 999 -1 -1 0.000 0 0 -1 0 0 1\n\t 0 0\n");
  // The objects are written only if the header and colours went out; either failure is reported as
  // -1.
  bool ok = write_all(d.out, h) && write_all(d.out, d.body);
  return ok ? 0 : -1;
}

}  // namespace

// Curves and dashes are not among the features, so the core flattens and cuts them first. There is
// no end_page either: the page stays in the buffer until finish.
extern constexpr DriverOps driver_fig = {
    .features = feature_wide_lines | feature_settable_bg | feature_ps_fonts |
                feature_hershey_fonts | feature_paper,
    .default_line_width = 0.6 / 72.0 * fig_units_per_inch,
    .units_per_inch = fig_units_per_inch,
    .page_size = page_size,
    .create = [](std::FILE *out, std::FILE *, const vx_plotter_params *params) -> void * {
      FigDoc *d = new FigDoc;
      d->out = out;
      d->paper = paper_name(params);
      d->body.spool_after(page_memory);
      return d;
    },
    .begin_page =
        [](void *dev, const PageSetup &page) {
          FigDoc &d = doc(dev);
          d.width = page.width;
          d.height = page.height;
          // The old numbers can be dropped here because erase, called next, also empties the
          // objects that used them. The page size must be set before that call, which draws the
          // background with it.
          d.user_colors.clear();
          erase(dev, page.transparent ? Color16{0xFFFF, 0xFFFF, 0xFFFF} : page.background);
        },
    .erase = erase,
    .paint_path = paint,
    .draw_text = text,
    .finish = finish,
    .destroy = [](void *dev) { delete static_cast<FigDoc *>(dev); },
    .failed = [](const void *dev) { return static_cast<const FigDoc *>(dev)->body.failed(); },
};
VX_CHECK_DRIVER(driver_fig);

}  // namespace vx
