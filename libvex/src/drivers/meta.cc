/*
 * Formats metafile header, integers, reals and strings into the writer's fixed buffer, reserving
 * room before each append, which may flush what is held to the stream.
 */
#include "meta.h"

#include <charconv>

namespace vx {

void meta_flush(MetaWriter &w, bool sync) {
  if (w.out == nullptr) {  // a plotter without an output stream discards
    w.len = 0;
    return;
  }
  if (w.len > 0) {
    if (std::fwrite(w.buf, 1, w.len, w.out) != w.len) w.failed = true;
    // Emptied even after a short write, so later appends still find room; the failure stays
    // recorded.
    w.len = 0;
  }
  if (sync && std::fflush(w.out) != 0) w.failed = true;
}

void meta_header(MetaWriter &w) {
  if (w.header_written) return;
  w.header_written = true;
  meta_cmd(w, '#');
  meta_string(w, w.portable ? "PLOT 2" : "PLOT 1");
}

void meta_text_int(MetaWriter &w, long v) {
  meta_reserve(w, 24);
  w.buf[w.len++] = ' ';
  // A 64-bit long takes at most 20 characters with its sign, so 22 always suffice.
  auto r = std::to_chars(w.buf + w.len, w.buf + w.len + 22, v);
  w.len = static_cast<std::size_t>(r.ptr - w.buf);
}

// The shortest decimal that reads back (" %f") as the same float.
void meta_text_real(MetaWriter &w, float v) {
  meta_reserve(w, 32);
  w.buf[w.len++] = ' ';
  auto r = std::to_chars(w.buf + w.len, w.buf + w.len + 30, v);
  w.len = static_cast<std::size_t>(r.ptr - w.buf);
}

void meta_string(MetaWriter &w, const char *s) {
  if (s != nullptr) {
    for (; *s; s++) {
      meta_reserve(w, 1);
      w.buf[w.len++] = (*s == '\n') ? ' ' : *s;
    }
  }
  // Written for a null string too, which thus reads as empty.
  meta_cmd(w, '\n');
}

}  // namespace vx
