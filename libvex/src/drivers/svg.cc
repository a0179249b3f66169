// The "svg" format: a standalone SVG 1.1 file. Paths are path elements,
// native text is text elements that name the font, stroke-font text comes
// as paths from the core. The file holds one page: a later page replaces
// an earlier one. The header depends on nothing drawn, so once a page
// outgrows page_memory it streams: from then on an erase or a later page
// is painted over what is already written (an opaque background hides it,
// as it would have replaced it).
#include <cstring>

#include "../params.h"
#include "ps_out.h"

namespace vx {

namespace {

struct SvgDoc {
  std::FILE *out;
  double side = 612;  // the page is a square, in points
  OutBuf body;
  bool write_failed = false;
};

SvgDoc &doc(void *dev) { return *static_cast<SvgDoc *>(dev); }

void page_size(const vx_plotter_params *params, double *w, double *h) {
  PaperSize paper = page_size_of(params);
  *w = *h = std::fmin(paper.width, paper.height) * 72.0;
}

void put_xy(SvgDoc &d, Point p) {
  d.body.num(p.x);
  d.body.ch(' ');
  d.body.num(d.side - p.y);
}

void header(OutBuf &h, double side) {
  h.put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
        "<svg version=\"1.1\" baseProfile=\"full\" xmlns=\"http://www.w3.org/2000/svg\" width=\"");
  h.num(side / 72.0, 4);
  h.put("in\" height=\"");
  h.num(side / 72.0, 4);
  h.put("in\" viewBox=\"0 0 ");
  h.num(side);
  h.ch(' ');
  h.num(side);
  h.put("\">\n<title>vexkit plot</title>\n");
}

// A page that has outgrown memory goes out after the header, and the rest
// of it follows as it is built.
void maybe_stream(SvgDoc &d) {
  if (d.body.streaming() || d.body.size() < page_memory) return;
  OutBuf h;
  header(h, d.side);
  if (d.out != nullptr && !h.write_to(d.out)) d.write_failed = true;
  d.body.stream_to(d.out);
}

void background(SvgDoc &d, Color16 bg) {
  d.body.clear();  // false once streamed: the rectangle then covers the page
  d.body.put("<rect x=\"0\" y=\"0\" width=\"");
  d.body.num(d.side);
  d.body.put("\" height=\"");
  d.body.num(d.side);
  d.body.put("\" fill=\"");
  put_hex_color(d.body, bg);
  d.body.put("\" stroke=\"none\"/>\n");
}

void paint(void *dev, const Path &path, const PaintStyle &s) {
  SvgDoc &d = doc(dev);
  OutBuf &o = d.body;
  if (path.empty() || (!s.stroke && !s.fill)) return;
  o.put("<path d=\"");
  std::size_t k = 0;
  for (Seg op : path.ops) {
    switch (op) {
      case Seg::move: o.ch('M'); put_xy(d, path.pts[k++]); break;
      case Seg::line: o.ch(k == 0 ? 'M' : 'L'); put_xy(d, path.pts[k++]); break;  // data begins with M
      case Seg::cubic:
        o.ch('C');
        put_xy(d, path.pts[k++]); o.ch(' ');
        put_xy(d, path.pts[k++]); o.ch(' ');
        put_xy(d, path.pts[k++]);
        break;
      case Seg::close: o.ch('Z'); break;
    }
  }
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
    o.put("\" stroke-width=\"");
    o.num(s.line_width > 0 ? s.line_width : 0.1, 4);
    if (s.cap != cap_butt) o.put(s.cap == cap_projecting ? "\" stroke-linecap=\"square" : "\" stroke-linecap=\"round");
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
        o.num(s.dashes[i], 3);
      }
      if (s.dash_offset != 0) {
        o.put("\" stroke-dashoffset=\"");
        o.num(s.dash_offset, 3);
      }
    }
  } else {
    o.put("none");
  }
  o.put("\"/>\n");
  maybe_stream(d);
}

