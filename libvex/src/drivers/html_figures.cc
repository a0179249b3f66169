/*
 * Builds the two things the page's script reads: JSON text and one packed array of numbers. A call
 * to begin opens a record, and add_series, set_time_axis and series_labelled then work on the
 * newest one, or have no effect when there is none. The series of all figures append to the shared
 * values_, and their JSON holds positions in it, so its order must stay as it is until write_data
 * has run. One value width, from value_bytes, holds for the whole array.
 */
#include "html_figures.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "../markers.h"
#include "../text/utf8.h"
#include "svg_writer.h"

namespace vx {

namespace {

// A small JSON writer: numbers in their shortest exact form.
struct Json {
  std::string s;
  void raw(const char *t) { s += t; }
  // JSON has no infinity or NaN, so those become 0. The shortest form of a double takes at most 24
  // characters, so the buffer suffices and the result needs no error check.
  void num(double v) {
    if (!std::isfinite(v)) v = 0;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
  }
  void str(const std::string &t) {
    s += '"';
    for (unsigned char c : t) {
      switch (c) {
        case '"': s += "\\\""; break;
        case '\\': s += "\\\\"; break;
        case '<': s += "\\u003c"; break;  // never "</script" inside the page
        case '>': s += "\\u003e"; break;
        case '&': s += "\\u0026"; break;
        default:
          if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            s += buf;
          } else {
            s += static_cast<char>(c);
          }
      }
    }
    s += '"';
  }
  // The last character written tells whether a comma is due: none at the start or just after an
  // opening bracket, one otherwise. A nested object must therefore be opened with raw before its
  // first key.
  void key(const char *k) {
    if (!s.empty() && s.back() != '{' && s.back() != '[') s += ',';
    s += '"';
    s += k;
    s += "\":";
  }
  void field(const char *k, double v) {
    key(k);
    num(v);
  }
  void field(const char *k, const std::string &v) {
    key(k);
    str(v);
  }
  void numbers(const double *v, std::size_t n) {
    s += '[';
    for (std::size_t i = 0; i < n; i++) {
      if (i) s += ',';
      num(v[i]);
    }
    s += ']';
  }
};

std::string hex(Color16 c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r >> 8, c.g >> 8, c.b >> 8);
  return buf;
}

// The font attributes an svg text element of the font has.
std::string font_attributes(const std::string &font) {
  OutBuf o;
  put_svg_font(o, font);
  return o.str();
}

void paint(Json &j, const char *name, const PaintStyle &p) {
  j.key(name);
  j.raw("{");
  j.field("stroke", p.stroke);
  j.field("color", hex(p.pen));
  j.field("width", p.line_width);
  j.key("dash");
  j.numbers(p.dashes.data(), p.dashes.size());
  j.field("offset", p.dash_offset);
  j.field("cap", p.cap);
  j.field("join", p.join);
  j.field("miter", p.miter_limit);
  j.field("fill", p.fill);
  j.field("fillColor", hex(p.fill_color));
  j.field("evenOdd", p.fill_rule == fill_even_odd);
  j.raw("}");
}

void axis(Json &j, const char *name, const vx_figure_axis &a) {
  j.key(name);
  j.raw("{");
  j.field("min", a.min);
  j.field("max", a.max);
  j.field("log", a.log != 0);
  j.field("reversed", a.reversed != 0);
  j.field("spacing", a.spacing);
  j.field("subsubSpacing", a.subsubtick_spacing);
  j.field("omit", a.omit_ticks != 0);
  j.field("far", a.other_at_far != 0);
  j.raw("}");
}

// The marker shapes in unit size, as path data with y up.
std::string marker_path(const Path &path) {
  std::string d;
  std::size_t k = 0;
  char buf[64];
  for (Seg op : path.ops) {
    // k runs on through the whole path while each op takes its own share of points: three for a
    // cubic, none for a close, one otherwise.
    int n = op == Seg::cubic ? 3 : op == Seg::close ? 0 : 1;
    d += op == Seg::move ? 'M' : op == Seg::line ? 'L' : op == Seg::cubic ? 'C' : 'Z';
    for (int i = 0; i < n; i++, k++) {
      std::snprintf(buf, sizeof buf, "%s%.6g %.6g", i ? " " : "", path.pts[k].x, path.pts[k].y);
      d += buf;
    }
  }
  return d;
}

}  // namespace

