#include "hpgl_common.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "../geometry.h"
#include "../text/metrics.h"

namespace vx {

namespace {

constexpr int palette_pens = 31;  // pens 1 to 31; pen 0 is the paper
constexpr std::size_t pairs_per_instruction = 64;
constexpr double units_per_mm = hpgl_units_per_inch / 25.4;

// HP-GL/2 integers reach 2^30; anything beyond is far off the paper.
long coord(double v) {
  if (!(v > -1e9)) return -1000000000L;
  if (!(v < 1e9)) return 1000000000L;
  return std::lround(v);
}

long colour_distance(Color16 a, Color16 b) {
  long dr = (a.r >> 8) - (b.r >> 8), dg = (a.g >> 8) - (b.g >> 8), db = (a.b >> 8) - (b.b >> 8);
  return dr * dr + dg * dg + db * db;
}

// The pen of a colour: one already defined, a new one, or, with the palette
// full, the nearest.
int pen_for(HpglPage &pg, Color16 c) {
  for (std::size_t i = 0; i < pg.pens.size(); i++)
    if (colour_distance(pg.pens[i], c) == 0) return static_cast<int>(i) + 1;
  if (pg.pens.size() < palette_pens) {
    pg.pens.push_back(c);
    int pen = static_cast<int>(pg.pens.size());
    OutBuf &o = pg.body;
    o.put("PC");
    o.integer(pen);
    for (std::uint16_t v : {c.r, c.g, c.b}) {
      o.ch(',');
      o.integer(v >> 8);
    }
    o.ch(';');
    return pen;
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < pg.pens.size(); i++)
    if (colour_distance(pg.pens[i], c) < colour_distance(pg.pens[best], c)) best = i;
  return static_cast<int>(best) + 1;
}

void select_pen(HpglPage &pg, Color16 c) {
  int pen = pen_for(pg, c);
  if (pen == pg.pen) return;
  pg.pen = pen;
  pg.body.put("SP");
  pg.body.integer(pen);
  pg.body.ch(';');
}

void set_line(HpglPage &pg, const PaintStyle &s) {
  OutBuf &o = pg.body;
  double mm = s.line_width / units_per_mm;
  if (std::fabs(mm - pg.width_mm) > 1e-4) {
    pg.width_mm = mm;
    o.put("PW");
    o.num(mm, 3);
    o.ch(';');
  }
  // Line ends: 1 butt, 2 square, 3 triangular, 4 round; joins: 1 mitred,
  // 3 triangular, 4 round, 5 bevelled.
  static const int caps[] = {1, 4, 2, 3};
  static const int joins[] = {1, 4, 5, 3};
  int cap = caps[s.cap & 3], join = joins[s.join & 3];
  if (cap != pg.cap || join != pg.join) {
    pg.cap = cap;
    pg.join = join;
    o.put("LA1,");
    o.integer(cap);
    o.put(",2,");
    o.integer(join);
    o.ch(';');
  }
}

// A dash pattern as a user line type: UL gives the parts in per cent of
// the pattern, LT its length in millimetres (fixed, so it runs on across
// the vertices of a line). False when HP-GL/2 cannot say it: a pattern
// that starts part-way, one of more than 20 parts, or one of no length.
bool line_type_of(const PaintStyle &s, std::string *out) {
  out->clear();
  if (s.dashes.empty()) return true;
  if (s.dash_offset != 0) return false;
  std::vector<double> parts = s.dashes;
  if (parts.size() % 2) parts.insert(parts.end(), s.dashes.begin(), s.dashes.end());
  double total = 0;
  for (double v : parts) total += v;
  if (parts.size() > 20 || !(total > 0) || !std::isfinite(total)) return false;
  OutBuf o;
  o.put("UL8");
  for (double v : parts) {
    o.ch(',');
    o.num(std::fmax(v, 0.0) / total * 100.0, 3);
  }
  o.put(";LT8,");
  o.num(total / units_per_mm, 3);
  o.put(",1;");
  *out = o.str();
  return true;
}

void set_line_type(HpglPage &pg, const std::string &lt) {
  if (lt == pg.line_type) return;
  pg.body.put(lt.empty() ? "LT;" : lt);
  pg.line_type = lt;
}

void put_xy(HpglPage &pg, long x, long y) {
  pg.body.integer(x);
  pg.body.ch(',');
  pg.body.integer(y);
}

void pen_up_to(HpglPage &pg, long x, long y) {
  pg.body.put("PU");
  put_xy(pg, x, y);
  pg.body.ch(';');
  pg.at_known = true;
  pg.px = x;
  pg.py = y;
  pg.down = false;
}

struct Poly {
  std::vector<std::pair<long, long>> pts;
  bool closed = false;
};

// The subpaths of a flattened path, in plotter units.
std::vector<Poly> polys_of(const HpglPage &pg, const Path &path) {
  std::vector<Poly> out;
  std::size_t k = 0;
  for (Seg op : path.ops) {
    if (op == Seg::close) {
      if (!out.empty()) out.back().closed = true;
      continue;
    }
    if (op == Seg::cubic) k += 2;  // the core flattens curves for us
    Point p = path.pts[k++];
    if (op == Seg::move || out.empty() || out.back().closed) out.emplace_back();
    out.back().pts.emplace_back(coord(p.x - pg.x_shift), coord(p.y));
  }
  return out;
}

// Draws one subpath from its first point, in instructions of at most
// pairs_per_instruction points.
void trace(HpglPage &pg, const Poly &poly, bool close) {
  if (poly.pts.empty()) return;
  auto [x0, y0] = poly.pts[0];
  if (!pg.at_known || pg.px != x0 || pg.py != y0 || pg.down) pen_up_to(pg, x0, y0);
  std::vector<std::pair<long, long>> rest(poly.pts.begin() + 1, poly.pts.end());
  if (close && (rest.empty() || rest.back() != poly.pts[0])) rest.push_back(poly.pts[0]);
  // A lone point is a dot: the pen goes down where it is.
  if (rest.empty()) rest.push_back(poly.pts[0]);
  for (std::size_t i = 0; i < rest.size(); i += pairs_per_instruction) {
    pg.body.put("PD");
    std::size_t end = std::min(rest.size(), i + pairs_per_instruction);
    for (std::size_t j = i; j < end; j++) {
      if (j > i) pg.body.ch(',');
      put_xy(pg, rest[j].first, rest[j].second);
    }
    pg.body.ch(';');
  }
  pg.px = rest.back().first;
  pg.py = rest.back().second;
  pg.down = true;
}

}  // namespace

void hpgl_page_size(const vx_plotter_params *params, double *w, double *h) {
  PaperSize paper = page_size_of(params);
  *w = paper.width * hpgl_units_per_inch;
  *h = paper.height * hpgl_units_per_inch;
}

namespace {
HpglJob &job_of(void *dev) { return *static_cast<HpglJob *>(dev); }
}  // namespace

void hpgl_job_paint(void *dev, const Path &path, const PaintStyle &s) {
  hpgl_paint(job_of(dev).page, path, s);
}

void hpgl_job_text(void *dev, const TextRun &run) { hpgl_text(job_of(dev).page, run); }

void hpgl_job_flush(void *dev) {
  HpglJob &job = job_of(dev);
  job.page.body.send();
  if (job.out) std::fflush(job.out);
}

void hpgl_job_destroy(void *dev) { delete static_cast<HpglJob *>(dev); }

void hpgl_job_begin(HpglJob &job, const std::string &head) {
  if (!job.page.body.streaming()) job.page.body.stream_to(job.out);
  job.page.body.put(head);
  hpgl_begin(job.page);
}

void hpgl_job_end(HpglJob &job, const char *tail) {
  hpgl_end(job.page);
  job.page.body.put(tail);
  job.page.body.send();
  job.pages++;
  if (job.page.body.failed() || job.out == nullptr || std::fflush(job.out) != 0) job.failed = true;
}

int hpgl_job_finish(HpglJob &job, const char *trailer) {
  if (job.out == nullptr) return -1;
  if (*trailer && !write_all(job.out, trailer)) job.failed = true;
  return job.failed || std::fflush(job.out) != 0 ? -1 : 0;
}

void hpgl_begin(HpglPage &pg) {
  HpglPage fresh;
  fresh.x_shift = pg.x_shift;
  fresh.body = std::move(pg.body);
  pg = std::move(fresh);
  // A palette of 32 pens; pen 1 is black until it is redefined.
  pg.body.put("IN;NP32;");
  select_pen(pg, Color16{0, 0, 0});
  // Pen widths in millimetres; solid fill in the pen's colour.
  pg.body.put("WU0;FT1;");
}

void hpgl_end(HpglPage &pg) {
  pg.body.put("PU;SP0;");
  pg.pen = 0;
}

void hpgl_paint(HpglPage &pg, const Path &path, const PaintStyle &s) {
  if (!s.stroke && !s.fill) return;
  std::vector<Poly> polys = polys_of(pg, path);
  if (polys.empty()) return;
  OutBuf &o = pg.body;
  if (s.fill) {
    // The polygon buffer holds every subpath; FP fills them together, so
    // holes and the fill rule come out right, and EP then draws the edges.
    select_pen(pg, s.fill_color);
    bool first = true;
    for (const Poly &poly : polys) {
      if (poly.pts.empty()) continue;
      if (first) {
        pen_up_to(pg, poly.pts[0].first, poly.pts[0].second);
        o.put("PM0;");
        first = false;
      } else {
        o.put("PM1;");
        pg.at_known = false;
      }
      trace(pg, poly, true);
    }
    o.put("PM2;FP");
    o.integer(s.fill_rule == fill_nonzero ? 1 : 0);
    o.ch(';');
    if (s.stroke) {
      // The edges, solid or in a pattern HP-GL/2 can draw; otherwise the
      // outline is painted as dashes of its own.
      std::string lt;
      if (!line_type_of(s, &lt)) {
        PaintStyle edge = s;
        edge.fill = false;
        hpgl_paint(pg, path, edge);
        return;
      }
      select_pen(pg, s.pen);
      set_line(pg, s);
      set_line_type(pg, lt);
      o.put("EP;");
    }
    return;
  }
  select_pen(pg, s.pen);
  set_line(pg, s);
  std::string lt;
  if (line_type_of(s, &lt)) {
    set_line_type(pg, lt);
  } else {
    // Dashes cut here, drawn solid. A dash so far beyond the plotter's
    // range that all of it lands on one point of the range's edge shows
    // nothing and is left out: a shape far off the page once wrote a
    // million of them.
    set_line_type(pg, "");
    polys = polys_of(pg, dash_path(path, s.dashes, s.dash_offset));
    std::erase_if(polys, [](const Poly &poly) {
      auto beyond = [](long v) { return v == -1000000000L || v == 1000000000L; };
      return !poly.pts.empty() && (beyond(poly.pts[0].first) || beyond(poly.pts[0].second)) &&
             std::all_of(poly.pts.begin(), poly.pts.end(),
                         [&poly](const auto &q) { return q == poly.pts[0]; });
    });
  }
  for (const Poly &poly : polys) trace(pg, poly, poly.closed);
}

namespace {

struct Typeface {
  const char *family;  // name before the style suffix
  int number;
  int symbol_set;  // 14 ISO Latin-1, 621 Symbol, 18540 Wingdings
  bool proportional;
};

// Stick and arc fonts of HP-GL/2, then the printer typefaces of PCL 5.
const Typeface typefaces[] = {
    {"Stick", 48, 14, false},          {"Arc", 50, 14, true},
    {"Univers", 4148, 14, true},       {"UniversCondensed", 4148, 14, true},
    {"CGTimes", 4101, 14, true},       {"CGOmega", 4113, 14, true},
    {"Coronet", 4116, 14, true},       {"ClarendonCondensed", 4140, 14, true},
    {"AntiqueOlive", 4168, 14, true},  {"Garamond", 4197, 14, true},
    {"Marigold", 4297, 14, true},      {"Albertus", 4362, 14, true},
    {"Arial", 16602, 14, true},        {"TimesNewRoman", 16901, 14, true},
    {"Courier", 4099, 14, false},      {"Symbol", 16686, 621, true},
    {"Wingdings", 31402, 18540, true},
};

}  // namespace

std::string hpgl_font_selection(const std::string &font, double size_units, double width_units,
                                std::size_t chars) {
  std::string family = font.substr(0, font.find('-'));
  const Typeface *tf = nullptr;
  for (const Typeface &t : typefaces)
    if (strcasecmp(t.family, family.c_str()) == 0) tf = &t;
  if (tf == nullptr) return "";
  const char *style = font.size() > family.size() ? font.c_str() + family.size() : "";
  bool italic = strcasestr(style, "italic") || strcasestr(style, "oblique");
  int weight = strcasestr(style, "extrabold") ? 4 : strcasestr(style, "bold") ? 3 : 0;
  OutBuf o;
  o.put("SD1,");
  o.integer(tf->symbol_set);
  o.put(",2,");
  o.integer(tf->proportional ? 1 : 0);
  if (!tf->proportional && chars > 0 && width_units > 0) {
    // Fixed spacing: the pitch, in characters per inch.
    o.put(",3,");
    o.num(hpgl_units_per_inch * static_cast<double>(chars) / width_units, 3);
  }
  o.put(",4,");
  o.num(size_units / hpgl_units_per_inch * 72.0, 2);  // points
  o.put(",5,");
  o.integer(italic ? 1 : 0);
  o.put(",6,");
  o.integer(weight);
  o.put(",7,");
  o.integer(tf->number);
  o.ch(';');
  return o.str();
}

void hpgl_text(HpglPage &pg, const TextRun &run) {
  std::string text;
  for (unsigned char c : run.text)
    if (c >= 32 && c != 127) text.push_back(static_cast<char>(c));
  if (text.empty()) return;
  OutBuf &o = pg.body;
  select_pen(pg, run.color);
  std::string sd = hpgl_font_selection(run.font, run.size, run.width, text.size());
  if (sd.empty()) return;
  if (sd != pg.font_select) {
    pg.font_select = sd;
    o.put(sd);
  }
  // Stick and arc fonts are sized with SI (in centimetres): a character's
  // cell is one and a half times its width, so the label spans the width
  // measured for it; its height is the cap height. Printer typefaces keep
  // the size that SD gave.
  std::string si;
  NativeFont nf;
  bool stroke_font = strncasecmp(run.font.c_str(), "Stick", 5) == 0 ||
                     strncasecmp(run.font.c_str(), "Arc", 3) == 0;
  if (stroke_font) {
    double cap = 0.7;
    if (find_native_font(run.font.c_str(), &nf) && nf.metrics)
      cap = nf.metrics->cap_height / 1000.0;
    double per_cm = hpgl_units_per_inch / 2.54;
    OutBuf s;
    s.put("SI");
    s.num(run.width / static_cast<double>(text.size()) / 1.5 / per_cm, 4);
    s.ch(',');
    s.num(cap * run.size / per_cm, 4);
    s.ch(';');
    si = s.str();
  }
  if (si != pg.char_size) {
    o.put(si.empty() ? "SI;" : si);
    pg.char_size = si;
  }
  if (std::fabs(run.angle - pg.dir) > 1e-6) {
    pg.dir = run.angle;
    double a = run.angle * M_PI / 180.0;
    o.put("DI");
    o.num(std::cos(a), 4);
    o.ch(',');
    o.num(std::sin(a), 4);
    o.ch(';');
  }
  pen_up_to(pg, coord(run.origin.x - pg.x_shift), coord(run.origin.y));
  o.put("LB");
  o.put(text);
  o.put("\003");
  pg.at_known = false;  // the label leaves the pen after its last character
}

bool hpgl_job_failed(const void *dev) {
  const HpglJob &job = *static_cast<const HpglJob *>(dev);
  return job.failed || job.page.body.failed();
}

}  // namespace vx
