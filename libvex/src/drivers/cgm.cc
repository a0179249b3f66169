// The "cgm" format: a binary Computer Graphics Metafile of version 1, one
// picture per page. Virtual device coordinates are 16-bit integers, 576 to
// the inch (an eighth of a point), on the PAGESIZE paper, origin at the
// lower left; the scaling mode says so in millimetres. Colours are given
// directly (8 bits a component). Every subpath is a POLYLINE; a filled
// path is one POLYGON SET, filled solid and edged when stroked. Native
// text is TEXT in one of the 35 PostScript fonts of the FONT LIST, sized
// by its cap height and turned by the character orientation vectors.
// Dashes and curves come cut and flattened from the core. A picture is
// written when its page ends; the metafile ends when the plotter is
// deleted.
#include <cmath>
#include <cstring>
#include <strings.h>

#include "../params.h"
#include "../text/metrics.h"
#include "ps_out.h"

namespace vx {

namespace {

constexpr double vdc_per_inch = 576.0;
constexpr std::size_t max_partition = 32766;  // even, below 2^15

// Binary encoding of one element: the header word(s), the parameters and
// a pad byte to an even length. Long parameter lists are split into
// partitions, each but the last flagged as continued.
void element(OutBuf &out, int cls, int id, const std::string &params) {
  auto word = [&out](unsigned w) {
    out.ch(static_cast<char>((w >> 8) & 0xFF));
    out.ch(static_cast<char>(w & 0xFF));
  };
  unsigned head = static_cast<unsigned>(cls) << 12 | static_cast<unsigned>(id) << 5;
  if (params.size() < 31) {
    word(head | static_cast<unsigned>(params.size()));
    out.put(params);
  } else {
    word(head | 31);
    std::size_t at = 0;
    do {
      std::size_t n = std::min(max_partition, params.size() - at);
      bool more = at + n < params.size();
      word((more ? 0x8000u : 0u) | static_cast<unsigned>(n));
      out.append(params.data() + at, n);
      at += n;
    } while (at < params.size());
  }
  if (params.size() % 2) out.ch('\0');
}

struct Params {
  std::string s;
  void i16(long v) {
    if (v < -32768) v = -32768;
    if (v > 32767) v = 32767;
    unsigned u = static_cast<unsigned>(v) & 0xFFFF;
    s.push_back(static_cast<char>(u >> 8));
    s.push_back(static_cast<char>(u & 0xFF));
  }
  void vdc(double v) {
    i16(std::isfinite(v) ? std::lround(std::fmax(std::fmin(v, 4e4), -4e4)) : 0);
  }
  void point(Point p) {
    vdc(p.x);
    vdc(p.y);
  }
  void colour(Color16 c) {
    for (std::uint16_t v : {c.r, c.g, c.b}) s.push_back(static_cast<char>(v >> 8));
  }
  // Fixed-point real: a signed whole part and a fraction of 2^16.
  void real(double v) {
    double whole = std::floor(v);
    i16(static_cast<long>(whole));
    unsigned f = static_cast<unsigned>(std::lround((v - whole) * 65536.0));
    if (f > 0xFFFF) f = 0xFFFF;
    s.push_back(static_cast<char>(f >> 8));
    s.push_back(static_cast<char>(f & 0xFF));
  }
  void str(const std::string &t) {
    if (t.size() < 255) {
      s.push_back(static_cast<char>(t.size()));
    } else {
      std::size_t n = std::min<std::size_t>(t.size(), 32767);
      s.push_back(static_cast<char>(255));
      s.push_back(static_cast<char>(n >> 8));
      s.push_back(static_cast<char>(n & 0xFF));
      s.append(t, 0, n);
      return;
    }
    s += t;
  }
};

struct CgmDoc {
  std::FILE *out;
  double width = 0, height = 0;  // VDC
  OutBuf picture;                // body of the current picture (spooled)
  Color16 background;
  int pages = 0;
  bool header_written = false;
  bool failed = false;
  // Attributes in effect in the current picture.
  bool have_line = false, have_fill = false, have_edge = false, have_text = false;
  Color16 line, fill, edge, text;
  long line_width = -1, edge_width = -1;
  int edge_on = -1, font = -1;
  long char_height = -1;
  long up_x = 0, up_y = 0, base_x = 0, base_y = 0;
};

CgmDoc &doc(void *dev) { return *static_cast<CgmDoc *>(dev); }

void page_size(const vx_plotter_params *params, double *w, double *h) {
  PaperSize paper = page_size_of(params);
  *w = paper.width * vdc_per_inch;
  *h = paper.height * vdc_per_inch;
}

void put(CgmDoc &d, int cls, int id, const Params &p) { element(d.picture, cls, id, p.s); }

bool same(Color16 a, Color16 b) {
  return a.r >> 8 == b.r >> 8 && a.g >> 8 == b.g >> 8 && a.b >> 8 == b.b >> 8;
}

void set_colour(CgmDoc &d, int id, bool &have, Color16 &cur, Color16 c) {
  if (have && same(cur, c)) return;
  have = true;
  cur = c;
  Params p;
  p.colour(c);
  put(d, 5, id, p);
}

void set_width(CgmDoc &d, int id, long &cur, double w) {
  long v = std::max(0L, std::lround(std::fmin(w, 30000.0)));
  if (v == cur) return;
  cur = v;
  Params p;
  p.i16(v);
  put(d, 5, id, p);
}

std::vector<std::vector<Point>> subpaths(const Path &path, std::vector<bool> *closed) {
  std::vector<std::vector<Point>> out;
  std::size_t k = 0;
  bool last_closed = false;
  for (Seg op : path.ops) {
    if (op == Seg::close) {
      if (!out.empty()) (*closed)[out.size() - 1] = true;
      last_closed = true;
      continue;
    }
    if (op == Seg::cubic) k += 2;
    Point p = path.pts[k++];
    if (op == Seg::move || out.empty() || last_closed) {
      out.emplace_back();
      closed->push_back(false);
      last_closed = false;
    }
    out.back().push_back(p);
  }
  return out;
}

void paint(void *dev, const Path &path, const PaintStyle &s) {
  CgmDoc &d = doc(dev);
  if (!s.stroke && !s.fill) return;
  std::vector<bool> closed;
  auto polys = subpaths(path, &closed);
  if (s.fill) {
    // One polygon set holds every subpath, so holes stay holes; the
    // closing edge of each is visible, as the edge of the fill.
    Params p;
    for (const auto &poly : polys)
      for (std::size_t i = 0; i < poly.size(); i++) {
        p.point(poly[i]);
        p.i16(i + 1 == poly.size() ? 3 : 1);  // close visible : visible
      }
    if (p.s.empty()) return;
    Params solid;
    solid.i16(1);
    put(d, 5, 22, solid);  // interior style: solid
    set_colour(d, 23, d.have_fill, d.fill, s.fill_color);
    int edge = s.stroke ? 1 : 0;
    if (edge != d.edge_on) {
      d.edge_on = edge;
      Params e;
      e.i16(edge);
      put(d, 5, 30, e);
    }
    if (s.stroke) {
      set_colour(d, 29, d.have_edge, d.edge, s.pen);
      set_width(d, 28, d.edge_width, s.line_width);
    }
    put(d, 4, 8, p);
    return;
  }
  set_colour(d, 4, d.have_line, d.line, s.pen);
  set_width(d, 3, d.line_width, s.line_width);
  for (std::size_t i = 0; i < polys.size(); i++) {
    Params p;
    for (Point q : polys[i]) p.point(q);
    if (closed[i]) p.point(polys[i][0]);
    if (polys[i].size() == 1 && !closed[i]) p.point(polys[i][0]);  // a dot
    put(d, 4, 1, p);
  }
}

int font_index(const std::string &name) {
  for (int i = 0; ps_metrics[i].name; i++)
    if (strcasecmp(ps_metrics[i].name, name.c_str()) == 0) return i + 1;
  return 1;
}

void text(void *dev, const TextRun &run) {
  CgmDoc &d = doc(dev);
  if (run.text.empty()) return;
  int font = font_index(run.font);
  if (font != d.font) {
    d.font = font;
    Params p;
    p.i16(font);
    put(d, 5, 10, p);
  }
  set_colour(d, 14, d.have_text, d.text, run.color);
  double cap = ps_metrics[font - 1].cap_height / 1000.0;
  long h = std::max(1L, std::lround(std::fmin(cap * run.size, 30000.0)));
  if (h != d.char_height) {
    d.char_height = h;
    Params p;
    p.i16(h);
    put(d, 5, 15, p);
  }
  // Orientation vectors: up and base, as long as the character height so
  // that the characters keep their proportions.
  double a = run.angle * M_PI / 180.0;
  long ux = std::lround(-std::sin(a) * 1000), uy = std::lround(std::cos(a) * 1000);
  long bx = std::lround(std::cos(a) * 1000), by = std::lround(std::sin(a) * 1000);
  if (ux != d.up_x || uy != d.up_y || bx != d.base_x || by != d.base_y) {
    d.up_x = ux, d.up_y = uy, d.base_x = bx, d.base_y = by;
    Params p;
    p.i16(ux);
    p.i16(uy);
    p.i16(bx);
    p.i16(by);
    put(d, 5, 16, p);
  }
  Params p;
  p.point(run.origin);
  p.i16(1);  // final
  p.str(run.text);
  put(d, 4, 4, p);
}

void metafile_header(OutBuf &out) {
  Params name;
  name.str("vexkit");
  element(out, 0, 1, name.s);  // BEGIN METAFILE
  Params version;
  version.i16(1);
  element(out, 1, 1, version.s);
  Params description;
  description.str("vexkit libvex 2.6");
  element(out, 1, 2, description.s);
  Params list;  // the drawing-plus-control set
  list.i16(1);
  list.i16(-1);
  list.i16(1);
  element(out, 1, 11, list.s);
  Params fonts;
  for (int i = 0; ps_metrics[i].name; i++) fonts.str(ps_metrics[i].name);
  element(out, 1, 13, fonts.s);
}

void write(CgmDoc &d, OutBuf &o) {
  if (!write_all(d.out, o)) d.failed = true;
}

void ensure_header(CgmDoc &d) {
  if (d.header_written) return;
  d.header_written = true;
  OutBuf head;
  metafile_header(head);
  write(d, head);
}

void reset_attributes(CgmDoc &d) {
  d.picture.clear();
  d.have_line = d.have_fill = d.have_edge = d.have_text = false;
  d.line_width = d.edge_width = -1;
  d.edge_on = -1;
  d.font = -1;
  d.char_height = -1;
  d.up_x = 0, d.up_y = 1000, d.base_x = 1000, d.base_y = 0;  // the defaults
}

void end_page(void *dev) {
  CgmDoc &d = doc(dev);
  ensure_header(d);
  OutBuf out;
  Params name;
  name.str("page " + std::to_string(++d.pages));
  element(out, 0, 3, name.s);  // BEGIN PICTURE
  Params scaling;              // metric, millimetres per VDC unit
  scaling.i16(1);
  scaling.real(25.4 / vdc_per_inch);
  element(out, 2, 1, scaling.s);
  Params direct;
  direct.i16(1);
  element(out, 2, 2, direct.s);  // colour selection: direct
  Params absolute;
  absolute.i16(0);
  element(out, 2, 3, absolute.s);  // line widths in VDC
  element(out, 2, 5, absolute.s);  // edge widths in VDC
  Params extent;
  extent.point({0, 0});
  extent.point({d.width, d.height});
  element(out, 2, 6, extent.s);
  Params bg;
  bg.colour(d.background);
  element(out, 2, 7, bg.s);
  element(out, 0, 4, "");  // BEGIN PICTURE BODY
  Params align;            // text starts on its baseline at the given point
  align.i16(1);            // left
  align.i16(4);            // base
  align.real(0);
  align.real(0);
  element(out, 5, 18, align.s);
  write(d, out);
  write(d, d.picture);
  OutBuf end;
  element(end, 0, 5, "");  // END PICTURE
  write(d, end);
  reset_attributes(d);
}

}  // namespace

extern constexpr DriverOps driver_cgm = {
    .features = feature_wide_lines | feature_settable_bg | feature_ps_fonts |
                feature_hershey_fonts | feature_multiple_pages | feature_paper,
    .default_line_width = 0.6 / 72.0 * vdc_per_inch,
    .units_per_inch = vdc_per_inch,
    .page_size = page_size,
    .create = [](std::FILE *out, std::FILE *, const vx_plotter_params *) -> void * {
      CgmDoc *d = new CgmDoc;
      d->out = out;
      d->picture.spool_after(page_memory);
      return d;
    },
    .begin_page =
        [](void *dev, const PageSetup &page) {
          CgmDoc &d = doc(dev);
          d.width = page.width;
          d.height = page.height;
          d.background = page.background;
          reset_attributes(d);
        },
    .end_page = end_page,
    .erase =
        [](void *dev, Color16 bg) {
          // The picture starts again on the new background.
          CgmDoc &d = doc(dev);
          d.background = bg;
          reset_attributes(d);
        },
    .paint_path = paint,
    .draw_text = text,
    .finish = [](void *dev) -> int {
      CgmDoc &d = doc(dev);
      if (d.out == nullptr) return -1;
      ensure_header(d);
      OutBuf end;
      element(end, 0, 2, "");  // END METAFILE
      write(d, end);
      return d.failed || std::fflush(d.out) != 0 ? -1 : 0;
    },
    .destroy = [](void *dev) { delete static_cast<CgmDoc *>(dev); },
    .failed =
        [](const void *dev) {
          const CgmDoc &d = *static_cast<const CgmDoc *>(dev);
          return d.failed || d.picture.failed();
        },
};
VX_CHECK_DRIVER(driver_cgm);

}  // namespace vx