void append_base64(std::string &out, const unsigned char *b, std::size_t n) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < n; i += 3) {
    // Three bytes make four digits, with '=' for the missing ones: the single byte 0x4D becomes
    // 0x4D0000, whose top two six-bit groups are 19 and 16, giving TQ==.
    unsigned v = b[i] << 16;
    if (i + 1 < n) v |= b[i + 1] << 8;
    if (i + 2 < n) v |= b[i + 2];
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += i + 1 < n ? digits[(v >> 6) & 63] : '=';
    out += i + 2 < n ? digits[v & 63] : '=';
  }
}

void HtmlFigures::begin(const FigureFrame &f, double side) {
  Figure fig;
  // These origins are subtracted from the stored values, so that numbers with a large common
  // offset keep their detail as 32-bit floats: near 1.7e9 neighbouring floats are 128 apart. The
  // frame carries them too, for adding back.
  fig.x0 = f.desc.x.min;
  fig.y0 = f.desc.y.min;
  Json j;
  const Affine &m = f.to_device;
  const double to_device[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
  j.key("toDevice");
  j.numbers(to_device, 6);
  j.field("side", side);
  j.field("scale", f.device_scale);
  const double area[4] = {f.desc.left, f.desc.bottom, f.desc.right, f.desc.top};
  j.key("area");
  j.numbers(area, 4);
  axis(j, "x", f.desc.x);
  axis(j, "y", f.desc.y);
  j.field("x0", fig.x0);
  j.field("y0", fig.y0);
  j.field("grid", f.desc.grid_style);
  j.field("tickSize", f.desc.tick_size);
  j.field("subtickSize", f.desc.subtick_size);
  j.field("lineWidth", f.desc.line_width);
  j.field("clip", f.desc.clip_mode);
  paint(j, "line", f.line);
  j.key("dotted");
  j.numbers(f.dotted.data(), f.dotted.size());
  j.field("textColor", hex(f.text_color));
  j.key("font");
  j.raw("{");
  j.field("name", f.font);
  j.field("attributes", font_attributes(f.font));
  j.field("native", f.native_font);
  j.field("size", f.font_size);
  j.field("cap", f.cap_height);
  j.field("descent", f.descent);
  j.key("advance");
  j.numbers(f.advance + 32, 224);  // codes 32 to 255
  j.raw("}");
  // The text has no outer braces: write_json adds them, along with the time axis and series
  // members that are known only later.
  fig.frame = std::move(j.s);
  figures_.push_back(std::move(fig));
}

std::string HtmlFigures::series_labelled(const std::string &label) const {
  std::string list;
  if (figures_.empty()) return list;
  const Figure &fig = figures_.back();
  // Positions count from 0 in the order of the add_series calls, so labels a, b, a give "0 2" for
  // a. A series added after this call is not in the list.
  for (std::size_t i = 0; i < fig.labels.size(); i++)
    if (fig.labels[i] == label) list += (list.empty() ? "" : " ") + std::to_string(i);
  return list;
}

void HtmlFigures::add_series(const FigureSeries &s) {
  if (figures_.empty()) return;
  Figure &fig = figures_.back();
  // Pushed even when empty, so that an index into labels is also the index into series.
  fig.labels.push_back(s.label);
  const vx_figure_series &d = s.desc;
  Json j;
  j.raw("{");
  j.field("n", d.n);
  // The start counts values, not bytes, and must be taken before the loop below appends. If the
  // first series has 3 points and no bars, it fills 0 to 5 and the next starts at 6.
  j.field("at", static_cast<double>(values_.size()));
  for (int i = 0; i < 2 * d.n; i++) values_.push_back(d.xy[i] - (i % 2 == 0 ? fig.x0 : fig.y0));
  j.key("bars");
  if (d.bars != nullptr) {
    j.num(static_cast<double>(values_.size()));
    for (int i = 0; i < 4 * d.n; i++) values_.push_back(d.bars[i] - (i % 4 < 2 ? fig.x0 : fig.y0));
  } else {
    j.num(-1);
  }
  points_ += static_cast<std::size_t>(d.n);
  j.field("barAxes", d.bar_axes);
  j.field("serif", s.bar_serif);
  j.field("joined", d.joined != 0);
  j.field("continues", d.continues != 0);
  paint(j, "line", s.line);
  paint(j, "bar", s.bar);
  j.field("marker", s.marker);
  j.field("markerSize", s.marker_size);
  // Numbers 1 to 31 are drawn shapes, and from 32 up the marker is a character of a font. For 0,
  // or a shape for which unit_marker gives nothing, only the number and size are written.
  if (s.marker > 0 && s.marker < 32) {
    if (const MarkerShape *shape = unit_marker(s.marker)) {
      paint(j, "outline", s.outline);
      j.field("outlinePath", marker_path(shape->outline));
      j.field("filledPath", marker_path(shape->filled));
    }
  } else if (s.marker >= 32 && s.marker_char != 0) {
    std::string ch;
    put_utf8(ch, s.marker_char);
    j.field("char", ch);
    j.field("charFont", font_attributes(s.marker_font));
    j.key("charAt");
    const double at[2] = {s.marker_dx, s.marker_dy};
    j.numbers(at, 2);
  }
  j.field("pen", hex(s.pen));
  if (!s.label.empty()) {
    j.field("label", s.label);
  }
  j.raw("}");
  fig.series.push_back(std::move(j.s));
}

void HtmlFigures::set_time_axis(int axis, const std::string &zone) {
  if (figures_.empty()) return;
  Figure &fig = figures_.back();
  (axis == 'x' ? fig.x_time : fig.y_time) = true;
  (axis == 'x' ? fig.x_zone : fig.y_zone) = zone;
}

void HtmlFigures::clear() {
  figures_.clear();
  values_.clear();
  points_ = 0;
}

void HtmlFigures::write_json(OutBuf &o) const {
  o.ch('[');
  for (std::size_t i = 0; i < figures_.size(); i++) {
    if (i) o.put(",\n");
    o.put("{");
    o.put(figures_[i].frame);
    // Only figures with a time axis say so.
    for (int axis : {'x', 'y'}) {
      const Figure &fig = figures_[i];
      if (!(axis == 'x' ? fig.x_time : fig.y_time)) continue;
      Json j;
      j.s = "{";
      j.field(axis == 'x' ? "xTime" : "yTime", axis == 'x' ? fig.x_zone : fig.y_zone);
      o.put(",");
      o.put(j.s.substr(1));
    }
    o.put(",\"series\":[");
    for (std::size_t k = 0; k < figures_[i].series.size(); k++) {
      if (k) o.put(",\n");
      o.put(figures_[i].series[k]);
    }
    o.put("]}");
  }
  o.ch(']');
}

// The limit lies a little under the largest float, about 3.4e38. Infinities and NaN are passed
// over, since a float can hold them too.
int HtmlFigures::value_bytes() const {
  // A value of a number that 32 bits cannot hold (beyond their range from
  // the figure's first limits) takes all the values to 64 bits.
  for (double v : values_)
    if (std::isfinite(v) && std::fabs(v) > 3.0e38) return 8;
  return 4;
}

bool HtmlFigures::write_data(OutBuf &o) const {
  // Byte planes: the first bytes of every value, then the second ones...:
  // signs and exponents, which vary little, end up side by side.
  const std::size_t n = values_.size();
  const int bytes = value_bytes();
  std::vector<unsigned char> planes(bytes * n);
  for (std::size_t i = 0; i < n; i++) {
    unsigned char b[8];
    if (bytes == 4) {
      const float f = static_cast<float>(values_[i]);
      std::memcpy(b, &f, 4);
    } else {
      std::memcpy(b, &values_[i], 8);
    }
    // Byte k of value i lands at k * n + i: with three 4-byte values, byte 2 of the second goes to
    // 2 * 3 + 1 = 7. The bytes are in the host's order.
    for (int k = 0; k < bytes; k++) planes[k * n + i] = b[k];
  }
  // compressBound gives the worst case, so the output cannot run out of room. compress2 then sets
  // size to the length really used, which the base64 step must take instead of packed.size().
  uLongf size = compressBound(planes.size());
  std::vector<unsigned char> packed(size);
  if (compress2(packed.data(), &size, planes.data(), planes.size(), 6) != Z_OK) return false;
  std::string text;
  text.reserve(size / 3 * 4 + 4);
  append_base64(text, packed.data(), size);
  o.put(text);
  return true;
}

}  // namespace vx
