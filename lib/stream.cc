// Encoding letters and the text number scanner of dataset streams.
#include "stream.h"
#include "stream_scan.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

int stream_format_from_letter(const char *arg) {
  switch (arg ? arg[0] : '\0') {
    case 'a':
    case 'A': return STREAM_TEXT;
    case 'f':
    case 'F': return STREAM_SINGLE;
    case 'd':
    case 'D': return STREAM_DOUBLE;
    case 'i':
    case 'I': return STREAM_INTEGER;
    default: return -1;
  }
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_xdigit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }

// Converts [first, last) with strtod, which also yields the overflowed and
// underflowed values that "%lf" gives (infinity, zero, denormals).
double strtod_range(const char *first, const char *last) {
  std::string text(first, last);
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

std::size_t scan_number(const char *first, const char *last, bool final, double *value) {
  const std::size_t more = final ? 0 : scan_need_more;
  const char *p = first;
  while (p < last && is_space(*p)) ++p;
  if (p == last) return more;
  const char *start = p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    if (++p == last) return more;
  }

  // "inf", "infinity" and "nan", in any case. A partial "infinity" does not
  // convert, as with "%lf".
  char c = lower(*p);
  if (c == 'i' || c == 'n') {
    const char *word = c == 'i' ? "inf" : "nan";
    for (int k = 0; k < 3; ++k, ++p) {
      if (p == last) return more;
      if (lower(*p) != word[k]) return 0;
    }
    if (c == 'n') {
      *value = negative ? -std::nan("") : std::nan("");
      return std::size_t(p - first);
    }
    if (p == last && !final) return more;
    if (p < last && lower(*p) == 'i') {
      for (const char *rest = "inity"; *rest; ++rest, ++p) {
        if (p == last) return more;
        if (lower(*p) != *rest) return 0;
      }
    }
    *value = negative ? -HUGE_VAL : HUGE_VAL;
    return std::size_t(p - first);
  }

  // Hexadecimal: "0x", hex digits with an optional point, then an optional
  // binary exponent "p". At least one hex digit is required.
  if (*p == '0') {
    if (p + 1 == last && !final) return more;
    if (p + 1 < last && lower(p[1]) == 'x') {
      const char *q = p + 2;
      int digits = 0;
      bool point = false;
      while (q < last && is_xdigit(*q)) ++q, ++digits;
      if (q < last && *q == '.') {
        ++q, point = true;
        while (q < last && is_xdigit(*q)) ++q, ++digits;
      }
      if (q == last && !final) return more;
      if (digits == 0) {
        // "0x." alone is taken as zero, without an exponent, as "%lf" does.
        if (!point) return 0;
        *value = negative ? -0.0 : 0.0;
        return std::size_t(q - first);
      }
      if (q < last && lower(*q) == 'p') {
        ++q;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        while (q < last && is_digit(*q)) ++q;
        if (q == last && !final) return more;
      }
      double v = 0;
      auto res = std::from_chars(p + 2, q, v, std::chars_format::hex);
      if (res.ec != std::errc()) v = std::fabs(strtod_range(start, q));
      *value = negative ? -v : v;
      return std::size_t(q - first);
    }
  }

  // Decimal: digits with an optional point, then an optional exponent. A
  // dangling "e" or "e+" is consumed without changing the value, as "%lf"
  // does.
  const char *q = p;
  int digits = 0;
  while (q < last && is_digit(*q)) ++q, ++digits;
  if (q < last && *q == '.') {
    ++q;
    while (q < last && is_digit(*q)) ++q, ++digits;
  }
  if (q == last && !final) return more;
  if (digits == 0) return 0;
  if (q < last && lower(*q) == 'e') {
    ++q;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    while (q < last && is_digit(*q)) ++q;
    if (q == last && !final) return more;
  }
  double v = 0;
  auto res = std::from_chars(p, q, v, std::chars_format::general);
  if (res.ec != std::errc()) v = std::fabs(strtod_range(start, q));
  *value = negative ? -v : v;
  return std::size_t(q - first);
}

std::size_t scan_double(const char *first, const char *last, double *value) {
  return scan_number(first, last, true, value);
}
