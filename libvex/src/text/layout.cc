// Placing a label's glyphs, and drawing them as native text runs or as
// stroked polylines.
#include <cmath>
#include <cstring>
#include <strings.h>

#include "charmaps.h"
#include "escapes.h"
#include "glyph_chain.h"
#include "hershey.h"
#include "metrics.h"
#include "system_fonts.h"
#include "text.h"

namespace vx {

namespace {

constexpr double script_scale = 0.6;
constexpr double sup_rise = 0.375;  // em of the enclosing size
constexpr double sub_drop = 0.2;
constexpr double stroke_width_em = 0.035;  // stroke-font line width
constexpr double max_device_em = 1e5;      // device units
constexpr double min_device_em = 1e-3;
// A long stroked label is painted in pieces of whole glyphs, each path of
// about this many points, so that its memory stays small.
constexpr std::size_t max_path_points = 1u << 16;
// The replacement box: its side bearings and width in cap heights.
constexpr double box_bearing = 0.12, box_width = 0.55;

}  // namespace

Face face_named(const char *name) {
  Face f;
  int h = hershey_font_index(name);
  NativeFont nf;
  if (h >= 0) {
    f.hershey = h;
  } else if (find_native_font(name, &nf)) {
    f.stroke = false;
    f.native = nf.name;
  } else {
    f.hershey = hershey_font_index("HersheySerif");
  }
  return f;
}

namespace {

Face face_of(const char *name) { return face_named(name); }

std::string face_name(const Face &f) { return f.stroke ? hershey_fonts[f.hershey].name : f.native; }

bool known_font(const std::string &name) {
  NativeFont nf;
  return hershey_font_index(name.c_str()) >= 0 || find_native_font(name.c_str(), &nf);
}

bool ends_with(const std::string &s, const char *suffix) {
  std::size_t n = std::strlen(suffix);
  return s.size() > n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

// The upright, italic, bold or bold italic member of a font's family.
std::string style_variant(const std::string &font, char style) {
  static const char *const suffixes[] = {
      "-BoldItalic",  "-BoldOblique",  "-DemiItalic", "-DemiOblique", "-LightItalic",
      "-BookOblique", "-MediumItalic", "-Italic",     "-Oblique",     "-Bold",
      "-Demi",        "-Roman",        "-Regular",    "-Light",       "-Book"};
  std::string family = font;
  for (const char *s : suffixes)
    if (ends_with(family, s)) {
      family.resize(family.size() - std::strlen(s));
      break;
    }
  static const char *const upright[] = {"", "-Roman", "-Regular", "-Light", "-Book", nullptr};
  static const char *const italic[] = {"-Italic",      "-Oblique",      "-LightItalic",
                                       "-BookOblique", "-MediumItalic", nullptr};
  static const char *const bold[] = {"-Bold", "-Demi", nullptr};
  static const char *const both[] = {"-BoldItalic", "-BoldOblique", "-DemiItalic", "-DemiOblique",
                                     nullptr};
  const char *const *list = style == 'I'   ? italic
                            : style == 'B' ? bold
                            : style == 'X' ? both
                                           : upright;
  for (; *list; list++)
    if (known_font(family + *list)) return family + *list;
  return font;
}

Face symbol_face(const Face &f) {
  if (f.stroke) return face_of(hershey_fonts[f.hershey].symbol_font);
  NativeFont nf;
  if (find_native_font(f.native.c_str(), &nf) && find_native_font(nf.symbol_font, &nf) &&
      nf.kind != native_stick)
    return face_of(nf.symbol_font);
  return face_of("HersheySerifSymbol");
}

double advance_of(const Face &f, unsigned code) {
  if (f.stroke) return hershey_advance(f.hershey, code);
  NativeFont nf;
  if (!find_native_font(f.native.c_str(), &nf)) return 0.5;
  if (code > 0xFF) {
    const PsGlyph *g = ps_glyph(nf.metrics, code);
    return g ? g->width / 1000.0 : 0.5;
  }
  return native_advance(nf, static_cast<unsigned char>(code));
}

bool is_euc(const Face &f) { return f.stroke && hershey_fonts[f.hershey].encoding == henc_euc; }

// Whether the face's bytes are ISO Latin-1, whose codes 0x80 to 0x9F are
// the C1 controls (the Symbol, Cyrillic and Japanese encodings use them).
bool is_latin1(const Face &f) {
  if (f.stroke) return hershey_fonts[f.hershey].encoding == henc_latin1;
  NativeFont nf;
  return find_native_font(f.native.c_str(), &nf) && (nf.metrics == nullptr || nf.metrics->latin1);
}

// A control character: C0, DEL, and C1 where the face reads Latin-1.
bool is_control(const Face &f, unsigned code) {
  return code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0 && is_latin1(f));
}

}  // namespace

namespace {

bool same_face(const Face &a, const Face &b) {
  return a.stroke == b.stroke && a.system == b.system &&
         (a.stroke ? a.hershey == b.hershey : a.native == b.native);
}

// The index of a face in the layout's table, added when it is new.
std::uint16_t face_index(LabelLayout &out, const Face &f) {
  for (std::size_t i = out.faces.size(); i-- > 0;)
    if (same_face(out.faces[i], f)) return static_cast<std::uint16_t>(i);
  if (out.faces.size() == 0xFFFF) return 0;  // cannot happen: a label has few fonts
  out.faces.push_back(f);
  return static_cast<std::uint16_t>(out.faces.size() - 1);
}

}  // namespace

LabelLayout layout_label(const char *font, const char *text, TextEncoding encoding,
                         bool keep_glyphs) {
  LabelLayout out;
  const Face base = face_of(font && *font ? font : "HersheySerif");
  label_font_metrics(face_name(base).c_str(), &out.cap_height, &out.descent);
  // The Japanese font reads its own two-byte codes, whose pairs are often
  // well-formed UTF-8 too: only an explicit "utf8" decodes its labels.
  if (encoding == TextEncoding::automatic && is_euc(base)) encoding = TextEncoding::latin1;
  std::vector<TextToken> tokens = parse_label(text, encoding);
  if (keep_glyphs) out.glyphs.reserve(tokens.size());  // one glyph a token at most

  struct Level {
    double y, scale;
  };
  std::vector<Level> scripts;
  Face face = base, previous = base;
  double x = 0, y = 0, scale = 1, mark = 0, widest = 0;
  auto place = [&](const Face &f, unsigned code) {
    double adv = advance_of(f, code) * scale;
    if (keep_glyphs) out.glyphs.push_back({face_index(out, f), code, false, x, y, scale, adv});
    x += adv;
    widest = std::max(widest, x);
  };
  // A character no font has: an empty box of the cap height, so that the
  // reader sees that something is missing.
  auto place_box = [&](unsigned code) {
    double adv = (2 * box_bearing + box_width) * out.cap_height * scale;
    if (keep_glyphs) out.glyphs.push_back({face_index(out, face), code, true, x, y, scale, adv});
    out.missing++;
    x += adv;
    widest = std::max(widest, x);
  };
  for (std::size_t i = 0; i < tokens.size(); i++) {
    const TextToken &t = tokens[i];
    switch (t.op) {
      case TextOp::byte:
        if (is_control(face, t.code)) {
          // Control characters: a label is one line, so the white-space
          // ones (TAB, newline, carriage return, vertical tab, form feed)
          // are one space each, measured and drawn alike in every format;
          // the others no font has.
          if (t.code >= '\t' && t.code <= '\r')
            place(face, ' ');
          else
            place_box(t.code);
        } else if (is_euc(face) && t.code >= 0xA1 && t.code <= 0xFE && i + 1 < tokens.size() &&
                   tokens[i + 1].op == TextOp::byte && tokens[i + 1].code >= 0xA1 &&
                   tokens[i + 1].code <= 0xFE) {
          place(face, ((t.code & 0x7F) << 8) | (tokens[i + 1].code & 0x7F));
          i++;
        } else {
          place(face, t.code);
        }
        break;
      case TextOp::unicode: {
        Face from;
        unsigned code;
        SystemGlyph sg;
        if (find_glyph(face, t.code, &from, &code)) {
          place(from, code);
        } else if (std::string name = face_name(face);
                   find_system_glyph(t.code, fallback_style_of(name.c_str()), &sg)) {
          // An installed font has it.
          Face standin;
          standin.stroke = false;
          standin.native = std::move(name);
          standin.system = sg.font;
          double adv = sg.advance * scale;
          if (keep_glyphs)
            out.glyphs.push_back({face_index(out, standin), t.code, false, x, y, scale, adv});
          x += adv;
          widest = std::max(widest, x);
        } else {
          place_box(t.code);
        }
        break;
      }
      case TextOp::symbol: place(symbol_face(face), t.code); break;
      case TextOp::jis: place(face_of("HersheyEUC"), t.code); break;
      case TextOp::sup_begin:
      case TextOp::sub_begin:
        scripts.push_back({y, scale});
        y += (t.op == TextOp::sup_begin ? sup_rise : -sub_drop) * scale;
        scale *= script_scale;
        break;
      case TextOp::sup_end:
      case TextOp::sub_end:
        if (!scripts.empty()) {
          y = scripts.back().y;
          scale = scripts.back().scale;
          scripts.pop_back();
        }
        break;
      case TextOp::mark: mark = x; break;
      case TextOp::back_to_mark: x = mark; break;
      case TextOp::move:
        x += t.amount * scale;
        widest = std::max(widest, x);
        break;
      case TextOp::font_style: {
        Face next =
            t.code == '0' ? base
            : t.code == 'P'
                ? previous
                : face_of(style_variant(face_name(base), static_cast<char>(t.code)).c_str());
        previous = face;
        face = next;
        break;
      }
    }
  }
  out.width = std::max(widest, x);
  return out;
}

namespace {

bool device_draws(const Face &f, unsigned features, NativeFont *nf) {
  if (f.stroke) return false;
  // A name that is both a PostScript font and a printer font (Courier) is
  // drawn natively by a device that has either.
  if ((features & feature_pcl_fonts) && !(features & feature_ps_fonts) &&
      find_native_font_of_kind(f.native.c_str(), native_pcl, nf))
    return true;
  if (!find_native_font(f.native.c_str(), nf)) return false;
  switch (nf->kind) {
    case native_ps: return features & feature_ps_fonts;
    case native_pcl: return features & feature_pcl_fonts;
    case native_stick: return features & feature_stick_fonts;
  }
  return false;
}

// The stroke font drawn for a native font the device lacks.
int stroke_substitute(const std::string &native) {
  const char *n = native.c_str();
  bool bold = strcasestr(n, "bold") || strcasestr(n, "demi");
  bool italic = strcasestr(n, "italic") || strcasestr(n, "oblique");
  if (strcasecmp(n, "Symbol") == 0) return hershey_font_index("HersheySerifSymbol");
  bool sans = strncasecmp(n, "Helvetica", 9) == 0 || strncasecmp(n, "AvantGarde", 10) == 0 ||
              strncasecmp(n, "Univers", 7) == 0 || strncasecmp(n, "Arial", 5) == 0 ||
              strncasecmp(n, "Stick", 5) == 0 || strncasecmp(n, "Arc", 3) == 0;
  std::string name = sans ? "HersheySans" : "HersheySerif";
  if (bold && italic)
    name += sans ? "-BoldOblique" : "-BoldItalic";
  else if (bold)
    name += "-Bold";
  else if (italic)
    name += sans ? "-Oblique" : "-Italic";
  return hershey_font_index(name.c_str());
}

double length(Point v) { return std::hypot(v.x, v.y); }

// The character a glyph of a native font shows (for ZapfDingbats its code).
char32_t native_char(const NativeFont &nf, unsigned code) {
  if (nf.metrics == nullptr || nf.metrics->latin1) return code;
  if (std::strcmp(nf.metrics->name, "Symbol") == 0)
    return symbol_to_unicode(static_cast<unsigned char>(code));
  return code;
}

}  // namespace

double draw_label(const LabelRequest &rq, const char *text, const LabelSink &sink, int *missing) {
  LabelLayout lay = layout_label(rq.font, text, rq.encoding);
  int boxes = lay.missing;
  if (missing) *missing = boxes;
  double dx = rq.h == 'c' ? -lay.width / 2 : rq.h == 'r' ? -lay.width : 0;
  double dy = rq.v == 'b'   ? lay.descent
              : rq.v == 'c' ? -lay.cap_height / 2
              : rq.v == 't' ? -lay.cap_height
                            : 0;
  double a = rq.angle * M_PI / 180.0, ca = std::cos(a), sa = std::sin(a);
  // Label coordinates (em units along and across the baseline) to device.
  auto to_device = [&](double u, double w) {
    u = (u + dx) * rq.size;
    w = (w + dy) * rq.size;
    return rq.user_to_device.apply({rq.origin.x + u * ca - w * sa, rq.origin.y + u * sa + w * ca});
  };
  Point along = rq.user_to_device.apply_vector({ca * rq.size, sa * rq.size});
  Point across = rq.user_to_device.apply_vector({-sa * rq.size, ca * rq.size});
  double device_em = std::sqrt(std::fabs(along.x * across.y - along.y * across.x));
  double run_angle = std::atan2(along.y, along.x) * 180.0 / M_PI;
  // A label whose em is larger than any page, or too small to see, shows
  // nothing, and sizes like that break the readers of some formats (a font
  // scaled to nothing, say): it is measured but not drawn.
  if (!(device_em <= max_device_em && device_em >= min_device_em) || !std::isfinite(run_angle))
    return lay.width * rq.size;
  // Native runs need the whole map when it is not a turn and a uniform scale.
  const double tol = 1e-9 * device_em * device_em;
  bool conformal = std::fabs(along.x * across.x + along.y * across.y) <= tol &&
                   std::fabs(along.x * along.x + along.y * along.y - across.x * across.x -
                             across.y * across.y) <= tol &&
                   along.x * across.y - along.y * across.x > 0;

  PaintStyle stroke = rq.style;
  stroke.stroke = true;
  stroke.fill = false;
  stroke.dashes.clear();
  stroke.cap = cap_round;
  stroke.join = join_round;
  Path path;
  double path_width = -1;
  auto flush_path = [&]() {
    if (!path.empty() && sink.paint) {
      stroke.line_width = path_width;
      sink.paint(sink.ctx, path, stroke);
    }
    path.clear();
  };

  TextRun run;
  bool run_open = false;
  double run_end = 0, run_y = 0, run_scale = 0;
  auto flush_run = [&]() {
    if (run_open && sink.text && !run.text.empty()) sink.text(sink.ctx, run);
    run_open = false;
    run.text.clear();
    run.chars.clear();
  };

  // An empty box of the cap height within the advance of glyph g.
  auto draw_box = [&](const PlacedGlyph &g) {
    double width = device_em * g.scale * stroke_width_em;
    if (width != path_width || path.pts.size() >= max_path_points) flush_path();
    path_width = width;
    double cap = lay.cap_height * g.scale;
    double side = std::min(box_bearing * cap, g.advance / 4);
    double x0 = g.x + side, x1 = g.x + g.advance - side;
    path.move_to(to_device(x0, g.y));
    path.line_to(to_device(x1, g.y));
    path.line_to(to_device(x1, g.y + cap));
    path.line_to(to_device(x0, g.y + cap));
    path.close();
  };

  // The placement of a run that begins with glyph g.
  auto place_run = [&](TextRun &r, const PlacedGlyph &g) {
    r.size = device_em * g.scale;
    r.origin = to_device(g.x, g.y);
    r.angle = run_angle;
    double k = conformal ? 0 : g.scale;
    r.along_em = {along.x * k, along.y * k};
    r.across_em = {across.x * k, across.y * k};
    r.color = rq.style.pen;
  };

  // The outline of glyph g in installed font `font`, filled in the pen's
  // colour. A device that fills without the non-zero rule would fill the
  // counters of letters too: it draws a box, as for a character no font has.
  auto fill_outline = [&](const PlacedGlyph &g, int font) {
    if (!(rq.features & feature_fill_rules)) {
      draw_box(g);
      boxes++;
      return;
    }
    if (!sink.paint) return;
    Path outline = system_glyph_outline(font, g.code);
    if (outline.empty()) return;
    for (Point &p : outline.pts) p = to_device(g.x + p.x * g.scale, g.y + p.y * g.scale);
    PaintStyle fill = rq.style;
    fill.stroke = false;
    fill.fill = true;
    fill.fill_color = rq.style.pen;
    fill.fill_rule = fill_nonzero;
    fill.dashes.clear();
    sink.paint(sink.ctx, outline, fill);
  };

  // A glyph of an installed font: named to a device that can, else its
  // outline filled.
  auto draw_standin = [&](const PlacedGlyph &g, const Face &face) {
    if ((rq.features & feature_fallback_text) && sink.text) {
      TextRun one;
      one.font = system_font_family(face.system);
      FallbackStyle st = fallback_style_of(face.native.c_str());
      one.fallback.generic = generic_family_name(st.generic);
      one.fallback.bold = st.bold;
      one.fallback.italic = st.italic;
      one.fallback.font = face.system;
      place_run(one, g);
      one.width = length(along) * g.advance;
      one.text.assign(1, '\0');
      one.chars.assign(1, static_cast<char32_t>(g.code));
      sink.text(sink.ctx, one);
      return;
    }
    fill_outline(g, face.system);
  };

  for (const PlacedGlyph &g : lay.glyphs) {
    const Face &face = lay.faces[g.face];
    if (g.box) {
      flush_run();
      draw_box(g);
      continue;
    }
    if (face.system >= 0) {
      flush_run();
      if (rq.features & (feature_fill_rules | feature_fallback_text)) flush_path();
      draw_standin(g, face);
      continue;
    }
    NativeFont nf;
    // A glyph beyond the font's 8-bit encoding, drawn natively only by a
    // device that can select any glyph of the outlines.
    bool beyond = !face.stroke && g.code > 0xFF;
    if (device_draws(face, rq.features, &nf) && (!beyond || (rq.features & feature_unicode_text)) &&
        !(sink.lacks && sink.lacks(sink.ctx, nf.name))) {
      flush_path();
      bool same = run_open && run.font == nf.name && g.y == run_y && g.scale == run_scale &&
                  std::fabs(g.x - run_end) < 1e-9;
      if (!same) {
        flush_run();
        run_open = true;
        run.font = nf.name;
        place_run(run, g);
        run.width = 0;
        run_y = g.y;
        run_scale = g.scale;
      }
      run.text.push_back(beyond ? '\0' : static_cast<char>(g.code));
      run.chars.push_back(native_char(nf, g.code));
      run.width += length(along) * g.advance;
      run_end = g.x + g.advance;
      continue;
    }
    flush_run();
    int font = face.stroke ? face.hershey : stroke_substitute(face.native);
    unsigned code = g.code;
    if (beyond && !find_stroke_glyph(font, g.code, &font, &code)) {
      // A glyph of the outlines that this device cannot select, and that
      // no stroke font has: an installed font's outline in its place.
      SystemGlyph sg;
      if ((rq.features & feature_fill_rules) &&
          find_system_glyph(g.code, fallback_style_of(face.native.c_str()), &sg)) {
        flush_path();
        fill_outline(g, sg.font);
      } else {
        draw_box(g);
        boxes++;
      }
      continue;
    }
    const StrokeGlyph &sg = hershey_glyph(font, code);
    if (!sg.found || sg.strokes.empty()) continue;
    // Bold stroke fonts drawn from a light file get a wider pen.
    double width = device_em * g.scale * stroke_width_em * hershey_fonts[font].weight;
    if (width != path_width || path.pts.size() >= max_path_points) flush_path();
    path_width = width;
    double k = sg.advance > 0 ? g.advance / sg.advance : g.scale;
    for (const auto &s : sg.strokes) {
      for (std::size_t i = 0; i < s.size(); i++) {
        Point p = to_device(g.x + s[i].x * k, g.y + s[i].y * g.scale);
        if (i == 0)
          path.move_to(p);
        else
          path.line_to(p);
      }
      if (s.size() == 1) path.line_to(to_device(g.x + s[0].x * k, g.y + s[0].y * g.scale));
    }
  }
  flush_path();
  flush_run();
  if (missing) *missing = boxes;
  return lay.width * rq.size;
}

}  // namespace vx
