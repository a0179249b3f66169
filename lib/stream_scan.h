// Internals shared by the dataset stream reader and its number scanner.
#ifndef VEX_STREAM_SCAN_H
#define VEX_STREAM_SCAN_H

#include <cstddef>
#include <cstdint>

struct stream_reader;

// Reads more bytes behind the unread ones of the reader's buffer (moving
// them to its front first, or growing it when it is full). False when
// nothing more came: the end of the file or a read error.
bool stream_refill(stream_reader *r);

// The largest buffer of a reader: a single number longer than this is
// taken as far as it goes.
constexpr std::size_t stream_max_buffer = std::size_t(1) << 26;

// Returned by scan_number when the number may go on past `last`.
constexpr std::size_t scan_need_more = static_cast<std::size_t>(-1);

// scan_double, except that when `final` is false and the number reaches
// `last`, it returns scan_need_more so that the caller can read further.
std::size_t scan_number(const char *first, const char *last, bool final, double *value);

// White space as "%lf" skips it (the C locale's isspace).
inline bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Powers of ten that a double holds exactly.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common short decimal forms ([-]digits[.digits][e[+-]digits], at most
// 15 significant digits, a scale of at most 10^22 either way), converted
// exactly: the digits and the power of ten are both exact doubles, so one
// correctly rounded multiplication or division gives the correctly rounded
// value, the one "%lf" gives. Returns the end of the number, or nullptr when
// it is not of this form up to `limit` or to a byte that cannot continue it;
// what follows the number is the caller's to judge.
inline const char *scan_short_decimal(const char *p, const char *limit, double *value) {
  bool negative = false;
  if (p < limit && *p == '-') negative = true, p++;
  std::uint64_t mantissa = 0;
  int digits = 0, scale = 0;
  while (p < limit && *p >= '0' && *p <= '9')
    mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0'), digits++;
  if (p < limit && *p == '.')
    for (p++; p < limit && *p >= '0' && *p <= '9'; p++)
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0'), digits++, scale--;
  if (digits == 0 || digits > 15) return nullptr;
  if (p < limit && (*p == 'e' || *p == 'E')) {
    p++;
    bool negative_exponent = false;
    if (p < limit && (*p == '-' || *p == '+')) negative_exponent = *p++ == '-';
    int exponent = 0, exponent_digits = 0;
    while (p < limit && *p >= '0' && *p <= '9' && exponent_digits < 4)
      exponent = exponent * 10 + (*p++ - '0'), exponent_digits++;
    if (exponent_digits == 0) return nullptr;
    scale += negative_exponent ? -exponent : exponent;
  }
  if (scale < -22 || scale > 22) return nullptr;
  double v = static_cast<double>(mantissa);
  v = scale < 0 ? v / exact_powers_of_ten[-scale] : v * exact_powers_of_ten[scale];
  *value = negative ? -v : v;
  return p;
}

#endif
