// Reading dataset streams: a buffer over the file's descriptor, the text and
// binary value readers, and the record and dataset rules on top of them.
#include "stream.h"
#include "stream_scan.h"

#include <cerrno>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t initial_buffer = 1 << 16;
constexpr std::size_t max_buffer = stream_max_buffer;

}  // namespace

// Reads more bytes behind the unread ones, moving them to the front first.
// read(2) returns what a pipe has, so a slow producer is served at once; a
// stream without a descriptor lives in memory and is read with fread.
// False when nothing more came (end of file or an error).
bool stream_refill(stream_reader *r) {
  if (r->at_eof || r->read_error) return false;
  if (r->pos > 0) {
    std::memmove(r->buf.data(), r->buf.data() + r->pos, r->end - r->pos);
    r->end -= r->pos;
    r->pos = 0;
  }
  if (r->end == r->buf.size()) {
    if (r->buf.size() >= max_buffer) return false;
    r->buf.resize(r->buf.size() * 2);
  }
  if (r->before_read != nullptr) r->before_read(r->before_read_arg);
  const int fd = fileno(r->fp);
  if (fd < 0) {
    std::size_t got = std::fread(r->buf.data() + r->end, 1, r->buf.size() - r->end, r->fp);
    if (got > 0) {
      r->end += got;
      return true;
    }
    if (std::ferror(r->fp)) {
      r->read_error = true;
      r->read_errno = errno;
    } else {
      r->at_eof = true;
    }
    return false;
  }
  if (r->await_input != nullptr) r->await_input(r->await_input_arg, fd);
  for (;;) {
    ssize_t got = ::read(fd, r->buf.data() + r->end, r->buf.size() - r->end);
    if (got > 0) {
      r->end += std::size_t(got);
      return true;
    }
    if (got == 0) {
      r->at_eof = true;
      return false;
    }
    if (errno == EINTR) continue;
    r->read_error = true;
    r->read_errno = errno;
    return false;
  }
}

