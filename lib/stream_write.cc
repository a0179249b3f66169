// Writing dataset streams: "%.*g" text through std::to_chars, and binary
// values with the approximation that keeps data apart from separators.
#include "stream.h"
#include "progname.h"

#include <cfloat>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unistd.h>

// Collects output values, as text or as 4- or 8-byte binary, in a writer's buffer and hands them
// to its FILE in blocks. Whatever is appended goes through room or put_bytes, which drain the
// buffer when space runs short. A failed write only sets `failed`, so a caller learns of it from
// stream_flush, which must also run last to push out the remainder. The flag here is shared by all
// writers: the approximation warning is printed once while it stays set.
bool stream_oob_warned = false;

namespace {

constexpr std::size_t writer_buffer = 1 << 16;

void warn_out_of_bounds() {
  if (stream_oob_warned) return;
  stream_oob_warned = true;
  std::fprintf(stderr, "%s: one or more out-of-bounds output values are approximated\n", progname);
}

void drain(stream_writer *w) {
  // After a short write the buffered bytes are dropped, not retried; `failed` stays set while
  // later output goes on.
  if (w->used && std::fwrite(w->buf.data(), 1, w->used, w->fp) != w->used) w->failed = true;
  w->used = 0;
}

// Room for `size` more bytes in the buffer.
char *room(stream_writer *w, std::size_t size) {
  // Draining frees space but never grows the buffer, so `size` must not exceed it. The caller
  // advances `used` itself.
  if (w->buf.size() - w->used < size) drain(w);
  return w->buf.data() + w->used;
}

void put_bytes(stream_writer *w, const void *bytes, std::size_t size) {
  if (size > w->buf.size()) {
    // More than the buffer holds (a long name): straight to the file.
    drain(w);
    if (std::fwrite(bytes, 1, size, w->fp) != size) w->failed = true;
    return;
  }
  std::memcpy(room(w, size), bytes, size);
  w->used += size;
}

void put_char(stream_writer *w, char c) { put_bytes(w, &c, 1); }

void put_binary(stream_writer *w, double x) {
  bool approximated = false;
  switch (w->format) {
    case STREAM_SINGLE: {
      float f = stream_single_value(x, &approximated);
      put_bytes(w, &f, 4);
      break;
    }
    case STREAM_DOUBLE: put_bytes(w, &x, 8); break;
    default: {
      std::int32_t i = stream_integer_value(x, &approximated);
      put_bytes(w, &i, 4);
      break;
    }
  }
  if (approximated) warn_out_of_bounds();
}

}  // namespace

std::size_t format_g(char *buf, double x, int precision) {
  auto res = std::to_chars(buf, buf + format_g_size, x, std::chars_format::general, precision);
  // std::to_chars writes no terminating NUL: use the returned length.
  if (res.ec == std::errc()) return std::size_t(res.ptr - buf);
  // Not expected: "%g" drops trailing zeros, so no double needs more room.
  int n = std::snprintf(buf, format_g_size, "%.*g", precision, x);
  return n < 0 ? 0 : std::min(std::size_t(n), format_g_size - 1);
}

float stream_single_value(double x, bool *approximated) {
  float f = float(x);
  *approximated = f == FLT_MAX || f == -FLT_MAX;
  // FLT_MAX itself is the separator, so a value that rounds to it is moved just below.
  if (f == FLT_MAX) f = float(double(f) * 0.99999);
  return f;
}

int stream_integer_value(double x, bool *approximated) {
  int i;
  if (std::isnan(x)) {
    i = INT_MIN;  // no integer stands for it; keep it clear of the separator
  } else {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The range is tested while still
    // a double, because converting an out-of-range double to int is undefined.
    double r = std::trunc(x > 0 ? x + 0.5 : x - 0.5);
    if (r >= double(INT_MAX))
      i = INT_MAX;
    else if (r <= double(INT_MIN))
      i = INT_MIN;
    else
      i = int(r);
  }
  *approximated = i == INT_MAX || i == -INT_MAX;
  // INT_MAX marks a separator, so 3e9 is first clamped to 2147483647 and then written as
  // 2147483646.
  if (i == INT_MAX) i = INT_MAX - 1;
  return i;
}

void stream_writer_init(stream_writer *w, FILE *fp, int format, int precision, text_layout layout) {
  *w = stream_writer();
  w->fp = fp;
  w->format = format;
  w->precision = precision;
  w->layout = layout;
  w->line_buffered = isatty(fileno(fp));
  w->buf.resize(writer_buffer);
}

void stream_write_value(stream_writer *w, double x) {
  if (w->format != STREAM_TEXT) {
    put_binary(w, x);
    return;
  }
  // The two spare bytes cover the separator: values 1 and 2 give "1,2" with commas between, but "1
  // 2 " with a blank after each.
  char *at = room(w, format_g_size + 2);
  std::size_t n = 0;
  if (w->layout != TEXT_BLANK_AFTER_EACH && w->in_record)
    at[n++] = w->layout == TEXT_COMMA_BETWEEN ? ',' : ' ';
  n += format_g(at + n, x, w->precision);
  if (w->layout == TEXT_BLANK_AFTER_EACH) at[n++] = ' ';
  w->used += n;
  w->in_record = true;
}

void stream_write_text(stream_writer *w, const char *text, std::size_t size) {
  if (w->format != STREAM_TEXT) return;
  if (w->layout != TEXT_BLANK_AFTER_EACH && w->in_record)
    put_char(w, w->layout == TEXT_COMMA_BETWEEN ? ',' : ' ');
  put_bytes(w, text, size);
  if (w->layout == TEXT_BLANK_AFTER_EACH) put_char(w, ' ');
  w->in_record = true;
}

void stream_end_record(stream_writer *w) {
  if (w->format == STREAM_TEXT) put_char(w, '\n');
  // Binary records leave no bytes here; clearing this keeps the next text record from opening with
  // a separator.
  w->in_record = false;
  if (w->line_buffered) stream_flush(w);
}

void stream_write_separator(stream_writer *w) {
  switch (w->format) {
    // Following a finished record, this second line end makes an empty line.
    case STREAM_TEXT: put_char(w, '\n'); break;
    case STREAM_SINGLE: {
      float f = FLT_MAX;
      put_bytes(w, &f, 4);
      break;
    }
    case STREAM_DOUBLE: {
      double d = DBL_MAX;
      put_bytes(w, &d, 8);
      break;
    }
    default: {
      std::int32_t i = INT32_MAX;
      put_bytes(w, &i, 4);
      break;
    }
  }
}

bool stream_flush(stream_writer *w) {
  // Must come before fflush, which knows only the bytes already handed to the FILE.
  drain(w);
  if (std::fflush(w->fp) != 0) w->failed = true;
  return !w->failed;
}
