// The "svg" format: a standalone SVG 1.1 file. Paths are path elements,
// native text is text elements that name the font, stroke-font text comes
// as paths from the core. The file holds one page: a later page replaces
// an earlier one. The header depends on nothing drawn, so once a page
// outgrows page_memory it streams: from then on an erase or a later page
// is painted over what is already written (an opaque background hides it,
// as it would have replaced it).
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "../params.h"
#include "../text/charmaps.h"
#include "../text/utf8.h"
#include "svg_writer.h"

namespace vx {

namespace {

// A shape defined once in the page's defs, as vxm<id>.
struct SvgShape {
  std::vector<Seg> ops;
  std::vector<Point> offsets;  // of each point from the first
  PaintStyle style;
  int id = 0;
};

// Shapes a page defines at most; others are drawn in full.
constexpr std::size_t max_shapes = 64;

}  // namespace

struct SvgDoc {
  SvgEmbedding embedding;
  std::FILE *out;
  // The page in points: a square of the paper's shorter side, or a page
  // of its own size (PAGESIZE "WxH") as it is.
  double width = 612, height = 612;
  OutBuf body;
  bool write_failed = false;
  std::vector<SvgShape> shapes;  // defined on this page
  bool in_uses = false;          // a group of use elements is open
};

namespace {

SvgDoc &doc(void *dev) { return *static_cast<SvgDoc *>(dev); }

void put_xy(SvgDoc &d, Point p) {
  d.body.num(p.x);
  d.body.ch(' ');
  d.body.num(d.height - p.y);
}

// An svg element inside a page has neither the XML declaration nor the
// document type, and declares the xlink namespace itself.
void header(OutBuf &h, const SvgEmbedding &e, double width, double height) {
  if (e.in_html) {
    h.put(e.prologue);
    h.put(
        "<svg class=\"vx-picture\" xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"");
  } else {
    h.put(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
        "<svg version=\"1.1\" baseProfile=\"full\" xmlns=\"http://www.w3.org/2000/svg\" "
        "width=\"");
  }
  // In a page the size is in CSS pixels, 96 to the inch.
  const char *unit = e.in_html ? "" : "in";
  const double per_point = e.in_html ? 96.0 / 72.0 : 1.0 / 72.0;
  h.num(width * per_point, 4);
  h.put(unit);
  h.put("\" height=\"");
  h.num(height * per_point, 4);
  h.put(unit);
  h.put("\" viewBox=\"0 0 ");
  h.num(width);
  h.ch(' ');
  h.num(height);
  h.put("\">\n<title>vexkit plot</title>\n");
}

// A page that has outgrown memory goes out after the header, and the rest
// of it follows as it is built.
void maybe_stream(SvgDoc &d) {
  if (d.body.streaming() || d.body.size() < page_memory) return;
  OutBuf h;
  header(h, d.embedding, d.width, d.height);
  if (d.out != nullptr && !h.write_to(d.out)) d.write_failed = true;
  d.body.stream_to(d.out);
}

void end_uses(SvgDoc &d);

void background(SvgDoc &d, Color16 bg) {
  end_uses(d);
  // Nothing is withdrawn once streamed: the rectangle then covers the page,
  // and the shapes defined so far stay defined.
  if (d.body.truncate(0)) d.shapes.clear();
  d.body.put("<rect x=\"0\" y=\"0\" width=\"");
  d.body.num(d.width);
  d.body.put("\" height=\"");
  d.body.num(d.height);
  d.body.put("\" fill=\"");
  put_hex_color(d.body, bg);
  d.body.put("\" stroke=\"none\"/>\n");
}

// The path data of a path, in page coordinates, or relative to `origin`
// (the first point of a shape that is defined once).
void put_path_data(SvgDoc &d, const Path &path, const Point *origin) {
  OutBuf &o = d.body;
  auto xy = [&](Point p) {
    if (origin == nullptr) return put_xy(d, p);
    o.num(p.x - origin->x);
    o.ch(' ');
    o.num(origin->y - p.y);
  };
  std::size_t k = 0;
  for (Seg op : path.ops) {
    switch (op) {
      case Seg::move:
        o.ch('M');
        xy(path.pts[k++]);
        break;
      case Seg::line:
        o.ch(k == 0 ? 'M' : 'L');
        xy(path.pts[k++]);
        break;  // data begins with M
      case Seg::cubic:
        o.ch('C');
        xy(path.pts[k++]);
        o.ch(' ');
        xy(path.pts[k++]);
        o.ch(' ');
        xy(path.pts[k++]);
        break;
      case Seg::close: o.ch('Z'); break;
    }
  }
}

// A coordinate in hundredths of a unit, rounded as OutBuf::num rounds it.
long long hundredths(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<long long>(std::floor(v * 100 + 0.5));
}

// The path data of a simplified polyline, drawn as put_path_data draws it
// (the same points, to the same hundredth) in fewer bytes: the path is
// drawn scaled by a hundredth (see svg_paint), so that its coordinates
// are whole hundredths of a unit, and each run of lines is one relative
// "l" command whose pairs are the steps between the points as written
// ("l2-15023 1 7500"), so that no rounding adds up.
void put_compact_path_data(SvgDoc &d, const Path &path) {
  OutBuf &o = d.body;
  long long cx = 0, cy = 0, sx = 0, sy = 0;  // current point, subpath start
  bool in_lines = false, after_letter = false;
  auto number = [&](long long v) {
    char buf[24];
    char *w = buf;
    if (v >= 0 && !after_letter) *w++ = ' ';
    after_letter = false;
    w = std::to_chars(w, buf + sizeof buf, v).ptr;
    o.put(std::string_view(buf, static_cast<std::size_t>(w - buf)));
  };
  auto letter = [&](char c) {
    o.ch(c);
    after_letter = true;
  };
  auto absolute = [&](Point p) {
    cx = hundredths(p.x);
    cy = hundredths(d.height - p.y);
    number(cx);
    number(cy);
  };
  std::size_t k = 0;
  for (Seg op : path.ops) {
    switch (op) {
      case Seg::move:
        letter('M');
        absolute(path.pts[k++]);
        sx = cx, sy = cy;
        in_lines = false;
        break;
      case Seg::line: {
        if (k == 0) {  // data begins with M
          letter('M');
          absolute(path.pts[k++]);
          sx = cx, sy = cy;
          break;
        }
        if (!in_lines) letter('l');
        in_lines = true;
        const long long x = hundredths(path.pts[k].x), y = hundredths(d.height - path.pts[k].y);
        k++;
        number(x - cx);
        number(y - cy);
        cx = x, cy = y;
        break;
      }
      case Seg::cubic:
        letter('C');
        for (int i = 0; i < 3; i++) absolute(path.pts[k++]);
        in_lines = false;
        break;
      case Seg::close:
        letter('Z');
        cx = sx, cy = sy;
        in_lines = false;
        break;
    }
  }
}

// Widths that would be written as 0 (four decimals) are drawn as hairlines.
constexpr double hairline_below = 0.5e-4;

// The painting attributes, from the closing quote of the path data on, for
// a path drawn scaled by 1 / `scale`.
void put_paint_attributes(OutBuf &o, const PaintStyle &s, double scale = 1) {
  o.put("\" fill=\"");
  if (s.fill) {
    put_hex_color(o, s.fill_color);
    if (s.fill_rule == fill_even_odd) o.put("\" fill-rule=\"evenodd");
  } else {
    o.put("none");
  }
  o.put("\" stroke=\"");
  if (s.stroke) {
    put_hex_color(o, s.pen);
    if (s.line_width >= hairline_below) {
      o.put("\" stroke-width=\"");
      o.num(s.line_width * scale, 4);
    } else {
      // Width 0 is the thinnest line the viewer shows, one pixel at every
      // zoom: the device hairline of the other formats.
      o.put("\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke");
    }
    if (s.cap != cap_butt)
      o.put(s.cap == cap_projecting ? "\" stroke-linecap=\"square" : "\" stroke-linecap=\"round");
    if (s.join == join_miter) {
      o.put("\" stroke-miterlimit=\"");
      o.num(s.miter_limit < 1 ? 1 : s.miter_limit, 4);
    } else {
      o.put(s.join == join_bevel ? "\" stroke-linejoin=\"bevel" : "\" stroke-linejoin=\"round");
    }
    if (!s.dashes.empty()) {
      o.put("\" stroke-dasharray=\"");
      for (std::size_t i = 0; i < s.dashes.size(); i++) {
        if (i) o.ch(',');
        o.num(s.dashes[i] * scale, 3);
      }
      if (s.dash_offset != 0) {
        o.put("\" stroke-dashoffset=\"");
        o.num(s.dash_offset * scale, 3);
      }
    }
  } else {
    o.put("none");
  }
  o.put("\"");
}

bool same_paint(const PaintStyle &a, const PaintStyle &b) {
  return a.stroke == b.stroke && same_color(a.pen, b.pen) && a.line_width == b.line_width &&
         a.cap == b.cap && a.join == b.join && a.miter_limit == b.miter_limit &&
         a.dashes == b.dashes && a.dash_offset == b.dash_offset && a.fill == b.fill &&
         same_color(a.fill_color, b.fill_color) && a.fill_rule == b.fill_rule;
}

// A shape already defined whose copy the path is, moved: the same
// segments, the same paint, the same offsets from its first point.
const SvgShape *defined_shape(const SvgDoc &d, const Path &path, const PaintStyle &s) {
  const Point o = path.pts[0];
  for (const SvgShape &shape : d.shapes) {
    if (shape.ops != path.ops || shape.offsets.size() != path.pts.size() ||
        !same_paint(shape.style, s))
      continue;
    bool same = true;
    for (std::size_t i = 0; same && i < path.pts.size(); i++)
      same = std::fabs(path.pts[i].x - o.x - shape.offsets[i].x) < 1e-7 &&
             std::fabs(path.pts[i].y - o.y - shape.offsets[i].y) < 1e-7;
    if (same) return &shape;
  }
  return nullptr;
}

void end_uses(SvgDoc &d) {
  if (!d.in_uses) return;
  d.body.put("</g>\n");
  d.in_uses = false;
}

// Markers and other shapes drawn many times are defined once and then
// placed with use elements; false when the path is drawn in full instead.
bool place_shape(SvgDoc &d, const Path &path, const PaintStyle &s) {
  if (path.pts.empty()) return false;
  const SvgShape *shape = defined_shape(d, path, s);
  OutBuf &o = d.body;
  if (shape == nullptr) {
    if (d.shapes.size() >= max_shapes) return false;
    end_uses(d);
    SvgShape def;
    def.ops = path.ops;
    for (Point p : path.pts) def.offsets.push_back({p.x - path.pts[0].x, p.y - path.pts[0].y});
    def.style = s;
    def.id = static_cast<int>(d.shapes.size());
    o.put("<defs><path id=\"vxm");
    o.integer(def.id);
    o.put("\" d=\"");
    put_path_data(d, path, &path.pts[0]);
    put_paint_attributes(o, s);
    o.put("/></defs>\n");
    d.shapes.push_back(std::move(def));
    shape = &d.shapes.back();
  }
  if (!d.in_uses) {
    o.put(d.embedding.in_html ? "<g>\n" : "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n");
    d.in_uses = true;
  }
  o.put("<use xlink:href=\"#vxm");
  o.integer(shape->id);
  o.put("\" x=\"");
  o.num(path.pts[0].x);
  o.put("\" y=\"");
  o.num(d.height - path.pts[0].y);
  o.put("\"/>\n");
  return true;
}

}  // namespace

void svg_paint(SvgDoc &d, const Path &path, const PaintStyle &s) {
  OutBuf &o = d.body;
  if (path.empty() || (!s.stroke && !s.fill)) return;
  if (!(s.repeated_shape && place_shape(d, path, s))) {
    end_uses(d);
    if (s.simplified) {
      o.put("<path transform=\"scale(.01)\" d=\"");
      put_compact_path_data(d, path);
      put_paint_attributes(o, s, 100);
    } else {
      o.put("<path d=\"");
      put_path_data(d, path, nullptr);
      put_paint_attributes(o, s);
    }
    o.put("/>\n");
  }
  maybe_stream(d);
}

void put_xml_char(OutBuf &o, char32_t u) {
  switch (u) {
    case '<': o.put("&lt;"); return;
    case '>': o.put("&gt;"); return;
    case '&': o.put("&amp;"); return;
    case '"': o.put("&quot;"); return;
    default: break;
  }
  // Not XML characters: the C0 and C1 controls, the surrogates and the
  // two non-characters at the end of the basic plane.
  if (u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0xD800 && u < 0xE000) || u == 0xFFFE ||
      u == 0xFFFF || u > 0x10FFFF)
    return;
  std::string bytes;
  put_utf8(bytes, u);
  o.put(bytes);
}

void put_svg_font(OutBuf &o, const std::string &name) {
  struct Family {
    const char *prefix, *family, *generic;
  };
  static const Family families[] = {{"Times", "Times", "serif"},
                                    {"Helvetica-Narrow", "Helvetica Narrow", "sans-serif"},
                                    {"Helvetica", "Helvetica", "sans-serif"},
                                    {"Courier", "Courier", "monospace"},
                                    {"AvantGarde", "AvantGarde", "sans-serif"},
                                    {"Bookman", "Bookman", "serif"},
                                    {"NewCenturySchlbk", "New Century Schoolbook", "serif"},
                                    {"Palatino", "Palatino", "serif"},
                                    {"ZapfChancery", "Zapf Chancery", "cursive"},
                                    {"ZapfDingbats", "Zapf Dingbats", "fantasy"},
                                    {"Symbol", "Symbol", "serif"}};
  const Family *f = nullptr;
  for (const Family &c : families)
    if (name.compare(0, std::strlen(c.prefix), c.prefix) == 0) {
      f = &c;
      break;
    }
  o.put(" font-family=\"");
  o.put(name);
  if (f) {
    o.put(",'");
    o.put(f->family);
    o.put("',");
    o.put(f->generic);
  }
  o.ch('"');
  if (name.find("Bold") != std::string::npos || name.find("Demi") != std::string::npos)
    o.put(" font-weight=\"bold\"");
  if (name.find("Italic") != std::string::npos)
    o.put(" font-style=\"italic\"");
  else if (name.find("Oblique") != std::string::npos)
    o.put(" font-style=\"oblique\"");
}

// The installed font that stands in for characters the PostScript fonts
// lack, then the generic family, so that a renderer without it takes
// whatever font of that look it has.
void put_fallback_font(OutBuf &o, const TextRun &run) {
  o.put(" font-family=\"");
  if (!run.font.empty() && run.font.find_first_of("'\"&<>") == std::string::npos) {
    o.ch('\'');
    o.put(run.font);
    o.put("',");
  }
  o.put(run.fallback.generic);
  o.ch('"');
  if (run.fallback.bold) o.put(" font-weight=\"bold\"");
  if (run.fallback.italic) o.put(" font-style=\"italic\"");
}

void svg_text(SvgDoc &d, const TextRun &run) {
  end_uses(d);
  OutBuf &o = d.body;
  o.put("<text transform=\"translate(");
  o.num(run.origin.x);
  o.ch(',');
  o.num(d.height - run.origin.y);
  o.ch(')');
  if (run.along_em.x != 0 || run.along_em.y != 0) {
    // Stretched, sheared or mirrored text: the map of one font-size unit,
    // with y turned downwards as SVG has it.
    o.put(" matrix(");
    const double k = 1 / run.size;
    const double m[4] = {run.along_em.x * k, -run.along_em.y * k, -run.across_em.x * k,
                         run.across_em.y * k};
    for (double v : m) {
      o.num(v, 4);
      o.ch(',');
    }
    o.put("0,0)");
  } else if (run.angle != 0) {
    o.put(" rotate(");
    o.num(-run.angle, 3);
    o.ch(')');
  }
  o.put("\" xml:space=\"preserve\"");
  if (run.fallback.generic.empty())
    put_svg_font(o, run.font);
  else
    put_fallback_font(o, run);
  o.put(" font-size=\"");
  o.num(run.size, 3);
  o.put("\" fill=\"");
  put_hex_color(o, run.color);
  o.put("\">");
  bool symbol = run.font == "Symbol";
  // Latin-1 0xAD is the hyphen glyph of the PostScript fonts; as Unicode it
  // would be a soft hyphen, which renderers leave invisible.
  // A glyph outside the font's 8-bit encoding is named by its character.
  for (std::size_t i = 0; i < run.text.size(); i++) {
    unsigned char c = static_cast<unsigned char>(run.text[i]);
    if (c == 0 && i < run.chars.size())
      put_xml_char(o, run.chars[i]);
    else
      put_xml_char(o, symbol ? symbol_to_unicode(c) : c == 0xAD ? '-' : c);
  }
  o.put("</text>\n");
  maybe_stream(d);
}

int svg_finish(SvgDoc &d) {
  end_uses(d);
  if (d.body.streaming()) {
    d.body.put("</svg>\n");
    d.body.send();
    bool ok = !d.write_failed && !d.body.failed() && d.out != nullptr && std::fflush(d.out) == 0;
    return ok ? 0 : -1;
  }
  OutBuf h;
  header(h, d.embedding, d.width, d.height);
  bool ok = write_all(d.out, h) && write_all(d.out, d.body) && write_all(d.out, "</svg>\n");
  return ok ? 0 : -1;
}

void svg_markup(SvgDoc &d, std::string_view markup) {
  end_uses(d);
  d.body.put(markup);
  maybe_stream(d);
}

SvgDoc *svg_create(std::FILE *out, SvgEmbedding embedding) {
  SvgDoc *d = new SvgDoc;
  d->embedding = std::move(embedding);
  d->out = out;
  return d;
}

void svg_destroy(SvgDoc *d) { delete d; }

// A square of the paper's shorter side, or a page of its own size
// (PAGESIZE "WxH") as it is.
void svg_page_size(const vx_plotter_params *params, double *w, double *h) {
  PaperSize paper = page_size_of(params);
  if (paper.name == nullptr) {
    *w = paper.width * 72.0;
    *h = paper.height * 72.0;
  } else {
    *w = *h = std::fmin(paper.width, paper.height) * 72.0;
  }
}

void svg_begin_page(SvgDoc &d, const PageSetup &page) {
  d.width = page.width;
  d.height = page.height;
  end_uses(d);
  if (d.body.truncate(0)) d.shapes.clear();
  if (!page.transparent) background(d, page.background);
}

void svg_erase(SvgDoc &d, Color16 bg) { background(d, bg); }

double svg_side(const SvgDoc &d) { return d.width; }

bool svg_failed(const SvgDoc &d) { return d.write_failed || d.body.failed(); }

extern constexpr DriverOps driver_svg = {
    .features = feature_curves | feature_dashes | feature_fill_rules | feature_wide_lines |
                feature_settable_bg | feature_ps_fonts | feature_hershey_fonts |
                feature_unicode_text | feature_fallback_text,
    .default_line_width = 0.6,
    .units_per_inch = 72.0,
    .page_size = svg_page_size,
    .create = [](std::FILE *out, std::FILE *, const vx_plotter_params *) -> void * {
      return svg_create(out, SvgEmbedding{});
    },
    .begin_page = [](void *dev, const PageSetup &page) { svg_begin_page(doc(dev), page); },
    .erase = [](void *dev, Color16 bg) { svg_erase(doc(dev), bg); },
    .paint_path = [](void *dev, const Path &path,
                     const PaintStyle &s) { svg_paint(doc(dev), path, s); },
    .draw_text = [](void *dev, const TextRun &run) { svg_text(doc(dev), run); },
    .finish = [](void *dev) { return svg_finish(doc(dev)); },
    .destroy = [](void *dev) { svg_destroy(static_cast<SvgDoc *>(dev)); },
    .failed = [](const void *dev) { return svg_failed(*static_cast<const SvgDoc *>(dev)); },
};
VX_CHECK_DRIVER(driver_svg);

}  // namespace vx