namespace {

bool refill(stream_reader *r) { return stream_refill(r); }

// The next unread byte, or -1 at the end of the input.
int peek(stream_reader *r) {
  if (r->pos == r->end && !refill(r)) return -1;
  return (unsigned char)r->buf[r->pos];
}

stream_status finish(stream_reader *r, stream_status status) {
  r->finished = true;
  return status;
}

// What to report when the input ended where a value was due.
stream_status ended(stream_reader *r, stream_status clean) {
  return finish(r, r->read_error ? STREAM_READ_ERROR : clean);
}

stream_status check_nan(stream_reader *r, double v) {
  if (!r->nan_is_value && std::isnan(v)) return finish(r, STREAM_NAN);
  return STREAM_OK;
}

// Skips to the line end that closes a '#' comment, leaving it unread.
void skip_comment(stream_reader *r) {
  for (;;) {
    if (r->pos == r->end && !refill(r)) return;
    const char *at =
        static_cast<const char *>(std::memchr(r->buf.data() + r->pos, '\n', r->end - r->pos));
    if (at) {
      r->pos = std::size_t(at - r->buf.data());
      return;
    }
    r->pos = r->end;
  }
}

// Only the beginning of a directive or table line is ever examined.
constexpr std::size_t max_line = 1024;

// Copies the rest of the current line (without its line end, which is left
// unread) into `line`, keeping at most max_line bytes, and consumes it.
// False when the stream ends before the line end.
bool take_line(stream_reader *r, char line[max_line + 1]) {
  std::size_t kept = 0;
  for (;;) {
    if (r->pos == r->end && !refill(r)) {
      line[kept] = '\0';
      return false;
    }
    const char *from = r->buf.data() + r->pos;
    std::size_t avail = r->end - r->pos;
    const char *at = static_cast<const char *>(std::memchr(from, '\n', avail));
    std::size_t n = at ? std::size_t(at - from) : avail;
    std::size_t keep = std::min(n, max_line - kept);
    std::memcpy(line + kept, from, keep);
    kept += keep;
    r->pos += n;
    if (at) {
      line[kept] = '\0';
      return true;
    }
  }
}

// The common short decimal, converted exactly (stream_scan.h), must be
// followed by white space, or by the end of the stream when `final`;
// anything else returns nullptr and is converted the general way.
inline const char *short_decimal(const char *p, const char *limit, bool final, double *value) {
  const char *end = scan_short_decimal(p, limit, value);
  if (end == nullptr || (end < limit ? !is_space(*end) : !final)) return nullptr;
  return end;
}

// Converts the number at the read position the general way: a decimal
// that std::from_chars takes whole, or anything "%lf" takes, reading
// further while the number may go on. STREAM_END when it does not convert.
[[gnu::noinline]] stream_status text_number_general(stream_reader *r, double *v) {
  const char *at = r->buf.data() + r->pos, *end = r->buf.data() + r->end;
  const char *digit = at < end && *at == '-' ? at + 1 : at;
  if (digit < end && ((*digit >= '0' && *digit <= '9') || *digit == '.')) {
    auto res = std::from_chars(at, end, *v);
    if (res.ec == std::errc() && res.ptr < end && is_space(*res.ptr)) {
      r->pos += std::size_t(res.ptr - at);
      r->long_numbers = res.ptr - at > 16;
      return STREAM_OK;
    }
  }
  for (;;) {
    bool final = r->at_eof || r->read_error;
    std::size_t k = scan_number(r->buf.data() + r->pos, r->buf.data() + r->end, final, v);
    if (k == scan_need_more) {
      if (!refill(r) && !r->at_eof && !r->read_error) {
        // The buffer cannot grow: take the number as far as it goes.
        k = scan_number(r->buf.data() + r->pos, r->buf.data() + r->end, true, v);
      } else {
        continue;
      }
    }
    if (k == 0) return STREAM_END;
    r->pos += k;
    return STREAM_OK;
  }
}

// Converts the number at the read position (white space already skipped).
// STREAM_END when it does not convert. The common short decimal is
// converted here; everything else the general way. Where the last number
// was long (full precision), trying the short way first would mostly scan
// digits in vain: the general way comes first until a short number again.
inline stream_status text_number(stream_reader *r, double *v) {
  if (!r->long_numbers) {
    const char *at = r->buf.data() + r->pos, *end = r->buf.data() + r->end;
    if (const char *stop = short_decimal(at, end, r->at_eof || r->read_error, v)) {
      r->pos += std::size_t(stop - at);
      return STREAM_OK;
    }
  }
  return text_number_general(r, v);
}

// A comment line at the read position ('#' unread): skipped, or with
// directives taken as one if it is. True when it was a directive, which
// ends the dataset. Either way the line end stays unread.
[[gnu::noinline]] bool text_comment(stream_reader *r, bool datasets) {
  if (!r->directives || !datasets) {
    skip_comment(r);
    return false;
  }
  char line[max_line + 1];
  take_line(r, line);
  int m, s;
  if (std::sscanf(line, "# m = %d, S = %d", &m, &s) != 2) return false;
  r->directive[0] = m;
  r->directive[1] = s;
  r->directive_read = true;
  return true;
}

// The first value of a text record. Before it, white space is skipped and
// line ends counted: the second ends the dataset and is left unread, so that
// each further empty line ends one more dataset. A '#' line is a comment;
// its line end begins the count again. With directives, a comment that is a
// directive ends the dataset (its line end left unread, as a comment's).
inline stream_status text_first(stream_reader *r, double *v, bool datasets) {
  int line_ends = 0;
  for (;;) {
    const char *data = r->buf.data();
    const char *p = data + r->pos, *end = data + r->end;
    for (; p < end; ++p) {
      if (*p == '\n') {
        if (datasets && ++line_ends == 2) break;
      } else if (!is_space(*p)) {
        break;
      }
    }
    r->pos = std::size_t(p - data);
    if (p == end) {
      if (!refill(r)) return ended(r, STREAM_END);
      continue;
    }
    if (*p == '\n') return STREAM_DATASET_END;
    if (*p != '#') break;
    if (text_comment(r, datasets)) return STREAM_DATASET_END;
    line_ends = 0;
  }
  if (text_number(r, v) != STREAM_OK) return finish(r, STREAM_END);
  return check_nan(r, *v);
}

// A later value of a text record: line ends are ordinary white space.
inline stream_status text_next(stream_reader *r, double *v) {
  for (;;) {
    const char *data = r->buf.data();
    const char *p = data + r->pos, *end = data + r->end;
    while (p < end && is_space(*p)) ++p;
    r->pos = std::size_t(p - data);
    if (p < end) break;
    if (!refill(r)) return ended(r, STREAM_TRUNCATED);
  }
  if (text_number(r, v) != STREAM_OK) return finish(r, STREAM_TRUNCATED);
  return check_nan(r, *v);
}

std::size_t value_size(int format) { return format == STREAM_DOUBLE ? 8 : 4; }

// One binary value. `missing` is the status when no byte of it is left; a
// value cut short is always a truncated record. `separator` is set when the
// value is the encoding's separator.
stream_status binary_value(stream_reader *r, double *v, stream_status missing, bool *separator) {
  std::size_t size = value_size(r->format);
  while (r->end - r->pos < size && refill(r)) {
  }
  std::size_t have = r->end - r->pos;
  if (have < size) {
    r->pos = r->end;  // a partial value is no value
    return ended(r, have == 0 ? missing : STREAM_TRUNCATED);
  }
  const char *at = r->buf.data() + r->pos;
  r->pos += size;
  switch (r->format) {
    case STREAM_SINGLE: {
      float f;
      std::memcpy(&f, at, 4);
      *separator = f == FLT_MAX;
      *v = f;
      break;
    }
    case STREAM_DOUBLE: {
      std::memcpy(v, at, 8);
      *separator = *v == DBL_MAX;
      break;
    }
    default: {
      std::int32_t i;
      std::memcpy(&i, at, 4);
      *separator = i == INT32_MAX;
      *v = i;
      break;
    }
  }
  return check_nan(r, *v);
}

stream_status read_first(stream_reader *r, double *v) {
  if (r->finished) return STREAM_END;
  r->directive_read = false;
  if (r->format == STREAM_TEXT) return text_first(r, v, true);
  bool separator = false;
  stream_status s = binary_value(r, v, STREAM_END, &separator);
  if (s == STREAM_OK && separator) return STREAM_DATASET_END;
  return s;
}

stream_status read_next(stream_reader *r, double *v) {
  if (r->format == STREAM_TEXT) return text_next(r, v);
  bool separator;
  return binary_value(r, v, STREAM_TRUNCATED, &separator);
}

// Skips white space before a table line, counting line ends. Returns the
// next byte (left unread), -1 at the end, or -2 at the second line end,
// which also stays unread, so that the next search counts it as its first.
int table_skip_space(stream_reader *r) {
  int line_ends = 0;
  for (;;) {
    int c = peek(r);
    if (c < 0) return -1;
    if (c == '\n') {
      if (++line_ends == 2) return -2;
    } else if (!is_space(char(c))) {
      return c;
    }
    ++r->pos;
  }
}

// Whether nothing but white space follows, up to the end of the stream.
// Looking ahead is bounded by the largest buffer: white space that fills it
// counts as something following.
bool only_space_follows(stream_reader *r) {
  std::size_t scanned = 0;
  for (;;) {
    for (; r->pos + scanned < r->end; ++scanned)
      if (!is_space(r->buf[r->pos + scanned])) return false;
    if (!refill(r)) return r->at_eof;
  }
}

}  // namespace

