// PostScript documents for "ps" (several pages, DSC, EPS when there is
// one page) and "ai" (one page, Illustrator's painting operators).
#include "ps_common.h"

#include <algorithm>
#include <cstring>

#include "../../params.h"
#include "../../messages.h"
#include "../../text/metrics.h"
#include "../../text/ps_font_files.h"
#include "../type1_font.h"

namespace vx {

namespace {

// The prolog: short names for the painting operators. "ps" and "ai" use
// different names for the same work, and both sets are defined, so that
// either file renders in any PostScript interpreter.
const char prolog[] =
    "/vexdict 64 dict def vexdict begin\n"
    "/m /moveto load def /l /lineto load def /c /curveto load def /h /closepath load def\n"
    "/w /setlinewidth load def /J /setlinecap load def /j /setlinejoin load def\n"
    "/M /setmiterlimit load def /d /setdash load def /N /newpath load def\n"
    "/K /setrgbcolor load def /S /stroke load def\n"
    "/Fn { gsave setrgbcolor fill grestore } bind def\n"
    "/Fe { gsave setrgbcolor eofill grestore } bind def\n"
    "/fr 0 def /fg 0 def /fb 0 def /eo false def\n"
    "/Xa { /fb exch def /fg exch def /fr exch def } bind def\n"
    "/XA /setrgbcolor load def /XR { 1 eq /eo exch def } bind def\n"
    "/Fi { gsave fr fg fb setrgbcolor eo { eofill } { fill } ifelse grestore } bind def\n"
    "/F { Fi newpath } bind def /f { closepath F } bind def\n"
    "/B { Fi stroke } bind def /b { closepath B } bind def /s { closepath stroke } bind def\n"
    "/T { gsave translate rotate exch findfont exch scalefont setfont 0 0 moveto show grestore } bind def\n"
    "/Tm { gsave translate exch findfont exch makefont setfont 0 0 moveto show grestore } bind def\n"
    "/L1 ISOLatin1Encoding dup length array copy dup 39 /quotesingle put\n"
    "  dup 45 /hyphen put dup 96 /grave put def\n"
    "/RE { findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse } forall\n"
    "  /Encoding L1 def currentdict end definefont pop } bind def\n"
    "end\n";

// Text that holds glyphs beyond the 8-bit encoding is an array of strings
// and glyph names: the strings are shown, the names drawn with glyphshow.
// Defined only in files that need them, so that other files stay as they were.
const char glyph_name_prolog[] =
    "vexdict begin\n"
    "/Ts { { dup type /stringtype eq { show } { glyphshow } ifelse } forall } bind def\n"
    "/Tg { gsave translate rotate exch findfont exch scalefont setfont 0 0 moveto Ts grestore } bind def\n"
    "/Tgm { gsave translate exch findfont exch makefont setfont 0 0 moveto Ts grestore } bind def\n"
    "end\n";

// The run's text as a string, or as an array of strings and glyph names
// when it holds glyphs that the 8-bit encoding lacks (true then).
bool put_run_text(OutBuf &o, const TextRun &run) {
  if (run.text.find('\0') == std::string::npos) {
    put_ps_string(o, run.text);
    return false;
  }
  o.ch('[');
  std::size_t i = 0;
  while (i < run.text.size()) {
    if (run.text[i] != '\0') {
      std::size_t j = run.text.find('\0', i);
      if (j == std::string::npos) j = run.text.size();
      put_ps_string(o, std::string_view(run.text).substr(i, j - i));
      i = j;
      continue;
    }
    const char *name =
        i < run.chars.size() ? ps_glyph_name(run.font.c_str(), run.chars[i]) : nullptr;
    o.put(" /");
    o.put(name ? name : ".notdef");
    o.ch(' ');
    i++;
  }
  o.ch(']');
  return true;
}

bool latin1_font(const std::string &name) {
  NativeFont nf;
  return !find_native_font(name.c_str(), &nf) || nf.metrics == nullptr || nf.metrics->latin1;
}

// The name the pages select a font by: the Latin-1 re-encoding of a Latin
// font; when fonts are embedded, a font in its own encoding is selected
// through an alias too, since the embedded subset has a name of its own.
std::string page_font_name(const PsDoc &d, const std::string &font) {
  if (latin1_font(font)) return font + "-Latin1";
  return d.embed ? font + "-Embedded" : font;
}

// The glyphs the document shows of each font that it embeds.
void note_glyphs(PsDoc &d, const TextRun &run) {
  PsGlyphsUsed &u = d.used[run.font];
  for (std::size_t i = 0; i < run.text.size(); i++) {
    unsigned char c = static_cast<unsigned char>(run.text[i]);
    if (c != 0) {
      u.codes[c] = true;
      continue;
    }
    const char *name =
        i < run.chars.size() ? ps_glyph_name(run.font.c_str(), run.chars[i]) : nullptr;
    u.names.insert(name ? name : ".notdef");
  }
}

// The glyph names of the Latin-1 re-encoding (the L1 vector of the prolog).
const char *l1_glyph(unsigned c) {
  // ISOLatin1Encoding puts accents at 144..159, where Latin-1 has controls.
  static const char *const accents[16] = {"dotlessi", "grave",        "acute",  "circumflex",
                                          "tilde",    "macron",       "breve",  "dotaccent",
                                          "dieresis", ".notdef",      "ring",   "cedilla",
                                          ".notdef",  "hungarumlaut", "ogonek", "caron"};
  if (const char *n = latin1_glyph(c)) return n;
  return c >= 144 && c < 160 ? accents[c - 144] : nullptr;
}

// One embedded font: its program as a resource of the prolog, and the
// subset's name. Empty when the outlines cannot be read.
struct PsEmbedded {
  std::string name;
  std::string resource;
};

PsEmbedded embed_font(const PsDoc &d, const std::string &font, const PsGlyphsUsed &u) {
  PsEmbedded e;
  std::string path = ps_outline_path(font.c_str());
  Type1Program program;
  if (path.empty() || !type1_read(path, &program)) {
    if (d.err != nullptr)
      std::fprintf(d.err,
                   "%s: the outlines of the font `%s' cannot be read, so it is not embedded\n",
                   report_name(), font.c_str());
    return e;
  }
  const bool latin1 = latin1_font(font);
  std::set<std::string> names = u.names;
  for (unsigned c = 0; c < 256; c++) {
    if (!u.codes[c]) continue;
    const char *n = latin1 ? l1_glyph(c) : program.encoding[c].c_str();
    if (n != nullptr && *n != '\0') names.insert(n);
  }
  std::vector<std::string> glyphs(names.begin(), names.end());
  Type1Stream stream;
  bool subset = type1_subset(program, glyphs, &stream);
  if (!subset) type1_whole(program, &stream);
  e.name = (subset ? subset_tag(font, glyphs) + "+" : "") + font;
  e.resource = type1_printable(stream, e.name);
  return e;
}

void set_pen(PsDoc &d, OutBuf &o, Color16 c) {
  if (d.have_pen && same_color(d.pen, c)) return;
  put_rgb(o, c);
  o.put(d.ai ? " XA\n" : " K\n");
  d.have_pen = true;
  d.pen = c;
}

void set_line(PsDoc &d, OutBuf &o, const PaintStyle &s) {
  const PaintStyle &p = d.last;
  bool all = !d.have_style;
  if (all || p.line_width != s.line_width) {
    o.num(s.line_width, 4);
    o.put(" w\n");
  }
  if (all || p.cap != s.cap) {
    o.integer(cap_code(s.cap));
    o.put(" J\n");
  }
  if (all || p.join != s.join) {
    o.integer(join_code(s.join));
    o.put(" j\n");
  }
  if (all || p.miter_limit != s.miter_limit) {
    o.num(s.miter_limit < 1 ? 1 : s.miter_limit, 4);
    o.put(" M\n");
  }
  if (all || p.dashes != s.dashes || p.dash_offset != s.dash_offset) {
    o.ch('[');
    for (std::size_t i = 0; i < s.dashes.size(); i++) {
      if (i) o.ch(' ');
      o.num(s.dashes[i], 3);
    }
    o.put("] ");
    o.num(s.dash_offset, 3);
    o.put(" d\n");
  }
  d.last = s;
  d.have_style = true;
}

void end_previous_page(PsDoc &d) {
  if (!d.pages.empty()) d.body.put("end restore showpage\n%%PageTrailer\n");
}

void new_page(PsDoc &d) {
  end_previous_page(d);
  OutBuf &o = d.body;
  o.put("%%Page: ");
  o.integer(static_cast<long>(d.pages.size() + 1));
  o.ch(' ');
  o.integer(static_cast<long>(d.pages.size() + 1));
  o.put("\n%%BeginPageSetup\nsave vexdict begin\n%%EndPageSetup\n");
  d.pages.emplace_back();
  d.pages.back().start = o.size();
}

PsPage &page(PsDoc &d) {
  if (d.pages.empty()) new_page(d);
  return d.pages.back();
}

}  // namespace

void ps_page_size(const vx_plotter_params *params, double *w, double *h) {
  PaperSize paper = page_size_of(params);
  *w = paper.width * 72.0;
  *h = paper.height * 72.0;
}

PsDoc *ps_create(std::FILE *out, std::FILE *err, bool ai, const vx_plotter_params *params) {
  PsDoc *d = new PsDoc;
  d->out = out;
  d->err = err;
  d->ai = ai;
  d->embed = !ai && param_yes(params, "EMBED_FONTS");
  d->figure_page = page_size_of(params).name == nullptr;
  d->body.spool_after(page_memory);
  return d;
}

void ps_begin_page(PsDoc &d, const PageSetup &setup) {
  d.width = setup.width;
  d.height = setup.height;
  // A single-page format keeps the last page only.
  if (d.ai) {
    d.pages.clear();
    d.body.clear();
  }
  new_page(d);
  d.have_style = d.have_pen = d.have_fill = false;
  d.rule = -1;
  if (!(setup.background.r == 0xFFFF && setup.background.g == 0xFFFF &&
        setup.background.b == 0xFFFF) &&
      !setup.transparent)
    ps_erase(d, setup.background);
}

void ps_erase(PsDoc &d, Color16 bg) {
  PsPage &p = page(d);
  d.body.truncate(p.start);
  p.box = BBox{};
  // A coloured background belongs to the picture; white is the paper.
  if (!same_color(bg, Color16{0xFFFF, 0xFFFF, 0xFFFF})) {
    p.box.add({0, 0});
    p.box.add({d.width, d.height});
  }
  d.have_style = d.have_pen = d.have_fill = false;
  d.rule = -1;
  OutBuf &o = d.body;
  o.put("0 0 m ");
  o.num(d.width);
  o.put(" 0 l ");
  o.num(d.width);
  o.ch(' ');
  o.num(d.height);
  o.put(" l 0 ");
  o.num(d.height);
  o.put(" l h\n");
  if (d.ai) {
    put_rgb(o, bg);
    o.put(" Xa\n0 XR\nF\n");
    d.have_fill = true;
    d.fill = bg;
    d.rule = 0;
  } else {
    put_rgb(o, bg);
    o.put(" Fn N\n");
  }
}

void ps_paint(PsDoc &d, const Path &path, const PaintStyle &style) {
  if (path.empty() || (!style.stroke && !style.fill)) return;
  PsPage &pg = page(d);
  OutBuf &o = d.body;
  if (style.stroke) {
    set_line(d, o, style);
    set_pen(d, o, style.pen);
  }
  double pad = style.stroke ? style.line_width / 2 : 0;
  std::size_t k = 0;
  for (Seg op : path.ops) {
    switch (op) {
      case Seg::move:
      case Seg::line: {
        Point p = path.pts[k++];
        pg.box.add(p, pad);
        // A path must begin with a move.
        if (op == Seg::move || k == 1)
          o.pair(p.x, p.y, " m\n");
        else
          o.pair(p.x, p.y, " l\n");
        break;
      }
      case Seg::cubic:
        for (int i = 0; i < 3; i++) {
          Point p = path.pts[k++];
          pg.box.add(p, pad);
          o.num(p.x);
          o.ch(' ');
          o.num(p.y);
          o.ch(' ');
        }
        o.put("c\n");
        break;
      case Seg::close: o.put("h\n"); break;
    }
  }
  int rule = style.fill_rule == fill_even_odd ? 1 : 0;
  if (d.ai) {
    if (style.fill) {
      if (!d.have_fill || !same_color(d.fill, style.fill_color)) {
        put_rgb(o, style.fill_color);
        o.put(" Xa\n");
        d.have_fill = true;
        d.fill = style.fill_color;
      }
      if (d.rule != rule) {
        o.integer(rule);
        o.put(" XR\n");
        d.rule = rule;
      }
    }
    o.put(style.fill && style.stroke ? "B\n" : style.fill ? "F\n" : "S\n");
  } else {
    if (style.fill) {
      put_rgb(o, style.fill_color);
      o.put(rule ? " Fe\n" : " Fn\n");
    }
    o.put(style.stroke ? "S\n" : "N\n");
  }
}

void ps_text(PsDoc &d, const TextRun &run) {
  // A size that prints as 0 would make the font unusable.
  if (run.text.empty() || !(run.size >= 0.001)) return;
  PsPage &pg = page(d);
  OutBuf &o = d.body;
  set_pen(d, o, run.color);
  d.fonts.insert(run.font);
  if (d.embed) note_glyphs(d, run);
  bool named = put_run_text(o, run);
  d.glyph_names = d.glyph_names || named;
  o.put(" /");
  o.put(page_font_name(d, run.font));
  o.ch(' ');
  if (run_is_affine(run)) {
    // Stretched, sheared or mirrored: the font matrix carries the map.
    o.ch('[');
    for (double v : {run.along_em.x, run.along_em.y, run.across_em.x, run.across_em.y}) {
      o.num(v, 3);
      o.ch(' ');
    }
    o.put("0 0] ");
    o.num(run.origin.x);
    o.ch(' ');
    o.num(run.origin.y);
    o.put(named ? " Tgm\n" : " Tm\n");
  } else {
    o.num(run.size, 3);
    o.ch(' ');
    o.num(run.angle, 3);
    o.ch(' ');
    o.num(run.origin.x);
    o.ch(' ');
    o.num(run.origin.y);
    o.put(named ? " Tg\n" : " T\n");
  }
  add_run(pg.box, run);
}

int ps_finish(PsDoc &d) {
  page(d);  // an empty document still has a page
  end_previous_page(d);
  BBox all;
  for (const PsPage &p : d.pages)
    if (!p.box.empty()) {
      all.add({p.box.x0, p.box.y0});
      all.add({p.box.x1, p.box.y1});
    }
  if (all.empty() || d.figure_page) all = BBox{0, 0, d.width, d.height};
  // Clipped to the page: a bounding box off the page helps nobody.
  all.x0 = std::clamp(all.x0, 0.0, d.width);
  all.y0 = std::clamp(all.y0, 0.0, d.height);
  all.x1 = std::clamp(all.x1, 0.0, d.width);
  all.y1 = std::clamp(all.y1, 0.0, d.height);
  if (all.empty()) all = BBox{0, 0, d.width, d.height};
  bool eps = d.ai || d.pages.size() == 1;
  OutBuf h;
  h.put(eps ? "%!PS-Adobe-3.0 EPSF-3.0\n" : "%!PS-Adobe-3.0\n");
  h.put("%%Creator: libvex\n%%Title: vexkit plot\n");
  h.put("%%BoundingBox: ");
  h.integer(static_cast<long>(std::floor(all.x0)));
  h.ch(' ');
  h.integer(static_cast<long>(std::floor(all.y0)));
  h.ch(' ');
  h.integer(static_cast<long>(std::ceil(all.x1)));
  h.ch(' ');
  h.integer(static_cast<long>(std::ceil(all.y1)));
  h.ch('\n');
  h.put("%%HiResBoundingBox: ");
  h.num(all.x0, 3);
  h.ch(' ');
  h.num(all.y0, 3);
  h.ch(' ');
  h.num(all.x1, 3);
  h.ch(' ');
  h.num(all.y1, 3);
  h.ch('\n');
  if (d.ai) h.put("%AI5_FileFormat 3.0\n%AI3_ColorUsage: Color\n");
  // Each font is embedded or needed; the name of an embedded one is its
  // subset's.
  std::map<std::string, PsEmbedded> embedded;
  if (d.embed)
    for (const std::string &f : d.fonts) embedded[f] = embed_font(d, f, d.used[f]);
  auto list_fonts = [&](const char *comment, bool supplied) {
    bool first = true;
    for (const std::string &f : d.fonts) {
      auto it = embedded.find(f);
      bool has = it != embedded.end() && !it->second.name.empty();
      if (has != supplied) continue;
      h.put(first ? comment : "%%+");
      h.put(" font ");
      h.put(has ? it->second.name : f);
      h.ch('\n');
      first = false;
    }
  };
  list_fonts("%%DocumentNeededResources:", false);
  list_fonts("%%DocumentSuppliedResources:", true);
  h.put("%%Pages: ");
  h.integer(static_cast<long>(d.pages.size()));
  h.put("\n%%DocumentData: Clean7Bit\n%%LanguageLevel: 2\n%%EndComments\n");
  h.put("%%BeginProlog\n");
  h.put(prolog);
  if (d.glyph_names) h.put(glyph_name_prolog);
  for (const auto &[f, e] : embedded) {
    if (e.name.empty()) continue;
    h.put("%%BeginResource: font ");
    h.put(e.name);
    h.ch('\n');
    h.put(e.resource);
    h.put("%%EndResource\n");
  }
  h.put("%%EndProlog\n%%BeginSetup\nvexdict begin\n");
  for (const std::string &f : d.fonts) {
    auto it = embedded.find(f);
    const bool has = it != embedded.end() && !it->second.name.empty();
    const std::string &name = has ? it->second.name : f;
    if (!has) {
      h.put("%%IncludeResource: font ");
      h.put(f);
      h.ch('\n');
    }
    if (latin1_font(f)) {
      h.put("/");
      h.put(f);
      h.put("-Latin1 /");
      h.put(name);
      h.put(" RE\n");
    } else if (d.embed) {
      h.put("/");
      h.put(f);
      h.put("-Embedded /");
      h.put(name);
      h.put(" findfont definefont pop\n");
    }
  }
  h.put("end\n%%EndSetup\n");
  bool ok =
      write_all(d.out, h) && write_all(d.out, d.body) && write_all(d.out, "%%Trailer\n%%EOF\n");
  return ok ? 0 : -1;
}

}  // namespace vx
