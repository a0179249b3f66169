// Output helpers shared by the vector drivers (svg, ps, ai, fig): a byte
// buffer with fast number formatting, and colour and string conversions.
#ifndef VEX_DRIVERS_PS_OUT_H
#define VEX_DRIVERS_PS_OUT_H

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "driver.h"
#include "outbuf.h"

namespace vx {

namespace digits {
inline constexpr char pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of u (below 10^13) at w; returns the end. The length
// is counted first and the digits go straight to their places, two at a
// time, in 32 bits where u fits (as every coordinate on a page does).
inline char *put_uint(char *w, unsigned long long u) {
  int n = 1;
  for (unsigned long long t = 10; n < 13 && u >= t; t *= 10) n++;
  char *p = w + n;
  auto put = [&p](auto v) {
    while (v >= 100) {
      const auto r = v % 100;
      v /= 100;
      p -= 2;
      std::memcpy(p, pairs + 2 * r, 2);
    }
    if (v >= 10) {
      p -= 2;
      std::memcpy(p, pairs + 2 * v, 2);
    } else {
      *--p = static_cast<char>('0' + v);
    }
  };
  if (u <= 0xFFFFFFFFu)
    put(static_cast<std::uint32_t>(u));
  else
    put(u);
  return w + n;
}
}  // namespace digits

// Writes `n` with its last `decimals` (0 to 4) digits after a decimal
// point, trailing zeros (and a bare point) dropped, at w; returns the end.
// |n| is below 10^13, so at most 15 characters are written.
inline char *write_fixed(char *w, long long n, int decimals) {
  static constexpr unsigned pow10[] = {1, 10, 100, 1000, 10000};
  const bool negative = n < 0;
  unsigned long long u =
      negative ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  if (negative && u != 0) *w++ = '-';
  // Whole part and fraction; the divisors are constants for the two
  // decimals that coordinates have.
  unsigned long long whole;
  unsigned frac;
  if (decimals == 2) {
    whole = u / 100;
    frac = static_cast<unsigned>(u % 100);
  } else {
    whole = u / pow10[decimals];
    frac = static_cast<unsigned>(u % pow10[decimals]);
  }
  w = digits::put_uint(w, whole);
  if (frac == 0) return w;
  int places = decimals;
  while (frac % 10 == 0) {  // trailing zeros are dropped
    frac /= 10;
    places--;
  }
  *w++ = '.';
  char *end = w + places;
  for (char *p = end; p > w;) {
    *--p = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  return end;
}

// The common case of OutBuf::num written at w (room for 15 bytes): null
// when the value needs the general conversion.
inline char *write_num_quick(char *w, double v, int decimals) {
  // Coordinates are written by the million: the common case is done with
  // integer arithmetic on the value scaled to its last decimal. Scaling
  // can only move the value by half a unit in its last place, so unless
  // that is enough to reach a rounding boundary the result is the one the
  // general conversion gives.
  // Floors are taken through the integer conversion (exact below 2^53),
  // which is one instruction where std::floor is a sequence.
  static constexpr double scale[] = {1, 10, 100, 1000, 10000};
  auto floor_ll = [](double x) {
    long long k = static_cast<long long>(x);
    return k - (static_cast<double>(k) > x);
  };
  if (decimals >= 0 && decimals <= 4 && std::fabs(v) < 1e9) {
    const double t = v * scale[decimals];
    const double margin = std::fabs(t) * 4.5e-16 + 1e-300;
    if (std::fabs(t - static_cast<double>(floor_ll(t)) - 0.5) > margin)
      return write_fixed(w, floor_ll(t + 0.5), decimals);
  }
  return nullptr;
}

struct OutBuf : ByteChunks {
  // A number with at most `decimals` digits after the point, trailing
  // zeros dropped ("12.5", "3", "-0.25").
  void num(double v, int decimals = 2) {
    if (!std::isfinite(v)) v = 0;
    if (char *end = write_num_quick(reserve(16), v, decimals)) {
      commit(end);
      return;
    }
    // Room for the largest double written out in full (309 digits), a sign,
    // a point and up to 40 decimals, so that the conversion always fits.
    char buf[360];
    if (decimals > 40) decimals = 40;
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    char *end = r.ptr;
    if (decimals > 0) {
      while (end[-1] == '0') end--;
      if (end[-1] == '.') end--;
    }
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
      buf[0] = '0';
      end = buf + 1;
    }
    append(buf, static_cast<std::size_t>(end - buf));
  }
  // x and y of a point with two decimals, a space between them, then
  // `tail` (a short literal): what every coordinate pair of a path is.
  template <std::size_t N>
  void pair(double x, double y, const char (&tail)[N]) {
    static_assert(N <= 16);
    char *w = reserve(2 * 15 + N);
    if (std::isfinite(x) && std::isfinite(y)) {
      if (char *e = write_num_quick(w, x, 2)) {
        *e++ = ' ';
        if (char *f = write_num_quick(e, y, 2)) {
          std::memcpy(f, tail, N - 1);
          commit(f + N - 1);
          return;
        }
      }
    }
    num(x);
    ch(' ');
    num(y);
    append(tail, N - 1);
  }
  // `n` with its last `decimals` digits after a decimal point, trailing
  // zeros (and a bare point) dropped.
  void fixed(long long n, int decimals) { commit(write_fixed(reserve(16), n, decimals)); }
  void integer(long v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    append(buf, static_cast<std::size_t>(r.ptr - buf));
  }
};

// Writes a buffer; false on a write error.
inline bool write_all(std::FILE *fp, const std::string &s) {
  if (fp == nullptr) return false;
  if (!s.empty() && std::fwrite(s.data(), 1, s.size(), fp) != s.size()) return false;
  return std::fflush(fp) == 0;
}

inline bool write_all(std::FILE *fp, OutBuf &o) {
  if (fp == nullptr) return false;
  return o.write_to(fp) && std::fflush(fp) == 0;
}

inline double unit(std::uint16_t c) { return c / 65535.0; }

inline void put_hex_color(OutBuf &o, Color16 c) {
  static const char hex[] = "0123456789abcdef";
  o.ch('#');
  for (std::uint16_t v : {c.r, c.g, c.b}) {
    unsigned b = v >> 8;
    o.ch(hex[b >> 4]);
    o.ch(hex[b & 15]);
  }
}

// A colour as three components from 0 to 1, as PostScript and PDF set it.
inline void put_rgb(OutBuf &o, Color16 c) {
  o.num(unit(c.r), 4);
  o.ch(' ');
  o.num(unit(c.g), 4);
  o.ch(' ');
  o.num(unit(c.b), 4);
}

inline bool same_color(Color16 a, Color16 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// A byte as a backslash and three octal digits.
inline void put_octal_escape(OutBuf &o, unsigned char c) {
  o.ch('\\');
  o.ch(static_cast<char>('0' + (c >> 6)));
  o.ch(static_cast<char>('0' + ((c >> 3) & 7)));
  o.ch(static_cast<char>('0' + (c & 7)));
}

// A PostScript string literal of bytes: parentheses, backslashes and bytes
// outside printable ASCII escaped.
inline void put_ps_string(OutBuf &o, std::string_view text) {
  o.ch('(');
  for (unsigned char c : text) {
    if (c == '(' || c == ')' || c == '\\') {
      o.ch('\\');
      o.ch(static_cast<char>(c));
    } else if (c < 32 || c > 126) {
      put_octal_escape(o, c);
    } else {
      o.ch(static_cast<char>(c));
    }
  }
  o.ch(')');
}

// The box that holds everything drawn on a page, device units.
struct BBox {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  bool empty() const { return x0 > x1 || y0 > y1; }
  // Comparisons rather than fmin and fmax, which are calls: the same box,
  // a NaN leaving it as it was.
  void add(Point p, double pad = 0) {
    const double l = p.x - pad, b = p.y - pad, r = p.x + pad, t = p.y + pad;
    if (l < x0) x0 = l;
    if (b < y0) y0 = b;
    if (r > x1) x1 = r;
    if (t > y1) y1 = t;
  }
};

// The box of a text run: its baseline and a line of its size above and a
// fraction below, turned with it.
inline bool run_is_affine(const TextRun &run) { return run.along_em.x != 0 || run.along_em.y != 0; }

inline void add_run(BBox &b, const TextRun &run) {
  double a = run.angle * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  // Unit vector along the baseline and one em up across it.
  Point across{-s * run.size, c * run.size};
  if (run_is_affine(run)) {
    double n = std::hypot(run.along_em.x, run.along_em.y);
    c = run.along_em.x / n;
    s = run.along_em.y / n;
    across = run.across_em;
  }
  for (double u : {0.0, run.width})
    for (double w : {-0.25, 1.0})
      b.add({run.origin.x + u * c + w * across.x, run.origin.y + u * s + w * across.y});
}

}  // namespace vx

#endif
