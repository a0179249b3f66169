// Argument readers of the metafile interpreter. Bytes come from the input's
// own buffer; binary numbers are copied out of it whole, and text numbers
// are scanned by hand with the rules of the " %d", " %lf" and " %f"
// conversions and converted in one go. A real is taken as the shortest
// decimal of its single-precision value when that has six digits or
// fewer (shortest_decimal).
#include "args.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "printable.h"
#include "progname.h"
#include "repeats.h"
#include "xmalloc.h"

namespace {

message_kind cut_strings{"strings cut short by a NUL byte"};

bool is_text(plot_format f) { return f == PLOT_PORTABLE || f == PLOT_ASCII; }

// Reads `n` raw bytes; false (and the error flag) at end of input.
bool read_raw(plot_input *in, unsigned char *bytes, int n) {
  if (in->end - in->pos >= static_cast<std::size_t>(n)) {
    std::memcpy(bytes, in->buf + in->pos, n);
    in->pos += n;
    return true;
  }
  for (int i = 0; i < n; ++i) {
    int c = next_byte(in);
    if (c == EOF) {
      in->error = true;
      return false;
    }
    bytes[i] = static_cast<unsigned char>(c);
  }
  return true;
}

int read_int32(plot_input *in) {
  unsigned char b[4];
  if (!read_raw(in, b, 4)) return 0;
  std::int32_t v;
  std::memcpy(&v, b, 4);
  return v;
}

int read_int16(plot_input *in) {
  unsigned char b[2];
  if (!read_raw(in, b, 2)) return 0;
  unsigned v;
  if (in->format == PLOT_OLD_HIGH_FIRST) {
    v = (unsigned{b[0]} << 8) | b[1];
  } else if (in->format == PLOT_OLD_LOW_FIRST) {
    v = b[0] | (unsigned{b[1]} << 8);
  } else {
    std::uint16_t h;
    std::memcpy(&h, b, 2);
    v = h;
  }
  return v > 32767 ? static_cast<int>(v) - 65536 : static_cast<int>(v);
}

// Longest token that a scanning conversion would take, after optional
// whitespace. Numbers longer than this are refused as unparsable.
constexpr int max_token = 512;

// Whether the first `len` characters of `text` begin `word` (lower case),
// ignoring case.
bool is_prefix_ci(const char *text, int len, const char *word) {
  if (len > static_cast<int>(std::strlen(word))) return false;
  for (int i = 0; i < len; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

// The shape of a number token so far, so that each further character is
// judged in constant time: the longest beginning of a decimal integer, or of
// a decimal real with fraction and exponent, or of inf, infinity or nan.
struct token_shape {
  bool integer;
  int len = 0;
  bool digits = false, dot = false, exp = false, word = false;
  char last = 0;
};

bool extends_number(token_shape *t, const char *tok, int c) {
  bool signed_start = t->len == 1 && (tok[0] == '+' || tok[0] == '-');
  bool at_start = t->len == 0 || signed_start;
  bool ok;
  if (t->len == 0 && (c == '+' || c == '-')) {
    ok = true;
  } else if (t->integer) {
    ok = std::isdigit(c) != 0;
  } else if (t->word || (at_start && std::strchr("iInN", c))) {
    int start = (t->len > 0 && (tok[0] == '+' || tok[0] == '-')) ? 1 : 0;
    char word[10];
    int n = t->len - start;
    if (n > 8) return false;
    std::memcpy(word, tok + start, n);
    word[n] = static_cast<char>(c);
    ok = is_prefix_ci(word, n + 1, "infinity") || is_prefix_ci(word, n + 1, "nan");
    t->word = true;
  } else if (std::isdigit(c)) {
    ok = true;
    if (!t->exp) t->digits = true;
  } else if (c == '.') {
    ok = !t->dot && !t->exp;
    t->dot = true;
  } else if (c == 'e' || c == 'E') {
    ok = t->digits && !t->exp;
    t->exp = true;
  } else {
    ok = (c == '+' || c == '-') && (t->last == 'e' || t->last == 'E');
  }
  if (ok) {
    t->last = static_cast<char>(c);
    ++t->len;
  }
  return ok;
}

// Scans a token for a text conversion into `tok`; false on end of input
// before any digit or when the token would be too long. The byte that ends
// the token is pushed back.
bool scan_token(plot_input *in, char *tok, bool integer) {
  int c;
  do c = next_byte(in);
  while (c != EOF && std::isspace(c));
  token_shape shape{integer};
  int len = 0;
  while (c != EOF && extends_number(&shape, tok, c)) {
    if (len == max_token) return false;
    tok[len++] = static_cast<char>(c);
    c = next_byte(in);
  }
  if (c != EOF) unread_byte(in);
  tok[len] = '\0';
  return len > 0;
}

int scan_int(plot_input *in) {
  char tok[max_token + 1];
  if (!scan_token(in, tok, true)) {
    in->error = true;
    return 0;
  }
  char *end;
  errno = 0;
  long v = std::strtol(tok, &end, 10);
  if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
    in->error = true;
    return 0;
  }
  return static_cast<int>(v);
}

double scan_real(plot_input *in, bool single) {
  char tok[max_token + 1];
  if (!scan_token(in, tok, false)) {
    in->error = true;
    return 0;
  }
  char *end;
  double v = single ? std::strtof(tok, &end) : std::strtod(tok, &end);
  if (*end != '\0' || std::isnan(v)) {
    in->error = true;
    return 0;
  }
  return single ? six_digit_decimal(static_cast<float>(v)) : v;
}

}  // namespace

// A real argument holds the program's number only to single precision: many
// doubles round to the same float. Each decimal of at most six significant
// digits rounds to a float of its own, so a float that is the rounding of
// such a decimal is taken as the double nearest that decimal: a number that
// the program wrote with six digits or fewer (a datum read from text, a
// short constant, fontchart's positions) comes back as the very double it
// passed, and its replay draws what it drew. Any other float is its own
// best guess. Both encodings give the same float, and so the same number.
//
// The candidate is the float scaled to six digits and rounded to a whole
// number k, the decimal k 10^p. Powers of ten up to 10^22 are exact doubles,
// so k 10^p and k / 10^-p are the doubles nearest that decimal, one
// rounding each, as the program's own k / 10^-p was; and it is the
// float's decimal when it rounds back to the float.
double six_digit_decimal(float v) {
  static constexpr double ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double a = std::fabs(v);
  if (a < 0x1p24 && a == std::trunc(a)) return v;  // whole: its own decimal
  if (!(a >= 1e-16 && a < 1e27)) return v;         // not finite, or beyond the table
  int binary;
  std::frexp(a, &binary);
  // floor(log10 a), or one less: 2^(binary - 1) <= a < 2^binary.
  int p = static_cast<int>(std::floor((binary - 1) * 0.30102999566398120)) - 5;
  auto scaled = [&] { return p >= 0 ? a / ten[p] : a * ten[-p]; };
  double m = scaled();
  if (m >= 1e6) {
    ++p;
    m = scaled();
  }
  const double k = std::nearbyint(m);
  const double d = p >= 0 ? k * ten[p] : k / ten[-p];
  if (static_cast<float>(d) != a) return v;
  return std::copysign(d, v);
}

// A stream on a file descriptor is read with read(), which returns what a
// pipe has so far, so that a drawing streamed into plot is replayed as it
// comes; other streams (in memory) go through fread.
bool refill_input(plot_input *in) {
  if (in->at_end) return false;
  in->pos = 0;
  int fd = fileno(in->stream);
  if (fd >= 0) {
    ssize_t n;
    do n = read(fd, in->buf, sizeof in->buf);
    while (n < 0 && errno == EINTR);
    in->end = n > 0 ? static_cast<std::size_t>(n) : 0;
  } else {
    in->end = std::fread(in->buf, 1, sizeof in->buf, in->stream);
  }
  if (in->end == 0) in->at_end = true;
  return in->end > 0;
}

int read_byte_as_unsigned_int(plot_input *in) {
  if (in->error) return 0;
  int c = next_byte(in);
  if (c == EOF) {
    in->error = true;
    return 0;
  }
  return c;
}

int read_byte_as_unsigned_char(plot_input *in) {
  return static_cast<signed char>(read_byte_as_unsigned_int(in));
}

int read_true_int(plot_input *in) {
  if (in->error) return 0;
  if (in->format == PLOT_BINARY) return read_int32(in);
  if (is_text(in->format)) return scan_int(in);
  return read_int16(in);
}

double read_int(plot_input *in) {
  if (in->error) return 0;
  if (in->format == PLOT_BINARY) return read_int32(in);
  if (is_text(in->format)) return scan_real(in, false);
  return read_int16(in);
}

double read_float(plot_input *in) {
  if (in->error) return 0;
  if (is_text(in->format)) return scan_real(in, true);
  if (in->format == PLOT_OLD_HIGH_FIRST || in->format == PLOT_OLD_LOW_FIRST) {
    // The old byte-ordered encodings have no reals at all.
    in->error = true;
    return 0;
  }
  unsigned char b[4];
  if (!read_raw(in, b, 4)) return 0;
  float v;
  std::memcpy(&v, b, 4);
  if (std::isnan(v)) {
    in->error = true;
    return 0;
  }
  return six_digit_decimal(v);
}

char *read_string(plot_input *in) {
  if (in->error) return nullptr;
  std::size_t size = 16, len = 0;
  char *s = static_cast<char *>(xmalloc(size));
  for (;;) {
    int c = next_byte(in);
    if (c == EOF) {
      std::free(s);
      in->error = true;
      return nullptr;
    }
    if (c == '\n') break;
    if (len + 1 == size) {
      size *= 2;
      s = static_cast<char *>(xrealloc(s, size));
    }
    s[len++] = static_cast<char>(c);
  }
  s[len] = '\0';
  // The library takes strings up to their first NUL byte.
  if (std::strlen(s) < len && message_wanted(&cut_strings))
    std::fprintf(stderr, "%s: the text after a NUL byte in the input string `%s' is disregarded\n",
                 progname, printable(s).c_str());
  return s;
}

void report_suppressed_string_messages() { report_suppressed(&cut_strings); }