void stream_reader_init(stream_reader *r, FILE *fp, int format) {
  *r = stream_reader();
  r->fp = fp;
  r->format = format;
  r->buf.resize(initial_buffer);
}

stream_status stream_read_record(stream_reader *r, double *values, std::size_t n) {
  if (n == 0) return r->finished ? STREAM_END : STREAM_OK;
  if (r->format == STREAM_TEXT && !r->finished) {
    // The common case on its own, so that the text readers are inlined.
    r->directive_read = false;
    stream_status s = text_first(r, &values[0], true);
    for (std::size_t i = 1; i < n && s == STREAM_OK; ++i) s = text_next(r, &values[i]);
    return s;
  }
  stream_status s = read_first(r, &values[0]);
  for (std::size_t i = 1; i < n && s == STREAM_OK; ++i) s = read_next(r, &values[i]);
  return s;
}

stream_status stream_read_record(stream_reader *r, std::vector<double> *values, std::size_t n) {
  values->clear();
  if (n == 0) return r->finished ? STREAM_END : STREAM_OK;
  double v;
  stream_status s = read_first(r, &v);
  if (s != STREAM_OK) return s;
  values->push_back(v);
  while (values->size() < n) {
    if ((s = read_next(r, &v)) != STREAM_OK) return s;
    values->push_back(v);
  }
  return STREAM_OK;
}

