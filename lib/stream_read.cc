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
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t initial_buffer = 1 << 16;
// A single number longer than this is taken as far as it goes.
constexpr std::size_t max_buffer = std::size_t(1) << 26;

// Reads more bytes behind the unread ones, moving them to the front first.
// read(2) returns what a pipe has, so a slow producer is served at once.
// False when nothing more came (end of file or an error).
bool refill(stream_reader *r) {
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
  for (;;) {
    ssize_t got = ::read(fileno(r->fp), r->buf.data() + r->end, r->buf.size() - r->end);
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
  if (std::isnan(v) && !r->nan_is_value) return finish(r, STREAM_NAN);
  return STREAM_OK;
}

// Skips to the line end that closes a '#' comment, leaving it unread.
void skip_comment(stream_reader *r) {
  for (;;) {
    if (r->pos == r->end && !refill(r)) return;
    const char *at = static_cast<const char *>(
        std::memchr(r->buf.data() + r->pos, '\n', r->end - r->pos));
    if (at) {
      r->pos = std::size_t(at - r->buf.data());
      return;
    }
    r->pos = r->end;
  }
}

// Converts the number at the read position (white space already skipped).
// STREAM_END when it does not convert.
stream_status text_number(stream_reader *r, double *v) {
  // The common case first: a plain decimal number followed by white space,
  // which std::from_chars takes exactly as "%lf" does.
  const char *at = r->buf.data() + r->pos, *end = r->buf.data() + r->end;
  const char *digit = at < end && *at == '-' ? at + 1 : at;
  if (digit < end && ((*digit >= '0' && *digit <= '9') || *digit == '.')) {
    auto res = std::from_chars(at, end, *v);
    if (res.ec == std::errc() && res.ptr < end && is_space(*res.ptr)) {
      r->pos += std::size_t(res.ptr - at);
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

// The first value of a text record. Before it, white space is skipped and
// line ends counted: the second ends the dataset and is left unread, so that
// each further empty line ends one more dataset. A '#' line is a comment;
// its line end begins the count again.
stream_status text_first(stream_reader *r, double *v, bool datasets) {
  int line_ends = 0;
  for (;;) {
    int c = peek(r);
    if (c < 0) return ended(r, STREAM_END);
    if (c == '\n') {
      if (datasets && ++line_ends == 2) return STREAM_DATASET_END;
      ++r->pos;
    } else if (is_space(char(c))) {
      ++r->pos;
    } else if (c == '#') {
      skip_comment(r);
      line_ends = 0;
    } else {
      break;
    }
  }
  if (text_number(r, v) != STREAM_OK) return finish(r, STREAM_END);
  return check_nan(r, *v);
}

// A later value of a text record: line ends are ordinary white space.
stream_status text_next(stream_reader *r, double *v) {
  for (;;) {
    while (r->pos < r->end && is_space(r->buf[r->pos])) ++r->pos;
    if (r->pos < r->end) break;
    if (!refill(r)) return ended(r, STREAM_TRUNCATED);
  }
  if (text_number(r, v) != STREAM_OK) return finish(r, STREAM_TRUNCATED);
  return check_nan(r, *v);
}

std::size_t value_size(int format) { return format == STREAM_DOUBLE ? 8 : 4; }

// One binary value. `missing` is the status when no byte of it is left; a
// value cut short is always a truncated record. `separator` is set when the
// value is the encoding's separator.
stream_status binary_value(stream_reader *r, double *v, stream_status missing,
                           bool *separator) {
  std::size_t size = value_size(r->format);
  while (r->end - r->pos < size && refill(r)) {
  }
  std::size_t have = r->end - r->pos;
  if (have < size) return ended(r, have == 0 ? missing : STREAM_TRUNCATED);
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

}  // namespace

void stream_reader_init(stream_reader *r, FILE *fp, int format) {
  *r = stream_reader();
  r->fp = fp;
  r->format = format;
  r->buf.resize(initial_buffer);
}

stream_status stream_read_record(stream_reader *r, double *values, std::size_t n) {
  if (n == 0) return r->finished ? STREAM_END : STREAM_OK;
  stream_status s = read_first(r, &values[0]);
  for (std::size_t i = 1; i < n && s == STREAM_OK; ++i) s = read_next(r, &values[i]);
  return s;
}

stream_status stream_read_record(stream_reader *r, std::vector<double> *values,
                                 std::size_t n) {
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
  if (::lseek(fileno(r->fp), 0, SEEK_SET) != 0) return false;
  r->pos = r->end = 0;
  r->finished = r->at_eof = r->read_error = false;
  r->read_errno = 0;
  return true;
}