// Unicode of the Symbol font's letters and common signs.
unsigned symbol_to_unicode(unsigned char c) {
  static const unsigned short upper[26] = {
      0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399, 0x3D1, 0x39A, 0x39B, 0x39C,
      0x39D, 0x39F, 0x3A0, 0x398, 0x3A1, 0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
  if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
  if (c >= 'a' && c <= 'z') {
    if (c == 'j') return 0x3D5;
    if (c == 'v') return 0x3D6;
    unsigned u = upper[c - 'a'];
    return u >= 0x391 && u <= 0x3A9 ? u + 0x20 : u;
  }
  static const struct {
    unsigned char code;
    unsigned short uni;
  } signs[] = {{'"', 0x2200}, {'$', 0x2203}, {'\'', 0x220B}, {'*', 0x2217}, {'-', 0x2212},
               {'@', 0x2245}, {0xA2, 0x2032}, {0xA3, 0x2264}, {0xA5, 0x221E}, {0xAB, 0x2194},
               {0xAC, 0x2190}, {0xAD, 0x2191}, {0xAE, 0x2192}, {0xAF, 0x2193}, {0xB0, 0xB0},
               {0xB1, 0xB1}, {0xB3, 0x2265}, {0xB4, 0xD7}, {0xB5, 0x221D}, {0xB6, 0x2202},
               {0xB7, 0x2022}, {0xB8, 0xF7}, {0xB9, 0x2260}, {0xBA, 0x2261}, {0xBB, 0x2248},
               {0xC0, 0x2135}, {0xC1, 0x2111}, {0xC2, 0x211C}, {0xC3, 0x2118}, {0xC6, 0x2205},
               {0xC7, 0x2229}, {0xC8, 0x222A}, {0xCE, 0x2208}, {0xCF, 0x2209}, {0xD0, 0x2220},
               {0xD1, 0x2207}, {0xD5, 0x220F}, {0xD6, 0x221A}, {0xD7, 0x22C5}, {0xDE, 0x21D2},
               {0xE1, 0x2329}, {0xE5, 0x2211}, {0xF1, 0x232A}, {0xF2, 0x222B}};
  for (const auto &s : signs)
    if (s.code == c) return s.uni;
  // Codes the encoding leaves empty draw nothing, rather than the Latin-1
  // letters of the same number.
  if (c == 0x7F || c == 0xF0 || c == 0xFF) return 0;
  return c;
}

void put_utf8(OutBuf &o, unsigned u) {
  switch (u) {
    case '<': o.put("&lt;"); return;
    case '>': o.put("&gt;"); return;
    case '&': o.put("&amp;"); return;
    case '"': o.put("&quot;"); return;
    default: break;
  }
  if (u < 0x20 || (u >= 0x7F && u < 0xA0)) return;  // not XML characters
  if (u < 0x80) {
    o.ch(static_cast<char>(u));
  } else if (u < 0x800) {
    o.ch(static_cast<char>(0xC0 | (u >> 6)));
    o.ch(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    o.ch(static_cast<char>(0xE0 | (u >> 12)));
    o.ch(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    o.ch(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

// Family, weight and style of a PostScript font name.
void put_font(OutBuf &o, const std::string &name) {
  struct Family {
    const char *prefix, *family, *generic;
  };
  static const Family families[] = {
      {"Times", "Times", "serif"}, {"Helvetica-Narrow", "Helvetica Narrow", "sans-serif"},
      {"Helvetica", "Helvetica", "sans-serif"}, {"Courier", "Courier", "monospace"},
      {"AvantGarde", "AvantGarde", "sans-serif"}, {"Bookman", "Bookman", "serif"},
      {"NewCenturySchlbk", "New Century Schoolbook", "serif"}, {"Palatino", "Palatino", "serif"},
      {"ZapfChancery", "Zapf Chancery", "cursive"}, {"ZapfDingbats", "Zapf Dingbats", "fantasy"},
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
  if (name.find("Italic") != std::string::npos) o.put(" font-style=\"italic\"");
  else if (name.find("Oblique") != std::string::npos) o.put(" font-style=\"oblique\"");
}

void text(void *dev, const TextRun &run) {
  SvgDoc &d = doc(dev);
  OutBuf &o = d.body;
  o.put("<text transform=\"translate(");
  o.num(run.origin.x);
  o.ch(',');
  o.num(d.side - run.origin.y);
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
  put_font(o, run.font);
  o.put(" font-size=\"");
  o.num(run.size, 3);
  o.put("\" fill=\"");
  put_hex_color(o, run.color);
  o.put("\">");
  bool symbol = run.font == "Symbol";
  // Latin-1 0xAD is the hyphen glyph of the PostScript fonts; as Unicode it
  // would be a soft hyphen, which renderers leave invisible.
  for (unsigned char c : run.text)
    put_utf8(o, symbol ? symbol_to_unicode(c) : c == 0xAD ? '-' : c);
  o.put("</text>\n");
  maybe_stream(d);
}

int finish(void *dev) {
  SvgDoc &d = doc(dev);
  if (d.body.streaming()) {
    d.body.put("</svg>\n");
    d.body.send();
    bool ok = !d.write_failed && !d.body.failed() && d.out != nullptr && std::fflush(d.out) == 0;
    return ok ? 0 : -1;
  }
  OutBuf h;
  header(h, d.side);
  bool ok = write_all(d.out, h) && write_all(d.out, d.body) && write_all(d.out, "</svg>\n");
  return ok ? 0 : -1;
}

}  // namespace

extern constexpr DriverOps driver_svg = {
    .features = feature_curves | feature_dashes | feature_fill_rules | feature_wide_lines |
                feature_settable_bg | feature_ps_fonts | feature_hershey_fonts,
    .default_line_width = 0.6,
    .page_size = page_size,
    .create = [](std::FILE *out, std::FILE *, const vx_plotter_params *) -> void * {
      SvgDoc *d = new SvgDoc;
      d->out = out;
      return d;
    },
    .begin_page = [](void *dev, const PageSetup &page) {
      SvgDoc &d = doc(dev);
      d.side = page.width;
      d.body.clear();
      if (!page.transparent) background(d, page.background);
    },
    .erase = [](void *dev, Color16 bg) { background(doc(dev), bg); },
    .paint_path = paint,
    .draw_text = text,
    .finish = finish,
    .destroy = [](void *dev) { delete static_cast<SvgDoc *>(dev); },
};
VX_CHECK_DRIVER(driver_svg);

}  // namespace vx