stream_status stream_read_value(stream_reader *r, double *value) {
  if (r->finished) return STREAM_END;
  if (r->format == STREAM_TEXT) return text_first(r, value, false);
  bool separator;
  return binary_value(r, value, STREAM_END, &separator);
}

bool stream_rewind(stream_reader *r) {
  const int fd = fileno(r->fp);
  if (fd < 0) {
    // A stream in memory is read through the C library: reposition it there.
    if (std::fseek(r->fp, 0, SEEK_SET) != 0) return false;
    std::clearerr(r->fp);
  } else if (::lseek(fd, 0, SEEK_SET) != 0) {
    return false;
  }
  r->pos = r->end = 0;
  r->finished = r->at_eof = r->read_error = false;
  r->read_errno = 0;
  return true;
}

void stream_reader_resume(stream_reader *r, int format) {
  r->format = format;
  r->directive_read = false;
  // Only an ended stream stays ended; a word that stopped the reading is
  // still unread.
  r->finished = r->at_eof && r->pos == r->end;
}

std::size_t stream_peek_word(stream_reader *r, char *word, std::size_t max) {
  std::size_t n = 0;
  for (;;) {
    for (; n < max && r->pos + n < r->end; ++n) {
      char c = r->buf[r->pos + n];
      if (is_space(c)) break;
      word[n] = c;
    }
    if (n == max || r->pos + n < r->end || !refill(r)) return n;
  }
}

table_status stream_read_table_point(stream_reader *r, double *x, double *y, bool *undefined) {
  if (r->finished) return TABLE_END;
  for (;;) {
    int c = table_skip_space(r);
    if (c == -2 && !only_space_follows(r)) return TABLE_DATASET_END;
    if (c < 0) {
      r->finished = true;
      return TABLE_END;
    }
    char line[max_line + 1];
    bool complete = take_line(r, line);
    char type;
    if (c == '#' || c == 'C' || c == 'u') {
      if (!complete) break;
      if (c == 'u') *undefined = true;
      continue;
    }
    if (c == 'i' || c == 'o') {
      if (std::sscanf(line, "%c x=%lf y=%lf", &type, x, y) == 3) return TABLE_POINT;
      break;
    }
    if (std::sscanf(line, "%lf %lf %c", x, y, &type) != 3) break;
    if (type == 'i' || type == 'o') return TABLE_POINT;
    if (type != 'u') break;
    *undefined = true;
  }
  r->finished = true;
  return TABLE_MALFORMED;
}
