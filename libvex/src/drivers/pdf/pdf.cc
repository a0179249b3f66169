// The "pdf" format: a PDF 1.4 document, one PDF page per page, drawn with
// PDF's own path, colour and text operators.
//
// Each page's content stream is compressed as it is drawn. A little of it
// is held in memory, then it is written out as it comes, so a page of
// millions of points never needs its own size in memory; an erase of a page
// still held in memory drops what it held, one on a page already written
// paints the background over it. Fonts are written at the end
// (pdf_fonts.cc), each cut down to the glyphs the document shows, with a
// map from its codes to Unicode so that viewers can search and copy the
// text.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include "pdf_doc.h"
#include "../type1_font.h"
#include "../ps/ps_common.h"
#include "../../text/charmaps.h"
#include "../../text/system_fonts.h"

namespace vx {

namespace {

constexpr std::size_t chunk_size = 1 << 16;    // content compressed at a time
constexpr std::size_t spill_size = 1 << 16;    // compressed content held per page
constexpr std::size_t worker_after = 1 << 20;  // page text that calls in the second thread
constexpr std::size_t worker_queue = 1;        // chunks waiting for it, at most

// Page content is drawn in twentieths of a point, set up by the first
// operator of each page: coordinates are then whole numbers, which are
// shorter to write and compress better than points with decimals, and a
// twentieth of a point is finer than any printer's dot.
constexpr double steps_per_point = 20;
constexpr char page_matrix[] = "0.05 0 0 0.05 0 0 cm\n";

PdfDoc &doc(void *dev) { return *static_cast<PdfDoc *>(dev); }

// ---- the content stream of a page ----

// Writes the compressed content held, after the stream's head the first
// time. The page's objects are numbered when it begins, and where the
// stream starts is put in the table when it ends, so that this may run on
// the second thread while the drawing thread numbers fonts.
void write_packed(PdfDoc &d) {
  if (!d.spilled) {
    d.spilled = true;
    start(d);
    d.content_at = d.offset;
    OutBuf h;
    h.integer(d.content_object);
    h.put(" 0 obj\n<< /Length ");
    ref(h, d.length_object);
    h.put(" /Filter /FlateDecode >>\nstream\n");
    emit(d, h.str());
    d.content_start = d.offset;
  }
  emit(d, d.packed);
  d.packed.clear();
}

void deflate_text(PdfDoc &d, std::string &text, int flush) {
  if (!d.z_ready) return;
  d.z.next_in = reinterpret_cast<Bytef *>(text.data());
  d.z.avail_in = static_cast<uInt>(text.size());
  unsigned char buf[1 << 14];
  int r;
  do {
    d.z.next_out = buf;
    d.z.avail_out = sizeof buf;
    r = deflate(&d.z, flush);
    d.packed.append(reinterpret_cast<char *>(buf), sizeof buf - d.z.avail_out);
  } while (d.z.avail_out == 0 || (flush == Z_FINISH && r == Z_OK));
  if (d.packed.size() >= spill_size) write_packed(d);
}

void packer_loop(PdfDoc &d) {
  Packer &w = *d.packer;
  std::unique_lock<std::mutex> lock(w.m);
  w.started = true;
  w.cv.notify_all();
  for (;;) {
    w.cv.wait(lock, [&w] { return w.stop || !w.queue.empty(); });
    if (w.queue.empty()) return;
    std::string text = std::move(w.queue.front());
    w.queue.pop_front();
    w.busy = true;
    lock.unlock();
    w.cv.notify_all();
    deflate_text(d, text, Z_NO_FLUSH);
    lock.lock();
    w.busy = false;
    w.cv.notify_all();
  }
}

// Waits until the second thread has compressed everything handed to it.
void drain(PdfDoc &d) {
  if (!d.packer || d.packer->orphaned) return;
  Packer &w = *d.packer;
  std::unique_lock<std::mutex> lock(w.m);
  w.cv.wait(lock, [&w] { return w.queue.empty() && !w.busy; });
}

// Before a fork the thread has compressed what it was given and the lock
// is held, so that the child takes over a settled stream.
void packer_rest(void *self) {
  Packer &w = *static_cast<Packer *>(self);
  std::unique_lock<std::mutex> lock(w.m);
  w.cv.wait(lock, [&w] { return w.started && w.queue.empty() && !w.busy; });
  lock.release();
}

void packer_resume(void *self) { static_cast<Packer *>(self)->m.unlock(); }

void packer_orphan(void *self) {
  Packer &w = *static_cast<Packer *>(self);
  w.orphaned = true;
  w.m.unlock();
}

constexpr ForkHooks packer_fork_hooks{packer_rest, packer_resume, packer_orphan, 1};

void start_packer(PdfDoc &d) {
  try {
    d.packer = std::make_unique<Packer>();
    d.packer->watch.start(&packer_fork_hooks, d.packer.get());
    d.packer->thread = std::thread(packer_loop, std::ref(d));
  } catch (...) {
    d.packer.reset();  // no thread to be had: the drawing thread compresses
  }
}

// Compresses the content drawn so far, to the end of the stream when
// `flush` is Z_FINISH.
void pack(PdfDoc &d, int flush) {
  std::string text = d.o.str();
  d.o.clear();
  d.page_text += text.size();
  if (flush == Z_NO_FLUSH && !d.packer && d.page_text >= worker_after) start_packer(d);
  if (flush == Z_NO_FLUSH && d.packer && !d.packer->orphaned) {
    Packer &w = *d.packer;
    {
      std::unique_lock<std::mutex> lock(w.m);
      w.cv.wait(lock, [&w] { return w.queue.size() < worker_queue; });
      w.queue.push_back(std::move(text));
    }
    w.cv.notify_all();
    return;
  }
  drain(d);
  deflate_text(d, text, flush);
}

inline void maybe_pack(PdfDoc &d) {
  if (d.o.size() >= chunk_size) pack(d, Z_NO_FLUSH);
}

// Sets the stream's compression, from the content drawn next on. A page
// that holds a simplified polyline is compressed at the default level, on
// which its points, few but each written apart from the one before, take
// a sixth less room; any other page, at the fastest, as it always was.
void set_thorough(PdfDoc &d, bool thorough) {
  if (!d.z_ready || d.z_thorough == thorough) return;
  drain(d);  // the second thread is idle: the stream is the drawing thread's
  d.z_thorough = thorough;
  const int level = thorough ? Z_DEFAULT_COMPRESSION : Z_BEST_SPEED;
  unsigned char buf[1 << 14];
  int r;
  do {
    // What was given so far is compressed at the old level first.
    d.z.next_in = nullptr;
    d.z.avail_in = 0;
    d.z.next_out = buf;
    d.z.avail_out = sizeof buf;
    r = deflateParams(&d.z, level, Z_DEFAULT_STRATEGY);
    d.packed.append(reinterpret_cast<char *>(buf), sizeof buf - d.z.avail_out);
  } while (r == Z_BUF_ERROR && d.z.avail_out == 0);
  if (r != Z_OK) d.failed = true;
  if (d.packed.size() >= spill_size) write_packed(d);
}

// Sets the stroking (RG) or filling (rg) colour, unless it is in effect.
void set_color(PdfDoc &d, Color16 c, bool stroking) {
  bool &have = stroking ? d.have_stroke : d.have_fill;
  Color16 &now = stroking ? d.stroke : d.fill;
  if (have && same_color(now, c)) return;
  put_rgb(d.o, c);
  d.o.put(stroking ? " RG\n" : " rg\n");
  have = true;
  now = c;
}

void set_line(PdfDoc &d, const PaintStyle &s) {
  OutBuf &o = d.o;
  const PaintStyle &p = d.last;
  bool all = !d.have_style;
  if (all || p.line_width != s.line_width) {
    o.num(s.line_width * steps_per_point, 3);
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
      o.num(s.dashes[i] * steps_per_point, 2);
    }
    o.put("] ");
    o.num(s.dash_offset * steps_per_point, 2);
    o.put(" d\n");
  }
  d.last = s;
  d.have_style = true;
}

void reset_state(PdfDoc &d) { d.have_style = d.have_stroke = d.have_fill = false; }

// A length or coordinate in the page's steps.
inline void step(OutBuf &o, double v) {
  double t = std::nearbyint(v * steps_per_point);
  if (std::fabs(t) < 2e9)
    o.integer(static_cast<long>(t));
  else
    o.num(t, 0);  // far off the page: still where it was asked for
}

void point(OutBuf &o, Point p) {
  step(o, p.x);
  o.ch(' ');
  step(o, p.y);
}

void paint_background(PdfDoc &d, Color16 bg) {
  set_color(d, bg, false);
  d.o.put("0 0 ");
  point(d.o, {d.width, d.height});
  d.o.put(" re f\n");
}

void pdf_page_size(const vx_plotter_params *params, double *w, double *h) {
  ps_page_size(params, w, h);
}

void *pdf_create(std::FILE *out, std::FILE *err, const vx_plotter_params *) {
  PdfDoc *d = new PdfDoc;
  d->out = out;
  d->err = err;
  return d;
}

void pdf_begin_page(void *dev, const PageSetup &page) {
  PdfDoc &d = doc(dev);
  d.width = page.width;
  d.height = page.height;
  d.page_open = true;
  d.o.clear();
  d.packed.clear();
  d.spilled = false;
  d.page_text = 0;
  d.content_object = new_object(d);
  d.length_object = new_object(d);
  d.page_faces.clear();
  d.page_standins.clear();
  if (!d.z_ready) {
    // The fastest level, with a short window: the repeats in drawing
    // operators are near (the same x, the same operator), and near matches
    // are cheap to code, so the short window also gives the smaller file.
    d.z_ready = deflateInit2(&d.z, Z_BEST_SPEED, Z_DEFLATED, 9, 4, Z_DEFAULT_STRATEGY) == Z_OK;
    if (!d.z_ready) d.failed = true;
  } else {
    deflateReset(&d.z);
    set_thorough(d, false);
  }
  reset_state(d);
  d.o.put(page_matrix);
  bool white =
      page.background.r == 0xFFFF && page.background.g == 0xFFFF && page.background.b == 0xFFFF;
  if (!white && !page.transparent) paint_background(d, page.background);
}

void pdf_erase(void *dev, Color16 bg) {
  PdfDoc &d = doc(dev);
  if (!d.page_open) return;
  // What is still in memory can be dropped; what is written is covered.
  drain(d);
  if (!d.spilled && d.z_ready) {
    deflateReset(&d.z);
    set_thorough(d, false);
    d.packed.clear();
    d.o.clear();
    d.o.put(page_matrix);
  }
  reset_state(d);
  paint_background(d, bg);
}

void pdf_paint(void *dev, const Path &path, const PaintStyle &style) {
  PdfDoc &d = doc(dev);
  if (!d.page_open || path.empty() || (!style.stroke && !style.fill)) return;
  if (style.simplified) set_thorough(d, true);
  if (style.stroke) {
    set_line(d, style);
    set_color(d, style.pen, true);
  }
  if (style.fill) set_color(d, style.fill_color, false);
  OutBuf &o = d.o;
  std::size_t k = 0;
  for (Seg op : path.ops) {
    switch (op) {
      case Seg::move:
      case Seg::line: {
        point(o, path.pts[k++]);
        // A path must begin with a move.
        o.put(op == Seg::move || k == 1 ? " m\n" : " l\n");
        break;
      }
      case Seg::cubic:
        for (int i = 0; i < 3; i++) {
          point(o, path.pts[k++]);
          o.ch(' ');
        }
        o.put("c\n");
        break;
      case Seg::close: o.put("h\n"); break;
    }
    maybe_pack(d);
  }
  bool even_odd = style.fill_rule == fill_even_odd;
  if (style.fill && style.stroke)
    o.put(even_odd ? "B*\n" : "B\n");
  else if (style.fill)
    o.put(even_odd ? "f*\n" : "f\n");
  else
    o.put("S\n");
  maybe_pack(d);
}

std::size_t font_index(PdfDoc &d, const std::string &name) {
  for (std::size_t i = 0; i < d.fonts.size(); i++)
    if (d.fonts[i].name == name) return i;
  d.fonts.emplace_back();
  d.fonts.back().name = name;
  return d.fonts.size() - 1;
}

// The resource name of a face: /F1 for the first font's first face, /F1.2
// for its third.
void put_face_name(OutBuf &o, std::size_t f, std::size_t k) {
  o.put("/F");
  o.integer(static_cast<long>(f + 1));
  if (k > 0) {
    o.ch('.');
    o.integer(static_cast<long>(k));
  }
}

void select_face(PdfDoc &d, std::size_t f, std::size_t k, const TextRun &run) {
  OutBuf &o = d.o;
  put_face_name(o, f, k);
  o.ch(' ');
  if (run_is_affine(run))
    o.ch('1');
  else
    o.num(run.size * steps_per_point, 2);
  o.put(" Tf ");
  d.page_faces.emplace(f, k);
}

// The text matrix of a run, after its font and size.
void put_text_matrix(OutBuf &o, const TextRun &run) {
  if (run_is_affine(run)) {
    // Stretched, sheared or mirrored: the text matrix carries the map.
    for (double v : {run.along_em.x, run.along_em.y, run.across_em.x, run.across_em.y}) {
      o.num(v * steps_per_point, 2);
      o.ch(' ');
    }
  } else {
    double a = run.angle * M_PI / 180.0;
    double c = run.angle == 0 ? 1 : std::cos(a), s = run.angle == 0 ? 0 : std::sin(a);
    for (double v : {c, s, -s, c}) {
      o.num(v, 5);
      o.ch(' ');
    }
  }
  point(o, run.origin);
  o.put(" Tm ");
}

// The device vectors of one em along and across a run's baseline.
std::pair<Point, Point> em_vectors(const TextRun &run) {
  if (run_is_affine(run)) return {run.along_em, run.across_em};
  double a = run.angle * M_PI / 180.0;
  double c = std::cos(a) * run.size, s = std::sin(a) * run.size;
  return {{c, s}, {-s, c}};
}

// The characters of a stand-in font that cannot be embedded (outlines
// other than TrueType's): their outlines, filled.
void fill_outlines(PdfDoc &d, const TextRun &run, std::size_t from) {
  auto [along, across] = em_vectors(run);
  PaintStyle fill;
  fill.stroke = false;
  fill.fill = true;
  fill.fill_color = run.color;
  fill.fill_rule = fill_nonzero;
  for (std::size_t i = from; i < run.chars.size(); i++) {
    Path path = system_glyph_outline(run.fallback.font, run.chars[i]);
    for (Point &p : path.pts)
      p = {run.origin.x + along.x * p.x + across.x * p.y,
           run.origin.y + along.y * p.x + across.y * p.y};
    if (!path.empty()) pdf_paint(&d, path, fill);
  }
}

// A run of a stand-in font: its glyphs by number, in a font of its own.
void standin_text(PdfDoc &d, const TextRun &run) {
  SystemFontInfo info;
  const int font = run.fallback.font;
  unsigned glyph = run.chars.size() == 1 ? system_glyph_id(font, run.chars[0]) : 0;
  if (glyph == 0 || !system_font_info(font, &info) || !info.truetype) {
    fill_outlines(d, run, 0);
    return;
  }
  std::size_t si = 0;
  while (si < d.standins.size() && d.standins[si].system != font) si++;
  if (si == d.standins.size()) {
    d.standins.emplace_back();
    d.standins.back().system = font;
    d.standins.back().object = new_object(d);
  }
  auto [along, across] = em_vectors(run);
  double em = std::hypot(along.x, along.y);
  d.standins[si].glyphs[glyph] = {run.chars[0], em > 0 ? 1000 * run.width / em : 0};
  d.page_standins.insert(si);
  set_color(d, run.color, false);
  OutBuf &o = d.o;
  o.put("BT /S");
  o.integer(static_cast<long>(si + 1));
  o.ch(' ');
  if (run_is_affine(run))
    o.ch('1');
  else
    o.num(run.size * steps_per_point, 2);
  o.put(" Tf ");
  put_text_matrix(o, run);
  static const char hex[] = "0123456789ABCDEF";
  o.ch('<');
  for (int shift = 12; shift >= 0; shift -= 4) o.ch(hex[(glyph >> shift) & 15]);
  o.put("> Tj ET\n");
  maybe_pack(d);
}

void pdf_text(void *dev, const TextRun &run) {
  PdfDoc &d = doc(dev);
  if (!d.page_open || run.text.empty() || !(run.size >= 0.001)) return;
  if (!run.fallback.generic.empty()) {
    standin_text(d, run);
    return;
  }
  std::size_t fi = font_index(d, run.font);
  PdfFont &f = d.fonts[fi];
  bool dingbats = f.name == "ZapfDingbats", symbol = f.name == "Symbol";
  // Each glyph as a face and a code; the first face takes the run's bytes.
  std::vector<std::pair<int, int>> glyphs;
  glyphs.reserve(run.text.size());
  for (std::size_t i = 0; i < run.text.size(); i++) {
    unsigned char byte = static_cast<unsigned char>(run.text[i]);
    char32_t u = i < run.chars.size() ? run.chars[i] : symbol ? symbol_to_unicode(byte) : byte;
    if (byte == 0) {
      auto g = beyond_code(d, f, u);
      if (g.second >= 0) glyphs.push_back(g);
      continue;
    }
    PdfFace &first = face(d, f, 0);
    first.used[byte] = true;
    if (first.unicode[byte] == 0) first.unicode[byte] = dingbats ? dingbat_unicode(byte) : u;
    glyphs.emplace_back(0, byte);
  }
  if (glyphs.empty()) return;
  set_color(d, run.color, false);
  OutBuf &o = d.o;
  o.put("BT ");
  select_face(d, fi, static_cast<std::size_t>(glyphs[0].first), run);
  put_text_matrix(o, run);
  // One string for each stretch of glyphs in the same face; each string
  // moves the text position on by its glyphs' widths.
  std::string bytes;
  for (std::size_t i = 0; i < glyphs.size(); i++) {
    if (i > 0 && glyphs[i].first != glyphs[i - 1].first) {
      put_ps_string(o, bytes);
      o.put(" Tj ");
      bytes.clear();
      select_face(d, fi, static_cast<std::size_t>(glyphs[i].first), run);
    }
    bytes.push_back(static_cast<char>(glyphs[i].second));
  }
  put_ps_string(o, bytes);
  o.put(" Tj ET\n");
  maybe_pack(d);
}

void pdf_end_page(void *dev) {
  PdfDoc &d = doc(dev);
  if (!d.page_open) return;
  d.page_open = false;
  pack(d, Z_FINISH);
  write_packed(d);
  d.xref[static_cast<std::size_t>(d.content_object)] = d.content_at;
  std::uint64_t length = d.offset - d.content_start;
  emit(d, "\nendstream\nendobj\n");
  begin_object(d, d.length_object);
  OutBuf l;
  l.integer(static_cast<long>(length));
  l.put("\nendobj\n");
  emit(d, l.str());
  d.packed.clear();
  d.packed.shrink_to_fit();
  int page = new_object(d);
  d.pages.push_back(page);
  begin_object(d, page);
  OutBuf o;
  o.put("<< /Type /Page /Parent ");
  ref(o, pages_object);
  o.put(" /MediaBox [0 0 ");
  o.num(d.width, 3);
  o.ch(' ');
  o.num(d.height, 3);
  o.put("] /Contents ");
  ref(o, d.content_object);
  o.put(" /Resources << /ProcSet [/PDF /Text]");
  if (!d.page_faces.empty() || !d.page_standins.empty()) {
    o.put(" /Font <<");
    for (const auto &[f, k] : d.page_faces) {
      o.ch(' ');
      put_face_name(o, f, k);
      o.ch(' ');
      ref(o, d.fonts[f].faces[k].object);
    }
    for (std::size_t si : d.page_standins) {
      o.put(" /S");
      o.integer(static_cast<long>(si + 1));
      o.ch(' ');
      ref(o, d.standins[si].object);
    }
    o.put(" >>");
  }
  o.put(" >> >>\nendobj\n");
  emit(d, o.str());
}

// "D:YYYYMMDDHHmmSSZ" for SOURCE_DATE_EPOCH, or "" when it is not set or
// not a number of seconds.
std::string creation_date() {
  const char *v = std::getenv("SOURCE_DATE_EPOCH");
  if (v == nullptr || *v == '\0') return "";
  char *end;
  long long t = std::strtoll(v, &end, 10);
  if (*end != '\0' || t < 0) return "";
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  if (gmtime_r(&tt, &tm) == nullptr) return "";
  char buf[32];
  std::strftime(buf, sizeof buf, "D:%Y%m%d%H%M%SZ", &tm);
  return buf;
}

// A PostScript font is drawn as text only when its outlines can be read
// and embedded; the core strokes the text of another.
bool pdf_has_font(void *dev, const char *font) {
  PdfDoc &d = doc(dev);
  auto it = d.outlines.find(font);
  if (it == d.outlines.end()) {
    std::string path = ps_outline_path(font);
    it = d.outlines.emplace(font, !path.empty() && access(path.c_str(), R_OK) == 0).first;
  }
  return it->second;
}

int pdf_finish(void *dev) {
  PdfDoc &d = doc(dev);
  if (d.page_open) pdf_end_page(dev);
  if (d.pages.empty()) {
    // An empty document still has a page.
    PageSetup blank;
    blank.width = d.width;
    blank.height = d.height;
    blank.background = Color16{0xFFFF, 0xFFFF, 0xFFFF};
    pdf_begin_page(dev, blank);
    pdf_end_page(dev);
  }
  for (PdfFont &f : d.fonts) write_font(d, f);
  for (const PdfStandIn &s : d.standins) write_standin(d, s);

  begin_object(d, pages_object);
  OutBuf o;
  o.put("<< /Type /Pages /Kids [");
  for (std::size_t i = 0; i < d.pages.size(); i++) {
    if (i) o.ch(' ');
    ref(o, d.pages[i]);
  }
  o.put("] /Count ");
  o.integer(static_cast<long>(d.pages.size()));
  o.put(" >>\nendobj\n");
  emit(d, o.str());

  begin_object(d, catalog_object);
  o.clear();
  o.put("<< /Type /Catalog /Pages ");
  ref(o, pages_object);
  o.put(" >>\nendobj\n");
  emit(d, o.str());

  int info = new_object(d);
  begin_object(d, info);
  o.clear();
  o.put("<< /Producer (libvex)");
  std::string date = creation_date();
  if (!date.empty()) {
    o.put(" /CreationDate (");
    o.put(date);
    o.put(") /ModDate (");
    o.put(date);
    o.ch(')');
  }
  o.put(" >>\nendobj\n");
  emit(d, o.str());

  std::uint64_t xref_at = d.offset;
  o.clear();
  o.put("xref\n0 ");
  o.integer(static_cast<long>(d.xref.size()));
  o.put("\n0000000000 65535 f \n");
  for (std::size_t i = 1; i < d.xref.size(); i++) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                  static_cast<unsigned long long>(d.xref[i]));
    o.put(entry);
  }
  o.put("trailer\n<< /Size ");
  o.integer(static_cast<long>(d.xref.size()));
  o.put(" /Root ");
  ref(o, catalog_object);
  o.put(" /Info ");
  ref(o, info);
  o.put(" >>\nstartxref\n");
  o.integer(static_cast<long>(xref_at));
  o.put("\n%%EOF\n");
  emit(d, o.str());
  if (d.out == nullptr || std::fflush(d.out) != 0 || std::ferror(d.out)) d.failed = true;
  return d.failed ? -1 : 0;
}

}  // namespace

extern constexpr DriverOps driver_pdf = {
    .features = feature_curves | feature_dashes | feature_fill_rules | feature_wide_lines |
                feature_settable_bg | feature_ps_fonts | feature_hershey_fonts |
                feature_unicode_text | feature_fallback_text | feature_multiple_pages |
                feature_paper,
    .default_line_width = 0.6,  // points, as for "ps"
    .units_per_inch = 72.0,
    .page_size = pdf_page_size,
    .create = pdf_create,
    .begin_page = pdf_begin_page,
    .end_page = pdf_end_page,
    .erase = pdf_erase,
    .paint_path = pdf_paint,
    .draw_text = pdf_text,
    .finish = pdf_finish,
    .destroy = [](void *dev) { delete static_cast<PdfDoc *>(dev); },
    .failed = [](const void *dev) { return static_cast<const PdfDoc *>(dev)->failed.load(); },
    .has_font = pdf_has_font,
};
VX_CHECK_DRIVER(driver_pdf);

}  // namespace vx
